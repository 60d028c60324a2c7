#pragma once
// The data scan: every "*.txt" file of the program folder whose first line is
// the data file header is read line by line; each record line loads the
// record state and its active dates go to the matchers of their rule. The
// lines are read into numbers by RecordLine and PlainLine, and applied here.

#include "PlainLine.h"
#include "RecordLine.h"
#include "RunState.h"

#include <QByteArrayView>
#include <array>
#include <optional>

namespace ScanPipeline {
struct Options;
struct Stats;
} // namespace ScanPipeline

namespace M4Fairu {

// The "*.txt" files of a folder in a stable order (by name), as the scan
// visits them; error is 0, or the errno of a failure to read the folder.
// The copies a sync tool leaves beside a file it could not bring into step
// (NAME.sync-conflict-DATE-TIME-ID.txt, NAME (conflicted copy DATE).txt,
// NAME (… conflicted copy …).txt) would list every entry of that file
// twice: they are left out, and named in `conflicts` when it is given.
QStringList ListDataFiles(const QString &folder, int &error, QStringList *conflicts = nullptr);
// Whether a file name is that of a sync tool's conflict copy.
bool IsConflictCopy(const QString &name);

// Reads all data files. A run-time error ends the scan at once; the result is
// then the message to show before the program closes.
std::optional<QString> ScanDataFiles(notifier::RunState &st);
// The same with the pipeline's options (its batch size), telling what the
// pipeline did in stats.
std::optional<QString> ScanDataFiles(notifier::RunState &st, const ScanPipeline::Options &options,
                                     ScanPipeline::Stats *stats = nullptr);

// Loads the record state from a line read by ReadRecordLine (text is the line
// itself); raises the line's read error when its group is reached. The
// record's name looks into text until KeepEntryName.
bool ApplyRecordLine(notifier::RunState &st, const ParsedLine &line, QByteArrayView text);
// Keeps the record's name for later lines before the text of the line that
// set it goes.
void KeepEntryName(notifier::RunState &st);

// Loads the record state from one line; a line of the wrong shape is not
// accepted and changes nothing. More than 6 groups is error 9, a number
// that does not fit its field error 6.
bool ParseRecordLine(notifier::RunState &st, QByteArrayView line);

void DispatchRecord(notifier::RunState &st);
void NoteMissed(notifier::RunState &st, int32_t dayNumber);

// The 13-line message of an error during the scan.
QString ScanErrorMessage(int number, const QString &description, const QString &file,
                         const QString &line);

} // namespace M4Fairu
