#pragma once
// The record list: one line of fixed-pitch text per listed record, the name
// cut and padded to 22 columns, the kind in 【】 and the dates in columns.
// Widths count display columns, a character that is double-byte in code
// page 932 taking two.

#include "RecordStore.h"

#include <QString>
#include <QStringList>

namespace editor {

// The longest beginning of text at most n columns wide.
QString ML(const QString &text, int n);
// Spaces filling text up to width columns (none when it is that wide).
QString NaSpac(const QString &text, int width);
// Text right-justified in n characters when it is shorter; characters, not
// columns, are counted.
QString MS(const QString &text, int n);

// The list line of a record with its masks, built from its texts and codes.
QString L1Gyou(const RecordData &d, const RecordMasks &filled);
// The list line of record r: the one made when it was listed, or for the
// work slot the one it would get.
QString L1Gyou(const RecordStore &s, int32_t r);

// Inserts the line of record r into the list at position p (lines from p on
// move down one), unselected; the line itself was made when the record was
// listed. The caller keeps ListMap in step.
void L1Hyouji1(RecordStore &s, int32_t p, int32_t r);

// Shows the list again from ListMap, as after an undo or redo: every line
// is the line of the record now at its place, and none is selected.
void L1Tukurinaosi(RecordStore &s);

// The line at list position p, and all of them.
QString ListLine(const RecordStore &s, int32_t p);
QStringList ListLines(const RecordStore &s);

} // namespace editor
