#include "Narrow.h"

namespace platform::Narrow {

namespace {

// Full-width katakana and punctuation with a half-width form, and that form.
const QString kWide = QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨ"
                                     "ラリルレロワヲンァィゥェォャュョッー。「」、・゛゜");
const QString kHalf = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖ"
                                     "ﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮｯｰ｡｢｣､･ﾞﾟ");

constexpr char16_t kVoiced = 0x3099;     // combining voiced sound mark
constexpr char16_t kSemiVoiced = 0x309A; // combining semi-voiced sound mark

// The narrow form of one character, or a null character when it has none.
QChar narrowOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
        return QChar(u - 0xFEE0);
    switch (u) {
    case 0x3000: return QLatin1Char(' ');
    case 0x2018: return QLatin1Char('`');  // ‘
    case 0x2019: return QLatin1Char('\''); // ’, the wide apostrophe of code page 932
    case 0x201D: return QLatin1Char('"');  // ”
    case 0xFFE5: return QLatin1Char('\\'); // the yen sign is byte 5C in code page 932
    case 0xFFE3: return QLatin1Char('~');  // ￣
    case kVoiced: return QChar(0xFF9E);
    case kSemiVoiced: return QChar(0xFF9F);
    default: break;
    }
    const qsizetype k = kWide.indexOf(c);
    return k >= 0 ? kHalf[k] : QChar();
}

} // namespace

QString ToNarrow(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const QChar n = narrowOf(c);
        if (!n.isNull()) {
            out += n;
            continue;
        }
        // A voiced katakana (ガ, パ, ヴ) is its base followed by the mark.
        const char16_t u = c.unicode();
        if (u >= 0x30A1 && u <= 0x30FA) {
            const QString d = c.decomposition();
            if (d.size() == 2 && (d[1] == QChar(kVoiced) || d[1] == QChar(kSemiVoiced))) {
                const QChar base = narrowOf(d[0]);
                if (!base.isNull()) {
                    out += base;
                    out += narrowOf(d[1]);
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

} // namespace platform::Narrow
