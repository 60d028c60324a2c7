// The commands of the ファイル menu and the unsaved-changes question, run
// over a store with a stand-in that answers the questions and file dialogs.

#include "AnsiText.h"
#include "DataFile.h"
#include "DataText.h"
#include "DiskFixture.h"
#include "FileCommands.h"
#include "History.h"
#include "RecordingDialogs.h"
#include "StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace editor;
using fixture::Row;

namespace {

// The title expected on the questions and messages of the commands.
const QString kCaption = QStringLiteral("「ルカモ」「ヨミカネ」用入力");

// A store listing the named people, its data changed since the last save
// when there are any.
void fill(RecordStore &s, const QStringList &people)
{
    for (const QString &name : people)
        fixture::add(s, fixture::person(name, Row{"1970", "1", "10", "3", "", "1"}));
    // Set outright after the records are in, so the mark does not depend on what adding them did
    // to it.
    s.Modified = people.isEmpty() ? 0 : 1;
}

// Reads a saved file back with the editor's own reader and keeps the names in file order. The save
// tests therefore check that the file can be opened again, not its bytes.
QStringList namesInFile(const QString &path)
{
    QStringList n;
    for (const RecordData &d : HFYomi(path))
        n.append(d.name);
    return n;
}

// Services, a store of the people with unsaved changes, a folder to save
// into and the stand-in for the dialogs.
struct Desk {
    fixture::Services f;
    // The folder and what was saved into it are deleted together with the Desk.
    QTemporaryDir dir;
    RecordStore s;
    RecordingDialogs d;

    explicit Desk(const QStringList &people) { fill(s, people); }
    // The entries of Paths end with a slash, since a file name is appended to them directly:
    // /data/ and a.txt make /data/a.txt.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString file(const QString &name) const { return dir.filePath(name); }
    // Command 0 saves to the current file, 1 asks for a name first, and 2 saves the selected lines
    // to a file that is asked for.
    bool save(int command) { return Hozon4(f.sv, s, d, static_cast<int16_t>(command)); }
};

// Everything an open or 新規作成 may change: the records, the list, the
// history, the unsaved-changes mark, the current file and the folders.
QStringList state(const RecordStore &s)
{
    // The snapshot is a flat list of strings, so two states can be compared in one QCOMPARE. Take
    // it after the last preparation of the store, or the preparation itself shows up as a
    // difference.
    QStringList st{QString::number(s.RecCount), QString::number(s.ListCount), QString::number(s.Modified),
                   s.CurFileName, QString::number(s.HistPos)};
    for (const QString &path : s.Paths)
        st.append(path);
    // Index RecCount is read too: with RecCount 2 the loop covers 0, 1 and 2.
    for (int32_t r = 0; r <= s.RecCount; ++r)
        st.append(RecName(s, r));
    st += ListLines(s);
    // Goes over every history slot, not just up to HistPos, so steps that could still be redone
    // are compared as well. A slot becomes its label, a colon and the numbers of its map.
    for (int slot = 0; slot < HistSlots; ++slot) {
        QString snap = s.HistLabel[slot] + QLatin1Char(':');
        for (int32_t p = 0; p < s.HistCount[slot]; ++p)
            snap += QString::number(s.HistMap[slot][p]) + QLatin1Char(' ');
        st.append(snap);
    }
    return st;
}

// A store listing the named people one step at a time, with the undo
// history of those steps, a current file and unsaved changes.
void edited(RecordStore &s, const QStringList &people)
{
    for (const QString &name : people) {
        fixture::add(s, fixture::person(name, Row{"1970", "1", "10", "3", "", "1"}));
        // One history step per person, taken after the record is added, so that undoing goes back
        // person by person.
        HSmsKM(s, StepAdd);
    }
    s.CurFileName = QStringLiteral("mine.txt");
    // Four different folders, so that a command which reads or sets the wrong one is found out.
    // Index 0 is the program, 1 the folder last opened from, 2 the one last saved to and 3 that of
    // the current file.
    s.Paths = {QStringLiteral("/program/"), QStringLiteral("/opened/"), QStringLiteral("/saved/"),
               QStringLiteral("/current/")};
    s.Modified = 1;
}

// A data file of the named people, written by the editor's own writer.
QString writePeople(Module2::Services &sv, const QString &path, const QStringList &people)
{
    // A store of its own, so that writing the file leaves the store under test and its history
    // alone.
    RecordStore w;
    for (const QString &name : people)
        fixture::add(w, fixture::person(name, Row{"1980", "2", "3", "0", "", "0"}));
    // An empty path tells that the write failed. Handed to hiraku21 it would bring up the file
    // dialog, and the tests that expect none would fail there.
    return Hozon2(sv, w, path, false) ? path : QString();
}

const QString kNotFound = QStringLiteral("ファイルが見つかりません。");

// The first name matters: it begins the file name proposed when saving. Two people share a family
// name, so the names have to be compared whole.
const QStringList kFamily{QStringLiteral("山田 太郎"), QStringLiteral("山田 花子"), QStringLiteral("鈴木 一郎"),
                          QStringLiteral("佐藤 次郎"), QStringLiteral("田中 三郎")};

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keikoku01_data();
    void keikoku01();
    void saveToCurrentFileAsksNothing();
    void saveAskingProposesNumberedName_data();
    void saveAskingProposesNumberedName();
    void cancelledSaveChangesNothing();
    void selectedLinesSavedKeepCurrentFile();
    void existingFileAsksBeforeOverwrite_data();
    void existingFileAsksBeforeOverwrite();
    void failedSaveKeepsOldFileAndUnsavedMark_data();
    void failedSaveKeepsOldFileAndUnsavedMark();
    void openAsksAboutUnsavedChanges_data();
    void openAsksAboutUnsavedChanges();
    void refusedOrFailingFileChangesNothing_data();
    void refusedOrFailingFileChangesNothing();
    void mergeFollowsTheListAndUndoes();
    void openPastTheListLimitIsRefusedWithItsReason_data();
    void openPastTheListLimitIsRefusedWithItsReason();
    void openDialogAsksAgainForAMissingFile_data();
    void openDialogAsksAgainForAMissingFile();
    void saveAfterOpenWritesTheOpenedFile();
    void newDataAsksAboutUnsavedChanges_data();
    void newDataAsksAboutUnsavedChanges();
    void unmadeSaveKeepsTheData_data();
    void unmadeSaveKeepsTheData();
    void nameFromTheCommandLine_data();
    void nameFromTheCommandLine();
};

void TestFileCommands::keikoku01_data()
{
    QTest::addColumn<int>("modified");
    QTest::addColumn<QString>("curFileName");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text"); // empty: nothing asked
    // An answer is at hand, but the result is 0: with nothing changed the question is not put at
    // all.
    QTest::newRow("nothing changed") << 0 << QStringLiteral("a.txt") << 6 << 0 << QString();
    // 6 is はい, 7 いいえ and 2 キャンセル. Without a current file the question cannot name what would be
    // written over, so it has the shorter text.
    QTest::newRow("no current file, はい") << 1 << QString() << 6 << 6
                                         << QStringLiteral("データが変更されています。\r\n\r\n保存しますか?");
    QTest::newRow("current file named, いいえ")
        << 1 << QStringLiteral("a.txt") << 7 << 7
        << QStringLiteral("データが変更されています。\r\n\r\n/data/a.txtに上書き保存しますか?");
    QTest::newRow("current file named, キャンセル")
        << 1 << QStringLiteral("a.txt") << 2 << 2
        << QStringLiteral("データが変更されています。\r\n\r\n/data/a.txtに上書き保存しますか?");
}

void TestFileCommands::keikoku01()
{
    QFETCH(int, modified);
    QFETCH(QString, curFileName);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(QString, text);
    Desk k({kFamily[0]});
    k.s.Modified = static_cast<uint8_t>(modified);
    k.s.CurFileName = curFileName;
    k.s.Paths[3] = QStringLiteral("/data/");
    k.d.answers = {answer};

    // The result is the number of the button, or 0 when there was nothing to ask; the caller
    // decides what follows from it.
    QCOMPARE(Keikoku01(k.f.sv, k.s, k.d), result);
    QCOMPARE(k.d.questions.size(), text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        QCOMPARE(k.d.questions[0].title, kCaption);
        QCOMPARE(k.d.questions[0].text, text);
        QCOMPARE(k.d.questions[0].buttons, AskButtons::YesNoCancel);
        QCOMPARE(k.d.questions[0].icon, AskIcon::Warning);
    }
    QVERIFY(k.f.reports.isEmpty());
}

void TestFileCommands::saveToCurrentFileAsksNothing()
{
    Desk k(kFamily.mid(0, 2));
    // A real folder, because the path written to is this entry followed by CurFileName.
    k.s.Paths[3] = k.folder();
    k.s.CurFileName = QStringLiteral("家族.txt");

    QVERIFY(k.save(0));
    QVERIFY(k.d.fileAsks.isEmpty());
    QVERIFY(k.d.questions.isEmpty());
    QCOMPARE(namesInFile(k.file(QStringLiteral("家族.txt"))), kFamily.mid(0, 2));
    QCOMPARE(int(k.s.Modified), 0);
    QCOMPARE(k.s.CurFileName, QStringLiteral("家族.txt"));
    // A save to the current file also makes its folder the one last saved to.
    QCOMPARE(k.s.Paths[2], k.folder());
    // No name was proposed, so the counter of proposed names stays unused.
    QCOMPARE(Module2::ReadSetting(k.f.sv, Module2::Setting::FileNo, QStringLiteral("(absent)")),
             QStringLiteral("(absent)"));
    QVERIFY(k.f.reports.isEmpty());
}

void TestFileCommands::saveAskingProposesNumberedName_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("curFileName");
    QTest::newRow("名前を付けて保存") << 1 << QStringLiteral("old.txt");
    QTest::newRow("上書き保存 without a current file") << 0 << QString();
}

void TestFileCommands::saveAskingProposesNumberedName()
{
    QFETCH(int, command);
    QFETCH(QString, curFileName);
    Desk k(kFamily.mid(0, 3));
    QTemporaryDir chosen;
    const QString chosenFolder = chosen.path() + QLatin1Char('/');
    k.s.CurFileName = curFileName;
    // The proposal has to start in the folder last saved to. The current folder gets another
    // value, so that a mix-up of the two shows in the start path.
    k.s.Paths[2] = k.folder();
    k.s.Paths[3] = QStringLiteral("/current/");
    k.d.files = {chosenFolder + QStringLiteral("new.txt")};

    QVERIFY(k.save(command));
    QCOMPARE(k.d.fileAsks.size(), 1);
    QVERIFY(k.d.fileAsks[0].save);
    // The proposed name is made of the first person, the number of records and a running number:
    // 山田 太郎, 3 and 001.
    QCOMPARE(k.d.fileAsks[0].start, k.folder() + QStringLiteral("山田 太郎3_rkm001.txt"));
    QVERIFY2(k.d.fileAsks[0].filter.contains(QStringLiteral("*.txt")), qPrintable(k.d.fileAsks[0].filter));
    QCOMPARE(namesInFile(chosenFolder + QStringLiteral("new.txt")), kFamily.mid(0, 3));
    QCOMPARE(k.s.CurFileName, QStringLiteral("new.txt"));
    QCOMPARE(k.s.Paths[2], chosenFolder);
    // The chosen file becomes the current file, so both folders follow it: the one last saved to
    // and the current one.
    QCOMPARE(k.s.Paths[3], chosenFolder);
    QCOMPARE(int(k.s.Modified), 0);

    // The next proposal counts on, in the folder saved to last.
    fixture::add(k.s, fixture::person(kFamily[3]));
    // The single prepared file is used up, so this dialog is cancelled. With a fourth record the
    // proposal now says 4, and the running number has moved on to 002.
    QVERIFY(!k.save(1)); // cancelled
    QCOMPARE(k.d.fileAsks[1].start, chosenFolder + QStringLiteral("山田 太郎4_rkm002.txt"));
    QVERIFY(k.f.reports.isEmpty());
}

void TestFileCommands::cancelledSaveChangesNothing()
{
    Desk k(kFamily.mid(0, 2));
    k.s.CurFileName = QStringLiteral("a.txt");
    k.s.Paths[2] = k.folder();
    k.s.Paths[3] = QStringLiteral("/current/");
    // No file is chosen: the dialog is cancelled.

    QVERIFY(!k.save(1));
    QCOMPARE(k.d.fileAsks.size(), 1);
    QVERIFY(k.f.reports.isEmpty());
    QVERIFY(k.d.questions.isEmpty());
    QCOMPARE(int(k.s.Modified), 1);
    QCOMPARE(k.s.CurFileName, QStringLiteral("a.txt"));
    QCOMPARE(k.s.Paths[2], k.folder());
    QCOMPARE(k.s.Paths[3], QStringLiteral("/current/"));
    // Cancelling must not even leave an empty file behind.
    QVERIFY(QDir(k.dir.path()).entryList(QDir::Files).isEmpty());
}

void TestFileCommands::selectedLinesSavedKeepCurrentFile()
{
    Desk k(kFamily);
    // The positions count from 0 and are marked out of order on purpose. The file must follow the
    // list, so it holds the persons 1, 3 and 4.
    for (int p : {4, 1, 3})
        k.s.ListSelected[p] = true;
    k.s.CurFileName = QStringLiteral("家族.txt");
    k.s.Paths[3] = QStringLiteral("/current/");
    k.d.files = {k.file(QStringLiteral("一部.txt"))};
    k.s.Modified = 1;

    QVERIFY(k.save(2));
    QCOMPARE(namesInFile(k.file(QStringLiteral("一部.txt"))), (QStringList{kFamily[1], kFamily[3], kFamily[4]}));
    // A part of the data went out, so that file must not become the target of the next plain save.
    // Only the folder last saved to moves.
    QCOMPARE(k.s.CurFileName, QStringLiteral("家族.txt"));
    QCOMPARE(k.s.Paths[3], QStringLiteral("/current/"));
    QCOMPARE(k.s.Paths[2], k.folder());
    // The records left out of that file are saved nowhere: still unsaved.
    QCOMPARE(int(k.s.Modified), 1);
    QVERIFY(k.f.reports.isEmpty());
}

void TestFileCommands::existingFileAsksBeforeOverwrite_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("files"); // the names chosen in turn
    QTest::addColumn<QString>("result");
    QTest::newRow("はい: written over")
        << QList<int>{6} << QStringList{QStringLiteral("old.txt")} << QStringLiteral("old.txt");
    // One answer is enough: the second name belongs to no existing file, so it is accepted without
    // a question.
    QTest::newRow("いいえ: the dialog again, then a new name")
        << QList<int>{7} << QStringList{QStringLiteral("old.txt"), QStringLiteral("new.txt")}
        << QStringLiteral("new.txt");
    QTest::newRow("いいえ: the dialog again, then cancelled")
        << QList<int>{7} << QStringList{QStringLiteral("old.txt")} << QString();
}

void TestFileCommands::existingFileAsksBeforeOverwrite()
{
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, files);
    QFETCH(QString, result);
    Desk k({});
    const QString old = k.file(QStringLiteral("old.txt"));
    // Contents that are no data file, so that any write to it can be recognised at the end.
    QVERIFY(disk::writeAt(QFile::encodeName(old), "old\r\n"));
    k.d.answers = answers;
    for (const QString &name : files)
        k.d.files.append(k.file(name));
    const QString start = k.file(QStringLiteral("A1_rkm001.txt"));

    // CoDiHozon settles the name and returns it, or an empty string after a cancel.
    QCOMPARE(CoDiHozon(k.f.sv, k.d, start), result.isEmpty() ? QString() : k.file(result));
    QCOMPARE(k.d.questions.size(), 1);
    QCOMPARE(k.d.questions[0].title, kCaption);
    QCOMPARE(k.d.questions[0].text, old + QStringLiteral("\r\nは既に存在します。\r\n\r\nこのファイルに、上書き保存しますか。"));
    // The default button is the one that keeps the existing file.
    QCOMPARE(k.d.questions[0].buttons, AskButtons::YesNoDefaultNo);
    QCOMPARE(k.d.questions[0].icon, AskIcon::Warning);
    // Asked again, the dialog starts at the name refused.
    QCOMPARE(k.d.fileAsks.size(), answers[0] == AnswerYes ? 1 : 2);
    QCOMPARE(k.d.fileAsks[0].start, start);
    if (k.d.fileAsks.size() > 1)
        QCOMPARE(k.d.fileAsks[1].start, old);
    QVERIFY(k.f.reports.isEmpty());
    // Even after はい the old file is unchanged here, because choosing a name writes nothing; that
    // is left to the caller.
    QCOMPARE(disk::readAt(QFile::encodeName(old)), QByteArray("old\r\n"));
}

void TestFileCommands::failedSaveKeepsOldFileAndUnsavedMark_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("target"); // the file written
    QTest::newRow("上書き保存 over the current file") << 0 << QStringLiteral("current.txt");
    QTest::newRow("名前を付けて保存 over another file") << 1 << QStringLiteral("other.txt");
}

void TestFileCommands::failedSaveKeepsOldFileAndUnsavedMark()
{
    QFETCH(int, command);
    QFETCH(QString, target);
    // Made in the parent process and not in a Desk, so the folder outlives the child and can be
    // examined afterwards.
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QByteArray old = "old contents\r\n";
    const QStringList files{QStringLiteral("current.txt"), QStringLiteral("other.txt")};
    // Both files exist beforehand, so the one that is not the target is checked for stray writes
    // too.
    for (const QString &name : files)
        QVERIFY(disk::writeAt(QFile::encodeName(folder + name), old));

    // The save runs in a child process whose files cannot grow past 1 KiB,
    // which stands for a full disk; the child tells what the save left.
    const QByteArray told = disk::inChild(1024, [&] {
        // 30 records are enough to pass the limit: 1024 bytes would leave about 34 bytes for a
        // record, less than its fields and name take.
        QStringList people;
        for (int i = 0; i < 30; ++i)
            people.append(QStringLiteral("山田 %1").arg(i));
        Desk k(people);
        k.s.CurFileName = QStringLiteral("current.txt");
        k.s.Paths[2] = QStringLiteral("/saved/");
        k.s.Paths[3] = folder;
        // Used by command 1 alone; command 0 goes straight to the current file and asks nothing.
        k.d.files = {folder + target};
        k.d.answers = {AnswerYes}; // write over the existing file
        const bool saved = k.save(command);
        // value(0) gives an empty report when there is none, so the child can still tell its story
        // instead of failing on the index.
        const Module3::Report r = k.f.reports.value(0);
        // Only bytes come back from the child, so the state is joined into lines here and split
        // again in the parent.
        return QStringList{saved ? "saved" : "not saved", QString::number(k.s.Modified), k.s.CurFileName,
                           k.s.Paths[2], k.s.Paths[3], QString::number(k.f.reports.size()), r.tag,
                           QString::number(r.number), QString::number(r.mode)}
            .join(QLatin1Char('\n'))
            .toUtf8();
    });
    // The save fails as a whole: still unsaved, current file and folders as before, and a single
    // report with 61, disk full, in mode 2, the kind with advice.
    QCOMPARE(QString::fromUtf8(told).split(QLatin1Char('\n')),
             (QStringList{"not saved", "1", "current.txt", "/saved/", folder, "1", "F1_Hozon2", "61", "2"}));
    for (const QString &name : files)
        QCOMPARE(disk::readAt(QFile::encodeName(folder + name)), old);
    // No half-written or temporary file may stay beside the two.
    QCOMPARE(disk::namesIn(QFile::encodeName(dir.path())), (QList<QByteArray>{"current.txt", "other.txt"}));
}

void TestFileCommands::openAsksAboutUnsavedChanges_data()
{
    // Mode 0 replaces the data with the file and mode 1 adds the file to it.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("answer");
    QTest::newRow("開く (新規), はい: saved first, then opened") << 0 << 6;
    QTest::newRow("開く (新規), いいえ: discarded") << 0 << 7;
    QTest::newRow("開く (新規), キャンセル: everything kept") << 0 << 2;
    QTest::newRow("開く (今のデータに追加), はい: saved first, then added") << 1 << 6;
    QTest::newRow("開く (今のデータに追加), キャンセル: everything kept") << 1 << 2;
}

void TestFileCommands::openAsksAboutUnsavedChanges()
{
    QFETCH(int, mode);
    QFETCH(int, answer);
    Desk k({});
    edited(k.s, kFamily.mid(0, 2));
    // edited has set a folder that is only a name. はい really saves, so the current folder must
    // exist.
    k.s.Paths[3] = k.folder();
    const QByteArray old = "old contents\r\n";
    // The old contents tell afterwards whether the current file was written: they must be gone
    // after はい and still there otherwise.
    QVERIFY(disk::writeAt(QFile::encodeName(k.file(k.s.CurFileName)), old));
    QTemporaryDir other;
    const QString three =
        writePeople(k.f.sv, other.filePath(QStringLiteral("three.txt")), {"X", "Y", "Z"});
    const QStringList before = state(k.s);
    k.d.answers = {answer};

    // False means that nothing was opened, which among these rows happens only on キャンセル.
    QCOMPARE(hiraku21(k.f.sv, k.s, k.d, mode, three), answer != AnswerCancel);
    QCOMPARE(k.d.questions.size(), 1);
    QCOMPARE(k.d.questions[0].text, QStringLiteral("データが変更されています。\r\n\r\n") + k.file(QStringLiteral("mine.txt"))
                                        + QStringLiteral("に上書き保存しますか?"));
    QVERIFY(k.d.fileAsks.isEmpty());
    QVERIFY(k.f.reports.isEmpty());
    const QString current = k.file(QStringLiteral("mine.txt"));
    if (answer == AnswerYes)
        QCOMPARE(namesInFile(current), kFamily.mid(0, 2));
    else
        QCOMPARE(disk::readAt(QFile::encodeName(current)), old);
    if (answer == AnswerCancel) {
        QCOMPARE(state(k.s), before);
        return;
    }
    const QString otherFolder = other.path() + QLatin1Char('/');
    // The folder opened from is remembered in both modes, unlike the current file, which changes
    // only when the data is replaced.
    QCOMPARE(k.s.Paths[1], otherFolder);
    if (mode == 0) {
        QCOMPARE(fixture::listedNames(k.s), (QStringList{"X", "Y", "Z"}));
        QCOMPARE(k.s.CurFileName, QStringLiteral("three.txt"));
        QCOMPARE(k.s.Paths[3], otherFolder);
        QCOMPARE(int(k.s.Modified), 0);
    } else {
        QCOMPARE(fixture::listedNames(k.s), (kFamily.mid(0, 2) + QStringList{"X", "Y", "Z"}));
        QCOMPARE(k.s.CurFileName, QStringLiteral("mine.txt"));
        QCOMPARE(k.s.Paths[3], k.folder());
        // The records added are unsaved, as any edit is, though the data
        // was saved just before.
        QCOMPARE(int(k.s.Modified), 1);
    }
    // Opening is a step of the history in both modes, so even data that was replaced can be
    // brought back.
    QCOMPARE(modosusumuCaption(k.s, 0), QStringLiteral("戻す (開く)"));
}

void TestFileCommands::refusedOrFailingFileChangesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message"); // shown after the unsaved-changes question; empty: none
    QTest::addColumn<QString>("tag");     // of the failure report; empty: none
    // A file that is not the editor's own is answered with a message; one that is recognised but
    // breaks off while being read gives an error report. No row expects both.
    const QString notOurs = NotOurFileMessage;
    // Both modes run over the same files, since a file can fail after some of its lines were read
    // and the store must not keep a part of it in either case.
    for (int mode : {0, 1}) {
        const char *how = mode == 0 ? ", replacing" : ", merging";
        QTest::addRow("first line of neither header%s", how) << "not-ours.txt" << mode << notOurs << QString();
        // addRow takes a printf format, so the %s here receives the mode in words and keeps the
        // row names distinct.
        QTest::addRow("data file failing on its third line%s", how)
            << "seven-groups.txt" << mode << QString() << QStringLiteral("F1_HFYomi");
        QTest::addRow("age list failing on its fourth line%s", how)
            << "agelist-bad-rule.txt" << mode << QString() << QStringLiteral("F1_rist02");
        QTest::addRow("empty file%s", how) << "empty.txt" << mode << QString() << QStringLiteral("F1_HF1Yomi");
    }
}

void TestFileCommands::refusedOrFailingFileChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(int, mode);
    QFETCH(QString, message);
    QFETCH(QString, tag);
    Desk k({});
    edited(k.s, kFamily.mid(0, 3));
    // Takes out the second of three lines and records it as a step, so the history holds more than
    // additions and has a deletion to undo at the end.
    Sakujyo00(k.s, 1);
    HSmsKM(k.s, StepDelete);
    const QStringList before = state(k.s);
    // The user gives up the unsaved changes; the refused file must not take them.
    k.d.answers = {AnswerNo};

    QVERIFY(!hiraku21(k.f.sv, k.s, k.d, mode, fixture::dataFile(file)));
    QCOMPARE(state(k.s), before);
    // The first question is the one about unsaved changes; the message, where there is one,
    // follows as the second.
    QCOMPARE(k.d.questions.size(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty()) {
        QCOMPARE(k.d.questions[1].title, kCaption);
        QCOMPARE(k.d.questions[1].text, message);
        QCOMPARE(k.d.questions[1].buttons, AskButtons::Ok);
        QCOMPARE(k.d.questions[1].icon, AskIcon::Critical);
    }
    QCOMPARE(k.f.reports.size(), tag.isEmpty() ? 0 : 1);
    if (!tag.isEmpty())
        QCOMPARE(k.f.reports[0].tag, tag);
    // What stays is still the data undone and redone before.
    QCOMPARE(modosusumuCaption(k.s, 0), QStringLiteral("戻す (削除)"));
    modosusumu_Click(k.s, 0);
    QCOMPARE(fixture::listedNames(k.s), kFamily.mid(0, 3));
}

void TestFileCommands::mergeFollowsTheListAndUndoes()
{
    Desk k({});
    edited(k.s, kFamily);
    QTemporaryDir other;
    const QString three =
        writePeople(k.f.sv, other.filePath(QStringLiteral("three.txt")), {"X", "Y", "Z"});
    // Kept before the merge, so that undo can be checked on the full list lines and not just on
    // the names.
    const QStringList linesOfFive = ListLines(k.s);
    k.d.answers = {AnswerNo};
    k.d.files = {three};

    // An empty name makes the command ask for the file itself.
    QVERIFY(hiraku21(k.f.sv, k.s, k.d, 1, QString()));
    QCOMPARE(k.d.fileAsks.size(), 1);
    QVERIFY(!k.d.fileAsks[0].save);
    // The dialog opens in the folder last opened from, with * for the name. Saving uses another
    // folder, so the two do not disturb each other.
    QCOMPARE(k.d.fileAsks[0].start, QStringLiteral("/opened/*"));
    QCOMPARE(k.d.fileAsks[0].filter, OpenFilter);
    QCOMPARE(fixture::listedNames(k.s), (kFamily + QStringList{"X", "Y", "Z"}));
    QCOMPARE(ListLines(k.s).size(), 8);
    QCOMPARE(k.s.RecCount, 8);
    // The current file stays the save target; only the open folder moves.
    QCOMPARE(k.s.CurFileName, QStringLiteral("mine.txt"));
    QCOMPARE(k.s.Paths[1], other.path() + QLatin1Char('/'));
    QCOMPARE(k.s.Paths[3], QStringLiteral("/current/"));
    QCOMPARE(int(k.s.Modified), 1);

    QCOMPARE(modosusumuCaption(k.s, 0), QStringLiteral("戻す (開く)"));
    modosusumu_Click(k.s, 0);
    QCOMPARE(fixture::listedNames(k.s), kFamily);
    QCOMPARE(ListLines(k.s), linesOfFive);
    // Argument 0 undoes and 1 does the step again; after both, the merged list of 5 + 3 lines must
    // be complete.
    modosusumu_Click(k.s, 1);
    QCOMPARE(fixture::listedNames(k.s), (kFamily + QStringList{"X", "Y", "Z"}));
    QVERIFY(k.f.reports.isEmpty());
}

void TestFileCommands::openPastTheListLimitIsRefusedWithItsReason_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("listed");  // lines in the list before
    QTest::addColumn<int>("records"); // records in the file
    QTest::addColumn<int>("kept");    // lines the message names
    // The limit is 32767 lines: 32766 + 2 = 32768 is one too many. The lines already listed are
    // named in the message, because they are part of the sum.
    QTest::newRow("2 records added to 32766 lines") << 1 << MaxListLines - 1 << 2 << MaxListLines - 1;
    // Replacing does not count the 3 old lines, so the file has to exceed the limit by itself, and
    // the message gets 0 as the number of lines kept.
    QTest::newRow("32768 records in place of 3 lines") << 0 << 3 << MaxListLines + 1 << 0;
}

void TestFileCommands::openPastTheListLimitIsRefusedWithItsReason()
{
    QFETCH(int, mode);
    QFETCH(int, listed);
    QFETCH(int, records);
    QFETCH(int, kept);
    Desk k({});
    fixture::addMany(k.s, listed);
    // A single step for the whole list, so the comparison of states has a history to look at.
    HSmsKM(k.s, StepAdd);
    k.s.CurFileName = QStringLiteral("mine.txt");
    k.s.Paths[1] = QStringLiteral("/opened/");
    const QStringList before = state(k.s);
    const QString path = k.file(QStringLiteral("many.txt"));
    // The record is encoded once and the same bytes are repeated, which keeps a file of 32768
    // records cheap to make. The header has to come first, or the file would be refused as not the
    // editor's own.
    const QByteArray line =
        platform::AnsiText::Encode(QStringLiteral("0,0,7,0,0,0,,,5,1,A,,,,,,10,1989,1,8,3,,1,,"));
    platform::AnsiText::SaveLines(path, QList<QByteArray>{platform::AnsiText::Encode(platform::kDataFileHeader)}
                                            + QList<QByteArray>(records, line));

    QVERIFY(!hiraku21(k.f.sv, k.s, k.d, mode, path));
    QCOMPARE(state(k.s), before);
    QVERIFY2(k.f.reports.isEmpty(), qPrintable(k.f.reports.value(0).text));
    // This one question is the refusal itself. The test does not mark the data as changed, so no
    // question about unsaved changes comes before it.
    QCOMPARE(k.d.questions.size(), 1);
    QCOMPARE(k.d.questions[0].title, kCaption);
    QCOMPARE(k.d.questions[0].text, ListFullMessage(kept));
    QCOMPARE(k.d.questions[0].buttons, AskButtons::Ok);
    QCOMPARE(k.d.questions[0].icon, AskIcon::Critical);
    QVERIFY(k.d.questions[0].text.contains(QString::number(MaxListLines)));
    // With nothing kept there is no number to look for.
    if (kept > 0)
        QVERIFY(k.d.questions[0].text.contains(QString::number(kept)));
}

void TestFileCommands::openDialogAsksAgainForAMissingFile_data()
{
    // The letters are replaced by real paths in the test, since the temporary folder is not known
    // yet when the table is filled.
    QTest::addColumn<QStringList>("files"); // chosen in turn: m a missing file, f an existing one
    QTest::addColumn<bool>("opened");
    QTest::newRow("cancelled: nothing shown") << QStringList{} << false;
    QTest::newRow("a missing file, then an existing one") << QStringList{"m", "f"} << true;
    QTest::newRow("a missing file twice, then cancelled") << QStringList{"m", "m"} << false;
}

void TestFileCommands::openDialogAsksAgainForAMissingFile()
{
    QFETCH(QStringList, files);
    QFETCH(bool, opened);
    Desk k({});
    const QString missing = k.file(QStringLiteral("missing.txt"));
    const QString existing = writePeople(k.f.sv, k.file(QStringLiteral("a.txt")), {"A"});
    for (const QString &f : files)
        k.d.files.append(f == QLatin1String("m") ? missing : existing);
    const QStringList before = state(k.s);

    QCOMPARE(hiraku21(k.f.sv, k.s, k.d, 0, QString()), opened);
    // When the files run out without success, one more dialog has been shown: the cancelled one.
    // For two missing files that makes three dialogs and two messages.
    QCOMPARE(k.d.fileAsks.size(), opened ? files.size() : files.size() + 1);
    // Asked again, the dialog starts at the name refused.
    for (qsizetype i = 1; i < k.d.fileAsks.size(); ++i)
        QCOMPARE(k.d.fileAsks[i].start, missing);
    // One message for each missing file, and none for the cancel.
    QCOMPARE(k.d.questions.size(), files.count(QStringLiteral("m")));
    for (const auto &q : std::as_const(k.d.questions)) {
        QCOMPARE(q.text, kNotFound);
        QCOMPARE(q.title, kCaption);
        QCOMPARE(q.icon, AskIcon::Critical);
    }
    QVERIFY(k.f.reports.isEmpty());
    if (opened)
        QCOMPARE(fixture::listedNames(k.s), QStringList{"A"});
    else
        QCOMPARE(state(k.s), before);
}

void TestFileCommands::saveAfterOpenWritesTheOpenedFile()
{
    Desk k({});
    const QString path = writePeople(k.f.sv, k.file(QStringLiteral("家族.txt")), kFamily.mid(0, 2));
    // No question comes up because the store is empty and unchanged. Opening in mode 0 sets the
    // current file and its folder, and the save below relies on that to write without a dialog.
    QVERIFY(hiraku21(k.f.sv, k.s, k.d, 0, path));
    fixture::add(k.s, fixture::person(kFamily[2]));
    k.s.Modified = 1;

    QVERIFY(k.save(0));
    QVERIFY(k.d.fileAsks.isEmpty());
    QVERIFY(k.d.questions.isEmpty());
    // The third person, added after opening, has to be in the same file.
    QCOMPARE(namesInFile(path), kFamily.mid(0, 3));
    QCOMPARE(int(k.s.Modified), 0);
    QVERIFY(k.f.reports.isEmpty());
}

void TestFileCommands::newDataAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<int>("modified");
    QTest::addColumn<int>("answer");
    // The answer はい is prepared but must not be used, so the file on disk keeps its old contents.
    QTest::newRow("nothing changed: cleared without a question") << 0 << 6;
    QTest::newRow("はい: saved, then cleared") << 1 << 6;
    QTest::newRow("いいえ: discarded") << 1 << 7;
    QTest::newRow("キャンセル: everything kept") << 1 << 2;
}

void TestFileCommands::newDataAsksAboutUnsavedChanges()
{
    QFETCH(int, modified);
    QFETCH(int, answer);
    Desk k({});
    edited(k.s, kFamily.mid(0, 3));
    k.s.Paths[3] = k.folder();
    // Set after edited, which marks the data as changed.
    k.s.Modified = static_cast<uint8_t>(modified);
    const QString current = k.file(QStringLiteral("mine.txt"));
    const QByteArray old = "old contents\r\n";
    QVERIFY(disk::writeAt(QFile::encodeName(current), old));
    const QStringList before = state(k.s);
    k.d.answers = {answer};

    const bool asked = modified != 0;
    // The data is cleared unless the question was put and answered with キャンセル.
    QCOMPARE(sakujoSubete_Click(k.f.sv, k.s, k.d), !asked || answer != AnswerCancel);
    QCOMPARE(k.d.questions.size(), asked ? 1 : 0);
    QVERIFY(k.d.fileAsks.isEmpty());
    QVERIFY(k.f.reports.isEmpty());
    if (asked && answer == AnswerYes)
        QCOMPARE(namesInFile(current), kFamily.mid(0, 3));
    else
        QCOMPARE(disk::readAt(QFile::encodeName(current)), old);
    if (asked && answer == AnswerCancel) {
        QCOMPARE(state(k.s), before);
        return;
    }
    QCOMPARE(k.s.RecCount, 0);
    QCOMPARE(k.s.ListCount, 0);
    QVERIFY(ListLines(k.s).isEmpty());
    QCOMPARE(int(k.s.Modified), 0);
    QVERIFY(k.s.CurFileName.isEmpty());
    // Neither undo nor redo is left, so unlike opening a file, starting anew cannot be taken back.
    QVERIFY(!modosusumuEnabled(k.s, 0));
    QVERIFY(!modosusumuEnabled(k.s, 1));
    // The folders are remembered.
    QCOMPARE(k.s.Paths[1], QStringLiteral("/opened/"));
    QCOMPARE(k.s.Paths[3], k.folder());
}

void TestFileCommands::unmadeSaveKeepsTheData_data()
{
    QTest::addColumn<int>("command"); // 0 開く (新規), 1 開く (今のデータに追加), 2 新規作成
    QTest::addColumn<bool>("writable");
    // はい stands for two things in a row, saving and then going on. In these rows the save does not
    // come about, and the second part must not happen either, or the unsaved data would be lost.
    QTest::newRow("開く (新規), はい, save dialog cancelled") << 0 << true;
    QTest::newRow("開く (今のデータに追加), はい, save dialog cancelled") << 1 << true;
    QTest::newRow("新規作成, はい, save dialog cancelled") << 2 << true;
    QTest::newRow("開く (新規), はい, save into a missing folder") << 0 << false;
    QTest::newRow("新規作成, はい, save into a missing folder") << 2 << false;
}

void TestFileCommands::unmadeSaveKeepsTheData()
{
    QFETCH(int, command);
    QFETCH(bool, writable);
    Desk k({});
    edited(k.s, kFamily.mid(0, 3));
    // The two ways a save can fall through: no name is given, since no file is prepared for the
    // dialog, or the folder in Paths does not exist.
    if (writable)
        k.s.CurFileName.clear(); // 上書き保存 has to ask for a name: the user cancels
    else
        k.s.Paths[3] = k.folder() + QStringLiteral("gone/"); // the write fails
    QTemporaryDir other;
    const QString three = writePeople(k.f.sv, other.filePath(QStringLiteral("three.txt")), {"X", "Y", "Z"});
    const QStringList before = state(k.s);
    k.d.answers = {AnswerYes};

    // 0 and 1 are passed on as the mode of opening; 2 picks the other command.
    const bool went = command == 2 ? sakujoSubete_Click(k.f.sv, k.s, k.d)
                                   : hiraku21(k.f.sv, k.s, k.d, command, three);
    QVERIFY(!went);
    QCOMPARE(k.d.questions.size(), 1);
    // A cancelled dialog is shown once and reported nowhere; a failed write shows no dialog and
    // gives one report.
    QCOMPARE(k.d.fileAsks.size(), writable ? 1 : 0);
    QCOMPARE(k.f.reports.size(), writable ? 0 : 1);
    QCOMPARE(state(k.s), before);
}

void TestFileCommands::nameFromTheCommandLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unnamed"); // a record without a name listed last
    QTest::addColumn<int>("position");
    // Positions count from 0 in the list as it stands after the first record is removed: 鈴木
    // without a date, 山田, 田中, 山田, 鈴木 with a date, and in one row the record without a name at 5.
    QTest::newRow("one record of the name") << QStringLiteral("田中 花子") << false << 2;
    QTest::newRow("two records of the name: the first line") << QStringLiteral("山田 太郎") << false << 1;
    QTest::newRow("a part of the name") << QStringLiteral("花子") << false << 2;
    QTest::newRow("not found") << QStringLiteral("佐藤 次郎") << false << -1;
    // Position 0 has the same name but no date, so the search goes on to position 4.
    QTest::newRow("a person without any date is passed over") << QStringLiteral("鈴木 一郎") << false << 4;
    // The name is found nowhere, yet the record with an empty name is taken. The row "not found"
    // has the same name without that record and gives -1.
    QTest::newRow("a record without a name is not held back by the name")
        << QStringLiteral("佐藤 次郎") << true << 5;
}

void TestFileCommands::nameFromTheCommandLine()
{
    QFETCH(QString, name);
    QFETCH(bool, unnamed);
    QFETCH(int, position);
    RecordStore s;
    const Row date{"1970", "1", "10"};
    fixture::add(s, fixture::person(QStringLiteral("山田 太郎"), date));
    fixture::add(s, fixture::person(QStringLiteral("鈴木 一郎")));
    fixture::add(s, fixture::person(QStringLiteral("山田 太郎"), date));
    // The year is unknown here, but a month and a day are given, and the record can still be
    // found.
    fixture::add(s, fixture::event(QStringLiteral("田中 花子"), 1, "?", "5", "5", "0"));
    fixture::add(s, fixture::person(QStringLiteral("山田 太郎"), {}, {}, date));
    fixture::add(s, fixture::person(QStringLiteral("鈴木 一郎"), date));
    if (unnamed)
        fixture::add(s, fixture::event(QString(), 0, "2030", "1", "1", "0"));
    // The first record leaves the list: positions and record indices part.
    Sakujyo00(s, 0);
    fixture::Services f;
    RecordingDialogs d;

    QCOMPARE(CMkensaku(f.sv, s, d, name), position);
    // Only the line found is selected; the window is not shown, so a name
    // found nowhere tells nothing.
    QCOMPARE(s.ListSelected.indexOf(true), position);
    QCOMPARE(s.ListSelected.count(true), position < 0 ? 0 : 1);
    QVERIFY(d.questions.isEmpty());
    QVERIFY(f.reports.isEmpty());
}

QTEST_GUILESS_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
