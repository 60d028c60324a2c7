#pragma once
// The settings window (設定): the editor's option, the notifier's option
// and data folder, where the notifier program is, and a run of the notifier for a date of the
// user's choice, so that the entered data can be checked. The date goes to
// the notifier through its own settings (section "tannyugamen"), which it
// takes once at its next start.
//
// The procedures work on what the controls hold (F3::Controls) and run
// without a window; the window Form3 copies its controls into that record,
// runs them and shows the record again.

#include "Dialogs.h"
#include "Module2.h"
#include "RecordStore.h"
#include "Twips.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
struct Launcher;
}

namespace editor {

namespace F3 {

// The notifier's program file as this platform names it.
extern const QString NotifierFile;

struct Controls {
    uint8_t Check1 = 0; // Check1(0): the notifier opens no window when nothing is due
    uint8_t Check2 = 0; // Check2(0): a record selected in the list is shown in the panes
    // 0 the date to show, 1 the full path of the notifier program, 2 the
    // data folder.
    std::array<QString, 3> Text1;
    // The data folder when none is set, as the window opened: kept unset
    // while Text1(2) shows it.
    QString DataFolderInEffect;
};

// The notifier's option: loaded into Check1(0), stored from it.
void ktSY(Module2::Services &sv, Controls &c);
void ktSH(Module2::Services &sv, const Controls &c);
// The editor's option: loaded into Check2(0), stored from it.
void dnSY(Module2::Services &sv, Controls &c);
void dnSH(Module2::Services &sv, const Controls &c);

// Today's date (2003/1/6) into Text1(0), the stored notifier path into
// Text1(1); where none is stored, the notifier beside the editor, whose
// folder (with its closing separator) is given. The data folder into
// Text1(2): the stored one, else the one in effect.
void kttkSS(Module2::Services &sv, Controls &c, const QString &editorFolder);

// Stores the data folder of Text1(2); an empty box sets none, and the
// folder in effect while none is set leaves it so.
void dfSH(Module2::Services &sv, const Controls &c);

// Lets the user pick the notifier program, starting at path; a name that
// is no file is refused and the dialog shown again. Returns path unchanged
// when the user cancels.
QString KTfnS(Module2::Services &sv, Dialogs &dialogs, const QString &path);

// 0 参照: the picked path into Text1(1) and the store. 1 実行: kyoutans2_Click.
// 2 参照 of the data folder: the picked folder into Text1(2) and the store.
void Command1_Click(Module2::Services &sv, Dialogs &dialogs, platform::Launcher &launcher, Controls &c,
                    int index);

// Runs the notifier for the date in Text1(0), after asking: hands the date
// over and starts the program at Text1(1) in its own folder.
void kyoutans2_Click(Module2::Services &sv, Dialogs &dialogs, platform::Launcher &launcher, Controls &c);

// 0 OK and 2 更新 store both options and the data folder. Returns whether the window closes
// (OK and キャンセル).
bool Command2_Click(Module2::Services &sv, const Controls &c, int index);

} // namespace F3

// The window. The main window shows it modally (exec()); it opens at its
// stored place with its controls filled in, and stores its place however
// it is closed.
class Form3 : public QDialog {
    Q_OBJECT
public:
    Form3(Module2::Services &sv, const RecordStore &store, Dialogs &dialogs, platform::Launcher &launcher,
          QWidget *parent = nullptr);

protected:
    void done(int result) override;

private:
    void Form_Load();
    void Form_Unload();
    void Command1_Click(int index);
    void Command2_Click(int index);
    // The controls into the record, and back after a procedure.
    void take();
    void display();
    int twips(double n) const;

    Module2::Services &sv;
    const RecordStore &store;
    Dialogs &dialogs;
    platform::Launcher &launcher;
    F3::Controls controls;
    WindowPlace place{Module2::Setting::F3Top, Module2::Setting::F3Left};

    std::array<QGroupBox *, 4> Frame1{};
    std::array<QCheckBox *, 1> Check1{};
    std::array<QCheckBox *, 1> Check2{};
    std::array<QLabel *, 4> Label1{};
    QLabel *Label2 = nullptr;
    std::array<QLineEdit *, 3> Text1{};
    std::array<QPushButton *, 3> Command1{};
    std::array<QPushButton *, 3> Command2{};
};

} // namespace editor
