// The notifier's window, driven offscreen over small data folders with a
// settings folder of its own; what it starts, opens and plays is recorded.

#include "ProgramFiles.h"
#include "Recorders.h"
#include "WhenShown.h"
#include "DataLines.h"
#include "tanjyoubi.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace notifier;
using namespace testdata;

namespace {

// The names the window is expected to ask for. Apart from soundAndHelpOfAPackage, no test makes
// these sound files: the checks compare the path in the recorded Open command, so nothing has to
// be playable.
const QString kPersonSound = QStringLiteral("ヨミカネ.wav");
const QString kEventSound = QStringLiteral("ヨミカネ予定.wav");
const QString kNoDataSound = QStringLiteral("ヨミカネ無し.wav");

// Lines for a run on Friday 10 January 2003.
const QString kBirthdayToday = person(QStringLiteral("山田 太郎"), {"1970", "1", "10", "3", "1"});
// The 12th is two days after the run date and inside the three days of notice that the fourth
// figure gives, so the line is listed but does not count as today.
const QString kBirthdayIn2Days = person(QStringLiteral("鈴木 花子"), {"1980", "1", "12", "3", "1"});
const QString kEventToday = eventLine(QStringLiteral("燃えるごみの日"), 1, "", "1", "10", 3);
const QString kEventIn3Days = eventLine(QStringLiteral("家賃の支払い"), 1, "", "1", "13", 5);

// One window with its own data folder, settings folder and recorders. A test writes data with
// files() and settings with set(), then calls load(), and afterwards reads the settings back with
// get(). The order of the members matters: store is built from config's path, and w comes last so
// that the window is destroyed before the launcher and the sound it was given.
struct Fixture {
    QTemporaryDir data, config;
    platform::SettingsStore store{config.path()};
    RecordingLauncher launcher;
    RecordingSound sound;
    std::unique_ptr<tanjyoubi> w;

    void set(const QString &section, const QString &key, const QString &value)
    {
        store.Write(kApp, section, key, value);
    }
    // The fallback "(absent)" tells a key that was never written from one stored as an empty text
    // or as 0. Several tests use it to prove that the shutdown has not stored anything yet.
    QString get(const QString &section, const QString &key) const
    {
        return store.Read(kApp, section, key, QStringLiteral("(absent)"));
    }
    // The default name is the one editorArgument expects in the argument for the editor, so a
    // change here must be made there too.
    bool files(const QStringList &records, const QString &name = QStringLiteral("家族.txt"))
    {
        return writeDataFile(data.filePath(name), records);
    }
    // The data folder also serves as the program folder unless load() is given another, so this
    // path is both where sounds and help are looked for and where the data files lie.
    QString beside(const QString &file) const { return data.path() + QLatin1Char('/') + file; }
    // Settings and data must be in place before this call, because the window reads them during
    // Form_Load. The clock is fixed so that the distances to the birthdays and events above stay
    // the same on any real day. The result is false when the window closes itself while loading,
    // as in silentCloseStillStoresTheStart and scanErrorWarnsThenCloses; w still exists then and
    // can be examined.
    bool load(const QDate &today = QDate(2003, 1, 10), const QString &programFolder = QString())
    {
        RunState st;
        st.Store = store;
        st.Clock.fixed = today;
        w = std::make_unique<tanjyoubi>(std::move(st), launcher, sound);
        return w->Form_Load(programFolder.isEmpty() ? data.path() : programFolder, data.path());
    }
    // Controls are found by their names, as a user's tools would see them.
    QListWidget *list() const { return w->findChild<QListWidget *>(QStringLiteral("List1")); }
    QTimer *timer() const { return w->findChild<QTimer *>(QStringLiteral("Timer1")); }
    // Gives the first row that contains the text, or -1 when there is none. Row 0 is a valid hit,
    // so a caller that only wants to know whether the text is there compares with >= 0.
    int rowContaining(const QString &text) const
    {
        for (int i = 0; i < list()->count(); ++i)
            if (list()->item(i)->text().contains(text))
                return i;
        return -1;
    }
    QAction *action(const QString &name) const { return w->findChild<QAction *>(name); }
    QMenu *menu(const QString &name) const { return w->findChild<QMenu *>(name); }
};

} // namespace

// Lets a Placement be a column of the test data in startPlacement_data and be fetched again by
// QFETCH. The macro has to stand outside any namespace and ahead of the first use as a column
// type.
Q_DECLARE_METATYPE(notifier::Placement)

class TestTanjyoubi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A window that a test closes ends nothing; each test makes its own.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void placeOfEachWindow_data();
    void placeOfEachWindow();
    void startPlacement_data();
    void startPlacement();
    void storedPlaceOffEveryScreen();
    void listFontIsFixedPitch();
    void countdownInCaption_data();
    void countdownInCaption();
    void twentiethTickCloses();
    void mouseStopsCountdown_data();
    void mouseStopsCountdown();
    void autoExitOffStopsAtFirstTick();
    void countdownWaitsForOpenBox_data();
    void countdownWaitsForOpenBox();
    void soundChoice_data();
    void soundChoice();
    void soundStaysOff_data();
    void soundStaysOff();
    void fitListHeight_data();
    void fitListHeight();
    void fontFollowsWidth_data();
    void fontFollowsWidth();
    void widthSetByHandIsStored();
    void pastWeekStopsCountdownAndFitsOnce();
    void editorArgument_data();
    void editorArgument();
    void menusMirrorSettings();
    void closeCommands_data();
    void closeCommands();
    void escapeLeavesAnOpenMenuOnly();
    void silentCloseStillStoresTheStart();
    void scanErrorWarnsThenCloses();
    void testDisplayShowsStatistics();
    void versionInfo();
    void helpFile_data();
    void helpFile();
    void soundAndHelpOfAPackage_data();
    void soundAndHelpOfAPackage();
};

// An empty bango means that the key is left out of the settings, as on a first start. The second
// row follows from one step of 500 twips: 840 + 500 = 1340 and 1215 + 500 = 1715.
void TestTanjyoubi::placeOfEachWindow_data()
{
    QTest::addColumn<QString>("bango");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("left");
    QTest::addColumn<bool>("plays");
    QTest::newRow("first start, nothing stored") << QString() << 840.0 << 1215.0 << true;
    QTest::newRow("second window, 500 twips further and silent") << "1" << 1340.0 << 1715.0 << false;
    // Starts that never closed left the count at 30: 15000 twips further
    // would be off the screen.
    QTest::newRow("count left at 30, where the first start opens") << "30" << 840.0 << 1215.0 << false;
}

void TestTanjyoubi::placeOfEachWindow()
{
    QFETCH(QString, bango);
    QFETCH(double, top);
    QFETCH(double, left);
    QFETCH(bool, plays);
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    if (!bango.isEmpty())
        f.set("jyufukuKidou", "bango", bango);
    QVERIFY(f.load());
    QVERIFY(f.w->isVisible());
    QCOMPARE(f.w->FormTop, top);
    QCOMPARE(f.w->FormLeft, left);
    QCOMPARE(f.w->FormWidth, 6690.0);
    QCOMPARE(f.w->pos(), QPoint(f.w->twips(left), f.w->twips(top)));
    QCOMPARE(f.list()->width(), f.w->twips(6540));
    QCOMPARE(f.w->windowTitle(), QStringLiteral("ヨミカネ"));
    QCOMPARE(f.sound.commands.contains("Open " + f.beside(kPersonSound)), plays);
    // Loading raises the stored count by one. An empty text converts to 0, so the three rows
    // expect 1, 2 and 31 here.
    QCOMPARE(f.get("jyufukuKidou", "bango"), QString::number(bango.toInt() + 1));

    f.w->close();
    // Closing sets the count back to 0 whatever it was; it does not merely take one off. With a
    // stored 30 the count goes to 31 on loading and to 0 on closing.
    QCOMPARE(f.get("jyufukuKidou", "bango"), QStringLiteral("0"));
    QCOMPARE(f.get("saizu", "width"), QStringLiteral("6690"));
    // Only the first window remembers where it was.
    QCOMPARE(f.get("saizu", "top"), plays ? QStringLiteral("840") : QStringLiteral("(absent)"));
    QCOMPARE(f.get("saizu", "left"), plays ? QStringLiteral("1215") : QStringLiteral("(absent)"));
}

// The figures of a Placement are top, left and width, in twips. At 15 twips a pixel each screen is
// 28800 wide and 16200 high, so together they reach from 0 to 57600. A left of 30000 is therefore
// on the second screen, 60000 is past both, and a top of 17000 is below them. At left -9000 a
// width of 8000 ends at -1000, out of sight, while at -7000 it ends at 1000 and can still be
// grabbed.
void TestTanjyoubi::startPlacement_data()
{
    QTest::addColumn<Placement>("stored");
    QTest::addColumn<int>("bango");
    QTest::addColumn<Placement>("opens");
    // Two screens of 1920 × 1080 pixels at 96 dots an inch, side by side.
    const Placement first{840, 1215, 6690}, second{1340, 1715, 6690};
    QTest::newRow("stored place on the first screen") << Placement{2000, 3000, 8000} << 0 << Placement{2000, 3000, 8000};
    QTest::newRow("stored place on the second screen") << Placement{2000, 30000, 8000} << 0 << Placement{2000, 30000, 8000};
    QTest::newRow("left of every screen") << Placement{2000, -9000, 8000} << 0 << first;
    QTest::newRow("on a second screen that is gone") << Placement{2000, 60000, 8000} << 0 << first;
    QTest::newRow("below every screen") << Placement{17000, 3000, 8000} << 0 << first;
    QTest::newRow("title bar above the screens") << Placement{-250, 3000, 8000} << 0 << first;
    QTest::newRow("partly off the left edge, title bar still to grab")
        << Placement{2000, -7000, 8000} << 0 << Placement{2000, -7000, 8000};
    QTest::newRow("width too small for the list") << Placement{2000, 3000, 1200} << 0 << first;
    // Of these 1650 twips the list gets 1500, since it is 150 narrower than the window. A stored
    // width of 1200 is refused, and the whole stored place is dropped with it, not just the width.
    QTest::newRow("narrowest width that shows the list") << Placement{2000, 3000, 1650} << 0 << Placement{2000, 3000, 1650};
    QTest::newRow("second window off the screens: default place moved on") << Placement{2000, 60000, 8000} << 1 << second;
    // Forty steps of 500 twips give 840 + 20000 = 20840 and 1215 + 20000 = 21215. That top is
    // below the 16200 of both screens, so neither the stored place nor the moved default can be
    // used and the unmoved default is left.
    QTest::newRow("count of 40 moves both places off the screens") << Placement{20840, 21215, 6690} << 40 << first;
    QTest::newRow("count of 40 with a place of its own on the screens")
        << Placement{2000, 3000, 8000} << 40 << Placement{2000, 3000, 8000};
}

void TestTanjyoubi::startPlacement()
{
    QFETCH(Placement, stored);
    QFETCH(int, bango);
    QFETCH(Placement, opens);
    const QList<QRectF> screens{QRectF(0, 0, 28800, 16200), QRectF(28800, 0, 28800, 16200)};
    const Placement at = StartPlacement(stored, static_cast<int16_t>(bango), screens);
    QCOMPARE(at.Top, opens.Top);
    QCOMPARE(at.Left, opens.Left);
    QCOMPARE(at.Width, opens.Width);
}

// The window reads the screens it really has: a place stored on a screen
// that is gone opens the window where the first start puts it, and the
// shutdown stores that place.
void TestTanjyoubi::storedPlaceOffEveryScreen()
{
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    f.set("saizu", "top", "900000");
    f.set("saizu", "left", "900000");
    // This width is below the 1650 that startPlacement accepts, so top, left and width are all
    // unusable and each one has to come back as its default.
    f.set("saizu", "width", "500");
    QVERIFY(f.load());
    QCOMPARE(f.w->FormTop, 840.0);
    QCOMPARE(f.w->FormLeft, 1215.0);
    QCOMPARE(f.w->FormWidth, 6690.0);
    f.w->close();
    QCOMPARE(f.get("saizu", "top"), QStringLiteral("840"));
    QCOMPARE(f.get("saizu", "width"), QStringLiteral("6690"));
}

void TestTanjyoubi::listFontIsFixedPitch()
{
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    QVERIFY(f.load());
    QCOMPARE(f.list()->font().family(), QStringLiteral("ＭＳ 明朝"));
    // font() only repeats the family that was asked for. QFontInfo tells which font was really
    // chosen, and the column widths measured below depend on that one.
    const QFontInfo shown(f.list()->font());
    QVERIFY2(shown.family().contains("IPA") || shown.family().contains("Noto"), qPrintable(shown.family()));
    // Columns line up when a double-byte character is exactly two narrow ones.
    const QFontMetricsF m(f.list()->font());
    QCOMPARE(m.horizontalAdvance("i"), m.horizontalAdvance("W"));
    QCOMPARE(m.horizontalAdvance(QStringLiteral("誕")), 2 * m.horizontalAdvance("1"));
    QCOMPARE(m.horizontalAdvance(QStringLiteral("　")), 2 * m.horizontalAdvance(" "));
}

// The caption shows 20 minus the ticks so far: 20 - 1 = 19, 20 - 10 = 10 and 20 - 19 = 1. The last
// row stops one tick before the window would close.
void TestTanjyoubi::countdownInCaption_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("caption");
    QTest::newRow("first tick") << 1 << QStringLiteral("ヨミカネ  19");
    QTest::newRow("halfway") << 10 << QStringLiteral("ヨミカネ  10");
    QTest::newRow("last second") << 19 << QStringLiteral("ヨミカネ  1");
}

// The ticks are made by calling the timer's handler directly, so the test need not wait for real
// seconds. No event loop runs during these calls, so the real timer cannot add a tick of its own.
void TestTanjyoubi::countdownInCaption()
{
    QFETCH(int, ticks);
    QFETCH(QString, caption);
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    QVERIFY(f.load());
    QVERIFY(f.timer()->isActive());
    QCOMPARE(f.timer()->interval(), 1000);
    for (int i = 0; i < ticks; ++i)
        f.w->Timer1_Timer();
    QCOMPARE(f.w->windowTitle(), caption);
    QVERIFY(f.w->isVisible());
    // The date of this start is written by the shutdown, so its absence shows that the countdown
    // has not closed the window yet.
    QCOMPARE(f.get("zenkaiKidou", "snen"), QStringLiteral("(absent)"));
}

// The tick that brings the caption to 0 also runs the whole shutdown: the window is hidden, the
// sound is closed last and the run date is stored as the previous start.
void TestTanjyoubi::twentiethTickCloses()
{
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    QVERIFY(f.load());
    for (int i = 0; i < 20; ++i)
        f.w->Timer1_Timer();
    QCOMPARE(f.w->windowTitle(), QStringLiteral("ヨミカネ  0"));
    QVERIFY(!f.w->isVisible());
    QCOMPARE(f.sound.commands.last(), QStringLiteral("Close"));
    QCOMPARE(f.get("zenkaiKidou", "snen"), QStringLiteral("2003"));
    QCOMPARE(f.get("zenkaiKidou", "shi"), QStringLiteral("10"));
}

void TestTanjyoubi::mouseStopsCountdown_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("menuPops");
    QTest::newRow("left click") << Qt::LeftButton << false;
    QTest::newRow("right click pops up ファイル") << Qt::RightButton << true;
}

void TestTanjyoubi::mouseStopsCountdown()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, menuPops);
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    QVERIFY(f.load());
    f.w->Timer1_Timer();
    QVERIFY(f.timer()->isActive());
    // The click goes to the viewport because a scrolling list gets its mouse events there and not
    // on its own frame.
    QTest::mouseClick(f.list()->viewport(), button, {}, QPoint(20, 10));
    QVERIFY(!f.timer()->isActive());
    QCOMPARE(f.menu(QStringLiteral("mm01"))->isVisible(), menuPops);
    // The caption keeps the 19 left by the one tick before the click; stopping the countdown does
    // not put the plain title back.
    QCOMPARE(f.w->windowTitle(), QStringLiteral("ヨミカネ  19"));
    // Takes down the menu that the right click opened, so that no pop-up is left holding the mouse
    // and the keyboard. After a left click there is nothing to hide and the call changes nothing.
    f.menu(QStringLiteral("mm01"))->hide();
}

// With the automatic exit switched off the timer is still started. Its first tick stops it without
// counting, so the caption stays plain and TickCount stays 0.
void TestTanjyoubi::autoExitOffStopsAtFirstTick()
{
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    f.set("settei", "jidousyuryou", "0");
    QVERIFY(f.load());
    QVERIFY(f.timer()->isActive());
    f.w->Timer1_Timer();
    QVERIFY(!f.timer()->isActive());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("ヨミカネ"));
    QCOMPARE(f.w->TickCount, int16_t(0));
}

void TestTanjyoubi::countdownWaitsForOpenBox_data()
{
    QTest::addColumn<QString>("item"); // the menu item whose box comes up
    QTest::newRow("バージョン情報") << "mm08";
    QTest::newRow("help that cannot be shown") << "mm09";
}

// A box the window shows holds the countdown: the window never closes
// under it, and goes on counting once the box is answered.
void TestTanjyoubi::countdownWaitsForOpenBox()
{
    QFETCH(QString, item);
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    // Nothing beside the program shows the help: a message says so.
    f.launcher.noApplication = {"chm", "html"};
    QVERIFY(f.load());
    // After 15 ticks 5 are left. The 10 made while the box is open would bring the count to 25,
    // past the closing tick at 20, so the window survives them only if they are not counted.
    for (int i = 0; i < 15; ++i)
        f.w->Timer1_Timer();

    QObject guard;
    bool boxSeen = false, shownUnderBox = false;
    int16_t ticksUnderBox = -1;
    QString captionUnderBox, startUnderBox;
    // The handler has to be in place before the action is triggered, because trigger() does not
    // return until the box is answered. It only notes what it sees, and the checks come
    // afterwards: a failing QVERIFY in here would leave just the lambda, skip accept() and keep
    // the box open.
    whenShown<QMessageBox>(&guard, [&](QMessageBox *box) {
        boxSeen = true;
        for (int i = 0; i < 10; ++i)
            f.w->Timer1_Timer();
        shownUnderBox = f.w->isVisible();
        ticksUnderBox = f.w->TickCount;
        captionUnderBox = f.w->windowTitle();
        startUnderBox = f.get("zenkaiKidou", "snen");
        box->accept();
    });
    f.action(item)->trigger();
    QVERIFY(boxSeen);
    QVERIFY(shownUnderBox);
    QCOMPARE(ticksUnderBox, int16_t(15));
    QCOMPARE(captionUnderBox, QStringLiteral("ヨミカネ  5"));
    QCOMPARE(startUnderBox, QStringLiteral("(absent)"));

    QVERIFY(f.w->isVisible());
    QVERIFY(f.timer()->isActive());
    // The count goes on from 15, so exactly five more ticks reach 20 and close the window.
    for (int i = 0; i < 5; ++i)
        f.w->Timer1_Timer();
    QVERIFY(!f.w->isVisible());
    QCOMPARE(f.get("zenkaiKidou", "snen"), QStringLiteral("2003"));
}

// A side with a line on the run date weighs 2, one with only later lines weighs 1. Rule 0 takes
// the birthday sound whenever a birthday is listed, rule 3 the event sound whenever an event is.
// Rules 1 and 2 take the heavier side and differ on a tie, which goes to the birthday under 1 and
// to the event under 2. For a birthday in 2 days and an event today it is 1 against 2, so only
// rule 0 picks the birthday.
void TestTanjyoubi::soundChoice_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("byRule"); // the file for rules 0..3
    QTest::newRow("birthday today, event in 3 days")
        << QStringList{kBirthdayToday, kEventIn3Days}
        << QStringList{kPersonSound, kPersonSound, kPersonSound, kEventSound};
    QTest::newRow("only an event today") << QStringList{kEventToday}
                                         << QStringList{kEventSound, kEventSound, kEventSound, kEventSound};
    QTest::newRow("birthday and event both today")
        << QStringList{kBirthdayToday, kEventToday}
        << QStringList{kPersonSound, kPersonSound, kEventSound, kEventSound};
    QTest::newRow("birthday in 2 days, event today")
        << QStringList{kBirthdayIn2Days, kEventToday}
        << QStringList{kPersonSound, kEventSound, kEventSound, kEventSound};
    // Today and a later day together weigh 3: more than the other side's 2,
    // yet no rule lets them win over a line on the run date.
    QTest::newRow("birthdays today and in 2 days, event today")
        << QStringList{kBirthdayToday, kBirthdayIn2Days, kEventToday}
        << QStringList{kPersonSound, kPersonSound, kEventSound, kEventSound};
    QTest::newRow("birthday today, events today and in 3 days")
        << QStringList{kBirthdayToday, kEventToday, kEventIn3Days}
        << QStringList{kPersonSound, kPersonSound, kEventSound, kEventSound};
    QTest::newRow("no line at all") << QStringList{}
                                    << QStringList{kNoDataSound, kNoDataSound, kNoDataSound, kNoDataSound};
}

void TestTanjyoubi::soundChoice()
{
    QFETCH(QStringList, records);
    QFETCH(QStringList, byRule);
    for (int rule = 0; rule < 4; ++rule) {
        // Each rule gets a new fixture. Loading raises the stored bango, and a window that starts
        // with it above 0 plays nothing, so a shared settings folder would silence the rules after
        // the first.
        Fixture f;
        QVERIFY(f.files(records));
        f.set("settei", "ongaku3", QString::number(rule));
        QVERIFY(f.load());
        // The whole list is compared, so a second sound or a wrong order of Open and Play fails as
        // well.
        const QStringList expected{"Open " + f.beside(byRule[rule]), "Play"};
        QVERIFY2(f.sound.commands == expected,
                 qPrintable(QStringLiteral("rule %1: %2").arg(rule).arg(f.sound.commands.join(" | "))));
    }
}

void TestTanjyoubi::soundStaysOff_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("music option off") << "settei" << "ongaku" << "0";
    QTest::newRow("another window already open") << "jyufukuKidou" << "bango" << "2";
}

void TestTanjyoubi::soundStaysOff()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    f.set(section, key, value);
    QVERIFY(f.load());
    QVERIFY(f.w->isVisible());
    // Not even an Open is recorded, so the sound is left alone entirely and not opened and then
    // kept silent.
    QVERIFY(f.sound.commands.isEmpty());
}

// At 12 points a line takes 270 twips with 420 on top: 2 × 270 + 420 = 960 and 10 × 270 + 420 =
// 3120. For 29 lines the same sum would be 8250, but the list stops at 7800. The window is 700
// higher than the list in every row.
void TestTanjyoubi::fitListHeight_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("list");
    QTest::addColumn<double>("window");
    QTest::newRow("10 lines") << 10 << 3120.0 << 3820.0;
    QTest::newRow("2 lines, the minimum") << 2 << 960.0 << 1660.0;
    QTest::newRow("29 lines, the maximum") << 29 << 7800.0 << 8500.0;
    QTest::newRow("30 lines and more") << 45 << 7800.0 << 8500.0;
}

void TestTanjyoubi::fitListHeight()
{
    QFETCH(int, lines);
    QFETCH(double, list);
    QFETCH(double, window);
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    f.set("saizu", "width", "5910"); // a list 5760 twips wide: 12 points
    QVERIFY(f.load());
    QCOMPARE(f.list()->font().pointSizeF(), 12.0);
    // Only the rows of the widget are replaced, not the window's own state, so the expected
    // heights hold only if FitListHeight counts the rows that are really in the list.
    f.list()->clear();
    for (int i = 0; i < lines; ++i)
        f.list()->addItem(QString::number(i));
    f.w->FitListHeight();
    QCOMPARE(f.w->ListHeight, list);
    QCOMPARE(f.w->FormHeight, window);
    QCOMPARE(f.list()->height(), f.w->twips(list));
}

// The list is 150 twips narrower than the window, and the font has one point for every 480 twips
// of list: 6540 / 480 = 13.625 and 9600 / 480 = 20. For the narrow window 1850 / 480 is about 3.9,
// so the lower limit of 8 points applies.
void TestTanjyoubi::fontFollowsWidth_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<double>("listWidth");
    QTest::addColumn<double>("points");
    QTest::newRow("default width") << "6690" << 6540.0 << 13.625;
    QTest::newRow("narrow window keeps 8 points") << "2000" << 1850.0 << 8.0;
    QTest::newRow("wide window") << "9750" << 9600.0 << 20.0;
}

void TestTanjyoubi::fontFollowsWidth()
{
    QFETCH(QString, width);
    QFETCH(double, listWidth);
    QFETCH(double, points);
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    f.set("saizu", "width", width);
    QVERIFY(f.load());
    QCOMPARE(f.w->ListWidth, listWidth);
    QCOMPARE(f.list()->width(), f.w->twips(listWidth));
    QCOMPARE(f.list()->font().pointSizeF(), points);
    QCOMPARE(f.w->ListHeight, f.w->FormHeight - 700);
}

// The widget itself is only as wide as the list, and FormWidth counts 150 twips more. At 15 twips
// a pixel, 6540 twips are 436 pixels; 64 more make 500, which is 7500 twips for the list and 7650
// for the window. Because the window is visible, resize() delivers its event at once and the
// checks can follow directly.
void TestTanjyoubi::widthSetByHandIsStored()
{
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    QVERIFY(f.load());
    const int px = f.w->twips(6540) + 64;
    f.w->resize(px, f.w->height());
    const double expected = f.w->toTwips(px) + 150;
    QCOMPARE(f.w->FormWidth, expected);
    QCOMPARE(f.w->ListWidth, expected - 150);
    f.w->close();
    // The width is stored in single precision, so the expected value is rounded through float
    // before the two are compared.
    QCOMPARE(f.get("saizu", "width").toDouble(), double(float(expected)));
}

void TestTanjyoubi::pastWeekStopsCountdownAndFitsOnce()
{
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    QVERIFY(f.load());
    const int before = f.list()->count();
    f.action("mm02")->trigger();
    QVERIFY(!f.timer()->isActive());
    // The widget and the window's state must hold the same number of lines, since a selected row
    // is of use only while both agree.
    QCOMPARE(qsizetype(f.list()->count()), f.w->State().List.size());
    QVERIFY(f.list()->count() > before);
    // The past week runs backwards from the run date: the 9th comes first and the 3rd, seven days
    // before the 10th, lies further down.
    QVERIFY(f.rowContaining(QStringLiteral("2003年 1月 3日")) > f.rowContaining(QStringLiteral("2003年 1月 9日")));
    QCOMPARE(f.w->ListHeight, ListHeightFor(f.list()->count(), f.list()->font().pointSizeF()));
    // After the first week the window keeps the height the user gives it.
    f.w->resize(f.w->width(), f.w->height() - 100);
    const double byHand = f.w->ListHeight;
    // The height set by hand has to be clearly below the limit of 7800. Otherwise a second fit
    // could end at the same height, and the last check would not notice it.
    QVERIFY(byHand < 7000);
    f.action("mm02")->trigger();
    // The second week reaches 14 days back from 10 January, which is 27 December of the year
    // before.
    QVERIFY(f.rowContaining(QStringLiteral("2002年 12月 27日")) > 0);
    QCOMPARE(f.w->ListHeight, byHand);
}

// The editor gets one argument, the data file and the name joined by a comma. Where the selected
// row belongs to no person, or no row is selected, both halves are empty and only the comma is
// left.
void TestTanjyoubi::editorArgument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("select"); // text of the line to select; empty: none
    QTest::addColumn<QString>("editorPath");
    QTest::addColumn<bool>("withFile");
    QTest::newRow("person line") << "山田 太郎" << "山田" << "" << true;
    QTest::newRow("heading line") << "山田 太郎" << "■" << "" << false;
    QTest::newRow("no line selected") << "山田 太郎" << "" << "" << false;
    // The name has to arrive unchanged as part of a single list entry; it is neither split at the
    // blank nor quoted.
    QTest::newRow("name holding shell characters")
        << "a;touch x$(id)`id`|b&'\"" << "a;touch" << "" << true;
    QTest::newRow("editor folder from its own settings") << "山田 太郎" << "山田" << "/opt/rkym/" << true;
}

void TestTanjyoubi::editorArgument()
{
    QFETCH(QString, name);
    QFETCH(QString, select);
    QFETCH(QString, editorPath);
    QFETCH(bool, withFile);
    Fixture f;
    QVERIFY(f.files({person(name, {"1970", "1", "10", "3", "1"})}));
    if (!editorPath.isEmpty())
        f.store.Write("rkymNyuryoku", "M2", "path", editorPath);
    QVERIFY(f.load());
    if (!select.isEmpty()) {
        const int row = f.rowContaining(select);
        QVERIFY(row >= 0);
        f.list()->setCurrentRow(row);
    }
    f.action("nyusoft")->trigger();
    QCOMPARE(f.launcher.started.size(), 1);
    // The folder from the editor's settings already ends in a slash and is used as it stands,
    // while the program folder needs one added.
    const QString folder = editorPath.isEmpty() ? f.data.path() + "/" : editorPath;
    QCOMPARE(f.launcher.started[0].program, folder + QStringLiteral("「ルカモ」「ヨミカネ」用入力"));
    const QStringList expected{withFile ? f.beside("家族.txt") + "," + name : QStringLiteral(",")};
    QCOMPARE(f.launcher.started[0].arguments, expected);
    // Starting the editor leaves the countdown running.
    QVERIFY(f.timer()->isActive());
}

void TestTanjyoubi::menusMirrorSettings()
{
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    f.set("settei", "nodatahyouji", "1");
    f.set("settei", "ongaku", "0");
    f.set("settei", "saijituh", "1");
    f.set("settei", "jidousyuryou", "0");
    f.set("settei", "ongaku3", "2");
    f.set("settei", "uruubi", "1");
    QVERIFY(f.load());
    QCOMPARE(f.menu(QStringLiteral("mm01"))->title(), QStringLiteral("ファイル"));
    QCOMPARE(f.menu(QStringLiteral("mm041"))->title(), QStringLiteral("設定"));
    QCOMPARE(f.menu(QStringLiteral("ongaku0"))->title(), QStringLiteral("表示に対する音楽"));
    QCOMPARE(f.menu(QStringLiteral("mm07"))->title(), QStringLiteral("ヘルプ"));
    QCOMPARE(f.action("mm04_0")->text(), QStringLiteral("該当するデータが無いときに表示しない。"));
    QCOMPARE(f.action("mm06_1")->text(), QStringLiteral("レジストリを削除して終了"));
    QCOMPARE(f.action("mm04_4")->text(), QStringLiteral("2月29日は平年に3月1日とする"));
    // The marks follow the settings above in the order nodatahyouji, ongaku, saijituh,
    // jidousyuryou, uruubi, which are mm04_0 to mm04_4.
    const bool checks[5] = {true, false, true, false, true};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.action(QStringLiteral("mm04_%1").arg(i))->isChecked(), checks[i]);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.action(QStringLiteral("ongaku1_%1").arg(i))->isChecked(), i == 2);

    // Items 1, 2 and 4 are switched and 0 and 3 left alone, so the values stored at the end show
    // both that a change is saved and that an untouched mark is written back as it was.
    f.action("mm04_1")->trigger();
    f.action("mm04_2")->trigger();
    f.action("mm04_4")->trigger();
    f.action("ongaku1_3")->trigger();
    QVERIFY(!f.action(QStringLiteral("ongaku1_2"))->isChecked());
    // A changed mark is stored only when the window closes.
    QCOMPARE(f.get("settei", "ongaku"), QStringLiteral("0"));
    f.w->close();
    QCOMPARE(f.get("settei", "nodatahyouji"), QStringLiteral("1"));
    QCOMPARE(f.get("settei", "ongaku"), QStringLiteral("1"));
    QCOMPARE(f.get("settei", "saijituh"), QStringLiteral("0"));
    QCOMPARE(f.get("settei", "jidousyuryou"), QStringLiteral("0"));
    QCOMPARE(f.get("settei", "uruubi"), QStringLiteral("0"));
    QCOMPARE(f.get("settei", "ongaku3"), QStringLiteral("3"));
}

// The column keeps tells whether the settings survive. Three of the ways out store them as usual;
// the last removes the program's whole settings file, so every key looked up afterwards is absent.
void TestTanjyoubi::closeCommands_data()
{
    QTest::addColumn<QString>("item"); // the menu item chosen; empty: the key is typed
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("keeps");
    QTest::newRow("終了") << "mm06_0" << QKeySequence() << true;
    QTest::newRow("Esc") << "" << QKeySequence(Qt::Key_Escape) << true;
    QTest::newRow("Ctrl+Q") << "" << QKeySequence(Qt::CTRL | Qt::Key_Q) << true;
    QTest::newRow("レジストリを削除して終了") << "mm06_1" << QKeySequence() << false;
}

void TestTanjyoubi::closeCommands()
{
    QFETCH(QString, item);
    QFETCH(QKeySequence, key);
    QFETCH(bool, keeps);
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    // An entry of another application in the same store, put there to show that deleting the
    // settings is limited to this program's own.
    f.store.Write("rkymNyuryoku", "M2", "path", "/opt/rkym/");
    QVERIFY(f.load());
    if (item.isEmpty()) {
        // Typed into the list, where the focus is.
        f.w->activateWindow();
        // Shortcuts work only in the active window, so the keys must not be sent before the window
        // system has made it active.
        QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
        f.list()->setFocus();
        QTest::keySequence(f.list(), key);
    } else {
        f.action(item)->trigger();
    }
    QVERIFY(!f.w->isVisible());
    QCOMPARE(f.sound.commands.last(), QStringLiteral("Close"));
    QCOMPARE(QFile::exists(f.store.fileOf(kApp)), keeps);
    for (const auto &[section, key] : {std::pair{"saizu", "width"}, {"zenkaiKidou", "snen"},
                                       {"tannyugamen", "ktpath"}, {"jyufukuKidou", "bango"},
                                       {"settei", "ongaku3"}})
        QCOMPARE(f.get(section, key) != QStringLiteral("(absent)"), keeps);
    if (keeps)
        QCOMPARE(f.get("tannyugamen", "ktpath"), f.beside(QStringLiteral("ヨミカネ")));
    // The editor's own entry is never touched.
    QCOMPARE(f.store.Read("rkymNyuryoku", "M2", "path", QString()), QStringLiteral("/opt/rkym/"));
}

// Esc on the pop-up ファイル menu closes the menu; the window stays.
void TestTanjyoubi::escapeLeavesAnOpenMenuOnly()
{
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    QVERIFY(f.load());
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    QTest::mouseClick(f.list()->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    QMenu *menu = f.menu(QStringLiteral("mm01"));
    QVERIFY(menu->isVisible());
    // The key is sent to the menu, since an open pop-up receives the keyboard. Sent to the list
    // with no menu open, the same key closes the window, as closeCommands checks.
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!menu->isVisible());
    QVERIFY(f.w->isVisible());
    QCOMPARE(f.get("zenkaiKidou", "snen"), QStringLiteral("(absent)"));
}

// With nodatahyouji on and nothing to list, the window closes during loading without being seen.
// It still goes through the shutdown: the stored day moves from 9 to 10 and the count from 3 back
// to 0. The only sound command is Close, because nothing was opened.
void TestTanjyoubi::silentCloseStillStoresTheStart()
{
    Fixture f;
    // A birthday ten days away, beyond its three days of notice.
    QVERIFY(f.files({person(QStringLiteral("鈴木 花子"), {"1980", "1", "20", "3", "1"})}));
    f.set("settei", "nodatahyouji", "1");
    f.set("zenkaiKidou", "snen", "2003");
    f.set("zenkaiKidou", "stuki", "1");
    f.set("zenkaiKidou", "shi", "9");
    f.set("jyufukuKidou", "bango", "3");
    QVERIFY(!f.load());
    QVERIFY(!f.w->isVisible());
    QVERIFY(!f.timer()->isActive());
    QCOMPARE(f.sound.commands, QStringList{"Close"});
    QCOMPARE(f.get("zenkaiKidou", "shi"), QStringLiteral("10"));
    QCOMPARE(f.get("jyufukuKidou", "bango"), QStringLiteral("0"));
}

void TestTanjyoubi::scanErrorWarnsThenCloses()
{
    Fixture f;
    // 30 February is not a date, so this record stops the scan although the one before it is good.
    QVERIFY(f.files({kBirthdayToday, person("X", {"1990", "2", "30", "3", "1"})}));
    BoxCatcher box;
    // The box comes up inside load() and holds it until it is answered, so the catcher must be
    // armed first.
    box.arm();
    QVERIFY(!f.load());
    QVERIFY(box.seen);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("ヨミカネ"));
    QVERIFY2(box.text.contains(QStringLiteral("エラー番号　6")), qPrintable(box.text));
    QVERIFY(!f.w->isVisible());
    QVERIFY(f.sound.commands.endsWith("Close"));
    QVERIFY(!f.sound.commands.contains("Play"));
    QCOMPARE(f.get("zenkaiKidou", "snen"), QStringLiteral("2003"));
    QCOMPARE(f.get("jyufukuKidou", "bango"), QStringLiteral("0"));
}

void TestTanjyoubi::testDisplayShowsStatistics()
{
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    // The false makes this a text file without the program's data mark. It is counted among the
    // text files but not among the data files, hence 2 and 1 in the statistics below.
    QVERIFY(writeDataFile(f.data.filePath("メモ.txt"), {"memo"}, false));
    // A date stored in these three keys replaces the run date for one display: the list starts at
    // 29 February 2004 although the clock stands at 10 January 2003.
    f.set("tannyugamen", "e", "2004");
    f.set("tannyugamen", "m", "2");
    f.set("tannyugamen", "d", "29");
    QVERIFY(f.load());
    QVERIFY(f.list()->item(0)->text().contains(QStringLiteral("2004年 2月 29日")));
    // The year is cleared while loading and not at the close, so the next start is an ordinary one
    // even if this window never shuts down properly.
    QCOMPARE(f.get("tannyugamen", "e"), QStringLiteral("0"));
    BoxCatcher box;
    box.arm();
    f.w->close();
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("ヨミカネ"));
    const QStringList lines = box.text.split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], "パス    " + f.data.path());
    QCOMPARE(lines[1], QStringLiteral("テキストファイル数  2"));
    QCOMPARE(lines[2], QStringLiteral("ルカモファイル数  1"));
    // A test display leaves the previous start as it was.
    QCOMPARE(f.get("zenkaiKidou", "snen"), QStringLiteral("(absent)"));
    QCOMPARE(f.get("tannyugamen", "ktpath"), f.beside(QStringLiteral("ヨミカネ")));
}

void TestTanjyoubi::versionInfo()
{
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    QVERIFY(f.load());
    BoxCatcher box;
    box.arm();
    f.action("mm08")->trigger();
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("ヨミカネの情報"));
    const QStringList lines = box.text.split('\n');
    QCOMPARE(lines.size(), 13); // twelve lines, each ended
    QCOMPARE(lines[0], QStringLiteral("ソフト名　　　ヨミカネ"));
    QVERIFY(lines[1].isEmpty());
    // Only the form of the version is checked, three numbers with dots, so a new release does not
    // break the test.
    QVERIFY(QRegularExpression(QStringLiteral("^バージョン　　\\d+\\.\\d+\\.\\d+$")).match(lines[2]).hasMatch());
    QVERIFY(lines[3].startsWith(QStringLiteral("プログラム言語")));
    QVERIFY(lines[9].isEmpty());
    QCOMPARE(lines[10], "場所　　　　　" + f.data.path());
    QVERIFY(lines[11].isEmpty());
    QVERIFY(f.w->isVisible());
}

void TestTanjyoubi::helpFile_data()
{
    addHelpRows(QStringLiteral("ヨミカネのヘルプ.chm"));
}

// An empty opened means that no help can be shown and a message is expected instead. The files are
// created empty, since the launcher only records what it is asked to open.
void TestTanjyoubi::helpFile()
{
    QFETCH(QStringList, beside);
    QFETCH(QStringList, noApplication);
    QFETCH(QString, opened);
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    for (const QString &name : beside) {
        QFile file(f.beside(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    f.launcher.noApplication = noApplication;
    QVERIFY(f.load());
    BoxCatcher box;
    // The catcher is armed only in the rows that expect the message; in the others box.seen has to
    // stay false.
    if (opened.isEmpty())
        box.arm();
    f.action("mm09")->trigger();
    QCOMPARE(f.launcher.opened, opened.isEmpty() ? QStringList() : QStringList{f.beside(opened)});
    QCOMPARE(box.seen, opened.isEmpty());
    if (box.seen) {
        QCOMPARE(box.title, QStringLiteral("ヨミカネ"));
        QVERIFY2(box.text.startsWith(QStringLiteral("ヘルプを表示できませんでした。")), qPrintable(box.text));
        QVERIFY2(box.text.endsWith(f.beside(QStringLiteral("ヨミカネのヘルプ.html"))), qPrintable(box.text));
    }
    QVERIFY(f.launcher.started.isEmpty());
    QVERIFY(f.w->isVisible());
}

void TestTanjyoubi::soundAndHelpOfAPackage_data()
{
    // Where the sounds and the help page are: beside the program (a build
    // tree, scripts/install), in the package's data folder, or both.
    QTest::addColumn<bool>("besideProgram");
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed package") << false << true;
    QTest::newRow("one folder") << true << false;
    QTest::newRow("both: beside the program first") << true << true;
}

void TestTanjyoubi::soundAndHelpOfAPackage()
{
    QFETCH(bool, besideProgram);
    QFETCH(bool, installed);
    Fixture f;
    QVERIFY(f.files({kBirthdayToday}));
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString share = platform::InstalledFolder(bin, platform::FileKind::Data);
    // The two folders must be separate, or a file made in one could be found by way of the other.
    // The added slash keeps a folder whose name merely begins like bin from being taken for one
    // inside it.
    QVERIFY(!share.startsWith(bin + QLatin1Char('/')));
    for (const QString &folder : {bin, share})
        QVERIFY(QDir().mkpath(folder));
    // With both flags set the folder beside the program wins, so share is expected only when bin
    // is empty.
    const QString found = (besideProgram ? bin : share) + QLatin1Char('/');
    for (const QString &name : {kPersonSound, QStringLiteral("ヨミカネのヘルプ.html")}) {
        for (const auto &[made, folder] : {std::pair{besideProgram, bin}, std::pair{installed, share}}) {
            QFile file(folder + QLatin1Char('/') + name);
            // The file is opened, and so created, only where its flag is set; for the other folder
            // the condition is already true and nothing is made.
            QVERIFY(!made || file.open(QIODevice::WriteOnly));
        }
    }
    // Here the program folder differs from the data folder, so a sound or help page looked for
    // beside the data would not be found.
    QVERIFY(f.load(QDate(2003, 1, 10), bin));
    QCOMPARE(f.sound.commands, (QStringList{"Open " + found + kPersonSound, "Play"}));
    f.action("mm09")->trigger();
    QCOMPARE(f.launcher.opened, QStringList{found + QStringLiteral("ヨミカネのヘルプ.html")});
}

QTEST_MAIN(TestTanjyoubi)

#include "tst_tanjyoubi.moc"
