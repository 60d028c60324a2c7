#include "Launcher.h"

#include "StartProgram.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool DesktopLauncher::StartProgram(const QString &program, const QStringList &arguments,
                                   const QString &workingFolder)
{
    return StartDetached(program, arguments, workingFolder);
}

bool DesktopLauncher::OpenDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace platform
