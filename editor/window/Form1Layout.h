#pragma once
// The main window's controls at their layout places, in twips: the two input
// panes, the date pickers, the command buttons, the record list with its
// status line, and the menus with their keys. Building them runs nothing;
// the window connects them to its procedures.

#include <QListView>
#include <QMouseEvent>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QRadioButton;

namespace editor {

// The window's borders take 120 twips of its outer width (8385 around a
// client area 8265 wide); title bar, borders and menu bar 700 of its height.
constexpr double kFrameWidth = 120;
constexpr double kFrameHeight = 700;
// The input area: the panes and the command buttons under them.
constexpr double kInputRight = 3495;
constexpr double kInputBottom = 4095;

// A control whose mouse-up runs after its own handling of the release, so
// that a check box has toggled and an option has been chosen by then.
template <typename Base>
class MouseUp : public Base {
public:
    using Base::Base;
    std::function<void()> onMouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        Base::mouseReleaseEvent(e);
        if (onMouseUp)
            onMouseUp();
    }
};

// The record list: its mouse-down and mouse-up run after the list has taken
// the click into its selection. The right button leaves the selection alone;
// it opens the 編集 menu.
class RecordList : public QListView {
public:
    using QListView::QListView;
    std::function<void()> onMouseDown;
    std::function<void(Qt::MouseButton, const QPoint &)> onMouseUp;
    // After a key the list has handled: whether it changed the selection.
    std::function<void(bool)> onKey;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

// The controls by the names the layout gives them (objectName Name_i).
struct Form1Controls {
    // Option1: 個人情報 and 予定.
    std::array<MouseUp<QRadioButton> *, 2> Option1{};
    // 0 person pane, 1 event pane, 2 full picker, 3 month/day picker.
    std::array<QGroupBox *, 4> Frame1{};
    // 0 the shift panel, 1 the week panel.
    std::array<QFrame *, 2> Picture1{};
    // 0 birth, 1 death, 2 wedding, 3 the event's date, 4 氏名, 5 内容名.
    std::array<QLineEdit *, 6> Text2{};
    // 0–2 the person's notice days (rows as Text2), 3 the event's, 4 the day
    // list, 5 前日/後日, 6 the weekday list, 7 the month, 8–11 era, year,
    // month and day of the full picker, 12–13 month and day of the other.
    std::array<QComboBox *, 14> Combo1{};
    // 判断の内容: the event's rule.
    QComboBox *Combo2 = nullptr;
    // 土曜日, 日曜日, 祝祭日 of the shift panel.
    std::array<QCheckBox *, 3> Check1{};
    // 毎週 and 第1週–第4週 of the week panel.
    std::array<MouseUp<QCheckBox> *, 5> Check2{};
    // The person's three notice options.
    std::array<QCheckBox *, 3> Check3{};
    // ▼ beside each date field: opens a picker.
    std::array<QPushButton *, 4> Command1{};
    // ○ and × of the full picker (0, 1) and of the month/day picker (2, 3).
    std::array<QPushButton *, 4> Command2{};
    // 0 新規, 1 追加, 2 書換, 4 次へ; this window has no Command3(3).
    std::array<QPushButton *, 5> Command3{};
    // The labels that lock with the fields they name.
    std::array<QLabel *, 4> Label1{};
    std::array<QLabel *, 4> Label2{};
    // 0 the record list (a RecordList), 1 its never shown sister.
    std::array<QListView *, 2> List1{};
    // The status line under the list.
    QLabel *Label4 = nullptr;

    // The menus ファイル (f1), 編集 (nn1), 設定 (st1), ヘルプ (hlp1) and their actions.
    QMenu *f1 = nullptr, *nn1 = nullptr, *st1 = nullptr, *hlp1 = nullptr;
    QAction *sakujoSubete = nullptr, *nbhyouji = nullptr, *sentakutrikesi = nullptr, *narabikae = nullptr,
            *tyusitu = nullptr, *settei = nullptr, *testhyouji = nullptr, *helpH = nullptr, *bajiyon = nullptr;
    std::array<QAction *, 2> hiraku11{};
    std::array<QAction *, 3> Hozon3{};
    std::array<QAction *, 2> syuryou{};
    std::array<QAction *, 2> modosusumu{};
    std::array<QAction *, 4> henyuM{};
};

// Sets the window's font and builds its controls in its client area (the
// central widget) and its menus in its menu bar.
Form1Controls BuildForm1Controls(QMainWindow &window);

} // namespace editor
