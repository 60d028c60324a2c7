// The editor's window run as a process, ended as a log-out ends it: a signal
// that comes while the start asks its question (the records kept at the end
// of the last session) ends the program at once and loses nothing.

#include <QTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

class TestSessionEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalDuringTheStartQuestion_data();
    void signalDuringTheStartQuestion();
};

void TestSessionEnd::signalDuringTheStartQuestion_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM, as a log-out sends it") << int(SIGTERM);
    QTest::newRow("SIGINT, Ctrl+C in the terminal") << int(SIGINT);
    QTest::newRow("SIGHUP, the terminal gone") << int(SIGHUP);
}

void TestSessionEnd::signalDuringTheStartQuestion()
{
    QFETCH(int, signal);
    QTemporaryDir home;
    const QString settings = home.filePath(QStringLiteral("config/rukamo-yomikane"));
    QVERIFY(QDir().mkpath(settings));
    // Records kept at the end of the last session (the worked example's).
    const QString kept = settings + QStringLiteral("/rkymNyuryoku-recovery-1.txt");
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/editor/worked.txt"), kept));
    const QByteArray before = [&] {
        QFile f(kept);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(!before.isEmpty());

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    // The user's own data folder, which the start makes, goes there too.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(EDITOR_PROGRAM), {});
    QVERIFY(p.waitForStarted());
    // The question comes up once the start has found the kept records.
    QTest::qWait(1500);
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(p.processId()), signal);
    QVERIFY2(p.waitForFinished(10000), "the editor went on after the session ended");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // The question was never answered: the kept records wait for the next start.
    QFile again(kept);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), before);
}

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_editor_session_end.moc"
