// The notifier's terminal mode, run as a process over small data folders
// with a settings folder of its own.

#include "DataLines.h"
#include "SettingsStore.h"
#include <QTest>

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

using namespace testdata;

namespace {

// Twenty ideographic spaces, the gap that parts the visible text of a --raw line from its hidden
// tail of file and name.
const QString W20 = QString(20, QChar(0x3000));

// What one finished process left behind. finished is false when the program did not start or ran
// past the time limit, and exitCode is copied even then, so a test that must tell a hang from a
// result looks at finished first.
struct Run {
    bool finished = false;
    int exitCode = -1;
    // Standard output cut at its line ends. The empty piece after the last line end is dropped,
    // while a real blank line before it stays as "", which is why many expected lists end in "".
    QStringList out;
    // Kept whole, as the scan's error message ends its lines with CR LF and the other messages
    // with a plain line feed, so each test splits it in its own way.
    QString err;
};

// Stands in an expected list for the no-data help, which names the folders
// of the run.
const QString kNoDataHelp = QStringLiteral("(the no-data help)");

// Twelve lines, the first and the last of them empty. In a list without due entries they follow
// the heading, a blank line and kNone, so tests reach them with mid(3).
QStringList noDataHelpNaming(const QString &dataFolder, const QString &logOnFolder)
{
    return {"", " ※データファイルが見つかりません。", "", "　データファイルをデータフォルダ",
            "「" + dataFolder + "」内に置いてください。", "※場所はバージョン情報内で確認できます。", "",
            "　パソコン起動時に表示したくないときには、", logOnFolder, "の中の「yomikane.desktop」を",
            "削除してください。", ""};
}

// The surroundings of one test: a data folder, a settings folder and the store that reads and
// writes in it. A test first fills the data folder and the store, then starts the program through
// print, run or startWindow, and afterwards reads the store to see what the program wrote. Both
// ways of starting point XDG_CONFIG_HOME at the settings folder, so the program and the store work
// on the same settings.
class Folder {
public:
    Folder() : store(config.path() + QStringLiteral("/rukamo-yomikane")), home(config.path()) {}

    // The previous start, as the last normal shutdown would have stored it.
    void previousStart(const QDate &d)
    {
        // Year, month and day are three separate text values without leading zeros, so 6 January
        // 2003 is stored as "2003", "1" and "6".
        store.Write("Yomikane", "zenkaiKidou", "snen", QString::number(d.year()));
        store.Write("Yomikane", "zenkaiKidou", "stuki", QString::number(d.month()));
        store.Write("Yomikane", "zenkaiKidou", "shi", QString::number(d.day()));
    }

    // The extra options come after --print and --dir, so a test can add a faulty one at the end of
    // a command line that is otherwise complete.
    Run print(const QStringList &extra) { return run(QStringList{"--print", "--dir", data.path()} + extra); }

    // The program with these arguments and no display, so that a window it
    // tried to open could not open.
    // Started through the commands before it (a private session bus, a
    // stand-in service) when there are any; the built program unless another
    // copy is named.
    Run run(const QStringList &args, const QStringList &before = {},
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment(),
            const QString &program = QStringLiteral(NOTIFIER_EXE))
    {
        QProcess p;
        // env is a copy, so what is set here stays with this one process. It is set after the
        // caller's variables and replaces a settings folder inherited from the user's session.
        env.insert("XDG_CONFIG_HOME", config.path());
        // The help shortens paths below the home folder to "~/", so the home folder must be a
        // known one for the expected text to hold.
        env.insert("HOME", home);
        for (const char *display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(display);
        p.setProcessEnvironment(env);
        const QStringList command = before + QStringList{program} + args;
        p.start(command.first(), command.mid(1));
        Run r;
        // Waits at most 60 seconds. A process still running after that is killed when p goes out
        // of scope, so an endless scan fails its test and does not block the others.
        r.finished = p.waitForFinished(60000);
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
        // split gives at least one piece, even for empty output, so last() is valid here. No
        // output at all becomes [""] and then an empty list, which tests compare with
        // QStringList().
        if (r.out.last().isEmpty())
            r.out.removeLast();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The window over the data folder, offscreen, with these variables more.
    void startWindow(QProcess &p, const QProcessEnvironment &more = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Inserted last, so a variable given by the caller wins over the ones set above.
        env.insert(more);
        p.setProcessEnvironment(env);
        // Returns at once. The caller owns the process, must keep it alive and has to wait for it
        // to start or to finish.
        p.start(QStringLiteral(NOTIFIER_EXE), {"--dir", data.path()});
    }

    // The no-data help of a run over this folder, while the home folder is
    // the settings folder.
    QStringList noDataHelp() const { return noDataHelpNaming(data.path(), QStringLiteral("~/autostart")); }
    // The lines expected, with the no-data help in place of its stand-in.
    QStringList expected(QStringList lines) const
    {
        const qsizetype at = lines.indexOf(kNoDataHelp);
        if (at >= 0)
            lines = lines.mid(0, at) + noDataHelp() + lines.mid(at + 1);
        return lines;
    }

    disk::Folder data; // by bytes, as it may hold names that are not UTF-8
    // Must stay declared before store and home: members are initialised in the order of
    // declaration, and both of these take their value from config.path().
    QTemporaryDir config;
    // Lies in the subfolder of XDG_CONFIG_HOME where the program keeps its settings. With another
    // path the previous start and the options written here would not reach the program.
    platform::SettingsStore store;
    // The settings folder unless a test changes it. The log-on folder is then named "~/autostart"
    // in the help, while the data folder, which is not below it, is named by its full path.
    QString home; // the user's home folder for the run
};

const QString kNone = QStringLiteral("　--本日に該当するデータはありません。--");
const QString kMissed = QStringLiteral("　--未表示データがあります。--");
// Four full-width characters of two columns each, the 8 columns that kPad fills up to 16. Another
// name needs its own padding unless it is as wide.
const QString kName = QStringLiteral("山田花子");
const QString kPad = QString(8, ' '); // 16 columns less the name's 8

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a test once for each
// row of the slot with the same name and the ending _data. The pairing rests on that name alone,
// so both must be renamed together. Each test builds its own Folder, so no settings or data pass
// from one test, or one row, to the next.
class TestNotifierPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lists_data();
    void lists();
    void firstStartEverCountsMissedDates();
    void secondStartTheSameDay();
    void noDataFiles();
    void noDataHelpNamesTheFolders();
    void dataFolderWithoutDir_data();
    void dataFolderWithoutDir();
    void noDataFilesOnAHoliday();
    void unreadableFolderEndsTheRun();
    void onlyHeaderedFilesAreRead();
    void hiddenTailCarriesFileAndName_data();
    void hiddenTailCarriesFileAndName();
    void sameNameInTwoFormsIsTwoFiles();
    void sevenGroupsEndTheScanWithTheMessage_data();
    void sevenGroupsEndTheScanWithTheMessage();
    void brokenDatesEndTheScan_data();
    void brokenDatesEndTheScan();
    void silentWhenNothingToShow();
    void badOptions_data();
    void badOptions();
    void optionsInAnyOrder();
    void endsOfTheCalendar_data();
    void endsOfTheCalendar();
    void conflictCopiesListedOnce();
    void leapDayOfTheExamples_data();
    void leapDayOfTheExamples();
    void helpAndVersion_data();
    void helpAndVersion();
    void examplesFolderGolden();
    void windowClosesSilentlyAndStoresTheStart();
    void signalDuringCountdownShutsDown_data();
    void signalDuringCountdownShutsDown();
    void signalWhileABoxWaitsShutsDown_data();
    void signalWhileABoxWaitsShutsDown();
    void notifySendsOneNotification_data();
    void notifySendsOneNotification();
    void notifyBodyAsTheServiceReadsIt_data();
    void notifyBodyAsTheServiceReadsIt();
    void notifyWithoutServicePrints_data();
    void notifyWithoutServicePrints();
    void notifyWithoutItsModulePrints();
};

// Each row gives the records of one data file, the day of the run and the whole output. The output
// is the heading, then the holiday and what falls today, a blank line, then the later days. With
// neither a holiday nor an entry for today the blank line follows the heading directly.
void TestNotifierPrint::lists_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("expected");

    // The five values are year, month, day, days of notice and the notify flag. The lists after
    // the birth hold the death and the wedding in the same form.
    const QString born1970 = person(kName, {"1970", "1", "10", "3", "1"});
    // 7 January plus 3 days is 10 January, just inside the 3 days of notice. The age is the one
    // reached on that day, 2003 - 1970 = 33.
    QTest::newRow("birthday in 3 days with its age")
        << QStringList{born1970} << QDate(2003, 1, 7)
        << QStringList{"■■　2003年 1月 7日 火曜日　■■", "", "     3日後  " + kName + kPad + "   33歳の誕生日", ""};
    // The birthday was yesterday, so the next one is 10 January 2004. The record still counts as
    // data, so kNone stands without the no-data help.
    QTest::newRow("birthday 364 days away is not shown")
        << QStringList{born1970} << QDate(2003, 1, 11)
        << QStringList{"■■　2003年 1月 11日 土曜日　■■", "", kNone};
    // Without a year the age is left blank at its full width: five spaces and two full-width ones
    // are 9 columns, the same as "   33歳の", so 誕生日 stays in its column.
    QTest::newRow("birthday of unknown year today")
        << QStringList{person(kName, {"?", "1", "10", "3", "1"})} << QDate(2003, 1, 10)
        << QStringList{"■■　2003年 1月 10日 金曜日　■■", kName + kPad + "     　　誕生日", ""};
    // The birthday is today and is still not listed. As no date in the folder counts, the help
    // appears although the file exists and has a valid header.
    QTest::newRow("notify flag off: not a date the scan counts")
        << QStringList{person(kName, {"1970", "1", "10", "3", "0"})} << QDate(2003, 1, 10)
        << QStringList{"■■　2003年 1月 10日 金曜日　■■", "", kNone, kNoDataHelp};
    QTest::newRow("29 February in a leap year")
        << QStringList{person(kName, {"1980", "2", "29", "7", "1"})} << QDate(2004, 2, 29)
        << QStringList{"■■　2004年 2月 29日 日曜日　■■", kName + kPad + "   24歳の誕生日", ""};
    // 2003 has no 29 February, so by default the birthday falls on the 28th. The stored option
    // that moves it to 1 March is tested in leapDayOfTheExamples.
    QTest::newRow("29 February on 28 February of a common year")
        << QStringList{person(kName, {"1980", "2", "29", "7", "1"})} << QDate(2003, 2, 28)
        << QStringList{"■■　2003年 2月 28日 金曜日　■■", kName + kPad + "   23歳の誕生日", ""};
    // The day of death counts as the first day, so the seventh is 1 + 6 = 7 March, 6 days ahead
    // and within the 10 days of notice. One record thus gives a line for today and one for later.
    QTest::newRow("day of death with its first memorial day")
        << QStringList{person(kName, {}, {"2003", "3", "1", "10", "1"})} << QDate(2003, 3, 1)
        << QStringList{"■■　2003年 3月 1日 土曜日　■■", kName + kPad + "命日    0年目", "",
                       "     6日後  " + kName + kPad + "命日    0年目 初七日", ""};
    // The name counts the death itself as the first, so the third memorial falls 2 years after it:
    // 2003 - 2001 = 2.
    QTest::newRow("third memorial year is 三回忌")
        << QStringList{person(kName, {}, {"2001", "3", "4", "3", "1"})} << QDate(2003, 3, 1)
        << QStringList{"■■　2003年 3月 1日 土曜日　■■", "", "     3日後  " + kName + kPad + "命日    2年目 三回忌", ""};
    // Same day and same notice as in the row with the first memorial day. Without the year neither
    // a count of years nor a seventh day can be reckoned, so one line is left.
    QTest::newRow("death without its year has no memorial days")
        << QStringList{person(kName, {}, {"?", "3", "1", "10", "1"})} << QDate(2003, 3, 1)
        << QStringList{"■■　2003年 3月 1日 土曜日　■■", kName + kPad + "命日", ""};
    // 2003 - 1978 = 25 years, and 10 May is 3 days after 7 May.
    QTest::newRow("silver wedding")
        << QStringList{person(kName, {}, {}, {"1978", "5", "10", "5", "1"})} << QDate(2003, 5, 7)
        << QStringList{"■■　2003年 5月 7日 水曜日　■■", "", "     3日後  " + kName + kPad + "結婚   25周年 銀婚式", ""};
    QTest::newRow("wedding of 18 years has no name")
        << QStringList{person(kName, {}, {}, {"1985", "5", "10", "5", "1"})} << QDate(2003, 5, 10)
        << QStringList{"■■　2003年 5月 10日 土曜日　■■", kName + kPad + "結婚   18周年", ""};
    // April ends on the 30th, so day 31 falls there, 20 days after the 10th and within the 25 days
    // of notice.
    QTest::newRow("monthly day 31 is the month's last day")
        << QStringList{eventLine("月末", 2, "", "", "31", 25)} << QDate(2003, 4, 10)
        << QStringList{"■■　2003年 4月 10日 木曜日　■■", "", "    20日後  月末", ""};
    // Day 30 is not pulled back to the end of February. If it were, 28 February would be 3 days
    // off and listed; the next one is 30 March, 33 days away and beyond the 7 days of notice.
    QTest::newRow("monthly day 30 skips February")
        << QStringList{eventLine("三十日", 2, "", "", "30", 7)} << QDate(2003, 2, 25)
        << QStringList{"■■　2003年 2月 25日 火曜日　■■", "", kNone};
    // The Mondays are 6 and 13 January. The 13th is a holiday as well, so its name takes the line
    // under the heading and the event comes after it.
    QTest::newRow("second Monday today")
        << QStringList{weekdayEvent("会議", "0", "月", 0, "0,0,1,0,0")} << QDate(2003, 1, 13)
        << QStringList{"■■　2003年 1月 13日 月曜日　■■", "成人の日", "会議", ""};
    // The second Monday of January was yesterday, so the search has to go on into February:
    // Mondays 3 and 10, and 17 days left in January plus 10 make 27.
    QTest::newRow("second Monday of next month")
        << QStringList{weekdayEvent("会議", "0", "月", 30, "0,0,1,0,0")} << QDate(2003, 1, 14)
        << QStringList{"■■　2003年 1月 14日 火曜日　■■", "", "    27日後  会議", ""};
    // The day of the run is itself a Monday, so the missing week alone keeps the event off the
    // list.
    QTest::newRow("weekday rule without a week is never shown")
        << QStringList{weekdayEvent("会議", "0", "月", 30, "0,0,0,0,0")} << QDate(2003, 1, 20)
        << QStringList{"■■　2003年 1月 20日 月曜日　■■", "", kNone};
    // Saturday 3 May, Sunday 4 May and the holiday on Monday 5 May are passed over, which leads to
    // Tuesday 6 May, 5 days after the 1st. The last of the four shift values gives the direction:
    // 1 moves the event later.
    QTest::newRow("yearly event moved off the May holidays")
        << QStringList{eventLine("集い", 1, "", "5", "3", 7, "0,0,1,1")} << QDate(2003, 5, 1)
        << QStringList{"■■　2003年 5月 1日 木曜日　■■", "", "     5日後  集い", ""};
    // With 0 as the last shift value the event moves earlier: from the holiday on 1 May over 30
    // April, 29 April and Sunday 28 April to Saturday the 27th. The Saturday is accepted because
    // its own flag is off here.
    QTest::newRow("yearly event moved back over the 2019 holidays to Saturday 27 April")
        << QStringList{eventLine("集い", 1, "", "5", "1", 10, "0,1,1,0")} << QDate(2019, 4, 20)
        << QStringList{"■■　2019年 4月 20日 土曜日　■■", "", "     7日後  集い", ""};
    // The holidays must be those of the event's year. In 2027 the second Monday is 11 January, so
    // the event moves to the 12th: 3 days left in December plus 12 make 15. By the holidays of
    // 2026, where it is 12 January, the event would stay on the 11th and show 14.
    QTest::newRow("11 January 2027 moved off 2027's 成人の日, seen from 2026")
        << QStringList{eventLine("集い", 0, "2027", "1", "11", 30, "0,0,1,1")} << QDate(2026, 12, 28)
        << QStringList{"■■　2026年 12月 28日 月曜日　■■", "", "    15日後  集い", ""};
    // The event belongs to January but lands in February, so the scan has to consider last month's
    // day too. Looking at February alone would miss it, as its own day 31 is far beyond the 3 days
    // of notice.
    QTest::newRow("monthly day 31: Saturday 31 January moved to Monday 2 February, seen in February")
        << QStringList{eventLine("月末", 2, "", "", "31", 3, "1,1,0,1")} << QDate(2026, 2, 1)
        << QStringList{"■■　2026年 2月 1日 日曜日　■■", "", "     1日後  月末", ""};
    // The same event as in the row for 1 May, now seen from the holiday it is moved off. The
    // heading block holds the holiday, and the event follows as 1 day ahead.
    QTest::newRow("holiday line first, then later days")
        << QStringList{eventLine("集い", 1, "", "5", "3", 7, "0,0,1,1")} << QDate(2003, 5, 5)
        << QStringList{"■■　2003年 5月 5日 月曜日　■■", "振替休日", "", "     1日後  集い", ""};
    // From 1 January 1900 to the run are more than 37,000 days, beyond the 32,767 a signed 16-bit
    // number holds. The old record must be passed over and the one after it still read.
    QTest::newRow("one-date event a century away is simply not shown")
        << QStringList{eventLine("古い予定", 0, "1900", "1", "1", 7), eventLine("新しい予定", 0, "2003", "1", "9", 7)}
        << QDate(2003, 1, 7) << QStringList{"■■　2003年 1月 7日 火曜日　■■", "", "     2日後  新しい予定", ""};
    // The death lies about 34,000 days back, again beyond 16 bits. The yearly day is still found,
    // 2003 - 1910 = 93, a year without a name of its own.
    QTest::newRow("memorial days of a death in 1910 do not stop the scan")
        << QStringList{person(kName, {}, {"1910", "1", "9", "7", "1"})} << QDate(2003, 1, 7)
        << QStringList{"■■　2003年 1月 7日 火曜日　■■", "", "     2日後  " + kName + kPad + "命日   93年目", ""};
    // All three fall on 9 January, so the order by days must leave equal entries as they were
    // read: the first record before the second, and within a person the birthday before the
    // wedding.
    QTest::newRow("equal days keep file order, persons' slots in order")
        << QStringList{eventLine("予定A", 0, "2003", "1", "9", 7), person(kName, {"1970", "1", "9", "3", "1"}, {}, {"1990", "1", "9", "3", "1"})}
        << QDate(2003, 1, 7)
        << QStringList{"■■　2003年 1月 7日 火曜日　■■", "", "     2日後  予定A",
                       "     2日後  " + kName + kPad + "   33歳の誕生日", "     2日後  " + kName + kPad + "結婚   13周年 レース婚式", ""};
    QTest::newRow("a blank line does not repeat the record above")
        << QStringList{born1970, ""} << QDate(2003, 1, 7)
        << QStringList{"■■　2003年 1月 7日 火曜日　■■", "", "     3日後  " + kName + kPad + "   33歳の誕生日", ""};
    // One record lacks its last character, one has a field too many, and the last has seven commas
    // where a full group has eight. None of them counts as a date, hence the help.
    QTest::newRow("lines of the wrong shape are skipped")
        << QStringList{born1970.chopped(1), born1970 + "x,", "0,0,7,0,0,0,,"} << QDate(2003, 1, 7)
        << QStringList{"■■　2003年 1月 7日 火曜日　■■", "", kNone, kNoDataHelp};
    // Three half-width characters take 3 columns, so 13 spaces reach the 16 of the name column.
    // Counting them as full-width would shorten the padding.
    QTest::newRow("half-width katakana counts one column")
        << QStringList{person("ﾊﾅｺ", {"?", "1", "10", "3", "1"})} << QDate(2003, 1, 10)
        << QStringList{"■■　2003年 1月 10日 金曜日　■■", "ﾊﾅｺ" + QString(13, ' ') + "     　　誕生日", ""};
}

void TestNotifierPrint::lists()
{
    QFETCH(QStringList, records);
    QFETCH(QDate, date);
    QFETCH(QStringList, expected);
    Folder f;
    QVERIFY(writeDataFile(f.data.filePath("data.txt"), records));
    // A start on the day before leaves no day in between, so the notice of missed dates stays out
    // of each expected list.
    f.previousStart(date.addDays(-1));
    const Run r = f.print({"--date", date.toString(Qt::ISODate)});
    // Compared before the code and the list, so that a run that failed shows its own message in
    // the test log.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, f.expected(expected));
}

// Without a stored previous start the run treats earlier notice days as missed and adds kMissed
// after the list, even though the birthday itself is listed.
void TestNotifierPrint::firstStartEverCountsMissedDates()
{
    Folder f;
    QVERIFY(writeDataFile(f.data.filePath("data.txt"), {person(kName, {"1970", "1", "10", "3", "1"})}));
    const Run r = f.print({"--date", "2003-01-07"});
    QCOMPARE(r.out, (QStringList{"■■　2003年 1月 7日 火曜日　■■", "", "     3日後  " + kName + kPad + "   33歳の誕生日", "", kMissed}));
}

void TestNotifierPrint::secondStartTheSameDay()
{
    Folder f;
    QVERIFY(writeDataFile(f.data.filePath("data.txt"), {person(kName, {"1970", "1", "10", "3", "1"})}));
    f.previousStart(QDate(2003, 1, 6));
    // The day of the run equals the stored previous start, which changes the marks around the
    // heading from ■■ to ●●.
    QCOMPARE(f.print({"--date", "2003-01-06"}).out.first(), QStringLiteral("●●　2003年 1月 6日 月曜日　●●"));
    // The run before this one has not stored its date, so the previous start is still 6 January
    // and the 7th counts as a first start again.
    QCOMPARE(f.print({"--date", "2003-01-07"}).out.first(), QStringLiteral("■■　2003年 1月 7日 火曜日　■■"));
}

// An empty folder is no error: the heading and kNone are printed as usual, and the help says where
// the files belong.
void TestNotifierPrint::noDataFiles()
{
    Folder f;
    f.previousStart(QDate(2003, 1, 6));
    QCOMPARE(f.print({"--date", "2003-01-07"}).out,
             f.expected({"■■　2003年 1月 7日 火曜日　■■", "", kNone, kNoDataHelp}));
}

// Both folders below the home folder, as an installed notifier has them.
void TestNotifierPrint::noDataHelpNamesTheFolders()
{
    Folder f;
    // The folder that holds the temporary data folder becomes the home folder, so that the help
    // can shorten the path.
    f.home = QFileInfo(f.data.path()).path();
    // The expected "~/" for the settings folder holds only if both temporary folders were made
    // side by side, so this is checked before the run.
    QCOMPARE(QFileInfo(f.config.path()).path(), f.home);
    f.previousStart(QDate(2003, 1, 6));
    const QString beside = QStringLiteral("~/");
    // The first three lines are the heading, the blank line and kNone; the help starts after them.
    QCOMPARE(f.print({"--date", "2003-01-07"}).out.mid(3),
             noDataHelpNaming(beside + QFileInfo(f.data.path()).fileName(),
                              beside + QFileInfo(f.config.path()).fileName() + "/autostart"));
}

void TestNotifierPrint::dataFolderWithoutDir_data()
{
    QTest::addColumn<bool>("storedSet");
    QTest::newRow("the folder the settings name") << true;
    QTest::newRow("nothing set: ~/ヨミカネ, made") << false;
}

// Without --dir the run reads the data folder of the settings, else (the
// built program's folder holds no data files) the user's own ~/ヨミカネ.
void TestNotifierPrint::dataFolderWithoutDir()
{
    QFETCH(bool, storedSet);
    Folder f;
    f.previousStart(QDate(2003, 1, 6));
    const QString own = f.home + QStringLiteral("/ヨミカネ");
    // The record is written only where the settings name the folder. In the other row nothing is
    // set, and the run has to arrive at the folder below the home folder by itself.
    if (storedSet) {
        f.store.Write("Yomikane", "settei", "datapath", f.data.path());
        QVERIFY(writeDataFile(f.data.filePath("data.txt"), {person(kName, {"1970", "1", "10", "3", "1"})}));
    }
    const Run r = f.run({"--print", "--date", "2003-01-07"});
    QCOMPARE(r.exitCode, 0);
    // The name shows up just when the folder from the settings was read, so one comparison serves
    // both rows.
    QCOMPARE(r.out.join('\n').contains(kName), storedSet);
    if (!storedSet)
        QCOMPARE(r.out.mid(3), noDataHelpNaming(QStringLiteral("~/ヨミカネ"), QStringLiteral("~/autostart")));
    // The user's own folder is made as a last resort. With a folder in the settings it must not
    // appear, or each such user would find an empty folder in the home folder.
    QCOMPARE(QFileInfo(own).isDir(), !storedSet);
}

// A holiday counts as something to show. The name of the day therefore takes the place of both
// kNone and the help, although the folder has no files.
void TestNotifierPrint::noDataFilesOnAHoliday()
{
    Folder f;
    f.previousStart(QDate(2002, 12, 31));
    QCOMPARE(f.print({"--date", "2003-01-01"}).out, (QStringList{"■■　2003年 1月 1日 水曜日　■■", "元日", ""}));
}

// A data folder without the right to read it: the run says so on standard
// error and ends with 1, not with an empty list and its no-data help. Root
// reads any folder, so as root the program runs as a user without rights.
void TestNotifierPrint::unreadableFolderEndsTheRun()
{
    Folder f;
    f.previousStart(QDate(2003, 1, 6));
    QVERIFY(writeDataFile(f.data.filePath("data.txt"), {person(kName, {"1970", "1", "10", "3", "1"})}));
    // Empty for an ordinary user, whose right to read is taken away below. For root the program is
    // started through setpriv under another user and group, as permissions alone would not stop
    // it.
    QStringList before;
    if (::geteuid() == 0)
        before = QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    else
        QVERIFY(QFile::setPermissions(f.data.path(), QFileDevice::WriteOwner));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks the other locale variables. The system's reason then comes in English, as
    // compared below, and the Japanese part of the message still goes out as UTF-8.
    env.insert("LC_ALL", "C.UTF-8");
    const Run r = f.run({"--print", "--dir", f.data.path(), "--date", "2003-01-07"}, before, env);
    // The rights are given back before the first comparison, since a failing QCOMPARE leaves the
    // function at once and the temporary folder could then not be cleared away.
    QFile::setPermissions(f.data.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(r.out, QStringList());
    QCOMPARE(r.err, "ヨミカネ: データのフォルダ「" + f.data.path() + "」を読めません: Permission denied\n");
    QCOMPARE(r.exitCode, 1);
}

void TestNotifierPrint::onlyHeaderedFilesAreRead()
{
    Folder f;
    f.previousStart(QDate(2003, 1, 9));
    // Due on the day of the run, so a file that was read by mistake would show up in the list at
    // once.
    const QString rec = person(kName, {"?", "1", "10", "3", "1"});
    // The last argument false keeps writeDataFile from putting its own header first, so the
    // altered header is the first line of the file.
    QVERIFY(writeDataFile(f.data.filePath("a.txt"), {kHeader + " ", rec}, false));      // trailing blank
    QFile bom(f.data.filePath("b.txt")); // a byte-order mark before the header
    QVERIFY(bom.open(QIODevice::WriteOnly));
    // Written by hand because the mark has to come before the header in the same line. Header and
    // record are otherwise correct, so the mark alone makes the difference.
    bom.write("\xEF\xBB\xBF" + platform::AnsiText::Encode(kHeader) + "\r\n" + platform::AnsiText::Encode(rec) + "\r\n");
    bom.close();
    QVERIFY(writeDataFile(f.data.filePath("c.txt"), {}));                                  // header only
    QVERIFY(writeDataFile(f.data.filePath("d.dat"), {rec}));                               // not a .txt
    QVERIFY(writeDataFile(f.data.filePath("e.txt"), {}, false));                           // empty
    const Run r = f.print({"--date", "2003-01-10"});
    // Five files lie in the folder and none gives a record, so the output is the same as for an
    // empty folder.
    QCOMPARE(r.out, f.expected({"■■　2003年 1月 10日 金曜日　■■", "", kNone, kNoDataHelp}));
}

// The same file named on the disk in UTF-8 and in Shift_JIS (as a Windows
// archive leaves it): read and shown by the same readable name.
void TestNotifierPrint::hiddenTailCarriesFileAndName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("named in UTF-8") << QByteArray("\xe5\xae\xb6\xe6\x97\x8f.txt");
    QTest::newRow("named in Shift_JIS") << disk::kFamilySjis;
}

void TestNotifierPrint::hiddenTailCarriesFileAndName()
{
    QFETCH(QByteArray, name);
    Folder f;
    f.previousStart(QDate(2003, 1, 9));
    // The path is put together from bytes, since a QString could not carry a Shift_JIS name
    // unchanged to the disk.
    QVERIFY(writeDataFileAt(f.data.bytes() + name, {person(kName, {"?", "1", "10", "3", "1"}), eventLine("予定", 0, "2003", "1", "12", 5)}));
    const Run r = f.print({"--date", "2003-01-10", "--raw"});
    QCOMPARE(r.out.value(1), kName + kPad + "     　　誕生日" + W20 + ",家族.txt," + kName);
    QCOMPARE(r.out.value(3), "     2日後  予定" + W20 + ",家族.txt,予定");
}

void TestNotifierPrint::sameNameInTwoFormsIsTwoFiles()
{
    // 家族.txt named in UTF-8 and again in Shift_JIS beside it: two files,
    // and the records of both are listed, in the order of the files.
    Folder f;
    f.previousStart(QDate(2003, 1, 9));
    // As wide as kName, so the same kPad fits both names.
    const QString other = QStringLiteral("山田太郎");
    QVERIFY(writeDataFileAt(f.data.bytes() + "\xe5\xae\xb6\xe6\x97\x8f.txt", {person(kName, {"?", "1", "10", "3", "1"})}));
    QVERIFY(writeDataFileAt(f.data.bytes() + disk::kFamilySjis, {person(other, {"?", "1", "10", "3", "1"})}));
    const Run r = f.print({"--date", "2003-01-10"});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, (QStringList{"■■　2003年 1月 10日 金曜日　■■", kName + kPad + "     　　誕生日",
                                 other + kPad + "     　　誕生日", ""}));
}

void TestNotifierPrint::sevenGroupsEndTheScanWithTheMessage_data()
{
    QTest::addColumn<QByteArray>("name"); // 壊れた.txt
    QTest::newRow("named in UTF-8") << QByteArray("\xe5\xa3\x8a\xe3\x82\x8c\xe3\x81\x9f.txt");
    QTest::newRow("named in Shift_JIS") << QByteArray("\x89\xf3\x82\xea\x82\xbd.txt");
}

void TestNotifierPrint::sevenGroupsEndTheScanWithTheMessage()
{
    QFETCH(QByteArray, name);
    Folder f;
    // The record of a person with two more groups of eight fields joined on. Its shape is
    // otherwise regular, so it is not skipped like the lines of the wrong shape in lists_data.
    const QString seven = person(kName, {"1970", "1", "10", "3", "1"}) + "0,0,0,0,0,0,,,0,0,0,0,0,0,,,";
    // The first record is good and due within its notice, which makes the empty output below mean
    // something: the error throws away what was already found.
    QVERIFY(writeDataFileAt(f.data.bytes() + name, {person(kName, {"1970", "1", "10", "3", "1"}), seven}));
    const Run r = f.print({"--date", "2003-01-07"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QStringList());
    const QStringList lines = r.err.split("\r\n");
    QCOMPARE(lines.size(), 14); // 13 lines, each ended by CR LF
    QCOMPARE(lines[0], QStringLiteral("データを読込中にエラーが発生しました。"));
    QCOMPARE(lines[2], QStringLiteral("エラー番号　9"));
    QCOMPARE(lines[3], QStringLiteral("エラー内容　インデックスが有効範囲にありません。"));
    QCOMPARE(lines[4], QStringLiteral("発生場所　　ヨミカネ(a01)"));
    QCOMPARE(lines[6], QStringLiteral("ファイル名 壊れた.txt"));
    QCOMPARE(lines[7], "データ内容 " + seven);
    QCOMPARE(lines[11], QStringLiteral("強制終了します。"));
}

void TestNotifierPrint::brokenDatesEndTheScan_data()
{
    // Lines no editor writes; each must end the run, with its list or with
    // the error message: never a scan that goes on for ever.
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("error"); // 0: the list is printed
    // Written out as a raw line, as it is a person's group with day 0. Error 5 and error 6 are
    // told apart in these rows because each stands for another place where the reckoning gives up;
    // 6 is the overflow.
    QTest::newRow("day 0 in January") << "0,0,7,0,0,0,,,5,1,A,,,,,,10,2000,1,0,3,,1,," << 5;
    QTest::newRow("yearly event on day 0 in January") << eventLine("X", 1, "", "1", "0", 3) << 5;
    QTest::newRow("negative day reaching into the year before") << eventLine("X", 1, "", "3", "-70", 3) << 5;
    QTest::newRow("negative day reaching two years back") << eventLine("X", 1, "", "1", "-400", 3) << 6;
    QTest::newRow("yearly event in month 0") << eventLine("X", 1, "", "0", "5", 3) << 5;
    QTest::newRow("day 32") << eventLine("X", 1, "", "12", "32", 3) << 6;
    // A day that no year has, not even a leap year, so the rule that moves 29 February cannot help
    // and the scan ends with the overflow.
    QTest::newRow("30 February") << person("X", {"1990", "2", "30", "3", "1"}) << 6;
    QTest::newRow("month 13") << eventLine("X", 1, "", "13", "5", 3, "1,1,1,1") << 0;
    QTest::newRow("monthly day 0") << eventLine("X", 2, "", "", "0", 3) << 6;
    QTest::newRow("monthly day -5") << eventLine("X", 2, "", "", "-5", 3, "1,1,1,1") << 6;
    QTest::newRow("one date on day 0, every shift flag") << eventLine("X", 0, "2026", "1", "0", 3, "1,1,1,1") << 0;
    // 32767 is the largest signed 16-bit number. The event is far off and simply not listed, but
    // working out its shift must not run over.
    QTest::newRow("one date in year 32767, every shift flag") << eventLine("X", 0, "32767", "6", "15", 3, "1,1,1,1") << 0;
    QTest::newRow("one date in year -32767, every shift flag") << eventLine("X", 0, "-32767", "6", "15", 3, "1,1,1,1") << 0;
    // The lowest signed 16-bit number. The row before shows that -32767 still passes, so the limit
    // lies exactly between the two.
    QTest::newRow("one date in year -32768") << eventLine("X", 0, "-32768", "6", "15", 3) << 6;
    QTest::newRow("born in year 32767") << person("X", {"32767", "1", "10", "3", "1"}) << 0;
    // 6 June 2026 is a Saturday, and a step of 7 days lands on a Saturday again and again. No free
    // day is ever reached, so the search must break off with an error.
    QTest::newRow("every shift flag, a step of a week off a Saturday") << eventLine("X", 0, "2026", "6", "6", 3, "1,1,1,4") << 5;
    QTest::newRow("a step that leaves 16 bits") << eventLine("X", 0, "2026", "6", "6", 3, "1,1,1,16382") << 6;
    // 27 April to 6 May 2019 are ten rest days in a row. Moving back from the last of them takes
    // ten steps to Friday 26 April, so a limit on the steps must leave room for that.
    QTest::newRow("every shift flag over ten rest days") << eventLine("X", 0, "2019", "5", "6", 3, "1,1,1,0") << 0;
    QTest::newRow("weekday rule in month 13") << weekdayEvent("X", "13", "月", 3, "1,0,0,0,0") << 0;
    QTest::newRow("weekday rule in month 255") << weekdayEvent("X", "255", "月", 3, "1,0,0,0,0") << 0;
}

void TestNotifierPrint::brokenDatesEndTheScan()
{
    QFETCH(QString, record);
    QFETCH(int, error);
    Folder f;
    QVERIFY(writeDataFile(f.data.filePath("data.txt"), {record}));
    f.previousStart(QDate(2026, 1, 6));
    const Run r = f.print({"--date", "2026-01-07"});
    // This is the check for an endless scan: run gives up after 60 seconds and leaves finished
    // false.
    QVERIFY2(r.finished, "the scan did not end");
    if (error == 0) {
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        // For these rows it is enough that the scan came through and printed its heading; the
        // entries below it are not compared.
        QCOMPARE(r.out.value(0), QStringLiteral("■■　2026年 1月 7日 水曜日　■■"));
    } else {
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = r.err.split("\r\n");
        // value() is used and not an index, so a message that is too short fails here with a
        // readable difference.
        QCOMPARE(lines.value(2), QStringLiteral("エラー番号　%1").arg(error));
        QCOMPARE(lines.value(7), "データ内容 " + record);
    }
}

void TestNotifierPrint::silentWhenNothingToShow()
{
    Folder f;
    f.previousStart(QDate(2003, 1, 6));
    // With this option set, a run without anything due prints nothing at all, not even the
    // heading.
    f.store.Write("Yomikane", "settei", "nodatahyouji", "1");
    // The birthday is in June and its notice 3 days, so nothing is due on 7 January, yet the
    // folder does hold a valid record.
    QVERIFY(writeDataFile(f.data.filePath("data.txt"), {person(kName, {"1970", "6", "10", "3", "1"})}));
    const Run r = f.print({"--date", "2003-01-07"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringList());
    // The terminal run writes nothing back.
    QCOMPARE(f.store.Read("Yomikane", "jyufukuKidou", "bango", "none"), QStringLiteral("none"));
}

// A command line that cannot be run is refused with its reason. Without
// --print the window would open: the check comes before the window system
// is asked for (here there is none).
void TestNotifierPrint::badOptions_data()
{
    QTest::addColumn<bool>("print"); // after --print --dir FOLDER
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown option") << true << QStringList{"--colour"} << "--colour: このオプションはありません。";
    QTest::newRow("date without a value") << true << QStringList{"--date"} << "--date の後に日付がありません。";
    QTest::newRow("impossible date") << true << QStringList{"--date", "2003-02-30"}
                                     << "--date 2003-02-30: その日はありません。";
    // The form is right, so the answer is that there is no such day, and not the message about the
    // form. The calendar of QDate has no year 0.
    QTest::newRow("year 0") << true << QStringList{"--date", "0000-01-01"} << "--date 0000-01-01: その日はありません。";
    // One day past the last that is accepted; endsOfTheCalendar runs the last day itself. The date
    // is a real one, so the reason given is the range.
    QTest::newRow("first day past the calendar") << true << QStringList{"--date", "3268-01-01"}
                                                 << "--date 3268-01-01: 日付は 0001-01-01 から 3267-12-31 までです。";
    QTest::newRow("last day of year 9999") << true << QStringList{"--date", "9999-12-31"}
                                           << "--date 9999-12-31: 日付は 0001-01-01 から 3267-12-31 までです。";
    QTest::newRow("date in another form")
        << true << QStringList{"--date", "7.1.2003"} << "--date 7.1.2003: 日付は YYYY-MM-DD の形で書いてください。";
    QTest::newRow("folder without a value") << true << QStringList{"--dir"} << "--dir の後にフォルダがありません。";
    QTest::newRow("folder that does not exist") << true << QStringList{"--dir", "/nonexistent/ヨミカネ"}
                                                << "--dir /nonexistent/ヨミカネ: そのフォルダはありません。";
    QTest::newRow("a file for the folder") << true << QStringList{"--dir", EXAMPLES_DIR "/家族.txt"}
                                           << "--dir " EXAMPLES_DIR "/家族.txt: フォルダではありません。";
    QTest::newRow("window over a folder that does not exist")
        << false << QStringList{"--dir", "/nonexistent/ヨミカネ"} << "--dir /nonexistent/ヨミカネ: そのフォルダはありません。";
    QTest::newRow("window for a date") << false << QStringList{"--date", "2003-01-07"}
                                       << "--date, --past-week, --raw は --print と一緒に使います。";
    // Qt's own options are refused like any other unknown one, so a misspelt or stray option
    // cannot slip through to the window system.
    QTest::newRow("window with an option of Qt's") << false << QStringList{"-platform", "offscreen"}
                                                   << "-platform: このオプションはありません。";
    // -h and -V are both known on their own, but they are not taken apart when joined.
    QTest::newRow("short forms run together") << false << QStringList{"-hV"} << "-hV: このオプションはありません。";
    QTest::newRow("a plain argument") << true << QStringList{"data.txt"} << "data.txt: このオプションはありません。";
    QTest::newRow("calendar without a file") << false << QStringList{"--ics"} << "--ics の後にファイルがありません。";
    QTest::newRow("days without a value") << false << QStringList{"--ics", "x.ics", "--days"}
                                          << "--days の後に日数がありません。";
}

void TestNotifierPrint::badOptions()
{
    QFETCH(bool, print);
    QFETCH(QStringList, args);
    QFETCH(QString, reason);
    Folder f;
    // The rows without --print go through run, which has removed the display. Had the window been
    // asked for first, the message would be about the display and not the option.
    const Run r = print ? f.print(args) : f.run(args);
    // A command line that is refused ends with 2, a scan or a folder that fails with 1, so a
    // calling script can tell them apart.
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QStringList());
    const QStringList lines = r.err.split('\n');
    QCOMPARE(lines.value(0), "ヨミカネ: " + reason);
    QVERIFY2(lines.value(1).startsWith("usage: "), qPrintable(r.err));
    // Still the default given to Read, so the refused run has not touched the stored count of open
    // windows.
    QCOMPARE(f.store.Read("Yomikane", "jyufukuKidou", "bango", "none"), QStringLiteral("none"));
}

void TestNotifierPrint::optionsInAnyOrder()
{
    Folder f;
    QVERIFY(writeDataFile(f.data.filePath("data.txt"), {person(kName, {"1970", "1", "10", "3", "1"})}));
    f.previousStart(QDate(2003, 1, 6));
    // Each option that takes a value keeps it directly behind it in both command lines; the pairs
    // and the plain options change places.
    const Run inOrder = f.run({"--print", "--date", "2003-01-07", "--dir", f.data.path(), "--past-week", "--raw"});
    const Run shuffled = f.run({"--raw", "--dir", f.data.path(), "--past-week", "--date", "2003-01-07", "--print"});
    QCOMPARE(inOrder.exitCode, 0);
    QCOMPARE(inOrder.out.value(0), QStringLiteral("■■　2003年 1月 7日 火曜日　■■"));
    // Seven days before 7 January, the far end of the past week.
    QVERIFY(inOrder.out.contains("■■　2002年 12月 31日 火曜日　■■")); // the past week
    QVERIFY(inOrder.out.value(2).endsWith(",data.txt," + kName));        // raw
    QCOMPARE(shuffled.exitCode, 0);
    // Whole lists are compared, so an option that took effect only when it came early would show
    // here.
    QCOMPARE(shuffled.out, inOrder.out);
}

// The first and the last day a run date can be: the holidays of a later
// year are beyond the calendar's 16-bit reckoning.
void TestNotifierPrint::endsOfTheCalendar_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("heading");
    QTest::newRow("first day") << "0001-01-01" << "■■　1年 1月 1日 月曜日　■■";
    QTest::newRow("last day") << "3267-12-31" << "■■　3267年 12月 31日 土曜日　■■";
}

void TestNotifierPrint::endsOfTheCalendar()
{
    QFETCH(QString, date);
    QFETCH(QString, heading);
    Folder f;
    // The examples hold records of many kinds, so the reckoning at both ends of the calendar is
    // tried on real entries and not on an empty folder.
    QVERIFY(QFile::copy(EXAMPLES_DIR "/家族.txt", f.data.filePath("家族.txt")));
    QVERIFY(QFile::copy(EXAMPLES_DIR "/予定.txt", f.data.filePath("予定.txt")));
    const Run r = f.print({"--date", date});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    // No previous start is stored, so the notice of missed dates may follow; the heading is all
    // that is compared.
    QCOMPARE(r.out.value(0), heading);
}

void TestNotifierPrint::leapDayOfTheExamples_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("march1"); // the stored option 2月29日は平年に3月1日とする
    QTest::addColumn<bool>("listed");
    QTest::newRow("28 February 2027") << "2027-02-28" << "0" << true;
    QTest::newRow("1 March 2027") << "2027-03-01" << "0" << false;
    QTest::newRow("1 March 2027 with the option on") << "2027-03-01" << "1" << true;
    QTest::newRow("28 February 2027 with the option on") << "2027-02-28" << "1" << false;
}

// 田中 みどり of the examples, born on 29 February 1990, is announced in a
// common year too: her 37th birthday on 28 February 2027, or on 1 March
// with the option on.
void TestNotifierPrint::leapDayOfTheExamples()
{
    QFETCH(QString, date);
    QFETCH(QString, march1);
    QFETCH(bool, listed);
    Folder f;
    QVERIFY(QFile::copy(EXAMPLES_DIR "/家族.txt", f.data.filePath("家族.txt")));
    f.store.Write("Yomikane", "settei", "uruubi", march1);
    const Run r = f.print({"--date", date});
    QCOMPARE(r.exitCode, 0);
    // The name is 11 columns wide, so 5 spaces fill it to 16 and 3 more come before the two
    // digits, 8 in all. The age is 2027 - 1990 = 37.
    const QString line = QStringLiteral("田中 みどり        37歳の誕生日");
    // contains() compares whole lines. On 28 February with the option on, a line that announces
    // the birthday for the next day starts with the days left and does not match.
    QCOMPARE(r.out.contains(line), listed);
}

// A data folder kept in step by a sync tool: the conflict copies left
// beside a file are not read, so each entry is listed once, and the list
// ends naming them.
void TestNotifierPrint::conflictCopiesListedOnce()
{
    Folder f;
    const QStringList copies{QStringLiteral("家族 (conflicted copy 2026-12-01).txt"),
                             QStringLiteral("家族.sync-conflict-20261201-101500-ABCDEF7.txt")};
    // The copies have the same content as the file itself, so each copy that was read would add
    // its entries to the list once more.
    for (const QString &name : QStringList{QStringLiteral("家族.txt")} + copies)
        QVERIFY(QFile::copy(EXAMPLES_DIR "/家族.txt", f.data.filePath(name)));
    const Run r = f.print({"--date", "2026-12-16"});
    QCOMPARE(r.exitCode, 0);
    // filter keeps the lines that contain the text, so the count is the number of lines that show
    // this person.
    QCOMPARE(r.out.filter(QStringLiteral("高橋 ケン")).size(), 1);
    QCOMPARE(r.out.filter(QStringLiteral("鈴木 花子")).size(), 2); // her birthday and her wedding, once each
    const QString notice = r.out.filter(QStringLiteral("同期の競合コピー")).value(0);
    // Both names have to stand in the same line, as notice is the first line that speaks of
    // conflict copies.
    QVERIFY2(notice.contains(copies[0]) && notice.contains(copies[1]), qPrintable(r.out.join(u'\n')));
}

void TestNotifierPrint::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("--help") << QStringList{"--help"} << "usage: ヨミカネ [--dir FOLDER]";
    // The options before it would print a list by themselves. Help and version win over them
    // wherever they stand.
    QTest::newRow("--help after other options") << QStringList{"--print", "--raw", "--help"}
                                                << "usage: ヨミカネ [--dir FOLDER]";
    QTest::newRow("--version") << QStringList{"--version"} << "ヨミカネ 1.0.0";
    QTest::newRow("-h") << QStringList{"-h"} << "usage: ヨミカネ [--dir FOLDER]";
    QTest::newRow("-V after other options") << QStringList{"--print", "-V"} << "ヨミカネ 1.0.0";
}

void TestNotifierPrint::helpAndVersion()
{
    QFETCH(QStringList, args);
    QFETCH(QString, firstLine);
    Folder f;
    const Run r = f.run(args);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out.value(0), firstLine);
    if (firstLine.startsWith("usage: ")) {
        // In the help an option's own line starts with two spaces. Exactly one such line each
        // means that none was forgotten and none is described twice.
        for (const char *option : {"--print", "--date", "--dir", "--past-week", "--raw", "--version"})
            QVERIFY2(r.out.filter(QString("  ") + option).size() == 1, option);
    }
}

// Starts the process itself, since Folder::run cuts the output into lines and drops the last line
// end. Here the text has to equal the stored file to the last character, blank lines and final
// line end included.
void TestNotifierPrint::examplesFolderGolden()
{
    Folder f;
    // The day before the run, so that the stored file needs no notice of missed dates.
    f.previousStart(QDate(2026, 12, 15));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", f.config.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NOTIFIER_EXE), {"--print", "--dir", QStringLiteral(EXAMPLES_DIR), "--date", "2026-12-16"});
    QVERIFY(p.waitForFinished(60000));
    QFile golden(QStringLiteral(TEST_DATA_DIR "/notifier/examples-2026-12-16.txt"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(golden.readAll()));
}

void TestNotifierPrint::windowClosesSilentlyAndStoresTheStart()
{
    // Started without --print the program opens its window module; with
    // nothing to show and the option on, the window closes at once, and the
    // shutdown stores today as the previous start.
    Folder f;
    f.store.Write("Yomikane", "settei", "nodatahyouji", "1");
    QProcess p;
    // Taken before the start. If the year changes while the program runs, the stored year may be
    // the old or the new one, and both are accepted below.
    const int yearBefore = QDate::currentDate().year();
    f.startWindow(p);
    // The data folder is empty, so nothing is due and the process has to end without a signal or a
    // click.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString stored = f.store.Read("Yomikane", "zenkaiKidou", "snen", "");
    QVERIFY2(stored == QString::number(yearBefore) || stored == QString::number(QDate::currentDate().year()),
             qPrintable(stored));
    // The default is "" here, so "0" means that the shutdown wrote the count, and not that the key
    // is still absent.
    QCOMPARE(f.store.Read("Yomikane", "jyufukuKidou", "bango", ""), QStringLiteral("0"));
}

void TestNotifierPrint::signalDuringCountdownShutsDown_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM, as a log-out sends it") << int(SIGTERM);
    QTest::newRow("SIGINT, Ctrl+C in the terminal") << int(SIGINT);
    QTest::newRow("SIGHUP, the terminal closed") << int(SIGHUP);
}

// A signal while the window counts down runs the shutdown of a close: the
// settings are written and the count of open windows is back to 0, so the
// next start is not taken for a second window (moved and silent).
void TestNotifierPrint::signalDuringCountdownShutsDown()
{
    QFETCH(int, signal);
    Folder f;
    f.store.Write("Yomikane", "settei", "ongaku", "0");
    QProcess p;
    f.startWindow(p);
    QVERIFY(p.waitForStarted());
    // The window counts itself among the open ones once it is to be shown.
    QTRY_COMPARE_WITH_TIMEOUT(f.store.Read("Yomikane", "jyufukuKidou", "bango", ""), QStringLiteral("1"), 30000);
    // Makes sure there is a process to signal. For an ended one processId() is 0, and kill with 0
    // would reach the test's own process group.
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(p.processId()), signal);
    QVERIFY(p.waitForFinished(30000));
    // A process that dies of the signal itself is reported as a crash. A normal exit with code 0
    // shows that the program took the signal and ran its own shutdown.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(f.store.Read("Yomikane", "jyufukuKidou", "bango", ""), QStringLiteral("0"));
    // The test has not written this or the keys below it, so values in them come from the
    // program's shutdown.
    QCOMPARE(f.store.Read("Yomikane", "saizu", "width", ""), QStringLiteral("6690"));
    QCOMPARE(f.store.Read("Yomikane", "saizu", "top", ""), QStringLiteral("840"));
    QCOMPARE(f.store.Read("Yomikane", "settei", "jidousyuryou", ""), QStringLiteral("1"));
    QVERIFY(!f.store.Read("Yomikane", "zenkaiKidou", "snen", "").isEmpty());
    QVERIFY(f.store.Read("Yomikane", "tannyugamen", "ktpath", "").endsWith(QStringLiteral("/ヨミカネ")));
}

void TestNotifierPrint::signalWhileABoxWaitsShutsDown_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QDate>("testDate"); // the editor's test date, if any
    QTest::addColumn<QString>("box");    // what the box left open says
    const QString good = person(kName, {"1970", "1", "10", "3", "1"});
    // A 30 February, the same record that ends the scan with error 6 in brokenDatesEndTheScan.
    const QString broken = person("X", {"1990", "2", "30", "3", "1"});
    QTest::newRow("SIGTERM during a scan error, before the window shows")
        << int(SIGTERM) << QStringList{good, broken} << QDate() << "エラー番号　6";
    // The first day past the calendar again, this time from the settings and not the command line,
    // where it would have been refused before the scan.
    QTest::newRow("SIGHUP during the overflow of a test date past the calendar")
        << int(SIGHUP) << QStringList{good} << QDate(3268, 1, 1) << "6: オーバーフローしました。";
    // Here two boxes follow each other. The one for the scan error is to be answered, and the
    // signal comes while the later one with the statistics is open.
    QTest::newRow("SIGINT during the statistics after a scan error")
        << int(SIGINT) << QStringList{good, broken} << QDate(2004, 2, 29) << "テキストファイル数";
    QTest::newRow("SIGTERM during the statistics of a closing window")
        << int(SIGTERM) << QStringList{good} << QDate(2004, 2, 29) << "テキストファイル数";
}

// A box that waits for its answer, before the window shows or as it closes,
// does not keep a session end waiting: the program ends within 2 seconds,
// with the shutdown of a close.
void TestNotifierPrint::signalWhileABoxWaitsShutsDown()
{
    QFETCH(int, signal);
    QFETCH(QStringList, records);
    QFETCH(QDate, testDate);
    QFETCH(QString, box);
    Folder f;
    f.store.Write("Yomikane", "settei", "ongaku", "0");
    QVERIFY(writeDataFile(f.data.filePath("data.txt"), records));
    // Rows without a test date carry an invalid QDate, and for them the three keys stay absent.
    if (testDate.isValid()) {
        f.store.Write("Yomikane", "tannyugamen", "e", QString::number(testDate.year()));
        f.store.Write("Yomikane", "tannyugamen", "m", QString::number(testDate.month()));
        f.store.Write("Yomikane", "tannyugamen", "d", QString::number(testDate.day()));
    }
    QTemporaryDir seen;
    const QString leftOpen = seen.filePath("left-open.txt");
    QProcessEnvironment observer;
    // The observer is a library loaded into the program. It is told by E2E_LEAVE_OPEN which box to
    // leave without an answer and writes the file named by E2E_LEFT_OPEN when that box is up.
    observer.insert("LD_PRELOAD", QStringLiteral(WINDOW_OBSERVER));
    observer.insert("E2E_OBSERVED", seen.filePath("seen.json"));
    observer.insert("E2E_LEAVE_OPEN", box);
    observer.insert("E2E_LEFT_OPEN", leftOpen);
    QProcess p;
    f.startWindow(p, observer);
    QVERIFY(p.waitForStarted());
    // Waits until the file exists, so the signal is sent while the box is open and not before it.
    // The time limit is generous, as only what follows the signal is being timed.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(leftOpen), 30000);
    ::kill(static_cast<pid_t>(p.processId()), signal);
    // Much shorter than the limits elsewhere in these tests, since the speed of the ending is the
    // point here.
    QVERIFY2(p.waitForFinished(2000), "still running 2 s after the signal");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QFile shown(leftOpen);
    QVERIFY(shown.open(QIODevice::ReadOnly));
    // Confirms that the box left open was the one of this row, so the signal met the situation the
    // row is named for.
    QVERIFY(QString::fromUtf8(shown.readAll()).contains(box));
    QCOMPARE(f.store.Read("Yomikane", "jyufukuKidou", "bango", ""), QStringLiteral("0"));
    QCOMPARE(f.store.Read("Yomikane", "saizu", "width", ""), QStringLiteral("6690"));
    QVERIFY(f.store.Read("Yomikane", "tannyugamen", "ktpath", "").endsWith(QStringLiteral("/ヨミカネ")));
}

void TestNotifierPrint::notifySendsOneNotification_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("startedTheDayBefore"); // else never started: the missed dates are counted
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("body");

    // In a notification the columns are gone: the runs of spaces that line up the printed list
    // shrink to single ones.
    const QString soon = QStringLiteral("3日後 ") + kName + QStringLiteral(" 33歳の誕生日");
    QTest::newRow("one birthday: its line as the summary and the body")
        << QStringList{person(kName, {"1970", "1", "10", "3", "1"})} << QDate(2003, 1, 7) << true << soon
        << QStringList{soon};
    // The blank in the place of the age leaves no trace, while the space inside the name stays.
    QTest::newRow("birthday of unknown year today: the name and what falls")
        << QStringList{person(QStringLiteral("高橋 ケン"), {"?", "1", "10", "3", "1"})} << QDate(2003, 1, 10) << true
        << QStringLiteral("高橋 ケン 誕生日") << QStringList{QStringLiteral("高橋 ケン 誕生日")};
    // Nine events, then a birthday whose notice days a first start counts
    // as missed.
    QStringList ten, rows;
    for (int i = 1; i <= 9; ++i) {
        ten.append(eventLine(QStringLiteral("予定%1").arg(i), 0, "2003", "1", "9", 7));
        rows.append(QStringLiteral("2日後 予定%1").arg(i));
    }
    // The tenth entry is 3 days ahead and so comes after the nine events, which are 2 days ahead.
    // It is not among the first eight rows and is only counted.
    ten.append(person(kName, {"1970", "1", "10", "3", "1"}));
    // The summary names the first of the ten and counts the other 9. The body has room for 8 rows,
    // so its count is 10 - 8 = 2, and the notice of missed dates still gets a line of its own.
    QTest::newRow("ten due on a first start: the first and the count, eight lines, the missed notice last")
        << ten << QDate(2003, 1, 7) << false << QStringLiteral("2日後 予定1 ほか 9件")
        << rows.mid(0, 8) + QStringList{QStringLiteral("… ほか 2件"), QStringLiteral("--未表示データがあります。--")};
    QTest::newRow("nothing due: the date heading and the notice")
        << QStringList{person(kName, {"1970", "1", "10", "3", "1"})} << QDate(2003, 1, 11) << true
        << QStringLiteral("■■ 2003年 1月 11日 土曜日 ■■")
        << QStringList{QStringLiteral("--本日に該当するデータはありません。--")};
}

// The daily reminder: one notification that names what is due, lists it
// under it, and offers an action to open the window.
void TestNotifierPrint::notifySendsOneNotification()
{
    QFETCH(QStringList, records);
    QFETCH(QDate, date);
    QFETCH(bool, startedTheDayBefore);
    QFETCH(QString, summary);
    QFETCH(QStringList, body);
    Folder f;
    QVERIFY(writeDataFile(f.data.filePath("data.txt"), records));
    // The rows without a previous start are the ones that expect the notice of missed dates.
    if (startedTheDayBefore)
        f.previousStart(date.addDays(-1));
    QTemporaryDir bus;
    const QString record = bus.filePath("notifications.jsonl");
    const Run r = f.run({"--notify", "--date", date.toString(Qt::ISODate), "--dir", f.data.path()},
                        {"dbus-run-session", "--", NOTIFICATION_STANDIN, record, "--"});
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringList());
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One record ended by a line feed splits into the record and an empty piece. A second
    // notification would fill that second piece, and an empty file would give one piece only.
    const QList<QByteArray> sent = file.readAll().split('\n').mid(0, 2);
    QCOMPARE(sent.size(), 2);
    QVERIFY(sent[1].isEmpty()); // one notification only
    const QJsonObject n = QJsonDocument::fromJson(sent[0]).object();
    QCOMPARE(n["app"].toString(), QStringLiteral("ヨミカネ"));
    QCOMPARE(n["summary"].toString(), summary);
    QCOMPARE(n["body"].toString().split('\n'), body);
    // "default" is the key the desktop notification protocol uses for a click on the notification
    // itself.
    QCOMPARE(n["actions"].toArray().first().toString(), QStringLiteral("default"));
    // Nothing is written: the window's next start still sees the same
    // previous start.
    QCOMPARE(f.store.Read("Yomikane", "zenkaiKidou", "shi", "(absent)"),
             startedTheDayBefore ? QString::number(date.addDays(-1).day()) : QStringLiteral("(absent)"));
    QCOMPARE(f.store.Read("Yomikane", "jyufukuKidou", "bango", "(absent)"), QStringLiteral("(absent)"));
}

void TestNotifierPrint::notifyBodyAsTheServiceReadsIt_data()
{
    QTest::addColumn<QString>("capabilities");
    QTest::addColumn<QString>("shownName");
    QTest::newRow("plain text: the name as it stands") << "actions,body" << "<i>A&B</i>";
    // A service that reads markup would take <i> for a tag and & for the start of an entity, so
    // the three characters have to be escaped. The row for plain text must not have them escaped,
    // or the user would see the codes.
    QTest::newRow("markup: the name escaped, no tag") << "actions,body,body-markup" << "&lt;i&gt;A&amp;B&lt;/i&gt;";
}

// A name holding markup characters reaches the user as the name.
void TestNotifierPrint::notifyBodyAsTheServiceReadsIt()
{
    QFETCH(QString, capabilities);
    QFETCH(QString, shownName);
    Folder f;
    QVERIFY(writeDataFile(f.data.filePath("data.txt"),
                          {person(QStringLiteral("<i>A&B</i>"), {"1970", "1", "10", "3", "1"})}));
    QTemporaryDir bus;
    const QString record = bus.filePath("notifications.jsonl");
    // The abilities stand between the record file and the second --, behind which the notifier's
    // own command line starts.
    const Run r = f.run({"--notify", "--date", "2003-01-07", "--dir", f.data.path()},
                        {"dbus-run-session", "--", NOTIFICATION_STANDIN, record, capabilities, "--"});
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString body = QJsonDocument::fromJson(file.readAll().split('\n').first()).object()["body"].toString();
    // No previous start is stored, so the body may hold more than the birthday; it is enough that
    // the name is in it in the right form.
    QVERIFY2(body.contains(shownName), qPrintable(body));
}

void TestNotifierPrint::notifyWithoutServicePrints_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("busAddress");
    QTest::newRow("a session bus without a notification service") << QStringList{"dbus-run-session", "--"} << QString();
    // An address where no bus listens, so the connection itself fails. In the other row the bus
    // answers but nobody on it takes notifications.
    QTest::newRow("no session bus at all") << QStringList() << "unix:path=/nonexistent/bus";
}

void TestNotifierPrint::notifyWithoutServicePrints()
{
    QFETCH(QStringList, before);
    QFETCH(QString, busAddress);
    Folder f;
    QVERIFY(writeDataFile(f.data.filePath("data.txt"), {person(kName, {"1970", "1", "10", "3", "1"})}));
    f.previousStart(QDate(2003, 1, 6));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set only in the row without a bus. In the other row dbus-run-session gives its child the
    // address of the bus it has started.
    if (!busAddress.isEmpty())
        env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    const Run r = f.run({"--notify", "--date", "2003-01-07", "--dir", f.data.path()}, before, env);
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    // The fallback has to be the same list that --print gives for the same day. Neither run stores
    // its start, so both see 6 January as the previous one.
    QCOMPARE(r.out, f.print({"--date", "2003-01-07"}).out);
    QCOMPARE(r.out.first(), QStringLiteral("■■　2003年 1月 7日 火曜日　■■"));
}

// A copy of the program without the notice's module beside it (a partial
// install) says so and prints the list, which is not lost.
void TestNotifierPrint::notifyWithoutItsModulePrints()
{
    Folder f;
    QVERIFY(writeDataFile(f.data.filePath("data.txt"), {person(kName, {"1970", "1", "10", "3", "1"})}));
    f.previousStart(QDate(2003, 1, 6));
    QTemporaryDir alone;
    // The copy keeps its file name but lies alone in its folder, so what the program looks for
    // beside itself is not there.
    const QString program = alone.filePath(QFileInfo(QStringLiteral(NOTIFIER_EXE)).fileName());
    QVERIFY(QFile::copy(QStringLiteral(NOTIFIER_EXE), program));
    QTemporaryDir bus;
    const Run r = f.run({"--notify", "--date", "2003-01-07", "--dir", f.data.path()},
                        {"dbus-run-session", "--", NOTIFICATION_STANDIN, bus.filePath("notifications.jsonl"), "--"},
                        QProcessEnvironment::systemEnvironment(), program);
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, f.print({"--date", "2003-01-07"}).out);
    // The message names the module, so the user learns what the installation lacks.
    QVERIFY2(r.err.contains(QStringLiteral("yomikane-notice")), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(bus.filePath("notifications.jsonl")));
}

// The test itself needs no display, since the windows belong to the processes it starts. It still
// gets a core application, whose event loop the waiting QTRY checks rely on.
QTEST_GUILESS_MAIN(TestNotifierPrint)
#include "tst_notifier_print.moc"
