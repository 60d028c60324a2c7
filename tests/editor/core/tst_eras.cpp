/*
 * Checks the conversions between Japanese era years and Western years, which pass through the
 * functions as strings, with a question mark for an unknown value. Module1::nnen goes from an era
 * and its year to the Western year; Module1::nneng goes back from a Western date, returning the
 * era and writing the era year through its last argument. The closing tests put Module1::bnsk2,
 * which reads a typed date, in front of them and expect the same era and era year after the round
 * trip. A Fixture built anew for each run supplies the services and collects the error reports, so
 * no row sees the reports of another.
 */
#include <QTest>

#include "ServicesFixture.h"
#include "Module1.h"

using namespace Qt::StringLiterals;

// Qt Test finds the test functions through the meta-object, so a new one has to stand under
// private Q_SLOTS. A function named with _data fills the table for the function of the same name,
// which then runs once per row; the two names have to match exactly.
class TestEras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nnen_data();
    void nnen();
    void nneng_data();
    void nneng();
    void nnengFailureReportsAndKeepsEraYear_data();
    void nnengFailureReportsAndKeepsEraYear();
    void reiwaTypedAndShownAgain();
    void eraDayTypedAndShownAgain_data();
    void eraDayTypedAndShownAgain();
};

void TestEras::nnen_data()
{
    // The Western year is the era year plus a fixed offset: 1867 for 明治, 1911 for 大正, 1925 for 昭和,
    // 1988 for 平成 and 2018 for 令和. So 平成 14 gives 14 + 1988 = 2002.
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("eraYear");
    QTest::addColumn<QString>("western");
    QTest::addColumn<int>("error"); // 0: nothing reported

    QTest::newRow("平成 14 is 2002") << u"平成"_s << u"14"_s << u"2002"_s << 0;
    QTest::newRow("明治 1 is 1868") << u"明治"_s << u"1"_s << u"1868"_s << 0;
    QTest::newRow("大正 15 is 1926") << u"大正"_s << u"15"_s << u"1926"_s << 0;
    QTest::newRow("昭和 64 is 1989") << u"昭和"_s << u"64"_s << u"1989"_s << 0;
    QTest::newRow("令和 1 is 2019") << u"令和"_s << u"1"_s << u"2019"_s << 0;
    QTest::newRow("令和 8 is 2026") << u"令和"_s << u"8"_s << u"2026"_s << 0;
    QTest::newRow("西暦 keeps the number") << u"西暦"_s << u"2002"_s << u"2002"_s << 0;
    // 慶応 has no offset, so its year comes through as it went in, just as with 西暦.
    QTest::newRow("an older era keeps the number") << u"慶応"_s << u"4"_s << u"4"_s << 0;
    // The offset is added whatever the length of the era: 99 + 1911 = 2010, though 大正 ended in its
    // year 15.
    QTest::newRow("era year beyond its era is not checked") << u"大正"_s << u"99"_s << u"2010"_s << 0;
    QTest::newRow("era year 0 is missing") << u"昭和"_s << u"0"_s << u"?"_s << 0;
    QTest::newRow("empty era year is missing") << u"平成"_s << QString() << u"?"_s << 0;
    QTest::newRow("question mark is missing") << u"平成"_s << u"?"_s << u"?"_s << 0;
    // A half goes to the even neighbour: 2.5 becomes 2, and 2 + 1988 = 1990. Rounding halves up
    // would give 1991.
    QTest::newRow("half rounds to even") << u"平成"_s << u"2.5"_s << u"1990"_s << 0;
    // 40000 is above 32767, the largest signed 16-bit number, so the conversion fails with error 6
    // and the result is empty, even for an era that adds nothing.
    QTest::newRow("era year beyond 16 bits") << u"西暦"_s << u"40000"_s << QString() << 6;
    // Here the era year itself fits and the sum does not: 32000 + 1988 = 33988.
    QTest::newRow("addition overflows 16 bits") << u"平成"_s << u"32000"_s << QString() << 6;
}

void TestEras::nnen()
{
    QFETCH(QString, era);
    QFETCH(QString, eraYear);
    QFETCH(QString, western);
    QFETCH(int, error);
    Fixture f;
    QCOMPARE(Module1::nnen(f.sv, era, eraYear), western);
    if (error == 0) {
        QVERIFY(f.reports.isEmpty());
    } else {
        // QCOMPARE leaves the function when it fails, so this check on the size also guards the
        // reads of reports[0] below.
        QCOMPARE(f.reports.size(), 1);
        QCOMPARE(f.reports[0].tag, u"M1_nnen"_s);
        QCOMPARE(f.reports[0].number, error);
        QCOMPARE(f.reports[0].detail, QString());
    }
}

void TestEras::nneng_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("eraYear");

    // Outside the span of the table, on either side, the era is 西暦 and the year comes back as
    // given.
    QTest::newRow("645-06-18 is before the table") << u"645"_s << u"6"_s << u"18"_s << u"西暦"_s << u"645"_s;
    QTest::newRow("645-06-19 starts 大化") << u"645"_s << u"6"_s << u"19"_s << u"大化"_s << u"1"_s;
    // Most rows come in pairs on the two sides of a change of era. The 12th is still 天延 4 and the
    // 13th is 貞元 1, so a boundary that is one day off fails one of the two.
    QTest::newRow("976-07-12 still 天延") << u"976"_s << u"7"_s << u"12"_s << u"天延"_s << u"4"_s;
    QTest::newRow("976-07-13 starts 貞元") << u"976"_s << u"7"_s << u"13"_s << u"貞元"_s << u"1"_s;
    QTest::newRow("1144-02-22 still 康治") << u"1144"_s << u"2"_s << u"22"_s << u"康治"_s << u"3"_s;
    QTest::newRow("1144-02-23 starts 天養") << u"1144"_s << u"2"_s << u"23"_s << u"天養"_s << u"1"_s;
    QTest::newRow("1154-12-31 still 仁平") << u"1154"_s << u"12"_s << u"31"_s << u"仁平"_s << u"4"_s;
    QTest::newRow("1155-01-01 is 久寿 2") << u"1155"_s << u"1"_s << u"1"_s << u"久寿"_s << u"2"_s;
    QTest::newRow("1165-06-04 still 長寛") << u"1165"_s << u"6"_s << u"4"_s << u"長寛"_s << u"3"_s;
    QTest::newRow("1165-06-05 starts 永万") << u"1165"_s << u"6"_s << u"5"_s << u"永万"_s << u"1"_s;
    QTest::newRow("1260-01-01 finds 正元 of the range before") << u"1260"_s << u"1"_s << u"1"_s << u"正元"_s << u"2"_s;
    QTest::newRow("1334-05-01 is 元弘") << u"1334"_s << u"5"_s << u"1"_s << u"元弘"_s << u"4"_s;
    QTest::newRow("1334-12-31 still 元弘") << u"1334"_s << u"12"_s << u"31"_s << u"元弘"_s << u"4"_s;
    QTest::newRow("1335-01-01 southern 建武") << u"1335"_s << u"1"_s << u"1"_s << u"(南朝)建武"_s << u"1"_s;
    QTest::newRow("1350-06-01 southern 正平") << u"1350"_s << u"6"_s << u"1"_s << u"(南朝)正平"_s << u"5"_s;
    QTest::newRow("1392-09-30 southern 元中") << u"1392"_s << u"9"_s << u"30"_s << u"(南朝)元中"_s << u"9"_s;
    QTest::newRow("1392-10-15 the prefix alone") << u"1392"_s << u"10"_s << u"15"_s << u"(南朝)"_s << u"1"_s;
    QTest::newRow("1393-03-01 is 明徳") << u"1393"_s << u"3"_s << u"1"_s << u"明徳"_s << u"4"_s;
    QTest::newRow("1573-07-27 still 元亀") << u"1573"_s << u"7"_s << u"27"_s << u"元亀"_s << u"4"_s;
    QTest::newRow("1573-07-28 starts 天正") << u"1573"_s << u"7"_s << u"28"_s << u"天正"_s << u"1"_s;
    QTest::newRow("1868-09-07 still 慶応") << u"1868"_s << u"9"_s << u"7"_s << u"慶応"_s << u"4"_s;
    QTest::newRow("1868-09-08 starts 明治") << u"1868"_s << u"9"_s << u"8"_s << u"明治"_s << u"1"_s;
    // With no month and day the lookup is made for July, so a year in which the era changed gets
    // the era in force then. 明治 starts on September 8, so 1868 alone is still 慶応 4.
    QTest::newRow("1868 alone looks up July") << u"1868"_s << QString() << QString() << u"慶応"_s << u"4"_s;
    QTest::newRow("1912-07-29 still 明治") << u"1912"_s << u"7"_s << u"29"_s << u"明治"_s << u"45"_s;
    QTest::newRow("1912-07-30 starts 大正") << u"1912"_s << u"7"_s << u"30"_s << u"大正"_s << u"1"_s;
    QTest::newRow("1926-12-24 still 大正") << u"1926"_s << u"12"_s << u"24"_s << u"大正"_s << u"15"_s;
    QTest::newRow("1926-12-25 starts 昭和") << u"1926"_s << u"12"_s << u"25"_s << u"昭和"_s << u"1"_s;
    QTest::newRow("1989-01-06 still 昭和") << u"1989"_s << u"1"_s << u"6"_s << u"昭和"_s << u"64"_s;
    QTest::newRow("1989-01-07 still 昭和") << u"1989"_s << u"1"_s << u"7"_s << u"昭和"_s << u"64"_s;
    QTest::newRow("1989-01-08 starts 平成") << u"1989"_s << u"1"_s << u"8"_s << u"平成"_s << u"1"_s;
    // A month and day of 0 count as not given, like the empty strings above. July 1989 lies after
    // the change of January 8, hence 平成 1 and not 昭和 64.
    QTest::newRow("1989 alone looks up July") << u"1989"_s << u"0"_s << u"0"_s << u"平成"_s << u"1"_s;
    // 2019 - 1988 = 31 on this day, while the day after is 2019 - 2018 = 1 in 令和: the same Western
    // year has two era years.
    QTest::newRow("2019-04-30 still 平成") << u"2019"_s << u"4"_s << u"30"_s << u"平成"_s << u"31"_s;
    QTest::newRow("2019-05-01 starts 令和") << u"2019"_s << u"5"_s << u"1"_s << u"令和"_s << u"1"_s;
    QTest::newRow("2019 alone looks up July") << u"2019"_s << QString() << QString() << u"令和"_s << u"1"_s;
    QTest::newRow("2026-03-15 is 令和 8") << u"2026"_s << u"03"_s << u"15"_s << u"令和"_s << u"8"_s;
    // The last day the table covers: 2087 - 2018 = 69. The next day falls back to 西暦.
    QTest::newRow("2087-12-31 is 令和 69") << u"2087"_s << u"12"_s << u"31"_s << u"令和"_s << u"69"_s;
    QTest::newRow("2088-01-01 is past the table") << u"2088"_s << u"1"_s << u"1"_s << u"西暦"_s << u"2088"_s;
    QTest::newRow("3000 is past the table") << u"3000"_s << u"6"_s << u"1"_s << u"西暦"_s << u"3000"_s;
    QTest::newRow("a negative year is before the table") << u"-5"_s << u"1"_s << u"1"_s << u"西暦"_s << u"-5"_s;
    // Without a year there is nothing to look up, so both the era and the era year become question
    // marks, whatever the month and day say.
    QTest::newRow("year 0 is missing") << u"0"_s << u"7"_s << u"1"_s << u"?"_s << u"?"_s;
    QTest::newRow("empty year is missing") << QString() << u"7"_s << u"1"_s << u"?"_s << u"?"_s;
    QTest::newRow("question marks for month and day") << u"1950"_s << u"?"_s << u"?"_s << u"昭和"_s << u"25"_s;
}

void TestEras::nneng()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, era);
    QFETCH(QString, eraYear);
    Fixture f;
    // A value that no row expects, so a nneng that leaves its output argument alone fails the
    // comparison of the era year.
    QString out = u"unchanged"_s;
    QCOMPARE(Module1::nneng(f.sv, year, month, day, out), era);
    QCOMPARE(out, eraYear);
    QVERIFY(f.reports.isEmpty());
}

void TestEras::nnengFailureReportsAndKeepsEraYear_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::newRow("year beyond 16 bits") << u"40000"_s << u"1"_s;
    // The year is fine here and the month is not: -99999 lies below -32768. This shows that the
    // month passes through the same 16-bit conversion as the year.
    QTest::newRow("month beyond 16 bits") << u"2000"_s << u"-99999"_s;
}

void TestEras::nnengFailureReportsAndKeepsEraYear()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    Fixture f;
    // On failure the caller's era year has to survive, so it starts with a plausible value and is
    // compared again after the call.
    QString out = u"12"_s;
    QCOMPARE(Module1::nneng(f.sv, year, month, u"1"_s, out), QString());
    QCOMPARE(out, u"12"_s);
    QCOMPARE(f.reports.size(), 1);
    QCOMPARE(f.reports[0].tag, u"M1_nneng"_s);
    QCOMPARE(f.reports[0].number, 6);
    // Mode 3 is the report of an unexpected error; error 6 is not among the numbers that come with
    // advice.
    QCOMPARE(f.reports[0].mode, 3);
}

void TestEras::reiwaTypedAndShownAgain()
{
    // A 令和 date as typed, taken to the Western year and shown with its era.
    Fixture f(QDate(2026, 4, 1));
    QString y, m, d;
    uint8_t corrected = 9;
    // The text is in full-width characters. bnsk2 returns the era and leaves the era year, not the
    // Western year, in y, which is why y can go straight to nnen below.
    const QString era = Module1::bnsk2(f.sv, u"Ｒ７．３．１５"_s, y, m, d, 0, corrected);
    QCOMPARE(era, u"令和"_s);
    // 7 + 2018 = 2025.
    const QString western = Module1::nnen(f.sv, era, y);
    QCOMPARE(western, u"2025"_s);
    QString eraYear;
    QCOMPARE(Module1::nneng(f.sv, western, m, d, eraYear), u"令和"_s);
    QCOMPARE(eraYear, u"7"_s);
    // The weekday gives an independent check of the whole date: March 15, 2025 was a Saturday.
    QCOMPARE(Module1::yulibiyoub(f.sv, Module1::guleyulibi(f.sv, western, m, d)), u"土"_s);
}

// The last and first days of the modern eras as typed: the era year read
// from the text goes to the Western year and comes back as the same era.
void TestEras::eraDayTypedAndShownAgain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("eraYear");
    QTest::addColumn<QString>("western");

    QTest::newRow("明治45年7月29日, the last day of 明治") << u"明治45年7月29日"_s << u"明治"_s << u"45"_s << u"1912"_s;
    QTest::newRow("大正15年12月24日, the last day of 大正") << u"大正15年12月24日"_s << u"大正"_s << u"15"_s << u"1926"_s;
    // The letters S, H and R stand for 昭和, 平成 and 令和, and the expected era is the full name in
    // kanji.
    QTest::newRow("S64.1.7, the last day of 昭和") << u"S64.1.7"_s << u"昭和"_s << u"64"_s << u"1989"_s;
    QTest::newRow("昭和64年1月7日 in kanji") << u"昭和64年1月7日"_s << u"昭和"_s << u"64"_s << u"1989"_s;
    QTest::newRow("H1.1.8, the first day of 平成") << u"H1.1.8"_s << u"平成"_s << u"1"_s << u"1989"_s;
    QTest::newRow("平成31年4月30日, the last day of 平成") << u"平成31年4月30日"_s << u"平成"_s << u"31"_s << u"2019"_s;
    // 元年 is the written form of year 1, so the expected era year is the digit 1.
    QTest::newRow("平成元年1月8日, the first day of 平成") << u"平成元年1月8日"_s << u"平成"_s << u"1"_s << u"1989"_s;
    QTest::newRow("令和元年5月1日, the first day of 令和") << u"令和元年5月1日"_s << u"令和"_s << u"1"_s << u"2019"_s;
    QTest::newRow("R1.5.1, the first day of 令和") << u"R1.5.1"_s << u"令和"_s << u"1"_s << u"2019"_s;
}

void TestEras::eraDayTypedAndShownAgain()
{
    QFETCH(QString, text);
    QFETCH(QString, era);
    QFETCH(QString, eraYear);
    QFETCH(QString, western);
    Fixture f(QDate(2026, 4, 1));
    QString y, m, d;
    uint8_t corrected = 9;
    QCOMPARE(Module1::bnsk2(f.sv, text, y, m, d, 0, corrected), era);
    QCOMPARE(y, eraYear);
    // It was set to 9 before the call, so 0 proves that bnsk2 wrote it.
    QCOMPARE(int(corrected), 0);
    QCOMPARE(Module1::nnen(f.sv, era, y), western);
    QString shownYear;
    // The month and day read from the text go along, because the year alone would be looked up in
    // July: 昭和64年1月7日 would then come back as 平成 1.
    QCOMPARE(Module1::nneng(f.sv, western, m, d, shownYear), era);
    QCOMPARE(shownYear, eraYear);
    QVERIFY(f.reports.isEmpty());
}

// Supplies a main with a QCoreApplication, so the test needs no display. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEras)
#include "tst_eras.moc"
