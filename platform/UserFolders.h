#pragma once
// Folders of the user's desktop, and paths as the user reads them.

#include <QString>

namespace platform {

// The folder of the log-on entries ($XDG_CONFIG_HOME/autostart, else
// ~/.config/autostart).
QString AutostartFolder();

// A path with the user's home folder written "~", as a file manager's
// address bar and a terminal both read it.
QString ShownPath(const QString &path);

} // namespace platform
