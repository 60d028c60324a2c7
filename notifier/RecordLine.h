#pragma once
// A record line read into numbers, and the general reader that reads any
// line: it splits the whole line at its commas, then reads each group's
// fields as its code says. What a line reads to depends on nothing but the
// line, so the scan's reader stage can read lines ahead of applying them.

#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <cstdint>

namespace M4Fairu {

// The longest record line. The editor's lines are a few hundred bytes; a
// longer line is not a record: it is skipped like any line of the wrong
// shape, and the scan never holds it whole.
constexpr qsizetype kMaxRecordLine = qsizetype(1) << 20;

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

// The general reader behind ReadRecordLine, which splits the whole line at
// its commas before it reads a field. ReadRecordLine reads the shapes the
// editor writes field by field and leaves other lines to it; the two read
// every line alike.
void ReadRecordLineSplit(QByteArrayView line, ParsedLine &out);
// Whether two readings of a line apply alike: the same shape and failure,
// and in every group applied the same code and the fields it reads.
bool ReadAlike(const ParsedLine &a, const ParsedLine &b);

} // namespace M4Fairu
