#pragma once
// The windows' colours, 0x00BBGGRR values as the layouts give them.

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <cstdint>

namespace editor {

constexpr uint32_t kLightYellow = 0x00C0FFFF;
constexpr uint32_t kLightCyan = 0x00FFFFC0;
constexpr uint32_t kLightGreen = 0x00C0FFC0;
constexpr uint32_t kLightOrange = 0x00C0E0FF;
constexpr uint32_t kWhite = 0x00FFFFFF;

inline QColor bgr(uint32_t v)
{
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Fills a control's background with the colour.
inline void paint(QWidget *w, uint32_t colour)
{
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), bgr(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace editor
