// The main window's questions and file dialogs as the user meets them,
// answered offscreen from inside their own event loops.

#include "QtDialogs.h"
#include "WhenShown.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace editor;

// Checks the real message box and file dialogs behind QtDialogs. Their calls return only once the
// dialog is answered, so each test first registers a callback with whenShown, then makes the call.
// The callback copies what the user would see into local variables and answers; the comparisons
// follow after the call has returned. The declaration lets AskButtons travel through the test
// table as a column.
Q_DECLARE_METATYPE(AskButtons)

class TestQtDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ask_data();
    void ask();
    void saveFileName_data();
    void saveFileName();
    void openFileName_data();
    void openFileName();
};

// The answers are the numbers Windows uses: 1 OK, 2 cancel, 6 yes, 7 no.
void TestQtDialogs::ask_data()
{
    QTest::addColumn<AskButtons>("buttons");
    // Sorted by character code, so OK comes before hiragana and hiragana before katakana, which
    // makes the order of the buttons on screen irrelevant.
    QTest::addColumn<QStringList>("captions"); // sorted
    QTest::addColumn<QString>("defaultCaption");
    QTest::addColumn<QString>("press"); // a caption, or "Esc"
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << AskButtons::Ok << QStringList{"OK"} << "OK" << "OK" << 1;
    QTest::newRow("OK or キャンセル, Esc") << AskButtons::OkCancel << QStringList{"OK", "キャンセル"} << "OK"
                                         << "Esc" << 2;
    QTest::newRow("はい or いいえ, いいえ") << AskButtons::YesNo << QStringList{"いいえ", "はい"} << "はい"
                                        << "いいえ" << 7;
    // With no キャンセル to fall back on, Esc counts as いいえ and gives 7; with one, as two rows further
    // down, it gives 2.
    QTest::newRow("はい or いいえ, Esc") << AskButtons::YesNo << QStringList{"いいえ", "はい"} << "はい"
                                      << "Esc" << 7;
    QTest::newRow("はい, いいえ or キャンセル, はい")
        << AskButtons::YesNoCancel << QStringList{"いいえ", "はい", "キャンセル"} << "はい" << "はい" << 6;
    QTest::newRow("はい, いいえ or キャンセル, Esc")
        << AskButtons::YesNoCancel << QStringList{"いいえ", "はい", "キャンセル"} << "はい" << "Esc" << 2;
    QTest::newRow("いいえ the default") << AskButtons::YesNoDefaultNo << QStringList{"いいえ", "はい"} << "いいえ"
                                      << "いいえ" << 7;
}

void TestQtDialogs::ask()
{
    QFETCH(AskButtons, buttons);
    QFETCH(QStringList, captions);
    QFETCH(QString, defaultCaption);
    QFETCH(QString, press);
    QFETCH(int, answer);
    QtDialogs dialogs(nullptr);
    QString title, text, shownDefault;
    QStringList shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QObject guard;
    whenShown<QMessageBox>(&guard, [&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            shown.append(b->text());
        std::sort(shown.begin(), shown.end());
        // Without a default button the string stays empty and the comparison fails, where reading
        // the caption would go through null.
        shownDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (press == QLatin1String("Esc")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == press)
                b->click();
    });
    // Blocks until the callback has pressed something, so a press that matched no caption would
    // leave the box open.
    QCOMPARE(dialogs.Ask(QStringLiteral("題"), QStringLiteral("本文"), buttons, AskIcon::Warning), answer);
    QCOMPARE(title, QStringLiteral("題"));
    QCOMPARE(text, QStringLiteral("本文"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(shown, captions);
    QCOMPARE(shownDefault, defaultCaption);
}

void TestQtDialogs::saveFileName_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("a file that exists chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestQtDialogs::saveFileName()
{
    QFETCH(bool, accept);
    QTemporaryDir dir;
    // The file is created first, because an existing one is what could bring up the question about
    // overwriting.
    const QString start = dir.filePath(QStringLiteral("家族.txt"));
    QFile file(start);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QtDialogs dialogs(nullptr);
    QString title;
    QStringList filters, selected;
    // Starts as true, so the check at the end also fails if the dialog was never seen.
    bool asksOverwrite = true;
    QObject guard;
    whenShown<QFileDialog>(&guard, [&](QFileDialog *d) {
        title = d->windowTitle();
        filters = d->nameFilters();
        selected = d->selectedFiles();
        // Whether to write over a file is asked by the save command itself.
        asksOverwrite = !d->testOption(QFileDialog::DontConfirmOverwrite);
        if (accept && !asksOverwrite) // else accepting would wait for that question
            static_cast<QDialog *>(d)->accept();
        else
            d->reject();
    });
    // Cancelling gives an empty string.
    QCOMPARE(dialogs.SaveFileName(start, QStringLiteral("ﾃｷｽﾄ ﾌｧｲﾙ(*.txt)")), accept ? start : QString());
    QCOMPARE(title, QStringLiteral("名前を付けて保存"));
    QCOMPARE(filters, QStringList{QStringLiteral("ﾃｷｽﾄ ﾌｧｲﾙ(*.txt)")});
    QCOMPARE(selected, QStringList{start});
    QVERIFY(!asksOverwrite);
}

void TestQtDialogs::openFileName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::newRow("a file that exists") << "家族.txt" << true;
    // The missing name still comes back as a full path in the starting folder, leaving it to the
    // caller to deal with a file that is not there.
    QTest::newRow("a name that is no file: handed back, no warning of the toolkit") << "無い.txt" << true;
    QTest::newRow("cancelled") << "家族.txt" << false;
}

void TestQtDialogs::openFileName()
{
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("家族.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QtDialogs dialogs(nullptr);
    QString title;
    QStringList filters;
    int boxes = 0;
    QObject guard;
    // Watches for a warning box from the file dialog. Rejecting it keeps the test from hanging,
    // and the count makes it fail afterwards.
    whenShown<QMessageBox>(&guard, [&](QMessageBox *box) {
        ++boxes;
        box->reject();
    });
    whenShown<QFileDialog>(&guard, [&](QFileDialog *d) {
        title = d->windowTitle();
        filters = d->nameFilters();
        d->selectFile(typed);
        if (accept)
            static_cast<QDialog *>(d)->accept();
        else
            d->reject();
    });
    // The start is the folder with a wildcard in place of a name, so the dialog opens there and
    // the typed name is taken relative to it.
    const QString chosen = dialogs.OpenFileName(dir.path() + QStringLiteral("/*"), QStringLiteral("ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)"));
    QCOMPARE(chosen, accept ? dir.filePath(typed) : QString());
    QCOMPARE(title, QStringLiteral("開く"));
    QCOMPARE(filters, QStringList{QStringLiteral("ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)")});
    QCOMPARE(boxes, 0);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
