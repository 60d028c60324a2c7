#pragma once
// The editor's main window: the two input panes with their date pickers, the
// command buttons, the record list with its status line, and the menus. It
// owns the services, the record store and the pane and menu states. An event
// copies what the user typed into the states, runs its procedure over them
// (Panes.h) and shows the states again; the window itself only places the
// controls, moves the focus, and runs start-up and closing.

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

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
struct Launcher;
} // namespace platform

namespace editor {

struct Dialogs;
class Form2;
class Form4;
class RecordLines;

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

    void syuryou_Click(int index);
    void helpH_Click();
    void bajiyon_Click();
    void settei_Click();
    void testhyouji_Click();
    void tyusitu_Click();

    Module2::Services sv;
    RecordStore store;
    PaneState pane;
    MenuState menu;
    uint8_t DeleteRegistryOnExit = 0;
    // The normal window's place and size, as it is stored when the window closes.
    FormGeometry Form;

    std::array<QRadioButton *, 2> Option1{};
    // 0 person pane, 1 event pane, 2 full picker, 3 month/day picker.
    std::array<QGroupBox *, 4> Frame1{};
    // 0 the shift panel, 1 the week panel.
    std::array<QFrame *, 2> Picture1{};
    std::array<QLineEdit *, 6> Text2{};
    std::array<QComboBox *, 14> Combo1{};
    QComboBox *Combo2 = nullptr;
    std::array<QCheckBox *, 3> Check1{};
    std::array<QCheckBox *, 5> Check2{};
    std::array<QCheckBox *, 3> Check3{};
    std::array<QPushButton *, 4> Command1{};
    std::array<QPushButton *, 4> Command2{};
    // 0 新規, 1 追加, 2 書換, 4 次へ; this window has no Command3(3).
    std::array<QPushButton *, 5> Command3{};
    // The labels that lock with the fields they name.
    std::array<QLabel *, 4> Label1{};
    std::array<QLabel *, 4> Label2{};
    std::array<QListView *, 2> List1{};
    QLabel *Label4 = nullptr;

    QMenu *f1 = nullptr, *nn1 = nullptr, *st1 = nullptr, *hlp1 = nullptr;
    QAction *sakujoSubete = nullptr, *nbhyouji = nullptr, *sentakutrikesi = nullptr, *narabikae = nullptr,
            *tyusitu = nullptr, *settei = nullptr, *testhyouji = nullptr, *helpH = nullptr, *bajiyon = nullptr;
    std::array<QAction *, 2> hiraku11{};
    std::array<QAction *, 3> Hozon3{};
    std::array<QAction *, 2> syuryou{};
    std::array<QAction *, 2> modosusumu{};
    std::array<QAction *, 4> henyuM{};

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildPanes();
    void buildPickers();
    void buildMenus();
    void connectEvents();
    void watch(QWidget *field);

    void SyokiGamen1();
    QSize sizeFor(double width, double height) const;
    QSizeF outerOf(const QSize &size) const;
    void applyGeometry();
    void Form_Resize();
    bool Form_QueryUnload();
    bool Form_Unload();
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

    void focusChanged(QWidget *field, bool in);
    void nameEdited(int index, const QString &typed);
    void editCommand(const QString &tag, int16_t command);
    // Takes over the entry of the field being edited as leaving it does;
    // false when the entry was refused (the cursor then stays in it).
    bool leaveEntry();
    // The field 次へ moves to: the birth date, or the event's first input
    // that its rule shows.
    QWidget *firstDateField() const;
    void pressDefault();
    void List1_MouseDown();
    void List1_MouseUp(Qt::MouseButton button, const QPoint &globalPos);
    void mirrorSelection();

    Dialogs &dialogs;
    platform::Launcher &launcher;
    // The developer view while it is open; it deletes itself when closed.
    QPointer<Form2> developerView;
    QPointer<Form4> search;

    // The field whose GotFocus ran last; only it runs LostFocus.
    QWidget *focused = nullptr;
    bool rendering = false;
    // Set when an input check sent the focus back to the entry it corrected.
    bool entryCorrected = false;
    bool unloaded = false;
    // Set once the start has read the folders and the window's geometry.
    bool started = false;
    std::array<QStringList, 14> shownLists;
    QStringList shownCombo2;
    RecordLines *listLines = nullptr;
};

} // namespace editor
