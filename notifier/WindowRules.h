#pragma once
// The rules of the notifier's window that need no window: the sound the
// results call for, the list's height, the editor started on a line, and
// the place the window opens at.

#include "RunState.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace notifier {

// The sound PlayResultSound picks from the result flags: "person", "event"
// or "no data", as the file beside the program that plays it.
QString ResultSoundFile(int16_t soundChoice, int p, int e);

// The list's height in twips for n lines in a font of the given size.
double ListHeightFor(int n, double fontPoints);

// The editor's program file: its folder as the editor stored it (default the
// notifier's own folder) and its name on this platform.
QString EditorProgram(const RunState &st);
// The editor's one argument for a list line: the data file's full path, a
// comma and the name, or "," for a line without its hidden tail (and for no
// line at all: an empty text).
QString EditorArgument(const RunState &st, const QString &line);

// The window's place and width in twips.
struct Placement {
    double Top = 0, Left = 0, Width = 0;
};
// Where the window opens: the stored place and width, or, when the stored
// place leaves no part of the title bar on any screen or the width is too
// small for the list, the first start's place and width (moved as far as
// the stored place was for another open window, unless that is off every
// screen too).
Placement StartPlacement(const Placement &stored, int16_t instanceNo, const QList<QRectF> &screens);

} // namespace notifier
