#pragma once
// Starting another program and opening a file with the desktop's default
// application. A program gets its arguments as a list, never through a
// shell, so that no text in an argument can run anything.

#include <QString>
#include <QStringList>

namespace platform {

struct Launcher {
    virtual ~Launcher() = default;
    // Starts the program as a new process and goes on without waiting, in
    // the working folder when one is given (the caller's own stays as it
    // is). False when it could not be started.
    virtual bool StartProgram(const QString &program, const QStringList &arguments,
                              const QString &workingFolder = QString()) = 0;
    // Opens the file with the application the desktop associates with it.
    virtual bool OpenDocument(const QString &path) = 0;
    // Whether the desktop has an application for files of this one's type.
    virtual bool CanOpen(const QString &path) = 0;
};

// The launcher of the running desktop.
struct DesktopLauncher : Launcher {
    bool StartProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder) override;
    bool OpenDocument(const QString &path) override;
    // Asks xdg-mime for the default application of the file's type or one
    // of its other names; false without xdg-utils, as the desktop then
    // opens nothing.
    bool CanOpen(const QString &path) override;
};

} // namespace platform
