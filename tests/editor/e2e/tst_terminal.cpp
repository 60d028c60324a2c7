/*
 * Starts the editor program as a child process for each command line under test and compares its
 * exit code, standard output and standard error with the expected ones. The slots build arguments,
 * pass them to run and check the Run that comes back, with golden files holding the expected
 * listings. They share one temporary folder for the child's settings and the converted files, so
 * each converting slot uses an output name of its own.
 */
#include <QTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// The editor program run as a process in its terminal modes, with its own
// settings folder and data folder.
class TestTerminal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listPrintsTheRecordLines_data();
    void listPrintsTheRecordLines();
    void convertedAgeListListsTheSame();
    void convertOfADataFileKeepsItByteForByte();
    void rejectedFileWritesNothing_data();
    void rejectedFileWritesNothing();
    void malformedCommandLine_data();
    void malformedCommandLine();

private:
    struct Run {
        // Holds -1 when the child crashed or never ran to its end, a value that none of the
        // expected codes 0, 1 and 2 can match.
        int code;
        QByteArray out, err;
    };
    Run run(const QStringList &args);
    QTemporaryDir work;
};

namespace {

QString fixtureFile(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/editor/") + name;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a conversion that wrote nothing fails the
    // startsWith check further down.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TestTerminal::Run TestTerminal::run(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only this variable is replaced; the rest of the environment is inherited, since the child
    // may need it to start at all.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(EDITOR_PROGRAM), args);
    // The -1 waits without a time limit. A false result also covers a program that could not be
    // started, and the reason then travels in err.
    if (!p.waitForFinished(-1))
        return {-1, {}, p.errorString().toUtf8()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

void TestTerminal::listPrintsTheRecordLines_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("golden");
    QTest::newRow("data file of the worked examples") << "worked.txt" << "worked.list";
    QTest::newRow("older age list") << "agelist.txt" << "agelist.list";
}

void TestTerminal::listPrintsTheRecordLines()
{
    QFETCH(QString, input);
    QFETCH(QString, golden);
    const Run r = run({QStringLiteral("--list"), fixtureFile(input)});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, readAll(fixtureFile(golden)));
    QVERIFY(r.err.isEmpty());
}

void TestTerminal::convertedAgeListListsTheSame()
{
    const QString out = work.filePath(QStringLiteral("converted.txt"));
    Run r = run({QStringLiteral("--convert"), fixtureFile(QStringLiteral("agelist.txt")), out});
    QCOMPARE(r.code, 0);
    // Compared as raw bytes, so the encoding of the first ten bytes is checked along with their
    // text.
    QVERIFY(readAll(out).startsWith(QByteArray("\x81\x75\x83\x8b\x83\x4a\x83\x82\x81\x76")));
    // Listing the converted file must give the golden text of the original age list, so the
    // conversion loses nothing that a listing shows.
    r = run({QStringLiteral("--list"), out});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, readAll(fixtureFile(QStringLiteral("agelist.list"))));
}

void TestTerminal::convertOfADataFileKeepsItByteForByte()
{
    const QString out = work.filePath(QStringLiteral("worked-copy.txt"));
    const Run r = run({QStringLiteral("--convert"), fixtureFile(QStringLiteral("worked.txt")), out});
    QCOMPARE(r.code, 0);
    QCOMPARE(readAll(out), readAll(fixtureFile(QStringLiteral("worked.txt"))));
}

void TestTerminal::rejectedFileWritesNothing_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("first line is neither header") << fixtureFile(QStringLiteral("not-ours.txt"))
                                                  << QStringLiteral("「ルカモ」「ヨミカネ」用のファイルではありません。");
    QTest::newRow("line of seven groups") << fixtureFile(QStringLiteral("seven-groups.txt"))
                                          << QStringLiteral("3 行目");
    QTest::newRow("no such file") << work.filePath(QStringLiteral("missing.txt"))
                                  << QStringLiteral("ファイルが見つかりません。");
}

void TestTerminal::rejectedFileWritesNothing()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    const QString out = work.filePath(QStringLiteral("never.txt"));
    Run r = run({QStringLiteral("--convert"), input, out});
    QCOMPARE(r.code, 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    // The output must not exist at all; an empty file left behind by a rejected input would fail
    // here.
    QVERIFY(!QFile::exists(out));
    r = run({QStringLiteral("--list"), input});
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
    QTest::newRow("no arguments asks for the window") << QStringList{} << "window";
}

void TestTerminal::malformedCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    const Run r = run(args);
    // Code 2 keeps a wrong command line apart from a rejected file, which ends with 1.
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
    // One newline means the complaint is a single line, the usage text included.
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(says), r.err.constData());
}

QTEST_GUILESS_MAIN(TestTerminal)
#include "tst_terminal.moc"
