#pragma once
// Calendar arithmetic of the notifier: the proleptic Gregorian calendar on
// plain integers. Dates are three 16-bit values, day numbers 32-bit with
// 0001-01-01 = 1. A step that leaves its width raises error 6.

#include <QString>
#include <cstdint>

namespace M1Kihon {

int16_t DaysInMonth(int16_t year, int16_t month, int16_t day = 0);
int32_t DayNumber(int16_t year, int16_t month, int16_t day);
int16_t WeekdayIndex(int16_t year, int16_t month, int16_t day);
QString WeekdayName(int16_t year, int16_t month, int16_t day);
// The weekday kanji of an index 0..6 (0 = 日).
QString WeekdayKanji(int index);
// Returns the year; month and day are written through the references.
int16_t DateFromDayNumber(int32_t n, int16_t &month, int16_t &day);
// Folds a month or day outside its range into the neighbouring month or
// year; returns the year, all three written back.
int16_t NormalizeDate(int16_t &year, int16_t &month, int16_t &day);

} // namespace M1Kihon
