/*
 * Starts the real editor program as a child process, gives it command lines for its terminal
 * modes, and checks the exit code, both output streams and the files left on disk. The tests call
 * run or runWithBytes, which both end in runProgram, where the environment, the time limit and the
 * result are handled. Expected listings are read from fixture files, and the codes looked for are
 * 0 for success, 1 for a file that cannot be read or saved and 2 for a command line that is not
 * understood. The folder in work lasts as long as the test object, so settings and files written
 * there carry over between tests; a test that checks a folder's exact contents makes its own.
 */
#include <QTest>

#include "AnsiText.h"
#include "DataText.h"
#include "DiskFixture.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

// The editor program run as a process in its terminal modes, with its own
// settings folder and data folder.
class TestTerminal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listPrintsTheRecordLines_data();
    void listPrintsTheRecordLines();
    void convertedForeignFileListsTheSame_data();
    void convertedForeignFileListsTheSame();
    void convertOfADataFileKeepsItByteForByte();
    void rejectedFileWritesNothing_data();
    void rejectedFileWritesNothing();
    void malformedCommandLine_data();
    void malformedCommandLine();
    void helpAndVersion_data();
    void helpAndVersion();
    void failedConvertKeepsTheOldFile_data();
    void failedConvertKeepsTheOldFile();
    void convertRefusesWhatIsNoFile_data();
    void convertRefusesWhatIsNoFile();
    void namesInShiftJis_data();
    void namesInShiftJis();
    void sameNameInTwoForms();

private:
    struct Run {
        // The exit code, or -1 when the program crashed or did not end in time. No test expects
        // -1, so such a run fails at the comparison of codes.
        int code;
        QByteArray out, err;
    };
    // inChild runs in the new process before the editor starts.
    Run run(const QStringList &args, const std::function<void()> &inChild = {});
    // The arguments as bytes, which need not be UTF-8.
    Run runWithBytes(const QList<QByteArray> &args);
    // The one place where a process is started. The program is a parameter because runWithBytes
    // starts a shell, which then becomes the editor.
    Run runProgram(const QString &program, const QStringList &args, const std::function<void()> &inChild);
    // Holds the editor's settings under config as well as the tests' own files, so a file name
    // used in one test must not clash with another's.
    QTemporaryDir work;
};

namespace {

QString fixtureFile(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/editor/") + name;
}

// Gives an empty array when the file cannot be opened, so an output that was not written shows up
// as a difference from a fixture with contents.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TestTerminal::Run TestTerminal::run(const QStringList &args, const std::function<void()> &inChild)
{
    return runProgram(QStringLiteral(EDITOR_PROGRAM), args, inChild);
}

// Builds a shell script that rebuilds each argument from its bytes and then replaces the shell
// with the editor through exec. The exit code and the output are therefore the editor's own.
TestTerminal::Run TestTerminal::runWithBytes(const QList<QByteArray> &args)
{
    // QProcess passes its arguments as UTF-8; a shell turns octal escapes
    // back into the bytes.
    QString script = QStringLiteral("exec \"$0\"");
    for (const QByteArray &a : args) {
        QString octal;
        // Each byte becomes \0 and three octal digits, the form that printf's %b reads: 0x97 is
        // 151, or 227 in octal, and is written \0227. The fixed width keeps a digit that follows
        // from being read as part of the byte. The cast makes the byte a number from 0 to 255
        // rather than a character.
        for (char c : a)
            octal += QStringLiteral("\\0%1").arg(static_cast<unsigned char>(c), 3, 8, QLatin1Char('0'));
        // The single quotes keep the backslashes for printf, and the double quotes keep the result
        // one argument even if it holds spaces. The substitution drops line ends at the end of an
        // argument, so a name must not end in one.
        script += QStringLiteral(" \"$(printf '%b' '%1')\"").arg(octal);
    }
    // sh -c takes the first word after the script as $0, so the editor's path reaches exec without
    // being written into the script.
    return runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral(EDITOR_PROGRAM)}, {});
}

TestTerminal::Run TestTerminal::runProgram(const QString &program, const QStringList &args,
                                           const std::function<void()> &inChild)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is inherited. Only the settings folder is moved, so that a run
    // neither depends on the user's own settings nor changes them.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    // The modifier runs in the child between fork and exec. Limits set there hold for the editor
    // and leave this process alone.
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(program, args);
    // A program that hangs fails the test instead of holding it.
    if (!p.waitForFinished(60000)) {
        // waitForFinished is also false when the program could not be started. The second wait
        // collects the killed process before p is destroyed.
        p.kill();
        p.waitForFinished();
        return {-1, {}, "(did not end)"};
    }
    // exitCode means nothing after a crash, so it is read only for a normal exit.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

void TestTerminal::listPrintsTheRecordLines_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<bool>("fileFirst");
    QTest::newRow("data file of the worked examples") << "worked.txt" << "worked.list" << false;
    QTest::newRow("older age list") << "agelist.txt" << "agelist.list" << false;
    // Same input and same listing as the first row: the order of option and file must make no
    // difference.
    QTest::newRow("the file before --list") << "worked.txt" << "worked.list" << true;
}

void TestTerminal::listPrintsTheRecordLines()
{
    QFETCH(QString, input);
    QFETCH(QString, golden);
    QFETCH(bool, fileFirst);
    const Run r = fileFirst ? run({fixtureFile(input), QStringLiteral("--list")})
                            : run({QStringLiteral("--list"), fixtureFile(input)});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, readAll(fixtureFile(golden)));
    QVERIFY(r.err.isEmpty());
}

void TestTerminal::convertedForeignFileListsTheSame_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("golden");
    // A part of the message expected on standard error. A row with nothing to look for leaves it
    // empty, which contains() finds in whatever was printed.
    QTest::addColumn<QByteArray>("told");
    QTest::newRow("older age list") << "agelist.txt" << "agelist.list" << QByteArray();
    QTest::newRow("vCard file of contacts")
        << "contacts-30.vcf" << "contacts-30.list" << QStringLiteral("4件の連絡先を読み、2人の個人情報を作りました。").toUtf8();
}

void TestTerminal::convertedForeignFileListsTheSame()
{
    QFETCH(QString, input);
    QFETCH(QString, golden);
    QFETCH(QByteArray, told);
    // Both rows write to this path, so the second conversion also replaces the file left by the
    // first.
    const QString out = work.filePath(QStringLiteral("converted.txt"));
    Run r = run({QStringLiteral("--convert"), fixtureFile(input), out});
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.contains(told));
    // Compared as raw bytes, because text decoded first would not show which encoding was written.
    QVERIFY(readAll(out).startsWith(QByteArray("\x81\x75\x83\x8b\x83\x4a\x83\x82\x81\x76")));
    r = run({QStringLiteral("--list"), out});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, readAll(fixtureFile(golden)));
    // Listed straight from the file, the same lines.
    r = run({QStringLiteral("--list"), fixtureFile(input)});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, readAll(fixtureFile(golden)));
    QVERIFY(r.err.contains(told));
}

void TestTerminal::convertOfADataFileKeepsItByteForByte()
{
    const QString out = work.filePath(QStringLiteral("worked-copy.txt"));
    const Run r = run({QStringLiteral("--convert"), fixtureFile(QStringLiteral("worked.txt")), out});
    QCOMPARE(r.code, 0);
    // Bytes are compared, since a listing would not show a change in encoding or line ends.
    QCOMPARE(readAll(out), readAll(fixtureFile(QStringLiteral("worked.txt"))));
}

void TestTerminal::rejectedFileWritesNothing_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    const QString fifo = work.filePath(QStringLiteral("fifo.txt"));
    // Opening a FIFO for reading normally waits for a writer. An editor that did so would run into
    // runProgram's time limit and give -1 instead of 1.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString zero = work.filePath(QStringLiteral("zero.txt"));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    // A data file's header, then 2 GB without a line end (taking no room on
    // the disk).
    const QString large = work.filePath(QStringLiteral("large.txt"));
    QFile file(large);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // With a proper header the file cannot be refused for its first line, which has a different
    // message, so the row reaches the size check.
    QVERIFY(file.write(platform::AnsiText::Encode(platform::kDataFileHeader) + "\r\n") > 0);
    // 2 << 30 is 2147483648, one more than an int can hold, hence the cast before the shift.
    // Growing the file this way leaves a hole instead of written data.
    QVERIFY(file.resize(qint64(2) << 30));
    file.close();
    QTest::newRow("first line is neither header") << fixtureFile(QStringLiteral("not-ours.txt"))
                                                  << QStringLiteral("「ルカモ」「ヨミカネ」用のファイルではありません。");
    QTest::newRow("a .vcf file that is no vCard") << fixtureFile(QStringLiteral("not-a-vcard.vcf"))
                                                  << QStringLiteral("「ルカモ」「ヨミカネ」用のファイルではありません。");
    // The message must name the line at fault, here the third.
    QTest::newRow("line of seven groups") << fixtureFile(QStringLiteral("seven-groups.txt"))
                                          << QStringLiteral("3 行目");
    QTest::newRow("no such file") << work.filePath(QStringLiteral("missing.txt"))
                                  << QStringLiteral("ファイルが見つかりません。");
    QTest::newRow("a FIFO nobody writes to")
        << fifo << QStringLiteral("「fifo.txt」は通常のファイルではないため、開けません。");
    QTest::newRow("a link to a device without end")
        << zero << QStringLiteral("「zero.txt」は通常のファイルではないため、開けません。");
    QTest::newRow("a file of 2 GB") << large << QStringLiteral("ファイルが大きすぎるため、開けません");
}

void TestTerminal::rejectedFileWritesNothing()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    // The rows share this path and check that it is absent, so a file written by mistake in one
    // row fails the later ones too.
    const QString out = work.filePath(QStringLiteral("never.txt"));
    // Refused in little memory: an editor that tried to hold such a file
    // would run out of it and say so instead.
    const auto boundMemory = [] {
        // 512 << 20 is 536870912 bytes, a quarter of the large file. Setting the hard limit along
        // with the soft one keeps an ordinary process from raising it again.
        const rlimit most{rlim_t(512) << 20, rlim_t(512) << 20};
        ::setrlimit(RLIMIT_AS, &most);
    };
    Run r = run({QStringLiteral("--convert"), input, out}, boundMemory);
    QCOMPARE(r.code, 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    QVERIFY(!QFile::exists(out));
    r = run({QStringLiteral("--list"), input}, boundMemory);
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
}

void TestTerminal::malformedCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    QTest::newRow("--list without a file") << QStringList{"--list"} << "usage:";
    QTest::newRow("--convert with one file") << QStringList{"--convert", "a.txt"} << "usage:";
    QTest::newRow("unknown option") << QStringList{"--print", "a.txt"} << "usage:";
    // Begins with --list, so an editor that matched options by their beginning would accept it. It
    // must not be taken for a file name either.
    QTest::newRow("an option alone is no data file") << QStringList{"--list-all"} << "usage:";
    QTest::newRow("--list with two files") << QStringList{"--list", "a.txt", "b.txt"} << "usage:";
    QTest::newRow("--list and --convert") << QStringList{"--list", "--convert", "a.txt", "b.txt"} << "usage:";
    QTest::newRow("two files for the window") << QStringList{"a.txt", "b.txt"} << "usage:";
    // Qt's GUI application class understands this option itself, yet here it has to be refused
    // like an unknown one.
    QTest::newRow("an option of Qt's") << QStringList{"-platform", "offscreen"} << "usage:";
}

void TestTerminal::malformedCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    const Run r = run(args);
    // Code 2 rather than 1 sets a wrong command line apart from a file that failed.
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
    // Exactly one line end: the complaint is a single line, not the whole help text.
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(says), r.err.constData());
}

void TestTerminal::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("firstLine");
    const QString usage = QStringLiteral("usage: 「ルカモ」「ヨミカネ」用入力 [FILE[,NAME]] | --list FILE | "
                                         "--convert IN OUT | --help | --version");
    QTest::newRow("--help") << QStringList{"--help"} << usage;
    // --list without a file alone ends with code 2; a request for help goes before that check.
    QTest::newRow("--help after another option") << QStringList{"--list", "--help"} << usage;
    QTest::newRow("--version") << QStringList{"--version"} << QStringLiteral("「ルカモ」「ヨミカネ」用入力 1.0.0");
    QTest::newRow("-h") << QStringList{"-h"} << usage;
    QTest::newRow("-V after a file") << QStringList{"a.txt", "-V"} << QStringLiteral("「ルカモ」「ヨミカネ」用入力 1.0.0");
}

void TestTerminal::helpAndVersion()
{
    QFETCH(QStringList, args);
    QFETCH(QString, firstLine);
    const Run r = run(args);
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.isEmpty());
    const QStringList lines = QString::fromUtf8(r.out).split('\n');
    QCOMPARE(lines.value(0), firstLine);
    if (args.contains("--help")) {
        // The usage line also names these options, but with one space before them. Looking for two
        // spaces counts only the line that explains the option.
        for (const char *option : {"--list FILE", "--convert IN OUT", "--version"})
            QVERIFY2(lines.filter(QString("  ") + option).size() == 1, option);
    }
}

void TestTerminal::failedConvertKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("target"); // in a folder holding old.txt
    QTest::addColumn<int>("sizeLimit");  // bytes a file may grow to, 0 for no limit
    QTest::addColumn<bool>("readOnlyFolder");
    // The number the message must give, together with the text RuntimeError::describe has for it.
    QTest::addColumn<int>("error");
    // A limit on file size plays the part of the full disk: the write fails once the file would
    // pass 100 bytes.
    QTest::newRow("disk full") << QStringLiteral("old.txt") << 100 << false << 61;
    QTest::newRow("folder that cannot be written") << QStringLiteral("old.txt") << 0 << true << 70;
    QTest::newRow("folder that does not exist") << QStringLiteral("none/old.txt") << 0 << false << 76;
}

void TestTerminal::failedConvertKeepsTheOldFile()
{
    QFETCH(QString, target);
    QFETCH(int, sizeLimit);
    QFETCH(bool, readOnlyFolder);
    QFETCH(int, error);
    // Permissions do not hold root back, so the save would succeed and the row would fail for no
    // fault of the editor.
    if (readOnlyFolder && ::geteuid() == 0)
        QSKIP("running as root, which writes into a read-only folder anyway");
    QTemporaryDir dir;
    const QByteArray old = "old contents\r\n";
    QVERIFY(disk::writeAt(QFile::encodeName(dir.filePath(QStringLiteral("old.txt"))), old));
    // Without the owner's write permission no file can be created, renamed or removed in the
    // folder, while the execute permission still lets old.txt be reached.
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    // The limit is set in the editor's process before it starts; passing it
    // must fail the save, not end the editor.
    const Run r = run({QStringLiteral("--convert"), fixtureFile(QStringLiteral("worked.txt")), dir.filePath(target)},
                      [sizeLimit] {
                          if (sizeLimit > 0)
                              disk::limitFileSize(static_cast<rlim_t>(sizeLimit));
                      });
    // Done before the checks, because a failed check returns at once and QTemporaryDir could not
    // then empty the folder.
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(QStringLiteral("F1_Hozon2: %1 (%2 ").arg(platform::RuntimeError::describe(error)).arg(error)),
             r.err.constData());
    QVERIFY2(err.contains(QStringLiteral("保存できませんでした。")), r.err.constData());
    QCOMPARE(disk::readAt(QFile::encodeName(dir.filePath(QStringLiteral("old.txt")))), old);
    // Only old.txt may remain: no half-written or temporary file, and in the last row no folder
    // named none.
    QCOMPARE(disk::namesIn(QFile::encodeName(dir.path())), QList<QByteArray>{"old.txt"});
}

void TestTerminal::convertRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QByteArray>("linkTo"); // empty: a FIFO in the place of OUT
    QTest::newRow("a FIFO") << QByteArray();
    QTest::newRow("a link to standard output") << QByteArray("/dev/stdout");
}

void TestTerminal::convertRefusesWhatIsNoFile()
{
    QFETCH(QByteArray, linkTo);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QByteArray at = QFile::encodeName(out);
    QVERIFY(linkTo.isEmpty() ? ::mkfifo(at.constData(), 0600) == 0 : ::symlink(linkTo.constData(), at.constData()) == 0);
    struct stat before;
    // lstat looks at the link itself, where stat would follow it to standard output.
    QVERIFY(::lstat(at.constData(), &before) == 0);

    const Run r = run({QStringLiteral("--convert"), fixtureFile(QStringLiteral("worked.txt")), out});
    QCOMPARE(r.code, 1);
    // For the link this also shows that no data was written through it, as it would have come out
    // here.
    QVERIFY(r.out.isEmpty());
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(QStringLiteral("F1_Hozon2: 「out.txt」は通常のファイルではないため、保存できません。 (75 ")),
             r.err.constData());
    QVERIFY2(err.contains(QStringLiteral("保存できませんでした。")), r.err.constData());
    struct stat after;
    QVERIFY(::lstat(at.constData(), &after) == 0);
    QCOMPARE(after.st_mode, before.st_mode); // still the FIFO or the link
    // The mode holds the file type, and the inode number shows that the entry was not removed and
    // replaced by a new one.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(disk::namesIn(QFile::encodeName(dir.path())), QList<QByteArray>{"out.txt"});
}

void TestTerminal::namesInShiftJis_data()
{
    QTest::addColumn<bool>("asBytes"); // the names given as their bytes, else as text
    QTest::newRow("names given as text, as the notifier passes them") << false;
    QTest::newRow("names given as their bytes, as a shell passes them") << true;
}

void TestTerminal::namesInShiftJis()
{
    QFETCH(bool, asBytes);
    disk::Folder dir;
    const QByteArray in = dir.bytes() + disk::kFamilySjis;
    const QByteArray out = dir.bytes() + "\x97\x5c\x92\xe8.txt"; // 予定.txt in Shift_JIS
    QVERIFY(disk::writeAt(in, readAll(fixtureFile(QStringLiteral("worked.txt")))));
    // OUT exists beforehand, so the conversion has to find and replace this file under its
    // Shift_JIS name.
    QVERIFY(disk::writeAt(out, "old\r\n"));
    auto editor = [&](const QByteArray &option, const QList<QByteArray> &files) {
        if (asBytes)
            return runWithBytes(QList<QByteArray>{option} + files);
        // On this path only the number of files counts. The names go in as text while the folder
        // holds them in Shift_JIS, so the editor has to match the two itself.
        QStringList args{QString::fromLatin1(option)};
        args.append(dir.filePath(QStringLiteral("家族.txt")));
        if (files.size() > 1)
            args.append(dir.filePath(QStringLiteral("予定.txt")));
        return run(args);
    };

    Run r = editor("--list", {in});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, readAll(fixtureFile(QStringLiteral("worked.list"))));
    r = editor("--convert", {in, out});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    QCOMPARE(disk::readAt(out), readAll(fixtureFile(QStringLiteral("worked.txt"))));
    // A save under the UTF-8 form of the name would show here as a third entry.
    QCOMPARE(disk::namesIn(dir.bytes()), (QList<QByteArray>{disk::kFamilySjis, out.mid(dir.bytes().size())}));
}

void TestTerminal::sameNameInTwoForms()
{
    // 家族.txt named in UTF-8 (an older age list) and in Shift_JIS (a data
    // file) in one folder: a name given as bytes reads and writes its own file.
    disk::Folder dir;
    const QByteArray utf8 = dir.bytes() + "\xe5\xae\xb6\xe6\x97\x8f.txt";
    const QByteArray sjis = dir.bytes() + disk::kFamilySjis;
    // Kept so that the UTF-8 file can be compared with it after the conversion into its namesake.
    const QByteArray ageList = readAll(fixtureFile(QStringLiteral("agelist.txt")));
    QVERIFY(disk::writeAt(utf8, ageList));
    QVERIFY(disk::writeAt(sjis, readAll(fixtureFile(QStringLiteral("worked.txt")))));

    Run r = runWithBytes({"--list", sjis});
    QCOMPARE(r.code, 0);
    // The two files have different contents, so the listing tells which one was opened:
    // worked.list belongs to the Shift_JIS name.
    QCOMPARE(r.out, readAll(fixtureFile(QStringLiteral("worked.list"))));
    r = runWithBytes({"--convert", QFile::encodeName(fixtureFile(QStringLiteral("agelist.txt"))), sjis});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    // The conversion wrote to the other name, so this file must be unchanged.
    QCOMPARE(disk::readAt(utf8), ageList);
    r = runWithBytes({"--list", sjis});
    // The same name listed the worked example before; the age list's lines now show that the
    // conversion landed in it.
    QCOMPARE(r.out, readAll(fixtureFile(QStringLiteral("agelist.list"))));
    QCOMPARE(disk::namesIn(dir.bytes()), (QList<QByteArray>{disk::kFamilySjis, utf8.mid(dir.bytes().size())}));
}

// This process opens no window of its own, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestTerminal)
#include "tst_editor_terminal.moc"
