#pragma once
// The editor's main window: the two input panes with their date pickers, the
// command buttons, the record list with its status line, and the menus. It
// owns the services, the record store and the pane and menu states. An event
// copies what the user typed into the states, runs its procedure over them
// (Panes.h) and shows the states again. The controls are built at their
// places by Form1Layout.h and the record list reads its lines through
// RecordLines.h; the window itself connects them, moves the focus, and runs
// start-up and closing.

#include "Module2.h"
#include "Panes.h"
#include "RecordStore.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace platform {
struct Launcher;
} // namespace platform

namespace editor {

struct Dialogs;
class Form2;
class Form4;
class RecordLines;
struct Form1Controls;

// The window's place and outer size in twips, as section "F1" keeps them.
struct FormGeometry {
    double Top = 100;
    double Left = 100;
    double Height = 4860;
    double Width = 8385;
    bool operator==(const FormGeometry &) const = default;
};

// The geometry to open with: the stored one, or the first-start one when the
// stored one leaves the title bar on no screen (screens in twips) or makes
// the window too small for its input area.
FormGeometry StartGeometry(const FormGeometry &stored, const QList<QRectF> &screens);

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // The services come with their settings store and clock; the dialogs and
    // the launcher belong to the caller and outlive the window.
    Form1(Module2::Services services, Dialogs &dialogs, platform::Launcher &launcher);
    ~Form1() override;

    // The start-up sequence: the program folder and the command line the
    // editor was started with ("FILE,NAME", or empty).
    void Form_Load(const QString &programFolder, const QString &commandLine);
    // The end of the session with nobody to answer (SIGTERM, a log-out that
    // allows no questions), at any moment, a message open or not: unsaved
    // records go to a recovery file, the window's settings are written and
    // the window closes; a start still under way goes no further.
    void EndSession();
    // Whether the window has been closed for good (its close sequence ran).
    bool Ended() const { return unloaded; }

    // 終了 (0), or a close that asks whether to delete the editor's settings (1).
    void syuryou_Click(int index);
    // ヘルプ: the help file, else the help page, else a message naming it.
    void helpH_Click();
    // バージョン情報 in the message dialog.
    void bajiyon_Click();
    // 設定画面: the settings window, modal.
    void settei_Click();
    // Opens (or raises) the developer view.
    void testhyouji_Click();
    // 検索: unselects the list and opens (or raises) the search window.
    void tyusitu_Click();

    // The states the procedures run over (see Panes.h).
    Module2::Services sv;
    RecordStore store;
    PaneState pane;
    MenuState menu;
    // 1: the close asks whether to delete the editor's settings.
    uint8_t DeleteRegistryOnExit = 0;
    // The normal window's place and size, as it is stored when the window closes.
    FormGeometry Form;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Connects the controls' signals and mouse and key hooks to the procedures.
    void connectEvents();
    // Routes the field's focus and key events through eventFilter.
    void watch(QWidget *field);

    // The first screen: pickers parked, developer menu hidden, person pane shown.
    void SyokiGamen1();
    // The window's size in pixels, menu bar included, for an outer size in twips.
    QSize sizeFor(double width, double height) const;
    // The outer width and height in twips of a window size in pixels.
    QSizeF outerOf(const QSize &size) const;
    // Moves and sizes the window to Form.
    void applyGeometry();
    // Fits the record list and the status line to the window's size.
    void Form_Resize();
    // Before closing: closes the search window and asks about unsaved
    // changes; false when the close is cancelled.
    bool Form_QueryUnload();
    // Stores the folders and the geometry and, after syuryou(1), asks whether
    // to delete the settings; false when the close is cancelled.
    bool Form_Unload();
    // Opens FILE and searches for NAME when started with "FILE,NAME".
    void openAtStart(const QString &commandLine);

    // Copies what the user can change in the controls into the states.
    void take();
    // Shows the states in the controls.
    void render();
    // Runs a procedure between take() and render(), then moves the focus
    // where an input check asked for it.
    template <typename Body>
    void run(Body &&body);
    // Runs a command of a menu or a button, trapped under its location tag,
    // then refreshes menus and counters (HyoujiM), shows the states again
    // and has the developer view, when it is open, list again.
    template <typename Body>
    void runCommand(const QString &tag, Body &&body);

    // A field gains (in) or loses the focus: runs its GotFocus or LostFocus.
    void focusChanged(QWidget *field, bool in);
    // A name typed into Text2(index): refuses a character a data file cannot
    // store, else takes the text into the pane.
    void nameEdited(int index, const QString &typed);
    // 新規, 追加, 書換 or 削除, from a button, Enter or a menu.
    void editCommand(const QString &tag, int16_t command);
    // Takes over the entry of the field being edited as leaving it does;
    // false when the entry was refused (the cursor then stays in it).
    bool leaveEntry();
    // The field 次へ moves to: the birth date, or the event's first input
    // that its rule shows.
    QWidget *firstDateField() const;
    // Enter: clicks the pane's default button (次へ, 追加 or a picker's ○).
    void pressDefault();
    // A mouse button pressed in the list: the commands follow the selection.
    void List1_MouseDown();
    // A mouse button let go in the list: shows the line, or pops up 編集.
    void List1_MouseUp(Qt::MouseButton button, const QPoint &globalPos);
    // Copies the list view's selection into the store.
    void mirrorSelection();

    // The questions and file dialogs, and the starter of other programs.
    Dialogs &dialogs;
    platform::Launcher &launcher;
    // The developer view while it is open; it deletes itself when closed.
    QPointer<Form2> developerView;
    // The search window while it is open; it deletes itself when closed.
    QPointer<Form4> search;

    // The field whose GotFocus ran last; only it runs LostFocus.
    QWidget *focused = nullptr;
    // Set while render() fills the controls, so their signals run nothing.
    bool rendering = false;
    // Set when an input check sent the focus back to the entry it corrected.
    bool entryCorrected = false;
    // Set once the close sequence has run.
    bool unloaded = false;
    // Set once the start has read the folders and the window's geometry.
    bool started = false;
    // The lists the combo boxes show, so render() refills only what changed.
    std::array<QStringList, 14> shownLists;
    QStringList shownCombo2;
    // The controls at their layout places (Form1Layout.h).
    std::unique_ptr<Form1Controls> ui;
    // The record list's model, reading the lines in sight from the store.
    RecordLines *listLines = nullptr;
};

} // namespace editor
