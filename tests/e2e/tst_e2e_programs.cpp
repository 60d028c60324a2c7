// Both programs end to end: each hand-over between them crosses the real
// boundary (the data file the editor saves, the settings files both keep in
// one temporary settings folder, a real start of the other program), while
// the window on this side is driven here, offscreen. A started notifier is
// read through its own window by an observer loaded into it, which closes
// the window and answers its messages as a user would; a started editor is
// a stand-in that notes how it was started.

#include "DataLines.h"
#include "FileName.h"
#include "Form1.h"
#include "Form3.h"
#include "Launcher.h"
#include "RecordingDialogs.h"
#include "tanjyoubi.h"
#include "ListRows.h"
#include "Recorders.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>

using namespace testdata;

namespace {

const QString kEditorName = QStringLiteral("「ルカモ」「ヨミカネ」用入力");
const QString kNone = QStringLiteral("　--本日に該当するデータはありません。--");
// The longest a started program may take to do its part.
constexpr int kStartTimeout = 30000;

// Waits, with the event loop running, until a started program has left the
// file; false when it is not there in time.
bool waitForFile(const QString &path)
{
    const QDeadlineTimer deadline(kStartTimeout);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A variable of this process's environment, which the programs it starts
// inherit, set for as long as the guard lives.
class EnvVar {
public:
    EnvVar(const char *name, const QString &value)
        : name(name), had(qEnvironmentVariableIsSet(name)), old(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~EnvVar()
    {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }
    EnvVar(const EnvVar &) = delete;
    EnvVar &operator=(const EnvVar &) = delete;

private:
    const char *name;
    bool had;
    QByteArray old;
};

// One settings folder for this process and every program it starts; the
// store is the programs' own, found through XDG_CONFIG_HOME.
struct Settings {
    QTemporaryDir config;
    EnvVar home{"XDG_CONFIG_HOME", config.path()};
    platform::SettingsStore store;

    QString notifier(const char *section, const char *key) const
    {
        return store.Read(QStringLiteral("Yomikane"), QLatin1String(section), QLatin1String(key),
                          QStringLiteral("(absent)"));
    }
};

// What an observed notifier showed: the lines of its list, the texts of
// its message boxes.
struct Observed {
    QStringList list, boxes;
};

std::optional<Observed> readObserved(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject seen = QJsonDocument::fromJson(file.readAll()).object();
    Observed o;
    for (const QJsonValue &v : seen.value(QStringLiteral("list")).toArray())
        o.list.append(v.toString());
    for (const QJsonValue &v : seen.value(QStringLiteral("boxes")).toArray())
        o.boxes.append(v.toString());
    return o;
}

// The observer goes into the programs started while this lives, and tells
// what it saw in the file given.
struct Observing {
    EnvVar preload{"LD_PRELOAD", QStringLiteral(WINDOW_OBSERVER)};
    EnvVar to;
    explicit Observing(const QString &file) : to("E2E_OBSERVED", file) {}
};

// The built notifier and its window module in a folder of their own, which
// is also the notifier's data folder, as an installation puts them.
struct InstalledNotifier {
    QTemporaryDir folder;

    QString program() const { return folder.filePath(editor::F3::NotifierFile); }
    bool install() const
    {
        const QString module = QStringLiteral(NOTIFIER_MODULE);
        return QFile::copy(QStringLiteral(NOTIFIER_EXE), program())
               && QFile::copy(module, folder.filePath(QFileInfo(module).fileName()));
    }
    // A notifier still running from this folder (a run that went wrong
    // would wait for ever on its closing message) is ended, by the id of
    // the process whose program is this copy, which only this test starts.
    ~InstalledNotifier()
    {
        const QStringList ids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &id : ids)
            if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(id)) == program())
                ::kill(id.toInt(), SIGKILL);
    }
};

// The editor's main window in this process, over the shared settings.
struct EditorWindow {
    QTemporaryDir programFolder;
    RecordingDialogs dialogs;
    RecordingLauncher launcher;
    QList<Module3::Report> reports;
    std::unique_ptr<editor::Form1> w;

    bool load(const QString &commandLine = QString())
    {
        Module2::Services sv; // the store of XDG_CONFIG_HOME
        sv.clock.fixed = QDate(2026, 12, 16);
        sv.ownDataFolder = programFolder.filePath(QStringLiteral("ヨミカネ"));
        w = std::make_unique<editor::Form1>(std::move(sv), dialogs, launcher);
        w->sv.reporter.show = [this](const Module3::Report &r) { reports.append(r); };
        w->Form_Load(programFolder.path(), commandLine);
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w.get());
    }
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return w->findChild<T *>(name);
    }
    QLineEdit *text(int i) const { return find<QLineEdit>(QStringLiteral("Text2_%1").arg(i)); }
    QListView *list() const { return find<QListView>(QStringLiteral("List1_0")); }
    // Types into the control as a keyboard does, one character a key.
    void type(QWidget *field, const QString &text) const
    {
        field->setFocus(Qt::TabFocusReason);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // A record as the keyboard enters one: the name, the notice days, the
    // date, and Enter in the date, which adds it.
    void add(int nameField, int noticeCombo, int dateField, const QString &name, const QString &notice,
             const QString &date) const
    {
        type(text(nameField), name);
        type(find(QStringLiteral("Combo1_%1").arg(noticeCombo)), notice);
        type(text(dateField), date);
        QTest::keyClick(text(dateField), Qt::Key_Return);
    }
};

const QString kPerson = QStringLiteral("山田花子");
const QString kEvent = QStringLiteral("同窓会"); // a class reunion
const QString kPersonPad = QString(8, u' '); // 16 columns less the name's 8

} // namespace

class TestE2EPrograms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void savedRecordsListedOnTheirDays_data();
    void savedRecordsListedOnTheirDays();
    void testLaunchShowsItsDateOnce();
    void editorStartedOnTheSelectedPerson();
};

void TestE2EPrograms::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    // The programs started here open their windows offscreen too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void TestE2EPrograms::savedRecordsListedOnTheirDays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("expected");
    const QString birthday = kPerson + kPersonPad + QStringLiteral("   57歳の誕生日");
    QTest::newRow("the birthday itself") << QDate(2027, 1, 10)
                                         << QStringList{"■■　2027年 1月 10日 日曜日　■■", birthday, ""};
    QTest::newRow("the birthday's third day of notice")
        << QDate(2027, 1, 7) << QStringList{"■■　2027年 1月 7日 木曜日　■■", "", "     3日後  " + birthday, ""};
    QTest::newRow("a day before the birthday's notice")
        << QDate(2027, 1, 6) << QStringList{"■■　2027年 1月 6日 水曜日　■■", "", kNone};
    QTest::newRow("the event's day") << QDate(2027, 3, 3)
                                     << QStringList{"■■　2027年 3月 3日 水曜日　■■", kEvent, ""};
    QTest::newRow("the event's fifth day of notice")
        << QDate(2027, 2, 26) << QStringList{"■■　2027年 2月 26日 金曜日　■■", "", "     5日後  " + kEvent, ""};
    QTest::newRow("a day before the event's notice")
        << QDate(2027, 2, 25) << QStringList{"■■　2027年 2月 25日 木曜日　■■", "", kNone};
    QTest::newRow("the event's day a year on")
        << QDate(2028, 3, 3) << QStringList{"■■　2028年 3月 3日 金曜日　■■", "", kNone};
}

void TestE2EPrograms::savedRecordsListedOnTheirDays()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, expected);
    Settings settings;
    QTemporaryDir notifierFolder;
    const QString file = notifierFolder.filePath(QStringLiteral("家族.txt"));
    // 山田花子, born 10 January 1970 with 3 days' notice, and the reunion on
    // Wednesday 3 March 2027 with 5 days' notice, saved into the notifier's
    // folder.
    {
        EditorWindow e;
        QVERIFY(e.load());
        e.add(4, 0, 0, kPerson, QStringLiteral("3"), QStringLiteral("1970/1/10"));
        QTest::mouseClick(e.find(QStringLiteral("Option1_1")), Qt::LeftButton); // 予定, by 年月日
        e.add(5, 3, 3, kEvent, QStringLiteral("5"), QStringLiteral("2027/3/3"));
        QCOMPARE(rows::count(e.list()), 2);
        e.dialogs.files = {file};
        e.find<QAction>(QStringLiteral("Hozon3_1"))->trigger(); // 名前を付けて保存
        QCOMPARE(e.dialogs.fileAsks.size(), 1);
        QVERIFY(e.reports.isEmpty());
        QVERIFY(e.w->close()); // saved: closing asks nothing
        QVERIFY(e.dialogs.questions.isEmpty());
    }
    // The day before was the previous start: nothing counts as missed.
    const QDate before = date.addDays(-1);
    settings.store.Write("Yomikane", "zenkaiKidou", "snen", QString::number(before.year()));
    settings.store.Write("Yomikane", "zenkaiKidou", "stuki", QString::number(before.month()));
    settings.store.Write("Yomikane", "zenkaiKidou", "shi", QString::number(before.day()));

    QProcess notifier;
    notifier.start(QStringLiteral(NOTIFIER_EXE), {"--print", "--dir", notifierFolder.path(), "--date",
                                                  date.toString(Qt::ISODate)});
    QVERIFY(notifier.waitForFinished(kStartTimeout));
    QCOMPARE(QString::fromUtf8(notifier.readAllStandardError()), QString());
    QCOMPARE(notifier.exitCode(), 0);
    QStringList out = QString::fromUtf8(notifier.readAllStandardOutput()).split(u'\n');
    QCOMPARE(out.takeLast(), QString());
    QCOMPARE(out, expected);
}

void TestE2EPrograms::testLaunchShowsItsDateOnce()
{
    Settings settings;
    InstalledNotifier notifier;
    QVERIFY(notifier.install());
    QVERIFY(writeDataFile(notifier.folder.filePath(QStringLiteral("家族.txt")),
                          {person(kPerson, {"1980", "2", "29", "0", "1"})}));
    settings.store.Write("Yomikane", "tannyugamen", "ktpath", notifier.program());
    QTemporaryDir seen; // what the observer saw of each start

    // 実行 in the settings window, the question answered with OK.
    Module2::Services sv;
    editor::RecordStore records;
    RecordingDialogs dialogs;
    dialogs.answers = {editor::AnswerOk};
    platform::DesktopLauncher launcher;
    editor::Form3 form(sv, records, dialogs, launcher);
    form.show();
    QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("Text1_1"))->text(), notifier.program());
    form.findChild<QLineEdit *>(QStringLiteral("Text1_0"))->setText(QStringLiteral("平成16年2月29日"));
    const QString testRun = seen.filePath(QStringLiteral("test-run.json"));
    {
        Observing observer(testRun);
        form.findChild<QPushButton *>(QStringLiteral("Command1_1"))->click();
    }
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(dialogs.questions[0].text.startsWith(QStringLiteral("平成16年2月29日で「ヨミカネ.exe」を実行します。")));
    QVERIFY(waitForFile(testRun));

    // The notifier listed 29 February 2004, and closing it told the test
    // display's statistics: the one birthday matched.
    const std::optional<Observed> shown = readObserved(testRun);
    QVERIFY(shown);
    QVERIFY2(shown->list.value(0).contains(QStringLiteral("2004年 2月 29日 日曜日")), qPrintable(shown->list.value(0)));
    QVERIFY(shown->list.value(1).startsWith(kPerson + kPersonPad + QStringLiteral("   24歳の誕生日")));
    QCOMPARE(shown->boxes.size(), 1);
    QVERIFY(shown->boxes[0].startsWith(QStringLiteral("パス    ") + notifier.folder.path()));
    QVERIFY(shown->boxes[0].endsWith(QStringLiteral("該当データ数  1")));
    // The hand-over was taken, and the test date is no previous start.
    QCOMPARE(settings.notifier("tannyugamen", "e"), QStringLiteral("0"));
    QCOMPARE(settings.notifier("zenkaiKidou", "snen"), QStringLiteral("(absent)"));
    QCOMPARE(settings.notifier("jyufukuKidou", "bango"), QStringLiteral("0"));
    QCOMPARE(settings.notifier("tannyugamen", "ktpath"), notifier.program());

    // The next start of its own lists today, as an ordinary start.
    const QString plainRun = seen.filePath(QStringLiteral("plain-run.json"));
    const QDate dayBefore = QDate::currentDate();
    {
        Observing observer(plainRun);
        QProcess plain;
        plain.setWorkingDirectory(notifier.folder.path());
        plain.start(notifier.program(), {});
        QVERIFY(plain.waitForFinished(kStartTimeout));
        QCOMPARE(plain.exitCode(), 0);
    }
    const std::optional<Observed> today = readObserved(plainRun);
    QVERIFY(today);
    const QDate dayAfter = QDate::currentDate();
    const auto heading = [](const QDate &d) {
        return QStringLiteral("%1年 %2月 %3日").arg(d.year()).arg(d.month()).arg(d.day());
    };
    QVERIFY2(today->list.value(0).contains(heading(dayBefore)) || today->list.value(0).contains(heading(dayAfter)),
             qPrintable(today->list.value(0)));
    QVERIFY(today->boxes.isEmpty());
    QCOMPARE(settings.notifier("zenkaiKidou", "snen").toInt(), dayAfter.year());
}

void TestE2EPrograms::editorStartedOnTheSelectedPerson()
{
    Settings settings;
    QTemporaryDir data, editorFolder;
    const QString name = QStringLiteral("鈴木花子");
    QVERIFY(writeDataFile(data.filePath(QStringLiteral("家族.txt")),
                          {person(QStringLiteral("山田太郎"), {"1970", "1", "10", "3", "1"}),
                           person(name, {"1980", "1", "12", "3", "1"})}));
    // The stand-in lies where the notifier looks for the editor: in the
    // folder the editor stored as its own.
    QVERIFY(QFile::copy(QStringLiteral(ARGUMENT_RECORDER), editorFolder.filePath(kEditorName)));
    settings.store.Write("rkymNyuryoku", "M2", "path", editorFolder.path() + QDir::separator());

    notifier::RunState st; // the store of XDG_CONFIG_HOME
    st.Clock.fixed = QDate(2003, 1, 10);
    platform::DesktopLauncher launcher;
    RecordingSound sound;
    notifier::tanjyoubi window(std::move(st), launcher, sound);
    QVERIFY(window.Form_Load(data.path(), data.path()));
    auto *list = window.findChild<QListWidget *>(QStringLiteral("List1"));
    const QList<QListWidgetItem *> lines = list->findItems(name, Qt::MatchContains);
    QCOMPARE(lines.size(), 1);
    list->setCurrentItem(lines[0]);
    window.findChild<QAction *>(QStringLiteral("nyusoft"))->trigger(); // 入力ソフトを起動する。
    const QString noted = editorFolder.filePath(QStringLiteral("arguments"));
    QVERIFY(waitForFile(noted));
    window.close();

    // One argument, read as the editor reads its command line.
    QFile file(noted);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> given = file.readAll().split('\0');
    QCOMPARE(given.takeLast(), QByteArray());
    QCOMPARE(given.size(), 1);
    char *argv[] = {given[0].data()};
    const QString argument = platform::FileName::Arguments(1, argv).value(0);
    QCOMPARE(argument, data.filePath(QStringLiteral("家族.txt")) + u',' + name);

    // The editor started so opens the file and selects that person's line;
    // a click on it shows the person in the panes.
    EditorWindow e;
    QVERIFY(e.load(argument));
    QVERIFY(e.reports.isEmpty());
    QCOMPARE(rows::count(e.list()), 2);
    QCOMPARE(rows::selected(e.list()), QList<int>{1});
    QVERIFY(rows::text(e.list(), 1).startsWith(name));
    QCOMPARE(e.find<QLabel>(QStringLiteral("Label4"))->text(), QStringLiteral("データ数 2　選択数 1"));
    QTest::mouseClick(e.list()->viewport(), Qt::LeftButton, {}, rows::centre(e.list(), 1));
    QCOMPARE(e.text(4)->text(), name);
    QCOMPARE(e.text(0)->text(), QStringLiteral("1980/1/12"));
}

QTEST_MAIN(TestE2EPrograms)
#include "tst_e2e_programs.moc"
