#pragma once
// The notifier's window: the result list, its menus, the automatic exit,
// the start sound, the sizing of list and window, the editor start, help
// and version. It owns the run state and drives the run cycle over it.

#include "RunState.h"
#include "WindowRules.h"
#include "tanjyoubiLayout.h"

#include <QMainWindow>
#include <QMessageBox>

#include <cstdint>

namespace platform {
struct Launcher;
struct SoundPlayer;
} // namespace platform

namespace notifier {

class tanjyoubi : public QMainWindow {
    Q_OBJECT
public:
    // The state comes with its settings store and clock; the launcher and
    // the sound player belong to the caller and outlive the window.
    tanjyoubi(RunState state, platform::Launcher &launcher, platform::SoundPlayer &sound);
    ~tanjyoubi() override;

    // The start-up sequence over the program folder. True when the window is
    // shown; false when it closed again (nothing to show, or a scan error),
    // after the shutdown sequence ran.
    bool Form_Load(const QString &programFolder, const QString &dataFolder);

    // Plays the sound the results call for, at the first window only and
    // when the sound option is on.
    void PlayResultSound();
    // Sizes the list to its lines and the window to the list.
    void FitListHeight();
    // Lays the list out in the window's size; a wide list gets a larger font.
    void Form_Resize();
    // バージョン情報: the name, version and, on its 場所 line, the data folder.
    void ShowVersionInfo();
    // The end of the session (a log-out, SIGTERM, SIGINT or SIGHUP): the
    // window closes as its close box would close it, with nobody there to
    // answer; a box still waiting for its answer closes unanswered.
    void EndSession();

    // A click in the list stops the countdown; a right-click pops up ファイル.
    void List1_MouseUp(Qt::MouseButton button, const QPoint &globalPos);
    // One second of the countdown in the caption; the window closes at 20.
    // It waits while a message box is open, and stops with automatic exit off.
    void Timer1_Timer();
    // 過去の一週間を表示: appends the seven days before (sized once).
    void mm02_Click();
    // 入力ソフトを起動する。: starts the editor on the selected line's file and name.
    void nyusoft_Click();
    // 終了 (0), or レジストリを削除して終了 (1), which forgets every setting.
    void mm06_Click(int index);
    // ヘルプの表示: the help file, else the help page, else a message naming it.
    void mm09_Click();
    // バージョン情報.
    void mm08_Click();

    // Layout numbers, twips to pixels and back at the window's logical DPI.
    int twips(double n) const;
    double toTwips(int px) const;

    // The run state, for tests.
    const RunState &State() const { return st; }
    int16_t TickCount = 0;     // seconds of the countdown gone
    uint8_t DeleteOnExit = 0;  // 1: forget the settings at shutdown

    // The window's frame and the list in twips, as the sizing rules set them.
    double FormTop = 0, FormLeft = 0, FormWidth = 0, FormHeight = 0;
    double ListWidth = 0, ListHeight = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The controls at their places (tanjyoubiLayout.h).
    tanjyoubiControls ui;

    // Connects the controls' signals and the list's clicks to the procedures.
    void connectEvents();
    // Fits the list to its lines, shows the window and starts the countdown.
    void ShowWindow();
    // Appends to the list the result lines it does not show yet.
    void mirrorList();
    // Sizes the window to FormWidth and FormHeight and lays the list out in it.
    void applyFormSize();
    // Says why the scan stopped, then shuts down and closes.
    void scanFailed(const QString &message);
    // The shutdown sequence, once: stops the countdown and the sound, shows
    // the test statistics, and stores the window, the options and the counter.
    void Form_Unload();
    // A message box owned by the window, with its line ends made plain.
    void message(const QString &text, const QString &title, QMessageBox::Icon icon);

    // The run state the run cycle works on.
    RunState st;
    // Starts the editor and opens help; plays the start sound.
    platform::Launcher &launcher;
    platform::SoundPlayer &MMControl1;
    // Set once the past week has sized the list, so it is sized only once.
    bool PastWeekSized = false;
    // Set once the shutdown sequence has run.
    bool unloaded = false;
    // Set at the end of the session: no box waits for an answer.
    bool sessionEnding = false;
};

} // namespace notifier
