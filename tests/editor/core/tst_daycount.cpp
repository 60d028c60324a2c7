/*
 * Checks the calendar arithmetic: the length of a month, the running day count of a date and the
 * weekday worked out from that count. Hand-picked rows cover the edge cases, and two sweeps
 * compare the results with QDate over long ranges. The count travels as text from guleyulibi to
 * yulibiyoub, with a question mark for an incomplete date and an empty string for a failure, which
 * is also reported.
 */
#include <QTest>

#include "ServicesFixture.h"
#include "Module1.h"

using namespace Qt::StringLiterals;

class TestDayCount : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nyou2_data();
    void nyou2();
    void nyou2AgreesWithTheCalendar();
    void dayCountAndWeekday_data();
    void dayCountAndWeekday();
    void dayCountAgreesWithJulianDays();
    void failuresReportAndGiveEmpty_data();
    void failuresReportAndGiveEmpty();
};

void TestDayCount::nyou2_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("January") << 2003 << 1 << 31;
    QTest::newRow("February of a common year") << 2003 << 2 << 28;
    QTest::newRow("February of a leap year") << 2004 << 2 << 29;
    // 1900 divides by 4 and by 100 but not by 400, so it is a common year; 2000 divides by 400 and
    // keeps its leap day.
    QTest::newRow("February 1900, a century") << 1900 << 2 << 28;
    QTest::newRow("February 2000, a fourth century") << 2000 << 2 << 29;
    QTest::newRow("June") << 2003 << 6 << 30;
    QTest::newRow("July and August both 31") << 2003 << 8 << 31;
    QTest::newRow("December") << 2003 << 12 << 31;
    // Month 0 is valid input and must not fail, as it refers to the last month of the previous
    // year.
    QTest::newRow("month 0 is the December before") << 2003 << 0 << 31;
}

void TestDayCount::nyou2()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    QCOMPARE(int(Module1::nyou2(int16_t(year), int16_t(month))), days);
}

// The sweep spans seven full 400-year leap cycles, including years before 1. Year 0, for example,
// is compared with QDate's year -1, a leap year.
void TestDayCount::nyou2AgreesWithTheCalendar()
{
    // Years counted astronomically: the calendar has no year 0, its year -1 is ours 0.
    for (int y = -400; y <= 2400; ++y)
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(int(Module1::nyou2(int16_t(y), int16_t(m))), QDate(y <= 0 ? y - 1 : y, m, 1).daysInMonth());
}

void TestDayCount::dayCountAndWeekday_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("weekday");
    // The count is one less than the Julian day number, here 2451545. That number leaves 5 when
    // divided by 7, and with Monday as 0 this is Saturday, 土.
    QTest::newRow("2000-01-01") << u"2000"_s << u"1"_s << u"1"_s << u"2451544"_s << u"土"_s;
    QTest::newRow("1989-01-08") << u"1989"_s << u"1"_s << u"8"_s << u"2447534"_s << u"日"_s;
    QTest::newRow("0001-01-01") << u"1"_s << u"1"_s << u"1"_s << u"1721425"_s << u"月"_s;
    QTest::newRow("leap day 2024") << u"2024"_s << u"2"_s << u"29"_s << u"2460369"_s << u"木"_s;
    QTest::newRow("day after leap day 2024") << u"2024"_s << u"3"_s << u"1"_s << u"2460370"_s << u"金"_s;
    // Leading zeros must be accepted, since bnsk2 keeps them when it splits a date.
    QTest::newRow("first day of 令和") << u"2019"_s << u"05"_s << u"01"_s << u"2458604"_s << u"水"_s;
    QTest::newRow("empty month is incomplete") << u"2000"_s << QString() << u"1"_s << u"?"_s << u"?"_s;
    QTest::newRow("question-mark day is incomplete") << u"2000"_s << u"1"_s << u"?"_s << u"?"_s << u"?"_s;
    // nyou2 handles year 0 as a real year, but here zero means not filled in.
    QTest::newRow("year 0 is incomplete") << u"0"_s << u"1"_s << u"1"_s << u"?"_s << u"?"_s;
}

void TestDayCount::dayCountAndWeekday()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, count);
    QFETCH(QString, weekday);
    Fixture f;
    const QString n = Module1::guleyulibi(f.sv, year, month, day);
    QCOMPARE(n, count);
    // The count is passed on unchecked, so a question mark must give a question mark for the
    // weekday too.
    QCOMPARE(Module1::yulibiyoub(f.sv, n), weekday);
    QVERIFY(f.reports.isEmpty());
}

void TestDayCount::dayCountAgreesWithJulianDays()
{
    Fixture f;
    const QString names[] = {u"月"_s, u"火"_s, u"水"_s, u"木"_s, u"金"_s, u"土"_s, u"日"_s};
    // 13 days is one short of two weeks, so each step moves the weekday back by one and seven
    // steps visit all of them, while the sweep stays far shorter than a daily one.
    for (QDate d(1, 1, 1); d.year() <= 2100; d = d.addDays(13)) {
        const QString n = Module1::guleyulibi(f.sv, QString::number(d.year()), QString::number(d.month()),
                                              QString::number(d.day()));
        QCOMPARE(n, QString::number(d.toJulianDay() - 1));
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the order of the names and the
        // minus 1.
        QCOMPARE(Module1::yulibiyoub(f.sv, n), names[d.dayOfWeek() - 1]);
    }
    QVERIFY(f.reports.isEmpty());
}

void TestDayCount::failuresReportAndGiveEmpty_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("count"); // the weekday of this count is asked when not empty
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("error");
    // 99999 exceeds 32767, the largest signed 16-bit value.
    QTest::newRow("year beyond 16 bits") << u"99999"_s << QString() << u"M1_guleyulibi"_s << 6;
    // The limit is that of a signed number, 2147483647; 3000000000 would still fit an unsigned
    // one.
    QTest::newRow("count beyond 32 bits") << QString() << u"3000000000"_s << u"M1_yulibiyoub"_s << 6;
    QTest::newRow("count before the epoch has no weekday") << QString() << u"-5"_s << u"M1_yulibiyoub"_s << 9;
}

void TestDayCount::failuresReportAndGiveEmpty()
{
    QFETCH(QString, year);
    QFETCH(QString, count);
    QFETCH(QString, tag);
    QFETCH(int, error);
    Fixture f;
    // Each row exercises one function: an empty count selects guleyulibi, otherwise the year is
    // ignored.
    const QString result = count.isEmpty() ? Module1::guleyulibi(f.sv, year, u"1"_s, u"1"_s)
                                           : Module1::yulibiyoub(f.sv, count);
    QCOMPARE(result, QString());
    // QCOMPARE leaves the test on a mismatch, so the first report is read only when it exists.
    QCOMPARE(f.reports.size(), 1);
    QCOMPARE(f.reports[0].tag, tag);
    QCOMPARE(f.reports[0].number, error);
}

QTEST_GUILESS_MAIN(TestDayCount)
#include "tst_daycount.moc"
