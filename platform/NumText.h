#pragma once
// Numbers read from text. The leading numeric part counts: blanks, one sign,
// digits with blanks among them and one decimal point; anything after it is
// ignored, and text with no leading number reads as 0. Conversions to the
// integer widths round half to even and raise error 6 outside the range.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace platform::NumText {

// The leading numeric part as a number (0 for empty or non-numeric text).
double Val(QStringView text);
double Val(QByteArrayView text);

// Whether the whole text is a number (blanks around it allowed); a setting
// that is not one is a type mismatch where a number is expected.
bool IsNumeric(QStringView text);

// Half-to-even rounding into the width; error 6 outside it.
uint8_t ToByte(double v);
int16_t ToInt16(double v);
int32_t ToInt32(double v);

// Text straight to a width, the usual way a field or setting is read.
inline int16_t Int16(QStringView text) { return ToInt16(Val(text)); }
inline int32_t Int32(QStringView text) { return ToInt32(Val(text)); }
inline uint8_t Byte(QStringView text) { return ToByte(Val(text)); }

// A stored setting read as a 16-bit number; a text that is not a number
// raises error 13 (type mismatch).
int16_t StrictInt16(QStringView text);

} // namespace platform::NumText
