/*
 * Checks Module2's path, naming, settings, focus and command line functions, which all work on the
 * services object sv of a Fixture. Each test function builds its own Fixture, and the expected
 * values count on its settings starting out empty. Most results are checked twice: by what the
 * function returns, and by what it left behind in settings, in focusRequest or on the disk. Tests
 * that make several calls on one Fixture do so because the later call depends on what the earlier
 * one stored.
 */
#include <QTest>

#include "AnsiText.h"
#include "DataText.h"
#include "DiskFixture.h"
#include "ServicesFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using Module2::kApp;
using Module2::kSection;

// Qt Test runs the private slots and pairs a test with its rows by name: FMSS runs once for each
// row of FMSS_data. Renaming one of a pair without the other leaves the test without its columns,
// and QFETCH then fails.
class TestServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void FMSS_data();
    void FMSS();
    void FmSaku_data();
    void FmSaku();
    void FmSakuCountsOnAtEveryCall();
    void foldersDefaultToTheDataFolder_data();
    void foldersDefaultToTheDataFolder();
    void foldersComeBackAfterExit();
    void versionAndRevisionMessage();
    void settingsOfBothApplicationsWrittenAtOnce();
    void sousaKoku_data();
    void sousaKoku();
    void CMkidou_data();
    void CMkidou();
};

// Mode 1 gives the folder with its closing separator, mode 2 the file name after it, and mode 0
// the path itself closed by a separator. The separator added follows the path: a backslash for
// C:\a, a slash for /home/u.
void TestServices::FMSS_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("result");
    QTest::newRow("folder of a Windows path") << u"C:\\a\\b.txt"_s << 1 << u"C:\\a\\"_s;
    QTest::newRow("file of a Windows path") << u"C:\\a\\b.txt"_s << 2 << u"b.txt"_s;
    QTest::newRow("closing backslash added") << u"C:\\a"_s << 0 << u"C:\\a\\"_s;
    QTest::newRow("closing backslash kept") << u"C:\\a\\"_s << 0 << u"C:\\a\\"_s;
    QTest::newRow("folder of a slash path") << u"/home/u/データ.txt"_s << 1 << u"/home/u/"_s;
    QTest::newRow("file of a slash path") << u"/home/u/データ.txt"_s << 2 << u"データ.txt"_s;
    QTest::newRow("closing slash added") << u"/home/u"_s << 0 << u"/home/u/"_s;
    QTest::newRow("closing slash kept") << u"/home/u/"_s << 0 << u"/home/u/"_s;
    QTest::newRow("mixed separators split at the last") << u"C:/a\\b/c.txt"_s << 1 << u"C:/a\\b/"_s;
    // QCOMPARE takes a null and an empty QString as equal, so this and the other QString() results
    // ask for no text, not for a null string.
    QTest::newRow("no separator has no folder") << u"b.txt"_s << 1 << QString();
    QTest::newRow("no separator is all file") << u"b.txt"_s << 2 << u"b.txt"_s;
    QTest::newRow("a folder path has no file") << u"C:\\a\\"_s << 2 << QString();
    // Nothing is added to an empty path; a lone separator would turn it into the root folder.
    QTest::newRow("empty path") << QString() << 0 << QString();
    QTest::newRow("unknown mode") << u"C:\\a\\b.txt"_s << 3 << QString();
}

void TestServices::FMSS()
{
    QFETCH(QString, path);
    QFETCH(int, mode);
    QFETCH(QString, result);
    Fixture f;
    // The mode travels as an int and is cast only here, so that the row with 3 can pass a value
    // outside the modes in use.
    QCOMPARE(Module2::FMSS(f.sv, path, static_cast<Module2::PathPart>(mode)), result);
}

// The setting fileNo holds the last number given out. A call adds one, writes it with three digits
// into the name and stores it without padding: 41 gives _rkm042 and leaves 42.
void TestServices::FmSaku_data()
{
    QTest::addColumn<QString>("stored"); // null: nothing stored yet
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("first name") << QString() << u"C:\\d\\A3_rkm001"_s << u"1"_s;
    QTest::newRow("counter in the middle") << u"41"_s << u"C:\\d\\A3_rkm042"_s << u"42"_s;
    QTest::newRow("three digits") << u"122"_s << u"C:\\d\\A3_rkm123"_s << u"123"_s;
    // 999 is the last number three digits can hold. The name gets 000 and the setting a plain 0,
    // so the two differ in form but not in value.
    QTest::newRow("999 wraps to 000") << u"999"_s << u"C:\\d\\A3_rkm000"_s << u"0"_s;
    QTest::newRow("unreadable counter starts again") << u"abc"_s << u"C:\\d\\A3_rkm001"_s << u"1"_s;
    QTest::newRow("counter beyond 16 bits starts again") << u"99999"_s << u"C:\\d\\A3_rkm001"_s << u"1"_s;
    // 5000 fits in 16 bits, so a check for overflow alone would let it through and count on to
    // 5001, a name with four digits.
    QTest::newRow("counter past 999 starts again") << u"5000"_s << u"C:\\d\\A3_rkm001"_s << u"1"_s;
}

void TestServices::FmSaku()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QFETCH(QString, storedAfter);
    Fixture f;
    // The test is for null and not for empty, as null is what the first row uses to say that the
    // setting is not there at all.
    if (!stored.isNull())
        f.sv.settings.Write(kApp, kSection, u"fileNo"_s, stored);
    QCOMPARE(Module2::FmSaku(f.sv, u"C:\\d\\"_s, u"A3"_s), name);
    QCOMPARE(f.sv.settings.Read(kApp, kSection, u"fileNo"_s, QString()), storedAfter);
}

// One counter serves all names: the third call passes another folder and person and still gets
// 003. Folder, name and number are simply joined, so the folder must come with its closing
// separator, and empty parts leave _rkm003.
void TestServices::FmSakuCountsOnAtEveryCall()
{
    Fixture f;
    QCOMPARE(Module2::FmSaku(f.sv, u"/d/"_s, u"山田12"_s), u"/d/山田12_rkm001"_s);
    QCOMPARE(Module2::FmSaku(f.sv, u"/d/"_s, u"山田12"_s), u"/d/山田12_rkm002"_s);
    QCOMPARE(Module2::FmSaku(f.sv, QString(), QString()), u"_rkm003"_s);
}

void TestServices::foldersDefaultToTheDataFolder_data()
{
    // Where a data file is ("program": the editor's folder, "notifier": the
    // folder the notifier last stored as its own, or none), whether the
    // notifier's data folder is set, and where the dialogs start: "stored",
    // "program", "notifier" or "own" (~/ヨミカネ).
    QTest::addColumn<QString>("dataIn");
    QTest::addColumn<bool>("notifierStored");
    QTest::addColumn<bool>("storedSet");
    QTest::addColumn<QString>("start");
    // The data file lies in the program's folder, yet the stored folder wins, so the setting is
    // asked before any folder is searched for data.
    QTest::newRow("setting set") << "program" << false << true << "stored";
    QTest::newRow("program folder with data files") << "program" << false << false << "program";
    QTest::newRow("notifier's folder with data files") << "notifier" << true << false << "notifier";
    // Once the notifier has a folder stored, data beside the editor no longer counts. The
    // notifier's folder is empty here, which leaves the user's own folder.
    QTest::newRow("data beside the editor, the notifier elsewhere") << "program" << true << false << "own";
    QTest::newRow("neither") << "" << false << false << "own";
}

void TestServices::foldersDefaultToTheDataFolder()
{
    QFETCH(QString, dataIn);
    QFETCH(bool, notifierStored);
    QFETCH(bool, storedSet);
    QFETCH(QString, start);
    Fixture f;
    QTemporaryDir program, notifier, stored;
    // Turns the words of the rows into the folders of this run, whose temporary paths are not
    // known when the rows are built.
    const QHash<QString, QString> folders{{u"program"_s, program.path()},
                                          {u"notifier"_s, notifier.path()},
                                          {u"stored"_s, stored.path()},
                                          {u"own"_s, f.sv.ownDataFolder}};
    if (!dataIn.isEmpty()) {
        // The header line alone is enough to make this a data file. The QFile lives only in this
        // block, so it is closed and its bytes are written out before pasuY looks at the folder.
        QFile file(folders[dataIn] + u"/家族.txt"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(platform::AnsiText::Encode(platform::kDataFileHeader) + "\r\n");
    }
    // The notifier's setting is the path of an entry inside its folder, not the folder; the
    // expected start is the folder part. No such entry exists on the disk.
    if (notifierStored)
        f.sv.settings.Write(u"Yomikane"_s, u"tannyugamen"_s, u"ktpath"_s, notifier.filePath(u"ヨミカネ"_s));
    if (storedSet)
        f.sv.settings.Write(u"Yomikane"_s, u"settei"_s, u"datapath"_s, stored.path());
    // The first three paths start with a marker that pasuY has to replace, while the fourth has to
    // come through unchanged.
    Module2::PathSet Paths{u"x"_s, u"x"_s, u"x"_s, u"current"_s};
    Module2::pasuY(f.sv, Paths, program.path());
    QCOMPARE(Paths[0], program.path() + u"/"_s);
    QCOMPARE(Paths[1], folders[start] + u"/"_s);
    QCOMPARE(Paths[2], folders[start] + u"/"_s);
    QCOMPARE(Paths[3], u"current"_s);
    // The own folder is made only when the dialogs start there; in the other rows it must not
    // appear as a side effect.
    QCOMPARE(QFileInfo::exists(f.sv.ownDataFolder), start == u"own"_s);
    QVERIFY(f.reports.isEmpty());
}

// pasuK stores at exit what pasuY reads at the next start. Only the two dialog folders come back:
// the program folder is taken from the argument, since the program may have moved, and the fourth
// path is not restored.
void TestServices::foldersComeBackAfterExit()
{
    Fixture f;
    const Module2::PathSet atExit{u"/opt/rkm/"_s, u"/home/u/開く/"_s, u"/home/u/保存/"_s, u"/tmp/"_s};
    Module2::pasuK(f.sv, atExit);
    QCOMPARE(f.sv.settings.Read(kApp, kSection, u"path"_s, QString()), u"/opt/rkm/"_s);

    Module2::PathSet Paths;
    Module2::pasuY(f.sv, Paths, u"/usr/lib/rkm"_s);
    QCOMPARE(Paths[0], u"/usr/lib/rkm/"_s);
    QCOMPARE(Paths[1], u"/home/u/開く/"_s);
    QCOMPARE(Paths[2], u"/home/u/保存/"_s);
    QCOMPARE(Paths[3], QString());
}

void TestServices::versionAndRevisionMessage()
{
    Fixture f;
    Module3::ProgramInfo program;
    program.Major = 2;
    program.Minor = 5;
    program.Revision = 24;
    Module2::stnJouhou(f.sv, program);
    QCOMPARE(f.sv.settings.Read(kApp, kSection, u"Major"_s, QString()), u"2"_s);
    QCOMPARE(f.sv.settings.Read(kApp, kSection, u"Minor"_s, QString()), u"5"_s);
    QCOMPARE(f.sv.settings.Read(kApp, kSection, u"Revision"_s, QString()), u"24"_s);

    // The message is looked up under the revision number as key. The "24" stored above is the
    // value of the key Revision, so it must not be found here.
    QCOMPARE(Module2::mbmeaae(f.sv, 24), QString());
    f.sv.settings.Write(kApp, kSection, u"24"_s, u"新しい版です。"_s);
    QCOMPARE(Module2::mbmeaae(f.sv, 24), u"新しい版です。"_s);
    QCOMPARE(Module2::mbmeaae(f.sv, 25), QString());
}

// Values of the editor and of the notifier in one call: each goes to its
// own application's file, and what either file held before stays.
void TestServices::settingsOfBothApplicationsWrittenAtOnce()
{
    using Module2::Setting;
    Fixture f;
    // One value in each file beforehand: if the joint write replaced a file instead of adding to
    // it, 7 or 3 would be gone below.
    Module2::WriteSetting(f.sv, Setting::FileNo, u"7"_s);
    Module2::WriteSetting(f.sv, Setting::TestDay, u"3"_s);
    // The two applications alternate in the list, so the values have to be sorted by application;
    // splitting the list at one point would not do.
    Module2::WriteSettings(f.sv, {{Setting::Major, u"2"_s},
                                  {Setting::TestYear, u"2026"_s},
                                  {Setting::Minor, u"5"_s},
                                  {Setting::TestMonth, u"12"_s}});
    QCOMPARE(Module2::ReadSetting(f.sv, Setting::Major), u"2"_s);
    QCOMPARE(Module2::ReadSetting(f.sv, Setting::Minor), u"5"_s);
    QCOMPARE(Module2::ReadSetting(f.sv, Setting::TestYear), u"2026"_s);
    QCOMPARE(Module2::ReadSetting(f.sv, Setting::TestMonth), u"12"_s);
    QCOMPARE(Module2::ReadSetting(f.sv, Setting::FileNo), u"7"_s);
    QCOMPARE(Module2::ReadSetting(f.sv, Setting::TestDay), u"3"_s);
    const QString notifier = Module2::kNotifierApp.toString();
    // These reads go past ReadSetting. If writing and reading agreed on the same wrong file, the
    // comparisons above would still pass. The default "(absent)" tells a missing key from an empty
    // value.
    QCOMPARE(f.sv.settings.Read(notifier, u"tannyugamen"_s, u"e"_s, u"(absent)"_s), u"2026"_s);
    QCOMPARE(f.sv.settings.Read(kApp, kSection, u"Major"_s, u"(absent)"_s), u"2"_s);
    QCOMPARE(f.sv.settings.Read(kApp, u"tannyugamen"_s, u"e"_s, u"(absent)"_s), u"(absent)"_s);
    QCOMPARE(f.sv.settings.Read(notifier, kSection, u"Major"_s, u"(absent)"_s), u"(absent)"_s);
}

// Kinds 1 to 3 can get the focus back, 0 and 4 cannot. Index 0 is a real control, so the index
// cannot serve to say that nothing was remembered.
void TestServices::sousaKoku_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("focusBack");
    QTest::newRow("main window text box") << 1 << 4 << true;
    QTest::newRow("settings window text box") << 2 << 0 << true;
    QTest::newRow("main window combo box") << 3 << 11 << true;
    QTest::newRow("no control") << 0 << 0 << false;
    QTest::newRow("unknown kind") << 4 << 1 << false;
}

void TestServices::sousaKoku()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(bool, focusBack);
    Fixture f;
    Module2::sousaKoku(f.sv, Module2::FocusMode::Remember, int16_t(kind), int16_t(index));
    // Remembering must not move the focus by itself; a request appears only with Restore.
    QVERIFY(!f.sv.focusRequest);
    // The control of the restore call's own arguments does not matter.
    Module2::sousaKoku(f.sv, Module2::FocusMode::Restore, 2, 7);
    // A failed QCOMPARE leaves the function, so the request is read below only when it is known to
    // be there.
    QCOMPARE(f.sv.focusRequest.has_value(), focusBack);
    if (focusBack) {
        QCOMPARE(int(f.sv.focusRequest->kind), kind);
        QCOMPARE(int(f.sv.focusRequest->index), index);
    }
}

void TestServices::CMkidou_data()
{
    // %F an existing data file, %S one whose name is in Shift_JIS on the disk, %M a missing one
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("search");
    QTest::newRow("file and name") << u"%F,山田 太郎"_s << u"%F"_s << u"山田 太郎"_s << true << true;
    QTest::newRow("file alone") << u"%F"_s << u"%F"_s << QString() << true << false;
    QTest::newRow("file named in Shift_JIS") << u"%S,A"_s << u"%S"_s << u"A"_s << true << true;
    QTest::newRow("file and an empty name") << u"%F,"_s << u"%F"_s << QString() << true << false;
    // Opening depends on the file being there, searching only on a path and a name being given.
    QTest::newRow("a missing file still searches") << u"%M,A"_s << u"%M"_s << u"A"_s << false << true;
    QTest::newRow("a comma and a name does nothing") << u",A"_s << QString() << u"A"_s << false << false;
    QTest::newRow("items after the name are ignored") << u"%F,A,B"_s << u"%F"_s << u"A"_s << true << true;
    QTest::newRow("empty command line") << QString() << QString() << QString() << false << false;
}

void TestServices::CMkidou()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(bool, open);
    QFETCH(bool, search);
    Fixture f;
    const QString existing = f.dir.filePath(u"データ 1.txt"_s);
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // On the disk the name is Shift_JIS bytes, while the command line gives it as text. The file
    // must be found all the same, and the returned path stays as it was given.
    disk::Folder sjisDir;
    QVERIFY(disk::writeAt(sjisDir.bytes() + disk::kFamilySjis, {}));
    const QString sjis = sjisDir.filePath(u"家族.txt"_s);
    const QString missing = f.dir.filePath(u"無い.txt"_s);
    // Takes the string by value because replace changes it in place. It fills both the command
    // line and the expected path, so the two always name the same file.
    auto fill = [&](QString s) {
        return s.replace(u"%F"_s, existing).replace(u"%S"_s, sjis).replace(u"%M"_s, missing);
    };

    const Module2::StartRequest r = Module2::CMkidou(f.sv, fill(commandLine));
    QCOMPARE(r.path, fill(path));
    QCOMPARE(r.name, name);
    QCOMPARE(r.open, open);
    QCOMPARE(r.search, search);
}

// The moc file has to be included below because the Q_OBJECT class is declared in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
