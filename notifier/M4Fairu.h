#pragma once
// The data scan: every "*.txt" file of the program folder whose first line is
// the data file header is read line by line; each record line loads the
// record state and its active dates go to the matchers of their rule.

#include "RunState.h"

#include <QByteArrayView>
#include <array>
#include <optional>

namespace ScanPipeline {
struct Options;
struct Stats;
} // namespace ScanPipeline

namespace M4Fairu {

// The longest record line. The editor's lines are a few hundred bytes; a
// longer line is not a record: it is skipped like any line of the wrong
// shape, and the scan never holds it whole.
constexpr qsizetype kMaxRecordLine = qsizetype(1) << 20;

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

// A record line read into numbers: all of it that does not depend on the
// record state. A field that fails to read (a number outside its width, more
// than 6 groups) is kept as the failing group and its error, raised when the
// line's groups are applied in order, where reading line by line raises it.
struct ParsedGroup {
    // The widest fields first, so that a group takes 32 bytes.
    double flag = 0;             // field 6, the notify flag (10, 11, 12)
    int32_t nameFrom = 0, nameLength = 0; // field 2 within the line (5, 90)
    std::array<int16_t, 4> n{};  // fields 1..4 (10, 11, 12, 91, 92)
    std::array<uint8_t, 5> b{};  // fields 1..5 (0, 93); field 3 (90)
    uint8_t code = 0;
    int8_t weekday = -1;         // field 5 as a weekday index (91)
};

struct ParsedLine {
    bool accepted = false; // the line has the shape of a record line
    int8_t groups = 0;
    int8_t failedGroup = -1;
    int failure = 0;
    std::array<ParsedGroup, 6> group{};
};

// A line longer than kMaxRecordLine is not accepted.
void ReadRecordLine(QByteArrayView line, ParsedLine &out);
// The general reader behind ReadRecordLine, which splits the whole line at
// its commas before it reads a field. ReadRecordLine reads the shapes the
// editor writes field by field and leaves other lines to it; the two read
// every line alike.
void ReadRecordLineSplit(QByteArrayView line, ParsedLine &out);
// Whether two readings of a line apply alike: the same shape and failure,
// and in every group applied the same code and the fields it reads.
bool ReadAlike(const ParsedLine &a, const ParsedLine &b);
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
