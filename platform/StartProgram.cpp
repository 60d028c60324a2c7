/*
 * Leaves the launch to QProcess; the started process outlives this one.
 */
#include "StartProgram.h"

#include <QProcess>

namespace platform {

bool StartDetached(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

} // namespace platform
