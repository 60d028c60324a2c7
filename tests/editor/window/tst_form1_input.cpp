// What the user types reaches the records exactly as typed, by keyboard and
// by mouse, driven offscreen through the main window's controls: a line
// chosen with the keys is the line the panes show and 書換 writes over; a
// save of some lines or a merge leaves the data unsaved; a refused entry
// stops 追加 and 書換 however they are pressed; a day its month does not
// have is refused, typed or picked; Enter and Tab go only where the user can
// see; the rule 月日 keeps the row's year; the locks follow every selection;
// and the keys, the title and the search window behave as on any desktop.

#include "DiskFixture.h"
#include "Form1Fixture.h"
#include "Form4.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// The bare caption is the whole title while no file is open. An opened file puts "worked.txt - "
// in front of it and unsaved data puts an asterisk before everything. The message about a refused
// character is expected to carry it as its title too.
const QString kCaption = QStringLiteral("「ルカモ」「ヨミカネ」用入力");

// Presses keys in the list, written "Down Down" or "Shift+End".
void pressInList(const Fixture &f, const QString &keys)
{
    // A name missing from this table does not fail: value() returns a key of 0. A new key used in
    // a test row must be added here first.
    static const QHash<QString, Qt::Key> named{
        {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up}, {"Home", Qt::Key_Home}, {"End", Qt::Key_End},
        {"PgDown", Qt::Key_PageDown}, {"A", Qt::Key_A}, {"Space", Qt::Key_Space}};
    f.list()->setFocus(Qt::OtherFocusReason);
    for (const QString &key : keys.split(u' ', Qt::SkipEmptyParts)) {
        Qt::KeyboardModifiers modifiers;
        QString name = key;
        // Only a leading modifier is recognised, so each key takes at most one: "Ctrl+Shift+End"
        // would be sent with Ctrl alone.
        if (name.startsWith(QStringLiteral("Shift+")))
            modifiers |= Qt::ShiftModifier;
        if (name.startsWith(QStringLiteral("Ctrl+")))
            modifiers |= Qt::ControlModifier;
        // The last part after a plus is the key itself: "Shift+End" gives "End", and a plain
        // "Down" comes back whole.
        name = name.section(u'+', -1);
        QTest::keyClick(f.list(), named.value(name), modifiers);
    }
}

// Presses a command the way a user does: "click" its button, "enter" in the
// field being edited, or "menu" for the 編集 menu's item.
void press(Fixture &f, int command, const QString &how, QWidget *field)
{
    // The same number picks the button and the menu item: 1 is 追加 and 2 is 書換. Only "enter" uses
    // the field, and any word other than "enter" and "menu" clicks the button.
    if (how == QLatin1String("enter"))
        f.enter(field);
    else if (how == QLatin1String("menu"))
        f.action(QStringLiteral("henyuM_%1").arg(command))->trigger();
    else
        f.click(f.find(QStringLiteral("Command3_%1").arg(command)));
}

// The objectNames of the controls Tab visits from the focus until it comes back.
QStringList tabChain(const Fixture &f)
{
    QStringList chain;
    // The start is compared as it stands, while later stops inside a combo box are replaced by the
    // box. The walk should therefore begin in a plain field, as it does from the name fields.
    QWidget *start = f.focus();
    // The bound ends the walk if the focus never comes back to the start. The chain then holds 60
    // names and the comparison fails instead of the test hanging.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(f.focus(), Qt::Key_Tab);
        QWidget *at = f.focus();
        // When the focus sits on a child of a combo box, such as its line edit, the box is
        // reported instead, because the expected chains name the boxes.
        if (at && qobject_cast<QComboBox *>(at->parentWidget()))
            at = at->parentWidget();
        // The start is not part of the chain, so an expected list begins with the stop after it:
        // from Text2_4 the first name is Text2_0.
        if (at == start)
            break;
        chain.append(at ? at->objectName() : QStringLiteral("(none)"));
    }
    return chain;
}

} // namespace

// Each test builds its own Fixture, so no test sees the records of another, and those that need a
// file work on copies in a temporary folder of their own. The order matters inside a test: load
// first, then set the scripted dialog answers and files before the action that asks for them, and
// read the recorded questions afterwards.
class TestForm1Input : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Some tests close the main window. By default Qt would then quit the application, which could
    // disturb the tests that follow.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // Qt Test pairs a slot with its rows by name: the slot ending in _data runs first and the
    // other runs once for each row it made. Renaming one of a pair means renaming both.
    void keySelectionIsASelection_data();
    void keySelectionIsASelection();
    void selectedLinesSavedLeaveTheDataUnsaved();
    void mergedDataIsUnsaved();
    void refusedEntryStopsTheCommand_data();
    void refusedEntryStopsTheCommand();
    void dayPastItsMonth_data();
    void dayPastItsMonth();
    void pickerDaysFollowTheMonth_data();
    void pickerDaysFollowTheMonth();
    void enterInTheNameUnderEachRule_data();
    void enterInTheNameUnderEachRule();
    void tabVisitsWhatIsShown_data();
    void tabVisitsWhatIsShown();
    void monthDayKeepsTheYear_data();
    void monthDayKeepsTheYear();
    void deletingSeveralLinesUnlocks_data();
    void deletingSeveralLinesUnlocks();
    void desktopKeys_data();
    void desktopKeys();
    void titleNamesTheFile();
    void refusedCharacterIsNamed();
    void searchWindowStaysAbove();
    void searchSelectionIsASelection();
};

void TestForm1Input::keySelectionIsASelection_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("line 1 clicked, Down twice") << 0 << "Down Down" << QList<int>{2};
    QTest::newRow("line 3 clicked, Up") << 2 << "Up" << QList<int>{1};
    QTest::newRow("line 1 clicked, End") << 0 << "End" << QList<int>{2};
    QTest::newRow("line 2 clicked, Home") << 1 << "Home" << QList<int>{0};
    QTest::newRow("line 1 clicked, Shift+Down") << 0 << "Shift+Down" << QList<int>{0, 1};
    QTest::newRow("line 2 clicked, Ctrl+A") << 1 << "Ctrl+A" << QList<int>{0, 1, 2};
    // Ctrl+Space switches the current line off without moving, which is how the keyboard reaches
    // an empty selection.
    QTest::newRow("line 2 clicked, Ctrl+Space: none left") << 1 << "Ctrl+Space" << QList<int>{};
}

// The click fixes a starting line and the keys move on from it. What is checked next depends on
// how many lines end up selected: none, several or one, the first two returning early.
void TestForm1Input::keySelectionIsASelection()
{
    QFETCH(int, clicked);
    QFETCH(QString, keys);
    QFETCH(QList<int>, selected);
    Fixture f;
    QTemporaryDir dir;
    const QString path = copyOfWorked(dir);
    QVERIFY(!path.isEmpty());
    // The bytes are read before the file is opened, so that the save at the end can be compared
    // with the untouched file.
    const QByteArray before = disk::readAt(QFile::encodeName(path));
    QVERIFY(f.load());
    openFile(f, path);
    const QStringList listed = lines(f);
    const QStringList names = namesInFile(path);

    f.clickLine(clicked);
    pressInList(f, keys);
    QCOMPARE(rows::selected(f.list()), selected);
    QCOMPARE(f.status(), QStringLiteral("データ数 3　選択数 %1").arg(selected.size()));
    if (selected.isEmpty()) {
        // None left: nothing to rewrite, and the fields open as after a click.
        QVERIFY(!f.find("Command3_2")->isEnabled());
        QVERIFY(f.text(4)->isEnabled());
        return;
    }
    if (selected.size() > 1) {
        // Several lines: the panes empty and the identity fields lock, as for clicks.
        QCOMPARE(f.text(4)->text(), QString());
        for (const char *locked : {"Text2_4", "Text2_0", "Command1_0", "Command3_1"})
            QVERIFY2(!f.find(locked)->isEnabled(), locked);
        return;
    }
    // One line: the panes show it and 書換 writes back exactly that record.
    QCOMPARE(f.text(4)->text(), names[selected[0]]);
    QVERIFY(f.text(4)->isEnabled());
    f.click(f.find("Command3_2"));
    QCOMPARE(lines(f), listed);
    QCOMPARE(rows::selected(f.list()), selected);
    // Saving after the rewrite checks more than the visible lines: the whole file must come out
    // byte for byte as it was.
    f.action("Hozon3_0")->trigger();
    QCOMPARE(disk::readAt(QFile::encodeName(path)), before);
}

void TestForm1Input::selectedLinesSavedLeaveTheDataUnsaved()
{
    Fixture f;
    QTemporaryDir dir;
    const QString path = copyOfWorked(dir);
    QVERIFY(!path.isEmpty());
    QVERIFY(f.load());
    openFile(f, path);
    // The fourth person exists only in memory. It is what would be lost if saving a part counted
    // as saving everything.
    f.addPerson(QStringLiteral("D"), QStringLiteral("1980/5/6"));
    f.clickLine(0);
    const QString part = dir.filePath(QStringLiteral("part.txt"));
    // The scripted file dialog hands out this name, so it must be set before the command is
    // triggered.
    f.dialogs.files = {part};
    f.action("Hozon3_2")->trigger();
    QCOMPARE(namesInFile(part), QStringList{QStringLiteral("A")});
    // The title must keep both the asterisk and worked.txt: a partial save neither clears the
    // unsaved state nor makes part.txt the opened file.
    QCOMPARE(f.w->windowTitle(), QStringLiteral("*worked.txt - ") + kCaption);

    // Closing still asks; はい saves the added record into the opened file.
    f.dialogs.answers = {AnswerYes};
    QVERIFY(f.w->close());
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].text, QStringLiteral("データが変更されています。\r\n\r\n") + path
                                              + QStringLiteral("に上書き保存しますか?"));
    QCOMPARE(namesInFile(path), (QStringList{"A", "B", "C", "D"}));
    // Still only A here shows that the save on closing went to the opened file and not to the file
    // written last.
    QCOMPARE(namesInFile(part), QStringList{QStringLiteral("A")});
}

void TestForm1Input::mergedDataIsUnsaved()
{
    Fixture f;
    QTemporaryDir dir;
    const QString path = copyOfWorked(dir);
    const QString other = copyOfWorked(dir, QStringLiteral("other.txt"));
    QVERIFY(!path.isEmpty() && !other.isEmpty());
    QVERIFY(f.load());
    openFile(f, path);
    QVERIFY(f.dialogs.questions.isEmpty());
    // The last argument picks opening as a merge: the three lines of the second file join the
    // three already listed, giving six.
    openFile(f, other, 1);
    QCOMPARE(rows::count(f.list()), 6);
    QVERIFY(f.dialogs.questions.isEmpty()); // nothing was unsaved before the merge

    // Cancel must keep the window open with all six lines. Had the merge not marked the data
    // unsaved, close() would succeed without a question.
    f.dialogs.answers = {AnswerCancel};
    QVERIFY(!f.w->close());
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(rows::count(f.list()), 6);
}

// In a date only the part that cannot be right turns into "?", so "2002/13/6" becomes "2002/?/6"
// and the year and day survive. A refused number of notice days falls back to "0" instead.
void TestForm1Input::refusedEntryStopsTheCommand_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("month 13, 追加 clicked") << 1 << "click" << "Text2_0" << "2002/13/6" << "2002/?/6";
    QTest::newRow("day 40, 追加 clicked") << 1 << "click" << "Text2_0" << "2002/2/40" << "2002/2/?";
    QTest::newRow("month 13, Enter") << 1 << "enter" << "Text2_0" << "2002/13/6" << "2002/?/6";
    QTest::newRow("month 13, 追加 from the menu") << 1 << "menu" << "Text2_0" << "2002/13/6" << "2002/?/6";
    QTest::newRow("wedding day 40, 追加 clicked") << 1 << "click" << "Text2_2" << "1990/5/40" << "1990/5/?";
    QTest::newRow("notice days 25000, 追加 clicked") << 1 << "click" << "Combo1_0" << "25000" << "0";
    QTest::newRow("month 13, 書換 clicked") << 2 << "click" << "Text2_0" << "2002/13/6" << "2002/?/6";
    QTest::newRow("month 13, 書換 from the menu") << 2 << "menu" << "Text2_0" << "2002/13/6" << "2002/?/6";
    QTest::newRow("notice days 25000, 書換 clicked") << 2 << "click" << "Combo1_0" << "25000" << "0";
}

void TestForm1Input::refusedEntryStopsTheCommand()
{
    QFETCH(int, command);
    QFETCH(QString, how);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f;
    QVERIFY(f.load());
    f.addPerson(QStringLiteral("A"), QStringLiteral("1960/1/2"));
    // Each command needs its own start: 書換 works only with a line selected, while 追加 starts from
    // empty panes so that A's data is not added again.
    if (command == 2)
        f.clickLine(0);
    else
        f.click(f.find("Command3_0")); // 新規: empty panes for a new person
    const QStringList before = lines(f);
    const int32_t records = f.w->store.RecCount;
    QWidget *entry = f.find(field);
    // The combo box already holds text. Selecting it makes the typed "25000" replace that text
    // instead of joining it.
    if (auto *c = qobject_cast<QComboBox *>(entry))
        c->lineEdit()->selectAll();
    f.type(entry, typed);

    press(f, command, how, entry);
    QCOMPARE(lines(f), before); // nothing added, nothing rewritten
    QCOMPARE(f.w->store.RecCount, records);
    // The focus must be on the refused field however the command was pressed, so that the user
    // lands where the correction is needed.
    QCOMPARE(f.focus(), entry);
    const QString now = qobject_cast<QComboBox *>(entry) ? qobject_cast<QComboBox *>(entry)->currentText()
                                                         : qobject_cast<QLineEdit *>(entry)->text();
    QCOMPARE(now, shown);
    QVERIFY(f.reports.isEmpty());

    // The entry as corrected is the user's to take: pressed again, it is.
    press(f, command, how, entry);
    // 追加 makes a second line and 書換 keeps the one. The store's record count must grow in both
    // cases, so RecCount is not the number of listed lines.
    QCOMPARE(rows::count(f.list()), command == 1 ? 2 : 1);
    QVERIFY(f.w->store.RecCount > records);
}

// The leap year rule decides the February rows: 1900 divides by 100 but not by 400 and has 28
// days, while 2000 divides by 400 and has 29. 平成 12 is 2000, so only its 30th is refused. Without
// a year the 29th must be allowed, since some years have it.
void TestForm1Input::dayPastItsMonth_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    QTest::newRow("29 February 2001") << "2001/2/29" << "2001/2/?" << true;
    QTest::newRow("30 February 2002") << "2002/2/30" << "2002/2/?" << true;
    QTest::newRow("31 April 2002") << "2002/4/31" << "2002/4/?" << true;
    QTest::newRow("29 February 1900, no leap year") << "1900/2/29" << "1900/2/?" << true;
    QTest::newRow("30 February of 平成 era text") << "H12.2.30" << "2000/2/?" << true;
    QTest::newRow("29 February 2000, a leap year") << "2000/2/29" << "2000/2/29" << false;
    QTest::newRow("29 February 2024") << "2024/2/29" << "2024/2/29" << false;
    QTest::newRow("29 February, no year") << "2月29日" << "?/2/29" << false;
    QTest::newRow("31 December 2002") << "2002/12/31" << "2002/12/31" << false;
}

void TestForm1Input::dayPastItsMonth()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    Fixture f;
    QVERIFY(f.load());
    f.type(f.text(4), QStringLiteral("A"));
    f.type(f.text(0), typed);
    // Enter in the date adds the person. An accepted date gives one line and returns the focus to
    // the name; a refused one gives no line and keeps the focus in the date.
    f.enter(f.text(0));
    QCOMPARE(f.text(0)->text(), shown);
    QCOMPARE(rows::count(f.list()), refused ? 0 : 1);
    QCOMPARE(f.focus(), refused ? f.text(0) : f.text(4));
    if (!refused && !shown.startsWith(u'?')) // a whole date that exists gets its weekday
        QVERIFY(!f.text(0)->toolTip().contains(QStringLiteral("?曜日")));
}

// With no year chosen, or in the picker that has no year, February must offer 29 days; with 2023
// chosen it offers 28.
void TestForm1Input::pickerDaysFollowTheMonth_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("February 2024") << 0 << "2024" << 2 << 29;
    QTest::newRow("February 2023") << 0 << "2023" << 2 << 28;
    QTest::newRow("April 2023") << 0 << "2023" << 4 << 30;
    QTest::newRow("January 2023") << 0 << "2023" << 1 << 31;
    QTest::newRow("February, year not chosen") << 0 << "?" << 2 << 29;
    QTest::newRow("month/day picker, February") << 1 << "" << 2 << 29;
    QTest::newRow("month/day picker, June") << 1 << "" << 6 << 30;
}

void TestForm1Input::pickerDaysFollowTheMonth()
{
    QFETCH(int, rule);
    QFETCH(QString, year);
    QFETCH(int, month);
    QFETCH(int, days);
    Fixture f;
    QVERIFY(f.load());
    f.click(f.find("Option1_1"));
    f.choose(f.find<QComboBox>("Combo2"), rule);
    f.click(f.find("Command1_3"));
    // The rule decides which picker opens. Rule 0 uses the one with era and year, fields 8 to 11;
    // rule 1 uses the one with month and day alone, fields 12 and 13. Each has its own ○ button.
    const bool full = rule == 0;
    QComboBox *monthField = f.combo(full ? 10 : 12);
    QComboBox *dayField = f.combo(full ? 11 : 13);
    QGroupBox *picker = f.find<QGroupBox>(full ? "Frame1_2" : "Frame1_3");
    QVERIFY(!f.parked(picker));
    if (full) {
        f.choose(f.combo(8), 0); // 西暦
        f.combo(9)->lineEdit()->selectAll();
        f.type(f.combo(9), year);
    }
    // The lists count from 0, so month 2 is index 1, and in the day list the last day stands at
    // days - 1.
    f.choose(monthField, month - 1);
    QCOMPARE(dayField->count(), days);
    QCOMPARE(dayField->itemText(days - 1), QString::number(days));

    // A day past the month typed into the day field is refused by ○: the
    // picker stays open with the cursor on the day, which reads "?".
    dayField->lineEdit()->selectAll();
    // The typed day is one past the month but at most 31. For February 2023 that is 29, which must
    // be refused; for January it stays 31, a day the month has, so that row expects the picker to
    // close.
    f.type(dayField, QString::number(days + 1 > 31 ? 31 : days + 1));
    f.click(f.find(full ? "Command2_0" : "Command2_2"));
    if (days == 31) { // 31 is every such month's last day: taken
        QVERIFY(f.parked(picker));
        return;
    }
    QVERIFY(!f.parked(picker));
    QCOMPARE(dayField->currentText(), QStringLiteral("?"));
    QCOMPARE(f.focus(), dayField);
    dayField->lineEdit()->selectAll();
    // The same picker must accept the month's last day after the refusal, close, and carry the day
    // into the date field.
    f.type(dayField, QString::number(days));
    f.click(f.find(full ? "Command2_0" : "Command2_2"));
    QVERIFY(f.parked(picker));
    QVERIFY(f.text(3)->text().contains(QString::number(days)));
}

// The rule decides which field follows the name. The weekday row types nothing, because that list
// is taken with what it already holds.
void TestForm1Input::enterInTheNameUnderEachRule_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("typed");
    QTest::newRow("年月日: the date") << 0 << "Text2_3" << "2027/5/6";
    QTest::newRow("月日: the date") << 1 << "Text2_3" << "5/6";
    QTest::newRow("日付: the day list") << 2 << "Combo1_4" << "15";
    QTest::newRow("曜日: the weekday list") << 3 << "Combo1_6" << "";
}

void TestForm1Input::enterInTheNameUnderEachRule()
{
    QFETCH(int, rule);
    QFETCH(QString, next);
    QFETCH(QString, typed);
    Fixture f;
    QVERIFY(f.load());
    f.click(f.find("Option1_1"));
    f.choose(f.find<QComboBox>("Combo2"), rule);
    f.type(f.text(5), QStringLiteral("ごみの日"));
    f.enter(f.text(5));
    QWidget *field = f.find(next);
    QCOMPARE(f.focus(), field);
    QVERIFY(!f.parked(field));
    // Only an editable combo box has a line edit; for the others lineEdit() returns null, so both
    // conditions are needed.
    if (auto *c = qobject_cast<QComboBox *>(field); c && c->isEditable())
        c->lineEdit()->selectAll();
    if (!typed.isEmpty())
        f.type(field, typed);
    // Enter in the field the rule shows adds the event, with what it holds.
    f.enter(field);
    QCOMPARE(rows::count(f.list()), 1);
    // The listed line is first turned into its record in the store, so the checks read what was
    // stored and not what the list shows.
    const RecordData added = Record(f.w->store, ListedRecord(f.w->store, 0));
    QCOMPARE(added.name, QStringLiteral("ごみの日"));
    QCOMPARE(int(added.codes[Rule]), rule);
    // The day list stores the typed "15" as the day. Under the first two rules both "2027/5/6" and
    // "5/6" must store "6", and the weekday rule has no day to compare.
    if (rule == 2)
        QCOMPARE(added.dates[3][Day], typed);
    if (rule <= 1)
        QCOMPARE(added.dates[3][Day], QStringLiteral("6"));
}

void TestForm1Input::tabVisitsWhatIsShown_data()
{
    QTest::addColumn<int>("pane");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QStringList>("chain");
    // After the pane: the buttons (書換 locked with nothing selected), the
    // list, and the chosen one of the two pane options, as a pair of option
    // buttons is one stop on a desktop.
    const QStringList tail{"Command3_0", "Command3_1", "List1_0"};
    QTest::newRow("person pane")
        << 0 << 0
        << QStringList{"Text2_0", "Command1_0", "Check3_0", "Combo1_0", "Text2_2", "Command1_2", "Check3_2",
                       "Combo1_2", "Text2_1", "Command1_1", "Check3_1", "Combo1_1"}
               + tail + QStringList{"Option1_0"};
    // These stops are shared by the date rules. The weekday rule keeps only Combo1_3 of them and
    // goes on to the five Check2 boxes and Combo1_7.
    const QStringList shift{"Combo1_3", "Check1_0", "Check1_1", "Check1_2", "Combo1_5"};
    const QStringList eventTail = tail + QStringList{"Option1_1", "Combo2"};
    QTest::newRow("event, 年月日") << 1 << 0 << QStringList{"Text2_3", "Command1_3"} + shift + eventTail;
    QTest::newRow("event, 日付") << 1 << 2 << QStringList{"Combo1_4"} + shift + eventTail;
    QTest::newRow("event, 曜日")
        << 1 << 3
        << QStringList{"Combo1_6", "Combo1_3", "Check2_0", "Check2_1", "Check2_2", "Check2_3", "Check2_4", "Combo1_7"}
               + eventTail;
}

void TestForm1Input::tabVisitsWhatIsShown()
{
    QFETCH(int, pane);
    QFETCH(int, rule);
    QFETCH(QStringList, chain);
    Fixture f;
    QVERIFY(f.load());
    // This is checked before anything is clicked, since choosing the event pane or a rule moves
    // the focus.
    QCOMPARE(f.focus(), f.text(4)); // the first keys typed go into 氏名
    if (pane == 1) {
        f.click(f.find("Option1_1"));
        f.choose(f.find<QComboBox>("Combo2"), rule);
    }
    // The walk starts in the name field of the pane shown: Text2_4 for a person, Text2_5 for an
    // event.
    f.text(4 + pane)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(tabChain(f), chain);
}

void TestForm1Input::monthDayKeepsTheYear_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("monthDay");
    QTest::newRow("平成: 2003/4/5") << "2003/4/5" << "4月　5日";
    QTest::newRow("昭和: 1960/1/2") << "1960/1/2" << "1月　2日";
    QTest::newRow("令和: 2030/6/7") << "2030/6/7" << "6月　7日";
}

void TestForm1Input::monthDayKeepsTheYear()
{
    QFETCH(QString, typed);
    QFETCH(QString, monthDay);
    Fixture f;
    QVERIFY(f.load());
    f.click(f.find("Option1_1"));
    f.type(f.text(3), typed);
    QComboBox *rule = f.find<QComboBox>("Combo2");
    f.choose(rule, 1);
    QCOMPARE(f.text(3)->text(), monthDay);
    // Entering and leaving the month and day keeps the row's year.
    f.text(3)->setFocus(Qt::TabFocusReason);
    f.text(5)->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.text(3)->text(), monthDay);
    f.choose(rule, 0);
    QCOMPARE(f.text(3)->text(), typed);
}

void TestForm1Input::deletingSeveralLinesUnlocks_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Delete in the list") << "key";
    QTest::newRow("削除 from the menu") << "menu";
}

void TestForm1Input::deletingSeveralLinesUnlocks()
{
    QFETCH(QString, how);
    Fixture f;
    QVERIFY(f.load());
    for (const char *name : {"A", "B", "C"})
        f.addPerson(QString::fromUtf8(name), QStringLiteral("1960/1/2"));
    pressInList(f, QStringLiteral("Ctrl+A"));
    // With all three lines selected the name is locked. Deleting them leaves nothing selected, and
    // the lock must not outlive the selection that caused it.
    QVERIFY(!f.text(4)->isEnabled());
    if (how == QLatin1String("key"))
        QTest::keyClick(f.list(), Qt::Key_Delete);
    else
        f.action("henyuM_3")->trigger();
    QCOMPARE(rows::count(f.list()), 0);
    // The list takes in fields of both panes and the 追加 button, so a lock left behind on either
    // side is caught and named in the failure.
    for (const char *open : {"Text2_4", "Text2_5", "Text2_0", "Command1_0", "Combo1_6", "Command3_1"})
        QVERIFY2(f.find(open)->isEnabled(), open);
    // Adding a person afterwards shows that the fields work again, beyond merely reading as
    // enabled.
    f.addPerson(QStringLiteral("D"), QStringLiteral("1970/3/4"));
    QCOMPARE(rows::count(f.list()), 1);
}

void TestForm1Input::desktopKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("action");
    QTest::newRow("Ctrl+N: 新規作成") << QKeySequence(QStringLiteral("Ctrl+N")) << "sakujoSubete";
    QTest::newRow("Ctrl+O: 開く") << QKeySequence(QStringLiteral("Ctrl+O")) << "hiraku11_0";
    QTest::newRow("Ctrl+S: 上書き保存") << QKeySequence(QStringLiteral("Ctrl+S")) << "Hozon3_0";
    QTest::newRow("Ctrl+Shift+S: 名前を付けて保存") << QKeySequence(QStringLiteral("Ctrl+Shift+S")) << "Hozon3_1";
    QTest::newRow("Ctrl+Z: 戻す") << QKeySequence(QStringLiteral("Ctrl+Z")) << "modosusumu_0";
    QTest::newRow("Ctrl+Y: 進む") << QKeySequence(QStringLiteral("Ctrl+Y")) << "modosusumu_1";
    QTest::newRow("Ctrl+Shift+Z: 進む") << QKeySequence(QStringLiteral("Ctrl+Shift+Z")) << "modosusumu_1";
    QTest::newRow("Ctrl+F: 検索") << QKeySequence(QStringLiteral("Ctrl+F")) << "tyusitu";
}

void TestForm1Input::desktopKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, action);
    Fixture f;
    QVERIFY(f.load());
    f.addPerson(QStringLiteral("A"), QStringLiteral("1960/1/2"));
    f.addPerson(QStringLiteral("B"), QStringLiteral("1970/3/4"));
    // A disabled action ignores its shortcut, so redo needs something undone first. Undoing the
    // second of the two additions leaves one line, which is why the final check asks for at least
    // one.
    if (action == QLatin1String("modosusumu_1"))
        f.action("modosusumu_0")->trigger(); // something to redo
    f.dialogs.answers = {AnswerCancel}; // 新規作成 and 開く ask about the unsaved records
    // The spy has to be in place before the keys are sent. Exactly one signal is expected: a
    // shortcut claimed by two actions is ambiguous in Qt and triggers neither.
    QSignalSpy used(f.action(action), &QAction::triggered);
    f.list()->setFocus(Qt::OtherFocusReason);
    QTest::keySequence(f.w.get(), keys);
    QCOMPARE(used.size(), 1);
    // A key never costs a record: the list is as the command left it.
    QVERIFY(rows::count(f.list()) >= 1);
}

void TestForm1Input::titleNamesTheFile()
{
    Fixture f;
    QTemporaryDir dir;
    const QString path = copyOfWorked(dir);
    QVERIFY(!path.isEmpty());
    QVERIFY(f.load());
    QCOMPARE(f.w->windowTitle(), kCaption);
    f.addPerson(QStringLiteral("D"), QStringLiteral("1980/5/6"));
    QCOMPARE(f.w->windowTitle(), QStringLiteral("*") + kCaption);
    // Answering no drops the unsaved D when the file opens. That is why the names saved at the end
    // are A, B, C and E.
    f.dialogs.answers = {AnswerNo};
    openFile(f, path);
    QCOMPARE(f.w->windowTitle(), QStringLiteral("worked.txt - ") + kCaption);
    f.addPerson(QStringLiteral("E"), QStringLiteral("1980/5/6"));
    QCOMPARE(f.w->windowTitle(), QStringLiteral("*worked.txt - ") + kCaption);
    QTest::keySequence(f.w.get(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(f.w->windowTitle(), QStringLiteral("worked.txt - ") + kCaption);
    QCOMPARE(namesInFile(path), (QStringList{"A", "B", "C", "E"}));

    // Alt and a letter opens a menu.
    QCOMPARE(f.find<QMenu>("f1")->title(), QStringLiteral("ファイル(&F)"));
    QCOMPARE(f.find<QMenu>("nn1")->title(), QStringLiteral("編集(&E)"));
    QCOMPARE(f.find<QMenu>("st1")->title(), QStringLiteral("設定(&S)"));
    QCOMPARE(f.find<QMenu>("hlp1")->title(), QStringLiteral("ヘルプ(&H)"));
}

void TestForm1Input::refusedCharacterIsNamed()
{
    Fixture f;
    QVERIFY(f.load());
    f.type(f.text(4), QStringLiteral("吉田"));
    // The cursor goes to the end with nothing selected, so the next character would be appended; a
    // selected 吉田 could be replaced instead.
    f.text(4)->end(false);
    // The character lies beyond U+FFFF and takes two UTF-16 units. It is sent as the text of one
    // key event, and exactly one message must name it whole, not one for each half.
    QTest::sendKeyEvent(QTest::Click, f.text(4), Qt::Key_unknown, QString::fromUcs4(U"\U00020BB7"), Qt::NoModifier);
    QCOMPARE(f.text(4)->text(), QStringLiteral("吉田"));
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].title, kCaption);
    QCOMPARE(f.dialogs.questions[0].text,
             QString::fromUcs4(U"「\U00020BB7」(U+20BB7) はデータファイルに保存できない文字です。"));
}

void TestForm1Input::searchWindowStaysAbove()
{
    Fixture f;
    QVERIFY(f.load());
    f.action("tyusitu")->trigger();
    // The search window is looked up among the main window's children, so it is found only if it
    // is owned by that window.
    auto *search = f.w->findChild<Form4 *>();
    QVERIFY(search);
    QVERIFY(search->isVisible());
    // An owned tool window: kept above the main window by the desktop.
    QCOMPARE(search->windowType(), Qt::Tool);
    QCOMPARE(search->parentWidget(), f.w.get());
}

void TestForm1Input::searchSelectionIsASelection()
{
    Fixture f;
    QTemporaryDir dir;
    const QString path = copyOfWorked(dir);
    QVERIFY(!path.isEmpty());
    // These bytes are the measure for the last step, as nothing in this test is meant to change a
    // record.
    const QByteArray before = disk::readAt(QFile::encodeName(path));
    // Started as the notifier starts it, the line found for the name is shown.
    QVERIFY(f.load(path + QStringLiteral(",B")));
    QCOMPARE(rows::selected(f.list()), QList<int>{1});
    QCOMPARE(f.text(4)->text(), QStringLiteral("B"));

    // 次を検索 selects a line as a click does: 書換 then writes back that record.
    f.action("tyusitu")->trigger();
    auto *search = f.w->findChild<Form4 *>();
    QVERIFY(search);
    // The box is ticked and the text filled in before the button is pressed, because the search
    // runs on the press.
    search->findChild<QCheckBox *>(QStringLiteral("Check1_0"))->setChecked(true);
    search->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("C"));
    f.click(search->findChild<QPushButton *>(QStringLiteral("Command1_0")));
    // The selection must move from B at index 1 to C at index 2. If 書換 still held B's line, C
    // would be written over B and the saved bytes would differ.
    QCOMPARE(rows::selected(f.list()), QList<int>{2});
    QCOMPARE(f.text(4)->text(), QStringLiteral("C"));
    f.click(f.find("Command3_2"));
    f.action("Hozon3_0")->trigger();
    QCOMPARE(disk::readAt(QFile::encodeName(path)), before);
}

// The macro supplies main() with the QApplication the widgets need. The .moc file is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestForm1Input)
#include "tst_form1_input.moc"
