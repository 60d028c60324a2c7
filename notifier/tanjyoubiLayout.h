#pragma once
// The notifier's window's controls: the result list, the countdown and the
// menus with their keys. Building them runs nothing; the window connects
// them to its procedures.

#include <array>

class QAction;
class QListWidget;
class QMainWindow;
class QMenu;
class QTimer;

namespace notifier {

// The controls by the names the layout gives them.
struct tanjyoubiControls {
    // The result list.
    QListWidget *List1 = nullptr;
    // The countdown, one tick a second.
    QTimer *Timer1 = nullptr;
    // ファイル, 設定, its sound submenu 表示に対する音楽, and ヘルプ.
    QMenu *mm01 = nullptr, *mm041 = nullptr, *ongaku0 = nullptr, *mm07 = nullptr;
    // 過去の一週間を表示, 入力ソフトを起動する。, バージョン情報, ヘルプの表示.
    QAction *mm02 = nullptr, *nyusoft = nullptr, *mm08 = nullptr, *mm09 = nullptr;
    // 終了 and レジストリを削除して終了.
    std::array<QAction *, 2> mm06{};
    // The five options of 設定, checkable.
    std::array<QAction *, 5> mm04{};
    // The four sound rules, one of them checked.
    std::array<QAction *, 4> ongaku1{};
};

// Builds the list in the window's client area (its central widget), the
// countdown, and the menus in its menu bar.
tanjyoubiControls BuildTanjyoubiControls(QMainWindow &window);

} // namespace notifier
