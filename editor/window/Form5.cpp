/*
 * Builds the message dialog and fills it for its mode. GSentaku picks one of four fillers, and
 * each hands its captions and text to view(), which writes them to the controls. The constructor
 * neither places nor fills the window, so Form_Load has to run before exec(), as it does in Show
 * and in the handler ShowReports installs. Closing passes through done(), which stores the
 * position.
 */
#include "Form5.h"

#include "Fonts.h"
#include "RuntimeError.h"
#include "Twips.h"

#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <cstdlib>

namespace editor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The window's inside: as wide as the text box, the row of buttons near its
// foot.
constexpr double kClientWidth = 6615;
// The buttons end at 4800 + 375 = 5175 twips, which leaves 90 below them.
constexpr double kClientHeight = 5265;

} // namespace

void EndAtOnce()
{
    // _Exit runs no atexit handlers and no static destructors; the process ends with status 1.
    std::_Exit(1);
}

Form5::Form5(Module2::Services &sv, const RecordStore &store, uint8_t DialogMode, const QString &DialogText,
             QWidget *parent, EndFunction end)
    : QDialog(parent), sv(sv), store(store), DialogMode(DialogMode), DialogText(DialogText), end(std::move(end))
{
    platform::RegisterFontSubstitutes();
    setObjectName(QStringLiteral("Form5"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips(0), twips(0), twips(6615), twips(4335));
    Text1->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    // Long lines keep their shape and are reached with the scroll bar instead of being broken.
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(120), twips(4440), twips(6375), twips(255));
    Label1->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    const QString captions[4] = {QStringLiteral("はい"), QStringLiteral("いいえ"), QStringLiteral("キャンセル"),
                                 QStringLiteral("再表示")};
    const double lefts[4] = {240, 1320, 2400, 3480};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(ControlName("Command1", i));
        Command1[i]->setGeometry(twips(lefts[i]), twips(4800), twips(975), twips(375));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // All four fillers give index 2 an empty caption, so this button stays hidden after filling
    // too.
    Command1[2]->setVisible(false);
}

int Form5::twips(double n) const
{
    return editor::twips(*this, n);
}

void Form5::Form_Load()
{
    // May throw, and then the window is left unfilled because GSentaku has not run; the handler in
    // ShowReports makes up for that.
    place.Load(sv, *this);
    GSentaku();
}

void Form5::Form_Unload()
{
    place.Store(sv, *this);
}

// QDialog turns the close box, Esc and close() into reject(), which calls done(), so this one
// override covers them. The place is stored before the base class hides the window and ends
// exec().
void Form5::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void Form5::GSentaku()
{
    switch (DialogMode) {
    case 0: F50ver(); break;
    case 1: F51messe(); break;
    case 2: eraa2(); break;
    case 3: eraa3(); break;
    default: break;
    }
}

void Form5::view(const QString &caption, const QString &label, const std::array<QString, 4> &buttons,
                 const QString &text)
{
    setWindowTitle(caption);
    Label1->setText(label);
    for (int i = 0; i < 4; ++i) {
        // An empty caption is the sign for a hidden button. Every button is set on each call, so
        // filling again does not depend on what was shown before.
        Command1[i]->setVisible(!buttons[i].isEmpty());
        if (!buttons[i].isEmpty())
            Command1[i]->setText(buttons[i]);
    }
    Text1->setPlainText(text);
}

void Form5::F50ver()
{
    const Module3::ProgramInfo &program = sv.reporter.program;
    // Empty entries become blank lines. The version joins three numbers with dots: 1, 2 and 3 give
    // 1.2.3.
    const QString lines[16] = {
        QStringLiteral("ソフト名　　　") + program.caption,
        QString(),
        QStringLiteral("バージョン　　") + QString::number(program.Major) + QLatin1Char('.')
            + QString::number(program.Minor) + QLatin1Char('.') + QString::number(program.Revision),
        QStringLiteral("プログラム言語C++20 と Qt 6"),
        QString(),
        QStringLiteral("作者　　　　　「ルカモ」「ヨミカネ」用入力の開発者"),
        QStringLiteral("連絡先　　　　") + Module3::MakerContact,
        QStringLiteral("ホームページ　") + Module3::MakerHomePage,
        QStringLiteral("使い方　　　　README とヘルプをご覧ください"),
        QString(),
        QStringLiteral("ソフトの場所　") + store.Paths[0],
        QString(),
        QString(),
        QStringLiteral("※動作確認用"),
        QStringLiteral("上書きのファイル名　　　　") + store.CurFileName,
        QString(),
    };
    QString text;
    for (const QString &line : lines)
        text += line + kCrLf;
    view(QStringLiteral("バージョン情報"), QString(), {QString(), QStringLiteral("閉じる"), QString(), QStringLiteral("再表示")},
         text);
}

void Form5::F51messe()
{
    view(QStringLiteral("お知らせ"), QString(), {QString(), QStringLiteral("了解"), QString(), QStringLiteral("再表示")},
         DialogText);
}

// Differs from F51messe only in the window caption.
void Form5::eraa2()
{
    view(QStringLiteral("エラー"), QString(), {QString(), QStringLiteral("了解"), QString(), QStringLiteral("再表示")},
         DialogText);
}

// The only filler that shows はい, and so the only one from which end can be reached.
void Form5::eraa3()
{
    view(QStringLiteral("エラー"), QStringLiteral("[はい]で強制終了　[いいえ][×]で続行します。"),
         {QStringLiteral("はい"), QStringLiteral("いいえ"), QString(), QStringLiteral("再表示")}, DialogText);
}

void Form5::Command1_Click(int index)
{
    switch (index) {
    case 0:
        // The default function never returns. One that does return leaves the dialog open, as
        // nothing here closes it.
        end();
        break;
    case 1:
    case 2:
        close();
        break;
    case 3:
        // The text box is not read-only, so filling again also brings back a text the user has
        // typed over.
        GSentaku();
        break;
    default:
        break;
    }
}

void Form5::Show(Module2::Services &sv, const RecordStore &store, uint8_t DialogMode, const QString &DialogText,
                 QWidget *parent)
{
    // Takes the default end function. An error from Form_Load goes on to the caller here, unlike
    // in ShowReports.
    Form5 f(sv, store, DialogMode, DialogText, parent);
    f.Form_Load();
    f.exec();
}

// The handlers stay in sv.reporter after this returns and hold sv and store by reference, so both
// must live as long as reports can come.
void ShowReports(Module2::Services &sv, const RecordStore &store, QWidget *parent, EndFunction end)
{
    sv.reporter.listLines = [&store] { return store.ListCount; };
    // The QPointer turns null when the parent window is destroyed; a later report then opens
    // without a parent instead of using a dangling pointer.
    sv.reporter.show = [&sv, &store, parent = QPointer<QWidget>(parent), end](const Module3::Report &r) {
        Form5 f(sv, store, static_cast<uint8_t>(r.mode), r.text, parent, end);
        // Load assigns Top and Left only after both reads succeed, so a failed read leaves them at
        // 0 and the window unmoved.
        try {
            f.Form_Load();
        } catch (const platform::RuntimeError &) {
            // The report is what matters: where the stored position cannot be
            // read, it is shown at the window's first place all the same, and
            // closing it stores a good position.
            f.GSentaku();
        }
        f.exec();
    };
}

} // namespace editor
