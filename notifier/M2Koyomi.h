#pragma once
// Calendar rules of the notifier: the national holidays of the year being
// listed, and moving an event off Saturdays, Sundays and holidays.

#include "RunState.h"

#include <functional>

namespace M2Koyomi {

// Adds a result line for the run date itself, named by EntryName, with the
// given days to go.
using AddEventLineFn = std::function<void(notifier::RunState &, int16_t days)>;

void PrepareHolidays(notifier::RunState &st, uint8_t mode, const AddEventLineFn &addEventLine);
void BuildHolidayTable(notifier::RunState &st);
void ClearHolidayTable(notifier::RunState &st);
void ReportTodaysHoliday(notifier::RunState &st, const AddEventLineFn &addEventLine);
void ShiftOffRestDays(const notifier::RunState &st, int16_t &year, int16_t &month, int16_t &day,
                      int16_t onSaturday, int16_t onSunday, int16_t onHoliday, int16_t step);

} // namespace M2Koyomi
