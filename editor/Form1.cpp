#include "Form1.h"

#include "Colours.h"
#include "Desktop.h"
#include "Dialogs.h"
#include "FileCommands.h"
#include "FileName.h"
#include "Fonts.h"
#include "Form2.h"
#include "Form4.h"
#include "Form3.h"
#include "Form5.h"
#include "History.h"
#include "Launcher.h"
#include "ProgramFiles.h"
#include "RuntimeError.h"
#include "Screens.h"
#include "Twips.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <functional>
#include <tuple>

namespace editor {

using Module2::Setting;

namespace {

const QString kHelpFile = QStringLiteral("「ルカモ」「ヨミカネ」用入力のヘルプ.chm");
const QString kWindowFont = QStringLiteral("ＭＳ Ｐゴシック");
const QString kListFont = QStringLiteral("ＭＳ ゴシック");
const QString kDeleteQuestion = QStringLiteral("レジストリを削除しますか?\r\n\r\n"
                                               "「ルカモ」と「ヨミカネ」の設定等のレジストリの内容に影響はありません。");

// The window's borders take 120 twips of its outer width (8385 around a
// client area 8265 wide); title bar, borders and menu bar 700 of its height.
constexpr double kFrameWidth = 120;
constexpr double kFrameHeight = 700;
// The input area: the panes and the command buttons under them.
constexpr double kInputRight = 3495;
constexpr double kInputBottom = 4095;

template <typename Array>
int indexIn(const Array &controls, const QObject *w)
{
    const auto it = std::find(controls.begin(), controls.end(), w);
    return it == controls.end() ? -1 : static_cast<int>(it - controls.begin());
}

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
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::RightButton)
            QListView::mousePressEvent(e);
        if (onMouseDown)
            onMouseDown();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::RightButton)
            QListView::mouseReleaseEvent(e);
        if (onMouseUp)
            onMouseUp(e->button(), e->globalPosition().toPoint());
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        const QItemSelection before = selectionModel()->selection();
        QListView::keyPressEvent(e);
        if (onKey)
            onKey(selectionModel()->selection() != before);
    }
};

} // namespace

// The lines of the record list for its view: the record shown on each line,
// as the window last showed the list. A line's text is the one its record
// got when it was listed, read only for the lines in view.
class RecordLines : public QAbstractListModel {
public:
    RecordLines(const RecordStore &store, QObject *parent) : QAbstractListModel(parent), store_(store) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(shown_.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // A line may be painted while a command is still changing the store
        // (behind one of its messages): a record no longer held shows empty
        // until the list is shown again.
        if (role != Qt::DisplayRole || !index.isValid() || static_cast<size_t>(index.row()) >= shown_.size())
            return QVariant();
        const int32_t r = shown_[static_cast<size_t>(index.row())];
        return r < store_.Records.size() ? store_.Records.line(r) : QString();
    }

    // Shows the store's list. Only the lines between those that stayed at
    // the head and at the tail are taken out and put in, so that adding or
    // removing a line does not rebuild a long list.
    void update()
    {
        const auto begin = store_.ListMap[0].begin();
        if (std::equal(begin, begin + store_.ListCount, shown_.begin(), shown_.end()))
            return;
        const std::vector<int32_t> lines(begin, begin + store_.ListCount);
        const size_t common = std::min(lines.size(), shown_.size());
        size_t head = 0;
        while (head < common && lines[head] == shown_[head])
            ++head;
        size_t tail = 0;
        while (tail < common - head && lines[lines.size() - 1 - tail] == shown_[shown_.size() - 1 - tail])
            ++tail;
        if (head == 0 && tail == 0) {
            beginResetModel();
            shown_ = lines;
            endResetModel();
            return;
        }
        if (shown_.size() > head + tail) {
            beginRemoveRows(QModelIndex(), static_cast<int>(head), static_cast<int>(shown_.size() - tail - 1));
            shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(head),
                         shown_.end() - static_cast<std::ptrdiff_t>(tail));
            endRemoveRows();
        }
        if (lines.size() > head + tail) {
            beginInsertRows(QModelIndex(), static_cast<int>(head), static_cast<int>(lines.size() - tail - 1));
            shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(head),
                          lines.begin() + static_cast<std::ptrdiff_t>(head),
                          lines.end() - static_cast<std::ptrdiff_t>(tail));
            endInsertRows();
        }
    }

private:
    const RecordStore &store_;
    std::vector<int32_t> shown_;
};

FormGeometry StartGeometry(const FormGeometry &stored, const QList<QRectF> &screens)
{
    // A geometry kept from other screens, or shrunk below the input area,
    // would open the window where it cannot be reached or used: it opens at
    // the first-start place and size instead.
    const bool holdsInput = stored.Width >= kInputRight + kFrameWidth && stored.Height >= kInputBottom + kFrameHeight;
    const bool reachable = platform::TitleBarOnScreen(stored.Left, stored.Top, stored.Width, screens);
    return holdsInput && reachable ? stored : FormGeometry{};
}

Form1::Form1(Module2::Services services, Dialogs &dialogs, platform::Launcher &launcher)
    : sv(std::move(services)), dialogs(dialogs), launcher(launcher)
{
    platform::RegisterFontSubstitutes();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(sv.reporter.program.caption);
    setFont(QFont(kWindowFont, 9));
    setCentralWidget(new QWidget(this));
    buildPanes();
    buildPickers();
    buildMenus();
    connectEvents();
}

Form1::~Form1()
{
    // The controls outlive the window's own state by a moment: what they
    // report as they go (a field losing the cursor) reaches nothing.
    for (QObject *child : findChildren<QObject *>()) {
        child->removeEventFilter(this);
        disconnect(child, nullptr, this, nullptr);
    }
}

namespace {

// Places a control by its twips: Left, Top, Width, Height; a label without
// a size takes the size of its caption.
struct Placer {
    const Form1 &form;

    template <typename W>
    W *make(QWidget *parent, const QString &name, int left, int top, int width, int height) const
    {
        auto *w = new W(parent);
        PlaceControl(form, w, name, {double(left), double(top), double(width), double(height)});
        return w;
    }
    QLabel *label(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width = 0,
                  int height = 0) const
    {
        auto *l = make<QLabel>(parent, name, left, top, width, height);
        l->setText(caption);
        if (width == 0)
            l->resize(l->sizeHint());
        return l;
    }
    QLineEdit *text(QWidget *parent, int index, int left, int top, int width) const
    {
        return make<QLineEdit>(parent, ControlName("Text2", index), left, top, width, 270);
    }
    QComboBox *combo(QWidget *parent, const QString &name, bool editable, int left, int top, int width) const
    {
        auto *c = make<QComboBox>(parent, name, left, top, width, 300);
        if (editable) {
            c->setEditable(true);
            // What is typed stays as typed: no item is added and none completes it.
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setCompleter(nullptr);
        }
        return c;
    }
    template <typename Box>
    Box *check(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width) const
    {
        auto *b = make<Box>(parent, name, left, top, width, 255);
        b->setText(caption);
        return b;
    }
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

} // namespace

void Form1::buildPanes()
{
    const Placer at{*this};
    QWidget *client = centralWidget();

    const QString optionCaptions[2] = {QStringLiteral("個人情報"), QStringLiteral("予定")};
    const QString frameCaptions[2] = {QStringLiteral("　個人情報の作成　"), QStringLiteral("　予定の作成　")};
    const int optionLefts[2] = {360, 1800};
    const uint32_t paneColours[2] = {kLightCyan, kLightGreen};
    for (int i = 0; i < 2; ++i) {
        auto *option = at.check<MouseUp<QRadioButton>>(client, ControlName("Option1", i), optionCaptions[i],
                                                        optionLefts[i], 120, 1095);
        option->onMouseUp = [this, i] {
            // A click on 個人情報 or 予定 lands in the pane's name field.
            if (pane.Text2[i + 4].Enabled)
                Text2[i + 4]->setFocus(Qt::MouseFocusReason);
        };
        paint(option, paneColours[i]);
        Option1[i] = option;
        // Both panes share one place; the one not chosen lies 20000 twips to the left.
        Frame1[i] = at.frame(client, i, frameCaptions[i], 100, 480, 3375, 3135, paneColours[i]);
    }

    // The person pane, its date rows drawn in the order birth, wedding, death.
    QWidget *person = Frame1[0];
    Label2[0] = at.label(person, QStringLiteral("Label2_0"), QStringLiteral("氏名"), 120, 240);
    Text2[4] = at.text(person, 4, 600, 240, 2535);
    struct PersonRow {
        int row, label, suffix, top;
        QString caption, notice;
    };
    const PersonRow rows[3] = {
        {0, 0, 17, 720, QStringLiteral("誕生"), QStringLiteral("誕生日のお知らせ")},
        {2, 1, 18, 1560, QStringLiteral("結婚"), QStringLiteral("記念日のお知らせ")},
        {1, 2, 19, 2400, QStringLiteral("死去"), QStringLiteral("命日のお知らせ")},
    };
    for (const PersonRow &r : rows) {
        Label1[r.label] = at.label(person, ControlName("Label1", r.label), r.caption, 120, r.top);
        Text2[r.row] = at.text(person, r.row, 600, r.top, 1215);
        Command1[r.row] = at.button(person, ControlName("Command1", r.row), QStringLiteral("▼"), 1920, r.top, 375, 255);
        Check3[r.row] = at.check<QCheckBox>(person, ControlName("Check3", r.row), r.notice, 120, r.top + 360, 1695);
        Combo1[r.row] = at.combo(person, ControlName("Combo1", r.row), true, 1920, r.top + 360, 735);
        at.label(person, ControlName("Label1", r.suffix), QStringLiteral("日前から"), 2670, r.top + 420);
    }

    // The event pane; the inputs of the rules not chosen lie 20000 twips to the left.
    QWidget *event = Frame1[1];
    Label2[2] = at.label(event, QStringLiteral("Label2_2"), QStringLiteral("判断の内容"), 120, 240, 1095, 255);
    paint(Label2[2], kLightOrange);
    Combo2 = at.combo(event, QStringLiteral("Combo2"), false, 1560, 240, 1215);
    Label2[1] = at.label(event, QStringLiteral("Label2_1"), QStringLiteral("内容名"), 120, 720, 615, 375);
    Text2[5] = at.text(event, 5, 840, 720, 2415);
    Label1[3] = at.label(event, QStringLiteral("Label1_3"), QString(), 120, 1080, 615, 255);
    Text2[3] = at.text(event, 3, 840, 1080, 2055);
    Command1[3] = at.button(event, QStringLiteral("Command1_3"), QStringLiteral("▼"), 2880, 1080, 375, 255);
    Combo1[4] = at.combo(event, QStringLiteral("Combo1_4"), true, 1320, 1080, 735);
    Combo1[6] = at.combo(event, QStringLiteral("Combo1_6"), false, 1320, 1080, 975);
    at.label(event, QStringLiteral("Label2_13"), QStringLiteral("予定を"), 120, 1560);
    Combo1[3] = at.combo(event, QStringLiteral("Combo1_3"), true, 840, 1440, 735);
    at.label(event, QStringLiteral("Label2_4"), QStringLiteral("日前からお知らせ"), 1680, 1560, 1575, 255);
    for (int i = 0; i < 2; ++i) {
        Picture1[i] = at.make<QFrame>(event, ControlName("Picture1", i), 120, 1920, 3135, 1095);
        Picture1[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        paint(Picture1[i], kLightGreen);
    }
    // Below the pane's cut edge: never seen.
    Label2[3] = at.label(event, QStringLiteral("Label2_3"), QStringLiteral("ダミー"), 360, 4560);

    // The shift panel: 但し [土曜日 / 日曜日 / 祝祭日] の場合 [前日 / 後日] とする。
    QWidget *shift = Picture1[0];
    at.label(shift, QStringLiteral("Label2_5"), QStringLiteral("但し"), 0, 120);
    const QString days[3] = {QStringLiteral("土曜日"), QStringLiteral("日曜日"), QStringLiteral("祝祭日")};
    for (int i = 0; i < 3; ++i)
        Check1[i] = at.check<QCheckBox>(shift, ControlName("Check1", i), days[i], 360, 120 + 240 * i, 855);
    at.label(shift, QStringLiteral("Label2_6"), QStringLiteral("の場合"), 1200, 120);
    Combo1[5] = at.combo(shift, QStringLiteral("Combo1_5"), false, 1560, 720, 855);
    at.label(shift, QStringLiteral("Label2_7"), QStringLiteral("とする。"), 2400, 840);

    // The week panel: 毎週 or chosen weeks, and a month.
    QWidget *weeks = Picture1[1];
    const QString weekCaptions[5] = {QStringLiteral("毎週"), QStringLiteral("第1週"), QStringLiteral("第2週"),
                                     QStringLiteral("第3週"), QStringLiteral("第4週")};
    const int weekPlaces[5][2] = {{120, 0}, {960, 0}, {1920, 0}, {960, 240}, {1920, 240}};
    for (int i = 0; i < 5; ++i) {
        auto *box = at.check<MouseUp<QCheckBox>>(weeks, ControlName("Check2", i), weekCaptions[i], weekPlaces[i][0],
                                                 weekPlaces[i][1], 855);
        // Only a click couples 毎週 with the week boxes; a key toggles one box alone.
        box->onMouseUp = [this, i] { run([&] { Check2_MouseUp(sv, pane, i); }); };
        Check2[i] = box;
    }
    at.label(weeks, QStringLiteral("Label2_8"), QStringLiteral("月も指定"), 120, 720);
    Combo1[7] = at.combo(weeks, QStringLiteral("Combo1_7"), true, 1080, 720, 735);

    // The command buttons; 次へ lies out of sight, pressed by Enter in a name field.
    const QString commandCaptions[3] = {QStringLiteral("新規"), QStringLiteral("追加"), QStringLiteral("書換")};
    const QString commandTips[3] = {QStringLiteral("入力場所を初期状態にします。"),
                                    QStringLiteral("入力したデータを登録します。"),
                                    QStringLiteral("選択したデータの内容を入力した内容に書き換えます。")};
    const int commandLefts[3] = {120, 1920, 2760};
    for (int i = 0; i < 3; ++i) {
        Command3[i] = at.button(client, ControlName("Command3", i), commandCaptions[i], commandLefts[i], 3720, 735, 375,
                                commandTips[i]);
        // A click leaves the cursor in the field being edited, so that the
        // command takes that field over and checks it as Enter does.
        Command3[i]->setFocusPolicy(Qt::TabFocus);
    }
    Command3[4] = at.button(client, QStringLiteral("Command3_4"), QStringLiteral("次へ"), ParkedLeft, 3720, 735,
                            375, commandTips[0]);

    // The record list, its never shown sister and the status line.
    auto *list = at.make<RecordList>(client, QStringLiteral("List1_0"), 3600, 50, 1695, 780);
    list->setFont(QFont(kListFont, 9));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every line is one line of the fixed-pitch font: the list is laid out
    // from the first line's height instead of measuring each of its lines.
    list->setUniformItemSizes(true);
    listLines = new RecordLines(store, list);
    list->setModel(listLines);
    list->onMouseDown = [this] { List1_MouseDown(); };
    list->onMouseUp = [this](Qt::MouseButton button, const QPoint &at) { List1_MouseUp(button, at); };
    // Lines chosen with the keys are chosen as clicked ones are: the panes,
    // their locks, the commands and the status line follow them, so that
    // 書換 writes over the line the panes show.
    list->onKey = [this](bool selectionChanged) {
        if (selectionChanged)
            run([&] { FollowSelection(sv, store, pane, menu); });
        else
            run([&] { HyoujiM(sv, store, pane, menu); });
    };
    List1[0] = list;
    List1[1] = at.make<QListView>(client, QStringLiteral("List1_1"), ParkedLeft, 50, 1695, 780);
    Label4 = at.label(client, QStringLiteral("Label4"), QString(), 3600, 5520, 1335, 255);
    paint(Label4, kWhite);
}

void Form1::buildPickers()
{
    const Placer at{*this};
    QWidget *client = centralWidget();
    const QString input = QStringLiteral("　入力　");
    const QString ok = QStringLiteral("○"), cancel = QStringLiteral("×");
    const QString okTip = QStringLiteral("決定"), cancelTip = QStringLiteral("キャンセル");

    // The full picker: era, year, month and day.
    QWidget *full = Frame1[2] = at.frame(client, 2, input, ParkedLeft, 0, 3495, 975, kLightYellow);
    at.label(full, QStringLiteral("Label3_0"), QStringLiteral("年号"), 120, 240);
    Combo1[8] = at.combo(full, QStringLiteral("Combo1_8"), false, 600, 240, 975);
    Combo1[9] = at.combo(full, QStringLiteral("Combo1_9"), true, 1680, 240, 855);
    at.label(full, QStringLiteral("Label3_1"), QStringLiteral("年"), 2640, 240);
    Combo1[10] = at.combo(full, QStringLiteral("Combo1_10"), true, 600, 600, 735);
    at.label(full, QStringLiteral("Label3_2"), QStringLiteral("月"), 1440, 600);
    Combo1[11] = at.combo(full, QStringLiteral("Combo1_11"), true, 1800, 600, 735);
    at.label(full, QStringLiteral("Label3_3"), QStringLiteral("日"), 2640, 600);
    Command2[0] = at.button(full, QStringLiteral("Command2_0"), ok, 3000, 120, 375, 375, okTip);
    Command2[1] = at.button(full, QStringLiteral("Command2_1"), cancel, 3000, 480, 375, 375, cancelTip);

    // The month/day picker.
    QWidget *monthDay = Frame1[3] = at.frame(client, 3, input, ParkedLeft, 0, 3495, 615, kLightYellow);
    Combo1[12] = at.combo(monthDay, QStringLiteral("Combo1_12"), true, 120, 240, 735);
    at.label(monthDay, QStringLiteral("Label3_5"), QStringLiteral("月"), 960, 240);
    Combo1[13] = at.combo(monthDay, QStringLiteral("Combo1_13"), true, 1320, 240, 735);
    at.label(monthDay, QStringLiteral("Label3_4"), QStringLiteral("日"), 2160, 240);
    Command2[2] = at.button(monthDay, QStringLiteral("Command2_2"), ok, 2520, 120, 375, 375, okTip);
    Command2[3] = at.button(monthDay, QStringLiteral("Command2_3"), cancel, 2880, 120, 375, 375, cancelTip);
}

void Form1::buildMenus()
{
    auto action = [](QMenu *menu, const QString &name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    auto separator = [](QMenu *menu, const QString &name) { menu->addSeparator()->setObjectName(name); };
    auto bar = [this](const QString &name, const QString &caption) {
        QMenu *m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        return m;
    };

    // Alt and a letter opens a menu, as on any desktop.
    f1 = bar(QStringLiteral("f1"), QStringLiteral("ファイル(&F)"));
    sakujoSubete = action(f1, QStringLiteral("sakujoSubete"), QStringLiteral("新規作成　全てのデータを削除します。"));
    separator(f1, QStringLiteral("bou1"));
    hiraku11[0] = action(f1, QStringLiteral("hiraku11_0"), QStringLiteral("開く (新規)"));
    hiraku11[1] = action(f1, QStringLiteral("hiraku11_1"), QStringLiteral("開く (今のデータに追加)"));
    const QString saves[3] = {QStringLiteral("上書き保存"), QStringLiteral("名前を付けて保存"),
                              QStringLiteral("選択されているデータを保存")};
    for (int i = 0; i < 3; ++i)
        Hozon3[i] = action(f1, ControlName("Hozon3", i), saves[i]);
    separator(f1, QStringLiteral("bou2"));
    syuryou[0] = action(f1, QStringLiteral("syuryou_0"), QStringLiteral("終了"));
    syuryou[1] = action(f1, QStringLiteral("syuryou_1"), QStringLiteral(";レジストリを削除して終了"));

    nn1 = bar(QStringLiteral("nn1"), QStringLiteral("編集(&E)"));
    modosusumu[0] = action(nn1, QStringLiteral("modosusumu_0"), QStringLiteral("戻す"));
    modosusumu[1] = action(nn1, QStringLiteral("modosusumu_1"), QStringLiteral("進む"));
    separator(nn1, QStringLiteral("bou3"));
    const QString edits[4] = {QStringLiteral("新規"), QStringLiteral("追加"), QStringLiteral("書換"),
                              QStringLiteral("削除")};
    for (int i = 0; i < 4; ++i)
        henyuM[i] = action(nn1, ControlName("henyuM", i), edits[i]);
    separator(nn1, QStringLiteral("bou4"));
    nbhyouji = action(nn1, QStringLiteral("nbhyouji"), QStringLiteral("入力場所に表示"));
    sentakutrikesi = action(nn1, QStringLiteral("sentakutrikesi"), QStringLiteral("選択の取り消し"));
    narabikae = action(nn1, QStringLiteral("narabikae"), QStringLiteral("並び替え"));
    tyusitu = action(nn1, QStringLiteral("tyusitu"), QStringLiteral("検索"));

    st1 = bar(QStringLiteral("st1"), QStringLiteral("設定(&S)"));
    settei = action(st1, QStringLiteral("settei"), QStringLiteral("設定画面"));
    testhyouji = action(st1, QStringLiteral("testhyouji"), QStringLiteral("開発者用テスト表示"));

    hlp1 = bar(QStringLiteral("hlp1"), QStringLiteral("ヘルプ(&H)"));
    helpH = action(hlp1, QStringLiteral("helpH"), QStringLiteral("ヘルプの表示"));
    bajiyon = action(hlp1, QStringLiteral("bajiyon"), QStringLiteral("バージョン情報"));

    // The keys a desktop user reaches for.
    sakujoSubete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    hiraku11[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Hozon3[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Hozon3[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    modosusumu[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    modosusumu[1]->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    tyusitu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Delete removes the selected lines while the list has the cursor; in a
    // field it deletes a character as ever.
    henyuM[3]->setShortcut(QKeySequence(Qt::Key_Delete));
    henyuM[3]->setShortcutContext(Qt::WidgetShortcut);
    List1[0]->addAction(henyuM[3]);
}

void Form1::connectEvents()
{
    for (int i = 0; i < 2; ++i)
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !rendering)
                run([&] { Option1_Click(sv, pane, static_cast<int16_t>(i)); });
        });
    for (int i = 0; i < 6; ++i)
        watch(Text2[i]);
    for (int i : {4, 5})
        connect(Text2[i], &QLineEdit::textEdited, this, [this, i](const QString &typed) { nameEdited(i, typed); });
    for (int i = 0; i < 14; ++i) {
        watch(Combo1[i]);
        connect(Combo1[i], &QComboBox::activated, this, [this, i] {
            if (!rendering)
                run([&] { Combo1_Click(sv, pane, i); });
        });
    }
    watch(Combo2);
    connect(Combo2, &QComboBox::activated, this, [this] {
        if (!rendering)
            run([&] { Combo2_Click(sv, pane); });
    });
    for (QCheckBox *box : Check1)
        watch(box);
    for (QCheckBox *box : Check2)
        watch(box);
    for (QCheckBox *box : Check3)
        watch(box);
    for (QRadioButton *option : Option1)
        watch(option);
    watch(List1[0]);
    connect(List1[0]->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Form1::mirrorSelection);

    for (int i = 0; i < 4; ++i) {
        connect(Command1[i], &QPushButton::clicked, this, [this, i] {
            run([&] { Command1_Click(sv, pane, static_cast<int16_t>(i)); });
            // The open picker's first field takes over from the locked pane.
            const bool monthDay = pane.Frame1Left[3] != ParkedLeft;
            Combo1[monthDay ? 12 : 8]->setFocus(Qt::OtherFocusReason);
        });
        connect(Command2[i], &QPushButton::clicked, this, [this, i] {
            run([&] { Command2_Click(sv, pane, i); });
            // The date field the picker filled gets the focus back from the closed picker.
            Text2[pane.PickerRow]->setFocus(Qt::OtherFocusReason);
        });
    }
    for (int i = 0; i < 3; ++i)
        connect(Command3[i], &QPushButton::clicked, this,
                [this, i] { editCommand(QStringLiteral("F1_Command3_Click"), static_cast<int16_t>(i)); });
    connect(Command3[4], &QPushButton::clicked, this, [this] { firstDateField()->setFocus(Qt::OtherFocusReason); });

    connect(sakujoSubete, &QAction::triggered, this, [this] {
        runCommand(QStringLiteral("F1_sakujoSubete_Click"), [&] { sakujoSubete_Click(sv, store, dialogs); });
    });
    for (int i = 0; i < 2; ++i)
        connect(hiraku11[i], &QAction::triggered, this, [this, i] {
            runCommand(QStringLiteral("F1_hiraku11_Click"), [&] { hiraku21(sv, store, dialogs, i, QString()); });
        });
    for (int i = 0; i < 3; ++i)
        connect(Hozon3[i], &QAction::triggered, this, [this, i] {
            runCommand(QStringLiteral("F1_Hozon3_Click"), [&] { Hozon4(sv, store, dialogs, static_cast<int16_t>(i)); });
        });
    for (int i = 0; i < 2; ++i) {
        connect(syuryou[i], &QAction::triggered, this, [this, i] { syuryou_Click(i); });
        connect(modosusumu[i], &QAction::triggered, this, [this, i] {
            runCommand(QStringLiteral("F1_modosusumu_Click"), [&] { modosusumu_Click(store, i); });
        });
    }
    for (int i = 0; i < 4; ++i)
        connect(henyuM[i], &QAction::triggered, this,
                [this, i] { editCommand(QStringLiteral("F1_henyuM_Click"), static_cast<int16_t>(i)); });
    connect(nbhyouji, &QAction::triggered, this, [this] { run([&] { nbhyouji_Click(sv, store, pane); }); });
    connect(sentakutrikesi, &QAction::triggered, this,
            [this] { run([&] { sentakutrikesi_Click(sv, store, pane, menu); }); });
    connect(settei, &QAction::triggered, this, &Form1::settei_Click);
    connect(testhyouji, &QAction::triggered, this, &Form1::testhyouji_Click);
    connect(tyusitu, &QAction::triggered, this, &Form1::tyusitu_Click);
    connect(helpH, &QAction::triggered, this, &Form1::helpH_Click);
    connect(bajiyon, &QAction::triggered, this, &Form1::bajiyon_Click);
}

void Form1::watch(QWidget *field)
{
    field->installEventFilter(this);
}

// --- Start-up, geometry and closing ---

void Form1::Form_Load(const QString &programFolder, const QString &commandLine)
{
    Module3::trapped(sv.reporter, QStringLiteral("F1_Form_Load"), QString(), [&] {
        const QString message = Module2::mbmeaae(sv, sv.reporter.program.Revision);
        if (!message.isEmpty())
            Form5::Show(sv, store, 1, message, this);
        // A session that ended while a message was shown starts nothing more.
        if (unloaded)
            return;
        Module2::pasuY(sv, store.Paths, programFolder);
        FormGeometry stored;
        stored.Top = StoredTwips(sv, Setting::F1Top);
        stored.Left = StoredTwips(sv, Setting::F1Left);
        stored.Height = StoredTwips(sv, Setting::F1Height);
        stored.Width = StoredTwips(sv, Setting::F1Width);
        Form = StartGeometry(stored, platform::ScreensInTwips(logicalDpiX()));
        applyGeometry();
        started = true;
        Module2::stnJouhou(sv, sv.reporter.program);
        SyokiGamen1();
        syokiSCombo(sv, pane);
        Sinkiskusei(sv, pane);
        D_BSinki(store);
        HyoujiM(sv, store, pane, menu);
        OfferRecovery(sv, store, dialogs);
        if (!unloaded)
            openAtStart(commandLine);
    });
    if (unloaded)
        return;
    render();
    // The first keys typed go into 氏名.
    Text2[4]->setFocus(Qt::OtherFocusReason);
}

void Form1::SyokiGamen1()
{
    // The controls are built where the layout puts them (the pickers, the
    // spare list and 次へ parked, the two rule panels at one place, both
    // panes of one height); here the state starts as the layout shows it.
    pane.Frame1Left[2] = ParkedLeft;
    pane.Frame1Left[3] = ParkedLeft;
    menu.testhyouji = false;
    narabikae->setVisible(false);
    Option1_Click(sv, pane, 0);
}

void Form1::openAtStart(const QString &commandLine)
{
    const Module2::StartRequest request = Module2::CMkidou(sv, commandLine);
    if (request.open)
        hiraku21(sv, store, dialogs, 0, request.path);
    if (request.search) {
        const int32_t found = CMkensaku(sv, store, dialogs, request.name);
        if (found >= 0) {
            render();
            List1[0]->scrollTo(listLines->index(found));
        }
    }
    // The line the name selected is selected as a click selects it: the
    // panes show it; the commands and the status line count the lines.
    FollowSelection(sv, store, pane, menu);
}

// The window's size in pixels, menu bar included, for an outer size in twips.
QSize Form1::sizeFor(double width, double height) const
{
    return {twips(*this, width - kFrameWidth), menuBar()->sizeHint().height() + twips(*this, height - kFrameHeight)};
}

// The outer width and height in twips of a window size in pixels.
QSizeF Form1::outerOf(const QSize &size) const
{
    return {toTwips(*this, size.width()) + kFrameWidth,
            toTwips(*this, size.height() - menuBar()->sizeHint().height()) + kFrameHeight};
}

void Form1::applyGeometry()
{
    move(twips(*this, Form.Left), twips(*this, Form.Top));
    resize(sizeFor(Form.Width, Form.Height));
    Form_Resize();
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (windowState() == Qt::WindowNoState && event->size() != sizeFor(Form.Width, Form.Height)) {
        // Sized by the user: the twips follow the pixels.
        const QSizeF outer = outerOf(event->size());
        Form.Width = outer.width();
        Form.Height = outer.height();
    }
    Form_Resize();
}

void Form1::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (windowState() == Qt::WindowNoState && pos() != QPoint(twips(*this, Form.Left), twips(*this, Form.Top))) {
        Form.Left = toTwips(*this, pos().x());
        Form.Top = toTwips(*this, pos().y());
    }
}

void Form1::Form_Resize()
{
    Module3::trapped(sv.reporter, QStringLiteral("F1_Form_Resize"), QString(), [&] {
        // The outer size: the normal window's own numbers, else what its pixels make.
        const bool normal = windowState() == Qt::WindowNoState;
        const QSizeF outer = normal ? QSizeF(Form.Width, Form.Height) : outerOf(size());
        const double H = outer.height();
        const double W = outer.width();
        QListView *list = List1[0];
        if (H > 1500) {
            list->resize(list->width(), twips(*this, H - 1200));
            Label4->move(Label4->x(), twips(*this, H - 1100));
        }
        if (W > 4000) {
            list->resize(twips(*this, W - 3600 - 200), list->height());
            Label4->resize(list->width(), Label4->height());
        }
    });
}

void Form1::syuryou_Click(int index)
{
    DeleteRegistryOnExit = index == 1 ? 1 : 0;
    close();
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (!unloaded && (!Form_QueryUnload() || !Form_Unload())) {
        event->ignore();
        return;
    }
    unloaded = true;
    event->accept();
    // The developer view goes with the main window and stores its place.
    if (developerView)
        developerView->close();
}

void Form1::EndSession()
{
    if (unloaded)
        return;
    KeepForRecovery(sv, store);
    // No question can be answered now: the settings are kept, not deleted.
    // Before the start has read them, there is nothing of its own to write.
    DeleteRegistryOnExit = 0;
    if (started)
        Form_Unload();
    unloaded = true;
    close();
}

bool Form1::Form_QueryUnload()
{
    bool keep = false;
    Module3::trapped(sv.reporter, QStringLiteral("F1_Form_QueryUnload"), QString(), [&] {
        // The search window closes first and stays closed even when the
        // close is cancelled.
        if (search)
            search->close();
        keep = !SaveFirst(sv, store, dialogs);
    });
    return !keep;
}

bool Form1::Form_Unload()
{
    bool keep = false;
    Module3::trapped(sv.reporter, QStringLiteral("F1_Form_Unload"), QString(), [&] {
        Module2::pasuK(sv, store.Paths);
        // Form holds the normal window's place and size whatever the state.
        Module2::WriteSetting(sv, Setting::F1Top, QString::number(qRound(Form.Top)));
        Module2::WriteSetting(sv, Setting::F1Left, QString::number(qRound(Form.Left)));
        Module2::WriteSetting(sv, Setting::F1Height, QString::number(qRound(Form.Height)));
        Module2::WriteSetting(sv, Setting::F1Width, QString::number(qRound(Form.Width)));
        if (DeleteRegistryOnExit != 1)
            return;
        switch (dialogs.Ask(sv.reporter.program.caption, kDeleteQuestion, AskButtons::YesNoCancel, AskIcon::Question)) {
        case AnswerCancel:
            DeleteRegistryOnExit = 0;
            keep = true;
            break;
        case AnswerYes:
            sv.settings.Delete(Module2::kApp);
            break;
        default:
            break;
        }
    });
    return !keep;
}

void Form1::bajiyon_Click()
{
    Module3::trapped(sv.reporter, QStringLiteral("F1_bajiyon_Click"), QString(),
                     [&] { Form5::Show(sv, store, 0, QString(), this); });
}

void Form1::settei_Click()
{
    runCommand(QStringLiteral("F1_settei_Click"), [&] {
        Form3 w(sv, store, dialogs, launcher, this);
        w.exec();
    });
}

void Form1::testhyouji_Click()
{
    runCommand(QStringLiteral("F1_testhyouji_Click"), [&] {
        if (!developerView) {
            developerView = new Form2(sv, store, this);
            developerView->setAttribute(Qt::WA_DeleteOnClose);
        }
        developerView->show();
        developerView->raise();
        developerView->activateWindow();
    });
}

void Form1::tyusitu_Click()
{
    run([&] {
        Module3::trapped(sv.reporter, QStringLiteral("F1_tyusitu_Click"), QString(), [&] {
            sentakuKeshi(store);
            HyoujiM(sv, store, pane, menu);
            HyoujiFS(store, pane);
            if (!search) {
                search = new Form4(sv, store, dialogs, this);
                search->setAttribute(Qt::WA_DeleteOnClose);
                // A search selects lines of this window's list as a click
                // does: the panes, their locks and the commands follow, and
                // the line 次を検索 found is brought into view.
                search->selectionChanged = [this](int32_t line) {
                    run([&] { FollowSelection(sv, store, pane, menu); });
                    if (line >= 0 && line < listLines->rowCount())
                        List1[0]->scrollTo(listLines->index(line));
                };
            }
            search->show();
            search->raise();
            search->activateWindow();
        });
    });
}

void Form1::helpH_Click()
{
    Module3::trapped(sv.reporter, QStringLiteral("F1_helpH_Click"), QString(), [&] {
        // The desktop may have no viewer for the help file: then the help
        // page opens, and when neither can be shown a message says so, not
        // a report that sends the user to look for a viewer in C:\Windows.
        // Each file is looked for beside the program, then where a
        // package installs it.
        const auto programFile = [this](const QString &name) {
            return platform::ProgramFile(store.Paths[0], name, platform::FileKind::Data);
        };
        const QString page = programFile(platform::kHelpPage);
        const QString failure =
            platform::HelpFailureText(platform::OpenHelp(launcher, programFile(kHelpFile), page), page);
        if (!failure.isEmpty())
            dialogs.Ask(sv.reporter.program.caption, failure, AskButtons::Ok, AskIcon::Information);
    });
}

// --- Binding ---

template <typename Body>
void Form1::run(Body &&body)
{
    take();
    body();
    render();
    if (!sv.focusRequest)
        return;
    entryCorrected = true;
    const Module2::FocusMemo memo = *sv.focusRequest;
    sv.focusRequest.reset();
    QWidget *target = nullptr;
    if (memo.kind == 1 && memo.index >= 0 && memo.index < std::ssize(Text2))
        target = Text2[memo.index];
    else if (memo.kind == 3 && memo.index >= 0 && memo.index < std::ssize(Combo1))
        target = Combo1[memo.index];
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

template <typename Body>
void Form1::runCommand(const QString &tag, Body &&body)
{
    run([&] {
        Module3::trapped(sv.reporter, tag, QString(), body);
        HyoujiM(sv, store, pane, menu);
        // The fields lock and unlock by the selection the command left (none
        // after 削除, 新規作成 or 開く), as they do after a click.
        HyoujiFS(store, pane);
    });
    if (developerView)
        developerView->Refresh();
}

void Form1::take()
{
    // The name fields are taken as they are typed (nameEdited).
    for (int i = 0; i < 4; ++i)
        pane.Text2[i].Text = Text2[i]->text();
    for (int i = 0; i < 14; ++i) {
        pane.Combo1[i].Text = Combo1[i]->currentText();
        pane.Combo1[i].ListIndex = Combo1[i]->currentIndex();
    }
    pane.Combo2.Text = Combo2->currentText();
    pane.Combo2.ListIndex = Combo2->currentIndex();
    for (int i = 0; i < 3; ++i) {
        pane.Check1[i] = Check1[i]->isChecked() ? 1 : 0;
        pane.Check3[i] = Check3[i]->isChecked() ? 1 : 0;
    }
    for (int i = 0; i < 5; ++i)
        pane.Check2[i] = Check2[i]->isChecked() ? 1 : 0;
    pane.Option1 = Option1[1]->isChecked() ? 1 : 0;
}

namespace {

void moveLeft(const Form1 &form, QWidget *w, int left)
{
    w->move(twips(form, left), w->y());
}

void showText(QLineEdit *e, const TextBox &t)
{
    if (e->text() != t.Text) {
        const int cursor = e->cursorPosition();
        e->setText(t.Text);
        if (e->hasFocus())
            e->setCursorPosition(std::min<int>(cursor, t.Text.size()));
    }
    e->setToolTip(t.ToolTip);
    e->setEnabled(t.Enabled);
}

void showCombo(QComboBox *w, const ComboBox &c, QStringList &shown)
{
    if (c.List != shown) {
        w->clear();
        w->addItems(c.List);
        shown = c.List;
    }
    if (w->currentIndex() != c.ListIndex)
        w->setCurrentIndex(c.ListIndex);
    if (w->isEditable() && w->currentText() != c.Text)
        w->setEditText(c.Text);
    w->setEnabled(c.Enabled);
}

void showCheck(QAbstractButton *b, uint8_t value)
{
    b->setChecked(value != 0);
}

void showSelection(QListView *list, const QList<bool> &selected)
{
    const int count = list->model()->rowCount();
    QList<bool> now(count, false);
    for (const QModelIndex &i : list->selectionModel()->selectedIndexes())
        now[i.row()] = true;
    if (now == selected)
        return;
    QItemSelection want;
    for (qsizetype i = 0; i < std::min<qsizetype>(selected.size(), count); ++i) {
        if (!selected[i])
            continue;
        qsizetype j = i;
        while (j + 1 < selected.size() && j + 1 < count && selected[j + 1])
            ++j;
        want.select(list->model()->index(static_cast<int>(i), 0), list->model()->index(static_cast<int>(j), 0));
        i = j;
    }
    list->selectionModel()->select(want, QItemSelectionModel::ClearAndSelect);
}

} // namespace

void Form1::render()
{
    const QScopedValueRollback<bool> guard(rendering, true);
    for (int i = 0; i < 4; ++i)
        Frame1[i]->move(twips(*this, pane.Frame1Left[i]), twips(*this, pane.Frame1Top[i]));
    for (int i = 0; i < 2; ++i) {
        Frame1[i]->setEnabled(pane.Frame1Enabled[i]);
        Option1[i]->setEnabled(pane.Option1Enabled[i]);
        Option1[i]->setChecked(pane.Option1 == i);
        moveLeft(*this, Picture1[i], pane.Picture1Left[i]);
    }
    moveLeft(*this, Text2[3], pane.Text2[3].Left);
    moveLeft(*this, Combo1[4], pane.Combo1[4].Left);
    moveLeft(*this, Combo1[6], pane.Combo1[6].Left);
    for (int i = 0; i < 6; ++i)
        showText(Text2[i], pane.Text2[i]);
    for (int i = 0; i < 14; ++i)
        showCombo(Combo1[i], pane.Combo1[i], shownLists[i]);
    showCombo(Combo2, pane.Combo2, shownCombo2);
    for (int i = 0; i < 3; ++i) {
        showCheck(Check1[i], pane.Check1[i]);
        showCheck(Check3[i], pane.Check3[i]);
    }
    for (int i = 0; i < 5; ++i)
        showCheck(Check2[i], pane.Check2[i]);
    for (int i = 0; i < 4; ++i) {
        Command1[i]->setEnabled(pane.Command1Enabled[i]);
        Label1[i]->setEnabled(pane.Label1Enabled[i]);
        Label2[i]->setEnabled(pane.Label2Enabled[i]);
    }
    Command1[3]->setVisible(pane.Command1_3Visible);
    Label1[3]->setText(pane.Label1_3Caption);
    for (int i = 0; i < 3; ++i)
        Command3[i]->setEnabled(pane.Command3Enabled[i]);
    const QPushButton *defaultButton = pane.Default == DefaultButton::Next       ? Command3[4]
                                       : pane.Default == DefaultButton::Add      ? Command3[1]
                                       : pane.Default == DefaultButton::PickerFull ? Command2[0]
                                       : pane.Default == DefaultButton::PickerMonthDay ? Command2[2]
                                                                                       : nullptr;
    for (QPushButton *b : {Command3[1], Command3[4], Command2[0], Command2[2]})
        b->setDefault(b == defaultButton);

    listLines->update();
    showSelection(List1[0], store.ListSelected);
    Label4->setText(menu.Label4);
    // The title names the current file and marks unsaved data; the product
    // name stays in it.
    QString title = store.CurFileName.isEmpty() ? sv.reporter.program.caption
                                                : store.CurFileName + QStringLiteral(" - ") + sv.reporter.program.caption;
    if (store.Modified != 0)
        title.prepend(u'*');
    if (windowTitle() != title)
        setWindowTitle(title);

    hiraku11[1]->setEnabled(menu.hiraku11_1);
    for (int i = 0; i < 3; ++i)
        Hozon3[i]->setEnabled(menu.Hozon3[i]);
    for (int i = 0; i < 2; ++i) {
        modosusumu[i]->setText(menu.modosusumuCaption[i]);
        modosusumu[i]->setEnabled(menu.modosusumu[i]);
    }
    for (int i = 0; i < 4; ++i)
        henyuM[i]->setEnabled(menu.henyuM[i]);
    sentakutrikesi->setEnabled(menu.sentakutrikesi);
    nbhyouji->setEnabled(menu.nbhyouji);
    testhyouji->setVisible(menu.testhyouji);
}

// --- Events ---

bool Form1::focusNextPrevChild(bool next)
{
    // Tab visits what is shown, in the order it is seen: the input area top
    // to bottom and left to right, then the record list. What lies out of
    // sight (parked panes, pickers and inputs of other rules, 次へ) is passed over.
    QWidget *client = centralWidget();
    const QRect shown = client->rect();
    struct Stop {
        QWidget *w;
        bool inList;
        QPoint at;
    };
    std::vector<Stop> stops;
    for (QWidget *w : client->findChildren<QWidget *>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisibleTo(this) || !w->isEnabled()
            || qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        const QRect place(w->mapTo(client, QPoint(0, 0)), w->size());
        if (!shown.intersects(place))
            continue;
        stops.push_back({w, place.left() >= List1[0]->x(), place.topLeft()});
    }
    if (stops.empty())
        return false;
    std::sort(stops.begin(), stops.end(), [](const Stop &a, const Stop &b) {
        return std::make_tuple(a.inList, a.at.y(), a.at.x()) < std::make_tuple(b.inList, b.at.y(), b.at.x());
    });
    // The text field inside an editable drop-down field stands for the field.
    QWidget *current = focusWidget();
    if (current && qobject_cast<QComboBox *>(current->parentWidget()))
        current = current->parentWidget();
    const auto here = std::find_if(stops.begin(), stops.end(), [&](const Stop &st) { return st.w == current; });
    const qsizetype n = std::ssize(stops);
    const qsizetype at = here == stops.end() ? (next ? n - 1 : 0) : here - stops.begin();
    QWidget *to = stops[static_cast<size_t>((at + (next ? 1 : n - 1)) % n)].w;
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A drop-down list, a menu, a message box or another window holding
        // the focus for a while does not leave the field.
        const bool away = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        if (!rendering && !(event->type() == QEvent::FocusOut && away))
            focusChanged(w, event->type() == QEvent::FocusIn);
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pressDefault();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::focusChanged(QWidget *field, bool in)
{
    const int text = indexIn(Text2, field);
    const int combo = indexIn(Combo1, field);
    // The day and weekday lists stand in the date field's place under the
    // rules 日付 and 曜日: Enter there adds the record as it does in a date field.
    if (in && (combo == 4 || combo == 6))
        run([&] { pane.Default = DefaultButton::Add; });
    if (text < 0 && !(combo >= 0 && Combo1[combo]->isEditable()))
        return;
    if (in) {
        if (field == focused) // back from a drop-down list or another window
            return;
        focused = field;
        if (text >= 0) {
            run([&] { Text2_GotFocus(pane, text); });
            Text2[text]->selectAll();
        }
        return;
    }
    if (field != focused)
        return;
    focused = nullptr;
    if (text >= 0)
        run([&] { Text2_LostFocus(sv, pane, text); });
    else
        run([&] { Combo1_LostFocus(sv, pane, combo); });
}

void Form1::nameEdited(int index, const QString &typed)
{
    const NameInput input = NameText(pane.Text2[index].Text, typed);
    if (input.refused) {
        QLineEdit *e = Text2[index];
        const int cursor = e->cursorPosition() - static_cast<int>(typed.size() - input.text.size());
        e->setText(input.text);
        e->setCursorPosition(std::max(cursor, 0));
        dialogs.Ask(sv.reporter.program.caption, RefusedCharMessage(input.refusedChar), AskButtons::Ok,
                    AskIcon::Warning);
        return;
    }
    run([&] {
        pane.Text2[index].Text = input.text;
        Text2_Change(pane, index);
    });
}

void Form1::editCommand(const QString &tag, int16_t command)
{
    if (command == StepAdd || command == StepRewrite) {
        // The field being edited takes its entry over first, whether the
        // command came by Enter, a click or the menu; an entry it had to
        // refuse keeps the cursor there, and nothing is added or rewritten.
        if (!leaveEntry())
            return;
        if (command == StepAdd)
            Text2[4 + pane.PaneKind]->setFocus(Qt::OtherFocusReason);
    }
    runCommand(tag, [&] { hensyuSTKS(sv, store, pane, menu, command); });
}

bool Form1::leaveEntry()
{
    entryCorrected = false;
    QWidget *field = focused;
    if (!field)
        return true;
    focusChanged(field, false);
    // The field keeps the cursor (refused, or the command does not move it):
    // it is left again when the cursor moves on.
    if (window()->focusWidget() == field)
        focused = field;
    return !entryCorrected;
}

QWidget *Form1::firstDateField() const
{
    if (pane.PaneKind == 0)
        return Text2[0];
    switch (pane.EventRule) {
    case 2: return Combo1[4];
    case 3: return Combo1[6];
    default: return Text2[3];
    }
}

void Form1::pressDefault()
{
    QPushButton *b = nullptr;
    switch (pane.Default) {
    case DefaultButton::Next: b = Command3[4]; break;
    case DefaultButton::Add: b = Command3[1]; break;
    case DefaultButton::PickerFull: b = Command2[0]; break;
    case DefaultButton::PickerMonthDay: b = Command2[2]; break;
    case DefaultButton::None: break;
    }
    if (b && b->isEnabled())
        b->click();
}

void Form1::List1_MouseDown()
{
    run([&] { HyoujiM(sv, store, pane, menu); });
}

void Form1::List1_MouseUp(Qt::MouseButton button, const QPoint &globalPos)
{
    bool popup = false;
    run([&] { popup = editor::List1_MouseUp(sv, store, pane, menu, button); });
    if (popup)
        nn1->popup(globalPos);
}

void Form1::mirrorSelection()
{
    if (rendering)
        return;
    QList<bool> selected(listLines->rowCount(), false);
    for (const QModelIndex &i : List1[0]->selectionModel()->selectedIndexes())
        selected[i.row()] = true;
    store.ListSelected = selected;
}

} // namespace editor
