#pragma once
// The search window (検索), shown modeless above the main window that owns
// it (a tool window, so a click in the main window leaves it in view): the kinds
// of person dates and event rules to look at, a part of the name, and the
// お知らせ, 予告日数 and データ filters, each a check box with its two
// options. 次を検索 selects the next matching line of the main window's list,
// 全て every matching line, 閉じる closes the window. The search itself is
// F4's procedures over the window's SearchState (Search.h).

#include "Dialogs.h"
#include "Module2.h"
#include "RecordStore.h"
#include "Search.h"
#include "Twips.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace editor {

// The main window makes it with `new`, sets Qt::WA_DeleteOnClose, connects
// selectionChanged and shows it; it closes it when it closes itself. The
// window opens at its stored place and stores its place when closed.
class Form4 : public QWidget {
    Q_OBJECT
public:
    Form4(Module2::Services &sv, RecordStore &store, Dialogs &dialogs, QWidget *parent = nullptr);

    // Called after a search, which may have changed the list selection, with
    // the line 次を検索 selected (to be brought into view), else -1.
    std::function<void(int32_t line)> selectionChanged;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void Check1_Click();
    void Command1_Click(int index);
    // The controls into the state, and back after a procedure.
    void take();
    void display();
    int twips(double n) const;

    Module2::Services &sv;
    RecordStore &store;
    Dialogs &dialogs;
    F4::SearchState state;
    WindowPlace place{Module2::Setting::F4Top, Module2::Setting::F4Left};

    std::array<QLabel *, 2> Label1{};
    std::array<QCheckBox *, F4::Boxes> Check1{};
    QLineEdit *Text1 = nullptr;
    std::array<QFrame *, 3> Picture1{};
    std::array<QRadioButton *, 2> Option1{};
    std::array<QRadioButton *, 2> Option2{};
    std::array<QRadioButton *, 2> Option3{};
    std::array<QPushButton *, 3> Command1{};
};

} // namespace editor
