#pragma once
// The editor's windows are laid out in twips (1/1440 inch), turned into
// pixels at the window's logical DPI; window positions are stored in twips.

#include "NumText.h"
#include "RuntimeError.h"

#include <QString>
#include <QWidget>
#include <cstdint>

namespace editor {

inline int twips(const QWidget &w, double n)
{
    return qRound(n * w.logicalDpiX() / 1440.0);
}

inline int toTwips(const QWidget &w, int px)
{
    return qRound(px * 1440.0 / w.logicalDpiX());
}

// A stored window position in whole twips: a text that is not a number is a
// type mismatch (error 13), one beyond 32 bits an overflow (error 6).
inline int32_t StoredTwips(const QString &text)
{
    if (!platform::NumText::IsNumeric(text))
        throw platform::RuntimeError(platform::err::TypeMismatch);
    return platform::NumText::Int32(text);
}

} // namespace editor
