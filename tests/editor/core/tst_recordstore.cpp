/*
 * Checks the record store at three levels: the two-way list map, the operations that add, delete,
 * resize and clear records, and the packed table that holds the texts. Each test builds its own
 * store, fills it through the fixture and compares counts, map entries and the texts read back. A
 * new record is first put at index RecCount, the work slot, and then listed by AddWorkSlot.
 * ListMap ties the two orders together: ListMap[0] gives the record on a line, ListMap[1] the line
 * of a record, and -1 stands for none in both.
 */
#include <QTest>

#include "StoreFixture.h"

#include "DataFile.h"
#include "RecordStore.h"
#include "RuntimeError.h"

using namespace editor;
using fixture::Row;

class TestRecordStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshStoreHasOnlyAnEmptyWorkSlot();
    // Qt Test pairs a slot with the one of the same name plus _data and runs the test once per
    // row, so the two names must change together.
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
    void packedRecordsGiveBackEveryText_data();
    void packedRecordsGiveBackEveryText();
    void packedTablesJoinAndShorten();
    void addingAtAPlaceThereIsNotChangesNothing();
};

void TestRecordStore::freshStoreHasOnlyAnEmptyWorkSlot()
{
    RecordStore s;
    QCOMPARE(s.RecCount, 0);
    QCOMPARE(s.ListCount, 0);
    QCOMPARE(s.Records.size(), 0);
    // With no records stored, index 0 is the work slot itself, so reading it must work on a fresh
    // store.
    QVERIFY(RecName(s, 0).isEmpty());
    for (const auto &row : Record(s, 0).dates)
        for (const auto &item : row)
            QVERIFY(item.isEmpty());
    for (uint8_t c : RecCode(s, 0))
        QCOMPARE(int(c), 0);
    // The map is two entries longer than the number of records, here 0 + 2; after the resize to 10
    // further down it is 12.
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

void TestRecordStore::insertKeepsBothColumnsInStep()
{
    QFETCH(int, position);
    QFETCH(QList<int>, order);
    RecordStore s;
    for (int i = 0; i < 3; ++i)
        fixture::add(s, fixture::person(QString::number(i)));
    // For an insert, r carries the record number in; here it is 3, the next free index. Only the
    // map is exercised: no fourth record is stored.
    int32_t r = s.RecCount;
    // hDBhiraku returns the new line count, and the caller has to store it in ListCount.
    s.ListCount = hDBhiraku(s, ListMapMode::Insert, position, s.ListCount, r);
    QCOMPARE(s.ListCount, 4);
    for (int p = 0; p < 4; ++p) {
        QCOMPARE(s.ListMap[0][p], order[p]);
        // Looking up the line of the record on line p must lead back to p; a shift done in one
        // column only would fail here.
        QCOMPARE(s.ListMap[1][order[p]], p);
    }
    QCOMPARE(s.ListMap[0][4], -1);
}

void TestRecordStore::removeGivesBackTheRecord()
{
    RecordStore s;
    for (int i = 0; i < 4; ++i)
        fixture::add(s, fixture::person(QString::number(i)));
    // For a removal, r works the other way and receives the record that was on the line. It starts
    // at -1 so that the expected 0 can only come from the call.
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
    QCOMPARE(hDBhiraku(s, static_cast<ListMapMode>(2), 0, s.ListCount, untouched), 3);
    QCOMPARE(s.ListMap[0][0], 1);
}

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
    QCOMPARE(ListLines(s).size(), 2);
    QVERIFY(ListLines(s)[1].startsWith(QLatin1Char('C')));
    QCOMPARE(RecName(s, 1), QStringLiteral("B")); // still held, only unlisted
    QCOMPARE(Hozon2Lines(s, false).size(), 3);   // the header and two records
    // A line of -1 deletes nothing, and the same -1 is returned.
    QCOMPARE(Sakujyo00(s, -1), -1);
    QCOMPARE(s.ListCount, 2);
}

void TestRecordStore::masks_data()
{
    // The expected list holds one mask per date row. In a person's row the year counts 1, the
    // month 2 and the day 4, so a whole date gives 7, and month with day gives 2 + 4 = 6. An event
    // uses row 3 only and gets 7 or 0, depending on whether the parts its rule needs are there.
    QTest::addColumn<RecordData>("record");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("person, whole birth date") << fixture::person(QStringLiteral("A"), Row{"1989", "1", "8"})
                                              << QList<int>{7, 0, 0, 0};
    QTest::newRow("person, month and day of the wedding only")
        << fixture::person(QStringLiteral("A"), Row{}, Row{}, Row{"?", "6", "20"}) << QList<int>{0, 0, 6, 0};
    // "0" counts as absent and "12abc" is read by its leading number, so the first row gives 2. In
    // the second row "?" is absent, leaving year and day: 1 + 4 = 5.
    QTest::newRow("person, zero and a leading number")
        << fixture::person(QStringLiteral("A"), Row{"0", "12abc", ""}, Row{"1999", "?", "3"})
        << QList<int>{2, 5, 0, 0};
    QTest::newRow("event 年月日 complete") << fixture::event("B", 0, "2003", "5", "5", "7") << QList<int>{0, 0, 0, 7};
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
    // The masks are filled with 9 beforehand, so an entry that UMHandan fails to write shows up,
    // including the fifth one checked after the loop.
    s.WorkFilled.fill(9);
    UMHandan(s, 0);
    for (int row = 0; row < 4; ++row)
        QCOMPARE(int(RecFilled(s, 0)[row]), expected[row]);
    QCOMPARE(int(RecFilled(s, 0)[4]), 0);
}

void TestRecordStore::redimensionKeepsOrEmpties()
{
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("A"), Row{"1989", "1", "8"}));
    fixture::add(s, fixture::event("B", 0, "2003", "5", "5", "7"));
    s.HistCount.fill(2);
    // Growing keeps records, masks, map and history counts. The work slot moves along to index 10,
    // which is why that index can be read and is empty.
    YousoS(s, 10);
    QCOMPARE(s.Records.size(), 10);
    QCOMPARE(s.ListMap[0].size(), size_t(12));
    QCOMPARE(RecName(s, 0), QStringLiteral("A"));
    QCOMPARE(Record(s, 0).dates[0][Year], QStringLiteral("1989"));
    QCOMPARE(int(RecFilled(s, 1)[3]), 7);
    QCOMPARE(s.ListMap[0][1], 1);
    QVERIFY(RecName(s, 10).isEmpty());
    QCOMPARE(s.HistCount[0], 2);

    // Resizing to 0 empties the store rather than shortening it: the history counts, which
    // survived the growth, are reset too.
    YousoS(s, 0);
    QCOMPARE(s.Records.size(), 0);
    QVERIFY(RecName(s, 0).isEmpty());
    QCOMPARE(int(RecCode(s, 0)[Kind]), 0);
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
    // Everything tied to the open data goes, including the file name, the modified flag and the
    // history position and labels; the folder paths must survive.
    D_BSinki(s);
    QCOMPARE(s.RecCount, 0);
    QCOMPARE(s.ListCount, 0);
    QVERIFY(ListLines(s).isEmpty());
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
    // Index 2 is the work slot here and can be read through Record, yet copying to the clip takes
    // listed records only and throws.
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, KKitijihokan(s, 2));
}

void TestRecordStore::fullListRefusesOneMore()
{
    RecordStore s;
    fixture::addMany(s, MaxListLines);
    PutRecord(s, s.RecCount, fixture::person(QStringLiteral("one too many")));
    // Caught by hand because the error's number and text are checked as well, and the counts
    // afterwards show that the refused record changed nothing.
    try {
        AddWorkSlot(s, -1);
        QFAIL("the 32768th line was listed");
    } catch (const platform::RuntimeError &e) {
        QCOMPARE(e.number(), int(platform::err::Overflow));
        QVERIFY(e.description().contains(QStringLiteral("32767")));
    }
    QCOMPARE(s.ListCount, MaxListLines);
    QCOMPARE(s.RecCount, MaxListLines);
    QCOMPARE(ListLines(s).size(), MaxListLines);
}

void TestRecordStore::packedRecordsGiveBackEveryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain") << QStringLiteral("1990");
    QTest::newRow("kana and kanji") << QStringLiteral("山田 さくら");
    QTest::newRow("half-width katakana") << QStringLiteral("ﾔﾏﾀﾞ");
    QTest::newRow("two-byte Latin") << QStringLiteral("Zoë");
    QTest::newRow("beyond the basic plane") << QString::fromUcs4(U"𠮷野家");
    // Half of a surrogate pair has no valid UTF-8 form, so a plain conversion to UTF-8 and back
    // would replace it. These two rows demand that the code unit itself survives, at the start and
    // at the end of a text.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD842)) + QStringLiteral("末尾");
    QTest::newRow("lone low surrogate at the end") << QStringLiteral("先頭") + QChar(0xDFB7);
    // 300 is more than the 255 a single byte can hold, so the stored length needs a longer form.
    QTest::newRow("longer than one length byte") << QString(300, QChar(u'亜'));
    QTest::newRow("runs of spaces") << QStringLiteral("a  b   c") + QString(300, u' ') + QStringLiteral("d ");
    QTest::newRow("the list's full-width signs") << QStringLiteral("生【予曜】　－♪x♪");
}

void TestRecordStore::packedRecordsGiveBackEveryText()
{
    // A text put into any field comes back the same, code unit for code
    // unit, beside fields that hold other texts.
    QFETCH(QString, text);
    RecordStore s;
    RecordData d = fixture::person(text, Row{"1990", "04", "5", "3", "", "1"});
    d.dates[3] = {text, QStringLiteral("?"), text, QString(), text, QStringLiteral("0")};
    d.weekday = text;
    // The 255 at the end covers the top of the byte range.
    d.codes = {1, 3, 0, 1, 0, 1, 1, 0, 1, 0, 255};
    fixture::add(s, fixture::person(QStringLiteral("before")));
    fixture::add(s, d);
    // Records on both sides make a wrong length or offset visible: it would spill into a
    // neighbour, and both are read back below.
    fixture::add(s, fixture::person(QStringLiteral("after")));
    const RecordData back = Record(s, 1);
    QCOMPARE(back.name, text);
    QCOMPARE(back.dates, d.dates);
    QCOMPARE(back.weekday, text);
    QCOMPARE(back.codes, d.codes);
    QCOMPARE(RecFilled(s, 1), Masks(d));
    // The line stored with the record must equal the one built afresh from the same data and
    // masks.
    QCOMPARE(L1Gyou(s, 1), L1Gyou(d, Masks(d)));
    QCOMPARE(Record(s, 0).dates, fixture::person(QStringLiteral("before")).dates);
    QCOMPARE(Record(s, 2).name, QStringLiteral("after"));
}

void TestRecordStore::packedTablesJoinAndShorten()
{
    RecordTable first, second;
    for (const char *name : {"A", "B"})
        first.append(fixture::person(QString::fromLatin1(name)), RecordMasks{}, QString::fromLatin1(name));
    for (const char *name : {"C", "D", "E"})
        second.append(fixture::person(QString::fromLatin1(name)), RecordMasks{}, QString::fromLatin1(name));
    first.append(second);
    QCOMPARE(first.size(), 5);
    QStringList names;
    for (int32_t r = 0; r < first.size(); ++r)
        names.append(first.name(r) + first.line(r));
    QCOMPARE(names, (QStringList{"AA", "BB", "CC", "DD", "EE"}));
    // The cut falls inside the joined part, keeping A, B and C; the next append must then land at
    // index 3 with nothing left over from D or E.
    first.truncate(3);
    QCOMPARE(first.size(), 3);
    QCOMPARE(first.name(2), QStringLiteral("C"));
    first.append(fixture::person(QStringLiteral("F")), RecordMasks{}, QStringLiteral("F"));
    QCOMPARE(first.name(3), QStringLiteral("F"));
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, first.name(4));
    // With four records, truncating to 5 is an error, as the table can only be shortened this way.
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, first.truncate(5));
}

void TestRecordStore::addingAtAPlaceThereIsNotChangesNothing()
{
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("A")));
    fixture::add(s, fixture::person(QStringLiteral("B")));
    const RecordData waiting = fixture::person(QStringLiteral("C"), Row{"2000", "1", "2"});
    PutRecord(s, s.RecCount, waiting);
    // Only two lines exist, so place 5 is refused before anything is changed; a record stored but
    // not listed would show in the counts below.
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, AddWorkSlot(s, 5));
    QCOMPARE(s.RecCount, 2);
    QCOMPARE(s.Records.size(), 2);
    QCOMPARE(s.ListCount, 2);
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "B"}));
    // The record waits in the work slot, and is listed where there is room.
    QCOMPARE(Record(s, 2).dates, waiting.dates);
    AddWorkSlot(s, 1);
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "C", "B"}));
}

// Runs the tests with a core application only, so no display is needed. The moc include that
// follows is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_recordstore.moc"
