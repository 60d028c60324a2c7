#include <QTest>

#include "M1Kihon.h"
#include "M2Koyomi.h"
#include "M4Fairu.h"
#include "RunCycle.h"
#include "RuntimeError.h"
#include "DataLines.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace notifier;
using namespace testdata;

namespace {

// A run state over a temporary data folder and settings folder.
struct Fixture {
    QTemporaryDir data, config;
    RunState st;

    explicit Fixture(const QDate &today = QDate(2003, 1, 10))
    {
        st.Store = platform::SettingsStore(config.path());
        st.Clock.fixed = today;
    }
    void write(const QString &section, const QString &key, const QString &value)
    {
        st.Store.Write(kApp, section, key, value);
    }
    QString read(const QString &section, const QString &key) const
    {
        return st.Store.Read(kApp, section, key, QStringLiteral("(absent)"));
    }
    RunCycle::RunResult start()
    {
        RunCycle::LoadStartupSettings(st, data.path(), data.path());
        return RunCycle::Mein1(st, RunMode::Startup);
    }
};

// Persons 人0, 人1, ... all born on 10 January 1970.
QStringList bornOn10January(int count, const QString &notice)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << person(QStringLiteral("人%1").arg(i), {"1970", "1", "10", notice, "1"});
    return lines;
}

int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const platform::RuntimeError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class TestRunCycle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conflictCopy_data();
    void conflictCopy();
    void lineShapes_data();
    void lineShapes();
    void fieldsFoundWhereverTheyStand();
    void recordStateOutlivesTheLine();
    void brokenDatesEndTheScan_data();
    void brokenDatesEndTheScan();
    void errorAfterManyLinesNamesItsFileAndLine();
    void missedCountPassesSixteenBits();
    void moreThanAThousandLinesOnOneDay();
    void pastWeekOfALargeFolderPassesSixteenBitsOfLines();
    void firstStartDefaults();
    void dataFolderApartFromTheProgram();
    void dataFolderOfAStart_data();
    void dataFolderOfAStart();
    void dataFilesOfAFolder();
    void unreadableDataFolderIsSaidSo();
    void damagedStoredNumberReadsAsItsDefault_data();
    void damagedStoredNumberReadsAsItsDefault();
    void testDateIsUsedOnce();
    void secondWindowIsOffsetAndKeepsThePosition();
    void silentCloseStillStoresThePreviousStart();
    void deleteOnExitLeavesNothing();
    void pastWeekTwice();
};

void TestRunCycle::lineShapes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("error");
    const QString group = QStringLiteral("90,1,A,1,,,,,");
    QTest::newRow("one group of eight fields") << group << true << 0;
    QTest::newRow("without its last comma") << group.chopped(1) << false << 0;
    QTest::newRow("one field more") << group + "x," << false << 0;
    QTest::newRow("empty line") << "" << false << 0;
    QTest::newRow("six groups") << group.repeated(6) << true << 0;
    QTest::newRow("seven groups") << group.repeated(7) << false << 9;
    QTest::newRow("byte field above 255") << "0,256,7,0,0,0,,," << false << 6;
    QTest::newRow("year beyond 16 bits") << "10,40000,1,1,0,,1,," << false << 6;
    QTest::newRow("negative numbers right after commas") << "92,-1,-1,-1,-1,,,,92,-1,-1,-1,-1,,,," << true << 0;
    QTest::newRow("unknown code is ignored") << "7,1,2,3,4,5,6,7," << true << 0;
}

void TestRunCycle::lineShapes()
{
    QFETCH(QString, line);
    QFETCH(bool, accepted);
    QFETCH(int, error);
    RunState st;
    bool result = false;
    QCOMPARE(errorOf([&] { result = M4Fairu::ParseRecordLine(st, platform::AnsiText::Encode(line)); }), error);
    if (error == 0)
        QCOMPARE(result, accepted);
}

// Commas are looked for a block of bytes at a time: a name of every length
// moves every later field across the ends of those blocks and of the line.
void TestRunCycle::fieldsFoundWhereverTheyStand()
{
    for (int length = 0; length <= 160; ++length) {
        const QByteArray name(length, 'n');
        const QByteArray line = "0,0,7,0,0,0,,,5,1," + name + ",,,,,,10,1970,1,10,3,,1,,";
        RunState st;
        QVERIFY2(M4Fairu::ParseRecordLine(st, line), line);
        QCOMPARE(QByteArray::fromStdString(st.EntryBytes), name);
        QCOMPARE(st.DateSlots[0].Year, int16_t(1970));
        QCOMPARE(st.DateSlots[0].Day, int16_t(10));
        QCOMPARE(st.DateSlots[0].Active, int16_t(7));
        // One comma short: no record; groups past the sixth: error 9.
        QVERIFY(!M4Fairu::ParseRecordLine(st, line.chopped(1)));
        QCOMPARE(errorOf([&] { M4Fairu::ParseRecordLine(st, line + "0,0,7,0,0,0,,,5,1,x,,,,,,11,,,,,,,,7,,,,,,,,"); }), 9);
    }
}

void TestRunCycle::recordStateOutlivesTheLine()
{
    RunState st;
    QVERIFY(M4Fairu::ParseRecordLine(st, eventLine("A", 2, "", "", "31", 3, "1,1,0,1").toUtf8()));
    QCOMPARE(st.ShiftRule, (std::array<int16_t, 4>{1, 1, 0, 1}));
    QCOMPARE(st.EndOfMonth, uint8_t(1));
    QCOMPARE(st.DateSlots[0].Active, int16_t(7));
    // A line of group 0 alone: fresh masks, everything else as before.
    QVERIFY(M4Fairu::ParseRecordLine(st, QByteArray("0,1,0,0,0,0,,,")));
    QCOMPARE(st.Masks[3], uint8_t(0));
    QCOMPARE(st.ShiftRule, (std::array<int16_t, 4>{1, 1, 0, 1}));
    QCOMPARE(QByteArray::fromStdString(st.EntryBytes), QByteArray("A"));
    QCOMPARE(st.DateSlots[0].Day, int16_t(31));
}

void TestRunCycle::brokenDatesEndTheScan_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("error");
    // A month that reads as 0 while the mask says it is there would fold every
    // search year back and never end; it ends the scan like a date that
    // exists in no year.
    QTest::newRow("hand-edited month 0.4") << person("X", {}, {}, {"1990", "0.4", "5", "3", "1"}) << 5;
    QTest::newRow("30 February") << person("X", {"1990", "2", "30", "3", "1"}) << 6;
    QTest::newRow("day 32") << eventLine("Y", 1, "", "1", "32", 3) << 6;
    QTest::newRow("monthly day 40") << eventLine("Y", 2, "", "", "40", 3) << 6;
}

void TestRunCycle::brokenDatesEndTheScan()
{
    QFETCH(QString, record);
    QFETCH(int, error);
    Fixture f;
    QVERIFY(writeDataFile(f.data.filePath("x.txt"), {record}));
    const RunCycle::RunResult r = f.start();
    QCOMPARE(int(r.outcome), int(RunCycle::Outcome::ScanFailed));
    const QStringList lines = r.ErrorText.split("\r\n");
    QCOMPARE(lines.value(2), QStringLiteral("エラー番号　%1").arg(error));
    QCOMPARE(lines.value(6), QStringLiteral("ファイル名 x.txt"));
    QCOMPARE(lines.value(7), "データ内容 " + record);
}

void TestRunCycle::errorAfterManyLinesNamesItsFileAndLine()
{
    // Thousands of lines before the broken one, and a good file after it:
    // the scan stops at that line, and nothing of the later file is counted.
    Fixture f;
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines << person(QStringLiteral("人%1").arg(i), {"1970", "6", "10", "3", "1"});
    const QString broken = person("X", {"70000", "1", "1", "3", "1"});
    lines << broken << person("Y", {"1970", "1", "11", "3", "1"});
    QVERIFY(writeDataFile(f.data.filePath("a.txt"), lines));
    QVERIFY(writeDataFile(f.data.filePath("b.txt"), {person("Z", {"1970", "1", "11", "3", "1"})}));
    const RunCycle::RunResult r = f.start();
    QCOMPARE(int(r.outcome), int(RunCycle::Outcome::ScanFailed));
    const QStringList message = r.ErrorText.split("\r\n");
    QCOMPARE(message.value(2), QStringLiteral("エラー番号　6"));
    QCOMPARE(message.value(6), QStringLiteral("ファイル名 a.txt"));
    QCOMPARE(message.value(7), "データ内容 " + broken);
    QCOMPARE(f.st.RecordCount, 5000);
    QCOMPARE(f.st.FileCount, int16_t(1));
}

void TestRunCycle::missedCountPassesSixteenBits()
{
    RunState st;
    st.ScanNumber = 1;
    st.PrevStartDay = -365;
    st.RunDayNumber = 731000;
    st.MissedCount = 32767;
    M4Fairu::NoteMissed(st, 1000);
    QCOMPARE(st.MissedCount, 32768);
    // Only dates strictly between the previous start and the run date count.
    M4Fairu::NoteMissed(st, -365);
    M4Fairu::NoteMissed(st, 731000);
    QCOMPARE(st.MissedCount, 32768);
}

void TestRunCycle::moreThanAThousandLinesOnOneDay()
{
    Fixture f(QDate(2003, 1, 10));
    QVERIFY(writeDataFile(f.data.filePath("x.txt"), bornOn10January(1200, "3")));
    const RunCycle::RunResult r = f.start();
    QCOMPARE(r.ErrorText, QString());
    QCOMPARE(int(r.outcome), int(RunCycle::Outcome::Show));
    QCOMPARE(int(f.st.ResultCount), 1200);
    // Heading, the 1200 lines in file order, an empty line, the notice.
    QCOMPARE(f.st.List.size(), 1203);
    QVERIFY(f.st.List[1].startsWith(QStringLiteral("人0 ")));
    QVERIFY(f.st.List[1200].startsWith(QStringLiteral("人1199 ")));
}

void TestRunCycle::pastWeekOfALargeFolderPassesSixteenBitsOfLines()
{
    // 4200 birthdays within the notice of all eight days: 33600 lines since
    // the start, more than 16 bits count.
    Fixture f(QDate(2003, 1, 10));
    QVERIFY(writeDataFile(f.data.filePath("x.txt"), bornOn10January(4200, "7")));
    QCOMPARE(int(f.start().outcome), int(RunCycle::Outcome::Show));
    const RunCycle::RunResult r = RunCycle::ShowPastWeek(f.st);
    QCOMPARE(r.ErrorText, QString());
    QCOMPARE(int(r.outcome), int(RunCycle::Outcome::Show));
    QCOMPARE(int(f.st.ResultCount), 4200);
    QCOMPARE(int(f.st.MatchTotal), 33600);
}

void TestRunCycle::firstStartDefaults()
{
    Fixture f;
    QVERIFY(writeDataFile(f.data.filePath("x.txt"), {person("X", {"1970", "1", "12", "3", "1"})}));
    QCOMPARE(int(f.start().outcome), int(RunCycle::Outcome::Show));
    QCOMPARE(f.st.PrevStartDay, -365);
    QCOMPARE(f.st.Top, 840.0);
    QCOMPARE(f.st.Left, 1215.0);
    QCOMPARE(f.st.Width, 6690.0);
    QCOMPARE(f.st.Options, (std::array<bool, 5>{false, true, true, true, false}));
    QVERIFY(!f.st.LeapDayOnMarch1);
    QCOMPARE(f.st.SoundChoice, int16_t(0));
    QCOMPARE(f.st.FileCount, int16_t(1));
    QCOMPARE(f.st.RecordCount, 1);
    QVERIFY(f.st.MissedCount > 0);
    QCOMPARE(f.st.List.first(), QStringLiteral("■■　2003年 1月 10日 金曜日　■■"));
    QCOMPARE(f.st.List.last(), QStringLiteral("　--未表示データがあります。--"));
}

void TestRunCycle::dataFolderApartFromTheProgram()
{
    Fixture f;
    QVERIFY(writeDataFile(f.data.filePath("x.txt"), {}));
    RunCycle::LoadStartupSettings(f.st, QStringLiteral("/opt/yomikane/"), f.data.path() + "/");
    QCOMPARE(f.st.AppDir, f.data.path());
    QCOMPARE(f.st.DataFiles, QStringList{"x.txt"});
    QCOMPARE(RunCycle::ProgramPath(f.st), QStringLiteral("/opt/yomikane/ヨミカネ"));
}

void TestRunCycle::dataFolderOfAStart_data()
{
    // Where the data files are (the folder the settings name, the
    // program's folder, or none), whether the settings name a folder, and
    // which folder the start reads: "stored", "program" or "own".
    QTest::addColumn<QString>("dataIn");
    QTest::addColumn<bool>("storedSet");
    QTest::addColumn<QString>("read");
    QTest::newRow("setting set") << "stored" << true << "stored";
    QTest::newRow("setting set, data beside the program too") << "program" << true << "stored";
    QTest::newRow("program folder with data files") << "program" << false << "program";
    QTest::newRow("neither") << "" << false << "own";
}

void TestRunCycle::dataFolderOfAStart()
{
    QFETCH(QString, dataIn);
    QFETCH(bool, storedSet);
    QFETCH(QString, read);
    Fixture f;
    QTemporaryDir program, home;
    const QHash<QString, QString> folders{{QStringLiteral("stored"), f.data.path()},
                                          {QStringLiteral("program"), program.path()},
                                          {QStringLiteral("own"), home.filePath(QStringLiteral("ヨミカネ"))}};
    f.st.OwnDataFolder = folders[QStringLiteral("own")];
    // The program's folder always holds a text file that is no data file.
    QVERIFY(writeDataFile(program.filePath("readme.txt"), {}, false));
    if (!dataIn.isEmpty())
        QVERIFY(writeDataFile(folders[dataIn] + QStringLiteral("/家族.txt"),
                              {person(QStringLiteral("山田"), {"1970", "1", "10", "3", "1"})}));
    if (storedSet)
        f.write("settei", "datapath", f.data.path());
    RunCycle::LoadStartupSettings(f.st, program.path() + "/", QString());
    QCOMPARE(f.st.AppDir, folders[read]);
    QCOMPARE(RunCycle::ProgramPath(f.st), program.filePath(QStringLiteral("ヨミカネ")));
    RunCycle::Mein1(f.st, RunMode::Startup);
    QCOMPARE(f.st.DataFolderError, 0);
    const QString list = f.st.List.join('\n');
    QCOMPARE(list.contains(QStringLiteral(",家族.txt,山田")), dataIn == read);
    // Without data files the help names the folder to put them in.
    if (dataIn != read)
        QVERIFY2(list.contains(QStringLiteral("「") + platform::ShownPath(folders[read]) + QStringLiteral("」内に")),
                 qPrintable(list));
    // The folder is the user's own only where it has to be: made then.
    QCOMPARE(QFileInfo::exists(folders[QStringLiteral("own")]), read == QLatin1String("own"));
}

void TestRunCycle::dataFilesOfAFolder()
{
    // By name, "*.txt" in any case, hidden files and folders left out; a
    // name in Shift_JIS is listed by its text and its file is read.
    Fixture f;
    disk::Folder dir;
    const QStringList record{person(QStringLiteral("山田"), {"1970", "1", "10", "3", "1"})};
    for (const char *name : {"b.txt", "A.TXT", ".hidden.txt", "notes.dat", "x.txt.bak"})
        QVERIFY(writeDataFileAt(dir.bytes() + name, {}));
    QVERIFY(writeDataFileAt(dir.bytes() + disk::kFamilySjis, record));
    QVERIFY(::mkdir((dir.bytes() + "folder.txt").constData(), 0700) == 0);
    int error = -1;
    QCOMPARE(M4Fairu::ListDataFiles(dir.path(), error), (QStringList{"A.TXT", "b.txt", QStringLiteral("家族.txt")}));
    QCOMPARE(error, 0);

    RunCycle::LoadStartupSettings(f.st, dir.path(), dir.path());
    RunCycle::Mein1(f.st, RunMode::Startup);
    QCOMPARE(f.st.FileCount, 3);
    QCOMPARE(f.st.RecordCount, 1);
    QVERIFY(f.st.List.join('\n').contains(QStringLiteral(",家族.txt,山田")));
}

// A data folder that cannot be read is no folder without data files: the
// list says so and why in place of the no-data help, even when the option
// asks for silence with nothing to show. A folder gone stands in for one
// without the right to read it, which root would read all the same.
void TestRunCycle::unreadableDataFolderIsSaidSo()
{
    Fixture f;
    f.write("settei", "nodatahyouji", "1");
    const QString folder = f.data.path();
    QVERIFY(f.data.remove());
    QCOMPARE(int(f.start().outcome), int(RunCycle::Outcome::Show));
    const QString fault = QStringLiteral(" ※データのフォルダ「%1」を読めません: %2")
                              .arg(folder, QString::fromLocal8Bit(std::strerror(ENOENT)));
    QVERIFY2(f.st.List.contains(fault), qPrintable(f.st.List.join('\n')));
    QVERIFY(!f.st.List.contains(QStringLiteral(" ※データファイルが見つかりません。")));
}

// What a start read from the settings, in words that tell one field from another.
QStringList readsOf(const RunState &st)
{
    return {QStringLiteral("top %1, left %2, width %3").arg(st.Top).arg(st.Left).arg(st.Width),
            QStringLiteral("options %1%2%3%4%5")
                .arg(st.Options[0])
                .arg(st.Options[1])
                .arg(st.Options[2])
                .arg(st.Options[3])
                .arg(st.Options[4]),
            QStringLiteral("sound rule %1, window %2").arg(st.SoundChoice).arg(st.InstanceNo),
            QStringLiteral("previous start %1, test year %2").arg(st.PrevStartDay).arg(st.TestYear),
            QStringLiteral("run date %1-%2-%3").arg(st.RunYear).arg(st.RunMonth).arg(st.RunDay)};
}

// Every setting the shutdown writes, as it stands in the store.
QStringList storedAfterShutdown(Fixture &f)
{
    RunCycle::SaveShutdownSettings(f.st, {f.st.Top, f.st.Left, f.st.Width, false});
    QStringList stored;
    for (const Setting s : {Setting::Top, Setting::Left, Setting::Width, Setting::NoDataHide, Setting::PlaySound,
                            Setting::ShowHolidays, Setting::AutoExit, Setting::SoundRule, Setting::PrevYear,
                            Setting::PrevMonth, Setting::PrevDay, Setting::Instance})
        stored << RowOf(s).key + QLatin1Char('=') + f.read(RowOf(s).section, RowOf(s).key);
    return stored;
}

void TestRunCycle::damagedStoredNumberReadsAsItsDefault_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    // The window's place in twips: negative is a screen to the left or above.
    QTest::newRow("place: text") << "saizu" << "top" << "abc";
    QTest::newRow("place: empty") << "saizu" << "left" << "";
    QTest::newRow("place: too large") << "saizu" << "top" << "99999999999";
    QTest::newRow("place: too far below 0") << "saizu" << "left" << "-99999999999";
    QTest::newRow("width: text") << "saizu" << "width" << "wide";
    QTest::newRow("width: empty") << "saizu" << "width" << "";
    QTest::newRow("width: too large") << "saizu" << "width" << "99999999999";
    QTest::newRow("width: negative") << "saizu" << "width" << "-100";
    QTest::newRow("option: text") << "settei" << "saijituh" << "yes";
    QTest::newRow("option: empty") << "settei" << "ongaku" << "";
    QTest::newRow("option: too large") << "settei" << "jidousyuryou" << "99999";
    QTest::newRow("sound rule: text") << "settei" << "ongaku3" << "loud";
    QTest::newRow("sound rule: empty") << "settei" << "ongaku3" << "";
    QTest::newRow("sound rule: too large") << "settei" << "ongaku3" << "99999";
    QTest::newRow("sound rule: past the four of the menu") << "settei" << "ongaku3" << "4";
    QTest::newRow("sound rule: negative") << "settei" << "ongaku3" << "-1";
    QTest::newRow("count of windows: text") << "jyufukuKidou" << "bango" << "abc";
    QTest::newRow("count of windows: empty") << "jyufukuKidou" << "bango" << "";
    QTest::newRow("count of windows: too large") << "jyufukuKidou" << "bango" << "40000";
    QTest::newRow("count of windows: negative") << "jyufukuKidou" << "bango" << "-3";
    QTest::newRow("previous start: text") << "zenkaiKidou" << "snen" << "abc";
    QTest::newRow("previous start: too large") << "zenkaiKidou" << "stuki" << "99999";
    QTest::newRow("test date: text") << "tannyugamen" << "e" << "abc";
    QTest::newRow("test date: too large") << "tannyugamen" << "e" << "99999";
}

// A value of the store that cannot be read as its field reads as that
// field's default, without a word, and the shutdown stores the default back:
// the start and its shutdown are those of a store without the value.
void TestRunCycle::damagedStoredNumberReadsAsItsDefault()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    const QStringList records{person("X", {"1970", "1", "10", "3", "1"})};
    Fixture clean;
    QVERIFY(writeDataFile(clean.data.filePath("x.txt"), records));
    QCOMPARE(int(clean.start().outcome), int(RunCycle::Outcome::Show));
    Fixture damaged;
    QVERIFY(writeDataFile(damaged.data.filePath("x.txt"), records));
    damaged.write(section, key, stored);
    const RunCycle::RunResult r = damaged.start();
    QCOMPARE(r.ErrorText, QString());
    QCOMPARE(int(r.outcome), int(RunCycle::Outcome::Show));
    QCOMPARE(readsOf(damaged.st), readsOf(clean.st));
    QCOMPARE(damaged.st.List, clean.st.List);
    QCOMPARE(storedAfterShutdown(damaged), storedAfterShutdown(clean));
}

void TestRunCycle::testDateIsUsedOnce()
{
    Fixture f(QDate(2026, 12, 16));
    f.write("tannyugamen", "e", "2004");
    f.write("tannyugamen", "m", "2");
    f.write("tannyugamen", "d", "29");
    f.write("settei", "nodatahyouji", "1");
    f.write("zenkaiKidou", "snen", "2026");
    f.write("zenkaiKidou", "stuki", "12");
    f.write("zenkaiKidou", "shi", "1");
    // Shown although nothing matches: the editor asked for it.
    QCOMPARE(int(f.start().outcome), int(RunCycle::Outcome::Show));
    QCOMPARE(f.st.List.first(), QStringLiteral("●●　2004年 2月 29日 日曜日　●●"));
    QCOMPARE(f.read("tannyugamen", "e"), QStringLiteral("0"));
    QCOMPARE(RunCycle::TestStatisticsText(f.st),
             "パス    " + f.data.path() + "\rテキストファイル数  0\rルカモファイル数  0\rルカモデータ数  0\r該当データ数  0");
    RunCycle::SaveShutdownSettings(f.st, {840, 1215, 6690, false});
    QCOMPARE(f.read("zenkaiKidou", "shi"), QStringLiteral("1")); // left as it was
    QCOMPARE(f.read("tannyugamen", "ktpath"), f.data.path() + "/ヨミカネ");

    // The next start lists the real date again (and, with nothing to show
    // and the option on, stays silent).
    RunState next;
    next.Store = f.st.Store;
    next.Clock.fixed = QDate(2026, 12, 16);
    RunCycle::LoadStartupSettings(next, f.data.path(), f.data.path());
    QCOMPARE(int(RunCycle::Mein1(next, RunMode::Startup).outcome), int(RunCycle::Outcome::Close));
    QCOMPARE(next.RunYear, int16_t(2026));
}

void TestRunCycle::secondWindowIsOffsetAndKeepsThePosition()
{
    Fixture f;
    f.write("jyufukuKidou", "bango", "1");
    f.write("saizu", "top", "1000");
    f.write("saizu", "left", "2000");
    f.write("saizu", "width", "7000");
    QCOMPARE(int(f.start().outcome), int(RunCycle::Outcome::Show));
    QCOMPARE(f.st.Top, 1500.0);
    QCOMPARE(f.st.Left, 2500.0);
    QCOMPARE(f.st.Width, 7000.0);
    QCOMPARE(f.st.InstanceNo, int16_t(1));
    QCOMPARE(f.read("jyufukuKidou", "bango"), QStringLiteral("2"));
    RunCycle::SaveShutdownSettings(f.st, {1500, 2500, 7200, false});
    QCOMPARE(f.read("saizu", "top"), QStringLiteral("1000"));
    QCOMPARE(f.read("saizu", "left"), QStringLiteral("2000"));
    QCOMPARE(f.read("saizu", "width"), QStringLiteral("7200"));
    QCOMPARE(f.read("jyufukuKidou", "bango"), QStringLiteral("0"));
}

void TestRunCycle::silentCloseStillStoresThePreviousStart()
{
    Fixture f(QDate(2026, 12, 16));
    f.write("settei", "nodatahyouji", "1");
    f.write("zenkaiKidou", "snen", "2026");
    f.write("zenkaiKidou", "stuki", "12");
    f.write("zenkaiKidou", "shi", "15");
    const RunCycle::RunResult r = f.start();
    QCOMPARE(int(r.outcome), int(RunCycle::Outcome::Close));
    QVERIFY(f.st.List.isEmpty());
    QCOMPARE(f.read("jyufukuKidou", "bango"), QStringLiteral("(absent)"));
    RunCycle::SaveShutdownSettings(f.st, {f.st.Top, f.st.Left, f.st.Width, false});
    QCOMPARE(f.read("zenkaiKidou", "shi"), QStringLiteral("16"));
    QCOMPARE(f.read("jyufukuKidou", "bango"), QStringLiteral("0"));
    QCOMPARE(f.read("settei", "nodatahyouji"), QStringLiteral("1"));
}

void TestRunCycle::deleteOnExitLeavesNothing()
{
    Fixture f;
    f.start();
    RunCycle::SaveShutdownSettings(f.st, {840, 1215, 6690, true});
    for (const char *key : {"width", "top", "left"})
        QCOMPARE(f.read("saizu", key), QStringLiteral("(absent)"));
    QCOMPARE(f.read("tannyugamen", "ktpath"), QStringLiteral("(absent)"));
    QCOMPARE(f.read("zenkaiKidou", "snen"), QStringLiteral("(absent)"));
}

void TestRunCycle::pastWeekTwice()
{
    Fixture f(QDate(2003, 1, 10));
    QVERIFY(writeDataFile(f.data.filePath("x.txt"), {person("X", {"?", "12", "28", "0", "1"})}));
    f.start();
    auto headings = [&] {
        QStringList h;
        for (const QString &l : std::as_const(f.st.List))
            if (l.startsWith(QStringLiteral("■■")))
                h << l.mid(3, l.indexOf(QStringLiteral("日 ")) - 2);
        f.st.List.clear();
        return h;
    };
    headings();
    QCOMPARE(int(RunCycle::ShowPastWeek(f.st).outcome), int(RunCycle::Outcome::Show));
    QCOMPARE(headings(), (QStringList{"2003年 1月 9日", "2003年 1月 8日", "2003年 1月 7日", "2003年 1月 6日",
                                      "2003年 1月 5日", "2003年 1月 4日", "2003年 1月 3日"}));
    RunCycle::ShowPastWeek(f.st);
    const QStringList list = f.st.List;
    QCOMPARE(headings(), (QStringList{"2003年 1月 2日", "2003年 1月 1日", "2002年 12月 31日", "2002年 12月 30日",
                                      "2002年 12月 29日", "2002年 12月 28日", "2002年 12月 27日"}));
    // A holiday line carries the file read last by an earlier scan.
    QVERIFY(list.contains(QStringLiteral("元日") + QString(30, QChar(0x3000)) + ",x.txt,元日"));
    // The birthday on 28 December is listed on its day; the first scan's
    // counters keep their start-up values.
    QVERIFY(list.contains("X" + QString(15, ' ') + "     　　誕生日" + QString(20, QChar(0x3000)) + ",x.txt,X"));
    QCOMPARE(f.st.RecordCount, 1);
    QCOMPARE(f.st.ScanNumber, int16_t(15));
}

void TestRunCycle::conflictCopy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("copy");
    QTest::newRow("a data file") << QStringLiteral("家族.txt") << false;
    QTest::newRow("sync-conflict with its date, time and device")
        << QStringLiteral("家族.sync-conflict-20261201-101500-ABCDEF7.txt") << true;
    QTest::newRow("conflicted copy with its date") << QStringLiteral("家族 (conflicted copy 2026-12-01).txt") << true;
    QTest::newRow("someone's conflicted copy") << QStringLiteral("家族 (Hanako's conflicted copy 2026-12-01).txt")
                                                << true;
    QTest::newRow("conflicted copy with a time, upper case ending")
        << QStringLiteral("家族 (conflicted copy 2026-12-01 101500).TXT") << true;
    QTest::newRow("a name that only speaks of a conflict") << QStringLiteral("conflicted copy notes.txt") << false;
    QTest::newRow("sync-conflict without its date") << QStringLiteral("家族.sync-conflict.txt") << false;
}

void TestRunCycle::conflictCopy()
{
    QFETCH(QString, name);
    QFETCH(bool, copy);
    QCOMPARE(M4Fairu::IsConflictCopy(name), copy);
}

QTEST_GUILESS_MAIN(TestRunCycle)
#include "tst_runcycle.moc"
