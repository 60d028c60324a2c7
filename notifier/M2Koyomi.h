#pragma once
// Calendar rules of the notifier: the national holidays of the year being
// listed, and moving an event off Saturdays, Sundays and holidays.

#include "RunState.h"

namespace M2Koyomi {

void PrepareHolidays(notifier::RunState &st, uint8_t mode);
void BuildHolidayTable(notifier::RunState &st);
void ClearHolidayTable(notifier::RunState &st);
void ReportTodaysHoliday(notifier::RunState &st);
// The holidays of a year by the rules; none for a year the rules cannot
// work out (the equinox rule leaves 16 bits beyond 3267).
notifier::HolidayMarks HolidaysOf(int16_t year);
// Moves the date by step while it is one of the chosen rest days, each date
// judged by the holidays of its own year, and returns it folded into its
// month and year (step 0 leaves the date as it is). More moves than a year
// has days is broken data: error 5.
void ShiftOffRestDays(const notifier::RunState &st, int16_t &year, int16_t &month, int16_t &day,
                      int16_t onSaturday, int16_t onSunday, int16_t onHoliday, int16_t step);

// The matchers of the date rules, for date slot k of the record state. Each
// reports a hit within the slot's notice days as a result line and returns
// the day number of the record's last occurrence (MatchOneDate: of the date
// itself), for counting what fell while the program was not run.
int32_t MatchOneDate(notifier::RunState &st, int k);
int32_t MatchYearly(notifier::RunState &st, int k);
void MatchMemorialDays(notifier::RunState &st, int k);
int32_t MatchMonthly(notifier::RunState &st, int k);
int32_t MatchNthWeekday(notifier::RunState &st, int k);

} // namespace M2Koyomi
