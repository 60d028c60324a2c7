// The editor's message dialog, driven offscreen through its controls with a
// settings folder of its own; the error reports reach it through ShowReports.

#include "Form5.h"
#include "Twips.h"
#include "NumText.h"
#include "WhenShown.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace editor;

namespace {

// Checks the message dialog in two ways. Most tests build a Form5 through Fixture::load, which
// fills and shows it in a given mode, and then press its buttons and read the settings back. The
// report tests let ShowReports connect the reporter to the dialog, raise an error inside
// Module3::trapped and answer the dialog from a callback set up beforehand. Both share the
// fixture's static finders, which take any window. The function that would end the editor is
// replaced by a counter, so a test can tell ending from mere closing.
const QString kCaption = QStringLiteral("「ルカモ」「ヨミカネ」用入力");

struct Fixture {
    // Declared first and so removed last, after the window and the services that use the folder.
    QTemporaryDir config;
    Module2::Services sv;
    RecordStore store;
    int ended = 0; // calls of the function that ends the editor
    std::unique_ptr<Form5> w;

    Fixture()
    {
        sv.settings = platform::SettingsStore(config.path());
        // The three numbers come out joined by dots in the version text, as 2.3.24.
        sv.reporter.program = {kCaption, 2, 3, 24};
        store.Paths[0] = QStringLiteral("/opt/rkm/");
    }
    // Form_Load fills the dialog and has to come before show, so that the checks see the finished
    // window. Settings and store values that a test wants reflected must be in place before this
    // call.
    void load(int mode, const QString &text = QString())
    {
        w = std::make_unique<Form5>(sv, store, static_cast<uint8_t>(mode), text, nullptr, [this] { ++ended; });
        w->Form_Load();
        w->show();
    }
    void set(const QString &key, const QString &value) { sv.settings.Write(Module2::kApp, "F5", key, value); }
    QString get(const QString &key) const
    {
        return sv.settings.Read(Module2::kApp, QStringLiteral("F5"), key, QStringLiteral("(absent)"));
    }
    // Controls are found by their names, as a user's tools would see them.
    static QPlainTextEdit *text(QWidget *w) { return w->findChild<QPlainTextEdit *>(QStringLiteral("Text1")); }
    static QLabel *label(QWidget *w) { return w->findChild<QLabel *>(QStringLiteral("Label1")); }
    static QPushButton *button(QWidget *w, int i)
    {
        return w->findChild<QPushButton *>(QStringLiteral("Command1_%1").arg(i));
    }
    // The visible buttons as "index:caption".
    static QStringList shownButtons(QWidget *w)
    {
        QStringList shown;
        for (int i = 0; i < 4; ++i)
            if (button(w, i)->isVisible())
                shown.append(QString::number(i) + QLatin1Char(':') + button(w, i)->text());
        return shown;
    }
    // A text whose last line is ended gives one more, empty, entry: two ended lines make three
    // entries.
    static QStringList lines(QWidget *w) { return text(w)->toPlainText().split(QLatin1Char('\n')); }
};

} // namespace

class TestForm5 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void views_data();
    void views();
    void versionText_data();
    void versionText();
    void layoutInTwips();
    void redisplayRestoresText_data();
    void redisplayRestoresText();
    void yesEndsAtOnceWritingNothing();
    void closingStoresPosition_data();
    void closingStoresPosition();
    void unreadablePositionReadsAsDefault();
    void reportShownInDialog_data();
    void reportShownInDialog();
    void reportShownWherePositionUnreadable();
};

// One row for each mode from 0 to 3, and one for a number outside them. Button 2 is hidden in all
// of them, and the button with index 0 appears where the user may choose to end the editor.
void TestForm5::views_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("showsDialogText");
    QTest::newRow("0 version information") << 0 << QStringLiteral("バージョン情報") << QString()
                                           << QStringList{"1:閉じる", "3:再表示"} << false;
    QTest::newRow("1 plain message") << 1 << QStringLiteral("お知らせ") << QString()
                                     << QStringList{"1:了解", "3:再表示"} << true;
    QTest::newRow("2 error") << 2 << QStringLiteral("エラー") << QString() << QStringList{"1:了解", "3:再表示"}
                             << true;
    QTest::newRow("3 error asking to end")
        << 3 << QStringLiteral("エラー") << QStringLiteral("[はい]で強制終了　[いいえ][×]で続行します。")
        << QStringList{"0:はい", "1:いいえ", "3:再表示"} << true;
    // No caption, label or text is filled in, and the buttons keep the captions they have in mode
    // 3.
    QTest::newRow("another mode: left unfilled")
        << 4 << QString() << QString() << QStringList{"0:はい", "1:いいえ", "3:再表示"} << false;
}

void TestForm5::views()
{
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QString, label);
    QFETCH(QStringList, buttons);
    QFETCH(bool, showsDialogText);
    Fixture f;
    const QString message = QStringLiteral("一行目\r\n二行目\r\n");
    f.load(mode, message);
    QCOMPARE(f.w->windowTitle(), caption);
    QCOMPARE(Fixture::label(f.w.get())->text(), label);
    QCOMPARE(Fixture::shownButtons(f.w.get()), buttons);
    // Compares two truth values, so one line covers both cases: where showsDialogText is false,
    // the text must differ from the message handed in. The editor hands its text back with plain
    // line feeds, whatever line ends went in.
    QCOMPARE(Fixture::lines(f.w.get()) == (QStringList{"一行目", "二行目", ""}), showsDialogText);
    QVERIFY(!Fixture::text(f.w.get())->isReadOnly()); // the user can select, copy and change it
}

void TestForm5::versionText_data()
{
    QTest::addColumn<QString>("curFileName");
    QTest::newRow("with a current file") << QStringLiteral("家族.txt");
    QTest::newRow("without a current file") << QString();
}

void TestForm5::versionText()
{
    QFETCH(QString, curFileName);
    Fixture f;
    f.store.CurFileName = curFileName;
    // A second path with another value, to show that the line for the program's place is taken
    // from Paths[0].
    f.store.Paths[3] = QStringLiteral("/elsewhere/");
    // Mode 0 composes its own text and leaves the one handed in aside.
    f.load(0, QStringLiteral("not shown"));
    const QStringList lines = Fixture::lines(f.w.get());
    QCOMPARE(lines.size(), 17); // 16 lines, each ended
    QCOMPARE(lines[0], QStringLiteral("ソフト名　　　") + kCaption);
    QCOMPARE(lines[2], QStringLiteral("バージョン　　2.3.24"));
    QVERIFY2(lines[3].startsWith(QStringLiteral("プログラム言語")) && lines[3].size() > 7, qPrintable(lines[3]));
    for (int i : {5, 6, 7, 8})
        QVERIFY2(!lines[i].isEmpty(), qPrintable(QString::number(i)));
    QCOMPARE(lines[10], QStringLiteral("ソフトの場所　/opt/rkm/"));
    QCOMPARE(lines[13], QStringLiteral("※動作確認用"));
    // Without a current file the heading stands alone, with nothing after its spaces.
    QCOMPARE(lines[14], QStringLiteral("上書きのファイル名　　　　") + curFileName);
    for (int i : {1, 4, 9, 11, 12, 15, 16})
        QVERIFY2(lines[i].isEmpty(), qPrintable(QString::number(i)));
}

void TestForm5::layoutInTwips()
{
    Fixture f;
    f.load(3);
    QWidget *w = f.w.get();
    // Left, top, width and height are converted one by one, so rounding applies to each value and
    // not to the right and bottom edges.
    auto rect = [w](int left, int top, int width, int height) {
        return QRect(twips(*w, left), twips(*w, top), twips(*w, width), twips(*w, height));
    };
    QCOMPARE(Fixture::text(w)->geometry(), rect(0, 0, 6615, 4335));
    QCOMPARE(Fixture::label(w)->geometry(), rect(120, 4440, 6375, 255));
    // The buttons stand 1080 twips apart and are 975 wide, which leaves gaps of 105. Button 2 is
    // held to its place as well, although it is hidden.
    const int lefts[4] = {240, 1320, 2400, 3480};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Fixture::button(w, i)->geometry(), rect(lefts[i], 4800, 975, 375));
    // family() gives the name that was asked for, so the check does not depend on the font being
    // installed.
    QCOMPARE(Fixture::text(w)->font().family(), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(Fixture::label(w)->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(Fixture::text(w)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(Fixture::text(w)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestForm5::redisplayRestoresText_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("version information") << 0;
    QTest::newRow("error asking to end") << 3;
}

void TestForm5::redisplayRestoresText()
{
    QFETCH(int, mode);
    Fixture f;
    f.load(mode, QStringLiteral("■■　エラーが発生しました。■■\r\n"));
    QPlainTextEdit *text = Fixture::text(f.w.get());
    const QString shown = text->toPlainText();
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("typed over"));
    // Makes sure that the text really was replaced, since otherwise the restored text below would
    // prove nothing.
    QCOMPARE(text->toPlainText(), QStringLiteral("typed over"));

    QTest::mouseClick(Fixture::button(f.w.get(), 3), Qt::LeftButton);
    QCOMPARE(text->toPlainText(), shown);
    QVERIFY(f.w->isVisible());
    // Showing the text again is not closing: the window stays open and no position is written.
    QCOMPARE(f.get("top"), QStringLiteral("(absent)"));
}

// The fixture has written no settings here, so the file's absence shows that the dialog wrote
// nothing at all.
void TestForm5::yesEndsAtOnceWritingNothing()
{
    Fixture f;
    f.load(3, QStringLiteral("■■　予期しないエラーが発生しました。■■\r\n"));
    QTest::mouseClick(Fixture::button(f.w.get(), 0), Qt::LeftButton);
    QCOMPARE(f.ended, 1);
    // Nothing is written on the way out: not even the window's position.
    QVERIFY(!QFile::exists(f.sv.settings.fileOf(Module2::kApp)));
}

void TestForm5::closingStoresPosition_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("button"); // -1: the close box
    QTest::addColumn<bool>("moved");
    QTest::newRow("いいえ, not moved") << 3 << 1 << false;
    // In the mode that asks whether to end, the close box counts as いいえ: the dialog goes away and
    // the editor runs on.
    QTest::newRow("close box of the error asking to end, moved") << 3 << -1 << true;
    QTest::newRow("閉じる of the version information, moved") << 0 << 1 << true;
    QTest::newRow("了解 of an error, not moved") << 2 << 1 << false;
}

// The positions are whole pixels at 15 twips each, such as 4500 / 15 = 300, so a moved window's
// place comes back as the same number. The last checks hold for every row: closed, not ended, and
// both coordinates stored.
void TestForm5::closingStoresPosition()
{
    QFETCH(int, mode);
    QFETCH(int, button);
    QFETCH(bool, moved);
    Fixture f;
    f.set(QStringLiteral("top"), QStringLiteral("1500"));
    f.set(QStringLiteral("Left"), QStringLiteral("3000"));
    f.load(mode, QStringLiteral("text"));
    QCOMPARE(f.w->pos(), QPoint(twips(*f.w, 3000), twips(*f.w, 1500)));
    if (moved)
        f.w->move(twips(*f.w, 4500), twips(*f.w, 2250));

    // close() gives true only if the window accepted being closed.
    if (button < 0)
        QVERIFY(f.w->close());
    else
        QTest::mouseClick(Fixture::button(f.w.get(), button), Qt::LeftButton);
    QVERIFY(!f.w->isVisible());
    QCOMPARE(f.ended, 0);
    QCOMPARE(f.get("top"), moved ? QStringLiteral("2250") : QStringLiteral("1500"));
    QCOMPARE(f.get("Left"), moved ? QStringLiteral("4500") : QStringLiteral("3000"));
}

void TestForm5::unreadablePositionReadsAsDefault()
{
    Fixture f;
    // Only Left is unreadable; it falls back to the default of 100 twips, and the position is
    // already set after Form_Load without showing the window.
    f.set(QStringLiteral("Left"), QStringLiteral("左端"));
    Form5 w(f.sv, f.store, 1, QStringLiteral("text"), nullptr, [] {});
    w.Form_Load();
    QCOMPARE(w.x(), twips(w, 100));
}

void TestForm5::reportShownInDialog_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("listLines");
    QTest::addColumn<QStringList>("buttons");
    // The position of the telling line depends on the kind of report: 7 for the advice on a full
    // disk, 9 for the length of the list, 20 for the question whether to end.
    QTest::addColumn<int>("line"); // a line that shows the report's kind
    QTest::addColumn<QString>("text");
    QTest::newRow("disk full (61)") << 61 << 3 << QStringList{"1:了解", "3:再表示"} << 7
                                    << QStringLiteral("　ドライブまたはディスクを変えて保存し直して下さい。");
    QTest::newRow("overflow (6): unexpected") << 6 << 3 << QStringList{"0:はい", "1:いいえ", "3:再表示"} << 20
                                              << QStringLiteral("　強制終了しますか？");
    QTest::newRow("invalid call (5) with a long list")
        << 5 << 32736 << QStringList{"1:了解", "3:再表示"} << 9 << QStringLiteral("　32736行を表示");
}

void TestForm5::reportShownInDialog()
{
    QFETCH(int, number);
    QFETCH(int, listLines);
    QFETCH(QStringList, buttons);
    QFETCH(int, line);
    QFETCH(QString, text);
    Fixture f;
    f.store.ListCount = listLines;
    // Has to be called before the error is raised, because it is what makes the reporter show a
    // Form5.
    ShowReports(f.sv, f.store, nullptr, [&f] { ++f.ended; });

    QString caption;
    QStringList shown, lines;
    QObject guard;
    // Set up before the error, since trapped returns only after the dialog has been answered. The
    // contents are copied out while the dialog is open, and button 1 then closes it in every row,
    // be it 了解 or いいえ.
    whenShown<Form5>(&guard, [&](Form5 *w) {
        caption = w->windowTitle();
        shown = Fixture::shownButtons(w);
        lines = Fixture::lines(w);
        QTest::mouseClick(Fixture::button(w, 1), Qt::LeftButton);
    });
    const bool ran = Module3::trapped(f.sv.reporter, QStringLiteral("F1_Hozon2"), QStringLiteral("a.txt"),
                                      [&] { throw platform::RuntimeError(number); });

    QVERIFY(!ran);
    QCOMPARE(caption, QStringLiteral("エラー"));
    QCOMPARE(shown, buttons);
    // The number of lines is the same for all three errors, although their contents differ.
    QCOMPARE(lines.size(), 22); // 21 lines, each ended
    QCOMPARE(lines[2], QStringLiteral("　エラー番号　") + QString::number(number));
    QVERIFY2(lines[4].endsWith(QStringLiteral("F1_Hozon2")), qPrintable(lines[4]));
    QCOMPARE(lines[5], QStringLiteral("　　　　値　　a.txt"));
    QCOMPARE(lines[line], text);
    QCOMPARE(f.ended, 0);
    QVERIFY(f.get("top") != QStringLiteral("(absent)"));
}

void TestForm5::reportShownWherePositionUnreadable()
{
    Fixture f;
    // An unreadable place must not keep an error report from coming up, so it is put in the way on
    // purpose.
    f.set(QStringLiteral("top"), QStringLiteral("上"));
    ShowReports(f.sv, f.store, nullptr, [] {});
    QStringList lines;
    QObject guard;
    whenShown<Form5>(&guard, [&](Form5 *w) {
        lines = Fixture::lines(w);
        QTest::mouseClick(Fixture::button(w, 1), Qt::LeftButton);
    });
    Module3::trapped(f.sv.reporter, QStringLiteral("F1_Hozon2"), QString(),
                     [] { throw platform::RuntimeError(platform::err::DiskFull); });
    // value(0) gives an empty string for an empty list, so a dialog that never appeared fails this
    // comparison instead of stopping the program.
    QCOMPARE(lines.value(0), QStringLiteral("■■　エラーが発生しました。■■"));
    // Closing it stores a position that reads again.
    QVERIFY2(platform::NumText::IsNumeric(f.get("top")), qPrintable(f.get("top")));
}

QTEST_MAIN(TestForm5)
#include "tst_form5.moc"
