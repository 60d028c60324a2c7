// The window program, loaded by ヨミカネ only when a window is to be shown, so
// that a run from a terminal loads none of the window system, sound and
// multimedia libraries.

#include "Desktop.h"
#include "FileName.h"
#include "Fonts.h"
#include "Launcher.h"
#include "SessionEnd.h"
#include "SoundPlayer.h"
#include "tanjyoubi.h"

#include <QApplication>
#include <QDir>

// The window over the data folder, or over the folder given.
extern "C" Q_DECL_EXPORT int yomikaneWindowMain(int argc, char **argv, const char *dataFolder)
{
    // The fonts' configuration is read while the toolkit starts.
    std::jthread fonts = platform::ReadFontConfiguration();
    QApplication app(argc, argv);
    platform::ShowAsDesktopProgram(notifier::kDesktopEntry);
    const QString programFolder = QCoreApplication::applicationDirPath();
    // Whole, so that the file path handed to the editor holds anywhere;
    // without one, the data folder the settings choose.
    const QString folder = dataFolder ? QDir(platform::FileName::Decode(dataFolder)).absolutePath() : QString();
    platform::DesktopLauncher launcher;
    platform::SystemSoundPlayer sound;
    fonts.join();
    notifier::tanjyoubi window(notifier::RunState{}, launcher, sound);
    // A log-out or a signal closes the window as its close box does; a
    // signal during the start waits in its pipe for the first event loop,
    // the main one or that of a box the start shows. A session that ends
    // before the main loop runs never starts it: quit() would be lost there.
    bool ended = false;
    const auto endSession = [&window, &ended] {
        ended = true;
        window.EndSession();
        QCoreApplication::quit();
    };
    platform::OnEndRequest(&app, endSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, endSession);
    if (!window.Form_Load(programFolder, folder) || ended)
        return 0;
    return app.exec();
}
