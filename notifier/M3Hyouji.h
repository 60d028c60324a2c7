#pragma once
// Result lines: each hit of the scan becomes one finished, column-aligned
// line with its days to go; a run date's list is its heading, the lines
// sorted by days and the closing notices.

#include "RunState.h"

#include <QStringView>

#include <utility>

namespace M3Hyouji {

// The part of a line pushed out of sight: twenty ideographic spaces, then
// "," & file & "," & name.
QString HiddenTail(const notifier::RunState &st);
// The visible part of a list line: up to its hidden tail, trailing blanks
// removed.
QString VisiblePart(const QString &line);
// The data file and the record's name a line carries in its hidden tail;
// empty for a line without one.
std::pair<QString, QString> HiddenFileAndName(const QString &line);

// A person's line for date slot `slot` (0 birth, 1 death, 2 wedding): name,
// age or years with the anniversary's name and `extra`, days to go and the
// hidden tail; sets the person flags.
void AddPersonLine(notifier::RunState &st, int16_t days, int16_t years, int slot, QStringView extra);
// The memorial day (slot 1: 一周忌, 三回忌 …) or wedding anniversary (slot 2:
// 紙, 綿 …) of so many years; empty for none.
QString AnniversaryName(int slot, int16_t years);
// An event's line, or with `holiday` the line of today's holiday (whose
// name the caller has put in EntryName).
void AddEventLine(notifier::RunState &st, int16_t days, bool holiday = false);
// The run date's heading, marked ■■ for a new day since the previous start,
// else ●●.
void AddDateHeader(notifier::RunState &st);
// The stored lines, sorted by days to go (a stable sort), today's first and
// an empty line before the later ones and after the last.
void ListResults(notifier::RunState &st);
// The closing notices: nothing found today; at a start-up run also missed
// data, sync conflict copies left out, and the data folder fault or the
// no-data help.
void AddClosingNotes(notifier::RunState &st, notifier::RunMode mode);
// The help for a data folder with no data files, naming the folder and the
// log-on entry; nothing when a holiday was shown.
void AddNoDataHelp(notifier::RunState &st);
// Why the data folder could not be listed, naming it; the list shows it in
// place of the no-data help, a run from a terminal ends with it.
QString DataFolderFault(const notifier::RunState &st);
// Empties the stored result lines.
void ClearResults(notifier::RunState &st);

} // namespace M3Hyouji
