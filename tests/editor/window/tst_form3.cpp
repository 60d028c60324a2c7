// The settings window, driven offscreen through its controls with a settings
// folder of its own, a stand-in for its questions and file dialogs and a
// launcher that only notes what it was asked to start.

#include "ControlPlaces.h"
#include "Form3.h"
#include "Recorders.h"
#include "RecordingDialogs.h"
#include "StoreFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace editor;

namespace {

// Set as the program's caption in the fixture, and expected as the title of the questions.
const QString kCaption = QStringLiteral("「ルカモ」「ヨミカネ」用入力");
// Given as the default when reading, so a key that was not written can be told from one stored as
// empty text.
const QString kAbsent = QStringLiteral("(absent)");
// Follows the date label in the question asked before the notifier is started.
const QString kQuestionTail = QStringLiteral("で「ヨミカネ.exe」を実行します。\r\n\r\n"
                                             "該当するデータが無い場合でも、設定に関係無く表示されます。");

// Everything a settings window needs, with the window itself created later by open(). The window
// is declared last so that it is destroyed first, while the store, dialogs and launcher it was
// given still exist.
struct Fixture {
    fixture::Services f;
    QTemporaryDir programs; // where the notifier program lies
    RecordStore store;
    RecordingDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<Form3> w;

    Fixture()
    {
        f.sv.reporter.program.caption = kCaption;
        // A fixed day makes the date shown at opening predictable: 2003/1/6.
        f.sv.clock.fixed = QDate(2003, 1, 6);
        // With no notifier path stored, the window looks for the program in this folder.
        store.Paths[0] = QStringLiteral("/opt/rkm/");
    }
    // A notifier program in the programs folder, stored as the one to run.
    QString placeNotifier()
    {
        const QString path = programs.filePath(F3::NotifierFile);
        QFile file(path);
        // Opening for writing creates an empty file, which is enough because the launcher here
        // starts nothing.
        file.open(QIODevice::WriteOnly);
        set("Yomikane", "tannyugamen", "ktpath", path);
        return path;
    }
    // The window reads its settings as it is built, so a test has to store them before this call.
    // Calling it again replaces the window, which then reads the store afresh.
    void open()
    {
        w = std::make_unique<Form3>(f.sv, store, dialogs, launcher);
        w->show();
    }
    // The store read and written by application, section and key, as the
    // notifier and the editor's other windows see it.
    void set(const char *app, const char *section, const char *key, const QString &value)
    {
        // Names are plain Latin text, while the value is a QString because paths may hold Japanese
        // characters.
        f.sv.settings.Write(QLatin1String(app), QLatin1String(section), QLatin1String(key), value);
    }
    QString get(const char *app, const char *section, const char *key) const
    {
        return f.sv.settings.Read(QLatin1String(app), QLatin1String(section), QLatin1String(key), kAbsent);
    }
    // Year, month and day, in that order, as left for the notifier; three times kAbsent means
    // nothing was handed over.
    QStringList handedOver() const
    {
        return {get("Yomikane", "tannyugamen", "e"), get("Yomikane", "tannyugamen", "m"),
                get("Yomikane", "tannyugamen", "d")};
    }
    // The search by object name goes through all levels, so a control inside a frame is found as
    // well as one directly on the window.
    QCheckBox *check(const char *name) const { return w->findChild<QCheckBox *>(QLatin1String(name)); }
    QLineEdit *text(const char *name) const { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    void click(const char *name) const { w->findChild<QPushButton *>(QLatin1String(name))->click(); }
    // Types a date and presses 実行, OK answering the question when asked.
    void run(const QString &date, int answer = AnswerOk)
    {
        // The answer has to be in place before the click, since click() runs the whole launch,
        // question included, before it returns.
        dialogs.answers = {answer};
        text("Text1_0")->setText(date);
        click("Command1_1");
    }
};

} // namespace

// Every test builds its own Fixture, and a data-driven one does so for each row, so no stored
// setting or recorded question carries over.
class TestForm3 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsInPlace_data();
    void controlsInPlace();
    void initialState_data();
    void initialState();
    void buttonsStoreOptions_data();
    void buttonsStoreOptions();
    void placeStoredOnClosing();
    void dataFolderShownAndStored_data();
    void dataFolderShownAndStored();
    void browseForDataFolder_data();
    void browseForDataFolder();
    void browseForNotifier_data();
    void browseForNotifier();
    void launchHandsOverAndStarts_data();
    void launchHandsOverAndStarts();
    void incompleteDateRefused_data();
    void incompleteDateRefused();
    void declinedQuestionStartsNothing();
    void missingNotifierStartsNothing();
    void failedStartTakesHandOverBack();
};

void TestForm3::controlsInPlace_data()
{
    // The columns have to exist before the first row is added.
    placeColumns();
    // A row names the control, its parent, its place within that parent and its text. Command1_1,
    // for instance, lies at 480, 1680 in Frame1_0, which itself lies at 4320, 2040, so it appears
    // at 4800, 3720 in the window.
    placeRow("Frame1_0", "Form3", {4320, 2040, 4095, 2175}, "「ヨミカネ」の動作確認");
    placeRow("Frame1_1", "Form3", {4320, 120, 4095, 1815}, "ヨミカネ");
    placeRow("Frame1_2", "Form3", {120, 2400, 4095, 1815}, "ルカモ");
    placeRow("Frame1_3", "Form3", {120, 120, 4095, 2175}, "「ルカモ」「ヨミカネ」用入力");
    placeRow("Check2_0", "Frame1_3", {240, 240, 3615, 255}, "データを選択時に。入力場所に表示する。");
    placeRow("Check1_0", "Frame1_1", {240, 240, 3615, 255}, "該当するデータが無いときは表示しない。");
    placeRow("Label1_3", "Frame1_1", {240, 600, 2295, 255}, "データのフォルダ");
    placeRow("Text1_2", "Frame1_1", {120, 900, 3015, 270}, "");
    placeRow("Command1_2", "Frame1_1", {3240, 855, 735, 375}, "参照");
    placeRow("Label2", "Frame1_1", {120, 1440, 3975, 255}, "他の設定は「ヨミカネ」本体で行ってください。");
    placeRow("Label1_1", "Frame1_0", {240, 240, 3855, 255}, "「ヨミカネ」を指定した年月日で表示します。");
    placeRow("Label1_0", "Frame1_0", {240, 600, 855, 255}, "年月日");
    placeRow("Text1_0", "Frame1_0", {960, 600, 1575, 270}, "");
    placeRow("Label1_2", "Frame1_0", {240, 960, 2295, 255}, "「ヨミカネ」の場所");
    placeRow("Text1_1", "Frame1_0", {120, 1200, 3855, 270}, "");
    placeRow("Command1_1", "Frame1_0", {480, 1680, 1215, 375}, "実行");
    placeRow("Command1_0", "Frame1_0", {3240, 1560, 735, 375}, "参照");
    placeRow("Command2_0", "Form3", {1680, 4320, 1095, 375}, "OK");
    placeRow("Command2_1", "Form3", {3240, 4320, 1095, 375}, "キャンセル");
    placeRow("Command2_2", "Form3", {4560, 4320, 1095, 375}, "更新");
}

void TestForm3::controlsInPlace()
{
    Fixture f;
    f.open();
    QCOMPARE(f.w->windowTitle(), QStringLiteral("設定"));
    // Checks the one control of the current row against the open window.
    checkPlace(*f.w);
}

void TestForm3::initialState_data()
{
    QTest::addColumn<QStringList>("stored"); // nodatahyouji, dataSH, ktpath; empty: absent
    QTest::addColumn<bool>("check1");
    QTest::addColumn<bool>("check2");
    QTest::addColumn<QString>("path");
    // The two options have opposite defaults: Check1_0 starts off and Check2_0 starts on.
    QTest::newRow("nothing stored: notifier beside the editor")
        << QStringList{"", "", ""} << false << true << QStringLiteral("/opt/rkm/") + F3::NotifierFile;
    QTest::newRow("both options the other way, a path stored")
        << QStringList{"1", "0", "/usr/local/yk/ヨミカネ"} << true << false
        << QStringLiteral("/usr/local/yk/ヨミカネ");
    // The stored values equal the defaults, so this row must look just like the first one.
    QTest::newRow("options stored as 0 and 1")
        << QStringList{"0", "1", ""} << false << true << QStringLiteral("/opt/rkm/") + F3::NotifierFile;
}

void TestForm3::initialState()
{
    QFETCH(QStringList, stored);
    QFETCH(bool, check1);
    QFETCH(bool, check2);
    QFETCH(QString, path);
    Fixture f;
    // An empty entry leaves its key unwritten, which tests the default rather than a stored empty
    // text.
    if (!stored[0].isEmpty())
        f.set("Yomikane", "settei", "nodatahyouji", stored[0]);
    if (!stored[1].isEmpty())
        f.set("rkymNyuryoku", "F3", "dataSH", stored[1]);
    if (!stored[2].isEmpty())
        f.set("Yomikane", "tannyugamen", "ktpath", stored[2]);
    f.open();
    QCOMPARE(f.check("Check1_0")->isChecked(), check1);
    QCOMPARE(f.check("Check2_0")->isChecked(), check2);
    // The day of the fixed clock, written without leading zeros.
    QCOMPARE(f.text("Text1_0")->text(), QStringLiteral("2003/1/6"));
    QCOMPARE(f.text("Text1_1")->text(), path);
    QVERIFY(f.f.reports.isEmpty());
}

void TestForm3::buttonsStoreOptions_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("stores");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("OK stores and closes") << QStringLiteral("Command2_0") << true << false;
    QTest::newRow("キャンセル closes storing nothing") << QStringLiteral("Command2_1") << false << false;
    QTest::newRow("更新 stores and stays open") << QStringLiteral("Command2_2") << true << true;
}

void TestForm3::buttonsStoreOptions()
{
    QFETCH(QString, button);
    QFETCH(bool, stores);
    QFETCH(bool, staysOpen);
    Fixture f;
    // Both options start stored opposite to what is ticked below, so each key shows by itself
    // whether the button stored anything.
    f.set("Yomikane", "settei", "nodatahyouji", "0");
    f.set("rkymNyuryoku", "F3", "dataSH", "1");
    f.open();
    f.check("Check1_0")->setChecked(true);
    f.check("Check2_0")->setChecked(false);
    // A typed path must not reach the store by any of these three buttons.
    f.text("Text1_1")->setText(QStringLiteral("/elsewhere/ヨミカネ"));
    // The temporary byte array lives until the end of the statement, so its pointer stays valid
    // throughout the click.
    f.click(button.toLatin1().constData());
    QCOMPARE(f.get("Yomikane", "settei", "nodatahyouji"), stores ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(f.get("rkymNyuryoku", "F3", "dataSH"), stores ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(f.w->isVisible(), staysOpen);
    // The path is stored by 参照 only; the test date by 実行 only.
    QCOMPARE(f.get("Yomikane", "tannyugamen", "ktpath"), kAbsent);
    QCOMPARE(f.handedOver(), (QStringList{kAbsent, kAbsent, kAbsent}));
    if (staysOpen) {
        // What 更新 stored stays when the window is then cancelled.
        f.click("Command2_1");
        // キャンセル only refrains from storing; it does not bring back the values from before 更新.
        QCOMPARE(f.get("Yomikane", "settei", "nodatahyouji"), QStringLiteral("1"));
        QVERIFY(!f.w->isVisible());
    }
}

void TestForm3::placeStoredOnClosing()
{
    Fixture f;
    // Two different numbers, so that mixing up top and Left would show.
    f.set("rkymNyuryoku", "F3", "top", "600");
    f.set("rkymNyuryoku", "F3", "Left", "900");
    f.open();
    // QPoint takes the horizontal value first, so Left comes before top here.
    QCOMPARE(f.w->pos(), QPoint(twips(*f.w, 900), twips(*f.w, 600)));
    // キャンセル discards the options but still stores the window's place, here unchanged.
    f.click("Command2_1");
    QCOMPARE(f.get("rkymNyuryoku", "F3", "top"), QStringLiteral("600"));
    QCOMPARE(f.get("rkymNyuryoku", "F3", "Left"), QStringLiteral("900"));

    f.open();
    f.w->move(twips(*f.w, 1440), twips(*f.w, 2880));
    // Closing without a button stores the place in the same way.
    f.w->close();
    QCOMPARE(f.get("rkymNyuryoku", "F3", "top"), QStringLiteral("2880"));
    QCOMPARE(f.get("rkymNyuryoku", "F3", "Left"), QStringLiteral("1440"));
}

void TestForm3::dataFolderShownAndStored_data()
{
    // The data folder stored when the window opens (empty: none), what is
    // typed over it ("-": nothing), what the box shows at first ("@": the
    // user's own folder, in effect while none is set), and what OK stores.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("after");
    // The folder in effect is only displayed. OK must not write it as a setting when the user left
    // the box alone.
    QTest::newRow("none set: the folder in effect, still none after OK") << "" << "-" << "@" << kAbsent;
    QTest::newRow("a folder set") << "/data/yk/" << "-" << "/data/yk/" << "/data/yk/";
    QTest::newRow("a folder typed") << "" << "/home/u/データ/" << "@" << "/home/u/データ/";
    // Emptying the box stores an empty text; the key stays present, unlike in the first row.
    QTest::newRow("the box emptied: none set") << "/data/yk/" << "" << "/data/yk/" << "";
}

void TestForm3::dataFolderShownAndStored()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, after);
    Fixture f;
    if (!stored.isEmpty())
        f.set("Yomikane", "settei", "datapath", stored);
    f.open();
    // The services hold the folder without a trailing slash, while the box shows it with one.
    const QString own = f.f.sv.ownDataFolder + QLatin1Char('/');
    QCOMPARE(f.text("Text1_2")->text(), shown == QLatin1String("@") ? own : shown);
    // A dash is needed for "leave alone" because an empty text is itself something that can be
    // typed.
    if (typed != QLatin1String("-"))
        f.text("Text1_2")->setText(typed);
    f.click("Command2_0");
    QCOMPARE(f.get("Yomikane", "settei", "datapath"), after);
    QVERIFY(f.f.reports.isEmpty());
}

void TestForm3::browseForDataFolder_data()
{
    QTest::addColumn<QString>("picked"); // empty: cancelled
    QTest::newRow("a folder picked") << QStringLiteral("/srv/家族");
    QTest::newRow("cancelled: nothing changes") << QString();
}

void TestForm3::browseForDataFolder()
{
    QFETCH(QString, picked);
    Fixture f;
    if (!picked.isEmpty())
        f.dialogs.files.append(picked);
    f.open();
    const QString before = f.text("Text1_2")->text();
    f.click("Command1_2");
    QCOMPARE(f.dialogs.fileAsks.size(), 1);
    // The dialog opens at the folder now shown in the box, even when that one is not stored.
    QCOMPARE(f.dialogs.fileAsks[0].start, before);
    // The window adds the slash to what the dialog returns: /srv/家族 becomes /srv/家族/.
    const QString now = picked.isEmpty() ? before : picked + QLatin1Char('/');
    QCOMPARE(f.text("Text1_2")->text(), now);
    // Stored at once, as the notifier's path is; a cancel stores nothing.
    QCOMPARE(f.get("Yomikane", "settei", "datapath"), picked.isEmpty() ? kAbsent : now);
    QVERIFY(f.f.reports.isEmpty());
}

void TestForm3::browseForNotifier_data()
{
    QTest::addColumn<QStringList>("picked"); // "@" stands for the notifier program
    QTest::addColumn<bool>("changes");
    QTest::addColumn<int>("dialogsShown");
    QTest::newRow("the program picked") << QStringList{"@"} << true << 1;
    // Cancelling still writes the path in the box, so a default path that was only displayed
    // becomes a stored one.
    QTest::newRow("cancelled: path kept and stored again") << QStringList{} << false << 1;
    QTest::newRow("a name that is no file, then the program") << QStringList{"/nowhere/ヨミカネ", "@"} << true << 2;
    // One pick but two dialogs: the first name is refused, and the second dialog finds nothing
    // queued and so counts as cancelled.
    QTest::newRow("a name that is no file, then cancelled") << QStringList{"/nowhere/ヨミカネ"} << false << 2;
}

void TestForm3::browseForNotifier()
{
    QFETCH(QStringList, picked);
    QFETCH(bool, changes);
    QFETCH(int, dialogsShown);
    Fixture f;
    const QString program = f.programs.filePath(F3::NotifierFile);
    // Only creates the file; the temporary closes it at the end of the statement. Unlike
    // placeNotifier, it stores no path, so the box starts with the default one.
    QFile(program).open(QIODevice::WriteOnly);
    for (const QString &p : picked)
        f.dialogs.files.append(p == QLatin1String("@") ? program : p);
    f.open();
    const QString before = f.text("Text1_1")->text();
    f.click("Command1_0");

    const QString now = changes ? program : before;
    QCOMPARE(f.text("Text1_1")->text(), now);
    // Holds for every row, the cancelled ones included.
    QCOMPARE(f.get("Yomikane", "tannyugamen", "ktpath"), now);
    QCOMPARE(f.dialogs.fileAsks.size(), dialogsShown);
    QCOMPARE(f.dialogs.fileAsks[0].start, before);
    // It has to be a dialog for opening a file, not for saving one.
    QVERIFY(!f.dialogs.fileAsks[0].save);
    QVERIFY(f.dialogs.fileAsks[0].filter.contains(F3::NotifierFile));
    // A name that is no file is refused and the dialog shown again at it.
    QCOMPARE(f.dialogs.questions.size(), dialogsShown - 1);
    if (dialogsShown > 1)
        QCOMPARE(f.dialogs.fileAsks[1].start, picked[0]);
    // One pass for each refused name, so none at all in the rows with a single dialog.
    for (const RecordingDialogs::Question &q : f.dialogs.questions) {
        QCOMPARE(q.text, QStringLiteral("ファイルが見つかりません。"));
        QCOMPARE(q.title, kCaption);
        QCOMPARE(q.icon, AskIcon::Critical);
    }
    QVERIFY(f.f.reports.isEmpty()); // a cancelled dialog reports nothing
}

void TestForm3::launchHandsOverAndStarts_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("handedOver");
    // The short form is spelled out in the question but handed over as a Western year: 平成15 is
    // 1988 + 15 = 2003.
    QTest::newRow("平成 era, short form") << QStringLiteral("H15/12/24") << QStringLiteral("平成15年12月24日")
                                         << QStringList{"2003", "12", "24"};
    // A date without an era is labelled 西暦 in the question.
    QTest::newRow("Western date as opened") << QStringLiteral("2003/1/6") << QStringLiteral("西暦2003年1月6日")
                                            << QStringList{"2003", "1", "6"};
    QTest::newRow("29 February of a leap year") << QStringLiteral("2004年2月29日")
                                                << QStringLiteral("西暦2004年2月29日")
                                                << QStringList{"2004", "2", "29"};
    // 令和6 is 2018 + 6 = 2024.
    QTest::newRow("令和 era in kanji") << QStringLiteral("令和6年7月1日") << QStringLiteral("令和6年7月1日")
                                       << QStringList{"2024", "7", "1"};
}

void TestForm3::launchHandsOverAndStarts()
{
    QFETCH(QString, date);
    QFETCH(QString, label);
    QFETCH(QStringList, handedOver);
    Fixture f;
    // Has to come before open(), which reads the stored path into the box.
    const QString program = f.placeNotifier();
    f.open();
    f.run(date);

    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].text, label + kQuestionTail);
    QCOMPARE(f.dialogs.questions[0].title, kCaption);
    QCOMPARE(f.dialogs.questions[0].buttons, AskButtons::OkCancel);
    // The parts are stored as plain numbers without padding, so January is 1 and not 01.
    QCOMPARE(f.handedOver(), handedOver);
    QCOMPARE(f.launcher.started.size(), 1);
    QCOMPARE(f.launcher.started[0].program, QFileInfo(program).absoluteFilePath());
    // No argument carries the date; the notifier gets it through the settings checked above.
    QVERIFY(f.launcher.started[0].arguments.isEmpty());
    // Comparing as QDir rather than as text lets a trailing slash make no difference.
    QCOMPARE(QDir(f.launcher.started[0].workingFolder), QDir(f.programs.path()));
    QVERIFY(f.w->isVisible()); // the window stays open
    QVERIFY(f.f.reports.isEmpty());
}

// Dates that must not be launched. In the message a part that could not be read appears as a
// question mark, and the rest as it was understood.
void TestForm3::incompleteDateRefused_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message"); // empty: corrected by the date reader, nothing shown
    const QString tail = QStringLiteral("は日付として読み取れません。\r\n\r\n"
                                        "年・月・日をそろえて、暦にある日付を入力してください。");
    QTest::newRow("no year") << QStringLiteral("12月24日") << QStringLiteral("西暦?年12月24日") + tail;
    // A number by itself is taken as the year, so month and day are the missing parts.
    QTest::newRow("a year only") << QStringLiteral("2003") << QStringLiteral("西暦2003年?月?日") + tail;
    QTest::newRow("no day") << QStringLiteral("平成15年12月") << QStringLiteral("平成15年12月?日") + tail;
    QTest::newRow("nothing typed") << QString() << QStringLiteral("西暦?年?月?日") + tail;
    // Month 0 counts as missing and becomes a question mark, while the day is kept.
    QTest::newRow("month 0") << QStringLiteral("2003/0/5") << QStringLiteral("西暦2003年?月5日") + tail;
    // All three parts are readable here, so the message shows them in full; it is the calendar
    // that refuses the day.
    QTest::newRow("30 February") << QStringLiteral("2003/2/30") << QStringLiteral("西暦2003年2月30日") + tail;
    // 平成15 is 2003, which is no leap year; the same day in 2004 is accepted in
    // launchHandsOverAndStarts.
    QTest::newRow("29 February of a common year")
        << QStringLiteral("H15/2/29") << QStringLiteral("平成15年2月29日") + tail;
    QTest::newRow("31 April") << QStringLiteral("2003/4/31") << QStringLiteral("西暦2003年4月31日") + tail;
    QTest::newRow("month 13: corrected, focus back") << QStringLiteral("2003/13/5") << QString();
}

void TestForm3::incompleteDateRefused()
{
    QFETCH(QString, date);
    QFETCH(QString, message);
    Fixture f;
    f.placeNotifier();
    f.open();
    // Puts the focus on another box first, so that finding it on the date box afterwards proves it
    // was moved there.
    f.text("Text1_1")->setFocus();
    f.run(date);

    if (message.isEmpty()) {
        QVERIFY(f.dialogs.questions.isEmpty());
    } else {
        QCOMPARE(f.dialogs.questions.size(), 1);
        QCOMPARE(f.dialogs.questions[0].text, message);
        QCOMPARE(f.dialogs.questions[0].buttons, AskButtons::Ok);
        QCOMPARE(f.dialogs.questions[0].icon, AskIcon::Warning);
    }
    QCOMPARE(f.handedOver(), (QStringList{kAbsent, kAbsent, kAbsent}));
    QVERIFY(f.launcher.started.isEmpty());
    // Asks the window for its own focus widget, which does not depend on the window being the
    // active one.
    QCOMPARE(f.w->focusWidget(), f.text("Text1_0"));
    // The request to move the focus must be used up by now and not left in the services.
    QVERIFY(!f.f.sv.focusRequest);
}

void TestForm3::declinedQuestionStartsNothing()
{
    Fixture f;
    f.placeNotifier();
    f.open();
    // The notifier is in place and the date is good, so the answer alone stops the launch. That no
    // date is stored shows that the question comes before the handover.
    f.run(QStringLiteral("H15/12/24"), AnswerCancel);
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.handedOver(), (QStringList{kAbsent, kAbsent, kAbsent}));
    QVERIFY(f.launcher.started.isEmpty());
}

void TestForm3::missingNotifierStartsNothing()
{
    Fixture f;
    // The path is stored but no file is created there, unlike with placeNotifier.
    f.set("Yomikane", "tannyugamen", "ktpath", f.programs.filePath(F3::NotifierFile));
    f.open();
    f.run(QStringLiteral("H15/12/24"));
    // The only question is the warning: the file is looked for before the user is asked to
    // confirm, and before any date is stored.
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].text,
             QStringLiteral("ヨミカネ.exeが見つかりません。\r\n\r\n「ヨミカネ.exe」の場所を確認してください"));
    QCOMPARE(f.dialogs.questions[0].icon, AskIcon::Warning);
    QCOMPARE(f.handedOver(), (QStringList{kAbsent, kAbsent, kAbsent}));
    QVERIFY(f.launcher.started.isEmpty());
}

void TestForm3::failedStartTakesHandOverBack()
{
    Fixture f;
    const QString program = f.placeNotifier();
    // The launcher still notes the request but reports that the start failed.
    f.launcher.refuse = true;
    f.open();
    f.run(QStringLiteral("H15/12/24"));
    // The start was really attempted, so the date had already been handed over and has to be
    // withdrawn.
    QCOMPARE(f.launcher.started.size(), 1);
    // The notifier's next ordinary start must show its own day, not this one.
    QCOMPARE(f.get("Yomikane", "tannyugamen", "e"), QStringLiteral("0"));
    QCOMPARE(f.f.reports.size(), 1);
    QCOMPARE(f.f.reports[0].tag, QStringLiteral("F3_kyoutans2_Click"));
    // The report names the program that would not start, and the window stays open.
    QCOMPARE(f.f.reports[0].detail, program);
    QVERIFY(f.w->isVisible());
}

// Supplies a main function with a QApplication, which the widgets need. The moc file is included
// after it because the test class is declared in this source file and not in a header.
QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
