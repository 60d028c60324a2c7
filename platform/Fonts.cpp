#include "Fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace platform {

void RegisterFontSubstitutes()
{
    // Noto's Mincho has proportional Latin letters: the monospaced Noto Gothic
    // comes first, so that a list in Mincho keeps its columns.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"),
                               {QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝"),
                                QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Serif CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                               {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                                QStringLiteral("Noto Sans Mono CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                                QStringLiteral("Noto Sans CJK JP")});
}

std::jthread ReadFontConfiguration()
{
    // fontconfig keeps what it read for the process: the toolkit's font
    // database takes it from there.
    return std::jthread([] { FcInit(); });
}

} // namespace platform
