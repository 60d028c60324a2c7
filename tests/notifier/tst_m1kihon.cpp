/*
 * Checks the calendar arithmetic of M1Kihon: month lengths, day numbers, weekdays, the way back
 * from a day number, and the folding of out-of-range dates. Each _data slot fills a table that the
 * slot of the same name reads row by row through the column names, so names and types must agree
 * in both. Hand-picked rows fix the edge cases, then a sweep over the years 1 to 9999 compares the
 * results with std::chrono. The tests share no state.
 */
#include <QTest>

#include "M1Kihon.h"
#include "RuntimeError.h"

#include <chrono>

using namespace M1Kihon;

class TestM1Kihon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void daysInMonth_data();
    void daysInMonth();
    void dayNumberAndWeekday();
    void dateFromDayNumber_data();
    void dateFromDayNumber();
    void normalizeDate_data();
    void normalizeDate();
    void agreesWithStdChronoOverAllYears();
    void overflowRaisesError6();
};

void TestM1Kihon::daysInMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("February 1900, century not leap") << 1900 << 2 << 28;
    QTest::newRow("February 2000, 400-year leap") << 2000 << 2 << 29;
    QTest::newRow("February 2004") << 2004 << 2 << 29;
    QTest::newRow("February 2100") << 2100 << 2 << 28;
    QTest::newRow("July and August both 31") << 2003 << 8 << 31;
    QTest::newRow("September") << 2003 << 9 << 30;
    // Months outside 1 to 12 are neither refused nor wrapped: 13 gives 30 although January has 31,
    // and 0 gives 30 although December has 31.
    QTest::newRow("month 0 by the formula") << 2003 << 0 << 30;
    QTest::newRow("month 13 by the formula") << 2003 << 13 << 30;
    QTest::newRow("month 14 by the formula") << 2003 << 14 << 31;
    QTest::newRow("year 0 is leap") << 0 << 2 << 29;
}

void TestM1Kihon::daysInMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    QCOMPARE(int(DaysInMonth(int16_t(year), int16_t(month))), days);
}

void TestM1Kihon::dayNumberAndWeekday()
{
    QCOMPARE(DayNumber(1, 1, 1), 1);
    // 1999 years of 365 days and 484 leap days make 730119, so 1 January 2000 is one more. Divided
    // by 7 that leaves 6, Saturday when Sunday is 0.
    QCOMPARE(DayNumber(2000, 1, 1), 730120);
    QCOMPARE(WeekdayIndex(2000, 1, 1), int16_t(6));
    QCOMPARE(WeekdayName(2000, 1, 1), QStringLiteral("土"));
    QCOMPARE(WeekdayName(2026, 12, 16), QStringLiteral("水"));
    // Day 0 and day 32 run into the neighbouring months.
    QCOMPARE(DayNumber(2003, 3, 0), DayNumber(2003, 2, 28));
    QCOMPARE(DayNumber(2003, 1, 32), DayNumber(2003, 2, 1));
    // The matching tests use the same -365 as the previous start day when there has been no start,
    // so this out-of-range input has a result to keep.
    QCOMPARE(DayNumber(0, 0, 0), -365);
}

void TestM1Kihon::dateFromDayNumber_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("day 1") << 1 << 1 << 1 << 1;
    QTest::newRow("last day of year 1") << 365 << 1 << 12 << 31;
    QTest::newRow("first day of year 2") << 366 << 2 << 1 << 1;
    QTest::newRow("2000-01-01") << 730120 << 2000 << 1 << 1;
    QTest::newRow("leap day 2004") << DayNumber(2004, 2, 29) << 2004 << 2 << 29;
}

void TestM1Kihon::dateFromDayNumber()
{
    QFETCH(int, n);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    int16_t m = 0, d = 0;
    // This call fills m and d as well as returning the year, so it comes before the two
    // comparisons below.
    QCOMPARE(int(DateFromDayNumber(n, m, d)), year);
    QCOMPARE(int(m), month);
    QCOMPARE(int(d), day);
}

void TestM1Kihon::normalizeDate_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("d");
    QTest::addColumn<QString>("expected");
    QTest::newRow("29 February in a common year") << 2003 << 2 << 29 << "2003-3-1";
    QTest::newRow("29 February in a leap year stays") << 2004 << 2 << 29 << "2004-2-29";
    QTest::newRow("month 0") << 2003 << 0 << 1 << "2002-12-1";
    QTest::newRow("day 0 of January") << 2003 << 1 << 0 << "2002-12-31";
    QTest::newRow("day 0 of March") << 2003 << 3 << 0 << "2003-2-28";
    QTest::newRow("month 13") << 2003 << 13 << 1 << "2004-1-1";
    // Month 0 is December of the year before, so -12 lies twelve months earlier still, in December
    // 2001.
    QTest::newRow("month -12") << 2003 << -12 << 1 << "2001-12-1";
    QTest::newRow("month -13") << 2003 << -13 << 1 << "2001-11-1";
    QTest::newRow("day -30 of January") << 2003 << 1 << -30 << "2002-12-1";
    QTest::newRow("month 25") << 2003 << 25 << 1 << "2005-1-1";
    // 2003 uses up 365 days, which leaves day 35 of 2004: 31 for January and 4 in February.
    QTest::newRow("day 400 carries over a year") << 2003 << 1 << 400 << "2004-2-4";
}

void TestM1Kihon::normalizeDate()
{
    QFETCH(int, y);
    QFETCH(int, m);
    QFETCH(int, d);
    QFETCH(QString, expected);
    int16_t yy = int16_t(y), mm = int16_t(m), dd = int16_t(d);
    const int16_t ret = NormalizeDate(yy, mm, dd);
    QCOMPARE(ret, yy);
    QCOMPARE(QStringLiteral("%1-%2-%3").arg(yy).arg(mm).arg(dd), expected);
}

void TestM1Kihon::agreesWithStdChronoOverAllYears()
{
    using namespace std::chrono;
    // std::chrono's civil calendar is the proleptic Gregorian one; its day
    // 0001-01-01 is our day number 1.
    const int offset = 1 - sys_days(year{1} / January / 1).time_since_epoch().count();
    // The 3652059 days are checked with plain ifs, so a message is built only for a day that
    // fails; QFAIL then ends the test.
    for (sys_days t = year{1} / January / 1; t <= sys_days(year{9999} / December / 31); t += days{1}) {
        const year_month_day ymd{t};
        const int16_t y = int16_t(int(ymd.year())), m = int16_t(unsigned(ymd.month())),
                      d = int16_t(unsigned(ymd.day()));
        const int32_t n = int32_t(t.time_since_epoch().count() + offset);
        if (DayNumber(y, m, d) != n)
            QFAIL(qPrintable(QStringLiteral("DayNumber of %1-%2-%3").arg(y).arg(m).arg(d)));
        if (WeekdayIndex(y, m, d) != int(weekday{t}.c_encoding()))
            QFAIL(qPrintable(QStringLiteral("WeekdayIndex of %1-%2-%3").arg(y).arg(m).arg(d)));
        int16_t mm = 0, dd = 0;
        // The call stands first because || evaluates from the left: until it has run, mm and dd
        // hold 0, which no date has.
        if (DateFromDayNumber(n, mm, dd) != y || mm != m || dd != d)
            QFAIL(qPrintable(QStringLiteral("DateFromDayNumber(%1)").arg(n)));
    }
}

void TestM1Kihon::overflowRaisesError6()
{
    // One day past 31 December of the largest 16-bit year would need year 32768.
    int16_t y = 32767, m = 12, d = 32;
    try {
        NormalizeDate(y, m, d);
        QFAIL("no overflow");
    } catch (const platform::RuntimeError &e) {
        QCOMPARE(e.number(), 6);
    }
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, DayNumber(-32768, 1, 1));
}

QTEST_GUILESS_MAIN(TestM1Kihon)
#include "tst_m1kihon.moc"
