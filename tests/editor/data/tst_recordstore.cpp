/*
 * Checks the record store in memory: listing, unlisting, resizing, clearing and the masks of
 * filled-in dates. Records stay in numbered slots, and the slot at RecCount is the work slot,
 * filled first and listed afterwards. ListMap joins slots and lines in two directions: column 0
 * gives the record on a line, column 1 the line of a record, and -1 stands for none. Every change
 * to the list has to keep both columns, ListCount and ListLines in step, and that is what most
 * tests look at.
 */
#include <QTest>

#include "StoreFixture.h"

#include "DataFile.h"
#include "RecordStore.h"
#include "RuntimeError.h"

using namespace editor;
using fixture::Row;

// Each test builds its own RecordStore, so none depends on the order in which they run.
class TestRecordStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshStoreHasOnlyAnEmptyWorkSlot();
    void insertKeepsBothColumnsInStep_data();
    void insertKeepsBothColumnsInStep();
    void removeGivesBackTheRecord();
    void deletingTheSecondOfThree();
    void masks_data();
    void masks();
    void redimensionKeepsOrEmpties();
    void clearingKeepsOnlyThePaths();
    void clipCopiesNameDatesKindAndRule();
    void fullListRefusesOneMore();
};

// No records still means one slot, as the work slot has to be there before the first record can be
// put in.
void TestRecordStore::freshStoreHasOnlyAnEmptyWorkSlot()
{
    RecordStore s;
    QCOMPARE(s.RecCount, 0);
    QCOMPARE(s.ListCount, 0);
    QCOMPARE(s.RecName.size(), 1);
    QVERIFY(s.RecName[0].isEmpty());
    for (const auto &row : s.RecDate[0])
        for (const auto &item : row)
            QVERIFY(item.isEmpty());
    for (uint8_t c : s.RecCode[0])
        QCOMPARE(int(c), 0);
    // A map column is one entry longer than the slots, which leaves room for a -1 behind the last
    // line.
    QCOMPARE(s.ListMap[0].size(), size_t(2));
}

void TestRecordStore::insertKeepsBothColumnsInStep_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<int>>("order");
    // Records 0, 1, 2 are listed in that order; record 3 goes in.
    QTest::newRow("at ListCount appends") << 3 << QList<int>{0, 1, 2, 3};
    QTest::newRow("at 0 shifts every line down") << 0 << QList<int>{3, 0, 1, 2};
    QTest::newRow("in the middle") << 1 << QList<int>{0, 3, 1, 2};
}

// For Insert the last argument goes in: it names the record to list. The new count is only
// returned, so the caller has to store it in ListCount.
void TestRecordStore::insertKeepsBothColumnsInStep()
{
    QFETCH(int, position);
    QFETCH(QList<int>, order);
    RecordStore s;
    for (int i = 0; i < 3; ++i)
        fixture::add(s, fixture::person(QString::number(i)));
    int32_t r = s.RecCount;
    s.ListCount = hDBhiraku(s, ListMapMode::Insert, position, s.ListCount, r);
    QCOMPARE(s.ListCount, 4);
    for (int p = 0; p < 4; ++p) {
        QCOMPARE(s.ListMap[0][p], order[p]);
        QCOMPARE(s.ListMap[1][order[p]], p);
    }
    QCOMPARE(s.ListMap[0][4], -1);
}

void TestRecordStore::removeGivesBackTheRecord()
{
    RecordStore s;
    for (int i = 0; i < 4; ++i)
        fixture::add(s, fixture::person(QString::number(i)));
    // For Remove the argument comes out with the record that stood on the line; -1 is no record,
    // so the 0 below must have been written by the call.
    int32_t r = -1;
    s.ListCount = hDBhiraku(s, ListMapMode::Remove, 0, s.ListCount, r);
    QCOMPARE(r, 0);
    QCOMPARE(s.ListCount, 3);
    QCOMPARE(s.ListMap[1][0], -1);
    for (int p = 0; p < 3; ++p) {
        QCOMPARE(s.ListMap[0][p], p + 1);
        QCOMPARE(s.ListMap[1][p + 1], p);
    }
    QCOMPARE(s.ListMap[0][3], -1);

    int32_t untouched = 7;
    // A mode that is neither Insert nor Remove returns the count it was given and leaves the map
    // alone.
    QCOMPARE(hDBhiraku(s, static_cast<ListMapMode>(2), 0, s.ListCount, untouched), 3);
    QCOMPARE(s.ListMap[0][0], 1);
}

// Deleting only takes a record off the list. RecCount stays 3 and C keeps number 2, so the record
// numbers held in the map remain valid. The slot of B keeps its contents, but saving goes by the
// list and leaves B out.
void TestRecordStore::deletingTheSecondOfThree()
{
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("A")));
    fixture::add(s, fixture::person(QStringLiteral("B")));
    fixture::add(s, fixture::person(QStringLiteral("C")));
    QCOMPARE(Sakujyo00(s, 1), 1);
    QCOMPARE(s.RecCount, 3);
    QCOMPARE(s.ListCount, 2);
    QCOMPARE(s.ListMap[0][0], 0);
    QCOMPARE(s.ListMap[0][1], 2);
    QCOMPARE(s.ListMap[1][1], -1);
    QCOMPARE(s.ListLines.size(), 2);
    QVERIFY(s.ListLines[1].startsWith(QLatin1Char('C')));
    QCOMPARE(s.RecName[1], QStringLiteral("B")); // still held, only unlisted
    QCOMPARE(Hozon2Lines(s, false).size(), 3);   // the header and two records
    // Position -1 stands for no line: nothing is deleted and -1 comes back.
    QCOMPARE(Sakujyo00(s, -1), -1);
    QCOMPARE(s.ListCount, 2);
}

// A mask adds 1 for the year, 2 for the month and 4 for the day. Rows 0 to 2 belong to a person's
// dates and may be partly filled. Row 3 belongs to an event and is all or nothing: 7 when the
// parts its rule needs are there, otherwise 0.
void TestRecordStore::masks_data()
{
    QTest::addColumn<RecordData>("record");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("person, whole birth date") << fixture::person(QStringLiteral("A"), Row{"1989", "1", "8"})
                                              << QList<int>{7, 0, 0, 0};
    QTest::newRow("person, month and day of the wedding only")
        << fixture::person(QStringLiteral("A"), Row{}, Row{}, Row{"?", "6", "20"}) << QList<int>{0, 0, 6, 0};
    // A part counts when it starts with a number other than zero. "0" and "" fail and "12abc"
    // passes, giving 2; in the second date "?" fails, giving 1 + 4 = 5.
    QTest::newRow("person, zero and a leading number")
        << fixture::person(QStringLiteral("A"), Row{"0", "12abc", ""}, Row{"1999", "?", "3"})
        << QList<int>{2, 5, 0, 0};
    QTest::newRow("event 年月日 complete") << fixture::event("B", 0, "2003", "5", "5", "7") << QList<int>{0, 0, 0, 7};
    // Month and day are there, but the result is 0 and not 6, since this rule cannot do without
    // the year.
    QTest::newRow("event 年月日 without a year") << fixture::event("B", 0, "?", "5", "5", "7")
                                                 << QList<int>{0, 0, 0, 0};
    QTest::newRow("event 月日 needs no year") << fixture::event("B", 1, "", "5", "5", "0") << QList<int>{0, 0, 0, 7};
    QTest::newRow("event 日付 needs the day only") << fixture::event("B", 2, "", "", "31", "0")
                                                   << QList<int>{0, 0, 0, 7};
    QTest::newRow("event 日付 without a day") << fixture::event("B", 2, "2003", "5", "?", "0")
                                              << QList<int>{0, 0, 0, 0};
    QTest::newRow("event 曜日 with its kanji") << fixture::event("C", 3, "", "0", "", "0", "月")
                                               << QList<int>{0, 0, 0, 7};
    QTest::newRow("event 曜日 with a weekday that is no kanji")
        << fixture::event("C", 3, "2003", "5", "5", "0", "?") << QList<int>{0, 0, 0, 0};
    QTest::newRow("event of an unknown rule") << fixture::event("D", 7, "2003", "5", "5", "0", "月")
                                              << QList<int>{0, 0, 0, 0};
}

void TestRecordStore::masks()
{
    QFETCH(RecordData, record);
    QFETCH(QList<int>, expected);
    RecordStore s;
    PutRecord(s, 0, record);
    // The 9 is no possible mask, so an entry that UMHandan fails to write shows up, the fifth one
    // included.
    s.RecFilled[0].fill(9);
    UMHandan(s, 0);
    for (int row = 0; row < 4; ++row)
        QCOMPARE(int(s.RecFilled[0][row]), expected[row]);
    QCOMPARE(int(s.RecFilled[0][4]), 0);
}

void TestRecordStore::redimensionKeepsOrEmpties()
{
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("A"), Row{"1989", "1", "8"}));
    fixture::add(s, fixture::event("B", 0, "2003", "5", "5", "7"));
    s.HistCount.fill(2);
    // The argument is the highest slot number, not a count: 10 gives slots 0 to 10, which is 11,
    // and 12 map entries.
    YousoS(s, 10);
    QCOMPARE(s.RecName.size(), 11);
    QCOMPARE(s.ListMap[0].size(), size_t(12));
    QCOMPARE(s.RecName[0], QStringLiteral("A"));
    QCOMPARE(s.RecDate[0][0][Year], QStringLiteral("1989"));
    QCOMPARE(int(s.RecFilled[1][3]), 7);
    QCOMPARE(s.ListMap[0][1], 1);
    QVERIFY(s.RecName[10].isEmpty());
    QCOMPARE(s.HistCount[0], 2);

    // Size 0 does not keep slot 0 as a shrink would; it empties the store, the history counts
    // included.
    YousoS(s, 0);
    QCOMPARE(s.RecName.size(), 1);
    QVERIFY(s.RecName[0].isEmpty());
    QCOMPARE(int(s.RecCode[0][Kind]), 0);
    QCOMPARE(s.ListMap[0].size(), size_t(2));
    for (int32_t c : s.HistCount)
        QCOMPARE(c, 0);
}

void TestRecordStore::clearingKeepsOnlyThePaths()
{
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("A")));
    s.Modified = 1;
    s.CurFileName = QStringLiteral("a.txt");
    s.Paths = {QStringLiteral("/p/"), QStringLiteral("/o/"), QStringLiteral("/s/"), QStringLiteral("/c/")};
    s.HistPos = 3;
    s.HistLabel[3] = QStringLiteral("追加");
    D_BSinki(s);
    QCOMPARE(s.RecCount, 0);
    QCOMPARE(s.ListCount, 0);
    QVERIFY(s.ListLines.isEmpty());
    QCOMPARE(int(s.Modified), 0);
    QVERIFY(s.CurFileName.isEmpty());
    QCOMPARE(s.HistPos, int16_t(0));
    QVERIFY(s.HistLabel[3].isEmpty());
    QCOMPARE(s.Paths[3], QStringLiteral("/c/"));
    QCOMPARE(s.Paths[1], QStringLiteral("/o/"));
}

void TestRecordStore::clipCopiesNameDatesKindAndRule()
{
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("A")));
    fixture::add(s, fixture::event("C", 3, "2002", "4", "8", "2", "月", {0, 0, 0, 0, 0, 0, 1, 0, 0}));
    KKitijihokan(s, 1);
    QCOMPARE(s.RecClip.name, QStringLiteral("C"));
    QCOMPARE(s.RecClip.dates[3][Month], QStringLiteral("4"));
    QCOMPARE(s.RecClip.weekday, QStringLiteral("月"));
    QCOMPARE(int(s.RecClip.kind), 1);
    QCOMPARE(int(s.RecClip.rule), 3);
    // Only records 0 and 1 were added, so asking for 2 has to throw instead of filling the clip.
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, KKitijihokan(s, 2));
}

void TestRecordStore::fullListRefusesOneMore()
{
    RecordStore s;
    // Makes slots 0 to MaxListLines, so that a work slot remains behind the last listed record.
    // The loop then lists record r on line r, which makes both columns equal.
    YousoS(s, MaxListLines);
    for (int32_t r = 0; r < MaxListLines; ++r) {
        s.ListMap[0][r] = r;
        s.ListMap[1][r] = r;
    }
    s.RecCount = MaxListLines;
    s.ListCount = MaxListLines;
    // The lines and selection marks must be as many as ListCount says, or the store would not be a
    // consistent full list.
    s.ListLines = QStringList(MaxListLines, QString());
    s.ListSelected = QList<bool>(MaxListLines, false);
    PutRecord(s, s.RecCount, fixture::person(QStringLiteral("one too many")));
    // Caught by hand because the number and the text of the error are checked too; QFAIL is
    // reached only if nothing was thrown.
    try {
        AddWorkSlot(s, -1);
        QFAIL("the 32768th line was listed");
    } catch (const platform::RuntimeError &e) {
        QCOMPARE(e.number(), int(platform::err::Overflow));
        QVERIFY(e.description().contains(QStringLiteral("32767")));
    }
    // The refusal must come before any change: counts and lines are as they were, and the surplus
    // record stays unlisted.
    QCOMPARE(s.ListCount, MaxListLines);
    QCOMPARE(s.RecCount, MaxListLines);
    QCOMPARE(s.ListLines.size(), MaxListLines);
}

QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_recordstore.moc"
