#pragma once
// Starting another program as a new process without waiting: its arguments
// go as a list, never through a shell. Needs no window system, so the
// terminal modes use it as the launcher of the windows does.

#include <QString>
#include <QStringList>

namespace platform {

// False when the program could not be started.
bool StartDetached(const QString &program, const QStringList &arguments, const QString &workingFolder = QString());

} // namespace platform
