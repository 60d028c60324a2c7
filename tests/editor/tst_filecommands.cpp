// The save commands and the unsaved-changes question, run over a store with
// a stand-in that answers the questions and file dialogs.

#include "DataFile.h"
#include "DiskFixture.h"
#include "FileCommands.h"
#include "editor/RecordingDialogs.h"
#include "editor/data/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace editor;
using fixture::Row;

namespace {

const QString kCaption = QStringLiteral("「ルカモ」「ヨミカネ」用入力");

// A store listing the named people, its data changed since the last save.
void fill(RecordStore &s, const QStringList &people)
{
    // Each person gets the same one row, so the records differ by name alone.
    for (const QString &name : people)
        fixture::add(s, fixture::person(name, Row{"1970", "1", "10", "3", "", "1"}));
    // Set after the adds and also for an empty list, so a Desk starts out unsaved whatever the
    // people given.
    s.Modified = 1;
}

QStringList namesInFile(const QString &path)
{
    // Reads the file back through HFYomi, so the names come in file order and a test can compare
    // both content and sequence.
    QStringList n;
    for (const RecordData &d : HFYomi(path))
        n.append(d.name);
    return n;
}

// Services, a store of the people with unsaved changes, a folder to save
// into and the stand-in for the dialogs.
struct Desk {
    fixture::Services f;
    QTemporaryDir dir;
    RecordStore s;
    RecordingDialogs d;

    // The services, folder, store and dialogs are members and already built when this body runs,
    // so fill finds a ready store.
    explicit Desk(const QStringList &people) { fill(s, people); }
    // Ends in a slash because the store's Paths entries are joined to a file name directly: /data/
    // and a.txt give /data/a.txt.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString file(const QString &name) const { return dir.filePath(name); }
    // Command 0 writes to the current file, 1 asks for a name, and 2 asks for a name and writes
    // just the selected lines. The result is false when the dialog is cancelled or the write
    // fails.
    bool save(int command) { return Hozon4(f.sv, s, d, static_cast<int16_t>(command)); }
};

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
};

// The answers are the plain button numbers as the rows label them: 6 is はい, 7 is いいえ and 2 is
// キャンセル. A result of 0 stands apart from these and means that no question was needed.
void TestFileCommands::keikoku01_data()
{
    QTest::addColumn<int>("modified");
    QTest::addColumn<QString>("curFileName");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text"); // empty: nothing asked
    // An answer of 6 is waiting here too, so a result of 0 shows that it was not used.
    QTest::newRow("nothing changed") << 0 << QStringLiteral("a.txt") << 6 << 0 << QString();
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
    // The question depends on this name: when empty it asks only whether to save, otherwise it
    // names the full path made from Paths[3] and the file name.
    k.s.CurFileName = curFileName;
    k.s.Paths[3] = QStringLiteral("/data/");
    k.d.answers = {answer};

    QCOMPARE(Keikoku01(k.f.sv, k.s, k.d), result);
    // The count comes first because a failed QCOMPARE leaves the slot before questions[0] is read
    // from an empty list.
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
    // Paths[3] is the folder of the current file. Paths[2] is left unset here, so its value after
    // the save shows that the save filled it in.
    k.s.Paths[3] = k.folder();
    k.s.CurFileName = QStringLiteral("家族.txt");

    QVERIFY(k.save(0));
    QVERIFY(k.d.fileAsks.isEmpty());
    QVERIFY(k.d.questions.isEmpty());
    QCOMPARE(namesInFile(k.file(QStringLiteral("家族.txt"))), kFamily.mid(0, 2));
    QCOMPARE(int(k.s.Modified), 0);
    QCOMPARE(k.s.CurFileName, QStringLiteral("家族.txt"));
    QCOMPARE(k.s.Paths[2], k.folder());
    // No name was proposed, so the counter of proposed names stays unused.
    QCOMPARE(Module2::ReadSetting(k.f.sv, Module2::Setting::FileNo, QStringLiteral("(absent)")),
             QStringLiteral("(absent)"));
    QVERIFY(k.f.reports.isEmpty());
}

// Both rows must take the same path: without a current file, command 0 has nowhere to write and
// asks for a name as command 1 does.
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
    // A second folder, different from both stored paths, makes it visible which of them the save
    // changes.
    QTemporaryDir chosen;
    const QString chosenFolder = chosen.path() + QLatin1Char('/');
    k.s.CurFileName = curFileName;
    k.s.Paths[2] = k.folder();
    k.s.Paths[3] = QStringLiteral("/current/");
    k.d.files = {chosenFolder + QStringLiteral("new.txt")};

    QVERIFY(k.save(command));
    QCOMPARE(k.d.fileAsks.size(), 1);
    QVERIFY(k.d.fileAsks[0].save);
    // The proposal is the first person's name, the number of people and a running counter: 山田 太郎,
    // 3 and 001. It starts in Paths[2], the folder last saved to, and not in the current file's
    // folder.
    QCOMPARE(k.d.fileAsks[0].start, k.folder() + QStringLiteral("山田 太郎3_rkm001.txt"));
    QVERIFY2(k.d.fileAsks[0].filter.contains(QStringLiteral("*.txt")), qPrintable(k.d.fileAsks[0].filter));
    QCOMPARE(namesInFile(chosenFolder + QStringLiteral("new.txt")), kFamily.mid(0, 3));
    // The chosen path is split up: the bare name becomes the current file and the folder goes into
    // both Paths entries.
    QCOMPARE(k.s.CurFileName, QStringLiteral("new.txt"));
    QCOMPARE(k.s.Paths[2], chosenFolder);
    QCOMPARE(k.s.Paths[3], chosenFolder);
    QCOMPARE(int(k.s.Modified), 0);

    // The next proposal counts on, in the folder saved to last.
    fixture::add(k.s, fixture::person(kFamily[3]));
    // The one scripted file went to the first save, so this dialog returns nothing. Its starting
    // name is recorded all the same, with 4 people and counter 002.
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
    // Cancelling must not leave even an empty file in the folder.
    QVERIFY(QDir(k.dir.path()).entryList(QDir::Files).isEmpty());
}

void TestFileCommands::selectedLinesSavedKeepCurrentFile()
{
    Desk k(kFamily);
    // The lines are marked out of order on purpose; the file must still hold them in list order,
    // 1, 3, 4.
    for (int p : {4, 1, 3})
        k.s.ListSelected[p] = true;
    k.s.CurFileName = QStringLiteral("家族.txt");
    k.s.Paths[3] = QStringLiteral("/current/");
    k.d.files = {k.file(QStringLiteral("一部.txt"))};

    QVERIFY(k.save(2));
    QCOMPARE(namesInFile(k.file(QStringLiteral("一部.txt"))), (QStringList{kFamily[1], kFamily[3], kFamily[4]}));
    // Saving a selection does not make the new file the current one, so a later 上書き保存 still goes
    // to 家族.txt. Only the folder last saved to moves.
    QCOMPARE(k.s.CurFileName, QStringLiteral("家族.txt"));
    QCOMPARE(k.s.Paths[3], QStringLiteral("/current/"));
    QCOMPARE(k.s.Paths[2], k.folder());
    QCOMPARE(int(k.s.Modified), 0);
    QVERIFY(k.f.reports.isEmpty());
}

void TestFileCommands::existingFileAsksBeforeOverwrite_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("files"); // the names chosen in turn
    QTest::addColumn<QString>("result");
    QTest::newRow("はい: written over")
        << QList<int>{6} << QStringList{QStringLiteral("old.txt")} << QStringLiteral("old.txt");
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
    // No people are needed, since CoDiHozon works on the services, the dialogs and a starting path
    // and does not take the store.
    Desk k({});
    const QString old = k.file(QStringLiteral("old.txt"));
    QVERIFY(disk::writeAt(QFile::encodeName(old), "old\r\n"));
    k.d.answers = answers;
    for (const QString &name : files)
        k.d.files.append(k.file(name));
    const QString start = k.file(QStringLiteral("A1_rkm001.txt"));

    // An empty string stands for a cancelled dialog; otherwise the full path chosen comes back.
    QCOMPARE(CoDiHozon(k.f.sv, k.d, start), result.isEmpty() ? QString() : k.file(result));
    QCOMPARE(k.d.questions.size(), 1);
    QCOMPARE(k.d.questions[0].title, kCaption);
    QCOMPARE(k.d.questions[0].text, old + QStringLiteral("\r\nは既に存在します。\r\n\r\nこのファイルに、上書き保存しますか。"));
    QCOMPARE(k.d.questions[0].buttons, AskButtons::YesNoDefaultNo);
    QCOMPARE(k.d.questions[0].icon, AskIcon::Warning);
    // Asked again, the dialog starts at the name refused.
    QCOMPARE(k.d.fileAsks.size(), answers[0] == AnswerYes ? 1 : 2);
    QCOMPARE(k.d.fileAsks[0].start, start);
    if (k.d.fileAsks.size() > 1)
        QCOMPARE(k.d.fileAsks[1].start, old);
    QVERIFY(k.f.reports.isEmpty());
    // Even after はい the old bytes are still there: CoDiHozon only settles the name, and the
    // writing is left to its caller.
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
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QByteArray old = "old contents\r\n";
    const QStringList files{QStringLiteral("current.txt"), QStringLiteral("other.txt")};
    for (const QString &name : files)
        QVERIFY(disk::writeAt(QFile::encodeName(folder + name), old));

    // The save runs in a child process whose files cannot grow past 1 KiB,
    // which stands for a full disk; the child tells what the save left.
    const QByteArray told = disk::inChild(1024, [&] {
        // Thirty records with a row each need more than the 1024 bytes allowed, so the write
        // cannot complete.
        QStringList people;
        for (int i = 0; i < 30; ++i)
            people.append(QStringLiteral("山田 %1").arg(i));
        Desk k(people);
        k.s.CurFileName = QStringLiteral("current.txt");
        // A recognisable folder that must come back unchanged, because a failed save may not count
        // as the last place saved to.
        k.s.Paths[2] = QStringLiteral("/saved/");
        k.s.Paths[3] = folder;
        k.d.files = {folder + target};
        k.d.answers = {AnswerYes}; // write over the existing file
        const bool saved = k.save(command);
        // value(0) gives a default Report when there is none, so the child can still answer and
        // the mismatch shows in the comparison.
        const Module3::Report r = k.f.reports.value(0);
        // The child's memory is not shared with the parent, so its findings return as text, one
        // per line in the order of the expected list.
        return QStringList{saved ? "saved" : "not saved", QString::number(k.s.Modified), k.s.CurFileName,
                           k.s.Paths[2], k.s.Paths[3], QString::number(k.f.reports.size()), r.tag,
                           QString::number(r.number), QString::number(r.mode)}
            .join(QLatin1Char('\n'))
            .toUtf8();
    });
    QCOMPARE(QString::fromUtf8(told).split(QLatin1Char('\n')),
             (QStringList{"not saved", "1", "current.txt", "/saved/", folder, "1", "F1_Hozon2", "61", "2"}));
    for (const QString &name : files)
        QCOMPARE(disk::readAt(QFile::encodeName(folder + name)), old);
    // Just the two old files may remain; a half-written temporary file would show up here.
    QCOMPARE(disk::namesIn(QFile::encodeName(dir.path())), (QList<QByteArray>{"current.txt", "other.txt"}));
}

QTEST_GUILESS_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
