/*
 * Holds the calendar arithmetic too long or too rarely needed to be inline in the header: month
 * lengths and sums outside the tables, and the ways back from day numbers and overflowing dates to
 * real ones. Both of the latter walk month by month with DaysInMonth.
 */
#include "M1Kihon.h"

#include "Checked.h"
#include "DataText.h"

#include <cmath>

using platform::add16;
using platform::add32;
using platform::sub16;
using platform::sub32;

namespace M1Kihon {

namespace detail {

int16_t daysInOddMonth(int16_t year, int16_t month)
{
    // Months outside 1..12 take the rule's formula as it stands.
    const int leap = leapValue(year);
    // Months 1, 7 and 8 give 1, hence 31 days; month 13 gives 0, hence 30, unlike January.
    const int parity = static_cast<int>(std::fabs(month - 7.5) + 0.5) % 2;
    return static_cast<int16_t>(30 + parity - (month == 2 ? 2 - leap : 0));
}

int32_t daysBeforeOddMonth(int16_t year, int16_t month)
{
    // Starts with the whole year, so only months from 13 on are added.
    int32_t n = 365 + leapValue(year);
    for (int32_t i = 13; i <= month - 1; ++i)
        n += DaysInMonth(year, static_cast<int16_t>(i));
    return n;
}

} // namespace detail

QString WeekdayName(int16_t year, int16_t month, int16_t day)
{
    // Day number 1 is a Monday, so 0 is Sunday. Dates before day 0 can leave a negative remainder,
    // which names no weekday.
    const int w = WeekdayIndex(year, month, day);
    if (w < 0)
        throw platform::RuntimeError(platform::err::Subscript);
    return platform::WeekdayKanji(w);
}

int16_t DateFromDayNumber(int32_t n, int16_t &month, int16_t &day)
{
    month = 1;
    // Dividing by 366 never overshoots the year of a positive n; the loop makes up the rest.
    // 729469 starts in 1993 with r = 1906 and ends at 21 March 1998.
    int16_t y = platform::to16(n / 366);
    const int32_t c = sub16(y, 1);
    int32_t r = sub32(sub32(n, c * 365), c / 4);
    r = add32(sub32(add32(r, c / 100), c / 400), n < 366 ? 1 : 0);
    for (;;) {
        const int16_t len = DaysInMonth(y, month);
        if (r <= len)
            break;
        r -= len;
        month = add16(month, 1);
        if (month > 12) {
            month = 1;
            y = add16(y, 1);
        }
    }
    day = platform::to16(r);
    return y;
}

int16_t NormalizeDate(int16_t &year, int16_t &month, int16_t &day)
{
    if (month <= 0) {
        // Month 0 is December of the year before, -13 November two years back.
        year = sub16(add16(year, month / 12), 1);
        month = sub16(12, platform::to16(-static_cast<int32_t>(month)) % 12);
    }
    if (month > 12) {
        year = add16(year, (month - 1) / 12);
        month = static_cast<int16_t>((month - 1) % 12 + 1);
    }
    // Months are folded first, so each length read here is a real month's: 31 April becomes 1 May.
    for (int16_t len; day > (len = DaysInMonth(year, month));) {
        day = sub16(day, len);
        month = add16(month, 1);
        if (month > 12) {
            month = 1;
            year = add16(year, 1);
        }
    }
    while (day <= 0) {
        // Steps back before adding, as the length needed is the earlier month's: 0 March becomes
        // the last of February.
        month = sub16(month, 1);
        if (month < 1) {
            month = 12;
            year = sub16(year, 1);
        }
        day = add16(day, DaysInMonth(year, month));
    }
    return year;
}

} // namespace M1Kihon
