#pragma once
// Import of the older age list, whose first line is "ルカモ年齢計算用リスト".
// Each further line is NAME^DATE^NOTICE^FLAGS^, optionally preceded by
// ^N^ where N is the length of the name (which may then hold "^" itself).
// Lines starting with "'" are comments. FLAGS is a string of digits:
//   1 kind, 2 rule (0 年月日, 1 日付, 2 月日, 3 年月日, 4 曜日), 3 last day of
//   the month (日付), 4 every month (曜日) when "0", 5-8 第1週..第4週,
//   9-11 shift on Saturday, Sunday, holiday, 13 direction, 14 毎週.
// A 月日 line of kind 1 is a person's birthday, any other line an event.

#include "Module2.h"
#include "RecordStore.h"

#include <QString>
#include <vector>

namespace editor {

// Flags of a NAME^DATE^ line, and the completion of flags shorter than 3.
inline const QString AgeListDefaultFlags = QStringLiteral("1200111100000");
inline const QString AgeListFlagTail = QStringLiteral("00111100000");

// The record of one age-list line; false for a line that makes none (a
// comment, a line with fewer than two "^", or a "^" prefix without its
// closing "^"). A rule digit outside 0 to 4 raises a RuntimeError.
bool rist02Line(Module2::Services &sv, const QString &line, RecordData &out);

// The records of an age-list file in file order, the first line skipped.
// A failing line fails the whole file (RuntimeError).
std::vector<RecordData> rist02(Module2::Services &sv, const QString &path);

} // namespace editor
