/*
 * Checks the holiday rules at three levels: the table built for a year, the line reported for a
 * run date, and the walk that moves a date off rest days. The tests make their own RunState, so
 * tables and counters do not pass from one to another; the settings folder is shared. tableOf
 * turns a table into readable lines and reportFor turns a report into a name and a line count, and
 * the data functions hold the expected results. The last tests try the limits of the rules and of
 * the walk.
 */
#include <QTest>

#include "M1Kihon.h"
#include "M2Koyomi.h"
#include "RuntimeError.h"

#include <QTemporaryDir>

#include <bit>

using namespace notifier;

namespace {

// The filled entries of the table in table order, "M/D name" each.
QStringList tableOf(int year)
{
    // The order is the table's, not the calendar's: for 2009 the substitute 5/6 comes before 5/4,
    // and 9/22 comes last. A year the rules cannot work out makes BuildHolidayTable throw from
    // here.
    RunState st;
    st.RunYear = int16_t(year);
    M2Koyomi::BuildHolidayTable(st);
    QStringList out;
    // Entry 0 is passed over and entries without a name are skipped, so the size of the result is
    // the number of filled entries from 1 on.
    for (std::size_t i = 1; i < st.HolidayTable.size(); ++i) {
        const HolidayEntry &e = st.HolidayTable[i];
        if (!e.name.isEmpty())
            out << QStringLiteral("%1/%2 %3").arg(e.month).arg(e.day).arg(e.name);
    }
    return out;
}

struct Holiday {
    QString name;
    int lines = 0;
};

// Runs the holiday preparation for a date and returns the reported line.
Holiday reportFor(RunState &st, int y, int m, int d, RunMode mode = RunMode::Startup)
{
    st.RunYear = int16_t(y);
    st.RunMonth = int16_t(m);
    st.RunDay = int16_t(d);
    // The count is taken before the call because a test may pass the same state several times; the
    // difference is what this run added.
    const int before = st.ResultCount;
    M2Koyomi::PrepareHolidays(st, mode);
    Holiday h;
    h.lines = st.ResultCount - before;
    // The name is read just when one line was added. With none or several it stays empty, and the
    // caller sees the cause in lines. ResultCount is also the index of the newest line.
    if (h.lines == 1) {
        // A holiday is a line for the run date itself, no days column.
        if (st.ResultDays[st.ResultCount] != 0)
            return {QStringLiteral("(days column)"), h.lines};
        // The name ends at the first ideographic space, U+3000. If the line had none, indexOf
        // would give -1 and left would return the whole line, so the name comparison would fail
        // visibly.
        const QString line = st.ResultLines[st.ResultCount];
        h.name = line.left(line.indexOf(QChar(0x3000)));
    }
    return h;
}

QStringList split(const char *semicolonList)
{
    return QString::fromUtf8(semicolonList).split(QLatin1Char(';'));
}

} // namespace

class TestHolidays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void equinoxes_data();
    void equinoxes();
    void wholeTables_data();
    void wholeTables();
    void mondayRulesAndSubstitutes_data();
    void mondayRulesAndSubstitutes();
    void reportOfTheRunDate_data();
    void reportOfTheRunDate();
    void reportOffBySetting();
    void pastWeekRebuildsOnNewYearsEve();
    void yearAbove3267Overflows();
    void shiftOffRestDays_data();
    void shiftOffRestDays();
    void restDayWalkIsBounded_data();
    void restDayWalkIsBounded();
    void holidaysAtTheEndsOfTheRules();
    void longestRunOfRestDays();

private:
    // One folder serves the whole test object, so a setting written by one test function is still
    // there for the next.
    QTemporaryDir settings;
};

// Qt Test calls this before each test function and each data row; if the check fails, that test is
// not run.
void TestHolidays::init()
{
    QVERIFY(settings.isValid());
}

void TestHolidays::equinoxes_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("spring");
    QTest::addColumn<int>("autumn");
    // The lists name the exceptions: spring falls on 21 March in these years and on 20 March
    // otherwise, autumn on 22 September in the second list and on 23 September otherwise. So 1995
    // expects 21 and 23, and 2012 expects 20 and 22.
    const QList<int> spring21{1995, 1998, 1999, 2002, 2003, 2006, 2007, 2010, 2011,
                              2014, 2015, 2018, 2019, 2022, 2023, 2027};
    const QList<int> autumn22{2012, 2016, 2020, 2024, 2028};
    for (int y = 1995; y <= 2030; ++y)
        QTest::addRow("%d", y) << y << (spring21.contains(y) ? 21 : 20) << (autumn22.contains(y) ? 22 : 23);
}

void TestHolidays::equinoxes()
{
    QFETCH(int, year);
    QFETCH(int, spring);
    QFETCH(int, autumn);
    const QStringList t = tableOf(year);
    QVERIFY2(t.contains(QStringLiteral("3/%1 春分の日").arg(spring)), qPrintable(t.join(", ")));
    QVERIFY2(t.contains(QStringLiteral("9/%1 秋分の日").arg(autumn)), qPrintable(t.join(", ")));
}

void TestHolidays::wholeTables_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("table");
    // 3 May 1998 is a Sunday, so 4 May is both its substitute and the day between two holidays.
    // Both entries stay in the table, and their order is part of the expectation.
    QTest::newRow("1998: 4 May substitute ahead of the citizens' day")
        << 1998
        << split("1/1 元日;1/15 成人の日;2/11 建国記念の日;3/21 春分の日;4/29 みどりの日;"
                 "5/3 憲法記念日;5/4 振替休日;5/4 国民の祝日;5/5 こどもの日;7/20 海の日;"
                 "9/15 敬老の日;9/23 秋分の日;10/10 体育の日;11/3 文化の日;11/23 勤労感謝の日;"
                 "12/23 天皇誕生日");
    QTest::newRow("2001: four substitute days, 19 entries")
        << 2001
        << split("1/1 元日;1/8 成人の日;2/11 建国記念の日;2/12 振替休日;3/20 春分の日;"
                 "4/29 みどりの日;4/30 振替休日;5/3 憲法記念日;5/4 国民の祝日;5/5 こどもの日;"
                 "7/20 海の日;9/15 敬老の日;9/23 秋分の日;9/24 振替休日;10/8 体育の日;"
                 "11/3 文化の日;11/23 勤労感謝の日;12/23 天皇誕生日;12/24 振替休日");
    // 4 May 2003 is a Sunday whose substitute lands on 5 May, already children's day, so that date
    // has two entries, the substitute first.
    QTest::newRow("2003: 5 May substitute ahead of children's day")
        << 2003
        << split("1/1 元日;1/13 成人の日;2/11 建国記念の日;3/21 春分の日;4/29 みどりの日;"
                 "5/3 憲法記念日;5/4 国民の祝日;5/5 振替休日;5/5 こどもの日;7/21 海の日;"
                 "9/15 敬老の日;9/23 秋分の日;10/13 体育の日;11/3 文化の日;11/23 勤労感謝の日;"
                 "11/24 振替休日;12/23 天皇誕生日");
    QTest::newRow("2007: 昭和の日 and the later substitute rule")
        << 2007
        << split("1/1 元日;1/8 成人の日;2/11 建国記念の日;2/12 振替休日;3/21 春分の日;"
                 "4/29 昭和の日;4/30 振替休日;5/3 憲法記念日;5/4 みどりの日;5/5 こどもの日;"
                 "7/16 海の日;9/17 敬老の日;9/23 秋分の日;9/24 振替休日;10/8 体育の日;"
                 "11/3 文化の日;11/23 勤労感謝の日;12/23 天皇誕生日;12/24 振替休日");
    // 3 May 2009 is a Sunday and 4 and 5 May are holidays themselves, so the substitute moves on
    // to 6 May. 22 September is a holiday because 21 and 23 September are.
    QTest::newRow("2009: substitute after the May run, September citizens' day")
        << 2009
        << split("1/1 元日;1/12 成人の日;2/11 建国記念の日;3/20 春分の日;4/29 昭和の日;"
                 "5/3 憲法記念日;5/6 振替休日;5/4 みどりの日;5/5 こどもの日;7/20 海の日;"
                 "9/21 敬老の日;9/23 秋分の日;10/12 体育の日;11/3 文化の日;11/23 勤労感謝の日;"
                 "12/23 天皇誕生日;9/22 国民の祝日");
    // The weekdays fall as in 2009, so the table differs from that one in a single entry: the
    // spring equinox is on 21 March instead of 20 March.
    QTest::newRow("2015")
        << 2015
        << split("1/1 元日;1/12 成人の日;2/11 建国記念の日;3/21 春分の日;4/29 昭和の日;"
                 "5/3 憲法記念日;5/6 振替休日;5/4 みどりの日;5/5 こどもの日;7/20 海の日;"
                 "9/21 敬老の日;9/23 秋分の日;10/12 体育の日;11/3 文化の日;11/23 勤労感謝の日;"
                 "12/23 天皇誕生日;9/22 国民の祝日");
    // 1 May makes two more holidays, 30 April between 29 April and 1 May, and 2 May between 1 and
    // 3 May. They stand at the end of the table. The year has no 天皇誕生日 in February or December.
    QTest::newRow("2019: the enthronement year, 22 entries")
        << 2019
        << split("1/1 元日;1/14 成人の日;2/11 建国記念の日;3/21 春分の日;4/29 昭和の日;"
                 "5/1 天皇の即位の日;5/3 憲法記念日;5/4 みどりの日;5/5 こどもの日;5/6 振替休日;"
                 "7/15 海の日;8/11 山の日;8/12 振替休日;9/16 敬老の日;9/23 秋分の日;"
                 "10/14 体育の日;10/22 即位礼正殿の儀の行われる日;11/3 文化の日;11/4 振替休日;"
                 "11/23 勤労感謝の日;4/30 国民の祝日;5/2 国民の祝日");
    // スポーツの日 moves to 24 July, so October has no entry at all this year.
    QTest::newRow("2020: the moved summer holidays")
        << 2020
        << split("1/1 元日;1/13 成人の日;2/11 建国記念の日;2/23 天皇誕生日;2/24 振替休日;"
                 "3/20 春分の日;4/29 昭和の日;5/3 憲法記念日;5/6 振替休日;5/4 みどりの日;"
                 "5/5 こどもの日;7/23 海の日;7/24 スポーツの日;8/10 山の日;9/21 敬老の日;"
                 "9/22 秋分の日;11/3 文化の日;11/23 勤労感謝の日");
    QTest::newRow("2021: the moved summer holidays again")
        << 2021
        << split("1/1 元日;1/11 成人の日;2/11 建国記念の日;2/23 天皇誕生日;3/20 春分の日;"
                 "4/29 昭和の日;5/3 憲法記念日;5/4 みどりの日;5/5 こどもの日;7/22 海の日;"
                 "7/23 スポーツの日;8/8 山の日;8/9 振替休日;9/20 敬老の日;9/23 秋分の日;"
                 "11/3 文化の日;11/23 勤労感謝の日");
    QTest::newRow("2026: this year")
        << 2026
        << split("1/1 元日;1/12 成人の日;2/11 建国記念の日;2/23 天皇誕生日;3/20 春分の日;"
                 "4/29 昭和の日;5/3 憲法記念日;5/6 振替休日;5/4 みどりの日;5/5 こどもの日;"
                 "7/20 海の日;8/11 山の日;9/21 敬老の日;9/23 秋分の日;10/12 スポーツの日;"
                 "11/3 文化の日;11/23 勤労感謝の日;9/22 国民の祝日");
}

void TestHolidays::wholeTables()
{
    QFETCH(int, year);
    QFETCH(QStringList, table);
    // The whole list is compared, so a missing, extra or misplaced entry fails as well as a wrong
    // date.
    QCOMPARE(tableOf(year), table);
}

void TestHolidays::mondayRulesAndSubstitutes_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("entry");
    // The rows stand on both sides of a change of rule: 成人の日 and 体育の日 are fixed dates in 1999 and
    // second Mondays in 2000.
    QTest::newRow("1999 成人の日 fixed") << 1999 << "1/15 成人の日";
    QTest::newRow("1999 体育の日 on Sunday") << 1999 << "10/10 体育の日";
    QTest::newRow("1999 its substitute") << 1999 << "10/11 振替休日";
    QTest::newRow("2000 成人の日 second Monday") << 2000 << "1/10 成人の日";
    QTest::newRow("2000 体育の日 second Monday") << 2000 << "10/9 体育の日";
    QTest::newRow("2002 海の日 fixed") << 2002 << "7/20 海の日";
    QTest::newRow("2002 敬老の日 on Sunday") << 2002 << "9/15 敬老の日";
    QTest::newRow("2002 its substitute") << 2002 << "9/16 振替休日";
}

void TestHolidays::mondayRulesAndSubstitutes()
{
    QFETCH(int, year);
    QFETCH(QString, entry);
    QVERIFY2(tableOf(year).contains(entry), qPrintable(tableOf(year).join(", ")));
}

void TestHolidays::reportOfTheRunDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    // The table has two entries for this date, yet one line is expected, under the name that comes
    // first in the table.
    QTest::newRow("2003-05-05 reads as the substitute day") << QDate(2003, 5, 5) << "振替休日";
    QTest::newRow("1998-05-04 reads as the substitute day") << QDate(1998, 5, 4) << "振替休日";
    QTest::newRow("2009-05-04 under the later law") << QDate(2009, 5, 4) << "みどりの日";
    QTest::newRow("2009-09-22 sandwiched") << QDate(2009, 9, 22) << "国民の祝日";
    QTest::newRow("2026-02-23") << QDate(2026, 2, 23) << "天皇誕生日";
    // An empty name means that no line is expected; reportOfTheRunDate derives the line count from
    // it.
    QTest::newRow("2026-12-23 is no holiday any more") << QDate(2026, 12, 23) << "";
    QTest::newRow("an ordinary day") << QDate(2003, 6, 10) << "";
}

void TestHolidays::reportOfTheRunDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    RunState st;
    st.Store = platform::SettingsStore(settings.path());
    const Holiday h = reportFor(st, date.year(), date.month(), date.day());
    QCOMPARE(h.name, name);
    QCOMPARE(h.lines, name.isEmpty() ? 0 : 1);
    QCOMPARE(int(st.HolidaysShown), h.lines);
}

void TestHolidays::reportOffBySetting()
{
    RunState st;
    st.Store = platform::SettingsStore(settings.path());
    st.Store.Write(kApp, "settei", "saijituh", "0");
    // 1 January is a holiday in the table, so the missing line is due to the setting and not to
    // the date.
    const Holiday h = reportFor(st, 2003, 1, 1);
    QCOMPARE(h.lines, 0);
    QCOMPARE(int(st.HolidaysShown), 0);
    // The folder is shared, so the report is switched on again; otherwise a later test such as
    // pastWeekRebuildsOnNewYearsEve would get no line for 元日.
    st.Store.Write(kApp, "settei", "saijituh", "1");
}

void TestHolidays::pastWeekRebuildsOnNewYearsEve()
{
    RunState st;
    st.Store = platform::SettingsStore(settings.path());
    // The day of 海の日 tells which year's table is held: 21 for 2003 and 20 for 2002. A table
    // without it gives 0.
    auto marineDay = [&] {
        for (const HolidayEntry &e : st.HolidayTable)
            if (e.name == QStringLiteral("海の日"))
                return int(e.day);
        return 0;
    };
    reportFor(st, 2003, 1, 3, RunMode::Startup);
    // A past-day run keeps the table until it reaches 31 December.
    QCOMPARE(reportFor(st, 2003, 1, 1, RunMode::PastDay).name, QStringLiteral("元日"));
    QCOMPARE(marineDay(), 21);
    const Holiday h = reportFor(st, 2002, 12, 31, RunMode::PastDay);
    QCOMPARE(h.lines, 0);
    QCOMPARE(marineDay(), 20);
    // Nothing of 2003 is left behind: its 24 November substitute is gone.
    for (const HolidayEntry &e : st.HolidayTable)
        QVERIFY(!(e.month == 11 && e.day == 24));
}

void TestHolidays::yearAbove3267Overflows()
{
    // 3267 is the last year that works, and 3268 in the next step is the first that must fail.
    QCOMPARE(tableOf(3267).size() > 15, true);
    RunState st;
    st.RunYear = 3268;
    try {
        M2Koyomi::BuildHolidayTable(st);
        // Reached when nothing was thrown; QFAIL then ends the test as failed.
        QFAIL("no overflow");
    } catch (const platform::RuntimeError &e) {
        QCOMPARE(e.number(), 6);
    }
}

void TestHolidays::shiftOffRestDays_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("sat");
    QTest::addColumn<int>("sun");
    QTest::addColumn<int>("hol");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");
    // sat, sun and hol switch on the kinds of rest day, and step is the move in days. Here
    // Saturday 3 May, then 4 and 5 May as holidays, are passed, and Tuesday 6 May is the first day
    // left.
    QTest::newRow("Saturday 3 May 2003 forward over the holidays") << QDate(2003, 5, 3) << 1 << 0 << 1 << 1 << "2003-5-6";
    QTest::newRow("Saturday 3 May 2003 backward") << QDate(2003, 5, 3) << 1 << 0 << 1 << -1 << "2003-5-2";
    QTest::newRow("Sunday off, forward to Monday") << QDate(2003, 6, 8) << 0 << 1 << 0 << 1 << "2003-6-9";
    QTest::newRow("Saturday and Sunday backward to Friday") << QDate(2003, 6, 8) << 1 << 1 << 0 << -1 << "2003-6-6";
    QTest::newRow("a working day stays") << QDate(2003, 6, 10) << 1 << 1 << 1 << 1 << "2003-6-10";
    QTest::newRow("holiday at a month end carries into the next month") << QDate(2003, 11, 30) << 0 << 1 << 0 << 1 << "2003-12-1";
    QTest::newRow("New Year's Day backward into the old year") << QDate(2003, 1, 1) << 0 << 0 << 1 << -1 << "2002-12-31";
    // Every date is judged by the holidays of its own year, also once a move
    // has left its month or year, for as many moves as the rest days need.
    QTest::newRow("1 May 2019 back over 30 and 29 April and Sunday to Saturday 27 April")
        << QDate(2019, 5, 1) << 0 << 1 << 1 << -1 << "2019-4-27";
    // The ten days are 27 April to 6 May: Saturday, Sunday, 29 and 30 April, then 1 to 6 May, so
    // the walk ends on 26 April.
    QTest::newRow("6 May 2019 back over ten rest days to Friday 26 April")
        << QDate(2019, 5, 6) << 1 << 1 << 1 << -1 << "2019-4-26";
    // The state holds the table of 2003, where 成人の日 is 13 January. Judged by that table, 11
    // January 2027 would wrongly stay where it is.
    QTest::newRow("11 January 2027 off its own year's 成人の日") << QDate(2027, 1, 11) << 0 << 0 << 1 << 1 << "2027-1-12";
    // 1 January 2023 is a Sunday; Sundays are switched off here, but it is passed as a holiday,
    // and so is its substitute on 2 January.
    QTest::newRow("Saturday 31 December 2022 over New Year's Day and its substitute")
        << QDate(2022, 12, 31) << 1 << 0 << 1 << 1 << "2023-1-3";
    QTest::newRow("a year whose holidays the rules cannot work out has none")
        << QDate(5000, 1, 1) << 0 << 0 << 1 << 1 << "5000-1-1";
}

void TestHolidays::shiftOffRestDays()
{
    QFETCH(QDate, start);
    QFETCH(int, sat);
    QFETCH(int, sun);
    QFETCH(int, hol);
    QFETCH(int, step);
    QFETCH(QString, expected);
    RunState st;
    // The table is that of 2003 for every row, so rows in other years show whether the walk uses
    // the holidays of the date's own year.
    st.RunYear = 2003;
    M2Koyomi::BuildHolidayTable(st);
    // ShiftOffRestDays changes y, m and d in place, so they must be variables of their own. They
    // are printed without leading zeros, as in 2003-5-6.
    int16_t y = int16_t(start.year()), m = int16_t(start.month()), d = int16_t(start.day());
    M2Koyomi::ShiftOffRestDays(st, y, m, d, int16_t(sat), int16_t(sun), int16_t(hol), int16_t(step));
    QCOMPARE(QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(d), expected);
}

void TestHolidays::restDayWalkIsBounded_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("sat");
    QTest::addColumn<int>("hol");
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("holidayYears"); // years in which every day is a holiday
    // 6 June 2026 is a Saturday and a step of 7 keeps the weekday, so without a limit this walk
    // would go on with no working day to stop at.
    QTest::newRow("a week's step off a Saturday lands on Saturdays only")
        << QDate(2026, 6, 6) << 1 << 0 << 7 << QList<int>{};
    // The marks end with 31 December 2027, so the walk has to give up before it passes that day.
    QTest::newRow("every day a holiday, through the new year")
        << QDate(2026, 6, 10) << 0 << 1 << 1 << QList<int>{2026, 2027};
    QTest::newRow("every day a holiday, backward")
        << QDate(2026, 6, 10) << 0 << 1 << -1 << QList<int>{2025, 2026};
}

void TestHolidays::restDayWalkIsBounded()
{
    QFETCH(QDate, start);
    QFETCH(int, sat);
    QFETCH(int, hol);
    QFETCH(int, step);
    QFETCH(QList<int>, holidayYears);
    RunState st;
    // Bit d of a month's mask stands for day d, so this value sets bits 1 to 31 and leaves bit 0
    // clear. The years are entered before the walk, which is to find them there.
    for (int y : holidayYears)
        st.RestDayYears.years[int16_t(y)].fill(0xFFFFFFFEu);
    int16_t y = int16_t(start.year()), m = int16_t(start.month()), d = int16_t(start.day());
    try {
        M2Koyomi::ShiftOffRestDays(st, y, m, d, int16_t(sat), 0, int16_t(hol), int16_t(step));
        QFAIL(qPrintable(QStringLiteral("the walk stopped at %1-%2-%3").arg(y).arg(m).arg(d)));
    } catch (const platform::RuntimeError &e) {
        QCOMPARE(e.number(), 5);
    }
}

void TestHolidays::holidaysAtTheEndsOfTheRules()
{
    // The equinox rule works in 16 bits, so it covers the years -3285 to
    // 3267; outside them a date has no holidays to be moved off.
    auto count = [](int year) {
        int n = 0;
        // A month is a mask with one bit per holiday, so the set bits add up to the days that are
        // holidays.
        for (uint32_t month : M2Koyomi::HolidaysOf(int16_t(year)))
            n += std::popcount(month);
        return n;
    };
    QVERIFY(count(3267) > 10);
    QVERIFY(count(-3285) > 10);
    // HolidaysOf answers with empty marks outside the range, while BuildHolidayTable throws for
    // the same year 3268.
    QCOMPARE(count(3268), 0);
    QCOMPARE(count(-3286), 0);
    // The two counts agree because no date has two entries in 2026: 18 entries, 18 days. 2003
    // would not do, since 5 May stands twice in its table but can set just one bit.
    QCOMPARE(count(2026), int(tableOf(2026).size()));
}

void TestHolidays::longestRunOfRestDays()
{
    // Every day of every year a date can have, each judged a rest day as
    // the move off Saturdays, Sundays and holidays judges it: no run is
    // longer than the matching takes a move to be (the ten days of 2019).
    int longest = 0, run = 0, longestEnd = 0;
    // The day number is worked out once and then counted up with each date of the loops, so the
    // loops must visit every date in order, without gaps.
    int32_t day = M1Kihon::DayNumber(INT16_MIN + 1, 1, 1);
    // The counter is an int because an int16_t could not pass INT16_MAX, and the loop would have
    // no end.
    for (int year = INT16_MIN + 1; year <= INT16_MAX; ++year) {
        const HolidayMarks marks = M2Koyomi::HolidaysOf(int16_t(year));
        for (int16_t month = 1; month <= 12; ++month) {
            const int16_t days = M1Kihon::DaysInMonth(int16_t(year), month);
            for (int16_t d = 1; d <= days; ++d, ++day) {
                // The remainder in C++ takes the sign of the day number, so 7 is added to bring it
                // into 0 to 6: -3 gives -3, then 4. 6 is Saturday and 0 is Sunday.
                const int weekday = (day % 7 + 7) % 7;
                const bool rest = weekday == 0 || weekday == 6 || (marks[month] >> d & 1u);
                // The run is not reset at the end of a month or year, so rest days on both sides
                // of New Year count as one run.
                run = rest ? run + 1 : 0;
                // A later run of equal length changes nothing, so longestEnd is the last day of
                // the first run with the greatest length.
                if (run > longest) {
                    longest = run;
                    longestEnd = year * 10000 + month * 100 + d;
                }
            }
        }
    }
    // If a rule change made a longer run possible, the constant would have to grow with it,
    // because the matching relies on it as the longest move.
    QCOMPARE(longest, M2Koyomi::kLongestRestRun);
    QCOMPARE(longestEnd, 20190506);
}

QTEST_GUILESS_MAIN(TestHolidays)
#include "tst_holidays.moc"
