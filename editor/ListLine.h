#pragma once
// The record list: one line of fixed-pitch text per listed record, the name
// cut and padded to 22 columns, the kind in 【】 and the dates in columns.
// Widths count display columns, a character that is double-byte in code
// page 932 taking two.

#include "RecordStore.h"

#include <QString>

#include <vector>

namespace editor {

// The longest beginning of text at most n columns wide.
QString ML(const QString &text, int n);
// Spaces filling text up to width columns (none when it is that wide).
QString NaSpac(const QString &text, int width);
// Text right-justified in n characters when it is shorter; characters, not
// columns, are counted.
QString MS(const QString &text, int n);

// The list line of record r, built from its stored texts and codes.
QString L1Gyou(const RecordStore &s, int32_t r);

// Builds the line of record r and inserts it into the list at position p
// (lines from p on move down one). The caller keeps ListMap in step.
void L1Hyouji1(RecordStore &s, int32_t p, int32_t r);

// Rebuilds every list line from ListMap, as after an undo or redo; `shown`
// is the list order of the lines the list holds now.
void L1Tukurinaosi(RecordStore &s, const std::vector<int32_t> &shown);

} // namespace editor
