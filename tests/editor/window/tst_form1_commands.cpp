// The main window's editing and file commands, driven offscreen through its
// buttons, menus and list as a user drives them: what the list shows, which
// lines stay selected, the menus' captions and states, the files written,
// and the settings window and the developer view opened from the menus.
// The rules of the commands themselves are proven on the store (tst_panes,
// tst_history, tst_filecommands); here it is the window around them.

#include "DataFile.h"
#include "DiskFixture.h"
#include "Form1Fixture.h"
#include "Form2.h"
#include "Form4.h"
#include "Form3.h"
#include "WhenShown.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kSaveQuestion = QStringLiteral("データが変更されています。\r\n\r\n保存しますか?");

// The name column of every list line (names here are narrow, one column a character).
QStringList names(const Fixture &f)
{
    QStringList n;
    for (int i = 0; i < rows::count(f.list()); ++i)
        n.append(rows::text(f.list(), i).left(22).trimmed());
    return n;
}

QList<int> selectedRows(const Fixture &f)
{
    return rows::selected(f.list());
}

// People added one after another, each born on the first of a month of 1960.
void addPeople(Fixture &f, const QStringList &people)
{
    for (qsizetype i = 0; i < people.size(); ++i)
        f.addPerson(people[i], QStringLiteral("1960/%1/1").arg(i % 12 + 1));
}

// Chooses the menu item again and again while it can be chosen (at most
// `most` times); how many times it was chosen.
int useWhileEnabled(QAction *item, int most)
{
    int used = 0;
    for (; used < most && item->isEnabled(); ++used)
        item->trigger();
    return used;
}

} // namespace

class TestForm1Commands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void undoAndRedoTwoAdditions();
    void undoPutsADeletedLineBack();
    void twelveAdditionsAllowTenUndos();
    void rewriteOneLineKeepsItsPlace();
    void rewriteThreeLinesSetsOnlyNotices();
    void deleteEveryLineLeavesNothingToSave();
    void newDataFromTheMenu_data();
    void newDataFromTheMenu();
    void openReplacingAsksAboutUnsavedData_data();
    void openReplacingAsksAboutUnsavedData();
    void wrongFileShowsOnlyTheRejection();
    void mergeThreeIntoFiveThenUndo();
    void overwriteAfterOpenAsksNothing();
    void saveThreeSelectedLinesOfTen();
    void failedSaveKeepsTheOldFile();
    void settingsWindow();
    void developerView();
    void searchWindow();
};

void TestForm1Commands::undoAndRedoTwoAdditions()
{
    Fixture f;
    QVERIFY(f.load());
    QAction *undo = f.action("modosusumu_0");
    QAction *redo = f.action("modosusumu_1");
    QCOMPARE(undo->text(), QStringLiteral("戻す ()"));
    QCOMPARE(redo->text(), QStringLiteral("進む ()"));
    addPeople(f, {"A", "B"});
    const QStringList both = lines(f);
    QCOMPARE(names(f), (QStringList{"A", "B"}));

    undo->trigger();
    QCOMPARE(names(f), QStringList{"A"});
    QCOMPARE(rows::text(f.list(), 0), both[0]);
    QCOMPARE(f.status(), QStringLiteral("データ数 1　選択数 0"));
    QCOMPARE(undo->text(), QStringLiteral("戻す (追加)"));
    QCOMPARE(redo->text(), QStringLiteral("進む (追加)"));
    QVERIFY(undo->isEnabled());
    QVERIFY(redo->isEnabled());

    redo->trigger();
    QCOMPARE(lines(f), both);
    QCOMPARE(f.status(), QStringLiteral("データ数 2　選択数 0"));
    QCOMPARE(redo->text(), QStringLiteral("進む ()"));
    QVERIFY(!redo->isEnabled());

    undo->trigger();
    undo->trigger();
    QCOMPARE(rows::count(f.list()), 0);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!f.action("Hozon3_0")->isEnabled()); // nothing listed: nothing to save
    QVERIFY(!f.action("hiraku11_1")->isEnabled());
    QVERIFY(f.reports.isEmpty());
}

void TestForm1Commands::undoPutsADeletedLineBack()
{
    Fixture f;
    QVERIFY(f.load());
    addPeople(f, {"A", "B", "C"});
    const QStringList before = lines(f);
    f.clickLine(1);
    f.action("henyuM_3")->trigger();
    QCOMPARE(names(f), (QStringList{"A", "C"}));
    QCOMPARE(f.status(), QStringLiteral("データ数 2　選択数 0"));
    QVERIFY(!f.action("henyuM_3")->isEnabled());
    QCOMPARE(f.action("modosusumu_0")->text(), QStringLiteral("戻す (削除)"));

    f.action("modosusumu_0")->trigger();
    QCOMPARE(lines(f), before); // B back on its own line
    // The list is built again: nothing stays selected, and the commands follow.
    QCOMPARE(selectedRows(f), QList<int>{});
    QCOMPARE(f.status(), QStringLiteral("データ数 3　選択数 0"));
    QVERIFY(!f.find("Command3_2")->isEnabled());
    QCOMPARE(f.w->store.RecCount, 3); // B was never removed from the store
}

void TestForm1Commands::twelveAdditionsAllowTenUndos()
{
    Fixture f;
    QVERIFY(f.load());
    QStringList people;
    for (int i = 1; i <= 12; ++i)
        people.append(QStringLiteral("P%1").arg(i));
    addPeople(f, people);
    QAction *undo = f.action("modosusumu_0");
    QCOMPARE(useWhileEnabled(undo, 12), 10);
    QCOMPARE(names(f), people.mid(0, 2));
    QCOMPARE(undo->text(), QStringLiteral("戻す ()"));
    undo->trigger(); // refused: the item is disabled
    QCOMPARE(names(f), people.mid(0, 2));
    QCOMPARE(useWhileEnabled(f.action("modosusumu_1"), 12), 10);
    QCOMPARE(names(f), people);
}

void TestForm1Commands::rewriteOneLineKeepsItsPlace()
{
    Fixture f;
    QVERIFY(f.load());
    addPeople(f, {"A", "B", "C"});
    const QStringList before = lines(f);
    f.clickLine(1); // B comes into the panes
    QCOMPARE(f.text(4)->text(), QStringLiteral("B"));
    f.type(f.text(4), QStringLiteral("B2"));
    f.type(f.text(0), QStringLiteral("1971/5/6"));
    f.click(f.find("Command3_2")); // 書換; leaving the date field takes it over
    QCOMPARE(names(f), (QStringList{"A", "B2", "C"}));
    QVERIFY(rows::text(f.list(), 1).contains(QStringLiteral("生1971  5  6")));
    QCOMPARE(rows::text(f.list(), 0), before[0]);
    QCOMPARE(rows::text(f.list(), 2), before[2]);
    QCOMPARE(selectedRows(f), QList<int>{1});
    QCOMPARE(f.status(), QStringLiteral("データ数 3　選択数 1"));
    QCOMPARE(f.w->store.RecCount, 4); // B stays in the store, unlisted
    QCOMPARE(f.action("modosusumu_0")->text(), QStringLiteral("戻す (書換)"));

    f.action("modosusumu_0")->trigger();
    QCOMPARE(lines(f), before);
}

void TestForm1Commands::rewriteThreeLinesSetsOnlyNotices()
{
    Fixture f;
    QVERIFY(f.load());
    auto *notify = f.find<QCheckBox>("Check3_0");
    f.click(notify); // added without the birthday notice
    QVERIFY(!notify->isChecked());
    addPeople(f, {"A", "B", "C", "D"});
    const QStringList before = lines(f);
    f.clickLine(0);
    f.clickLine(2, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(selectedRows(f), (QList<int>{0, 1, 2}));
    QVERIFY(!f.text(4)->isEnabled()); // names and dates are locked, the notices are not
    QVERIFY(notify->isChecked());      // the panes start afresh, the notice box ticked
    f.combo(0)->clearEditText();
    f.type(f.combo(0), QStringLiteral("7"));
    f.click(f.find("Command3_2"));

    for (int i = 0; i < 3; ++i) {
        // Name and dates as they were; the notice mark and days from the pane.
        QString expected = before[i];
        const qsizetype mark = expected.indexOf(QStringLiteral("　    亡")); // no mark, no days
        QVERIFY2(mark > 0, qPrintable(expected));
        expected.replace(mark, 4, QStringLiteral("♪  7"));
        QCOMPARE(rows::text(f.list(), i), expected);
    }
    QCOMPARE(rows::text(f.list(), 3), before[3]);
    QCOMPARE(selectedRows(f), (QList<int>{0, 1, 2}));
    QCOMPARE(f.w->store.RecCount, 7);
    QCOMPARE(f.status(), QStringLiteral("データ数 4　選択数 3"));
}

void TestForm1Commands::deleteEveryLineLeavesNothingToSave()
{
    Fixture f;
    QVERIFY(f.load());
    addPeople(f, {"A", "B"});
    f.clickLine(0);
    f.clickLine(1, Qt::LeftButton, Qt::ShiftModifier);
    f.action("henyuM_3")->trigger();
    QCOMPARE(rows::count(f.list()), 0);
    QCOMPARE(f.status(), QStringLiteral("データ数 0　選択数 0"));
    QCOMPARE(f.w->store.Modified, uint8_t(0));
    for (const char *off : {"Hozon3_0", "Hozon3_1", "Hozon3_2", "hiraku11_1", "henyuM_3", "Command3_2"}) {
        QObject *c = f.w->findChild<QObject *>(QLatin1String(off));
        QVERIFY2(!c->property("enabled").toBool(), off);
    }
    QVERIFY(f.w->close()); // nothing to save: closing asks nothing
    QVERIFY(f.dialogs.questions.isEmpty());
}

void TestForm1Commands::newDataFromTheMenu_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("いいえ: the data goes, the panes keep their content") << int(AnswerNo) << true;
    QTest::newRow("キャンセル: everything stays") << int(AnswerCancel) << false;
}

void TestForm1Commands::newDataFromTheMenu()
{
    QFETCH(int, answer);
    QFETCH(bool, cleared);
    Fixture f;
    QVERIFY(f.load());
    addPeople(f, {"A", "B"});
    const QStringList before = lines(f);
    f.dialogs.answers = {answer};
    f.action("sakujoSubete")->trigger();
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].text, kSaveQuestion);
    QVERIFY(f.dialogs.fileAsks.isEmpty());
    QCOMPARE(lines(f), cleared ? QStringList() : before);
    QCOMPARE(f.status(), QStringLiteral("データ数 %1　選択数 0").arg(cleared ? 0 : 2));
    QCOMPARE(f.action("modosusumu_0")->isEnabled(), !cleared);
    QCOMPARE(f.action("Hozon3_0")->isEnabled(), !cleared);
    QCOMPARE(f.text(4)->text(), QStringLiteral("B"));
    QCOMPARE(f.text(0)->text(), QStringLiteral("1960/2/1"));
}

void TestForm1Commands::openReplacingAsksAboutUnsavedData_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("キャンセル: everything stays") << int(AnswerCancel) << QStringList{"X"};
    QTest::newRow("いいえ: the file takes the data's place") << int(AnswerNo) << QStringList{"A", "B", "C"};
}

void TestForm1Commands::openReplacingAsksAboutUnsavedData()
{
    QFETCH(int, answer);
    QFETCH(QStringList, listed);
    Fixture f;
    QVERIFY(f.load());
    addPeople(f, {"X"});
    f.dialogs.answers = {answer};
    openFile(f, kWorked);
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].text, kSaveQuestion);
    QCOMPARE(f.dialogs.fileAsks.size(), answer == AnswerCancel ? 0 : 1);
    QCOMPARE(names(f), listed);
    QCOMPARE(f.w->store.Modified, uint8_t(answer == AnswerCancel ? 1 : 0));
    QCOMPARE(f.action("modosusumu_0")->text(),
             answer == AnswerCancel ? QStringLiteral("戻す (追加)") : QStringLiteral("戻す (開く)"));
    QCOMPARE(f.status(), QStringLiteral("データ数 %1　選択数 0").arg(listed.size()));
    QVERIFY(f.reports.isEmpty());
}

void TestForm1Commands::wrongFileShowsOnlyTheRejection()
{
    Fixture f;
    QVERIFY(f.load());
    openFile(f, kWorked);
    f.clickLine(1);
    const QStringList before = lines(f);
    openFile(f, QStringLiteral(TEST_DATA_DIR "/editor/not-ours.txt"));
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].text, QStringLiteral("「ルカモ」「ヨミカネ」用のファイルではありません。"));
    QCOMPARE(f.dialogs.questions[0].buttons, AskButtons::Ok);
    QVERIFY(f.reports.isEmpty());
    QCOMPARE(lines(f), before);
    QCOMPARE(selectedRows(f), QList<int>{1});
    QCOMPARE(f.status(), QStringLiteral("データ数 3　選択数 1"));
    QCOMPARE(f.action("modosusumu_0")->text(), QStringLiteral("戻す (開く)"));
    QVERIFY(!f.action("modosusumu_1")->isEnabled());
}

void TestForm1Commands::mergeThreeIntoFiveThenUndo()
{
    Fixture f;
    QVERIFY(f.load());
    addPeople(f, {"V", "W", "X", "Y", "Z"});
    const QStringList five = lines(f);
    QVERIFY(f.action("hiraku11_1")->isEnabled());
    f.dialogs.answers = {AnswerNo}; // not saved first
    f.dialogs.files = {kWorked};
    f.action("hiraku11_1")->trigger();
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(names(f), (QStringList{"V", "W", "X", "Y", "Z", "A", "B", "C"}));
    QCOMPARE(lines(f).mid(0, 5), five);
    QCOMPARE(f.status(), QStringLiteral("データ数 8　選択数 0"));
    QCOMPARE(f.w->store.Modified, uint8_t(1)); // still the typed data, unsaved
    QCOMPARE(f.w->store.CurFileName, QString());
    QCOMPARE(f.action("modosusumu_0")->text(), QStringLiteral("戻す (開く)"));

    f.action("modosusumu_0")->trigger();
    QCOMPARE(lines(f), five);
    QCOMPARE(f.action("modosusumu_1")->text(), QStringLiteral("進む (開く)"));
}

void TestForm1Commands::overwriteAfterOpenAsksNothing()
{
    Fixture f;
    QTemporaryDir dir;
    const QString path = copyOfWorked(dir);
    QVERIFY(!path.isEmpty());
    QVERIFY(f.load());
    openFile(f, path);
    // Nothing chosen and no data files beside the program: the user's own folder.
    QCOMPARE(f.dialogs.fileAsks[0].start, f.ownDataFolder() + QStringLiteral("/*"));
    addPeople(f, {"D"});
    f.action("Hozon3_0")->trigger();
    QCOMPARE(f.dialogs.fileAsks.size(), 1); // only the open dialog
    QVERIFY(f.dialogs.questions.isEmpty());
    QCOMPARE(namesInFile(path), (QStringList{"A", "B", "C", "D"}));
    QVERIFY(f.w->close());
    QVERIFY(f.dialogs.questions.isEmpty());
}

void TestForm1Commands::saveThreeSelectedLinesOfTen()
{
    Fixture f;
    QTemporaryDir dir;
    QVERIFY(f.load());
    QStringList people;
    for (int i = 0; i < 10; ++i)
        people.append(QString(QChar(u'A' + i)));
    addPeople(f, people);
    f.clickLine(7);
    f.clickLine(2, Qt::LeftButton, Qt::ControlModifier);
    f.clickLine(5, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(f.status(), QStringLiteral("データ数 10　選択数 3"));
    const QString path = dir.filePath(QStringLiteral("three.txt"));
    f.dialogs.files = {path};
    f.action("Hozon3_2")->trigger();
    QCOMPARE(f.dialogs.fileAsks.size(), 1);
    QVERIFY(f.dialogs.fileAsks[0].save);
    QCOMPARE(f.dialogs.fileAsks[0].start, f.ownDataFolder() + QStringLiteral("/A10_rkm001.txt"));
    QCOMPARE(namesInFile(path), (QStringList{"C", "F", "H"})); // in list order
    QCOMPARE(rows::count(f.list()), 10);
    QCOMPARE(selectedRows(f), (QList<int>{2, 5, 7}));
    QCOMPARE(f.w->store.CurFileName, QString()); // no current file yet
    // Seven records are saved nowhere: closing asks, and キャンセル keeps them.
    QVERIFY(!f.w->close());
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].text, kSaveQuestion);
    QCOMPARE(rows::count(f.list()), 10);
}

void TestForm1Commands::failedSaveKeepsTheOldFile()
{
    Fixture f;
    QTemporaryDir dir;
    const QString path = copyOfWorked(dir);
    QVERIFY(!path.isEmpty());
    const QByteArray old = disk::readAt(QFile::encodeName(path));
    QVERIFY(f.load());
    openFile(f, path);
    addPeople(f, {"D"});

    // 上書き保存 in a child whose files cannot grow past the old file's size,
    // as on a full disk; the child tells what the window showed and asked.
    const QByteArray told = disk::inChild(static_cast<rlim_t>(old.size()), [&] {
        f.action("Hozon3_0")->trigger();
        QStringList out;
        for (const Module3::Report &r : f.reports)
            out.append(r.tag + QLatin1Char(' ') + QString::number(r.number));
        out.append(QString::number(f.w->store.Modified));
        out.append(f.status());
        f.dialogs.answers = {AnswerCancel};
        out.append(f.w->close() ? QStringLiteral("closed") : QStringLiteral("kept open"));
        for (const auto &q : f.dialogs.questions)
            out.append(q.text);
        return out.join(QLatin1Char('\t')).toUtf8();
    });
    QCOMPARE(QString::fromUtf8(told).split(QLatin1Char('\t')),
             (QStringList{"F1_Hozon2 61", "1", "データ数 4　選択数 0", "kept open",
                          QStringLiteral("データが変更されています。\r\n\r\n") + dir.path()
                              + QStringLiteral("/worked.txtに上書き保存しますか?")}));
    QCOMPARE(disk::readAt(QFile::encodeName(path)), old);
    QCOMPARE(disk::namesIn(QFile::encodeName(dir.path())), QList<QByteArray>{"worked.txt"});
}

void TestForm1Commands::settingsWindow()
{
    Fixture f;
    QVERIFY(f.load());
    addPeople(f, {"A", "B"});
    f.click(f.find("Command3_0")); // 新規 empties the panes
    QVERIFY(f.action("settei")->isEnabled());
    bool modal = false;
    QObject guard;
    whenShown<Form3>(&guard, [&](Form3 *d) {
        modal = d->isModal() && d->parentWidget() == f.w.get();
        // A selected line no longer comes into the panes.
        d->findChild<QCheckBox *>(QStringLiteral("Check2_0"))->setChecked(false);
        d->findChild<QPushButton *>(QStringLiteral("Command2_0"))->click();
    });
    f.action("settei")->trigger();
    QVERIFY(modal);
    QCOMPARE(f.get("F3", "dataSH"), QStringLiteral("0"));
    f.clickLine(0);
    QCOMPARE(f.text(4)->text(), QString());
    QCOMPARE(f.status(), QStringLiteral("データ数 2　選択数 1"));
}

void TestForm1Commands::developerView()
{
    Fixture f;
    QVERIFY(f.load());
    QAction *view = f.action("testhyouji");
    QVERIFY(!view->isVisible());
    f.type(f.text(4), QStringLiteral("保守窓口を呼び出す"));
    f.click(f.find("Command3_0"));
    QVERIFY(view->isVisible());

    view->trigger();
    view->trigger(); // one view, brought to the front again
    const QList<Form2 *> views = f.w->findChildren<Form2 *>();
    QCOMPARE(views.size(), 1);
    Form2 *d = views[0];
    QVERIFY(d->isVisible());
    QVERIFY(!d->isModal());
    auto *shown = d->findChild<QListWidget *>(QStringLiteral("List1"));
    f.click(d->findChild<QPushButton *>(QStringLiteral("Command1_0"))); // 戻る・進む
    QCOMPARE(shown->item(1)->text(), QStringLiteral("*  0 新規   0"));

    // Each command lists again while the view is open.
    addPeople(f, {"A"});
    QCOMPARE(shown->item(2)->text(), QStringLiteral("*  1 追加   1   0"));
    f.action("modosusumu_0")->trigger();
    QCOMPARE(shown->item(1)->text(), QStringLiteral("*  0 新規   0"));
    f.dialogs.answers = {AnswerNo};
    f.action("sakujoSubete")->trigger();
    QCOMPARE(shown->item(2)->text(), QStringLiteral("   1 　　   0"));

    // The view goes with the main window and keeps its place.
    QPointer<Form2> alive(d);
    QVERIFY(f.w->close());
    QTRY_VERIFY(!alive);
    QVERIFY(f.get("F2", "top") != QStringLiteral("(absent)"));
}


void TestForm1Commands::searchWindow()
{
    Fixture f;
    QVERIFY(f.load());
    addPeople(f, {"A", "B", "C"});
    f.clickLine(1);
    QCOMPARE(f.status(), QStringLiteral("データ数 3　選択数 1"));

    // 検索 clears the selection and opens one modeless window.
    f.action("tyusitu")->trigger();
    f.action("tyusitu")->trigger();
    const QList<Form4 *> windows = f.w->findChildren<Form4 *>();
    QCOMPARE(windows.size(), 1);
    Form4 *d = windows[0];
    QVERIFY(d->isVisible());
    QVERIFY(!d->isModal());
    QCOMPARE(f.status(), QStringLiteral("データ数 3　選択数 0"));

    // 全て selects every match in this window's list, locking the panes.
    f.click(d->findChild<QPushButton *>(QStringLiteral("Command1_1")));
    QCOMPARE(f.dialogs.questions.last().text, QStringLiteral("3個のデータが該当しました。"));
    QCOMPARE(rows::selected(f.list()).size(), 3);
    QCOMPARE(f.status(), QStringLiteral("データ数 3　選択数 3"));
    QVERIFY(!f.text(4)->isEnabled());

    // Closing the main window closes the search window first, even when the
    // close is then cancelled at the save question.
    QPointer<Form4> alive(d);
    f.dialogs.answers = {AnswerCancel};
    QVERIFY(!f.w->close());
    QTRY_VERIFY(!alive);
    QVERIFY(f.w->isVisible());
    QVERIFY(f.get("F4", "top") != QStringLiteral("(absent)"));
}

QTEST_MAIN(TestForm1Commands)
#include "tst_form1_commands.moc"
