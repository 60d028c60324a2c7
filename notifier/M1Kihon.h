#pragma once
// Calendar arithmetic of the notifier: the proleptic Gregorian calendar on
// plain integers. Dates are three 16-bit values, day numbers 32-bit with
// 0001-01-01 = 1. A step that leaves its width raises error 6.

#include "Checked.h"

#include <QString>
#include <array>
#include <climits>
#include <cstdint>

namespace M1Kihon {

namespace detail {
// [y mod 4 = 0] - [y mod 100 = 0] + [y mod 400 = 0]; remainders keep the
// dividend's sign, which C++ does too.
constexpr int leapValue(int16_t year)
{
    return (year % 4 == 0) - (year % 100 == 0) + (year % 400 == 0);
}
// Tables of a common year, kept once rather than built on the stack at each
// call: the days of months 1..12, and the days before months 1..13.
inline constexpr int16_t kMonthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
inline constexpr int32_t kDaysBefore[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
int16_t daysInOddMonth(int16_t year, int16_t month);
int32_t daysBeforeOddMonth(int16_t year, int16_t month);
} // namespace detail

// Defined here: the scan calls them for every date of every record.
inline int16_t DaysInMonth(int16_t year, int16_t month, int16_t = 0)
{
    if (month >= 1 && month <= 12)
        return month == 2 ? static_cast<int16_t>(28 + detail::leapValue(year)) : detail::kMonthLength[month];
    return detail::daysInOddMonth(year, month);
}

inline int32_t DayNumber(int16_t year, int16_t month, int16_t day)
{
    // Only year - 1 can leave its 16 bits; the sums stay far inside 32 bits
    // for any 16-bit year, month and day.
    if (year == INT16_MIN)
        platform::RaiseOverflow();
    const int32_t p = year - 1;
    int32_t n = p * 365 + p / 4 - p / 100 + p / 400;
    if (month > 1 && month <= 13)
        n += detail::kDaysBefore[month] + (month > 2 ? detail::leapValue(year) : 0);
    else if (month > 13)
        n += detail::daysBeforeOddMonth(year, month);
    return n + day;
}

// The day numbers of the days before 1 January of five consecutive years,
// for the matchers, which look at the years around the run date over and
// over. An empty one holds no year.
struct YearStarts {
    int32_t first = INT32_MIN;
    std::array<int32_t, 5> start{};
    std::array<int8_t, 5> leap{};
};

inline YearStarts YearsAround(int16_t year)
{
    YearStarts ys;
    ys.first = year - 2;
    for (int i = 0; i < 5; ++i) {
        const int32_t y = ys.first + i;
        if (y < INT16_MIN + 1 || y > INT16_MAX)
            return YearStarts{};
        ys.start[i] = DayNumber(static_cast<int16_t>(y), 1, 0);
        ys.leap[i] = static_cast<int8_t>(detail::leapValue(static_cast<int16_t>(y)));
    }
    return ys;
}

// DayNumber, taking the year's start from ys when it holds the year.
inline int32_t DayNumber(const YearStarts &ys, int16_t year, int16_t month, int16_t day)
{
    const int64_t i = static_cast<int64_t>(year) - ys.first;
    if (i < 0 || i > 4 || month < 1 || month > 13)
        return DayNumber(year, month, day);
    return ys.start[i] + detail::kDaysBefore[month] + (month > 2 ? ys.leap[i] : 0) + day;
}

inline int16_t WeekdayIndex(int16_t year, int16_t month, int16_t day)
{
    return static_cast<int16_t>(DayNumber(year, month, day) % 7);
}
QString WeekdayName(int16_t year, int16_t month, int16_t day);
// Returns the year; month and day are written through the references.
int16_t DateFromDayNumber(int32_t n, int16_t &month, int16_t &day);
// Folds a month or day outside its range into the neighbouring month or
// year; returns the year, all three written back.
int16_t NormalizeDate(int16_t &year, int16_t &month, int16_t &day);

} // namespace M1Kihon
