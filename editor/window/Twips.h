#pragma once
// The editor's windows are laid out in twips (1/1440 inch), turned into
// pixels at the window's logical DPI; window positions are stored in twips.

#include "Module2.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <limits>

namespace editor {

// The objectName of element index of the control array `array`: Text2_4.
inline QString ControlName(const char *array, int index)
{
    return QLatin1String(array) + QLatin1Char('_') + QString::number(index);
}

inline int twips(const QWidget &w, double n)
{
    return qRound(n * w.logicalDpiX() / 1440.0);
}

// A control's place in its window in twips.
struct TwipsPlace {
    double left, top, width, height;
};

// Names a control of the window and sets it at its place.
inline void PlaceControl(const QWidget &window, QWidget *control, const QString &name, const TwipsPlace &p)
{
    control->setObjectName(name);
    control->setGeometry(twips(window, p.left), twips(window, p.top), twips(window, p.width),
                         twips(window, p.height));
}

inline int toTwips(const QWidget &w, int px)
{
    return qRound(px * 1440.0 / w.logicalDpiX());
}

// A stored window position or size in whole twips; one that cannot be read
// as such reads as its default.
inline int32_t StoredTwips(const Module2::Services &sv, Module2::Setting s)
{
    return Module2::ReadNumber(sv, s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// A window's place in the settings store, in whole twips under two keys. It
// remembers where it put the window, so that a window the user did not move
// stores exactly what was read, with nothing lost to rounding through pixels.
struct WindowPlace {
    Module2::Setting topKey, leftKey;
    int32_t Top = 0, Left = 0;

    // Moves the window to its stored place.
    void Load(const Module2::Services &sv, QWidget &w)
    {
        const int32_t top = StoredTwips(sv, topKey);
        const int32_t left = StoredTwips(sv, leftKey);
        Top = top;
        Left = left;
        w.move(twips(w, Left), twips(w, Top));
    }

    // Stores where the window is now.
    void Store(const Module2::Services &sv, const QWidget &w)
    {
        const QPoint at = w.pos();
        if (at.y() != twips(w, Top))
            Top = toTwips(w, at.y());
        if (at.x() != twips(w, Left))
            Left = toTwips(w, at.x());
        Module2::WriteSettings(sv, {{topKey, QString::number(Top)}, {leftKey, QString::number(Left)}});
    }
};

} // namespace editor
