// scripts/install and scripts/uninstall, run into a temporary home folder
// from the programs already built: where each piece goes, that every
// desktop entry is valid and starts the installed program, that the
// programs are stripped and name their log-on entry where it is, and that
// uninstalling takes away all of it and nothing else.

#include <QTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kNotifier = QStringLiteral("ヨミカネ");
const QString kEditor = QStringLiteral("「ルカモ」「ヨミカネ」用入力");

struct Run {
    int exitCode = -1;
    QString out, err;
};

Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(env.value("HOME"));
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every file below a folder, by its path there.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// The keys of a desktop entry's group, values as written.
QHash<QString, QString> entryKeys(const QString &path)
{
    QHash<QString, QString> keys;
    for (const QString &line : QString::fromUtf8(readAll(path)).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0 && !line.startsWith('#'))
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

// One quoted word of a unit file as systemd reads it: "\\x" is x, "%%" is
// "%", "$$" is "$".
QString unitWord(const QString &quoted)
{
    QString word;
    for (qsizetype i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\\' || ((quoted[i] == '%' || quoted[i] == '$') && quoted[i + 1] == quoted[i]))
            ++i;
        word += quoted[i];
    }
    return word;
}

// A string value as the desktop reads it.
QString unescaped(const QString &value)
{
    QString s;
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            c = value[++i];
            c = c == 's' ? QChar(' ') : c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c == 'r' ? QChar('\r') : c;
        }
        s += c;
    }
    return s;
}

// The program an Exec value starts, when it is one quoted argument; empty
// otherwise.
QString execProgram(const QString &value)
{
    const QString s = unescaped(value);
    if (s.size() < 2 || !s.startsWith('"') || !s.endsWith('"'))
        return QString();
    QString program;
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        if (s[i] == '\\' || s[i] == '%') // an escaped character; "%%" is one "%"
            ++i;
        program += s[i];
    }
    return program;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void installThenUninstall_data();
    void installThenUninstall();
    void badDailyTime_data();
    void badDailyTime();
};

void TestInstall::installThenUninstall_data()
{
    QTest::addColumn<QString>("folder");   // below the home folder; empty: the default one
    QTest::addColumn<bool>("xdgFolders");  // XDG_DATA_HOME and XDG_CONFIG_HOME set
    QTest::addColumn<bool>("userFile");    // the folder holds a file of the user's
    QTest::addColumn<QString>("daily");    // the time of --daily; empty: none
    QTest::addColumn<QString>("ics");      // the calendar of --ics, below the home folder; empty: none
    QTest::newRow("default folder that holds a file of the user's") << QString() << false << true << QString()
                                                                     << QString();
    QTest::newRow("folder named with quotes, a dollar, a backslash and a percent sign, XDG folders set, daily reminder")
        << QStringLiteral("my \"data\" $HOME \\ 100%") << true << false << QStringLiteral("23:05")
        << QStringLiteral("shared \"cal\" 50% $x.ics");
}

void TestInstall::installThenUninstall()
{
    QFETCH(QString, folder);
    QFETCH(bool, xdgFolders);
    QFETCH(bool, userFile);
    QFETCH(QString, daily);
    QFETCH(QString, ics);
    if (QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
        QFAIL("desktop-file-validate is missing (package desktop-file-utils): run scripts/install-deps --tests");

    QTemporaryDir tmp;
    const QString home = tmp.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    const QString dataHome = home + (xdgFolders ? "/xdg-data" : "/.local/share");
    const QString configHome = home + (xdgFolders ? "/xdg-config" : "/.config");
    if (xdgFolders) {
        env.insert("XDG_DATA_HOME", dataHome);
        env.insert("XDG_CONFIG_HOME", configHome);
    } else {
        env.remove("XDG_DATA_HOME");
        env.remove("XDG_CONFIG_HOME");
    }
    const QString dest = home + '/' + (folder.isEmpty() ? kNotifier : folder);

    // What the user had before: other programs' entries and icons, the
    // settings, and maybe a file in the folder.
    QVERIFY(write(dataHome + "/applications/other.desktop", "[Desktop Entry]\n"));
    QVERIFY(write(dataHome + "/icons/hicolor/scalable/apps/other.svg", "<svg/>"));
    QVERIFY(write(configHome + "/autostart/other.desktop", "[Desktop Entry]\n"));
    QVERIFY(write(configHome + "/rukamo-yomikane/Yomikane.conf", "[settei]\nongaku=0\n"));
    if (userFile)
        QVERIFY(write(dest + QStringLiteral("/メモ.txt"), "memo\r\n"));
    const QStringList before = filesBelow(home);

    QStringList args{QStringLiteral(SOURCE_DIR "/scripts/install"), "--built", QStringLiteral(BUILD_DIR)};
    if (!daily.isEmpty())
        args << "--daily" << daily;
    if (!ics.isEmpty())
        args << "--ics" << home + '/' + ics;
    if (!folder.isEmpty())
        args.append(dest);
    const Run installed = run("bash", args, env);
    QVERIFY2(installed.exitCode == 0, qPrintable(installed.err));

    const QStringList programs{kNotifier, "yomikane-window.so", "yomikane-notice.so", kEditor};
    for (const QString &f : programs + QStringList{"ヨミカネ.wav", "ヨミカネ予定.wav", "ヨミカネ無し.wav", "ヨミカネのヘルプ.html"})
        QVERIFY2(QFileInfo(dest + '/' + f).isFile(), qPrintable(f));
    QCOMPARE(readAll(dest + QStringLiteral("/ヨミカネのヘルプ.html")),
             readAll(QStringLiteral(SOURCE_DIR "/desktop/ヨミカネのヘルプ.html")));
    for (const QString &f : programs) {
        const Run sections = run("readelf", {"--sections", "--wide", dest + '/' + f}, env);
        QCOMPARE(sections.exitCode, 0);
        QVERIFY2(!sections.out.contains(".symtab") && !sections.out.contains(".debug_info"),
                 qPrintable(f + " is not stripped"));
    }
    const QString icons = dataHome + "/icons/hicolor/scalable/apps/";
    for (const char *icon : {"yomikane", "yomikane-nyuryoku"})
        QCOMPARE(readAll(icons + icon + ".svg"), readAll(QStringLiteral(SOURCE_DIR "/desktop/") + icon + ".svg"));

    struct Entry {
        QString path, program, icon;
    };
    const Entry entries[] = {
        {dataHome + "/applications/yomikane.desktop", kNotifier, "yomikane"},
        {dataHome + "/applications/yomikane-nyuryoku.desktop", kEditor, "yomikane-nyuryoku"},
        {configHome + "/autostart/yomikane.desktop", kNotifier, "yomikane"},
    };
    for (const Entry &e : entries) {
        const Run valid = run("desktop-file-validate", {e.path}, env);
        QVERIFY2(valid.exitCode == 0 && valid.out.isEmpty() && valid.err.isEmpty(),
                 qPrintable(e.path + ": " + valid.out + valid.err));
        const QHash<QString, QString> keys = entryKeys(e.path);
        QCOMPARE(keys.value("Name"), e.program);
        QCOMPARE(execProgram(keys.value("Exec")), dest + '/' + e.program);
        QCOMPARE(unescaped(keys.value("Path")), dest);
        QCOMPARE(keys.value("Icon"), e.icon);
        QVERIFY(QFileInfo(icons + e.icon + ".svg").isFile());
    }

    // The daily reminder: a timer enabled for timers.target that starts, at
    // the time given, a service running the installed notifier's --notify.
    const QString units = configHome + "/systemd/user/";
    QCOMPARE(QFileInfo::exists(units + "yomikane-daily.timer"), !daily.isEmpty());
    if (!daily.isEmpty()) {
        const QHash<QString, QString> timer = entryKeys(units + "yomikane-daily.timer");
        QCOMPARE(timer.value("OnCalendar"), "*-*-* " + daily + ":00");
        QCOMPARE(timer.value("WantedBy"), QStringLiteral("timers.target"));
        QCOMPARE(QFileInfo(units + "timers.target.wants/yomikane-daily.timer").canonicalFilePath(),
                 QFileInfo(units + "yomikane-daily.timer").canonicalFilePath());
        const QHash<QString, QString> service = entryKeys(units + "yomikane-daily.service");
        const QString execStart = service.value("ExecStart");
        QVERIFY2(execStart.endsWith("\" --notify"), qPrintable(execStart));
        QCOMPARE(unitWord(execStart.chopped(int(strlen(" --notify")))), dest + '/' + kNotifier);
        // With --ics, the calendar is written first, each day, by the same program.
        const QString pre = service.value("ExecStartPre");
        QCOMPARE(pre.isEmpty(), ics.isEmpty());
        if (!ics.isEmpty()) {
            const qsizetype split = pre.indexOf(QStringLiteral("\" --ics \""));
            QVERIFY2(pre.startsWith("-\"") && split > 0, qPrintable(pre));
            QCOMPARE(unitWord(pre.mid(1, split)), dest + '/' + kNotifier);
            QCOMPARE(unitWord(pre.mid(split + 8)), home + '/' + ics);
        }
    }

    // The installed programs run; while the folder holds no data files the
    // notifier names the user's own data folder, ~/ヨミカネ, and the log-on
    // entry just written.
    QCOMPARE(run(dest + '/' + kEditor, {"--version"}, env).out, kEditor + " 1.0.0\n");
    const QStringList list = run(dest + '/' + kNotifier, {"--print"}, env).out.split('\n');
    const qsizetype logOn = list.indexOf(QStringLiteral("　パソコン起動時に表示したくないときには、"));
    QVERIFY2(logOn > 0, qPrintable(list.join('\n')));
    QCOMPARE(list.value(logOn - 3), "「~/" + kNotifier + "」内に置いてください。");
    QString named = list.value(logOn + 1);
    QVERIFY(named.startsWith("~/"));
    named = home + named.mid(1) + '/' + list.value(logOn + 2).section(QStringLiteral("「"), 1).section(QStringLiteral("」"), 0, 0);
    QCOMPARE(named, configHome + "/autostart/yomikane.desktop");

    const Run uninstalled = run("bash", {QStringLiteral(SOURCE_DIR "/scripts/uninstall")}, env);
    QVERIFY2(uninstalled.exitCode == 0, qPrintable(uninstalled.err));
    QCOMPARE(filesBelow(home), before);
    QCOMPARE(QFileInfo::exists(dest), userFile);
}

void TestInstall::badDailyTime_data()
{
    QTest::addColumn<QString>("time");
    QTest::newRow("hour past 23") << "24:00";
    QTest::newRow("one digit for the hour") << "7:30";
    QTest::newRow("with seconds") << "07:30:00";
    QTest::newRow("no time") << "";
}

// A time that is no HH:MM is refused before anything is installed.
void TestInstall::badDailyTime()
{
    QFETCH(QString, time);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    const Run r = run("bash", {QStringLiteral(SOURCE_DIR "/scripts/install"), "--built", QStringLiteral(BUILD_DIR),
                               "--daily", time, home.path() + "/folder"}, env);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains("HH:MM"), qPrintable(r.err));
    QCOMPARE(filesBelow(home.path()), QStringList());
    QVERIFY(!QFileInfo::exists(home.path() + "/folder"));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
