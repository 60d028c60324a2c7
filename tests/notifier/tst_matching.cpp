// The matchers of the date rules, each reached directly through what it
// returns, and the dispatch that turns their findings into lines and counts.

#include <QTest>

#include "M1Kihon.h"
#include "M2Koyomi.h"
#include "M3Hyouji.h"
#include "M4Fairu.h"
#include "RunCycle.h"
#include "RuntimeError.h"
#include "DataLines.h"

using namespace notifier;
using namespace testdata;

namespace {

// A run state on a run date, holding the record state of one data line.
RunState recordOn(const QString &line, const QDate &run)
{
    RunState st;
    st.ReadOnly = true;
    st.Clock.fixed = run;
    RunCycle::SetRunDate(st, RunMode::Startup);
    // A line that does not parse is a mistake in the test's own data. QVERIFY returns without a
    // value and cannot stand in this function, so the whole program stops.
    if (!M4Fairu::ParseRecordLine(st, platform::AnsiText::Encode(line)))
        qFatal("not a record line: %s", qPrintable(line));
    return st;
}

// The day number of a date; 0 for none.
int32_t dayNumber(const QDate &d)
{
    return d.isValid() ? M1Kihon::DayNumber(int16_t(d.year()), int16_t(d.month()), int16_t(d.day())) : 0;
}

// What a matcher found, as one comparable text: the hit with its days to go
// (and years, where a person's date has them) or "-", then the last
// occurrence.
QString described(const M2Koyomi::Found &f)
{
    // A birthday three days off with 33 years and a last occurrence on 10 January 2002 reads "3
    // 33y last 730860". One string lets a failed comparison show all the parts at once.
    QString hit = f.hit ? QString::number(f.days) : QStringLiteral("-");
    // Years below 0 mean that there are none to show, as with a birth year of "?"; 0 is a real
    // count, in the year of a death.
    if (f.hit && f.years >= 0)
        hit += QStringLiteral(" %1y").arg(f.years);
    if (f.hit && !f.extra.isEmpty())
        hit += QLatin1Char(' ') + f.extra.toString();
    return hit + QStringLiteral(" last %1").arg(f.last);
}

// Must keep the same ending as described(), since the two strings are compared whole. An invalid
// date gives "last 0".
QString expected(const QString &hit, const QDate &last)
{
    return hit + QStringLiteral(" last %1").arg(dayNumber(last));
}

void addColumns()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QDate>("run");
    QTest::addColumn<QString>("hit");  // days to go ("-" for none), then "Ny" for years
    QTest::addColumn<QDate>("last");   // the last occurrence (none: 0)
}

// Runs a matcher on the row's record and run date, for its first active
// date slot, and compares what it found with the row.
void checkRow(M2Koyomi::Found (*matcher)(const RunState &, int))
{
    QFETCH(QString, record);
    QFETCH(QDate, run);
    QFETCH(QString, hit);
    QFETCH(QDate, last);
    const RunState st = recordOn(record, run);
    int k = 0;
    // Slot 0 holds a birth date or an event's date, slot 1 a death and slot 2 a wedding; Active
    // above 5 marks one in use. The loop stops at 2 without testing it, so a record with no active
    // slot also gets slot 2.
    while (k < 2 && st.DateSlots[k].Active <= 5)
        ++k;
    QCOMPARE(described(matcher(st, k)), expected(hit, last));
}

} // namespace

// Table-driven tests call the matchers directly; the last three tests send a whole record through
// DispatchRecord. Each builds its own RunState, so none depends on what another left behind.
class TestMatching : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneDate_data();
    void oneDate();
    void yearly_data();
    void yearly();
    void leapDay_data();
    void leapDay();
    void yearlyFarOffAgreesWithTheSearch_data();
    void yearlyFarOffAgreesWithTheSearch();
    void memorialDays_data();
    void memorialDays();
    void monthly_data();
    void monthly();
    void nthWeekday_data();
    void nthWeekday();
    void dispatchKeepsTheOrderOfLines();
    void dispatchCountsEveryMissedDate();
    void monthEndLeavesTheRunMonthsLengthForLaterLines_data();
    void monthEndLeavesTheRunMonthsLengthForLaterLines();
};

// eventLine() takes a name, the kind (0 one date, 1 yearly, 2 monthly), year, month, day, notice
// days and the move rule. The rule's first three flags name the rest days to leave: Saturday,
// Sunday, holiday. The fourth is the direction: 0 back, 1 forward. For a single date the last
// occurrence is the date itself after any move, even when it is still ahead.
void TestMatching::oneDate_data()
{
    addColumns();
    QTest::newRow("within the notice days")
        << eventLine("A", 0, "2003", "1", "9", 7) << QDate(2003, 1, 7) << "2" << QDate(2003, 1, 9);
    QTest::newRow("beyond the notice days")
        << eventLine("A", 0, "2003", "1", "9", 1) << QDate(2003, 1, 7) << "-" << QDate(2003, 1, 9);
    QTest::newRow("already past")
        << eventLine("A", 0, "2003", "1", "9", 7) << QDate(2003, 1, 10) << "-" << QDate(2003, 1, 9);
    QTest::newRow("a century away")
        << eventLine("A", 0, "1900", "1", "1", 7) << QDate(2003, 1, 7) << "-" << QDate(1900, 1, 1);
    QTest::newRow("Saturday 31 January moved to Monday 2 February")
        << eventLine("A", 0, "2026", "1", "31", 7, "1,1,0,1") << QDate(2026, 1, 30) << "3" << QDate(2026, 2, 2);
    // The run date is in 2026 but the holiday lies in 2027: going by the run year's holidays alone
    // would leave the event on the 11th and give 14.
    QTest::newRow("11 January 2027 moved off its own year's 成人の日, seen from 2026")
        << eventLine("A", 0, "2027", "1", "11", 30, "0,0,1,1") << QDate(2026, 12, 28) << "15" << QDate(2027, 1, 12);
}

void TestMatching::oneDate()
{
    checkRow(M2Koyomi::MatchOneDate);
}

// Here the last occurrence lies before the run date, even on the day itself: on 10 January 2003 it
// is still 10 January 2002. It follows the same leap-day and rest-day rules as the coming one.
void TestMatching::yearly_data()
{
    addColumns();
    const QString born1970 = person("X", {"1970", "1", "10", "3", "1"});
    QTest::newRow("birthday in 3 days with its age") << born1970 << QDate(2003, 1, 7) << "3 33y" << QDate(2002, 1, 10);
    QTest::newRow("birthday 364 days away") << born1970 << QDate(2003, 1, 11) << "-" << QDate(2003, 1, 10);
    QTest::newRow("birthday of unknown year")
        << person("X", {"?", "1", "10", "3", "1"}) << QDate(2003, 1, 10) << "0" << QDate(2002, 1, 10);
    QTest::newRow("29 February in a leap year, after 28 February of the year before")
        << person("X", {"1980", "2", "29", "7", "1"}) << QDate(2004, 2, 29) << "0 24y" << QDate(2003, 2, 28);
    QTest::newRow("29 February on 28 February of a common year")
        << person("X", {"1980", "2", "29", "7", "1"}) << QDate(2003, 2, 28) << "0 23y" << QDate(2002, 2, 28);
    QTest::newRow("wedding anniversary")
        << person("X", {}, {}, {"1978", "5", "10", "5", "1"}) << QDate(2003, 5, 7) << "3 25y" << QDate(2002, 5, 10);
    // In 2003 the first free day is 6 May, 5 days after the run date. In 2002 the 6th was a
    // substitute holiday for Sunday the 5th, so that year's date moved on to the 7th.
    QTest::newRow("yearly event moved forward over 3, 4 and 5 May")
        << eventLine("E", 1, "", "5", "3", 7, "0,0,1,1") << QDate(2003, 5, 1) << "5" << QDate(2002, 5, 7);
    // Back from 1 May the rule passes the holidays of 30 and 29 April and Sunday the 28th.
    // Saturday is not flagged, so the move ends on the 27th.
    QTest::newRow("1 May 2019 moved back over the holidays to Saturday 27 April")
        << eventLine("E", 1, "", "5", "1", 10, "0,1,1,0") << QDate(2019, 4, 20) << "7" << QDate(2018, 5, 1);
    QTest::newRow("11 January seen from December 2026 moved by 2027's holidays")
        << eventLine("E", 1, "", "1", "11", 30, "0,0,1,1") << QDate(2026, 12, 28) << "15" << QDate(2026, 1, 11);
}

void TestMatching::yearly()
{
    checkRow(M2Koyomi::MatchYearly);
}

// Except in the row that counts notice days, the notice is 0: a row hits only on the announced day
// itself, and an error of one day turns the hit into "-". Ages are differences of calendar years,
// 2027 less 1980 being 47 whichever day is chosen.
void TestMatching::leapDay_data()
{
    addColumns();
    QTest::addColumn<bool>("march1"); // 2月29日は平年に3月1日とする
    const QString born = person("X", {"1980", "2", "29", "0", "1"});
    QTest::newRow("birthday on 28 February 2027, a common year")
        << born << QDate(2027, 2, 28) << "0 47y" << QDate(2026, 2, 28) << false;
    QTest::newRow("not on 1 March 2027") << born << QDate(2027, 3, 1) << "-" << QDate(2027, 2, 28) << false;
    QTest::newRow("on 1 March 2027 when chosen")
        << born << QDate(2027, 3, 1) << "0 47y" << QDate(2026, 3, 1) << true;
    QTest::newRow("not on 28 February 2027 when 1 March is chosen")
        << born << QDate(2027, 2, 28) << "-" << QDate(2026, 3, 1) << true;
    QTest::newRow("29 February 2028, a leap year")
        << born << QDate(2028, 2, 29) << "0 48y" << QDate(2027, 2, 28) << false;
    QTest::newRow("29 February 2028 with 1 March chosen")
        << born << QDate(2028, 2, 29) << "0 48y" << QDate(2027, 3, 1) << true;
    QTest::newRow("28 February 2100, a century year and common")
        << born << QDate(2100, 2, 28) << "0 120y" << QDate(2099, 2, 28) << false;
    QTest::newRow("29 February 2000, a leap century year")
        << born << QDate(2000, 2, 29) << "0 20y" << QDate(1999, 2, 28) << false;
    QTest::newRow("notice days counted to 28 February")
        << person("X", {"1980", "2", "29", "7", "1"}) << QDate(2027, 2, 26) << "2 47y" << QDate(2026, 2, 28) << false;
    QTest::newRow("wedding anniversary") << person("X", {}, {}, {"2000", "2", "29", "0", "1"}) << QDate(2027, 2, 28)
                                         << "0 27y" << QDate(2026, 2, 28) << false;
    QTest::newRow("death anniversary, the third year")
        << person("X", {}, {"2024", "2", "29", "0", "1"}) << QDate(2026, 2, 28) << "0 2y" << QDate(2025, 2, 28)
        << false;
    QTest::newRow("yearly event (月日)")
        << eventLine("E", 1, "", "2", "29", 0) << QDate(2027, 2, 28) << "0" << QDate(2026, 2, 28) << false;
    QTest::newRow("yearly event (月日) on 1 March when chosen")
        << eventLine("E", 1, "", "2", "29", 0) << QDate(2027, 3, 1) << "0" << QDate(2026, 3, 1) << true;
}

// A 29 February is announced every year: on 28 February of a common year,
// or on 1 March by the user's choice, its years and notice counted to that day.
void TestMatching::leapDay()
{
    QFETCH(QString, record);
    QFETCH(QDate, run);
    QFETCH(QString, hit);
    QFETCH(QDate, last);
    QFETCH(bool, march1);
    RunState st = recordOn(record, run);
    // The choice belongs to the run state, not to the record line, so it is set after parsing and
    // before the matcher runs.
    st.LeapDayOnMarch1 = march1;
    const int k = st.DateSlots[0].Active > 5 ? 0 : st.DateSlots[1].Active > 5 ? 1 : 2;
    QCOMPARE(described(M2Koyomi::MatchYearly(st, k)), expected(hit, last));
    // No value means that the shortcut leaves the date to the search. It has to do so for a 29
    // February even in rows where nothing is due, because the announced day changes with the year.
    QVERIFY(!M2Koyomi::YearlyFarOff(st, k).has_value());
}

// The share guards against a shortcut that agrees with the search merely by never answering. A
// notice of 30 leaves 31 of 365 days too near, so about 0.91 is possible and 0.8 is asked. A share
// of 0 asks for the opposite: the shortcut must decline on every run date.
void TestMatching::yearlyFarOffAgreesWithTheSearch_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("slot");
    QTest::addColumn<double>("share"); // of the run dates, the least it tells far off
    QTest::newRow("birthday, notice 3") << person("X", {"1970", "1", "10", "3", "1"}) << 0 << 0.9;
    QTest::newRow("birthday of unknown year, notice 30") << person("X", {"?", "6", "15", "30", "1"}) << 0 << 0.8;
    // Its day moves between common and leap years: left to the search.
    QTest::newRow("29 February, notice 7") << person("X", {"1980", "2", "29", "7", "1"}) << 0 << 0.0;
    QTest::newRow("1 January, notice 0") << person("X", {"1980", "1", "1", "0", "1"}) << 0 << 0.9;
    QTest::newRow("31 December, notice 14") << person("X", {"1980", "12", "31", "14", "1"}) << 0 << 0.9;
    QTest::newRow("death anniversary") << person("X", {}, {"2019", "3", "1", "10", "1"}) << 1 << 0.9;
    QTest::newRow("wedding, notice below 0") << person("X", {}, {}, {"1990", "8", "31", "-5", "1"}) << 2 << 0.9;
    QTest::newRow("notice of more than a year") << person("X", {"1970", "1", "10", "400", "1"}) << 0 << 0.0;
    QTest::newRow("yearly event, no move") << eventLine("E", 1, "", "7", "20", 5) << 0 << 0.9;
    QTest::newRow("yearly event moved forward off every rest day")
        << eventLine("E", 1, "", "5", "3", 7, "1,1,1,1") << 0 << 0.8;
    QTest::newRow("yearly event moved back off every rest day")
        << eventLine("E", 1, "", "5", "1", 10, "1,1,1,0") << 0 << 0.8;
    // In 2019 the move goes back past 27 April to Friday the 26th, ten days from the written date.
    // The shortcut has to allow for that distance although the notice is 0.
    QTest::newRow("6 May moved back over the ten rest days of 2019")
        << eventLine("E", 1, "", "5", "6", 0, "1,1,1,0") << 0 << 0.8;
    // 1 January is itself a holiday, so the occurrence falls on 31 December of the year before.
    QTest::newRow("yearly event moved off holidays over the new year")
        << eventLine("E", 1, "", "1", "1", 2, "0,0,1,0") << 0 << 0.8;
    QTest::newRow("a move of three days a step") << eventLine("E", 1, "", "3", "20", 2, "1,1,1,2") << 0 << 0.0;
    // A 30 February ends a scan with error 6. Calling such a date far off would hide the mistake
    // in the data, so the shortcut may not answer here.
    QTest::newRow("30 February, no such day") << person("X", {"1980", "2", "30", "3", "1"}) << 0 << 0.0;
    QTest::newRow("31 April, no such day") << eventLine("E", 1, "", "4", "31", 3) << 0 << 0.0;
    QTest::newRow("month 13") << person("X", {"1980", "13", "1", "3", "1"}) << 0 << 0.0;
}

void TestMatching::yearlyFarOffAgreesWithTheSearch()
{
    // Over every day of some years (2019 with its ten rest days in a row,
    // the common year 2100 between leap years eight years apart) and the
    // previous starts that count missed dates differently, wherever the
    // yearly date is told far off the search finds nothing to list and
    // nothing to count.
    QFETCH(QString, record);
    QFETCH(int, slot);
    QFETCH(double, share);
    RunState st = recordOn(record, QDate(2018, 1, 1));
    QVERIFY(st.DateSlots[slot].Active > 5);
    struct Start {
        const char *what;
        int16_t scan;
        std::optional<int> before; // days from the previous start to the run date; none at a first start ever
    };
    const Start starts[] = {{"a first start ever", 1, std::nullopt}, {"a start the day before", 1, 1},
                            {"a start 40 days before", 1, 40}, {"a start after the run date", 1, -3},
                            {"a past day", 2, 1}};
    int runs = 0, farOff = 0;
    for (const auto &[from, to] : {std::pair{QDate(2018, 1, 1), QDate(2021, 12, 31)},
                                   std::pair{QDate(2099, 1, 1), QDate(2101, 12, 31)}}) {
        for (QDate run = from; run <= to; run = run.addDays(1)) {
            st.Clock.fixed = run;
            // Refreshes RunDayNumber, from which PrevStartDay is counted in the inner loop, so it
            // has to come first.
            RunCycle::SetRunDate(st, RunMode::Startup);
            for (const Start &start : starts) {
                st.ScanNumber = start.scan;
                st.PrevStartDay = start.before ? st.RunDayNumber - *start.before : -365;
                ++runs;
                const std::optional<M2Koyomi::Found> far = M2Koyomi::YearlyFarOff(st, slot);
                if (!far)
                    continue;
                ++farOff;
                const QString where = run.toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(start.what);
                M2Koyomi::Found f;
                try {
                    // An error from the search is a failure too: the shortcut answered for a date
                    // that would have ended the scan. Catching it puts the run date and the kind
                    // of start into the message.
                    f = M2Koyomi::MatchYearly(st, slot);
                } catch (const platform::RuntimeError &e) {
                    QFAIL(qPrintable(where + QStringLiteral(": error %1").arg(e.number())));
                }
                QVERIFY2(!far->hit && !f.hit, qPrintable(where + QStringLiteral(": a line in %1 days").arg(f.days)));
                // NoteMissed adds to a running count, so it is cleared before each use. The two
                // last dates may differ; what must agree is the number of missed dates they add
                // under this start.
                auto missed = [&](int32_t last) {
                    st.MissedCount = 0;
                    M4Fairu::NoteMissed(st, last);
                    return st.MissedCount;
                };
                QVERIFY2(missed(far->last) == missed(f.last), qPrintable(where + QStringLiteral(": missed dates differ")));
            }
        }
    }
    QVERIFY2(farOff >= share * runs, qPrintable(QStringLiteral("far off %1 of %2").arg(farOff).arg(runs)));
    // With a share of 0 the check above holds for any count, so zero is asked for outright.
    if (share == 0)
        QCOMPARE(farOff, 0);
}

// The day of death counts as day 1, so after a death on 1 March the 7th, 35th and 49th days are 7
// March, 4 April and 18 April, which is 6, 34 and 48 days later. All three come back whether due
// or not, each with its own date as the last occurrence even when that is ahead.
void TestMatching::memorialDays_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QDate>("run");
    QTest::addColumn<QStringList>("days");
    const QString death = person("X", {"1970", "3", "1", "3", "1"}, {"2003", "3", "1", "10", "1"});
    const QStringList none;
    const QString lasts = QStringLiteral(" last %1");
    auto day = [&](const char *hit, int y, int m, int d) { return QString::fromUtf8(hit) + lasts.arg(dayNumber(QDate(y, m, d))); };
    QTest::newRow("the day of death: 初七日 within the notice")
        << death << 1 << QDate(2003, 3, 1)
        << QStringList{day("6 0y 初七日", 2003, 3, 7), day("-", 2003, 4, 4), day("-", 2003, 4, 18)};
    QTest::newRow("四十九日 itself, 48 days after")
        << death << 1 << QDate(2003, 4, 18)
        << QStringList{day("-", 2003, 3, 7), day("-", 2003, 4, 4), day("0 0y 四十九日", 2003, 4, 18)};
    // Without the year there is no day to count from, so no result comes back and the list stays
    // empty.
    QTest::newRow("death without its year") << person("X", {}, {"?", "3", "1", "10", "1"}) << 1 << QDate(2003, 3, 1) << none;
    QTest::newRow("a birth date has none") << death << 0 << QDate(2003, 3, 1) << none;
    QTest::newRow("an event has none") << eventLine("E", 1, "2003", "3", "1", 10) << 0 << QDate(2003, 3, 1) << none;
}

void TestMatching::memorialDays()
{
    QFETCH(QString, record);
    QFETCH(int, slot);
    QFETCH(QDate, run);
    QFETCH(QStringList, days);
    const RunState st = recordOn(record, run);
    const M2Koyomi::MemorialDays found = M2Koyomi::MatchMemorialDays(st, slot);
    QStringList got;
    if (found)
        for (const M2Koyomi::Found &f : *found)
            got << described(f);
    QCOMPARE(got, days);
}

void TestMatching::monthly_data()
{
    addColumns();
    QTest::newRow("day 15 of every month")
        << eventLine("M", 2, "", "", "15", 7) << QDate(2003, 4, 10) << "5" << QDate(2003, 3, 15);
    // Day 31 means the last day of the month: 30 April is 20 days from the 10th.
    QTest::newRow("day 31 in April is the 30th")
        << eventLine("M", 2, "", "", "31", 25) << QDate(2003, 4, 10) << "20" << QDate(2003, 3, 31);
    // Day 30 has no such meaning. Shortened to 28 February it would be 3 days away and due;
    // instead the next one is 30 March, 33 days off and beyond the notice.
    QTest::newRow("day 30 passes over February")
        << eventLine("M", 2, "", "", "30", 7) << QDate(2003, 2, 25) << "-" << QDate(2003, 1, 30);
    QTest::newRow("31 January, a Saturday, moved to 2 February, seen in February")
        << eventLine("M", 2, "", "", "31", 3, "1,1,0,1") << QDate(2026, 2, 1) << "1" << QDate(2025, 12, 31);
    QTest::newRow("31 May, a Sunday, moved to 1 June, seen in June")
        << eventLine("M", 2, "", "", "31", 0, "0,1,0,1") << QDate(2026, 6, 1) << "0" << QDate(2026, 4, 30);
    // May's occurrence lands on Friday 26 April, 6 days ahead, so the search has to look at the
    // next month while the run month is still April.
    QTest::newRow("1 May 2019 moved back over Golden Week into April")
        << eventLine("M", 2, "", "", "1", 7, "1,1,1,0") << QDate(2019, 4, 20) << "6" << QDate(2019, 4, 1);
}

void TestMatching::monthly()
{
    checkRow(M2Koyomi::MatchMonthly);
}

// weekdayEvent() takes a name, the month (0 for every month), the weekday, the notice days and
// five flags: every week, then the first to the fourth week.
void TestMatching::nthWeekday_data()
{
    addColumns();
    // The last occurrence is the one before the final candidate of the fifth
    // week's search, the last search made.
    QTest::newRow("second Monday today")
        << weekdayEvent("W", "0", "月", 0, "0,0,1,0,0") << QDate(2003, 1, 13) << "0" << QDate(2002, 12, 30);
    QTest::newRow("second Monday of the next month")
        << weekdayEvent("W", "0", "月", 30, "0,0,1,0,0") << QDate(2003, 1, 14) << "27" << QDate(2002, 12, 30);
    QTest::newRow("no week chosen")
        << weekdayEvent("W", "0", "月", 30, "0,0,0,0,0") << QDate(2003, 1, 14) << "-" << QDate(2002, 12, 30);
    // December 2002 has only four Saturdays, so the last occurrence goes back to 30 November, the
    // fifth of that month.
    QTest::newRow("first Saturday, the last weekday of the table")
        << weekdayEvent("W", "0", "土", 7, "0,1,0,0,0") << QDate(2003, 1, 1) << "3" << QDate(2002, 11, 30);
    QTest::newRow("third Sunday, the first weekday of the table")
        << weekdayEvent("W", "0", "日", 30, "0,0,0,1,0") << QDate(2003, 1, 1) << "18" << QDate(2002, 12, 29);
    QTest::newRow("every week: the nearest Monday")
        << weekdayEvent("W", "0", "月", 7, "1,0,0,0,0") << QDate(2003, 1, 14) << "6" << QDate(2002, 12, 30);
    // September 2002 has no fifth Friday: counting on a week from the 27th gives 4 October.
    QTest::newRow("fourth Friday of a fixed month, this year")
        << weekdayEvent("W", "9", "金", 7, "0,0,0,0,1") << QDate(2003, 9, 20) << "6" << QDate(2002, 10, 4);
    QTest::newRow("third Monday of a fixed month, next year's")
        << weekdayEvent("W", "9", "月", 400, "0,0,0,1,0") << QDate(2003, 9, 20) << "366" << QDate(2002, 9, 30);
    QTest::newRow("a fixed month's rule is silent in other months")
        << weekdayEvent("W", "9", "月", 30, "1,0,0,0,0") << QDate(2003, 6, 1) << "-" << QDate(2002, 9, 30);
}

void TestMatching::nthWeekday()
{
    checkRow(M2Koyomi::MatchNthWeekday);
}

void TestMatching::dispatchKeepsTheOrderOfLines()
{
    // Birthday, 初七日 and wedding all today: slots in order, the memorial
    // day of the death slot before its anniversary.
    RunState st = recordOn(person("X", {"1970", "3", "1", "3", "1"}, {"2003", "2", "23", "10", "1"},
                                  {"1990", "3", "1", "3", "1"}),
                           QDate(2003, 3, 1));
    M4Fairu::DispatchRecord(st);
    QStringList lines;
    for (int i = 1; i <= st.ResultCount; ++i)
        lines << M3Hyouji::VisiblePart(st.ResultLines[i]);
    const QString pad(15, ' ');
    // With 23 February as day 1, 1 March is the seventh day. The death anniversary itself is 359
    // days away, beyond its notice of 10, and gives no line.
    QCOMPARE(lines, (QStringList{"X" + pad + "   33歳の誕生日", "X" + pad + "命日    0年目 初七日",
                                 "X" + pad + "結婚   13周年 レース婚式"}));
}

void TestMatching::dispatchCountsEveryMissedDate()
{
    // Since the previous start on 1 February: the death on 1 March itself,
    // and its three memorial days.
    RunState st = recordOn(person("X", {}, {"2003", "3", "1", "10", "1"}), QDate(2003, 5, 1));
    st.ScanNumber = 1;
    // 1 March, 7 March, 4 April and 18 April all lie strictly between 1 February and the run date
    // of 1 May, so one record adds four.
    st.PrevStartDay = dayNumber(QDate(2003, 2, 1));
    M4Fairu::DispatchRecord(st);
    QCOMPARE(st.MissedCount, 4);
    QCOMPARE(st.RecordCount, 1);
}

// With a notice of 3 the month's end is at least 18 days off, so the stored day is checked where
// nothing is due.
void TestMatching::monthEndLeavesTheRunMonthsLengthForLaterLines_data()
{
    QTest::addColumn<QDate>("run");
    QTest::addColumn<int>("day");
    QTest::newRow("February 2026") << QDate(2026, 2, 10) << 28;
    QTest::newRow("April") << QDate(2026, 4, 10) << 30;
    QTest::newRow("May") << QDate(2026, 5, 10) << 31;
}

void TestMatching::monthEndLeavesTheRunMonthsLengthForLaterLines()
{
    // The record state outlives its line: what a month-end event leaves as
    // its day is what a later line without a date of its own goes on with.
    QFETCH(QDate, run);
    QFETCH(int, day);
    RunState st = recordOn(eventLine("M", 2, "", "", "31", 3), run);
    M4Fairu::DispatchRecord(st);
    // The line says 31. After a dispatch in February the slot must hold 28, not the 31 it was
    // given or the length of a neighbouring month.
    QCOMPARE(int(st.DateSlots[0].Day), day);
}

QTEST_GUILESS_MAIN(TestMatching)
#include "tst_matching.moc"
