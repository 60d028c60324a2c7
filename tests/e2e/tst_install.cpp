// cmake --install into a temporary prefix: the layout of a Linux install,
// with valid desktop entries, AppStream metadata and manual pages. Then
// scripts/install and scripts/uninstall, run into a temporary home folder
// from the programs already built: where each piece goes, that every
// desktop entry is valid and starts the installed program, that the daily
// reminder's units are valid, that the programs are stripped and name their
// log-on entry where it is, and that uninstalling takes away all of it and
// nothing else.

#include <QTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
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

// One quoted word of a unit file's command line as systemd reads it: "\\x"
// is x, "%%" is "%", and in an argument (not in the program's path) "$$"
// is "$".
QString unitWord(const QString &quoted, bool argument)
{
    QString word;
    for (qsizetype i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\\' || (quoted[i] == '%' && quoted[i + 1] == '%')
            || (argument && quoted[i] == '$' && quoted[i + 1] == '$'))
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

// Runs a validator with the arguments that follow; the test is skipped
// when it is missing.
#define VALIDATE(program, package, ...)                                                                        \
    do {                                                                                                       \
        if (QStandardPaths::findExecutable(program).isEmpty())                                                 \
            QSKIP(program " is missing (package " package "): run scripts/install-deps --tests");               \
        const Run valid = run(program, __VA_ARGS__, QProcessEnvironment::systemEnvironment());                 \
        QVERIFY2(valid.exitCode == 0, qPrintable(valid.out + valid.err));                                      \
    } while (false)

const QStringList kIconSizes{"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"};

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void installedLayout_data();
    void installedLayout();
    void installedIcons();
    void installedEntriesStartThePrograms_data();
    void installedEntriesStartThePrograms();
    void installedEntriesAreValid();
    void installedMetainfoIsValid();
    void installedManualPages_data();
    void installedManualPages();
    void installThenUninstall_data();
    void installThenUninstall();
    void badDaily_data();
    void badDaily();

private:
    QTemporaryDir prefix; // cmake --install's
    QString inPrefix(const QString &path) const { return prefix.path() + '/' + path; }
};

void TestInstall::initTestCase()
{
    const Run r = run("cmake", {"--install", BUILD_DIR, "--prefix", prefix.path()},
                      QProcessEnvironment::systemEnvironment());
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
}

void TestInstall::installedLayout_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("notifier in bin") << "bin/" + kNotifier;
    QTest::newRow("editor in bin") << "bin/" + kEditor;
    QTest::newRow("window module") << QStringLiteral(INSTALL_LIBDIR "/yomikane/yomikane-window.so");
    QTest::newRow("notice module") << QStringLiteral(INSTALL_LIBDIR "/yomikane/yomikane-notice.so");
    for (const char *sound : {"ヨミカネ.wav", "ヨミカネ予定.wav", "ヨミカネ無し.wav"})
        QTest::addRow("sound %s", sound) << QStringLiteral("share/yomikane/") + QString::fromUtf8(sound);
    QTest::newRow("help page") << QStringLiteral("share/yomikane/ヨミカネのヘルプ.html");
    QTest::newRow("notifier's menu entry") << "share/applications/yomikane.desktop";
    QTest::newRow("editor's menu entry") << "share/applications/yomikane-nyuryoku.desktop";
    QTest::newRow("log-on entry") << "etc/xdg/autostart/yomikane.desktop";
    QTest::newRow("notifier's metainfo") << "share/metainfo/jp.rukamo.yomikane.metainfo.xml";
    QTest::newRow("editor's metainfo") << "share/metainfo/jp.rukamo.yomikane_nyuryoku.metainfo.xml";
    QTest::newRow("notifier's manual page") << "share/man/man1/" + kNotifier + ".1.gz";
    QTest::newRow("editor's manual page") << "share/man/man1/" + kEditor + ".1.gz";
}

void TestInstall::installedLayout()
{
    QFETCH(QString, path);
    QVERIFY2(QFileInfo(inPrefix(path)).isFile(), qPrintable(path + " is missing; installed:\n"
                                                             + filesBelow(prefix.path()).join('\n')));
}

// The SVGs as drawn, and PNGs drawn from them at each size.
void TestInstall::installedIcons()
{
    for (const QString &icon : {QStringLiteral("yomikane"), QStringLiteral("yomikane-nyuryoku")}) {
        QCOMPARE(readAll(inPrefix("share/icons/hicolor/scalable/apps/" + icon + ".svg")),
                 readAll(QStringLiteral(SOURCE_DIR "/desktop/") + icon + ".svg"));
        for (const QString &size : kIconSizes) {
            QImageReader png(inPrefix("share/icons/hicolor/" + size + "/apps/" + icon + ".png"));
            QCOMPARE(png.format(), QByteArray("png"));
            const int side = size.section('x', 0, 0).toInt();
            QCOMPARE(png.size(), QSize(side, side));
        }
    }
}

void TestInstall::installedEntriesStartThePrograms_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("icon");
    QTest::newRow("notifier") << "share/applications/yomikane.desktop" << kNotifier << "yomikane";
    QTest::newRow("editor") << "share/applications/yomikane-nyuryoku.desktop" << kEditor << "yomikane-nyuryoku";
}

// A menu entry starts its program from the search path, as bin is on it,
// and is found by a search for what it does, in English as well.
void TestInstall::installedEntriesStartThePrograms()
{
    QFETCH(QString, entry);
    QFETCH(QString, program);
    QFETCH(QString, icon);
    const QHash<QString, QString> keys = entryKeys(inPrefix(entry));
    QCOMPARE(keys.value("Name"), program);
    QCOMPARE(keys.value("Exec"), program);
    QVERIFY(QFileInfo(inPrefix("bin/" + keys.value("TryExec"))).isExecutable());
    QCOMPARE(keys.value("Icon"), icon);
    QCOMPARE(keys.value("StartupWMClass"), program);
    QVERIFY2(keys.value("Keywords").split(';').contains("birthday"), qPrintable(keys.value("Keywords")));
}

void TestInstall::installedEntriesAreValid()
{
    const QStringList entries{inPrefix("share/applications/yomikane.desktop"),
                              inPrefix("share/applications/yomikane-nyuryoku.desktop"),
                              inPrefix("etc/xdg/autostart/yomikane.desktop")};
    VALIDATE("desktop-file-validate", "desktop-file-utils", entries);
    // The log-on entry starts the notifier only for a user with a data folder.
    const QString logOn = unescaped(entryKeys(inPrefix("etc/xdg/autostart/yomikane.desktop")).value("Exec"));
    QCOMPARE(logOn, QStringLiteral("sh -c \"test -d ~/ヨミカネ && exec ヨミカネ\""));
}

void TestInstall::installedMetainfoIsValid()
{
    const QStringList files{inPrefix("share/metainfo/jp.rukamo.yomikane.metainfo.xml"),
                            inPrefix("share/metainfo/jp.rukamo.yomikane_nyuryoku.metainfo.xml")};
    VALIDATE("appstreamcli", "appstream", QStringList{"validate", "--no-net"} + files);
    // Each names its menu entry and program, and a search for "birthday" finds it.
    for (const QString &f : files) {
        const QString xml = QString::fromUtf8(readAll(f));
        const bool notifier = f.endsWith("jp.rukamo.yomikane.metainfo.xml");
        QVERIFY(xml.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>")
                                 .arg(notifier ? "yomikane" : "yomikane-nyuryoku")));
        QVERIFY(xml.contains("<binary>" + (notifier ? kNotifier : kEditor) + "</binary>"));
        QVERIFY(xml.contains("<keyword>birthday</keyword>"));
    }
}

void TestInstall::installedManualPages_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("built"); // the program in the build tree
    QTest::newRow("notifier") << kNotifier << QStringLiteral(BUILD_DIR "/notifier/") + kNotifier;
    QTest::newRow("editor") << kEditor << QStringLiteral(BUILD_DIR "/editor/") + kEditor;
}

// Each page renders without a complaint of the formatter, under its
// program's name, and tells of every option its --help names.
void TestInstall::installedManualPages()
{
    QFETCH(QString, program);
    QFETCH(QString, built);
    if (QStandardPaths::findExecutable("man").isEmpty())
        QSKIP("man is missing (package man-db): run scripts/install-deps --tests");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("MANWIDTH", "80");
    const Run page = run("man", {"--warnings", "-l", inPrefix("share/man/man1/" + program + ".1.gz")}, env);
    QCOMPARE(page.exitCode, 0);
    QCOMPARE(page.err, QString());
    QVERIFY2(page.out.startsWith(program + "(1)"), qPrintable(page.out.left(200)));
    QStringList options;
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    for (const QRegularExpressionMatch &m : option.globalMatch(run(built, {"--help"}, env).out))
        options.append(m.captured());
    QVERIFY(options.contains("--version"));
    for (const QString &o : std::as_const(options))
        QVERIFY2(page.out.contains(o), qPrintable(o + " is not in the manual page"));
}

void TestInstall::installThenUninstall_data()
{
    QTest::addColumn<QString>("folder");   // below the home folder; empty: the default one
    QTest::addColumn<bool>("xdgFolders");  // XDG_DATA_HOME and XDG_CONFIG_HOME set
    QTest::addColumn<bool>("userFile");    // the folder holds a file of the user's
    QTest::addColumn<QString>("daily");    // the time of --daily; empty: none
    QTest::addColumn<QString>("ics");      // the calendar of --ics, below the home folder; empty: none
    QTest::newRow("default folder that holds a file of the user's") << QString() << false << true << QString()
                                                                     << QString();
    QTest::newRow("folder named with quotes, a dollar, a backslash and a percent sign, XDG folders set")
        << QStringLiteral("my \"data\" $HOME \\ 100%") << true << false << QString() << QString();
    QTest::newRow("folder named with a dollar and a percent sign, daily reminder, calendar named with quotes")
        << QStringLiteral("my $HOME 100%") << false << false << QStringLiteral("23:05")
        << QStringLiteral("shared \"cal\" \\ 50% $x.ics");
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
    // No user manager of systemd is reached: the one of whoever runs the
    // tests must not take these units.
    QTemporaryDir runtime;
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.remove("DBUS_SESSION_BUS_ADDRESS");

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
    for (const char *icon : {"yomikane", "yomikane-nyuryoku"}) {
        QCOMPARE(readAll(icons + icon + ".svg"), readAll(QStringLiteral(SOURCE_DIR "/desktop/") + icon + ".svg"));
        for (const QString &size : kIconSizes)
            QCOMPARE(readAll(dataHome + "/icons/hicolor/" + size + "/apps/" + icon + ".png"),
                     readAll(inPrefix("share/icons/hicolor/" + size + "/apps/" + icon + ".png")));
    }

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
    // the time given, a service running the installed notifier's --notify,
    // which leaves the window it opens running when it ends; a log-on entry
    // hands the session's display and bus to the services.
    const QString units = configHome + "/systemd/user/";
    const QString environmentEntry = configHome + "/autostart/yomikane-environment.desktop";
    QCOMPARE(QFileInfo::exists(units + "yomikane-daily.timer"), !daily.isEmpty());
    QCOMPARE(QFileInfo::exists(environmentEntry), !daily.isEmpty());
    if (!daily.isEmpty()) {
        const QHash<QString, QString> timer = entryKeys(units + "yomikane-daily.timer");
        QCOMPARE(timer.value("OnCalendar"), "*-*-* " + daily + ":00");
        QCOMPARE(timer.value("WantedBy"), QStringLiteral("timers.target"));
        QCOMPARE(QFileInfo(units + "timers.target.wants/yomikane-daily.timer").canonicalFilePath(),
                 QFileInfo(units + "yomikane-daily.timer").canonicalFilePath());
        const QHash<QString, QString> service = entryKeys(units + "yomikane-daily.service");
        const QString execStart = service.value("ExecStart");
        QVERIFY2(execStart.endsWith("\" --notify"), qPrintable(execStart));
        QCOMPARE(unitWord(execStart.chopped(int(strlen(" --notify"))), false), dest + '/' + kNotifier);
        QCOMPARE(service.value("KillMode"), QStringLiteral("process"));
        // With --ics, the calendar is written first, each day, by the same program.
        const QString pre = service.value("ExecStartPre");
        QCOMPARE(pre.isEmpty(), ics.isEmpty());
        if (!ics.isEmpty()) {
            const qsizetype split = pre.indexOf(QStringLiteral("\" --ics \""));
            QVERIFY2(pre.startsWith("-\"") && split > 0, qPrintable(pre));
            QCOMPARE(unitWord(pre.mid(1, split), false), dest + '/' + kNotifier);
            QCOMPARE(unitWord(pre.mid(split + 8), true), home + '/' + ics);
        }
        // systemd reads the units as meant: the program it would start exists.
        if (!QStandardPaths::findExecutable("systemd-analyze").isEmpty()) {
            const Run verified = run("systemd-analyze", {"--user", "verify", units + "yomikane-daily.service",
                                                         units + "yomikane-daily.timer"}, env);
            QVERIFY2(verified.exitCode == 0 && verified.err.isEmpty(), qPrintable(verified.out + verified.err));
        }
        const Run valid = run("desktop-file-validate", {environmentEntry}, env);
        QVERIFY2(valid.exitCode == 0 && valid.out.isEmpty() && valid.err.isEmpty(), qPrintable(valid.out + valid.err));
        QCOMPARE(entryKeys(environmentEntry).value("Exec"),
                 QStringLiteral("systemctl --user import-environment DISPLAY WAYLAND_DISPLAY XAUTHORITY "
                                "DBUS_SESSION_BUS_ADDRESS"));
        // Without a user manager to start it in, the timer is said not to run yet.
        QVERIFY2(installed.out.contains("cannot be reached") && installed.out.contains("next log-on"),
                 qPrintable(installed.out));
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

void TestInstall::badDaily_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason"); // what the refusal says
    const QString hhmm = QStringLiteral("HH:MM");
    QTest::newRow("hour past 23") << "24:00" << "folder" << hhmm;
    QTest::newRow("one digit for the hour") << "7:30" << "folder" << hhmm;
    QTest::newRow("with seconds") << "07:30:00" << "folder" << hhmm;
    QTest::newRow("no time") << "" << "folder" << hhmm;
    // systemd would refuse to start the service's program.
    const QString systemd = QStringLiteral("systemd cannot start");
    QTest::newRow("folder named with a double quote") << "07:30" << "my \"data\"" << systemd;
    QTest::newRow("folder named with an apostrophe") << "07:30" << "Ken's" << systemd;
    QTest::newRow("folder named with a backslash") << "07:30" << "a\\b" << systemd;
    QTest::newRow("folder named with a tab") << "07:30" << "a\tb" << systemd;
}

// A daily reminder that could not run is refused before anything is
// installed.
void TestInstall::badDaily()
{
    QFETCH(QString, time);
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    const Run r = run("bash", {QStringLiteral(SOURCE_DIR "/scripts/install"), "--built", QStringLiteral(BUILD_DIR),
                               "--daily", time, home.path() + '/' + folder}, env);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    QCOMPARE(filesBelow(home.path()), QStringList());
    QVERIFY(!QFileInfo::exists(home.path() + '/' + folder));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
