#pragma once
// Calendar rules of the notifier: the national holidays of the year being
// listed, moving an event off Saturdays, Sundays and holidays, and the
// matchers of the date rules.

#include "RunState.h"

#include <QStringView>

#include <array>
#include <optional>

namespace M2Koyomi {

// Readies the holiday table for a run: built for the run date's year (in the
// past-week view again only on 31 December, where the year changes), and
// today's holiday listed when the option to show holidays is on.
void PrepareHolidays(notifier::RunState &st, notifier::RunMode mode);
// Fills the holiday table with the holidays of the run date's year.
void BuildHolidayTable(notifier::RunState &st);
// Empties every entry of the holiday table.
void ClearHolidayTable(notifier::RunState &st);
// Lists the run date's holiday, if any, as an event line of today and counts
// it among the holidays shown.
void ReportTodaysHoliday(notifier::RunState &st);
// The name of the run date's holiday in the holiday table; empty for none.
QString TodaysHoliday(const notifier::RunState &st);
// The last year whose holidays the rules can work out: beyond it the
// equinox rule leaves 16 bits. A run date lies in it or before.
inline constexpr int16_t kLastYear = 3267;

// The holidays of a year by the rules; none for a year the rules cannot
// work out (one after kLastYear).
notifier::HolidayMarks HolidaysOf(int16_t year);
// Moves the date by step while it is one of the chosen rest days, each date
// judged by the holidays of its own year, and returns it folded into its
// month and year (step 0 leaves the date as it is). More moves than a year
// has days is broken data: error 5.
void ShiftOffRestDays(const notifier::RunState &st, int16_t &year, int16_t &month, int16_t &day,
                      int16_t onSaturday, int16_t onSunday, int16_t onHoliday, int16_t step);

// What a matcher found for one date of a record: whether it falls within
// the slot's notice days and then its days to go, the years reached (a
// person's yearly date; -1 when the year is unknown) and the name a
// memorial day adds; and the day number that counts as the record's last
// occurrence, for counting what fell while the program was not run.
struct Found {
    bool hit = false;
    int16_t days = 0;
    int16_t years = -1;
    QStringView extra;
    int32_t last = 0;
};

// The three memorial days after a death, in order, each one's last being
// the day itself; none for every date but a person's full death date.
using MemorialDays = std::optional<std::array<Found, 3>>;

// The matchers of the date rules, for date slot k of the record state.
// They read the record and the run date and write nothing.
Found MatchOneDate(const notifier::RunState &st, int k);
Found MatchYearly(const notifier::RunState &st, int k);
MemorialDays MatchMemorialDays(const notifier::RunState &st, int k);
Found MatchMonthly(const notifier::RunState &st, int k);
Found MatchNthWeekday(const notifier::RunState &st, int k);

// The longest run of days one after the other that are Saturdays, Sundays
// or holidays, in any year: the furthest a move off rest days can take a
// date.
constexpr int kLongestRestRun = 10;

// The day of a run date counted as in a common year, 29 February as
// 1 March; 0 for a date that is not real, or whose yearly search would come
// near the ends of 16 bits of years.
int16_t DayInCommonYear(int16_t year, int16_t month, int16_t day);

// What MatchYearly(k) finds when the date lies far from the run date, told
// from its month and day alone, without the search (most dates of a large
// folder lie far from their notice days): no line, and as its last a day
// that counts as missed exactly when the search's own would. None when in
// doubt: then the search must run.
std::optional<Found> YearlyFarOff(const notifier::RunState &st, int k);

} // namespace M2Koyomi
