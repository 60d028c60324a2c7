/*
 * Starts programs detached, opens documents through Qt, and asks xdg-mime whether a document's
 * type has an application.
 */
#include "Launcher.h"

#include "StartProgram.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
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

bool DesktopLauncher::CanOpen(const QString &path)
{
    // The type is judged by file name alone, without reading the contents.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    for (const QString &name : QStringList{type.name()} + type.aliases()) {
        QProcess query;
        query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), name});
        // This is also false when xdg-mime cannot start, which ends the search at the first name.
        if (!query.waitForFinished(5000)) {
            query.kill();
            query.waitForFinished();
            return false;
        }
        // Exit code 0 with empty output names no application, so the next alias is tried.
        if (query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace platform
