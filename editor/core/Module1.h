#pragma once
// The editor's era calendar: era names and Western years, date texts typed
// in any form, and day counts with their weekday names. Numbers come and go
// as text, straight from and to the input fields; "?" marks a missing part.

#include "Module2.h"

#include <QString>
#include <cstdint>

namespace Module1 {

// Western year of an era year: "明治", "大正", "昭和", "平成", "令和" add their
// offsets, any other name leaves the number. "?" for a missing era year.
QString nnen(Module2::Services &sv, const QString &era, const QString &eraYear);

// Era name of a Western date, from 大化 on ("西暦" outside the table); the era
// year goes to eraYear. "?" for a missing year.
QString nneng(Module2::Services &sv, const QString &year, const QString &month, const QString &day,
              QString &eraYear);

// Splits a date text into year, month and day and returns the era name
// ("西暦" when none is marked); 元年 is year 1. direction places a two-digit year written
// '02: 0 in the past, otherwise in the future. corrected is 1 when an entry
// was out of range (it then reads "?").
QString bnsk2(Module2::Services &sv, const QString &text, QString &year, QString &month, QString &day,
              int16_t direction, uint8_t &corrected);

// One step of the token count: a change of character class opens the next
// token, up to token 20.
int16_t bnsk3(int16_t &token, uint8_t charClass, uint8_t previousClass);

// Checks year 1..20000, month 1..12, day 1..31 and notice days 1..20000;
// turns what is outside into "?" (notice days "0"). Returns 1 when a
// non-empty, non-zero entry was outside, and then asks for the focus to go
// back to the remembered control.
uint8_t su2Syusei(Module2::Services &sv, QString &year, QString &month, QString &day, QString &notice);

// Days of a month; month 0 (the December before) gives 31.
int16_t nyou2(int16_t year, int16_t month);

// The astronomical day count of a date (2000-01-01 is 2451544), or "?".
QString guleyulibi(Module2::Services &sv, const QString &year, const QString &month, const QString &day);

// The weekday kanji of a day count, or "?".
QString yulibiyoub(Module2::Services &sv, const QString &count);

} // namespace Module1
