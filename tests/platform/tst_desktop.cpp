// The programs on a desktop: which help opens, how the launcher learns
// whether the desktop has an application for a file, the folders of the
// log-on entries, paths as the user reads them, and the programs' icons.

#include "Desktop.h"
#include "UserFolders.h"
#include "Recorders.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

using platform::HelpShown;
using namespace Qt::StringLiterals;

// Lets HelpShown be the type of a test data column: helpFallback_data() puts one in its table and
// QFETCH takes it out again.
Q_DECLARE_METATYPE(platform::HelpShown)

namespace {

// Sets an environment variable for one test and puts it back after.
class EnvValue {
public:
    // A null value unsets the variable, while an empty but non-null one would set it to empty
    // text. The name is kept as a pointer, so the string must outlive the object; the callers pass
    // literals.
    EnvValue(const char *name, const QByteArray &value) : name(name), had(qEnvironmentVariableIsSet(name))
    {
        // The old value has to be read before the lines below overwrite it, as the destructor has
        // nothing else to restore from.
        old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Runs as well when a failing QCOMPARE or QVERIFY returns from the test early, so a changed
    // HOME or PATH does not reach the tests that follow.
    ~EnvValue()
    {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }

private:
    const char *name;
    // Whether the variable existed before; the destructor needs it to choose between putting the
    // old value back and unsetting it.
    bool had;
    QByteArray old;
};

// Makes an empty file, or empties one that is there. The folder must exist, or the open fails and
// false comes back; the file is closed when f goes out of scope.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpFallback_data();
    void helpFallback();
    void helpFailureTexts();
    void canOpenAsksTheDesktop_data();
    void canOpenAsksTheDesktop();
    void autostartFolder();
    void shownPath_data();
    void shownPath();
    void programIcons_data();
    void programIcons();
};

// The two ways to fail differ in what they leave in "tried". A suffix in noApplication is turned
// down beforehand, so it is not among the files opened; one in failing is attempted first and does
// appear. That is why a chm without a viewer gives just "html", but a viewer that does not start
// gives "chm", then "html".
void TestDesktop::helpFallback_data()
{
    QTest::addColumn<bool>("chm");           // the .chm beside the program
    QTest::addColumn<bool>("page");          // the help page beside it
    QTest::addColumn<QStringList>("noApplication");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("tried");  // what the desktop was asked to open
    QTest::addColumn<HelpShown>("shown");

    const QStringList none;
    QTest::newRow("chm with a viewer") << true << true << none << none << QStringList{"chm"} << HelpShown::Chm;
    QTest::newRow("chm without a viewer: the page")
        << true << true << QStringList{"chm"} << none << QStringList{"html"} << HelpShown::Page;
    QTest::newRow("chm viewer that does not start: the page")
        << true << true << none << QStringList{"chm"} << QStringList{"chm", "html"} << HelpShown::Page;
    QTest::newRow("no chm: the page") << false << true << none << none << QStringList{"html"} << HelpShown::Page;
    QTest::newRow("no chm and no browser") << false << true << QStringList{"html"} << none << QStringList{}
                                           << HelpShown::NoBrowser;
    QTest::newRow("browser that does not start")
        << false << true << none << QStringList{"html"} << QStringList{"html"} << HelpShown::NoBrowser;
    // A missing page counts as NoHelpPage even though the chm is there; NoBrowser is for a page
    // that exists but cannot be shown.
    QTest::newRow("chm without a viewer and no page")
        << true << false << QStringList{"chm"} << none << QStringList{} << HelpShown::NoHelpPage;
    QTest::newRow("nothing beside the program") << false << false << none << none << QStringList{}
                                                << HelpShown::NoHelpPage;
}

void TestDesktop::helpFallback()
{
    QFETCH(bool, chm);
    QFETCH(bool, page);
    QFETCH(QStringList, noApplication);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, tried);
    QFETCH(HelpShown, shown);
    QTemporaryDir program;
    const QString chmPath = program.filePath(QStringLiteral("ヨミカネのヘルプ.chm"));
    const QString pagePath = program.filePath(platform::kHelpPage);
    // The file is made just for rows that ask for it: with chm false the left side is already true
    // and touch() is not called.
    QVERIFY(!chm || touch(chmPath));
    QVERIFY(!page || touch(pagePath));
    RecordingLauncher launcher;
    launcher.noApplication = noApplication;
    launcher.failing = failing;

    // Both paths are passed whether or not the files exist, so finding out what is there is left
    // to OpenHelp().
    QCOMPARE(platform::OpenHelp(launcher, chmPath, pagePath), shown);
    // The table names files by suffix because the temporary folder's path is known only now. The
    // order counts too: the list is compared with the attempts in sequence.
    QStringList expected;
    for (const QString &suffix : tried)
        expected.append(suffix == QLatin1String("chm") ? chmPath : pagePath);
    QCOMPARE(launcher.opened, expected);
    QVERIFY(launcher.started.isEmpty());
}

// Chm and Page mean that help was shown, so their text is empty. The two failures share the first
// line and end with the page's path on a line of its own, for the user to find the file by hand;
// just the reason between them differs.
void TestDesktop::helpFailureTexts()
{
    const QString page = QStringLiteral("/opt/ヨミカネ/ヨミカネのヘルプ.html");
    QCOMPARE(platform::HelpFailureText(HelpShown::Chm, page), QString());
    QCOMPARE(platform::HelpFailureText(HelpShown::Page, page), QString());
    const QString noBrowser = platform::HelpFailureText(HelpShown::NoBrowser, page);
    const QString noPage = platform::HelpFailureText(HelpShown::NoHelpPage, page);
    for (const QString &text : {noBrowser, noPage}) {
        QVERIFY2(text.startsWith(QStringLiteral("ヘルプを表示できませんでした。\n")), qPrintable(text));
        QVERIFY2(text.endsWith(QLatin1Char('\n') + page), qPrintable(text));
    }
    QVERIFY(noBrowser.contains(QStringLiteral("ブラウザが見つかりません")));
    QVERIFY(noPage.contains(QStringLiteral("ヘルプのページが見つかりません")));
}

// The desktop's answer comes from xdg-mime; here a stand-in on PATH knows
// the file types listed beside it.
void TestDesktop::canOpenAsksTheDesktop_data()
{
    // The file's type and the types the desktop knows vary apart from each other: a browser must
    // not make a chm count as openable, and either of two type names is enough for a chm viewer.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("known"); // types the stand-in has an application for
    QTest::addColumn<bool>("xdgUtils");
    QTest::addColumn<bool>("canOpen");
    QTest::newRow("chm viewer") << "help.chm" << QStringList{"application/vnd.ms-htmlhelp"} << true << true;
    QTest::newRow("chm viewer under the type's other name")
        << "help.chm" << QStringList{"application/x-chm"} << true << true;
    QTest::newRow("no chm viewer, a browser") << "help.chm" << QStringList{"text/html"} << true << false;
    QTest::newRow("browser") << "help.html" << QStringList{"text/html"} << true << true;
    QTest::newRow("nothing for any type") << "help.html" << QStringList{} << true << false;
    // The list still holds text/html here, but no tool is there to read it, so the answer has to
    // be no rather than an error.
    QTest::newRow("no xdg-utils") << "help.html" << QStringList{"text/html"} << false << false;
}

void TestDesktop::canOpenAsksTheDesktop()
{
    QFETCH(QString, file);
    QFETCH(QStringList, known);
    QFETCH(bool, xdgUtils);
    QFETCH(bool, canOpen);
    QTemporaryDir bin;
    // One type to a line, as the script's grep compares whole lines. With no types the file holds
    // a single empty line, which matches no type asked for.
    QFile known_(bin.filePath("known"));
    QVERIFY(known_.open(QIODevice::WriteOnly));
    known_.write((known.join('\n') + '\n').toUtf8());
    known_.close();
    if (xdgUtils) {
        QFile tool(bin.filePath("xdg-mime"));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        // The script sets its own PATH because the test's PATH has no grep or dirname in it. A
        // known type prints viewer.desktop and an unknown one prints nothing; both exit with 0, so
        // the answer lies in the output and not in the exit status.
        tool.write("#!/bin/sh\n"
                   "PATH=/usr/bin:/bin\n"
                   "[ \"$1 $2\" = \"query default\" ] || exit 1\n"
                   "grep -qxF \"$3\" \"$(dirname \"$0\")/known\" && echo viewer.desktop\n"
                   "exit 0\n");
        // Closing writes the buffered text out, and the system refuses to run a file that is still
        // open for writing.
        tool.close();
        // The shell has to read the script as well as the system has to execute it, so both rights
        // are needed.
        QVERIFY(tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // Only the stand-in on PATH, whatever this machine has installed.
    const EnvValue path("PATH", QFile::encodeName(bin.path()));
    platform::DesktopLauncher launcher;
    // No file of this name is made in the folder, so its type has to come from the name alone.
    QCOMPARE(launcher.CanOpen(bin.filePath(file)), canOpen);
}

void TestDesktop::autostartFolder()
{
    QTemporaryDir home;
    const EnvValue homeValue("HOME", QFile::encodeName(home.path()));
    {
        // A null value, so the variable is unset and the folder falls back to .config below HOME.
        // The block ends this setting before the next one is made.
        const EnvValue config("XDG_CONFIG_HOME", QByteArray());
        QCOMPARE(platform::AutostartFolder(), home.path() + QStringLiteral("/.config/autostart"));
    }
    const EnvValue config("XDG_CONFIG_HOME", "/srv/config");
    QCOMPARE(platform::AutostartFolder(), QStringLiteral("/srv/config/autostart"));
}

// Home is shortened only where it ends at a folder boundary: /home/hanako is also the start of
// /home/hanakosan, which must stay as it is. A home of "/" starts every absolute path, so there
// nothing is shortened.
void TestDesktop::shownPath_data()
{
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("below the home folder") << QByteArray("/home/hanako") << u"/home/hanako/ヨミカネ"_s << u"~/ヨミカネ"_s;
    QTest::newRow("the home folder itself") << QByteArray("/home/hanako") << u"/home/hanako"_s << u"~"_s;
    QTest::newRow("a folder whose name only starts like home")
        << QByteArray("/home/hanako") << u"/home/hanakosan/ヨミカネ"_s << u"/home/hanakosan/ヨミカネ"_s;
    QTest::newRow("outside the home folder") << QByteArray("/home/hanako") << u"/opt/ヨミカネ"_s << u"/opt/ヨミカネ"_s;
    QTest::newRow("home at the root: nothing shortened") << QByteArray("/") << u"/opt/ヨミカネ"_s << u"/opt/ヨミカネ"_s;
}

void TestDesktop::shownPath()
{
    QFETCH(QByteArray, home);
    QFETCH(QString, path);
    QFETCH(QString, shown);
    const EnvValue homeValue("HOME", home);
    QCOMPARE(platform::ShownPath(path), shown);
}

// The icons compiled into this test as into the programs: each draws with
// the desktop's SVG support, and the program's windows carry it.
void TestDesktop::programIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the notifier") << "yomikane";
    QTest::newRow("the editor") << "yomikane-nyuryoku";
}

void TestDesktop::programIcons()
{
    QFETCH(QString, name);
    // Sets state of the whole application, namely the desktop file name, the window icon and the
    // translations, which the checks below read back through Qt.
    platform::ShowAsDesktopProgram(name);
    QCOMPARE(QGuiApplication::desktopFileName(), name);
    const QIcon icon = QGuiApplication::windowIcon();
    QVERIFY(!icon.isNull());
    // The file dialogs' own captions come in Japanese.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("ファイル名(&N):"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    // A small and a larger size, each drawn afresh from the icon. At 16 the opaque point is (8,
    // 12), at 48 it is (24, 36), the same place in the drawing.
    for (int size : {16, 48}) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // Drawn, not blank: the page is opaque, the corner beside it clear.
        QCOMPARE(image.pixelColor(size / 2, size * 3 / 4).alpha(), 255);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }
}

// Pixmaps and the window icon need a GUI application object, which the guiless main would not
// create.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
