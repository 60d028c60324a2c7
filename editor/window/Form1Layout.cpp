/*
 * Creates the main window's widgets at fixed places given in twips and returns pointers to them,
 * so that the window can connect and fill them. BuildForm1Controls sets the font and the central
 * widget, then fills one Form1Controls in three steps: panes with the command buttons and the
 * list, pickers, and menus last, because the delete command is also attached to the finished list.
 * Inputs that replace one another are built on the same spot, so what is in sight depends on which
 * of them are later moved aside. The record list's event handlers pass mouse and key input on
 * through hooks, after the base list view has had its turn.
 */
#include "Form1Layout.h"

#include "Colours.h"
#include "Fonts.h"
#include "Panes.h"
#include "Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace editor {

namespace {

// The window's face is proportional and is inherited by child widgets; the list sets the
// fixed-pitch one for itself.
const QString kWindowFont = QStringLiteral("ＭＳ Ｐゴシック");
const QString kListFont = QStringLiteral("ＭＳ ゴシック");

// Places a control by its twips: Left, Top, Width, Height; a label without
// a size takes the size of its caption.
struct Placer {
    // Only a reference, handed on to PlaceControl with each control, so a Placer must not outlive
    // the window it was made for.
    const QWidget &window;

    // The new widget belongs to its Qt parent, so the pointers kept in Form1Controls own nothing
    // and go stale with the window. Left and top count from the parent's corner: a field at 120,
    // 240 in a pane moves along with that pane.
    template <typename W>
    W *make(QWidget *parent, const QString &name, int left, int top, int width, int height) const
    {
        auto *w = new W(parent);
        PlaceControl(window, w, name, {double(left), double(top), double(width), double(height)});
        return w;
    }
    // A width of 0 also discards the height. The size is measured once, here, and does not follow
    // a later setText, so labels whose text comes later, such as Label1_3 and Label4, are built
    // with an explicit size.
    QLabel *label(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width = 0,
                  int height = 0) const
    {
        auto *l = make<QLabel>(parent, name, left, top, width, height);
        l->setText(caption);
        // Has to follow setText, because sizeHint() measures the current caption in the font
        // inherited from the parent.
        if (width == 0)
            l->resize(l->sizeHint());
        return l;
    }
    QLineEdit *text(QWidget *parent, int index, int left, int top, int width) const
    {
        return make<QLineEdit>(parent, ControlName("Text2", index), left, top, width, 270);
    }
    // The combo is built without items. A non-editable one allows only a choice from its list; an
    // editable one also takes typed text, which may match no item, so whoever reads it has to
    // check the text.
    QComboBox *combo(QWidget *parent, const QString &name, bool editable, int left, int top, int width) const
    {
        auto *c = make<QComboBox>(parent, name, left, top, width, 300);
        if (editable) {
            c->setEditable(true);
            // What is typed stays as typed: no item is added and none completes it.
            c->setInsertPolicy(QComboBox::NoInsert);
            // Works only after setEditable(true): that call creates the line edit together with a
            // default completer, and without a line edit setCompleter() does nothing.
            c->setCompleter(nullptr);
        }
        return c;
    }
    // Box is named by the caller, so check boxes, radio buttons and their MouseUp variants share
    // this one path and come back as their exact type.
    template <typename Box>
    Box *check(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width) const
    {
        auto *b = make<Box>(parent, name, left, top, width, 255);
        b->setText(caption);
        return b;
    }
    // Without a toolTip argument the empty string is set, and Qt then shows no tip.
    QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                        int height, const QString &toolTip = QString()) const
    {
        auto *b = make<QPushButton>(parent, name, left, top, width, height);
        b->setText(caption);
        b->setToolTip(toolTip);
        return b;
    }
    QGroupBox *frame(QWidget *parent, int index, const QString &caption, int left, int top, int width, int height,
                     uint32_t colour) const
    {
        auto *f = make<QGroupBox>(parent, ControlName("Frame1", index), left, top, width, height);
        f->setTitle(caption);
        paint(f, colour);
        return f;
    }
};

// Index 0 is the person pane and 1 the event pane, for the option buttons, frames, captions and
// colours alike. Both frames are created at 100, 480, the second above the first, so one has to be
// moved away before the other can be used.
void buildPanes(Form1Controls &c, const Placer &at, QWidget *client)
{

    const QString optionCaptions[2] = {QStringLiteral("個人情報"), QStringLiteral("予定")};
    const QString frameCaptions[2] = {QStringLiteral("　個人情報の作成　"), QStringLiteral("　予定の作成　")};
    const int optionLefts[2] = {360, 1800};
    const uint32_t paneColours[2] = {kLightCyan, kLightGreen};
    for (int i = 0; i < 2; ++i) {
        auto *option = at.check<MouseUp<QRadioButton>>(client, ControlName("Option1", i), optionCaptions[i],
                                                        optionLefts[i], 120, 1095);
        // The option carries the colour of the pane it selects.
        paint(option, paneColours[i]);
        c.Option1[i] = option;
        // Both panes share one place; the one not chosen lies 20000 twips to the left.
        c.Frame1[i] = at.frame(client, i, frameCaptions[i], 100, 480, 3375, 3135, paneColours[i]);
    }

    // The person pane, its date rows drawn in the order birth, wedding, death.
    QWidget *person = c.Frame1[0];
    c.Label2[0] = at.label(person, QStringLiteral("Label2_0"), QStringLiteral("氏名"), 120, 240);
    c.Text2[4] = at.text(person, 4, 600, 240, 2535);
    // The stored numbering differs from the order on screen. row is the index in Text2, Command1,
    // Check3 and Combo1, where death is 1 and wedding 2; label is the index of the caption in
    // Label1; suffix only numbers the name of the label behind the day count. The wedding entry
    // {2, 1, 18, 1560} thus gives Text2[2] and Label1[1] at top 1560.
    struct PersonRow {
        int row, label, suffix, top;
        QString caption, notice;
    };
    const PersonRow rows[3] = {
        {0, 0, 17, 720, QStringLiteral("誕生"), QStringLiteral("誕生日のお知らせ")},
        {2, 1, 18, 1560, QStringLiteral("結婚"), QStringLiteral("記念日のお知らせ")},
        {1, 2, 19, 2400, QStringLiteral("死去"), QStringLiteral("命日のお知らせ")},
    };
    // Each entry takes two lines, the date at top and the notice 360 twips lower; the next entry
    // starts 840 after the last. For death that is 2400 and 2760, and its combo ends at 2760 + 300
    // = 3060, just inside the pane's height of 3135.
    for (const PersonRow &r : rows) {
        c.Label1[r.label] = at.label(person, ControlName("Label1", r.label), r.caption, 120, r.top);
        c.Text2[r.row] = at.text(person, r.row, 600, r.top, 1215);
        c.Command1[r.row] = at.button(person, ControlName("Command1", r.row), QStringLiteral("▼"), 1920, r.top, 375, 255);
        c.Check3[r.row] = at.check<QCheckBox>(person, ControlName("Check3", r.row), r.notice, 120, r.top + 360, 1695);
        c.Combo1[r.row] = at.combo(person, ControlName("Combo1", r.row), true, 1920, r.top + 360, 735);
        // No pointer is kept, since the caption is fixed; the pane owns the label. The extra 60
        // twips lower it against the taller combo beside it.
        at.label(person, ControlName("Label1", r.suffix), QStringLiteral("日前から"), 2670, r.top + 420);
    }

    // The event pane; the inputs of the rules not chosen lie 20000 twips to the left.
    QWidget *event = c.Frame1[1];
    c.Label2[2] = at.label(event, QStringLiteral("Label2_2"), QStringLiteral("判断の内容"), 120, 240, 1095, 255);
    paint(c.Label2[2], kLightOrange);
    c.Combo2 = at.combo(event, QStringLiteral("Combo2"), false, 1560, 240, 1215);
    c.Label2[1] = at.label(event, QStringLiteral("Label2_1"), QStringLiteral("内容名"), 120, 720, 615, 375);
    c.Text2[5] = at.text(event, 5, 840, 720, 2415);
    // The caption is empty here and depends on the chosen rule, hence the fixed size.
    c.Label1[3] = at.label(event, QStringLiteral("Label1_3"), QString(), 120, 1080, 615, 255);
    c.Text2[3] = at.text(event, 3, 840, 1080, 2055);
    c.Command1[3] = at.button(event, QStringLiteral("Command1_3"), QStringLiteral("▼"), 2880, 1080, 375, 255);
    // Three inputs overlap on this line: Text2[3] spans 840 to 2895, Combo1[4] 1320 to 2055 and
    // Combo1[6] 1320 to 2295. They are usable only while those the rule does not need are parked.
    c.Combo1[4] = at.combo(event, QStringLiteral("Combo1_4"), true, 1320, 1080, 735);
    c.Combo1[6] = at.combo(event, QStringLiteral("Combo1_6"), false, 1320, 1080, 975);
    at.label(event, QStringLiteral("Label2_13"), QStringLiteral("予定を"), 120, 1560);
    c.Combo1[3] = at.combo(event, QStringLiteral("Combo1_3"), true, 840, 1440, 735);
    at.label(event, QStringLiteral("Label2_4"), QStringLiteral("日前からお知らせ"), 1680, 1560, 1575, 255);
    // The shift panel (0) and the week panel (1) take the same place, as at most one of them can
    // be in sight there.
    for (int i = 0; i < 2; ++i) {
        c.Picture1[i] = at.make<QFrame>(event, ControlName("Picture1", i), 120, 1920, 3135, 1095);
        c.Picture1[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        paint(c.Picture1[i], kLightGreen);
    }
    // Below the pane's cut edge: never seen.
    c.Label2[3] = at.label(event, QStringLiteral("Label2_3"), QStringLiteral("ダミー"), 360, 4560);

    // The shift panel: 但し [土曜日 / 日曜日 / 祝祭日] の場合 [前日 / 後日] とする。
    QWidget *shift = c.Picture1[0];
    at.label(shift, QStringLiteral("Label2_5"), QStringLiteral("但し"), 0, 120);
    const QString days[3] = {QStringLiteral("土曜日"), QStringLiteral("日曜日"), QStringLiteral("祝祭日")};
    for (int i = 0; i < 3; ++i)
        c.Check1[i] = at.check<QCheckBox>(shift, ControlName("Check1", i), days[i], 360, 120 + 240 * i, 855);
    at.label(shift, QStringLiteral("Label2_6"), QStringLiteral("の場合"), 1200, 120);
    c.Combo1[5] = at.combo(shift, QStringLiteral("Combo1_5"), false, 1560, 720, 855);
    at.label(shift, QStringLiteral("Label2_7"), QStringLiteral("とする。"), 2400, 840);

    // The week panel: 毎週 or chosen weeks, and a month.
    QWidget *weeks = c.Picture1[1];
    const QString weekCaptions[5] = {QStringLiteral("毎週"), QStringLiteral("第1週"), QStringLiteral("第2週"),
                                     QStringLiteral("第3週"), QStringLiteral("第4週")};
    // Left and top of each box. The index is the week number, with 0 for 毎週; weeks 3 and 4 stand
    // under weeks 1 and 2, so Check2[3] lies at 960, 240.
    const int weekPlaces[5][2] = {{120, 0}, {960, 0}, {1920, 0}, {960, 240}, {1920, 240}};
    for (int i = 0; i < 5; ++i) {
        auto *box = at.check<MouseUp<QCheckBox>>(weeks, ControlName("Check2", i), weekCaptions[i], weekPlaces[i][0],
                                                 weekPlaces[i][1], 855);
        c.Check2[i] = box;
    }
    at.label(weeks, QStringLiteral("Label2_8"), QStringLiteral("月も指定"), 120, 720);
    c.Combo1[7] = at.combo(weeks, QStringLiteral("Combo1_7"), true, 1080, 720, 735);

    // The command buttons; 次へ lies out of sight, pressed by Enter in a name field.
    const QString commandCaptions[3] = {QStringLiteral("新規"), QStringLiteral("追加"), QStringLiteral("書換")};
    const QString commandTips[3] = {QStringLiteral("入力場所を初期状態にします。"),
                                    QStringLiteral("入力したデータを登録します。"),
                                    QStringLiteral("選択したデータの内容を入力した内容に書き換えます。")};
    const int commandLefts[3] = {120, 1920, 2760};
    for (int i = 0; i < 3; ++i) {
        c.Command3[i] = at.button(client, ControlName("Command3", i), commandCaptions[i], commandLefts[i], 3720, 735, 375,
                                commandTips[i]);
        // A click leaves the cursor in the field being edited, so that the
        // command takes that field over and checks it as Enter does.
        c.Command3[i]->setFocusPolicy(Qt::TabFocus);
    }
    c.Command3[4] = at.button(client, QStringLiteral("Command3_4"), QStringLiteral("次へ"), ParkedLeft, 3720, 735,
                            375, commandTips[0]);

    // The record list, its never shown sister and the status line.
    auto *list = at.make<RecordList>(client, QStringLiteral("List1_0"), 3600, 50, 1695, 780);
    list->setFont(QFont(kListFont, 9));
    // A plain click selects one line; Ctrl and Shift extend the selection, so commands on the list
    // must expect several lines or none.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every line is one line of the fixed-pitch font: the list is laid out
    // from the first line's height instead of measuring each of its lines.
    list->setUniformItemSizes(true);
    c.List1[0] = list;
    c.List1[1] = at.make<QListView>(client, QStringLiteral("List1_1"), ParkedLeft, 50, 1695, 780);
    c.Label4 = at.label(client, QStringLiteral("Label4"), QString(), 3600, 5520, 1335, 255);
    paint(c.Label4, kWhite);
}

// Runs after buildPanes so that the picker frames, being later children of the same client widget,
// stack above the panes when they are moved into sight. Both are created parked, and opening one
// means moving its frame.
void buildPickers(Form1Controls &c, const Placer &at, QWidget *client)
{
    const QString input = QStringLiteral("　入力　");
    const QString ok = QStringLiteral("○"), cancel = QStringLiteral("×");
    const QString okTip = QStringLiteral("決定"), cancelTip = QStringLiteral("キャンセル");

    // The full picker: era, year, month and day.
    QWidget *full = c.Frame1[2] = at.frame(client, 2, input, ParkedLeft, 0, 3495, 975, kLightYellow);
    at.label(full, QStringLiteral("Label3_0"), QStringLiteral("年号"), 120, 240);
    // The era can only be chosen from the list, while year, month and day may also be typed. The
    // parts run in order from Combo1[8] to Combo1[11]; the short picker has month and day in 12
    // and 13.
    c.Combo1[8] = at.combo(full, QStringLiteral("Combo1_8"), false, 600, 240, 975);
    c.Combo1[9] = at.combo(full, QStringLiteral("Combo1_9"), true, 1680, 240, 855);
    at.label(full, QStringLiteral("Label3_1"), QStringLiteral("年"), 2640, 240);
    c.Combo1[10] = at.combo(full, QStringLiteral("Combo1_10"), true, 600, 600, 735);
    at.label(full, QStringLiteral("Label3_2"), QStringLiteral("月"), 1440, 600);
    c.Combo1[11] = at.combo(full, QStringLiteral("Combo1_11"), true, 1800, 600, 735);
    at.label(full, QStringLiteral("Label3_3"), QStringLiteral("日"), 2640, 600);
    // Command2 holds the buttons in pairs: an even index is ○ and the odd one after it ×, with 0
    // and 1 for this picker and 2 and 3 for the month/day one.
    c.Command2[0] = at.button(full, QStringLiteral("Command2_0"), ok, 3000, 120, 375, 375, okTip);
    c.Command2[1] = at.button(full, QStringLiteral("Command2_1"), cancel, 3000, 480, 375, 375, cancelTip);

    // The month/day picker.
    QWidget *monthDay = c.Frame1[3] = at.frame(client, 3, input, ParkedLeft, 0, 3495, 615, kLightYellow);
    c.Combo1[12] = at.combo(monthDay, QStringLiteral("Combo1_12"), true, 120, 240, 735);
    at.label(monthDay, QStringLiteral("Label3_5"), QStringLiteral("月"), 960, 240);
    c.Combo1[13] = at.combo(monthDay, QStringLiteral("Combo1_13"), true, 1320, 240, 735);
    at.label(monthDay, QStringLiteral("Label3_4"), QStringLiteral("日"), 2160, 240);
    c.Command2[2] = at.button(monthDay, QStringLiteral("Command2_2"), ok, 2520, 120, 375, 375, okTip);
    c.Command2[3] = at.button(monthDay, QStringLiteral("Command2_3"), cancel, 2880, 120, 375, 375, cancelTip);
}

// Needs c.List1[0] to be set already, because the delete action is added to it at the end. The
// menus own their actions; the struct only points to them.
void buildMenus(Form1Controls &c, QMenuBar *menuBar)
{
    auto action = [](QMenu *menu, const QString &name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    auto separator = [](QMenu *menu, const QString &name) { menu->addSeparator()->setObjectName(name); };
    auto bar = [menuBar](const QString &name, const QString &caption) {
        QMenu *m = menuBar->addMenu(caption);
        m->setObjectName(name);
        return m;
    };

    // Alt and a letter opens a menu, as on any desktop.
    c.f1 = bar(QStringLiteral("f1"), QStringLiteral("ファイル(&F)"));
    c.sakujoSubete = action(c.f1, QStringLiteral("sakujoSubete"), QStringLiteral("新規作成　全てのデータを削除します。"));
    separator(c.f1, QStringLiteral("bou1"));
    c.hiraku11[0] = action(c.f1, QStringLiteral("hiraku11_0"), QStringLiteral("開く (新規)"));
    c.hiraku11[1] = action(c.f1, QStringLiteral("hiraku11_1"), QStringLiteral("開く (今のデータに追加)"));
    const QString saves[3] = {QStringLiteral("上書き保存"), QStringLiteral("名前を付けて保存"),
                              QStringLiteral("選択されているデータを保存")};
    for (int i = 0; i < 3; ++i)
        c.Hozon3[i] = action(c.f1, ControlName("Hozon3", i), saves[i]);
    separator(c.f1, QStringLiteral("bou2"));
    // The index is the argument syuryou_Click expects: 0 just ends, 1 also asks about deleting the
    // settings.
    c.syuryou[0] = action(c.f1, QStringLiteral("syuryou_0"), QStringLiteral("終了"));
    c.syuryou[1] = action(c.f1, QStringLiteral("syuryou_1"), QStringLiteral(";レジストリを削除して終了"));

    c.nn1 = bar(QStringLiteral("nn1"), QStringLiteral("編集(&E)"));
    c.modosusumu[0] = action(c.nn1, QStringLiteral("modosusumu_0"), QStringLiteral("戻す"));
    c.modosusumu[1] = action(c.nn1, QStringLiteral("modosusumu_1"), QStringLiteral("進む"));
    separator(c.nn1, QStringLiteral("bou3"));
    const QString edits[4] = {QStringLiteral("新規"), QStringLiteral("追加"), QStringLiteral("書換"),
                              QStringLiteral("削除")};
    for (int i = 0; i < 4; ++i)
        c.henyuM[i] = action(c.nn1, ControlName("henyuM", i), edits[i]);
    separator(c.nn1, QStringLiteral("bou4"));
    c.nbhyouji = action(c.nn1, QStringLiteral("nbhyouji"), QStringLiteral("入力場所に表示"));
    c.sentakutrikesi = action(c.nn1, QStringLiteral("sentakutrikesi"), QStringLiteral("選択の取り消し"));
    c.narabikae = action(c.nn1, QStringLiteral("narabikae"), QStringLiteral("並び替え"));
    c.tyusitu = action(c.nn1, QStringLiteral("tyusitu"), QStringLiteral("検索"));

    c.st1 = bar(QStringLiteral("st1"), QStringLiteral("設定(&S)"));
    c.settei = action(c.st1, QStringLiteral("settei"), QStringLiteral("設定画面"));
    c.testhyouji = action(c.st1, QStringLiteral("testhyouji"), QStringLiteral("開発者用テスト表示"));

    c.hlp1 = bar(QStringLiteral("hlp1"), QStringLiteral("ヘルプ(&H)"));
    c.helpH = action(c.hlp1, QStringLiteral("helpH"), QStringLiteral("ヘルプの表示"));
    c.bajiyon = action(c.hlp1, QStringLiteral("bajiyon"), QStringLiteral("バージョン情報"));

    // The keys a desktop user reaches for.
    c.sakujoSubete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    c.hiraku11[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    c.Hozon3[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    c.Hozon3[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    c.modosusumu[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Both key pairs redo. The first one in the list is the primary shortcut, which the menu shows
    // beside the entry.
    c.modosusumu[1]->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    c.tyusitu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Delete removes the selected lines while the list has the cursor; in a
    // field it deletes a character as ever.
    c.henyuM[3]->setShortcut(QKeySequence(Qt::Key_Delete));
    c.henyuM[3]->setShortcutContext(Qt::WidgetShortcut);
    // A WidgetShortcut fires only when a widget holding the action has the focus. Until this line
    // only the menu holds it, so without it Delete would do nothing in the list.
    c.List1[0]->addAction(c.henyuM[3]);
}

} // namespace

// A right press is kept from the base class, which would otherwise change the selection just
// before the 編集 menu pops up for it. The hook runs for each button and after the base class, so
// that it sees the selection the press has made.
void RecordList::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::RightButton)
        QListView::mousePressEvent(e);
    if (onMouseDown)
        onMouseDown();
}

// The base class misses the right release as it missed the press, so it never sees half a click.
// The hook gets the button, to tell showing a line from opening the menu, and a position in screen
// coordinates, as a popup needs it.
void RecordList::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::RightButton)
        QListView::mouseReleaseEvent(e);
    if (onMouseUp)
        onMouseUp(e->button(), e->globalPosition().toPoint());
}

void RecordList::keyPressEvent(QKeyEvent *e)
{
    const QItemSelection before = selectionModel()->selection();
    QListView::keyPressEvent(e);
    if (onKey)
        onKey(selectionModel()->selection() != before);
}

// To be called once for a window: a second call would replace the central widget, and with it the
// controls the first result points to, and add the menus again. The result is a plain set of
// pointers, valid as long as the window's widgets are.
Form1Controls BuildForm1Controls(QMainWindow &window)
{
    platform::RegisterFontSubstitutes();
    // Labels take the size of their captions in the window's font.
    window.setFont(QFont(kWindowFont, 9));
    window.setCentralWidget(new QWidget(&window));
    Form1Controls c;
    const Placer at{window};
    buildPanes(c, at, window.centralWidget());
    buildPickers(c, at, window.centralWidget());
    // menuBar() creates the bar on this first call if the window has none yet.
    buildMenus(c, window.menuBar());
    return c;
}

} // namespace editor
