/*
 * Converts the screens' available areas from pixels to twips and tests a window's title bar
 * against them.
 */
#include "Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {

constexpr double kTitleHeight = 300;
constexpr double kGrabWidth = 600;
constexpr double kGrabHeight = 150;

} // namespace

QList<QRectF> ScreensInTwips(double logicalDpi)
{
    // A twip is 1/1440 inch: at 96 DPI a pixel is 15 twips, and 1920 pixels become 28800.
    const double perPixel = 1440.0 / logicalDpi;
    QList<QRectF> screens;
    for (const QScreen *s : QGuiApplication::screens()) {
        const QRect r = s->availableGeometry();
        screens.append(QRectF(r.x() * perPixel, r.y() * perPixel, r.width() * perPixel, r.height() * perPixel));
    }
    return screens;
}

bool TitleBarOnScreen(double left, double top, double width, const QList<QRectF> &screens)
{
    const QRectF titleBar(left, top, width, kTitleHeight);
    return std::any_of(screens.begin(), screens.end(), [&](const QRectF &screen) {
        const QRectF on = titleBar.intersected(screen);
        // Both limits must hold on one screen: 400 twips on each of two neighbours do not pass.
        return on.width() >= kGrabWidth && on.height() >= kGrabHeight;
    });
}

} // namespace platform
