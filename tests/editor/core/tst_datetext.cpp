/*
 * Checks how Japanese date text is split into era, year, month and day strings, and how such
 * strings are range-checked afterwards. Each test pairs a table of rows with a body that Qt Test
 * runs once per row. The parsing and correction bodies build a new Fixture, remember a focused
 * control in it and then call Module1, so a correction shows both in the values handed back and in
 * the focus request. A field with no usable number comes back as a question mark.
 */
#include <QTest>

#include "ServicesFixture.h"
#include "Module1.h"

using namespace Qt::StringLiterals;

// Qt Test finds the rows of a test by name, from the slot with _data added, so both slots of a
// pair must be renamed together.
class TestDateText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bnsk2_data();
    void bnsk2();
    void bnsk3_data();
    void bnsk3();
    void su2Syusei_data();
    void su2Syusei();
};

void TestDateText::bnsk2_data()
{
    QTest::addColumn<QString>("text");
    // 0 resolves a two-digit year into the past, 1 into the future; rows without an apostrophe
    // year use 0.
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("thisYear");
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    // 1 only where a number above its range was replaced by a question mark; a missing or zero
    // field gives 0.
    QTest::addColumn<int>("corrected");

    QTest::newRow("slashes") << u"2002/7/15"_s << 0 << 2026 << u"西暦"_s << u"2002"_s << u"7"_s << u"15"_s << 0;
    QTest::newRow("dashes keep the leading zero")
        << u"2002-07-15"_s << 0 << 2026 << u"西暦"_s << u"2002"_s << u"07"_s << u"15"_s << 0;
    // Era years stay as written: H14 gives 平成 and 14, not 2002.
    QTest::newRow("letter H with dots") << u"H14.7.15"_s << 0 << 2026 << u"平成"_s << u"14"_s << u"7"_s << u"15"_s << 0;
    QTest::newRow("full-width letter and digits")
        << u"ｈ１４．７．１５"_s << 0 << 2026 << u"平成"_s << u"14"_s << u"7"_s << u"15"_s << 0;
    QTest::newRow("era name with 年月日")
        << u"平成14年7月15日"_s << 0 << 2026 << u"平成"_s << u"14"_s << u"7"_s << u"15"_s << 0;
    QTest::newRow("full-width digits with 年月日")
        << u"昭和６４年１月７日"_s << 0 << 2026 << u"昭和"_s << u"64"_s << u"1"_s << u"7"_s << 0;
    QTest::newRow("ideographic spaces between the numbers")
        << u"２００２　７　１５"_s << 0 << 2026 << u"西暦"_s << u"2002"_s << u"7"_s << u"15"_s << 0;
    QTest::newRow("明治 45") << u"明治45年7月29日"_s << 0 << 2026 << u"明治"_s << u"45"_s << u"7"_s << u"29"_s << 0;
    QTest::newRow("letter T") << u"t3/4/5"_s << 0 << 2026 << u"大正"_s << u"3"_s << u"4"_s << u"5"_s << 0;
    // The ligature is one character, yet it must give the same era as the two-character name and
    // the letter.
    QTest::newRow("era ligature ㍼") << u"㍼50.1.2"_s << 0 << 2026 << u"昭和"_s << u"50"_s << u"1"_s << u"2"_s << 0;
    QTest::newRow("令和 by name") << u"令和1年5月1日"_s << 0 << 2026 << u"令和"_s << u"1"_s << u"5"_s << u"1"_s << 0;
    QTest::newRow("令和 by ligature") << u"㋿2.2.22"_s << 0 << 2026 << u"令和"_s << u"2"_s << u"2"_s << u"22"_s << 0;
    QTest::newRow("令和 by letter R") << u"R3.10.1"_s << 0 << 2026 << u"令和"_s << u"3"_s << u"10"_s << u"1"_s << 0;
    QTest::newRow("令和 by letter r") << u"r7.3.15"_s << 0 << 2026 << u"令和"_s << u"7"_s << u"3"_s << u"15"_s << 0;
    // 元 is not a digit but takes the place of the number 1, so it has to be accepted wherever a
    // year number could stand.
    QTest::newRow("令和元年 is year 1") << u"令和元年5月1日"_s << 0 << 2026 << u"令和"_s << u"1"_s << u"5"_s << u"1"_s << 0;
    QTest::newRow("平成元年 is year 1") << u"平成元年1月8日"_s << 0 << 2026 << u"平成"_s << u"1"_s << u"1"_s << u"8"_s << 0;
    QTest::newRow("元年 after an era letter") << u"H元年3月"_s << 0 << 2026 << u"平成"_s << u"1"_s << u"3"_s << u"?"_s << 0;
    QTest::newRow("元年 among full-width letter and digits")
        << u"Ｓ元年１２月２５日"_s << 0 << 2026 << u"昭和"_s << u"1"_s << u"12"_s << u"25"_s << 0;
    QTest::newRow("元年 after an era ligature") << u"㋿元年5月1日"_s << 0 << 2026 << u"令和"_s << u"1"_s << u"5"_s << u"1"_s << 0;
    QTest::newRow("元年 with the month and day first")
        << u"12月31日 令和元年"_s << 0 << 2026 << u"令和"_s << u"1"_s << u"12"_s << u"31"_s << 0;
    // Without any era mark the era falls back to 西暦, even when no year was found.
    QTest::newRow("month and day only") << u"7月15日"_s << 0 << 2026 << u"西暦"_s << u"?"_s << u"7"_s << u"15"_s << 0;
    QTest::newRow("year only") << u"1999年"_s << 0 << 2026 << u"西暦"_s << u"1999"_s << u"?"_s << u"?"_s << 0;
    // Only an apostrophe makes a year two-digit, so 15 stays 15 and gets no century.
    QTest::newRow("a bare number is the year") << u"15"_s << 0 << 2026 << u"西暦"_s << u"15"_s << u"?"_s << u"?"_s << 0;
    QTest::newRow("empty text") << QString() << 0 << 2026 << u"西暦"_s << u"?"_s << u"?"_s << u"?"_s << 0;
    QTest::newRow("markers place numbers in any order")
        << u"12月31日 2002年"_s << 0 << 2026 << u"西暦"_s << u"2002"_s << u"12"_s << u"31"_s << 0;
    // 水曜日 ends in the day marker 日, but no number stands before it, so the day must stay open.
    QTest::newRow("a weekday name does not place the day")
        << u"2002年7月 水曜日"_s << 0 << 2026 << u"西暦"_s << u"2002"_s << u"7"_s << u"?"_s << 0;
    QTest::newRow("two-digit year into the past")
        << u"'02/7/15"_s << 0 << 2026 << u"西暦"_s << u"2002"_s << u"7"_s << u"15"_s << 0;
    // Seen from 2026, 2002 is already over, so looking forward adds a century and gives 2102.
    QTest::newRow("two-digit year into the future")
        << u"'02/7/15"_s << 1 << 2026 << u"西暦"_s << u"2102"_s << u"7"_s << u"15"_s << 0;
    QTest::newRow("two-digit year of the last century")
        << u"'98.1.2"_s << 0 << 2026 << u"西暦"_s << u"1998"_s << u"1"_s << u"2"_s << 0;
    QTest::newRow("two-digit year later this century")
        << u"'98.1.2"_s << 1 << 2026 << u"西暦"_s << u"2098"_s << u"1"_s << u"2"_s << 0;
    // The current year counts as both past and future: 26 in 2026 stays 2026 in either direction.
    QTest::newRow("this year's two digits into the past")
        << u"'26"_s << 0 << 2026 << u"西暦"_s << u"2026"_s << u"?"_s << u"?"_s << 0;
    QTest::newRow("this year's two digits into the future")
        << u"'26"_s << 1 << 2026 << u"西暦"_s << u"2026"_s << u"?"_s << u"?"_s << 0;
    // With 2001 as the current year, 2002 still lies ahead, so looking back gives 1902.
    QTest::newRow("two digits after this year go a century back")
        << u"'02/7/15"_s << 0 << 2001 << u"西暦"_s << u"1902"_s << u"7"_s << u"15"_s << 0;
    QTest::newRow("wide apostrophe") << u"’９８．１．２"_s << 0 << 2026 << u"西暦"_s << u"1998"_s << u"1"_s << u"2"_s << 0;
    QTest::newRow("apostrophe before three digits is no two-digit year")
        << u"'102/7/15"_s << 0 << 2026 << u"西暦"_s << u"102"_s << u"7"_s << u"15"_s << 0;
    QTest::newRow("month 13 is corrected")
        << u"2002/13/5"_s << 0 << 2026 << u"西暦"_s << u"2002"_s << u"?"_s << u"5"_s << 1;
    // Zero ends up as a question mark just like 13, but is treated as not filled in, so no
    // correction is flagged.
    QTest::newRow("month 0 is corrected silently")
        << u"2002/0/5"_s << 0 << 2026 << u"西暦"_s << u"2002"_s << u"?"_s << u"5"_s << 0;
    QTest::newRow("day 32 is corrected") << u"H1.2.32"_s << 0 << 2026 << u"平成"_s << u"1"_s << u"2"_s << u"?"_s << 1;
    QTest::newRow("from token 20 on everything is one token")
        << u"1.2.3.4.5.6.7.8.9.10年"_s << 0 << 2026 << u"西暦"_s << u"9"_s << u"?"_s << u"?"_s << 0;
}

void TestDateText::bnsk2()
{
    QFETCH(QString, text);
    QFETCH(int, direction);
    QFETCH(int, thisYear);
    QFETCH(QString, era);
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(int, corrected);

    // bnsk2 is not handed the current year; it reaches it through the services, whose date is set
    // here. Only the year matters to the rows.
    Fixture f(QDate(thisYear, 6, 30));
    Module2::sousaKoku(f.sv, Module2::FocusMode::Remember, 1, 4); // the date box being checked
    QString y, m, d;
    // Starts at a value no row expects, so a call that leaves the flag unwritten fails the
    // comparison below.
    uint8_t c = 9;
    // The era is the return value, while the call fills y, m, d and c, so they can only be
    // compared after this line.
    QCOMPARE(Module1::bnsk2(f.sv, text, y, m, d, int16_t(direction), c), era);
    QCOMPARE(y, year);
    QCOMPARE(m, month);
    QCOMPARE(d, day);
    QCOMPARE(int(c), corrected);
    // A correction sends the focus back to the box; a silent one does not.
    QCOMPARE(f.sv.focusRequest.has_value(), corrected == 1);
    // The request may be read only when it is set. It must name the control remembered above, kind
    // 1 and index 4.
    if (corrected == 1) {
        QCOMPARE(int(f.sv.focusRequest->kind), 1);
        QCOMPARE(int(f.sv.focusRequest->index), 4);
    }
    // Correcting a field is normal handling and must not be reported as an error.
    QVERIFY(f.reports.isEmpty());
}

// Rows for the token counter: the number goes up by one when the character class differs from the
// previous one, and stops at 20.
void TestDateText::bnsk3_data()
{
    QTest::addColumn<int>("token");
    QTest::addColumn<int>("charClass");
    QTest::addColumn<int>("previousClass");
    QTest::addColumn<int>("next");
    // Previous class 0 stands before the first character, so class 1 counts as a change and token
    // 0 becomes 1.
    QTest::newRow("first character opens token 1") << 0 << 1 << 0 << 1;
    QTest::newRow("a change of class opens the next token") << 3 << 2 << 1 << 4;
    QTest::newRow("the same class stays in the token") << 3 << 1 << 1 << 3;
    // The class changes from 2 to 1 here, which would open token 21 without the limit.
    QTest::newRow("token 20 is the last") << 20 << 1 << 2 << 20;
}

void TestDateText::bnsk3()
{
    QFETCH(int, token);
    QFETCH(int, charClass);
    QFETCH(int, previousClass);
    QFETCH(int, next);
    int16_t t = int16_t(token);
    QCOMPARE(int(Module1::bnsk3(t, uint8_t(charClass), uint8_t(previousClass))), next);
    // The counter is also updated in place, so the argument and the return value must agree.
    QCOMPARE(int(t), next);
}

void TestDateText::su2Syusei_data()
{
    QTest::addColumn<QStringList>("in");  // year, month, day, notice days
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<int>("result");

    QTest::newRow("all in range") << QStringList{"2002", "7", "15", "3"} << QStringList{"2002", "7", "15", "3"} << 0;
    // 20000 is the highest value accepted for both the year and the notice days.
    QTest::newRow("upper limits are in range")
        << QStringList{"20000", "12", "31", "20000"} << QStringList{"20000", "12", "31", "20000"} << 0;
    QTest::newRow("year 20001") << QStringList{"20001", "7", "15", "3"} << QStringList{"?", "7", "15", "3"} << 1;
    QTest::newRow("month 13") << QStringList{"2002", "13", "15", "3"} << QStringList{"2002", "?", "15", "3"} << 1;
    QTest::newRow("negative day") << QStringList{"2002", "7", "-1", "3"} << QStringList{"2002", "7", "?", "3"} << 1;
    // Notice days fall back to 0, unlike the date fields, which fall back to a question mark.
    QTest::newRow("notice days 30000") << QStringList{"2002", "7", "15", "30000"} << QStringList{"2002", "7", "15", "0"} << 1;
    // Nothing was out of range here, so the fields are normalised but the result stays 0 and the
    // focus is not moved.
    QTest::newRow("empty, question mark and zero are put right silently")
        << QStringList{"", "?", "0", ""} << QStringList{"?", "?", "?", "0"} << 0;
    // The first six characters, 002000, read as 2000 and are in range, so the text is left
    // untouched. Reading all seven would give 20001 and a correction.
    QTest::newRow("only six characters of the year are read")
        << QStringList{"0020001", "7", "15", "3"} << QStringList{"0020001", "7", "15", "3"} << 0;
    // Six digits of 1000000 read as 100000, still above 20000, so the count is replaced and the
    // result is 1.
    QTest::newRow("a seven-digit notice count reads six digits")
        << QStringList{"2002", "7", "15", "1000000"} << QStringList{"2002", "7", "15", "0"} << 1;
}

void TestDateText::su2Syusei()
{
    QFETCH(QStringList, in);
    QFETCH(QStringList, out);
    QFETCH(int, result);
    Fixture f;
    Module2::sousaKoku(f.sv, Module2::FocusMode::Remember, 3, 2);
    // Copies are needed because su2Syusei corrects its arguments in place.
    QString y = in[0], m = in[1], d = in[2], n = in[3];
    QCOMPARE(int(Module1::su2Syusei(f.sv, y, m, d, n)), result);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{y, m, d, n}), out);
    QCOMPARE(f.sv.focusRequest.has_value(), result == 1);
    if (result == 1)
        QCOMPARE(int(f.sv.focusRequest->kind), 3);
}

// The tests need no window system, so this main creates only a QCoreApplication. The moc file has
// to be included because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
