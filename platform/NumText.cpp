#include "NumText.h"
#include "RuntimeError.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace platform::NumText {

namespace {

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One scanner for both kinds of text: t(k) yields the character at k.
template <typename Text>
double scan(const Text &t, qsizetype n)
{
    qsizetype i = 0;
    auto at = [&](qsizetype k) -> char32_t { return static_cast<char32_t>(t(k)); };
    while (i < n && isBlank(at(i)))
        ++i;
    bool negative = false;
    if (i < n && (at(i) == '+' || at(i) == '-')) {
        negative = at(i) == '-';
        ++i;
    }
    // Digits are gathered as text and converted once, so "0.1" reads as the
    // nearest double to 0.1, not as an accumulated sum.
    char buf[64];
    int len = 0;
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        char32_t c = at(i);
        if (isBlank(c))
            continue;
        if (c >= '0' && c <= '9') {
            digits = true;
            if (len < 60)
                buf[len++] = static_cast<char>(c);
            else if (!point)
                return negative ? -HUGE_VAL : HUGE_VAL; // far beyond any width
            continue;
        }
        if (c == '.' && !point) {
            point = true;
            if (len < 60)
                buf[len++] = '.';
            continue;
        }
        break;
    }
    if (!digits)
        return 0.0;
    if (!point && len <= 15) {
        // A whole number of up to 15 digits is exact in a double: no need
        // to hand it to the converter.
        int64_t whole = 0;
        for (int k = 0; k < len; ++k)
            whole = whole * 10 + (buf[k] - '0');
        return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    }
    buf[len] = '\0';
    double v = std::strtod(buf, nullptr);
    return negative ? -v : v;
}

template <typename T>
T roundInto(double v)
{
    if (std::isnan(v))
        throw RuntimeError(err::Overflow);
    double r = std::nearbyint(v); // the default rounding mode is half to even
    if (r < static_cast<double>(std::numeric_limits<T>::min())
        || r > static_cast<double>(std::numeric_limits<T>::max()))
        throw RuntimeError(err::Overflow);
    return static_cast<T>(r);
}

} // namespace

double Val(QStringView text)
{
    return scan([&](qsizetype k) { return text[k].unicode(); }, text.size());
}

double Val(QByteArrayView text)
{
    return scan([&](qsizetype k) { return static_cast<unsigned char>(text[k]); }, text.size());
}

bool IsNumeric(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    if (t[0] == u'+' || t[0] == u'-')
        ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

uint8_t ToByte(double v) { return roundInto<uint8_t>(v); }
int16_t ToInt16(double v) { return roundInto<int16_t>(v); }
int32_t ToInt32(double v) { return roundInto<int32_t>(v); }

int16_t StrictInt16(QStringView text)
{
    if (!IsNumeric(text))
        throw RuntimeError(err::TypeMismatch);
    return Int16(text);
}

} // namespace platform::NumText
