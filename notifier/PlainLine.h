#pragma once
// The fast reader of a record line. The editor writes a few shapes of line
// again and again; those are read here field by field, with their commas
// found at once and whole groups of the commonest shapes compared in one
// look. Every other line is left to the general reader
// (ReadRecordLineSplit), which then reads it whole. The promise: the two
// read every line alike (ReadAlike holds for every line), so which of them
// read a line never shows in what is applied.

#include "RecordLine.h"

#include <QByteArrayView>

namespace M4Fairu {

// Reads a line, by the fast reader where it can and else by the general
// one. A line longer than kMaxRecordLine is not accepted.
void ReadRecordLine(QByteArrayView line, ParsedLine &out);

} // namespace M4Fairu
