/*
 * Checks how lines of an age list become records, first one line at a time through rist02Line and
 * then as whole files through OpenFile. A slot ending in _data fills a table, and Qt Test runs the
 * slot of the same name without that ending once per row. The whole-file tests add what single
 * lines cannot show: the order is kept, and one failing line leaves the store as it was.
 */
#include <QTest>

#include "StoreFixture.h"

#include "AgeListImport.h"
#include "AnsiText.h"
#include "DataFile.h"
#include "RuntimeError.h"

#include <QTemporaryDir>

using namespace editor;

class TestAgeListImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void linesThatMakeNoRecord_data();
    void linesThatMakeNoRecord();
    void unknownRuleFailsTheWholeFile();
    void fileImportsInOrder();
};

namespace {
// CodeList 2 to 10: Saturday, Sunday, holiday, direction, every week, weeks 1 to 4.
using CodeList = QList<int>;
} // namespace

void TestAgeListImport::lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QStringList>("date"); // year, month, day, notice days
    QTest::addColumn<QString>("weekday");
    QTest::addColumn<CodeList>("codes");

    // H14 is year 14 of Heisei, which began in 1989, so the year is 1988 + 14 = 2002. With no
    // flags the four week codes still come out as 1.
    QTest::newRow("name and date only: a birthday with the default flags")
        << "A^H14.7.15^" << "A" << 0 << 1 << QStringList{"2002", "7", "15", "0"} << ""
        << CodeList{0, 0, 0, 0, 0, 1, 1, 1, 1};
    // The 3 counts the characters of the name: A^B is three long, so the ^ inside it does not end
    // the name.
    QTest::newRow("prefix gives a name holding ^")
        << "^3^A^B^H14.7.15^2^1200111100000^" << "A^B" << 0 << 1 << QStringList{"2002", "7", "15", "2"} << ""
        << CodeList{0, 0, 0, 0, 0, 1, 1, 1, 1};
    QTest::newRow("flags of 14 or more characters, the rest ignored")
        << "X^2003/5/5^7^20000000100010999^" << "X" << 1 << 0 << QStringList{"2003", "5", "5", "7"} << ""
        << CodeList{1, 0, 0, 1, 0, 0, 0, 0, 0};
    QTest::newRow("short flags completed")
        << "S^S35.4.1^5^12^" << "S" << 0 << 1 << QStringList{"1960", "4", "1", "5"} << ""
        << CodeList{0, 0, 0, 0, 0, 1, 1, 1, 1};
    QTest::newRow("rule digit 1 is 日付, its flag 3 the last day")
        << "M^2003/1/1^1^2110000000000^" << "M" << 1 << 2 << QStringList{"2003", "1", "31", "1"} << ""
        << CodeList{0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The same rule digit 2 makes a person when the kind digit is 1, as in the row with short
    // flags; here kind digit 2 makes an event.
    QTest::newRow("rule digit 2 of kind 2 is a 月日 event")
        << "G^H10.6.20^3^2200111101101^" << "G" << 1 << 1 << QStringList{"1998", "6", "20", "3"} << ""
        << CodeList{0, 1, 1, 1, 0, 1, 1, 1, 1};
    QTest::newRow("rule digit 3 is 年月日")
        << "T^2003/5/5^0^13^" << "T" << 1 << 0 << QStringList{"2003", "5", "5", "0"} << ""
        << CodeList{0, 0, 0, 0, 0, 1, 1, 1, 1};
    // 15 July 2002 is a Monday, hence 月. The month reads ? because the event comes round in every
    // month, and the sixth flag sets week 2.
    QTest::newRow("rule digit 4: weekday from the date, every month")
        << "W^2002/7/15^0^14000100000000^" << "W" << 1 << 3 << QStringList{"2002", "?", "15", "0"} << "月"
        << CodeList{0, 0, 0, 0, 0, 0, 1, 0, 0};
    // Of the flags only the third and fourth differ from the row above, 1 instead of 0, and with
    // them month 4 is kept.
    QTest::newRow("rule digit 4 in one month")
        << "W^2002/4/8^2^14110100000000^" << "W" << 1 << 3 << QStringList{"2002", "4", "8", "2"} << "月"
        << CodeList{0, 0, 0, 0, 0, 0, 1, 0, 0};
    // Flags 6 to 8 ask for weeks 2 to 4 and flag 14 for every week; the latter wins and the week
    // codes drop to 0.
    QTest::newRow("every week clears the week flags")
        << "E^2000/1/1^0^14000111100001^" << "E" << 1 << 3 << QStringList{"2000", "?", "1", "0"} << "土"
        << CodeList{1, 0, 0, 0, 1, 0, 0, 0, 0};
    QTest::newRow("a non-digit flag reads 0")
        << "N^2003/5/5^1^2x0^" << "N" << 1 << 0 << QStringList{"2003", "5", "5", "1"} << ""
        << CodeList{0, 0, 0, 0, 0, 0, 0, 0, 0};
    // lines() fixes today at 1 June 2026, so 98 must become 1998, as 2098 would lie ahead.
    QTest::newRow("two-digit year placed in the past")
        << "Y^'98.1.2^" << "Y" << 0 << 1 << QStringList{"1998", "1", "2", "0"} << ""
        << CodeList{0, 0, 0, 0, 0, 1, 1, 1, 1};
    QTest::newRow("date without a year")
        << "Z^7月15日^" << "Z" << 0 << 1 << QStringList{"?", "7", "15", "0"} << ""
        << CodeList{0, 0, 0, 0, 0, 1, 1, 1, 1};
    QTest::newRow("three ^: the text after the third is the flags")
        << "F^2003/5/5^7^2000000010001" << "F" << 1 << 0 << QStringList{"2003", "5", "5", "7"} << ""
        << CodeList{1, 0, 0, 1, 0, 0, 0, 0, 0};
}

void TestAgeListImport::lines()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(int, rule);
    QFETCH(QStringList, date);
    QFETCH(QString, weekday);
    QFETCH(CodeList, codes);
    fixture::Services f;
    f.sv.clock.fixed = QDate(2026, 6, 1);
    RecordData d;
    QVERIFY(rist02Line(f.sv, line, d));
    QCOMPARE(d.name, name);
    QCOMPARE(int(d.codes[Kind]), kind);
    QCOMPARE(int(d.codes[Rule]), rule);
    // A person's imported date goes into the first of the four date rows, an event's into the
    // last.
    const DateRow &row = d.dates[kind == 0 ? 0 : 3];
    QCOMPARE((QStringList{row[Year], row[Month], row[Day], row[NoticeDays]}), date);
    QCOMPARE(d.weekday, weekday);
    for (int c = 0; c < codes.size(); ++c)
        QCOMPARE(int(d.codes[ShiftSat + c]), codes[c]);
    if (kind == 0) {
        QCOMPARE(row[NotifyFlag], QStringLiteral("1"));
        // The two other date rows of a person must read ? and not be empty, while the event row
        // stays empty.
        for (int r = 1; r <= 2; ++r)
            QCOMPARE((QStringList{d.dates[r][Year], d.dates[r][Month], d.dates[r][Day]}),
                     (QStringList{"?", "?", "?"}));
        for (const QString &item : d.dates[3])
            QVERIFY(item.isEmpty());
    } else {
        for (const QString &item : d.dates[0])
            QVERIFY(item.isEmpty());
    }
    QVERIFY(f.reports.isEmpty());
}

void TestAgeListImport::linesThatMakeNoRecord_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("comment") << "'A^H14.7.15^";
    QTest::newRow("no ^ at all") << "A H14.7.15";
    QTest::newRow("only the ^ that ends the name") << "A^";
    QTest::newRow("prefix without its second ^") << "^A";
    // The prefix asks for 9 characters but only the 3 of AB^ follow.
    QTest::newRow("prefix longer than the line") << "^9^AB^";
    QTest::newRow("empty line") << "";
}

void TestAgeListImport::linesThatMakeNoRecord()
{
    QFETCH(QString, line);
    fixture::Services f;
    RecordData d;
    QVERIFY(!rist02Line(f.sv, line, d));
}

void TestAgeListImport::unknownRuleFailsTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.txt"));
    QList<QByteArray> lines;
    // The last line has the unknown rule digit 5. The valid line A stands before it to show that
    // nothing is added ahead of the failure.
    for (const char *l : {"ルカモ年齢計算用リスト", "A^H14.7.15^", "B^2003/5/5^1^25^"})
        lines.append(platform::AnsiText::Encode(QString::fromUtf8(l)));
    platform::AnsiText::SaveLines(path, lines);
    fixture::Services f;
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("kept")));
    QCOMPARE(OpenFile(f.sv, s, 1, path), FileCheck::Failed);
    QCOMPARE(s.RecCount, 1);
    QCOMPARE(s.ListCount, 1);
    QCOMPARE(f.reports.size(), 1);
    QCOMPARE(f.reports[0].tag, QStringLiteral("F1_rist02"));
}

void TestAgeListImport::fileImportsInOrder()
{
    fixture::Services f;
    RecordStore s;
    QCOMPARE(OpenFile(f.sv, s, 0, fixture::dataFile(QStringLiteral("agelist.txt"))), FileCheck::Read);
    QCOMPARE(fixture::listedNames(s),
             (QStringList{"山田太郎", "佐藤^花子", "結婚記念日", "月末払い", "燃えないごみ", "四月の第二月曜",
                          "閉じない旗", "子の日"}));
    // The date row that an import fills depends on the kind: row 0 for a person, row 3 for an
    // event. Its mask must be 7 in either case.
    for (int32_t r = 0; r < s.RecCount; ++r)
        QCOMPARE(int(RecFilled(s, r)[RecCode(s, r)[Kind] == KindPerson ? 0 : 3]), 7);
    QCOMPARE(s.CurFileName, QStringLiteral("agelist.txt"));
    QVERIFY(f.reports.isEmpty());
}

QTEST_GUILESS_MAIN(TestAgeListImport)
#include "tst_agelistimport.moc"
