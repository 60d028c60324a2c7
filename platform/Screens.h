#pragma once
// Where a window may open: the screens' available areas in twips, and
// whether a window's title bar lies on one of them far enough to be grabbed.

#include <QList>
#include <QRectF>

namespace platform {

// The available area of every screen, in twips at a logical DPI.
QList<QRectF> ScreensInTwips(double logicalDpi);

// True when at least 600 × 150 twips of the title bar of a window at (left,
// top) and this width lie on one screen: the user can reach it and move it.
bool TitleBarOnScreen(double left, double top, double width, const QList<QRectF> &screens);

} // namespace platform
