/*
 * Gives a program its desktop identity and opens its help. OpenHelp tries the .chm file, then the
 * page, and HelpFailureText turns its result into a message. The application object must exist
 * before ShowAsDesktopProgram, which makes it the translator's parent.
 */
#include "Desktop.h"

#include "FileName.h"
#include "Launcher.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

void ShowAsDesktopProgram(const QString &name)
{
    QGuiApplication::setDesktopFileName(name);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg")));
    // The toolkit's own texts (the file dialogs, their buttons) in Japanese,
    // as every other text of the programs, whatever the desktop's language.
    auto *toolkit = new QTranslator(QCoreApplication::instance());
    // Installing does not copy the translator, so it must outlive this function; one that fails to
    // load is deleted here.
    if (toolkit->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkit);
    else
        delete toolkit;
}

HelpShown OpenHelp(Launcher &launcher, const QString &chm, const QString &page)
{
    // A .chm without a viewer, or whose viewer does not start, falls through to the page.
    if (FileName::IsFile(chm) && launcher.CanOpen(chm) && launcher.OpenDocument(chm))
        return HelpShown::Chm;
    if (!FileName::IsFile(page))
        return HelpShown::NoHelpPage;
    // The page exists here, so failure means nothing opens it.
    if (launcher.CanOpen(page) && launcher.OpenDocument(page))
        return HelpShown::Page;
    return HelpShown::NoBrowser;
}

QString HelpFailureText(HelpShown shown, const QString &page)
{
    switch (shown) {
    case HelpShown::NoBrowser:
        return QStringLiteral("ヘルプを表示できませんでした。\n"
                              "ヘルプのページを開くブラウザが見つかりません。\n\n"
                              "次のファイルをブラウザで開いてください。\n")
               + page;
    case HelpShown::NoHelpPage:
        return QStringLiteral("ヘルプを表示できませんでした。\n"
                              "ヘルプのページが見つかりません。\n\n"
                              "ヘルプのページは次の場所に置かれます。\n")
               + page;
    case HelpShown::Chm:
    case HelpShown::Page:
        break;
    }
    return QString();
}

} // namespace platform
