/*
 * Lays out the search window and hands each search to F4's procedures. The controls and the
 * SearchState are two copies of the same input: take() copies controls into the state, and
 * display() writes the state back. Toggling a check box runs take(), hyoujiF4 and display() in
 * that order, while a search button runs take() and the search, then reports through
 * selectionChanged. The constructor ends by loading the stored place, and closeEvent stores it
 * again.
 */
#include "Form4.h"

#include "Colours.h"
#include "Fonts.h"
#include "Module3.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace editor {

namespace {

// The window's inside: the rule boxes' row is the widest, the buttons the lowest.
constexpr double kClientWidth = 4695;
// The last box of the row ends at 3720 + 855 = 4575 and the buttons at 2520 + 375 = 2895; a margin
// of 120 twips gives 4695 and 3015.
constexpr double kClientHeight = 3015;

using Place = TwipsPlace;

// The search's questions, asked once the main window shows the lines
// selected so far, so that a message comes up over the list as it now is.
class ListShownFirst : public Dialogs {
public:
    ListShownFirst(Dialogs &inner, std::function<void()> showList) : inner(inner), showList(std::move(showList)) {}

    int Ask(const QString &title, const QString &text, AskButtons buttons, AskIcon icon) override
    {
        showList();
        return inner.Ask(title, text, buttons, icon);
    }
    QString OpenFileName(const QString &start, const QString &filter) override
    {
        // The file dialogs pass straight through: only Ask refreshes the list first.
        return inner.OpenFileName(start, filter);
    }
    QString SaveFileName(const QString &start, const QString &filter) override
    {
        return inner.SaveFileName(start, filter);
    }
    QString FolderName(const QString &start) override { return inner.FolderName(start); }

private:
    // Held by reference, so the wrapped dialogs must outlive this object; Command1_Click keeps one
    // only while it handles a click.
    Dialogs &inner;
    std::function<void()> showList;
};

} // namespace

Form4::Form4(Module2::Services &sv, RecordStore &store, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Tool), sv(sv), store(store), dialogs(dialogs)
{
    platform::RegisterFontSubstitutes();
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("検索"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    // At 96 DPI a pixel is 15 twips, so the inside is 313 by 201 pixels.
    setFixedSize(twips(kClientWidth), twips(kClientHeight));

    const auto put = [this](QWidget *w, const QString &name, const Place &p) { PlaceControl(*this, w, name, p); };

    const QString labelCaptions[2] = {QStringLiteral("個人"), QStringLiteral("予定")};
    // The labels stand at 120 and 480 twips from the top, level with the two rows of check boxes
    // below.
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(labelCaptions[i], this);
        put(Label1[i], ControlName("Label1", i), {120, 120 + 360.0 * i, 495, 255});
    }

    // The kinds: person date rows on the first line, event rules on the second.
    struct Kind {
        // The index in Check1, not the position in the table: the fourth entry is box 5. Across
        // all the tables every index below F4::Boxes needs a box, because the connect loop, take()
        // and display() use each element unchecked.
        int box;
        const char *caption;
        Place place;
    };
    const Kind kinds[7] = {
        {1, "生年月日", {840, 120, 1095, 255}}, {2, "死去", {2040, 120, 1095, 255}},
        {3, "結婚", {3240, 120, 1095, 255}},    {5, "年月日", {840, 480, 855, 255}},
        {6, "月日", {1800, 480, 855, 255}},     {7, "日付", {2760, 480, 855, 255}},
        {8, "曜日", {3720, 480, 855, 255}},
    };
    for (const Kind &k : kinds) {
        Check1[k.box] = new QCheckBox(QString::fromUtf8(k.caption), this);
        put(Check1[k.box], ControlName("Check1", k.box), k.place);
        paint(Check1[k.box], kLightYellow);
    }

    Check1[F4::NameBox] = new QCheckBox(QStringLiteral("氏名　表示名"), this);
    put(Check1[F4::NameBox], ControlName("Check1", F4::NameBox), {120, 960, 1455, 255});
    Text1 = new QLineEdit(this);
    put(Text1, QStringLiteral("Text1"), {1680, 960, 2655, 270});

    // One panel for each filter: its box, then its two options.
    struct Panel {
        int box;
        const char *caption;
        std::array<QRadioButton *, 2> *options;
        const char *optionArray;
        const char *optionCaptions[2];
    };
    const Panel panels[3] = {
        {F4::NoticeBox, "お知らせ", &Option1, "Option1", {"しない", "する"}},
        {F4::DaysBox, "予告日数", &Option2, "Option2", {"0日", "指定"}},
        {F4::DataBox, "データ", &Option3, "Option3", {"不十分", "十分"}},
    };
    for (int i = 0; i < 3; ++i) {
        const Panel &p = panels[i];
        // Each panel needs a frame of its own: radio buttons exclude one another among the
        // children of one parent, so without the frames only one of the six options could be
        // chosen.
        Picture1[i] = new QFrame(this);
        put(Picture1[i], ControlName("Picture1", i), {120, 1320 + 360.0 * i, 4095, 255});
        Check1[p.box] = new QCheckBox(QString::fromUtf8(p.caption), Picture1[i]);
        // Places in a panel count from its frame, so 0, 0 here is 120, 1320 + 360 * i in the
        // window.
        put(Check1[p.box], ControlName("Check1", p.box), {0, 0, 1095, 255});
        for (int j = 0; j < 2; ++j) {
            // Writes through the table's pointer into Option1, Option2 or Option3, which take()
            // and display() read later.
            QRadioButton *o = (*p.options)[j] = new QRadioButton(QString::fromUtf8(p.optionCaptions[j]), Picture1[i]);
            put(o, ControlName(p.optionArray, j), {1680 + 1080.0 * j, 0, 855, 255});
        }
    }

    const QString commandCaptions[3] = {QStringLiteral("次を検索"), QStringLiteral("全て"), QStringLiteral("閉じる")};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(commandCaptions[i], this);
        put(Command1[i], ControlName("Command1", i), {360 + 1320.0 * i, 2520, 1095, 375});
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Command1[1]->setToolTip(QStringLiteral("該当する全て"));

    for (QCheckBox *box : Check1)
        connect(box, &QCheckBox::toggled, this, [this] { Check1_Click(); });

    // Comes last because display() touches the boxes, the options and the text, which must all
    // exist by now.
    Form_Load();
}

int Form4::twips(double n) const
{
    return editor::twips(*this, n);
}

void Form4::Form_Load()
{
    // A stored place that is not a number is reported and leaves the window
    // where it is; the search still starts at the top with no previous hit
    // and its inputs enabled as its boxes say.
    Module3::trapped(sv.reporter, QStringLiteral("F4_Form_Load"), QString(), [&] { place.Load(sv, *this); });
    F4::hyoujiF4(state);
    display();
}

void Form4::Form_Unload()
{
    Module3::trapped(sv.reporter, QStringLiteral("F4_Form_Unload"), QString(), [&] { place.Store(sv, *this); });
}

void Form4::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void Form4::Check1_Click()
{
    // The click has to reach the state first; otherwise display() would write the old values back
    // and undo it.
    take();
    F4::hyoujiF4(state);
    display();
}

void Form4::Command1_Click(int index)
{
    if (index == 2) {
        close();
        return;
    }
    // Typing and choosing an option have no handler here, so the state learns of them only now.
    take();
    // Passes -1, since no line is to be brought into view while a question is up; an unset
    // callback is skipped.
    const auto showList = [this] {
        if (selectionChanged)
            selectionChanged(-1);
    };
    ListShownFirst asking(dialogs, showList);
    // Stays -1 for 全て, which has no single line to bring into view.
    int32_t line = -1;
    if (index == 0)
        line = F4::kensak3(sv, store, asking, state, isVisible());
    else
        F4::kensak2(sv, store, asking, state);
    // Needed even if a question already refreshed the list: the search may have asked nothing, or
    // changed the selection afterwards.
    if (selectionChanged)
        selectionChanged(line);
}

void Form4::take()
{
    for (int i = 0; i < F4::Boxes; ++i)
        state.Check1[i] = Check1[i]->isChecked() ? 1 : 0;
    state.Text1 = Text1->text();
    // Looking at the second button is enough: 1 when it is chosen, otherwise 0.
    state.Option1 = Option1[1]->isChecked() ? 1 : 0;
    state.Option2 = Option2[1]->isChecked() ? 1 : 0;
    state.Option3 = Option3[1]->isChecked() ? 1 : 0;
}

void Form4::display()
{
    for (int i = 0; i < F4::Boxes; ++i) {
        // setChecked emits toggled when the value changes. Unblocked, that would run Check1_Click
        // and its take() in the middle of this loop, overwriting state values not yet shown with
        // the old ones of their controls.
        const QSignalBlocker quiet(Check1[i]);
        Check1[i]->setChecked(state.Check1[i] == 1);
    }
    // Setting the text moves the cursor to the end and drops the undo history, so an equal text is
    // left alone.
    if (Text1->text() != state.Text1)
        Text1->setText(state.Text1);
    const auto showOptions = [](std::array<QRadioButton *, 2> &options, int16_t chosen, bool enabled) {
        // Any value but 0 picks the second option; checking one button unchecks its neighbour in
        // the same frame.
        options[chosen == 0 ? 0 : 1]->setChecked(true);
        for (QRadioButton *o : options)
            o->setEnabled(enabled);
    };
    showOptions(Option1, state.Option1, state.Option1Enabled);
    showOptions(Option2, state.Option2, state.Option2Enabled);
    showOptions(Option3, state.Option3, state.Option3Enabled);
    Text1->setEnabled(state.Text1Enabled);
    Check1[F4::NoticeBox]->setEnabled(state.Check1_4Enabled);
}

} // namespace editor
