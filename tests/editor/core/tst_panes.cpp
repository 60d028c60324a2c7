/*
 * Drives the input panes, the date pickers, the list clicks and the edit commands through plain
 * state structs, without real widgets. Window sets up that state, and its helpers set a field and
 * then call the handler a user's action would trigger. Typed dates go into PaneDate when a field
 * is left, DBaseHsK writes the panes to a record, and DBaseHsH followed by T2SubeteK shows a
 * record again. hensyuSTKS carries out add, rewrite, delete and 新規 on top of that. Faults are
 * collected in reports, so many tests end by checking that it is empty.
 */
#include <QTest>

#include "StoreFixture.h"

#include "History.h"
#include "Panes.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace editor;

class TestPanes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedDateShowsWesternYearAndEra_data();
    void typedDateShowsWesternYearAndEra();
    void outOfRangeDatePart_data();
    void outOfRangeDatePart();
    void editableFieldCheck_data();
    void editableFieldCheck();
    void resetEmptiesBothPanes();
    void ruleLayout_data();
    void ruleLayout();
    void monthDayRuleRedrawsTheDate();
    void weekCoupling_data();
    void weekCoupling();
    void nameFieldsMirror();
    void nameText_data();
    void nameText();
    void pickerOnAnEmptyRow();
    void pickerEraSwitch();
    void pickerTakesTheDate();
    void pickerOnAnEventOfToday();
    void pickerEraLists_data();
    void pickerEraLists();
    void pickerYearLists_data();
    void pickerYearLists();
    void pickerCancelLeavesTheRow();
    void monthDayPicker();
    void personRoundTrip();
    void eventRoundTrip_data();
    void eventRoundTrip();
    void unknownStoredWeekdayFails();
    void listClick_data();
    void listClick();
    void listClickWithSeveralSelected();
    void listClickWithNothingSelected();
    void listClickWithABadSetting();
    void showSelectedRecord();
    void menuStates_data();
    void menuStates();
    void addAppendsOrInsertsAboveTheSelection_data();
    void addAppendsOrInsertsAboveTheSelection();
    void addStopsOnACorrectedDate();
    void newWithTheDeveloperPhrase_data();
    void newWithTheDeveloperPhrase();
    void rewriteOneLine();
    void rewriteSeveralLines();
    void deleteLines_data();
    void deleteLines();
};

namespace {

// The main window's input side as it stands after start-up, with settings
// in a temporary folder and "today" fixed.
struct Window {
    // Declared first, so the folder exists before the settings use its path and is removed after
    // the services are gone; members are destroyed in reverse order.
    QTemporaryDir dir;
    Module2::Services sv;
    QList<Module3::Report> reports;
    PaneState p;
    RecordStore s;
    MenuState m;

    // The default date lies in 令和8. Tests that pass no date of their own rely on it, for example
    // when they expect the year lists to be built around 2026.
    explicit Window(QDate today = QDate(2026, 3, 10))
    {
        sv.settings = platform::SettingsStore(dir.path());
        sv.clock.fixed = today;
        // The handler holds a pointer to this Window, so the object has to stay where it was
        // built. A copy or a moved one would go on reporting into the old list.
        sv.reporter.show = [this](const Module3::Report &r) { reports.append(r); };
        Option1_Click(sv, p, 0);
        syokiSCombo(sv, p);
        Sinkiskusei(sv, p);
        HyoujiM(sv, s, p, m);
    }

    // Types into a date field and leaves it.
    void type(int field, const QString &text)
    {
        // Setting Text alone changes nothing but the shown text; the date is read when the field
        // loses focus. Tests that need text not yet taken over set Text directly instead.
        p.Text2[field].Text = text;
        Text2_LostFocus(sv, p, field);
    }
    void name(const QString &text)
    {
        // Writes the name field of the person pane. Text2_Change copies it to field 5, the name
        // field of the event pane, so this helper serves both panes.
        p.Text2[4].Text = text;
        Text2_Change(p, 4);
    }
    void pane(int16_t kind) { Option1_Click(sv, p, kind); }
    void rule(int r)
    {
        // The choice has to be made before the call, because Combo2_Click is given no index and
        // can find the new rule only in the pane state.
        choose(p.Combo2, r);
        Combo2_Click(sv, p);
    }
    // Picks an item of a drop-down field as a click would.
    static void choose(ComboBox &c, int i)
    {
        // Index and text are kept in step, as some tests read one and some the other. An index
        // outside the list gives an empty text, because value() returns a default there.
        c.ListIndex = i;
        c.Text = c.List.value(i);
    }
    void era(const QString &name)
    {
        // The name must be in the list of the pane that opened the picker. For any other name
        // indexOf gives -1, which leaves no choice and an empty text.
        choose(p.Combo1[8], int(p.Combo1[8].List.indexOf(name)));
        Combo1_Click(sv, p, 8);
    }
    void select(QList<int> positions)
    {
        // Clearing first makes the given positions the whole new selection, so select({}) selects
        // nothing. ListSelected is indexed directly, so each position has to be an existing line.
        sentakuKeshi(s);
        for (int q : positions)
            s.ListSelected[q] = true;
    }
    void setSetting(Module2::Setting k, const QString &v) { Module2::WriteSetting(sv, k, v); }
    // The control the focus is asked back to, as "kind:index".
    QString focusBack() const
    {
        // The tests meet kind 1 for a Text2 field and kind 3 for a Combo1 field, so 1:2 is the
        // third date row. The word none means that no handler asked for the focus.
        return sv.focusRequest ? u"%1:%2"_s.arg(sv.focusRequest->kind).arg(sv.focusRequest->index) : u"none"_s;
    }
    QStringList tags() const
    {
        QStringList t;
        for (const auto &r : reports)
            t.append(r.tag);
        return t;
    }
};

QStringList fieldTexts(const PaneState &p)
{
    QStringList t;
    for (const TextBox &b : p.Text2)
        t.append(b.Text);
    return t;
}

// What a record shows in the panes: the name, the kind, the rule, the date
// fields, the notice days and every option.
struct Shown {
    QStringList texts, combos;
    int16_t kind, rule;
    QList<int> checks;
    int direction, weekday;

    // Takes copies, so an object built before a reset still holds the old contents and can be
    // compared with the panes after a record has been shown again.
    explicit Shown(const PaneState &p)
        : texts(fieldTexts(p)), kind(p.PaneKind), rule(p.EventRule), direction(p.Combo1[5].ListIndex),
          weekday(p.Combo1[6].ListIndex)
    {
        // Fields 5 and 6 are left out because direction and weekday compare them by list index.
        // Fields 8 to 13 belong to the pickers and are no part of a record.
        for (int i : {0, 1, 2, 3, 4, 7})
            combos.append(p.Combo1[i].Text);
        for (uint8_t c : p.Check1)
            checks.append(c);
        for (uint8_t c : p.Check2)
            checks.append(c);
        for (uint8_t c : p.Check3)
            checks.append(c);
    }
    // The defaulted comparison takes in a newly added member by itself. The text built in toString
    // does not, so a new member has to be added there by hand.
    bool operator==(const Shown &) const = default;
};

// QCOMPARE finds this overload through the argument type and prints both sides with it when they
// differ. It also frees the returned buffer, which is why the text goes through QTest::toString.
char *toString(const Shown &v)
{
    QStringList checks;
    for (int c : v.checks)
        checks.append(QString::number(c));
    return QTest::toString(QStringLiteral("kind %1 rule %2 [%3] [%4] checks %5 dir %6 wd %7")
                               .arg(v.kind)
                               .arg(v.rule)
                               .arg(v.texts.join(u'|'), v.combos.join(u'|'), checks.join(QString()))
                               .arg(v.direction)
                               .arg(v.weekday));
}

// A date row with no known part, as the reset leaves it and as an empty field is shown.
const QString kUnknownRow = u"?/?/?"_s;

} // namespace

// Has to stand at global scope, outside the unnamed namespace above. DateRow is a column type in
// eventRoundTrip_data.
Q_DECLARE_METATYPE(editor::DateRow)

void TestPanes::typedDateShowsWesternYearAndEra_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("toolTip");
    const QString heisei = u"平成2年 4月 5日 木曜日"_s;
    QTest::newRow("era in kanji") << u"平成2年4月5日"_s << u"1990/4/5"_s << heisei;
    QTest::newRow("era letter") << u"H2.4.5"_s << u"1990/4/5"_s << heisei;
    QTest::newRow("full-width era letter") << u"ｈ２．４．５"_s << u"1990/4/5"_s << heisei;
    QTest::newRow("two-digit year in the past") << u"'90/4/5"_s << u"1990/4/5"_s << heisei;
    // 昭和65 is 1925 + 65 = 1990, but 昭和 ended in its year 64. The date is kept and the tool tip
    // counts the same day in the next era, as 1990 - 1988 = 平成2.
    QTest::newRow("era past its end comes back in the next") << u"昭和65年1月10日"_s << u"1990/1/10"_s
                                                             << u"平成2年 1月 10日 水曜日"_s;
    QTest::newRow("era of today") << u"R8.1.1"_s << u"2026/1/1"_s << u"令和8年 1月 1日 木曜日"_s;
    // Leaving a field empty is no input error: the row becomes unknown, with no report and no
    // request for the focus.
    QTest::newRow("empty field") << QString() << kUnknownRow << u"??年 ?月 ?日 ?曜日"_s;
}

void TestPanes::typedDateShowsWesternYearAndEra()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, toolTip);
    Window w;
    w.type(0, typed);
    QCOMPARE(w.p.Text2[0].Text, shown);
    QCOMPARE(w.p.Text2[0].ToolTip, toolTip);
    QCOMPARE(w.focusBack(), u"none"_s);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::outOfRangeDatePart_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("focusBack");
    // The part that is out of range turns into ? and the others stay. A value above the range also
    // asks for the focus back, while the month 0 below is changed without it.
    QTest::newRow("month 13 in the birth row") << 0 << u"1990/13/5"_s << u"1990/?/5"_s << true;
    QTest::newRow("month 13 in the death row") << 1 << u"1990/13/5"_s << u"1990/?/5"_s << true;
    QTest::newRow("day 32 in the wedding row") << 2 << u"1990/4/32"_s << u"1990/4/?"_s << true;
    QTest::newRow("month 0 is put right silently") << 0 << u"1990/0/5"_s << u"1990/?/5"_s << false;
}

void TestPanes::outOfRangeDatePart()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, focusBack);
    Window w;
    w.type(row, typed);
    QCOMPARE(w.p.Text2[row].Text, shown);
    QCOMPARE(w.focusBack(), focusBack ? u"1:%1"_s.arg(row) : u"none"_s);
}

void TestPanes::editableFieldCheck_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("focusBack");
    // One handler checks fields with different limits, chosen by index: 0 to 3 hold notice days,
    // 4, 11 and 13 a day, 7, 10 and 12 a month, and 9 a year. Refused notice days become 0, and a
    // refused day, month or year becomes ?.
    QTest::newRow("30 notice days stay") << 0 << u"30"_s << u"30"_s << false;
    QTest::newRow("25000 notice days become 0") << 3 << u"25000"_s << u"0"_s << true;
    // Text that is no number is replaced silently, like a 0 in a day or month field. In this table
    // the focus is asked back just for numbers above the limit.
    QTest::newRow("notice days あ become 0") << 2 << u"あ"_s << u"0"_s << false;
    QTest::newRow("day 31 stays") << 4 << u"31"_s << u"31"_s << false;
    QTest::newRow("day 32 of the picker") << 11 << u"32"_s << u"?"_s << true;
    QTest::newRow("day 0 of the month/day picker") << 13 << u"0"_s << u"?"_s << false;
    QTest::newRow("month 13 of the weekday rule") << 7 << u"13"_s << u"?"_s << true;
    QTest::newRow("month 0 of the weekday rule") << 7 << u"0"_s << u"?"_s << false;
    QTest::newRow("month 12 of the picker stays") << 10 << u"12"_s << u"12"_s << false;
    QTest::newRow("month 14 of the month/day picker") << 12 << u"14"_s << u"?"_s << true;
    QTest::newRow("year 20000 stays") << 9 << u"20000"_s << u"20000"_s << false;
    QTest::newRow("year 20001") << 9 << u"20001"_s << u"?"_s << true;
    // Cut to six characters this reads 123456, still above the limit of 20000, so it ends like
    // 20001 in the row before.
    QTest::newRow("the first six characters count") << 9 << u"123456789"_s << u"?"_s << true;
    QTest::newRow("weekday list not checked") << 6 << u"99"_s << u"99"_s << false;
}

void TestPanes::editableFieldCheck()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, focusBack);
    Window w;
    // The text is set without a list index, as it is when someone types into the field instead of
    // picking an item.
    w.p.Combo1[index].Text = typed;
    Combo1_LostFocus(w.sv, w.p, index);
    QCOMPARE(w.p.Combo1[index].Text, kept);
    QCOMPARE(w.focusBack(), focusBack ? u"3:%1"_s.arg(index) : u"none"_s);
}

void TestPanes::resetEmptiesBothPanes()
{
    Window w;
    w.pane(1);
    w.rule(3);
    w.name(u"山田"_s);
    w.type(0, u"1990/4/5"_s);
    // Item 1 is the second entry of each list, so a field that the reset passed over would not
    // match the first entries expected below.
    for (int i = 0; i <= 7; ++i)
        Window::choose(w.p.Combo1[i], 1);
    w.p.Check1 = {1, 1, 1};
    w.p.Check2 = {0, 1, 1, 0, 0};
    w.p.Check3 = {0, 0, 0};

    Sinkiskusei(w.sv, w.p);
    QCOMPARE(w.p.PaneKind, int16_t(1)); // the pane shown stays shown
    QCOMPARE(w.p.EventRule, int16_t(0));
    QCOMPARE(w.p.Combo2.Text, u"年月日"_s);
    QCOMPARE(fieldTexts(w.p), (QStringList{kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow, "", ""}));
    const QStringList first{"0", "0", "0", "0", "1", "前日", "日曜日", "0"};
    for (int i = 0; i <= 7; ++i)
        QCOMPARE(w.p.Combo1[i].Text, first[i]);
    QCOMPARE(w.p.Check1, (std::array<uint8_t, 3>{0, 0, 0}));
    QCOMPARE(w.p.Check2, (std::array<uint8_t, 5>{1, 0, 0, 0, 0}));
    QCOMPARE(w.p.Check3, (std::array<uint8_t, 3>{1, 1, 1}));
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::ruleLayout_data()
{
    QTest::addColumn<int>("rule");
    // A control that a rule does not use is moved 20000 to the left instead of being hidden: 120
    // becomes -19880, 1320 becomes -18680 and 840 becomes -19160. The two pane frames switch
    // between 100 and -19900 in the same way.
    QTest::addColumn<QList<int>>("lefts"); // Picture1(0), Picture1(1), Combo1(4), Combo1(6), Text2(3)
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("button");
    QTest::newRow("年月日") << 0 << QList<int>{120, -19880, -18680, -18680, 840} << u"年月日"_s << true;
    QTest::newRow("月日") << 1 << QList<int>{120, -19880, -18680, -18680, 840} << u"月日"_s << true;
    QTest::newRow("日付") << 2 << QList<int>{120, -19880, 1320, -18680, -19160} << u"日付"_s << false;
    QTest::newRow("曜日") << 3 << QList<int>{-19880, 120, -18680, 1320, -19160} << u"曜日"_s << false;
}

void TestPanes::ruleLayout()
{
    QFETCH(int, rule);
    QFETCH(QList<int>, lefts);
    QFETCH(QString, caption);
    QFETCH(bool, button);
    Window w;
    w.pane(1);
    QCOMPARE(w.p.Frame1Left[0], -19900);
    QCOMPARE(w.p.Frame1Left[1], 100);
    // 3 - rule pairs 0 with 3 and 1 with 2 and never equals rule, so the layout under test is
    // always reached by a real change.
    w.rule(3 - rule); // from another layout
    w.rule(rule);
    QCOMPARE(w.p.EventRule, int16_t(rule));
    QCOMPARE((QList<int>{w.p.Picture1Left[0], w.p.Picture1Left[1], w.p.Combo1[4].Left, w.p.Combo1[6].Left,
                         w.p.Text2[3].Left}),
             lefts);
    QCOMPARE(w.p.Label1_3Caption, caption);
    // The button that opens a picker is shown for 年月日 and 月日, the two rules whose date field is on
    // screen.
    QCOMPARE(w.p.Command1_3Visible, button);
    w.pane(0);
    QCOMPARE(w.p.Frame1Left[0], 100);
    QCOMPARE(w.p.Frame1Left[1], -19900);
}

void TestPanes::monthDayRuleRedrawsTheDate()
{
    Window w;
    w.pane(1);
    w.type(3, u"2003/4/5"_s);
    QCOMPARE(w.p.Text2[3].Text, u"2003/4/5"_s);
    // The rule changes how the date is drawn, not the stored row: the year 2003 drops out of sight
    // here and is back when rule 0 is chosen again below.
    w.rule(1);
    QCOMPARE(w.p.Text2[3].Text, u"4月　5日"_s);
    QCOMPARE(w.p.Text2[3].ToolTip, QString());
    // 日付 moves the date field out of view, and its text stays as 月日 left it.
    w.rule(2);
    QCOMPARE(w.p.Text2[3].Text, u"4月　5日"_s);
    w.rule(0);
    QCOMPARE(w.p.Text2[3].Text, u"2003/4/5"_s);
    QCOMPARE(w.p.Text2[3].ToolTip, u"平成15年 4月 5日 土曜日"_s);

    // Left under 月日, the field is read as month and day.
    w.rule(1);
    // Two parts are enough under 月日: 6/7 becomes month 6 and day 7.
    w.type(3, u"6/7"_s);
    QCOMPARE(w.p.Text2[3].Text, u"6月　7日"_s);
    QCOMPARE(w.p.PaneDate[3][PMonth], u"6"_s);
    QCOMPARE(w.p.PaneDate[3][PDay], u"7"_s);
}

void TestPanes::weekCoupling_data()
{
    // Box 0 is 毎週 and boxes 1 to 4 are the single weeks. The handler runs after the click has
    // changed the box, so each list already holds the new state of the clicked one.
    QTest::addColumn<QList<int>>("before"); // after the click toggled the box
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("checking 第2週 clears 毎週") << QList<int>{1, 0, 1, 0, 0} << 2 << QList<int>{0, 0, 1, 0, 0};
    // The third week was the last box still checked. With no week left 毎週 is switched on, so a
    // rule always keeps at least one box.
    QTest::newRow("clearing the last week checks 毎週") << QList<int>{0, 0, 0, 0, 0} << 3
                                                        << QList<int>{1, 0, 0, 0, 0};
    QTest::newRow("clearing one of two weeks") << QList<int>{0, 1, 0, 0, 0} << 4 << QList<int>{0, 1, 0, 0, 0};
    // Clearing 毎週 checks all four weeks, whatever they held before. The second week, already on
    // here, makes no difference.
    QTest::newRow("clearing 毎週 checks every week") << QList<int>{0, 0, 1, 0, 0} << 0
                                                     << QList<int>{0, 1, 1, 1, 1};
    QTest::newRow("checking 毎週 clears every week") << QList<int>{1, 1, 0, 1, 0} << 0
                                                     << QList<int>{1, 0, 0, 0, 0};
}

void TestPanes::weekCoupling()
{
    QFETCH(QList<int>, before);
    QFETCH(int, clicked);
    QFETCH(QList<int>, after);
    Window w;
    for (int i = 0; i < 5; ++i)
        w.p.Check2[i] = uint8_t(before[i]);
    Check2_MouseUp(w.sv, w.p, clicked);
    QCOMPARE((QList<int>(w.p.Check2.begin(), w.p.Check2.end())), after);
}

void TestPanes::nameFieldsMirror()
{
    Window w;
    w.name(u"山田太郎"_s);
    QCOMPARE(w.p.Text2[5].Text, u"山田太郎"_s);
    w.p.Text2[5].Text = u"運動会"_s;
    Text2_Change(w.p, 5);
    QCOMPARE(w.p.Text2[4].Text, u"運動会"_s);
    // Leaving a name field takes no date.
    w.type(4, u"1990/4/5"_s);
    QCOMPARE(w.p.PaneDate[0][PYear], u"?"_s);

    Text2_GotFocus(w.p, 5);
    // The field with the focus decides which button the Enter key stands for: Next in the event's
    // name field, Add in a date row.
    QCOMPARE(w.p.Default, DefaultButton::Next);
    Text2_GotFocus(w.p, 2);
    QCOMPARE(w.p.Default, DefaultButton::Add);
}

void TestPanes::nameText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusedChar");
    QTest::newRow("plain name") << u"山田 太郎"_s << u"山田 太郎"_s << QString();
    QTest::newRow("comma kept as its wide form") << u"山田,太郎,"_s << u"山田，太郎，"_s << QString();
    QTest::newRow("line breaks dropped") << u"山田\r\n太郎\n"_s << u"山田太郎"_s << QString();
    QTest::newRow("circled digit of the NEC extension") << u"①会議"_s << u"①会議"_s << QString();
    // A refused character rejects the whole input, not just itself: the text goes back to the
    // earlier name, the first argument of NameText, and the character is returned on its own.
    QTest::newRow("hangul refused") << u"山田한"_s << u"前"_s << u"한"_s;
    // This character takes two UTF-16 units. Both must come back together in refusedChar, as half
    // of the pair would be no valid character.
    QTest::newRow("character outside the BMP refused whole") << u"a😀b"_s << u"前"_s << u"😀"_s;
}

void TestPanes::nameText()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, refusedChar);
    const NameInput n = NameText(u"前"_s, typed);
    QCOMPARE(n.text, text);
    QCOMPARE(n.refused, !refusedChar.isEmpty());
    QCOMPARE(n.refusedChar, refusedChar);
}

void TestPanes::pickerOnAnEmptyRow()
{
    Window w;
    Command1_Click(w.sv, w.p, 2);
    // The picker remembers which date row it was opened for, and its frame is placed 800 below
    // that row's own offset: 1560 for the wedding row, 2400 for death and 1080 for the event date.
    QCOMPARE(w.p.PickerRow, int16_t(2));
    QCOMPARE(w.p.Frame1Left[2], 300);
    QCOMPARE(w.p.Frame1Top[2], 1560 + 800);
    QCOMPARE(w.p.Frame1Left[3], ParkedLeft);
    QCOMPARE(w.p.Combo1[8].ListIndex, 0);
    QCOMPARE(w.p.Combo1[8].Text, u"西暦"_s);
    for (int i : {9, 10, 11})
        QCOMPARE(w.p.Combo1[i].Text, u"?"_s);
    // The panes and 追加, 書換 are locked while the picker is open.
    QCOMPARE(w.p.Option1Enabled, (std::array<bool, 2>{false, false}));
    QCOMPARE(w.p.Frame1Enabled, (std::array<bool, 2>{false, false}));
    // The first button, 新規, stays usable with the picker open; newWithTheDeveloperPhrase checks
    // that it closes the picker. Several selected lines being clicked in the list does the same.
    QCOMPARE(w.p.Command3Enabled, (std::array<bool, 3>{true, false, false}));
    QCOMPARE(w.p.Default, DefaultButton::PickerFull);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::pickerEraSwitch()
{
    Window w;
    w.type(0, u"1960/1/2"_s);
    QCOMPARE(w.p.Text2[0].ToolTip, u"昭和35年 1月 2日 土曜日"_s);
    Command1_Click(w.sv, w.p, 0);
    QCOMPARE(w.p.Combo1[8].Text, u"昭和"_s);
    // 1960 - 1925 = 35. The picker starts in the era of the date and not in 西暦, which it takes
    // when the row has no known date.
    QCOMPARE(w.p.Combo1[9].Text, u"35"_s);
    QCOMPARE(w.p.Combo1[9].List.first(), u"1"_s);
    QCOMPARE(w.p.Combo1[9].List.last(), u"64"_s);
    QCOMPARE(w.p.Combo1[10].Text, u"1"_s);
    QCOMPARE(w.p.Combo1[11].Text, u"2"_s);
    w.era(u"平成"_s);
    // 平成 began in 1989, so 1960 has no year in it and the field shows ? instead of a wrong number.
    QCOMPARE(w.p.Combo1[9].Text, u"?"_s);
    QCOMPARE(w.p.Combo1[9].List.last(), u"31"_s);
    w.era(u"西暦"_s);
    // The year survives the detour through 平成, so it comes from the date and not from the ? last
    // shown. The list starts at 2026 - 100 = 1926.
    QCOMPARE(w.p.Combo1[9].Text, u"1960"_s);
    QCOMPARE(w.p.Combo1[9].List.first(), u"1926"_s);
    w.era(u"昭和"_s);
    QCOMPARE(w.p.Combo1[9].Text, u"35"_s);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::pickerTakesTheDate()
{
    Window w;
    w.type(1, u"1960/1/2"_s);
    Command1_Click(w.sv, w.p, 1);
    QCOMPARE(w.p.Frame1Top[2], 2400 + 800);
    w.era(u"平成"_s);
    // The year is typed after the era switch, which had set the field to ?. 平成3 is 1988 + 3 =
    // 1991, and the month stays at the 1 it was opened with.
    w.p.Combo1[9].Text = u"3"_s;
    w.p.Combo1[11].Text = u"20"_s;
    Command2_Click(w.sv, w.p, 0);
    QCOMPARE(w.p.Text2[1].Text, u"1991/1/20"_s);
    QCOMPARE(w.p.Text2[1].ToolTip, u"平成3年 1月 20日 日曜日"_s);
    QCOMPARE(w.p.Frame1Left[2], ParkedLeft);
    QCOMPARE(w.p.Option1Enabled, (std::array<bool, 2>{true, true}));
    QCOMPARE(w.p.Frame1Enabled, (std::array<bool, 2>{true, true}));
    QCOMPARE(w.p.Command3Enabled, (std::array<bool, 3>{true, true, true}));
    // Taking the date also opens the locked panes and buttons again and gives the Enter key back
    // to Add.
    QCOMPARE(w.p.Default, DefaultButton::Add);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::pickerOnAnEventOfToday()
{
    Window w;
    w.pane(1);
    w.type(3, u"2026/5/1"_s);
    Command1_Click(w.sv, w.p, 3);
    QCOMPARE(w.p.Frame1Top[2], 1080 + 800);
    QCOMPARE(w.p.Combo1[8].Text, u"令和"_s);
    // 2026 - 2018 = 8. The event date still lies ahead of the fixed day, yet it falls in the same
    // era.
    QCOMPARE(w.p.Combo1[9].Text, u"8"_s);
    Command2_Click(w.sv, w.p, 0);
    QCOMPARE(w.p.Text2[3].Text, u"2026/5/1"_s);
    QCOMPARE(w.p.Text2[3].ToolTip, u"令和8年 5月 1日 金曜日"_s);

    // An event of an era the event list does not offer shows its Western year.
    w.type(3, u"1960/1/2"_s);
    Command1_Click(w.sv, w.p, 3);
    QCOMPARE(w.p.Combo1[8].Text, u"西暦"_s);
    QCOMPARE(w.p.Combo1[9].Text, u"1960"_s);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::pickerEraLists_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("eras");
    QTest::newRow("person pane") << 0 << QStringList{"西暦", "令和", "平成", "昭和", "大正", "明治"};
    QTest::newRow("event pane") << 1 << QStringList{"西暦", "令和", "平成"};
}

void TestPanes::pickerEraLists()
{
    QFETCH(int, kind);
    QFETCH(QStringList, eras);
    Window w;
    w.pane(int16_t(kind));
    // kind * 3 turns the pane into a date row: 0 is the birth row of a person, 3 the date row of
    // an event.
    Command1_Click(w.sv, w.p, int16_t(kind * 3));
    QCOMPARE(w.p.Combo1[8].List, eras);
}

void TestPanes::pickerYearLists_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("era");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to"); // from > to: an empty list
    // The Western list covers 100 years back for a person, 1902 to 2002, and 20 years ahead for an
    // event, 2002 to 2022. Both ends move with the fixed date.
    QTest::newRow("2002 person 西暦") << 2002 << 0 << u"西暦"_s << 1902 << 2002;
    // 2002 lies before the first year of 令和, 2019, so a list that ends today has no entry at all.
    QTest::newRow("2002 person 令和") << 2002 << 0 << u"令和"_s << 1 << 0;
    QTest::newRow("2002 person 平成") << 2002 << 0 << u"平成"_s << 1 << 31;
    QTest::newRow("2002 person 昭和") << 2002 << 0 << u"昭和"_s << 1 << 64;
    QTest::newRow("2002 person 大正") << 2002 << 0 << u"大正"_s << 1 << 15;
    QTest::newRow("2002 person 明治") << 2002 << 0 << u"明治"_s << 1 << 45;
    QTest::newRow("2002 event 西暦") << 2002 << 1 << u"西暦"_s << 2002 << 2022;
    // The event list ends in 2022, and 2022 - 2018 = 4. It starts at 1, as the era had not begun
    // in 2002.
    QTest::newRow("2002 event 令和") << 2002 << 1 << u"令和"_s << 1 << 4;
    QTest::newRow("2002 event 平成") << 2002 << 1 << u"平成"_s << 1 << 31;
    QTest::newRow("2026 person 西暦") << 2026 << 0 << u"西暦"_s << 1926 << 2026;
    QTest::newRow("2026 person 令和") << 2026 << 0 << u"令和"_s << 1 << 8;
    QTest::newRow("2026 person 平成") << 2026 << 0 << u"平成"_s << 1 << 31;
    QTest::newRow("2026 event 西暦") << 2026 << 1 << u"西暦"_s << 2026 << 2046;
    // With the era running, the list starts at the present year: 2026 - 2018 = 8 up to 2046 - 2018
    // = 28. The person list above stops at 8.
    QTest::newRow("2026 event 令和") << 2026 << 1 << u"令和"_s << 8 << 28;
    QTest::newRow("2026 event 平成") << 2026 << 1 << u"平成"_s << 1 << 31;
}

void TestPanes::pickerYearLists()
{
    QFETCH(int, year);
    QFETCH(int, kind);
    QFETCH(QString, era);
    QFETCH(int, from);
    QFETCH(int, to);
    Window w(QDate(year, 6, 1));
    w.pane(int16_t(kind));
    Command1_Click(w.sv, w.p, int16_t(kind * 3));
    w.era(era);
    QStringList expected;
    // With from above to the loop adds nothing, so the empty list needs no case of its own.
    for (int y = from; y <= to; ++y)
        expected.append(QString::number(y));
    QCOMPARE(w.p.Combo1[9].List, expected);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::pickerCancelLeavesTheRow()
{
    Window w;
    w.type(0, u"1960/1/2"_s);
    // Copies taken before the picker opens. Row and field are compared apart, because the row
    // holds the date parts and the field the drawn text and its tool tip.
    const PaneRow row = w.p.PaneDate[0];
    const TextBox field = w.p.Text2[0];
    Command1_Click(w.sv, w.p, 0);
    w.era(u"平成"_s);
    w.p.Combo1[9].Text = u"5"_s;
    w.p.Combo1[10].Text = u"7"_s;
    // Button 1 cancels. Button 0 takes the date from the full picker, and button 2 from the month
    // and day picker.
    Command2_Click(w.sv, w.p, 1);
    QCOMPARE(w.p.PaneDate[0], row);
    QCOMPARE(w.p.Text2[0].Text, field.Text);
    QCOMPARE(w.p.Text2[0].ToolTip, field.ToolTip);
    QCOMPARE(w.p.Frame1Left[2], ParkedLeft);
    QCOMPARE(w.p.Command3Enabled[1], true);
}

void TestPanes::monthDayPicker()
{
    Window w;
    w.pane(1);
    w.rule(1);
    w.type(3, u"4/5"_s);
    QCOMPARE(w.p.Text2[3].Text, u"4月　5日"_s);
    Command1_Click(w.sv, w.p, 3);
    // Under 月日 the same button opens the second frame, which has month and day alone, and the full
    // picker stays parked.
    QCOMPARE(w.p.Frame1Left[3], 300);
    QCOMPARE(w.p.Frame1Top[3], 1080 + 800);
    QCOMPARE(w.p.Frame1Left[2], ParkedLeft);
    QCOMPARE(w.p.Combo1[12].Text, u"4"_s);
    QCOMPARE(w.p.Combo1[13].Text, u"5"_s);
    w.p.Combo1[12].Text = u"12"_s;
    w.p.Combo1[13].Text = u"24"_s;
    // Clicking one of this picker's fields makes its own button the default, so Enter takes the
    // date here instead of adding a record.
    Combo1_Click(w.sv, w.p, 13);
    QCOMPARE(w.p.Default, DefaultButton::PickerMonthDay);
    Command2_Click(w.sv, w.p, 2);
    QCOMPARE(w.p.Text2[3].Text, u"12月　24日"_s);
    QCOMPARE(w.p.PaneDate[3][PMonth], u"12"_s);
    QCOMPARE(w.p.PaneDate[3][PDay], u"24"_s);
    QCOMPARE(w.p.Frame1Left[3], ParkedLeft);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::personRoundTrip()
{
    Window w;
    w.name(u"山田太郎"_s);
    w.type(0, u"平成2年4月5日"_s);
    w.type(2, u"2015/10/3"_s);
    // A partly known row has to survive storing: the month is kept, and year and day stay ?
    // instead of becoming empty or 0.
    w.type(1, u"?/8/?"_s);
    w.p.Combo1[0].Text = u"3"_s;
    w.p.Combo1[2].Text = u"12"_s;
    w.p.Check3 = {1, 0, 1};
    const Shown before(w.p);

    DBaseHsK(w.sv, w.s, w.p, w.s.RecCount, 0);
    // DBaseHsK wrote to the first free slot without raising RecCount, so this is still the same
    // number. The record is counted and listed once AddWorkSlot runs below.
    const int32_t r = w.s.RecCount;
    const auto d = Record(w.s, r).dates;
    QCOMPARE(RecName(w.s, r), u"山田太郎"_s);
    QCOMPARE(d[0], (DateRow{"1990", "4", "5", "3", "", "1"}));
    QCOMPARE(d[1], (DateRow{"?", "8", "?", "0", "", "0"}));
    QCOMPARE(d[2], (DateRow{"2015", "10", "3", "12", "", "1"}));
    QCOMPARE(int(RecCode(w.s, r)[Kind]), 0);
    AddWorkSlot(w.s, -1);

    Sinkiskusei(w.sv, w.p);
    // The wrong pane is put in front on purpose: showing the person record must bring its own pane
    // back, which the frame position below confirms.
    w.pane(1);
    DBaseHsH(w.sv, w.s, w.p, r);
    T2SubeteK(w.sv, w.p);
    QCOMPARE(Shown(w.p), before);
    QCOMPARE(w.p.Frame1Left[0], 100);
    QCOMPARE(w.p.Text2[0].ToolTip, u"平成2年 4月 5日 木曜日"_s);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::eventRoundTrip_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<DateRow>("stored");
    QTest::addColumn<QString>("weekday");
    // The nine numbers are the three boxes of Check1, the direction of Combo1(5) and the five week
    // boxes of Check2.
    QTest::addColumn<QList<int>>("codes"); // items 2..10
    QTest::newRow("年月日") << 0 << DateRow{"2026", "5", "1", "7", "", ""} << QString()
                           << QList<int>{1, 0, 1, 1, 0, 0, 0, 0, 0};
    QTest::newRow("月日") << 1 << DateRow{"?", "12", "24", "7", "", ""} << QString()
                         << QList<int>{0, 1, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("日付") << 2 << DateRow{"", "", "31", "7", "", ""} << QString()
                         << QList<int>{0, 0, 1, 1, 0, 0, 0, 0, 0};
    // Of the date, this rule stores the month alone; the weekday goes to its own text field and
    // the weeks to the last five numbers.
    QTest::newRow("曜日") << 3 << DateRow{"", "6", "", "7", "", ""} << u"水"_s
                         << QList<int>{0, 0, 0, 0, 0, 0, 1, 0, 1};
}

void TestPanes::eventRoundTrip()
{
    QFETCH(int, rule);
    QFETCH(DateRow, stored);
    QFETCH(QString, weekday);
    QFETCH(QList<int>, codes);
    Window w;
    w.pane(1);
    w.rule(rule);
    w.name(u"行事"_s);
    if (rule == 0)
        w.type(3, u"R8.5.1"_s);
    else if (rule == 1)
        w.type(3, u"12/24"_s);
    w.p.Combo1[3].Text = u"7"_s;
    // Fields of the other rules get values too. The 9 must not reach the record unless it belongs
    // to the rule, so 日付 stores 31 and the others store no 9.
    w.p.Combo1[4].Text = rule == 2 ? u"31"_s : u"9"_s;
    Window::choose(w.p.Combo1[5], codes[3]);
    // Item 3 is 水, counted from 日 at 0. Under the other rules the stored weekday has to stay empty
    // in spite of this choice.
    Window::choose(w.p.Combo1[6], 3);
    w.p.Combo1[7].Text = u"6"_s;
    // Boxes that the rule ignores are all checked here. The stored numbers must then show 0 for
    // them: Check1 under 曜日, and Check2 under the other three rules.
    for (int i = 0; i < 3; ++i)
        w.p.Check1[i] = uint8_t(rule == 3 ? 1 : codes[i]);
    for (int i = 0; i < 5; ++i)
        w.p.Check2[i] = uint8_t(rule == 3 ? codes[4 + i] : 1);
    const Shown before(w.p);

    const int32_t r = w.s.RecCount;
    DBaseHsK(w.sv, w.s, w.p, r, 0);
    QCOMPARE(RecName(w.s, r), u"行事"_s);
    QCOMPARE(Record(w.s, r).dates[3], stored);
    QCOMPARE(Record(w.s, r).weekday, weekday);
    QCOMPARE(int(RecCode(w.s, r)[Kind]), 1);
    QCOMPARE(int(RecCode(w.s, r)[Rule]), rule);
    const RecordCodes storedCodes = RecCode(w.s, r);
    // The first two codes are Kind and Rule, checked above, so the comparison starts at the third.
    QCOMPARE((QList<int>(storedCodes.begin() + 2, storedCodes.end())), codes);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(Record(w.s, r).dates[row], DateRow{});
    AddWorkSlot(w.s, -1);

    // Shown again over emptied panes; the fields of the other rules are
    // not the record's and keep what they hold.
    Sinkiskusei(w.sv, w.p);
    w.pane(0);
    if (rule != 2)
        w.p.Combo1[4].Text = u"9"_s;
    if (rule != 3) {
        Window::choose(w.p.Combo1[6], 3);
        w.p.Combo1[7].Text = u"6"_s;
        w.p.Check2 = {1, 1, 1, 1, 1};
    } else {
        w.p.Check1 = {1, 1, 1};
    }
    DBaseHsH(w.sv, w.s, w.p, r);
    T2SubeteK(w.sv, w.p);
    QCOMPARE(Shown(w.p), before);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::unknownStoredWeekdayFails()
{
    Window w;
    // X matches no weekday of the list, and the stored month 6 differs from the 2 put into the
    // pane below.
    fixture::add(w.s, fixture::event(u"行事"_s, 3, {}, u"6"_s, {}, u"7"_s, u"X"_s, {0, 0, 0, 0, 1}));
    w.p.Combo1[7].Text = u"2"_s;
    DBaseHsH(w.sv, w.s, w.p, 0);
    QCOMPARE(w.tags(), QStringList{"F1_DBaseHsH"});
    // Showing the record stops at the weekday: the rule is already 3, but the month field keeps
    // its 2 and never gets the stored 6. The panes are left half filled and one report is made.
    QCOMPARE(w.p.Combo1[7].Text, u"2"_s);
    QCOMPARE(w.p.EventRule, int16_t(3));
}

void TestPanes::listClick_data()
{
    QTest::addColumn<QString>("dataSH");
    QTest::addColumn<bool>("shown");
    QTest::newRow("dataSH 1 shows the record") << u"1"_s << true;
    QTest::newRow("dataSH 0 leaves the panes") << u"0"_s << false;
}

void TestPanes::listClick()
{
    QFETCH(QString, dataSH);
    QFETCH(bool, shown);
    Window w;
    w.setSetting(Module2::Setting::DataSH, dataSH);
    fixture::add(w.s, fixture::person(u"甲"_s, {"1990", "4", "5", "3", "", "1"}));
    fixture::add(w.s, fixture::event(u"乙"_s, 1, u"?"_s, u"12"_s, u"24"_s, u"5"_s));
    w.select({1});
    // A left click returns false and a right click true, as checked below. The menu state and the
    // count of selected lines are updated even when dataSH leaves the panes as they are.
    QVERIFY(!List1_MouseUp(w.sv, w.s, w.p, w.m, Qt::LeftButton));
    QCOMPARE(w.p.Text2[4].Text, shown ? u"乙"_s : QString());
    QCOMPARE(w.p.Text2[3].Text, shown ? u"12月　24日"_s : kUnknownRow);
    QCOMPARE(w.p.PaneKind, int16_t(shown ? 1 : 0));
    QCOMPARE(w.m.Label4, u"データ数 2　選択数 1"_s);
    QVERIFY(w.p.Text2[4].Enabled);
    QVERIFY(List1_MouseUp(w.sv, w.s, w.p, w.m, Qt::RightButton));
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::listClickWithSeveralSelected()
{
    Window w;
    fixture::add(w.s, fixture::person(u"甲"_s));
    fixture::add(w.s, fixture::person(u"乙"_s));
    fixture::add(w.s, fixture::person(u"丙"_s));
    w.name(u"入力中"_s);
    w.type(0, u"1990/4/5"_s);
    // An open picker and half-entered input are set up first, because selecting several lines has
    // to close the one and discard the other.
    Command1_Click(w.sv, w.p, 0);
    w.select({0, 2});
    List1_MouseUp(w.sv, w.s, w.p, w.m, Qt::LeftButton);
    QCOMPARE(fieldTexts(w.p), (QStringList{kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow, "", ""}));
    QCOMPARE(w.p.Frame1Left[2], ParkedLeft);
    QCOMPARE(w.p.Frame1Enabled, (std::array<bool, 2>{true, true}));
    for (const TextBox &t : w.p.Text2)
        QVERIFY(!t.Enabled);
    QCOMPARE(w.p.Command1Enabled, (std::array<bool, 4>{false, false, false, false}));
    QVERIFY(!w.p.Label1Enabled[2] && !w.p.Label2Enabled[3]);
    QVERIFY(!w.p.Combo1[4].Enabled && !w.p.Combo1[6].Enabled && !w.p.Combo1[7].Enabled);
    // What a rewrite of several records applies stays open.
    QVERIFY(w.p.Combo1[0].Enabled && w.p.Combo1[3].Enabled && w.p.Combo1[5].Enabled && w.p.Combo2.Enabled);
    // Add is locked while several lines are selected, as it inserts at one place. Rewrite stays
    // open, since it can apply options to all of them.
    QCOMPARE(w.p.Command3Enabled, (std::array<bool, 3>{true, false, true}));
    QCOMPARE(w.m.Label4, u"データ数 3　選択数 2"_s);

    // Back to one line: the locks open again.
    w.select({2});
    List1_MouseUp(w.sv, w.s, w.p, w.m, Qt::LeftButton);
    QVERIFY(w.p.Text2[4].Enabled && w.p.Command1Enabled[3] && w.p.Combo1[7].Enabled);
    QCOMPARE(w.p.Text2[4].Text, u"丙"_s);
}

void TestPanes::listClickWithNothingSelected()
{
    Window w;
    fixture::add(w.s, fixture::person(u"甲"_s));
    w.select({0});
    List1_MouseUp(w.sv, w.s, w.p, w.m, Qt::LeftButton);
    w.name(u"入力中"_s);
    // No line is selected any more, so the click returns early: the typed name stays, and the
    // status line still gives the count from before.
    w.select({});
    QVERIFY(!List1_MouseUp(w.sv, w.s, w.p, w.m, Qt::LeftButton));
    QCOMPARE(w.p.Text2[4].Text, u"入力中"_s);
    QCOMPARE(w.m.Label4, u"データ数 1　選択数 1"_s); // nothing refreshed
    QVERIFY(w.m.nbhyouji);
}

// A stored choice that is not a number reads as its default (1: the click
// shows the record), silently.
void TestPanes::listClickWithABadSetting()
{
    Window w;
    w.setSetting(Module2::Setting::DataSH, u"はい"_s);
    fixture::add(w.s, fixture::person(u"甲"_s));
    w.select({0});
    List1_MouseUp(w.sv, w.s, w.p, w.m, Qt::LeftButton);
    QVERIFY(w.reports.isEmpty());
    QCOMPARE(w.p.Text2[4].Text, u"甲"_s);
}

void TestPanes::showSelectedRecord()
{
    Window w;
    // With dataSH at 0 a click in the list would leave the panes alone, so the name below can come
    // only from the menu command.
    w.setSetting(Module2::Setting::DataSH, u"0"_s);
    for (const char *n : {"甲", "乙", "丙", "丁"})
        fixture::add(w.s, fixture::person(QString::fromUtf8(n)));
    w.select({1, 2, 3});
    // Of several selected lines the first in list order is shown, here 乙 at position 1.
    nbhyouji_Click(w.sv, w.s, w.p);
    QCOMPARE(w.p.Text2[4].Text, u"乙"_s);
    QCOMPARE(w.p.Text2[5].Text, u"乙"_s);

    // Three lines are selected, so this locks the name field. Dropping the selection below has to
    // open it again.
    HyoujiFS(w.s, w.p);
    QVERIFY(!w.p.Text2[4].Enabled);
    sentakutrikesi_Click(w.sv, w.s, w.p, w.m);
    QCOMPARE(SelectedCount(w.s), 0);
    QVERIFY(w.p.Text2[4].Enabled);
    QCOMPARE(w.m.Label4, u"データ数 4　選択数 0"_s);
}

void TestPanes::menuStates_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("canAdd");
    QTest::addColumn<bool>("canChange");
    QTest::addColumn<QString>("status");
    // Adding needs at most one selected line, while rewriting and deleting need at least one. One
    // selected line is therefore the one case that allows both.
    QTest::newRow("empty list") << 0 << QList<int>{} << true << false << u"データ数 0　選択数 0"_s;
    QTest::newRow("none selected") << 3 << QList<int>{} << true << false << u"データ数 3　選択数 0"_s;
    QTest::newRow("one selected") << 3 << QList<int>{1} << true << true << u"データ数 3　選択数 1"_s;
    QTest::newRow("two selected") << 3 << QList<int>{0, 2} << false << true << u"データ数 3　選択数 2"_s;
}

void TestPanes::menuStates()
{
    QFETCH(int, lines);
    QFETCH(QList<int>, selected);
    QFETCH(bool, canAdd);
    QFETCH(bool, canChange);
    QFETCH(QString, status);
    Window w;
    for (int i = 0; i < lines; ++i) {
        fixture::add(w.s, fixture::person(QString::number(i)));
        // One step is recorded for each line, so the undo entry is open exactly when the list has
        // lines.
        HSmsKM(w.s, StepAdd);
    }
    w.select(selected);
    HyoujiM(w.sv, w.s, w.p, w.m);
    QCOMPARE(w.p.Command3Enabled[1], canAdd);
    QCOMPARE(w.p.Command3Enabled[2], canChange);
    // The first entry, 新規, is always open, the second follows the rule for adding, and the last
    // two, rewrite and delete, need a selection.
    QCOMPARE(w.m.henyuM, (std::array<bool, 4>{true, canAdd, canChange, canChange}));
    QCOMPARE(w.m.sentakutrikesi, canChange);
    QCOMPARE(w.m.nbhyouji, canChange);
    QCOMPARE(w.m.hiraku11_1, lines > 0);
    QCOMPARE(w.m.Hozon3, (std::array<bool, 3>{lines > 0, lines > 0, lines > 0}));
    QCOMPARE(w.m.modosusumuCaption[0], lines > 0 ? u"戻す (追加)"_s : u"戻す ()"_s);
    QCOMPARE(w.m.modosusumu[0], lines > 0);
    QCOMPARE(w.m.modosusumuCaption[1], u"進む ()"_s);
    QVERIFY(!w.m.modosusumu[1]);
    QCOMPARE(w.m.Label4, status);
}

void TestPanes::addAppendsOrInsertsAboveTheSelection_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("nothing selected appends") << QList<int>{} << QStringList{"甲", "乙", "新"};
    QTest::newRow("above the one selected") << QList<int>{1} << QStringList{"甲", "新", "乙"};
    QTest::newRow("above the first selected") << QList<int>{0, 1} << QStringList{"新", "甲", "乙"};
}

void TestPanes::addAppendsOrInsertsAboveTheSelection()
{
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, names);
    Window w;
    fixture::add(w.s, fixture::person(u"甲"_s));
    fixture::add(w.s, fixture::person(u"乙"_s));
    w.select(selected);
    w.name(u"新"_s);
    // Typed text not yet taken over is taken by the add itself.
    w.p.Text2[0].Text = u"H2.4.5"_s;
    w.p.Combo1[0].Text = u"3"_s;
    hensyuSTKS(w.sv, w.s, w.p, w.m, StepAdd);
    QCOMPARE(fixture::listedNames(w.s), names);
    QCOMPARE(w.s.RecCount, 3);
    QCOMPARE(w.p.Text2[0].Text, u"1990/4/5"_s);
    // ListMap[0] leads from a list position to a record number. The new record is number 2
    // wherever it is listed, as records are appended and just the list order differs.
    const int32_t r = w.s.ListMap[0][names.indexOf(u"新"_s)];
    QCOMPARE(r, 2);
    QCOMPARE(Record(w.s, r).dates[0], (DateRow{"1990", "4", "5", "3", "", "1"}));
    QCOMPARE(RecFilled(w.s, r)[0], uint8_t(7));
    QCOMPARE(ListLines(w.s)[names.indexOf(u"新"_s)], L1Gyou(w.s, r));
    QCOMPARE(int(w.s.Modified), 1);
    QCOMPARE(modosusumuCaption(w.s, 0), u"戻す (追加)"_s);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::addStopsOnACorrectedDate()
{
    Window w;
    fixture::add(w.s, fixture::person(u"甲"_s));
    HSmsKM(w.s, StepAdd);
    w.name(u"新"_s);
    w.p.Text2[0].Text = u"1990/4/5"_s;
    // Month 13 is the one wrong part. The add corrects it to ? and then gives up, so nothing is
    // stored, listed or recorded, although the row before was fine.
    w.p.Text2[1].Text = u"2001/13/1"_s;
    w.p.Text2[2].Text = u"2000/1/1"_s;
    const int16_t pos = w.s.HistPos;
    hensyuSTKS(w.sv, w.s, w.p, w.m, StepAdd);
    QCOMPARE(w.s.ListCount, 1);
    QCOMPARE(w.s.RecCount, 1);
    QCOMPARE(w.s.HistPos, pos);
    QCOMPARE(int(w.s.Modified), 0);
    QCOMPARE(w.p.Text2[1].Text, u"2001/?/1"_s);
    QCOMPARE(w.p.Text2[2].Text, u"2000/1/1"_s); // the rows after it are not taken
    QCOMPARE(w.focusBack(), u"1:1"_s);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::newWithTheDeveloperPhrase_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("revealed");
    QTest::newRow("the phrase as it comes") << false << QString() << u"保守窓口を呼び出す"_s << true;
    QTest::newRow("any other name") << false << QString() << u"保守窓口"_s << false;
    QTest::newRow("a changed phrase") << true << u"開けゴマ"_s << u"開けゴマ"_s << true;
    QTest::newRow("the old phrase after a change") << true << u"開けゴマ"_s << u"保守窓口を呼び出す"_s << false;
    // An emptied phrase switches the function off. Without this rule an empty name would match it,
    // and any 新規 with nothing typed would reveal the entry.
    QTest::newRow("an emptied phrase and no name") << true << QString() << QString() << false;
}

void TestPanes::newWithTheDeveloperPhrase()
{
    QFETCH(bool, stored);
    QFETCH(QString, phrase);
    QFETCH(QString, typed);
    QFETCH(bool, revealed);
    Window w;
    if (stored)
        w.setSetting(Module2::Setting::DeveloperPhrase, phrase);
    fixture::add(w.s, fixture::person(u"甲"_s));
    HSmsKM(w.s, StepAdd);
    // Set beforehand to show that 新規 leaves the mark for unsaved changes alone.
    w.s.Modified = 1;
    w.name(typed);
    w.type(0, u"1990/4/5"_s);
    Command1_Click(w.sv, w.p, 0);
    hensyuSTKS(w.sv, w.s, w.p, w.m, StepNew);
    QCOMPARE(w.m.testhyouji, revealed);
    QCOMPARE(fieldTexts(w.p), (QStringList{kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow, "", ""}));
    QCOMPARE(w.p.Frame1Left[2], ParkedLeft);
    // 新規 empties the panes and closes the picker, but the list keeps its line.
    QCOMPARE(w.s.ListCount, 1);
    QCOMPARE(int(w.s.Modified), 1);
    QCOMPARE(modosusumuCaption(w.s, 0), u"戻す (新規)"_s);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::rewriteOneLine()
{
    Window w;
    for (const char *n : {"甲", "乙", "丙"})
        fixture::add(w.s, fixture::person(QString::fromUtf8(n)));
    w.select({1});
    w.name(u"新"_s);
    w.type(0, u"1990/4/5"_s);
    hensyuSTKS(w.sv, w.s, w.p, w.m, StepRewrite);
    QCOMPARE(fixture::listedNames(w.s), (QStringList{"甲", "新", "丙"}));
    QCOMPARE(w.s.RecCount, 4);
    QCOMPARE(w.s.ListMap[0][1], 3);
    QCOMPARE(w.s.ListMap[1][1], -1); // the old record stays, unlisted
    QCOMPARE(RecName(w.s, 1), u"乙"_s);
    QCOMPARE(Record(w.s, 3).dates[0][Year], u"1990"_s);
    // The selection stays on the line, which now stands for the new record.
    QCOMPARE(w.s.ListSelected, (QList<bool>{false, true, false}));
    QCOMPARE(ListLines(w.s)[1], L1Gyou(w.s, 3));
    QCOMPARE(int(w.s.Modified), 1);
    QCOMPARE(modosusumuCaption(w.s, 0), u"戻す (書換)"_s);

    // Nothing selected: nothing is done or recorded.
    w.select({});
    hensyuSTKS(w.sv, w.s, w.p, w.m, StepRewrite);
    QCOMPARE(w.s.RecCount, 4);
    QCOMPARE(modosusumuCaption(w.s, 0), u"戻す (書換)"_s);
    QVERIFY(!modosusumuEnabled(w.s, 1));
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::rewriteSeveralLines()
{
    Window w;
    fixture::add(w.s, fixture::person(u"甲"_s, {"1990", "4", "5", "0", "", "0"}, {"2020", "1", "1", "2", "", "1"}));
    fixture::add(w.s, fixture::person(u"外"_s, {"1980", "1", "1", "1", "", "0"}));
    fixture::add(w.s, fixture::person(u"乙"_s, {"?", "6", "7"}));
    fixture::add(w.s, fixture::event(u"丙"_s, 3, {}, u"6"_s, {}, u"1"_s, u"水"_s, {0, 0, 0, 0, 1}));
    w.select({0, 2, 3});
    // Identity in the panes that must not reach the records.
    w.name(u"別人"_s);
    w.type(0, u"2000/1/1"_s);
    // The options are the part that does reach the records: 7 notice days with the first box
    // checked for birth, and 0 with the box off for death.
    w.p.Combo1[0].Text = u"7"_s;
    w.p.Combo1[1].Text = u"0"_s;
    w.p.Check3 = {1, 0, 0};
    w.p.Combo1[3].Text = u"4"_s;
    // Weekday and month count as identity as well. They differ from the stored 水 and 6, so a copy
    // by mistake would show up below.
    Window::choose(w.p.Combo1[6], 1);
    w.p.Combo1[7].Text = u"9"_s;
    w.p.Check1 = {1, 1, 1};
    w.p.Check2 = {0, 1, 0, 1, 0};
    hensyuSTKS(w.sv, w.s, w.p, w.m, StepRewrite);

    QCOMPARE(fixture::listedNames(w.s), (QStringList{"甲", "外", "乙", "丙"}));
    QCOMPARE(w.s.ListSelected, (QList<bool>{true, false, true, true}));
    // Four records plus one new one for each of the three selected lines. The line 外 keeps its
    // record 1.
    QCOMPARE(w.s.RecCount, 7);
    auto listed = [&](int q) { return w.s.ListMap[0][q]; };
    QCOMPARE(listed(1), 1);
    const auto a = Record(w.s, listed(0)).dates;
    QCOMPARE(a[0], (DateRow{"1990", "4", "5", "7", "", "1"}));
    QCOMPARE(a[1], (DateRow{"2020", "1", "1", "0", "", "0"}));
    const auto b = Record(w.s, listed(2)).dates;
    // The options are applied to a row with an unknown year too, and its date parts stay as they
    // were.
    QCOMPARE(b[0], (DateRow{"?", "6", "7", "7", "", "1"}));
    const int32_t e = listed(3);
    QCOMPARE(RecName(w.s, e), u"丙"_s);
    QCOMPARE(Record(w.s, e).weekday, u"水"_s);
    QCOMPARE(Record(w.s, e).dates[3][Month], u"6"_s);
    QCOMPARE(Record(w.s, e).dates[3][NoticeDays], u"4"_s);
    const RecordCodes eventCodes = RecCode(w.s, e);
    // Kind 1 and rule 3 are kept. The next four stay 0 although all of Check1 was checked, because
    // 曜日 does not use those boxes, and the last five come from Check2.
    QCOMPARE((QList<int>(eventCodes.begin(), eventCodes.end())),
             (QList<int>{1, 3, 0, 0, 0, 0, 0, 1, 0, 1, 0}));
    QCOMPARE(int(w.s.Modified), 1);
    QCOMPARE(modosusumuCaption(w.s, 0), u"戻す (書換)"_s);
    QCOMPARE(w.reports.size(), 0);
}

void TestPanes::deleteLines_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("modified");
    // Deleting every line leaves nothing to save, so Modified goes from the 1 set below to 0. With
    // one line left it stays 1.
    QTest::newRow("every line") << QList<int>{0, 1, 2} << QStringList{} << 0;
    QTest::newRow("first and last") << QList<int>{0, 2} << QStringList{"乙"} << 1;
}

void TestPanes::deleteLines()
{
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, names);
    QFETCH(int, modified);
    Window w;
    for (const char *n : {"甲", "乙", "丙"})
        fixture::add(w.s, fixture::person(QString::fromUtf8(n)));
    // The three additions share this one step, so the undo at the end returns to all three lines
    // at once.
    HSmsKM(w.s, StepAdd);
    w.s.Modified = 1;
    w.select(selected);
    hensyuSTKS(w.sv, w.s, w.p, w.m, StepDelete);
    QCOMPARE(fixture::listedNames(w.s), names);
    QCOMPARE(ListLines(w.s).size(), names.size());
    // Deleting takes lines off the list but keeps the records, which the undo below lists again.
    QCOMPARE(w.s.RecCount, 3);
    QCOMPARE(int(w.s.Modified), modified);
    QCOMPARE(modosusumuCaption(w.s, 0), u"戻す (削除)"_s);
    modosusumu_Click(w.s, 0);
    QCOMPARE(w.s.ListCount, 3);
    QCOMPARE(w.reports.size(), 0);
}

// Starts the tests under QCoreApplication, with no window system. The moc output included after it
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPanes)
#include "tst_panes.moc"
