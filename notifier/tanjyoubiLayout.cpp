/*
 * Fills a window with its result list, one-second timer and menus, and hands back plain pointers
 * to them. The central widget comes first because the list is its child; the menus go into the
 * window's own menu bar. Qt's parent tree under the window owns every object, so the returned
 * struct frees nothing and its pointers are good only while the window lives. Each control also
 * gets an object name, by which findChild can reach it.
 */
#include "tanjyoubiLayout.h"

#include "Fonts.h"

#include <QActionGroup>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

namespace notifier {

namespace {

const QString kListFont = QStringLiteral("ＭＳ 明朝");

// The menu becomes the action's parent and deletes it with itself, so callers keep the pointer
// without owning it.
QAction *action(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QMenu *menu(QMenuBar *bar, const QString &name, const QString &caption)
{
    QMenu *m = bar->addMenu(caption);
    m->setObjectName(name);
    return m;
}

void buildMenus(tanjyoubiControls &c, QMainWindow &window)
{
    QMenuBar *bar = window.menuBar();
    c.mm01 = menu(bar, QStringLiteral("mm01"), QStringLiteral("ファイル"));
    c.mm02 = action(c.mm01, QStringLiteral("mm02"), QStringLiteral("過去の一週間を表示"));
    c.nyusoft = action(c.mm01, QStringLiteral("nyusoft"), QStringLiteral("入力ソフトを起動する。"));
    c.mm01->addSeparator()->setObjectName(QStringLiteral("mm05"));
    const QString mm06Captions[2] = {QStringLiteral("終了"), QStringLiteral("レジストリを削除して終了")};
    // The index picks the item's meaning: mm06_0 only ends, mm06_1 also forgets the settings, as
    // mm06_Click tells them apart.
    for (int i = 0; i < 2; ++i)
        c.mm06[i] = action(c.mm01, QStringLiteral("mm06_%1").arg(i), mm06Captions[i]);
    // Esc and Ctrl+Q close the window as 終了 does.
    c.mm06[0]->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::Key_Escape)});

    c.mm041 = menu(bar, QStringLiteral("mm041"), QStringLiteral("設定"));
    // The fifth is this program's own: a 29 February on 1 March of a common year.
    const QString mm04Captions[5] = {QStringLiteral("該当するデータが無いときに表示しない。"),
                                     QStringLiteral("音楽を鳴らす。"), QStringLiteral("祝祭日を知らせる。"),
                                     QStringLiteral("自動的に終了する。"),
                                     QStringLiteral("2月29日は平年に3月1日とする")};
    for (int i = 0; i < 5; ++i) {
        c.mm04[i] = action(c.mm041, QStringLiteral("mm04_%1").arg(i), mm04Captions[i]);
        c.mm04[i]->setCheckable(true);
    }
    c.ongaku0 = c.mm041->addMenu(QStringLiteral("表示に対する音楽"));
    c.ongaku0->setObjectName(QStringLiteral("ongaku0"));
    // A QActionGroup is exclusive by default: checking one choice unchecks the other three. None
    // is checked yet, and the window as parent keeps the group alive after this function returns.
    auto *choices = new QActionGroup(&window);
    const QString ongakuCaptions[4] = {QStringLiteral("誕生重視"), QStringLiteral("誕生優先"),
                                       QStringLiteral("予定優先"), QStringLiteral("予定重視")};
    for (int i = 0; i < 4; ++i) {
        c.ongaku1[i] = action(c.ongaku0, QStringLiteral("ongaku1_%1").arg(i), ongakuCaptions[i]);
        c.ongaku1[i]->setCheckable(true);
        choices->addAction(c.ongaku1[i]);
    }

    c.mm07 = menu(bar, QStringLiteral("mm07"), QStringLiteral("ヘルプ"));
    c.mm09 = action(c.mm07, QStringLiteral("mm09"), QStringLiteral("ヘルプの表示"));
    c.mm08 = action(c.mm07, QStringLiteral("mm08"), QStringLiteral("バージョン情報"));
}

} // namespace

tanjyoubiControls BuildTanjyoubiControls(QMainWindow &window)
{
    platform::RegisterFontSubstitutes();
    // The window owns this widget and deletes it when another replaces it, which would take List1
    // along.
    window.setCentralWidget(new QWidget(&window));
    tanjyoubiControls c;

    c.List1 = new QListWidget(window.centralWidget());
    c.List1->setObjectName(QStringLiteral("List1"));
    c.List1->setFont(QFont(kListFont));
    // Each line carries its data file and name far out to the right; the
    // list shows only its start, with no scroll bar to reach the rest.
    c.List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this, Qt would end each cut-off line with an ellipsis.
    c.List1->setTextElideMode(Qt::ElideNone);

    c.Timer1 = new QTimer(&window);
    c.Timer1->setObjectName(QStringLiteral("Timer1"));
    // Sets only the interval; no tick comes until start() is called.
    c.Timer1->setInterval(1000);

    buildMenus(c, window);
    return c;
}

} // namespace notifier
