/*
 * Builds the autostart path and shortens paths under the home folder.
 */
#include "UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

QString AutostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString ShownPath(const QString &path)
{
    const QString home = QDir::homePath();
    if (home == QLatin1String("/") || !path.startsWith(home))
        return path;
    // The slash check keeps sibling folders whole: with home "/home/u", "/home/u/x" becomes "~/x"
    // but "/home/u2/x" stays.
    if (path.size() == home.size() || path[home.size()] == QLatin1Char('/'))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace platform
