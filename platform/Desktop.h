#pragma once
// The programs as a desktop shows them: the name of their desktop entry and
// their icon, and their help, opened with what the desktop has for it.

#include <QString>

#include <cstdint>

namespace platform {

struct Launcher;

// Gives every window of the program the icon compiled in as
// ":/icons/NAME.svg" and tells the desktop that the program's entry is
// NAME.desktop, so that a task bar shows the windows under that entry; the
// toolkit's own texts (file dialogs) speak Japanese.
void ShowAsDesktopProgram(const QString &name);

// The help page of both programs, installed beside them.
inline const QString kHelpPage = QStringLiteral("ヨミカネのヘルプ.html");

// What OpenHelp could show.
enum class HelpShown : uint8_t {
    Chm,        // the .chm file, in the desktop's viewer for it
    Page,       // the help page, in the desktop's browser
    NoBrowser,  // the page is there, but nothing on the desktop opens it
    NoHelpPage, // neither file can be shown and the page is missing
};

// Opens the program's .chm file when it exists and the desktop has a viewer
// that starts for it, else the help page in the desktop's browser.
HelpShown OpenHelp(Launcher &launcher, const QString &chm, const QString &page);

// What a window tells the user when OpenHelp showed nothing; empty when it
// showed something.
QString HelpFailureText(HelpShown shown, const QString &page);

} // namespace platform
