#pragma once
// Result lines: each hit of the scan becomes one finished, column-aligned
// line with its days to go; a run date's list is its heading, the lines
// sorted by days and the closing notices.

#include "RunState.h"

#include <QStringView>

namespace M3Hyouji {

// The part of a line pushed out of sight: twenty ideographic spaces, then
// "," & file & "," & name.
QString HiddenTail(const notifier::RunState &st);
// The visible part of a list line: up to its hidden tail, trailing blanks
// removed.
QString VisiblePart(const QString &line);

void AddPersonLine(notifier::RunState &st, int16_t days, int16_t years, int slot, QStringView extra);
QString AnniversaryName(int slot, int16_t years);
// An event's line, or with `holiday` the line of today's holiday (whose
// name the caller has put in EntryName).
void AddEventLine(notifier::RunState &st, int16_t days, bool holiday = false);
void AddDateHeader(notifier::RunState &st);
void ListResults(notifier::RunState &st);
void AddClosingNotes(notifier::RunState &st, notifier::RunMode mode);
void AddNoDataHelp(notifier::RunState &st);
// Why the data folder could not be listed, naming it; the list shows it in
// place of the no-data help, a run from a terminal ends with it.
QString DataFolderFault(const notifier::RunState &st);
void ClearResults(notifier::RunState &st);

} // namespace M3Hyouji
