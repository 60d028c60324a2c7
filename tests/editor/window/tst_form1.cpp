// The editor's main window, driven offscreen through its controls with a
// settings folder of its own and a fixed today; its questions are answered
// by a recording stand-in, what it opens is recorded.

#include "FileCommands.h"
#include "Form1Fixture.h"
#include "Form5.h"
#include "WhenShown.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The wording for a store without a current file; with one, the question names that file's path
// instead.
const QString kSaveQuestion = QStringLiteral("データが変更されています。\r\n\r\n保存しますか?");
const QString kDeleteQuestion = QStringLiteral("レジストリを削除しますか?\r\n\r\n"
                                               "「ルカモ」と「ヨミカネ」の設定等のレジストリの内容に影響はありません。");

} // namespace

// Lets FormGeometry serve as a test column, which Qt Test stores and fetches by its meta type.
Q_DECLARE_METATYPE(editor::FormGeometry)

class TestForm1 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Several tests close a window and go on working, and with Qt's default the last window closed
    // would ask the application to quit.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void firstStart();
    void typedBirthDate_data();
    void typedBirthDate();
    void checkedFieldKeepsFocus_data();
    void checkedFieldKeepsFocus();
    void eventRuleLayout_data();
    void eventRuleLayout();
    void weekBoxesCoupleByMouseOnly();
    void nameFields();
    void enterMovesOnThenAdds();
    void listClicks();
    void picker_data();
    void picker();
    void undoMenu();
    void startWithFile_data();
    void startWithFile();
    void startGeometry_data();
    void startGeometry();
    void storedGeometry_data();
    void storedGeometry();
    void damagedStoredValueReadsAsDefault_data();
    void damagedStoredValueReadsAsDefault();
    void saveFromMenu();
    void resizeRule_data();
    void resizeRule();
    void closeAsksAboutUnsavedData();
    void unsavedDataStaysWhenSaveIsCancelled();
    void sessionEndKeepsUnsavedRecords_data();
    void sessionEndKeepsUnsavedRecords();
    void twoEditorsEndingKeepBoth();
    void recoveryTakesAnotherPlace();
    void recoveryRemembersTheFile_data();
    void recoveryRemembersTheFile();
    void registryQuestion_data();
    void registryQuestion();
    void help_data();
    void help();
    void messageDialog_data();
    void messageDialog();
};

// Checks the state of a start with nothing stored: the window's place, the default field contents,
// which commands are open, and the fonts and colours.
void TestForm1::firstStart()
{
    Fixture f;
    QVERIFY(f.load());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("「ルカモ」「ヨミカネ」用入力"));
    QCOMPARE(f.w->pos(), QPoint(f.px(100), f.px(100)));
    QCOMPARE(f.status(), QStringLiteral("データ数 0　選択数 0"));
    QVERIFY(f.find<QRadioButton>("Option1_0")->isChecked());
    QCOMPARE(f.find("Frame1_0")->pos(), QPoint(f.px(100), f.px(480)));
    // These controls are moved far to the left and not hidden, so they still count as visible to
    // the window. That is why the tests ask parked for them and not isVisible.
    for (const char *hidden : {"Frame1_1", "Frame1_2", "Frame1_3", "List1_1", "Command3_4"}) {
        QVERIFY2(f.parked(f.find(hidden)), hidden);
        QVERIFY2(f.find(hidden)->isVisibleTo(f.w.get()), hidden);
    }
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.text(i)->text(), QStringLiteral("?/?/?"));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(f.find<QCheckBox>(QStringLiteral("Check3_%1").arg(i))->isChecked());
        QCOMPARE(f.combo(i)->currentText(), QStringLiteral("0"));
    }
    QVERIFY(f.find("Command3_1")->isEnabled());
    // Off until a line is selected; listClicks shows it come on with the first click.
    QVERIFY(!f.find("Command3_2")->isEnabled());
    // There are no records and no history yet, so commands such as undoing or saving have nothing
    // to work on.
    for (const char *off : {"modosusumu_0", "modosusumu_1", "Hozon3_0", "hiraku11_1", "henyuM_2", "nbhyouji"})
        QVERIFY2(!f.action(off)->isEnabled(), off);
    for (const char *on : {"sakujoSubete", "hiraku11_0", "henyuM_1", "settei"})
        QVERIFY2(f.action(on)->isEnabled(), on);
    QVERIFY(!f.action("testhyouji")->isVisible());
    QVERIFY(!f.action("narabikae")->isVisible());
    QCOMPARE(f.action("syuryou_1")->text(), QStringLiteral(";レジストリを削除して終了"));

    QCOMPARE(f.list()->font().family(), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(f.find("Label1_0")->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(f.find("Command2_0")->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    // Colours as the panes and options are painted: 0x00BBGGRR light cyan, light green, light yellow.
    const auto colour = [&](const char *name) {
        const QWidget *c = f.find(name);
        // A control that does not fill its background gives an invalid colour, so a palette entry
        // that is set but not painted fails the comparison.
        return c->autoFillBackground() ? c->palette().color(c->backgroundRole()) : QColor();
    };
    // In the 0x00BBGGRR order red is the lowest byte: 0x00FFFFC0 is red C0, green FF, blue FF, the
    // light cyan expected here.
    QCOMPARE(colour("Option1_0"), QColor(0xC0, 0xFF, 0xFF));
    QCOMPARE(colour("Frame1_0"), QColor(0xC0, 0xFF, 0xFF));
    QCOMPARE(colour("Option1_1"), QColor(0xC0, 0xFF, 0xC0));
    QCOMPARE(colour("Picture1_1"), QColor(0xC0, 0xFF, 0xC0));
    QCOMPARE(colour("Frame1_2"), QColor(0xFF, 0xFF, 0xC0));
}

// The rows are four spellings of one date. 平成 counts from 1989 as year 1, so year 2 is 1988 + 2 =
// 1990.
void TestForm1::typedBirthDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("era name and kanji units") << QStringLiteral("平成2年4月5日");
    QTest::newRow("era letter and points") << QStringLiteral("H2.4.5");
    QTest::newRow("full-width era letter and points") << QStringLiteral("ｈ２．４．５");
    QTest::newRow("two-digit year with apostrophe") << QStringLiteral("'90/4/5");
}

void TestForm1::typedBirthDate()
{
    QFETCH(QString, typed);
    Fixture f;
    QVERIFY(f.load());
    f.type(f.text(0), typed);
    // The text stays as typed while the field has the focus; the rewriting happens when the focus
    // leaves.
    QCOMPARE(f.text(0)->text(), typed);
    f.text(4)->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.text(0)->text(), QStringLiteral("1990/4/5"));
    // The tool tip gives the same day by era, with its weekday.
    QCOMPARE(f.text(0)->toolTip(), QStringLiteral("平成2年 4月 5日 木曜日"));
    QCOMPARE(f.focus(), f.text(4));
}

// Two outcomes are kept apart: what the field shows once left, and whether the focus is sent back
// to it. A value can be replaced by a default without holding the user in the field.
void TestForm1::checkedFieldKeepsFocus_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("focusReturns");
    // Only the part out of range becomes a question mark; year 2000 and day 5 are kept.
    QTest::newRow("date with month 13") << "Text2_0" << "2000/13/5" << "2000/?/5" << true;
    QTest::newRow("week month 13") << "Combo1_7" << "13" << "?" << true;
    // Month 0 shows the same question mark as month 13, but the focus may move on.
    QTest::newRow("week month 0") << "Combo1_7" << "0" << "?" << false;
    QTest::newRow("notice days 30") << "Combo1_0" << "30" << "30" << false;
    // A number that is too large falls back to 0 and returns the focus, while text that is no
    // number falls back to 0 and lets it go.
    QTest::newRow("notice days 25000") << "Combo1_0" << "25000" << "0" << true;
    QTest::newRow("notice days not a number") << "Combo1_0" << "あ" << "0" << false;
    QTest::newRow("notice days in full-width digits") << "Combo1_0" << "１５" << "15" << false;
    QTest::newRow("day of month in full-width digits") << "Combo1_4" << "２８" << "28" << false;
}

void TestForm1::checkedFieldKeepsFocus()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, focusReturns);
    Fixture f;
    QVERIFY(f.load());
    QWidget *c = f.find(field);
    // The fields start with default contents, which are emptied so that the typed characters stand
    // alone. Combo boxes and line edits need different calls for it.
    if (auto *box = qobject_cast<QComboBox *>(c))
        box->clearEditText();
    else
        static_cast<QLineEdit *>(c)->clear();
    f.type(c, typed);
    // Moving the focus to the name field is what sets off the check.
    f.text(4)->setFocus(Qt::TabFocusReason);
    const QString now = qobject_cast<QComboBox *>(c) ? static_cast<QComboBox *>(c)->currentText()
                                                     : static_cast<QLineEdit *>(c)->text();
    QCOMPARE(now, shown);
    // A refused value pulls the focus back from the name field where it was just sent.
    QCOMPARE(f.focus(), focusReturns ? c : f.text(4));
}

// Each rule shows one entry control and one panel and parks the other two controls and the other
// panel. The first two rules share a layout and differ in the caption.
void TestForm1::eventRuleLayout_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("parkedAway");
    QTest::addColumn<bool>("pickerButton");
    QTest::newRow("年月日: date field and shift panel")
        << 0 << "年月日" << QStringList{"Text2_3", "Picture1_0"} << QStringList{"Combo1_4", "Combo1_6", "Picture1_1"}
        << true;
    QTest::newRow("月日: date field and shift panel")
        << 1 << "月日" << QStringList{"Text2_3", "Picture1_0"} << QStringList{"Combo1_4", "Combo1_6", "Picture1_1"}
        << true;
    QTest::newRow("日付: day list and shift panel")
        << 2 << "日付" << QStringList{"Combo1_4", "Picture1_0"} << QStringList{"Text2_3", "Combo1_6", "Picture1_1"}
        << false;
    QTest::newRow("曜日: weekday list and week panel")
        << 3 << "曜日" << QStringList{"Combo1_6", "Picture1_1"} << QStringList{"Text2_3", "Combo1_4", "Picture1_0"}
        << false;
}

void TestForm1::eventRuleLayout()
{
    QFETCH(int, rule);
    QFETCH(QString, caption);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, parkedAway);
    QFETCH(bool, pickerButton);
    Fixture f;
    QVERIFY(f.load());
    f.click(f.find("Option1_1"));
    QCOMPARE(f.focus(), f.text(5)); // a click on 予定 lands in 内容名
    // The two panes swap places: the person pane is parked and the event pane stands at the same
    // spot, 100 by 480 twips.
    QVERIFY(f.parked(f.find("Frame1_0")));
    QCOMPARE(f.find("Frame1_1")->pos(), QPoint(f.px(100), f.px(480)));
    f.choose(f.find<QComboBox>("Combo2"), rule);
    QCOMPARE(f.find<QLabel>("Label1_3")->text(), caption);
    // The left edge in twips of each control while it is shown; parked positions are worked out
    // from it below.
    const QMap<QString, int> shownLeft{{"Text2_3", 840}, {"Combo1_4", 1320}, {"Combo1_6", 1320},
                                       {"Picture1_0", 120}, {"Picture1_1", 120}};
    for (const QString &name : shown)
        QVERIFY2(f.find(name)->x() == f.px(shownLeft[name]), qPrintable(name));
    // Parking shifts a control 20000 twips to the left of its normal place: 840 becomes -19160,
    // well past the -10000 that parked tests for.
    for (const QString &name : parkedAway)
        QVERIFY2(f.find(name)->x() == f.px(shownLeft[name] - 20000), qPrintable(name));
    // This button is really hidden and not moved away, so isVisible is the right question for it.
    QCOMPARE(f.find("Command1_3")->isVisible(), pickerButton);
    // The panels stand at the same height, so changing the rule swaps one for the other in place.
    QCOMPARE(f.find("Picture1_0")->y(), f.find("Picture1_1")->y());
}

// Covers both ways of ticking: a mouse click keeps 毎週 and the single weeks consistent with each
// other, while a key changes one box alone.
void TestForm1::weekBoxesCoupleByMouseOnly()
{
    Fixture f;
    QVERIFY(f.load());
    f.click(f.find("Option1_1"));
    // The weekday rule brings the week panel into view; under the other rules it is parked where a
    // click would not reach the boxes.
    f.choose(f.find<QComboBox>("Combo2"), 3);
    QCheckBox *box[5];
    for (int i = 0; i < 5; ++i)
        box[i] = f.find<QCheckBox>(QStringLiteral("Check2_%1").arg(i));
    // The states as one string with 毎週 first, so 00100 means that only 第2週 is ticked.
    auto checks = [&] {
        QString s;
        for (QCheckBox *b : box)
            s += b->isChecked() ? u'1' : u'0';
        return s;
    };
    QCOMPARE(checks(), QStringLiteral("10000"));
    f.click(box[2]);
    QCOMPARE(checks(), QStringLiteral("00100")); // 第2週 clears 毎週
    f.click(box[2]);
    QCOMPARE(checks(), QStringLiteral("10000")); // no week left: 毎週 again
    f.click(box[0]);
    QCOMPARE(checks(), QStringLiteral("01111")); // clearing 毎週 checks every week
    f.click(box[0]);
    QCOMPARE(checks(), QStringLiteral("10000"));
    // With 毎週 ticked, a click here would clear it; the space key leaves it on beside the third
    // week.
    box[3]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box[3], Qt::Key_Space);
    QCOMPARE(checks(), QStringLiteral("10010")); // a key toggles the box alone
}

// The two name fields mirror each other whichever of them is typed in, and input is corrected or
// refused character by character.
void TestForm1::nameFields()
{
    Fixture f;
    QVERIFY(f.load());
    f.type(f.text(4), QStringLiteral("山田,太"));
    // The half-width comma typed is replaced by a full-width one at once, without a question.
    QCOMPARE(f.text(4)->text(), QStringLiteral("山田，太"));
    QCOMPARE(f.text(5)->text(), QStringLiteral("山田，太"));
    QVERIFY(f.dialogs.questions.isEmpty());

    // A character a data file cannot hold is refused with a word to the user.
    f.type(f.text(4), QStringLiteral("한"));
    // The refused character is dropped and the text already there is kept.
    QCOMPARE(f.text(4)->text(), QStringLiteral("山田，太"));
    QCOMPARE(f.dialogs.questions.size(), 1);
    QVERIFY(f.dialogs.questions[0].text.contains(QStringLiteral("「한」")));
    QCOMPARE(f.dialogs.questions[0].buttons, AskButtons::Ok);

    f.text(5)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.text(5), Qt::Key_End); // past the whole text its focus selected
    f.type(f.text(5), QStringLiteral("郎"));
    // The mirroring also runs from this second field back to the first.
    QCOMPARE(f.text(4)->text(), QStringLiteral("山田，太郎"));
}

// Follows the keyboard route for one person: Enter in the name moves to the date, Enter in the
// date adds the record, and the focus ends in the name field ready for the next person.
void TestForm1::enterMovesOnThenAdds()
{
    Fixture f;
    QVERIFY(f.load());
    f.type(f.text(4), QStringLiteral("山田太郎"));
    f.enter(f.text(4));
    QCOMPARE(f.focus(), f.text(0)); // Enter in 氏名 moves on to 誕生
    QCOMPARE(rows::count(f.list()), 0);
    f.type(f.text(0), QStringLiteral("H2.4.5"));
    f.enter(f.text(0)); // Enter in a date field adds, taking the typed date over
    QCOMPARE(rows::count(f.list()), 1);
    // The list line starts with the name; the date follows with month and day padded to two
    // places, so 4 is preceded by two spaces.
    QVERIFY(rows::text(f.list(), 0).startsWith(QStringLiteral("山田太郎")));
    QVERIFY(rows::text(f.list(), 0).contains(QStringLiteral("生1990  4  5♪")));
    QCOMPARE(f.status(), QStringLiteral("データ数 1　選択数 0"));
    // Adding rewrites the date field too, although the focus had not left it before Enter.
    QCOMPARE(f.text(0)->text(), QStringLiteral("1990/4/5"));
    QCOMPARE(f.focus(), f.text(4));
    QVERIFY(f.action("Hozon3_0")->isEnabled());

    // A month out of range stops the add and returns to the date.
    f.type(f.text(0), QStringLiteral("2000/13/1"));
    f.enter(f.text(0));
    // The count is still 1, so the faulty date was stopped before anything reached the store.
    QCOMPARE(rows::count(f.list()), 1);
    QCOMPARE(f.focus(), f.text(0));
}

// Walks through the selection states in order: one line, two lines, the right button, the first
// selected line shown, none selected, and then the keyboard. Each step starts from the selection
// that the previous one left.
void TestForm1::listClicks()
{
    Fixture f;
    QVERIFY(f.load());
    f.addPerson(QStringLiteral("一郎"), QStringLiteral("1960/1/2"));
    f.addPerson(QStringLiteral("二郎"), QStringLiteral("1970/3/4"));
    f.click(f.find("Command3_0")); // 新規 empties the panes
    QCOMPARE(f.text(4)->text(), QString());

    // A single selected line fills the panes from its record.
    f.clickLine(0);
    QCOMPARE(f.text(4)->text(), QStringLiteral("一郎"));
    QCOMPARE(f.text(0)->text(), QStringLiteral("1960/1/2"));
    QCOMPARE(f.status(), QStringLiteral("データ数 2　選択数 1"));
    QVERIFY(f.find("Command3_2")->isEnabled());

    f.click(f.find("Command1_0")); // an open picker ...
    QVERIFY(!f.parked(f.find("Frame1_2")));
    f.clickLine(1, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(f.status(), QStringLiteral("データ数 2　選択数 2"));
    QVERIFY(f.parked(f.find("Frame1_2"))); // ... closes with a second line
    // With two lines selected no single name or date applies, so the fields go back to empty.
    QCOMPARE(f.text(4)->text(), QString());
    QCOMPARE(f.text(0)->text(), QStringLiteral("?/?/?"));
    // Controls that hold one person's name or date are locked while several lines are selected;
    // those in the next loop stay usable.
    for (const char *locked : {"Text2_4", "Text2_0", "Command1_0", "Label1_0", "Combo1_6", "Command3_1"})
        QVERIFY2(!f.find(locked)->isEnabled(), locked);
    for (const char *open : {"Check3_0", "Combo1_0", "Combo2", "Check1_0", "Command3_2", "Option1_1"})
        QVERIFY2(f.find(open)->isEnabled(), open);
    // This command is open with nothing selected and closed with two lines, whereas henyuM_3 needs
    // a selection and accepts several.
    QVERIFY(!f.action("henyuM_1")->isEnabled());
    QVERIFY(f.action("henyuM_3")->isEnabled());

    // The right button opens 編集 there and leaves the selection alone.
    f.clickLine(0, Qt::RightButton);
    // The menu opens without blocking the test, so it can be looked at and closed from here.
    QMenu *edit = f.find<QMenu>("nn1");
    QVERIFY(edit->isVisible());
    // An open popup takes the mouse and keys away from the window, so it must go before the next
    // steps.
    edit->hide();
    QCOMPARE(f.status(), QStringLiteral("データ数 2　選択数 2"));

    f.action("nbhyouji")->trigger(); // the first selected line, however many there are
    QCOMPARE(f.text(4)->text(), QStringLiteral("一郎"));
    QCOMPARE(f.text(0)->text(), QStringLiteral("1960/1/2"));

    f.action("sentakutrikesi")->trigger();
    QCOMPARE(rows::selected(f.list()).size(), 0);
    QCOMPARE(f.status(), QStringLiteral("データ数 2　選択数 0"));
    // With the selection gone the name field unlocks again.
    QVERIFY(f.text(4)->isEnabled());
    QVERIFY(!f.action("henyuM_3")->isEnabled());

    // Lines chosen with the keys count at once, in the status line and the
    // commands, as clicked ones do.
    f.list()->setFocus();
    QTest::keyClick(f.list(), Qt::Key_Home);
    QCOMPARE(rows::selected(f.list()), QList<int>{0});
    QCOMPARE(f.status(), QStringLiteral("データ数 2　選択数 1"));
    QVERIFY(f.action("henyuM_3")->isEnabled());
    QTest::keyClick(f.list(), Qt::Key_End, Qt::ShiftModifier);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(rows::selected(f.list()), (QList<int>{0, 1}));
    QCOMPARE(f.status(), QStringLiteral("データ数 2　選択数 2"));
    QVERIFY(!f.action("henyuM_1")->isEnabled());
}

// The era columns follow from the typed year: 昭和 35 is 1925 + 35 = 1960 and 令和 8 is 2018 + 8 =
// 2026. An empty field has no year to convert, so the picker opens at 西暦 with a question mark.
void TestForm1::picker_data()
{
    QTest::addColumn<int>("pane");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<int>("top");
    QTest::newRow("person born 1960/1/2: 昭和 35") << 0 << 0 << "1960/1/2" << "昭和" << "35" << "1960/1/2" << 1520;
    QTest::newRow("empty birth row: 西暦 and ?") << 0 << 0 << "" << "西暦" << "?" << "?/?/?" << 1520;
    QTest::newRow("event on 2026/5/3: 令和 8") << 1 << 3 << "2026/5/3" << "令和" << "8" << "2026/5/3" << 1880;
}

void TestForm1::picker()
{
    QFETCH(int, pane);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, era);
    QFETCH(QString, year);
    QFETCH(QString, shownAfter);
    QFETCH(int, top);
    Fixture f;
    QVERIFY(f.load());
    f.click(f.find(QStringLiteral("Option1_%1").arg(pane)));
    // Removes the ?/?/? placeholder, so the row with nothing typed really starts from an empty
    // field.
    f.text(row)->clear();
    f.type(f.text(row), typed);
    QPushButton *open = f.find<QPushButton>(QStringLiteral("Command1_%1").arg(row));
    f.click(open);
    QGroupBox *picker = f.find<QGroupBox>("Frame1_2");
    QCOMPARE(picker->pos(), QPoint(f.px(300), f.px(top))); // 800 below the ▼
    QCOMPARE(f.combo(8)->currentText(), era);
    QCOMPARE(f.combo(9)->currentText(), year);
    QCOMPARE(f.focus(), f.combo(8));
    // While the picker is open the pane behind it and Command3_1 are locked, so neither can be
    // used in the middle of a choice.
    QVERIFY(!f.find("Frame1_0")->isEnabled());
    QVERIFY(!f.find("Command3_1")->isEnabled());

    // × leaves the row as it was.
    f.choose(f.combo(8), 0);
    // The era was set to the first item just before, so the unchanged field shows that × throws
    // the choice away.
    f.click(f.find("Command2_1"));
    QVERIFY(f.parked(picker));
    // The row left empty shows ?/?/? again, which is why the expected text differs from the typed
    // one there.
    QCOMPARE(f.text(row)->text(), shownAfter);
    QVERIFY(f.find("Command3_1")->isEnabled());

    // ○ takes the picked date; Enter in a picker field presses it.
    f.click(open);
    // The first item is the Western calendar, so the year 2030 typed next goes into the date
    // unchanged.
    f.choose(f.combo(8), 0);
    f.type(f.combo(9), QStringLiteral("2030"));
    // The months start at index 0, so index 5 is June and the result reads 2030/6/7.
    f.choose(f.combo(10), 5);
    f.type(f.combo(11), QStringLiteral("7"));
    f.enter(f.combo(11));
    QVERIFY(f.parked(picker));
    QCOMPARE(f.text(row)->text(), QStringLiteral("2030/6/7"));
    // Closing the picker returns the focus to the date field it was opened for.
    QCOMPARE(f.focus(), f.text(row));
}

// Adds one record, takes it back and brings it in again. The menu texts name the step concerned in
// brackets, so they change along with the history.
void TestForm1::undoMenu()
{
    Fixture f;
    QVERIFY(f.load());
    f.addPerson(QStringLiteral("一郎"), QStringLiteral("1960/1/2"));
    QCOMPARE(f.action("modosusumu_0")->text(), QStringLiteral("戻す (追加)"));
    QVERIFY(f.action("modosusumu_0")->isEnabled());
    // Nothing has been undone yet, so there is nothing to repeat.
    QVERIFY(!f.action("modosusumu_1")->isEnabled());
    f.action("modosusumu_0")->trigger();
    QCOMPARE(rows::count(f.list()), 0);
    QCOMPARE(f.status(), QStringLiteral("データ数 0　選択数 0"));
    QCOMPARE(f.action("modosusumu_1")->text(), QStringLiteral("進む (追加)"));
    // The repeated step restores the record that the undo removed.
    f.action("modosusumu_1")->trigger();
    QCOMPARE(rows::count(f.list()), 1);
}

// The four outcomes of a command line with a file and a name. A name that is not found still opens
// the file, and only a file of the wrong kind brings up a message; a missing one leaves an empty
// list in silence.
void TestForm1::startWithFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<int>("messages");
    QTest::newRow("a data file and a name in it") << "worked.txt" << "B" << 3 << 1 << 0;
    QTest::newRow("a data file and a name not in it") << "worked.txt" << "Z" << 3 << -1 << 0;
    QTest::newRow("a file that is not a data file") << "not-ours.txt" << "B" << 0 << -1 << 1;
    QTest::newRow("no such file") << "absent.txt" << "B" << 0 << -1 << 0;
}

void TestForm1::startWithFile()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(int, lines);
    QFETCH(int, selected);
    QFETCH(int, messages);
    Fixture f;
    // The path and the name are joined by a comma into the one command line the window receives.
    QVERIFY(f.load(QStringLiteral(TEST_DATA_DIR "/editor/") + file + u',' + name));
    QCOMPARE(rows::count(f.list()), lines);
    // For the first row this reads データ数 3 and 選択数 1.
    QCOMPARE(f.status(), QStringLiteral("データ数 %1　選択数 %2").arg(lines).arg(selected < 0 ? 0 : 1));
    const QList<int> chosen = rows::selected(f.list());
    QCOMPARE(chosen.size(), selected < 0 ? 0 : 1);
    // Read only after the size check above, since the other rows have no selected line.
    if (selected >= 0)
        QCOMPARE(chosen[0], selected);
    QCOMPARE(f.dialogs.questions.size(), messages);
    if (messages)
        QCOMPARE(f.dialogs.questions[0].text, QStringLiteral("「ルカモ」「ヨミカネ」用のファイルではありません。"));
    // A wrong file is told to the user through the dialogs and does not count as a failure report.
    QVERIFY(f.reports.isEmpty());
}

// The four numbers of a geometry are top, left, height and width in twips. The refused rows are
// each wrong in one respect: off the screens, or smaller than the input area.
void TestForm1::startGeometry_data()
{
    QTest::addColumn<FormGeometry>("stored");
    QTest::addColumn<bool>("kept"); // else the first-start geometry
    // Two screens side by side: 1280 x 1024 and 1920 x 1080 pixels at 96 DPI.
    QTest::newRow("first start") << FormGeometry{} << true;
    QTest::newRow("on the first screen") << FormGeometry{3000, 2000, 6000, 9000} << true;
    // The left edge at 25000 lies on the second screen, which runs from 19200 to 48000.
    QTest::newRow("on the second screen") << FormGeometry{600, 25000, 4860, 8385} << true;
    // The window reaches from 16000 to 16000 + 8385 = 24385 and so crosses the border at 19200.
    QTest::newRow("across both screens") << FormGeometry{600, 16000, 4860, 8385} << true;
    // 48000 is exactly the right edge of the second screen, so no part of the window is on it.
    QTest::newRow("right of every screen") << FormGeometry{600, 48000, 4860, 8385} << false;
    QTest::newRow("title bar above the screens") << FormGeometry{-3000, 100, 4860, 8385} << false;
    // The top at 16000 is past the first screen's 15360. It would fit the second screen's 16200,
    // but the window ends at 10385 and does not reach that far right.
    QTest::newRow("below the shorter screen") << FormGeometry{16000, 2000, 4860, 8385} << false;
    // Only -8000 + 8385 = 385 twips of the title bar are on the screen, too little to keep the
    // place.
    QTest::newRow("title bar's last corner on a screen") << FormGeometry{600, -8000, 4860, 8385} << false;
    // 4000 is below the first-start height of 4860, and the width of 3000 in the next row is below
    // 8385.
    QTest::newRow("lower than the input area") << FormGeometry{100, 100, 4000, 8385} << false;
    QTest::newRow("narrower than the input area") << FormGeometry{100, 100, 4860, 3000} << false;
}

void TestForm1::startGeometry()
{
    QFETCH(FormGeometry, stored);
    QFETCH(bool, kept);
    // At 96 DPI a pixel is 1440 / 96 = 15 twips, so 1280 x 1024 becomes 19200 x 15360 and 1920 x
    // 1080 becomes 28800 x 16200.
    const QList<QRectF> screens{QRectF(0, 0, 19200, 15360), QRectF(19200, 0, 28800, 16200)};
    // StartGeometry takes the screens as an argument, so the rule is tested without a window or a
    // real screen layout.
    QCOMPARE(StartGeometry(stored, screens), kept ? stored : FormGeometry{});
}

// The written column holds top and left, in that order, as they are expected in the settings after
// the close.
void TestForm1::storedGeometry_data()
{
    QTest::addColumn<QString>("top"); // empty: nothing stored
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QString>("written");
    QTest::newRow("first start") << "" << "" << false << "100,100";
    QTest::newRow("kept where it was") << "1500" << "1200" << false << "1500,1200";
    QTest::newRow("off every screen: first-start place") << "100" << "90000" << false << "100,100";
    QTest::newRow("closed maximized: the normal window") << "1500" << "1200" << true << "1500,1200";
}

void TestForm1::storedGeometry()
{
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(bool, maximized);
    QFETCH(QString, written);
    Fixture f;
    // An empty top leaves both keys absent, which differs from storing an empty value.
    if (!top.isEmpty()) {
        f.set("F1", "top", top);
        f.set("F1", "Left", left);
    }
    QVERIFY(f.load());
    const QStringList at = written.split(u',');
    // QPoint takes the left edge first while the column holds the top first, hence the crossed
    // indexes.
    QCOMPARE(f.w->pos(), QPoint(f.px(at[1].toInt()), f.px(at[0].toInt())));
    if (maximized) {
        f.w->showMaximized();
        // The window may be resized only later by the event loop, so the test waits until it is
        // wider than its normal 8385 twips.
        QTRY_VERIFY(f.w->width() > f.px(8385));
    }
    QVERIFY(f.w->close());
    // For the maximized row this is still the normal window's place, so the next start does not
    // open at the maximized one.
    QCOMPARE(f.get("F1", "top"), at[0]);
    QCOMPARE(f.get("F1", "Left"), at[1]);
    QCOMPARE(f.get("F1", "Height"), QStringLiteral("4860"));
    QCOMPARE(f.get("F1", "Width"), QStringLiteral("8385"));
    QVERIFY(f.reports.isEmpty());
}

// One key at a time is damaged and the others stay absent. The written column is the first-start
// value of that key, which the close is expected to store in place of the bad one.
void TestForm1::damagedStoredValueReadsAsDefault_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    QTest::newRow("height not a number") << "F1" << "Height" << "高い" << "4860";
    // 99999999999 is above 4294967296, the number of values that 32 bits can hold.
    QTest::newRow("width beyond 32 bits") << "F1" << "Width" << "99999999999" << "8385";
    QTest::newRow("top empty") << "F1" << "top" << "" << "100";
    // The leading 12 must not be taken as the value; the field as a whole counts as unreadable.
    QTest::newRow("left a number with letters after it") << "F1" << "Left" << "12abc" << "100";
    // 1e400 is beyond the range of a double, so it tests overflow and not spelling.
    QTest::newRow("left beyond any number") << "F1" << "Left" << "1e400" << "100";
}

// A stored value that cannot be read as its field reads as its default,
// silently: the start goes through, and the close stores a good value.
void TestForm1::damagedStoredValueReadsAsDefault()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, written);
    Fixture f;
    // Stored before load, because the window reads its settings while it starts.
    f.set(section, key, stored);
    QVERIFY(f.load());
    QVERIFY(f.reports.isEmpty());
    QVERIFY(f.get("M2", "Major") != QStringLiteral("(absent)")); // the whole start ran
    QCOMPARE(f.combo(0)->count(), 31);
    QCOMPARE(f.w->pos(), QPoint(f.px(100), f.px(100)));
    QVERIFY(f.w->close());
    QCOMPARE(f.get(section, key), written);
}

// Saves a new record through the menu and then closes the window, which shows that the save
// cleared the unsaved mark.
void TestForm1::saveFromMenu()
{
    Fixture f;
    QVERIFY(f.load());
    f.addPerson(QStringLiteral("一郎"), QStringLiteral("1960/1/2"));
    const QString path = f.program.filePath(QStringLiteral("家族.txt"));
    f.dialogs.files = {path};
    f.action("Hozon3_0")->trigger(); // no current file yet: the save dialog asks
    QCOMPARE(f.dialogs.fileAsks.size(), 1);
    QVERIFY(QFile::exists(path));
    QVERIFY(f.w->close()); // saved: closing asks nothing
    QVERIFY(f.dialogs.questions.isEmpty());
}

// The list is 3800 twips narrower and 1200 lower than the window: 10500 gives 6700 and 7500 gives
// 6300. The status line stands 100 twips below the list's height, 6300 giving 6400. Below a
// minimum the list keeps its former size in that direction, while the other direction still
// follows.
void TestForm1::resizeRule_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("statusTop");
    QTest::newRow("first start") << 8385 << 4860 << 4585 << 3660 << 3760;
    QTest::newRow("larger") << 10500 << 7500 << 6700 << 6300 << 6400;
    QTest::newRow("width 4000 keeps the list's width") << 3990 << 7500 << 4585 << 6300 << 6400;
    QTest::newRow("height 1500 keeps the list's height") << 10500 << 1500 << 6700 << 3660 << 3760;
}

void TestForm1::resizeRule()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, listWidth);
    QFETCH(int, listHeight);
    QFETCH(int, statusTop);
    Fixture f;
    QVERIFY(f.load());
    // The table gives outer sizes, whereas resize sets the inside of the window. So 120 twips of
    // border come off the width and 700 off the height, and the menu bar's actual height is added
    // because it lies inside the Qt window.
    f.w->resize(f.px(width - 120), f.w->menuBar()->sizeHint().height() + f.px(height - 700));
    const int slack = 1; // the outer size read back from whole pixels
    QVERIFY(qAbs(f.list()->width() - f.px(listWidth)) <= slack);
    QVERIFY(qAbs(f.list()->height() - f.px(listHeight)) <= slack);
    QVERIFY(qAbs(f.find("Label4")->y() - f.px(statusTop)) <= slack);
    QCOMPARE(f.find("Label4")->width(), f.list()->width());
    // The list's top left corner stays put; only its far edges move.
    QCOMPARE(f.list()->pos(), QPoint(f.px(3600), f.px(50)));
}

// Closes twice with unsaved data. キャンセル keeps the window open, and いいえ closes it without a save
// dialog.
void TestForm1::closeAsksAboutUnsavedData()
{
    Fixture f;
    QVERIFY(f.load());
    f.addPerson(QStringLiteral("一郎"), QStringLiteral("1960/1/2"));
    f.dialogs.answers = {AnswerCancel};
    QVERIFY(!f.w->close());
    QVERIFY(f.w->isVisible());
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].text, kSaveQuestion);
    QCOMPARE(f.dialogs.questions[0].buttons, AskButtons::YesNoCancel);
    // The refused close has not stored the window's place yet, so the key is still absent.
    QCOMPARE(f.get("F1", "top"), QStringLiteral("(absent)"));

    f.dialogs.answers = {AnswerNo};
    QVERIFY(f.w->close());
    QVERIFY(!f.w->isVisible());
    // The recorded questions add up over both closes, so 2 means one question each time.
    QCOMPARE(f.dialogs.questions.size(), 2);
    QCOMPARE(f.get("F1", "top"), QStringLiteral("100"));
    QVERIFY(f.dialogs.fileAsks.isEmpty());
}

// The ended editor keeps its records only if something was typed, and the answer then decides
// whether the next start lists them or drops them.
void TestForm1::sessionEndKeepsUnsavedRecords_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("listed");
    QTest::newRow("はい opens the kept records unsaved") << true << int(AnswerYes) << 1;
    QTest::newRow("いいえ deletes the kept records") << true << int(AnswerNo) << 0;
    QTest::newRow("nothing unsaved: nothing kept, nothing asked") << false << int(AnswerYes) << 0;
}

// A session that ends with nobody to answer (SIGTERM, a log-out without
// questions) keeps the unsaved records; the next start offers them.
void TestForm1::sessionEndKeepsUnsavedRecords()
{
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(int, listed);
    Fixture ended;
    QVERIFY(ended.load());
    if (typed)
        ended.addPerson(QStringLiteral("一郎"), QStringLiteral("1960/1/2"));
    ended.w->EndSession();
    QVERIFY(!ended.w->isVisible());
    QVERIFY(ended.dialogs.questions.isEmpty());
    // The window's place is stored at a session end just as at an ordinary close.
    QCOMPARE(ended.get("F1", "top"), QStringLiteral("100"));
    const QStringList kept = RecoveryFiles(ended.w->sv);
    QCOMPARE(kept.size(), typed ? 1 : 0);

    Fixture next;
    // Must come before load, which hands the settings on to the new window; set later, the new
    // window would look in its own folder.
    next.settings = ended.settings;
    next.dialogs.answers = {answer};
    QVERIFY(next.load());
    QCOMPARE(next.dialogs.questions.size(), typed ? 1 : 0);
    if (typed) {
        QCOMPARE(next.dialogs.questions[0].text, RecoveryQuestion);
        QCOMPARE(next.dialogs.questions[0].buttons, AskButtons::YesNo);
    }
    QCOMPARE(rows::count(next.list()), listed);
    if (listed) {
        QVERIFY(rows::text(next.list(), 0).contains(QStringLiteral("一郎")));
        // The records opened from recovery exist in no file of the user's, so they have to count
        // as unsaved.
        QCOMPARE(next.w->store.Modified, uint8_t(1));
        QVERIFY(next.w->store.CurFileName.isEmpty());
    }
    // Both answers use up the kept records, so a further start does not offer them again.
    QVERIFY(RecoveryFiles(next.w->sv).isEmpty());
    QVERIFY(next.reports.isEmpty());
    next.dialogs.answers = {AnswerNo};
}

// Two windows with the same settings end one after the other, and the second must not write over
// what the first has kept.
void TestForm1::twoEditorsEndingKeepBoth()
{
    Fixture first, second;
    second.settings = first.settings;
    QVERIFY(first.load());
    first.addPerson(QStringLiteral("一郎"), QStringLiteral("1960/1/2"));
    // Both windows start before either one ends, so neither is offered the other's records.
    QVERIFY(second.load());
    second.addPerson(QStringLiteral("二郎"), QStringLiteral("1970/3/4"));
    first.w->EndSession();
    second.w->EndSession();
    QCOMPARE(RecoveryFiles(first.w->sv).size(), 2);

    // Each start takes one set; the other waits for the next start.
    QStringList taken;
    // The Fixture lives for one round only; its window is gone before the next start looks for the
    // remaining set.
    for (int start = 0; start < 2; ++start) {
        Fixture next;
        next.settings = first.settings;
        next.dialogs.answers = {AnswerYes};
        QVERIFY(next.load());
        QCOMPARE(next.dialogs.questions.size(), 1);
        QCOMPARE(rows::count(next.list()), 1);
        // The first four characters hold the two-character name and its padding, which trimmed
        // removes.
        taken.append(rows::text(next.list(), 0).left(4).trimmed());
        next.dialogs.answers = {AnswerNo};
    }
    // Which set comes first is left open, so the names are sorted before they are compared.
    taken.sort();
    QCOMPARE(taken, (QStringList{QStringLiteral("一郎"), QStringLiteral("二郎")}));
    QVERIFY(RecoveryFiles(first.w->sv).isEmpty());
}

void TestForm1::recoveryTakesAnotherPlace()
{
    // The settings folder cannot be made (a file stands in its way): the
    // records go to the first spare folder, with no message waiting for an answer.
    QTemporaryDir spare;
    Fixture ended;
    QFile blocker(ended.config.filePath(QStringLiteral("settings")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This path continues below a plain file, so no folder can be created there.
    ended.settings = platform::SettingsStore(blocker.fileName() + QStringLiteral("/rukamo-yomikane"));
    QVERIFY(ended.load());
    // The window exists only after load, so the list is set here. Its empty first entry must be
    // passed over in favour of the real folder.
    ended.w->sv.spareFolders = {QString(), spare.path()};
    ended.addPerson(QStringLiteral("一郎"), QStringLiteral("1960/1/2"));
    ended.w->EndSession();
    // The failure of the first place stays silent, since a report could wait for an answer that
    // nobody gives.
    QVERIFY(ended.reports.isEmpty());
    QVERIFY(ended.dialogs.questions.isEmpty());
    const QStringList kept = RecoveryFiles(ended.w->sv);
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept[0].startsWith(spare.path() + QLatin1Char('/')));
}

// The last outcome differs from いいえ: a question closed without an answer decides nothing, so the
// records stay kept and are offered again.
void TestForm1::recoveryRemembersTheFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("はい: the records of the file, unsaved") << int(AnswerYes);
    QTest::newRow("question closed unanswered: kept for the next start") << int(AnswerCancel);
}

void TestForm1::recoveryRemembersTheFile()
{
    QFETCH(int, answer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("家族.txt"));
    // Works on a copy, because the save at the end writes into this file.
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/editor/worked.txt"), path));
    Fixture ended;
    QVERIFY(ended.load(path));
    ended.addPerson(QStringLiteral("D"), QStringLiteral("1980/5/6"));
    ended.w->EndSession();

    Fixture next;
    next.settings = ended.settings;
    next.dialogs.answers = {answer};
    QVERIFY(next.load());
    QCOMPARE(next.dialogs.questions.size(), 1);
    // AnswerCancel stands for the question being closed. The list stays empty and the kept file is
    // still there; the checks after the return apply to はい alone.
    if (answer != AnswerYes) {
        QCOMPARE(rows::count(next.list()), 0);
        QCOMPARE(RecoveryFiles(next.w->sv).size(), 1);
        return;
    }
    // Three records came from the file and D was typed, which makes four.
    QCOMPARE(rows::count(next.list()), 4);
    // The kept records remember the name and folder they were opened from, so the next save needs
    // no dialog.
    QCOMPARE(next.w->store.CurFileName, QStringLiteral("家族.txt"));
    QCOMPARE(next.w->store.Paths[3], dir.path() + QLatin1Char('/'));
    QCOMPARE(next.w->store.Modified, uint8_t(1));
    // 上書き保存 writes them back where they came from, asking nothing.
    next.action("Hozon3_0")->trigger();
    QVERIFY(next.dialogs.fileAsks.isEmpty());
    QStringList names;
    for (const RecordData &d : HFYomi(path))
        names.append(d.name);
    // Reading the user's file back proves that the unsaved D has reached it and that the order is
    // kept.
    QCOMPARE(names, (QStringList{"A", "B", "C", "D"}));
    QVERIFY(RecoveryFiles(next.w->sv).isEmpty());
}

// Answering はい is not enough to close: the save it leads to must succeed too. The second try
// supplies a file, and then the window goes.
void TestForm1::unsavedDataStaysWhenSaveIsCancelled()
{
    Fixture f;
    QVERIFY(f.load());
    f.addPerson(QStringLiteral("一郎"), QStringLiteral("1960/1/2"));
    f.dialogs.answers = {AnswerYes}; // save first; then the save dialog is cancelled
    // No file is scripted, so the save dialog returns nothing and the close is called off.
    QVERIFY(!f.w->close());
    QVERIFY(f.w->isVisible());
    QCOMPARE(f.dialogs.fileAsks.size(), 1);
    QCOMPARE(f.w->store.Modified, uint8_t(1));
    QCOMPARE(rows::count(f.list()), 1);

    const QString path = f.program.filePath(QStringLiteral("保存.txt"));
    f.dialogs.answers = {AnswerYes};
    f.dialogs.files = {path};
    QVERIFY(f.w->close());
    // The file was written as part of the close, before the window went away.
    QVERIFY(QFile::exists(path));
}

// The キャンセル row finds 100 although the window stays open, so the window's place is already stored
// when this question is asked.
void TestForm1::registryQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("storedTop");
    QTest::newRow("はい: the settings go") << int(AnswerYes) << true << "(absent)";
    QTest::newRow("いいえ: the settings stay") << int(AnswerNo) << true << "100";
    QTest::newRow("キャンセル: the window stays") << int(AnswerCancel) << false << "100";
}

void TestForm1::registryQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(QString, storedTop);
    Fixture f;
    // A setting from another section, so the test sees whether the deletion reaches beyond the
    // window's own values.
    f.set("F3", "dataSH", "1");
    QVERIFY(f.load());
    f.dialogs.answers = {answer};
    f.action("syuryou_1")->trigger();
    QCOMPARE(f.dialogs.questions.size(), 1); // nothing unsaved: only the registry question
    QCOMPARE(f.dialogs.questions[0].title, QStringLiteral("「ルカモ」「ヨミカネ」用入力"));
    QCOMPARE(f.dialogs.questions[0].text, kDeleteQuestion);
    QCOMPARE(f.dialogs.questions[0].buttons, AskButtons::YesNoCancel);
    QCOMPARE(f.dialogs.questions[0].icon, AskIcon::Question);
    // いいえ also closes the window; it refuses only the deletion.
    QCOMPARE(f.w->isVisible(), !closes);
    QCOMPARE(f.get("F1", "top"), storedTop);
    QCOMPARE(f.get("F3", "dataSH"), closes && answer == AnswerYes ? QStringLiteral("(absent)") : QStringLiteral("1"));
    if (closes)
        return;
    // The mark must be taken back on キャンセル, or the plain 終了 that follows would still delete the
    // settings.
    QCOMPARE(f.w->DeleteRegistryOnExit, uint8_t(0));
    f.action("syuryou_0")->trigger(); // a plain 終了 asks nothing more
    QVERIFY(!f.w->isVisible());
    // Still the one question from before.
    QCOMPARE(f.dialogs.questions.size(), 1);
}

void TestForm1::help_data()
{
    // The rows come from a shared helper; the argument is the help file name that belongs to this
    // program.
    addHelpRows(QStringLiteral("「ルカモ」「ヨミカネ」用入力のヘルプ.chm"));
}

void TestForm1::help()
{
    QFETCH(QStringList, beside);
    QFETCH(QStringList, noApplication);
    QFETCH(QString, opened);
    Fixture f;
    // The files are created empty, since the test needs them only to exist beside the program.
    for (const QString &name : beside) {
        QFile file(f.program.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Set before the menu command runs, so the recording launcher already knows which names it has
    // to refuse.
    f.launcher.noApplication = noApplication;
    QVERIFY(f.load());
    f.action("helpH")->trigger();
    // At most one file is opened, even when several of them lie beside the program.
    QCOMPARE(f.launcher.opened, opened.isEmpty() ? QStringList() : QStringList{f.program.filePath(opened)});
    QCOMPARE(f.reports.size(), 0);
    // The user sees a message only when no help could be opened.
    QCOMPARE(f.dialogs.questions.size(), opened.isEmpty() ? 1 : 0);
    if (opened.isEmpty()) {
        const auto &q = f.dialogs.questions[0];
        QCOMPARE(q.title, QStringLiteral("「ルカモ」「ヨミカネ」用入力"));
        QCOMPARE(q.buttons, AskButtons::Ok);
        QVERIFY2(q.text.startsWith(QStringLiteral("ヘルプを表示できませんでした。")), qPrintable(q.text));
        // The text closes with the full path of the HTML help, so the user can see which file was
        // looked for.
        QVERIFY2(q.text.endsWith(f.program.filePath(QStringLiteral("ヨミカネのヘルプ.html"))), qPrintable(q.text));
    }
}

// The same dialog appears in two ways: by the menu command, or by itself at the start when a
// message was left in the settings.
void TestForm1::messageDialog_data()
{
    QTest::addColumn<QString>("left"); // the message left for this revision
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("バージョン情報 from the menu") << QString() << "バージョン情報" << "ソフト名　　　「ルカモ」";
    QTest::newRow("a message left for this revision, at start") << "新しい版です。" << "お知らせ" << "新しい版です。";
}

void TestForm1::messageDialog()
{
    QFETCH(QString, left);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    Fixture f;
    if (!left.isEmpty())
        f.set("M2", "0", left);
    QString shownCaption, shownText;
    QObject guard;
    // Must be in place before load, because the left message is shown during the start. The
    // callback copies what is shown and then closes the dialog, so that the code that opened it
    // can continue.
    whenShown<Form5>(&guard, [&](Form5 *d) {
        shownCaption = d->windowTitle();
        shownText = d->findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->toPlainText();
        d->reject();
    });
    QVERIFY(f.load());
    // With no message left the dialog has not appeared yet, so the menu command opens it.
    if (left.isEmpty())
        f.action("bajiyon")->trigger();
    QCOMPARE(shownCaption, caption);
    // Only the beginning is compared, as the version text goes on after its first words.
    QVERIFY2(shownText.startsWith(text), qPrintable(shownText));
    QVERIFY(f.reports.isEmpty());
}

// These tests show real widgets and so need a QApplication, unlike the save command tests, which
// run without a GUI.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
