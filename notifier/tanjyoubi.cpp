#include "tanjyoubi.h"

#include "Checked.h"
#include "Desktop.h"
#include "Fonts.h"
#include "Launcher.h"
#include "ProgramFiles.h"
#include "RunCycle.h"
#include "RuntimeError.h"
#include "Screens.h"
#include "SoundPlayer.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace notifier {

namespace {

const QString kCaption = QStringLiteral("ヨミカネ");
const QString kListFont = QStringLiteral("ＭＳ 明朝");
const QString kHelpFile = QStringLiteral("ヨミカネのヘルプ.chm");
// The window's height before the list is fitted to its lines.
constexpr double kDesignHeight = 3600;

// A number as the caption shows it: a leading blank where a minus would go.
QString signedText(int n)
{
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

// A sound or help file of the program: beside it, or where a package
// installs it.
QString programFile(const RunState &st, const QString &file)
{
    return platform::ProgramFile(st.ProgramDir, file, platform::FileKind::Data);
}

// Whether a modal dialog of the window (a message box) is open.
bool modalDialogOpen(const QWidget &window)
{
    const QList<QDialog *> dialogs = window.findChildren<QDialog *>();
    return std::any_of(dialogs.cbegin(), dialogs.cend(),
                       [](const QDialog *d) { return d->isVisible() && d->isModal(); });
}

} // namespace

tanjyoubi::tanjyoubi(RunState state, platform::Launcher &launcher, platform::SoundPlayer &sound)
    : st(std::move(state)), launcher(launcher), MMControl1(sound)
{
    platform::RegisterFontSubstitutes();
    setObjectName(QStringLiteral("tanjyoubi"));
    setWindowTitle(kCaption);
    setCentralWidget(new QWidget(this));

    List1 = new QListWidget(centralWidget());
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(QFont(kListFont));
    // Each line carries its data file and name far out to the right; the
    // list shows only its start, with no scroll bar to reach the rest.
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setTextElideMode(Qt::ElideNone);
    List1->viewport()->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &tanjyoubi::Timer1_Timer);

    buildMenus();
    FormHeight = kDesignHeight;
}

tanjyoubi::~tanjyoubi() = default;

void tanjyoubi::buildMenus()
{
    auto action = [this](QMenu *menu, const QString &name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };

    mm01 = menuBar()->addMenu(QStringLiteral("ファイル"));
    mm01->setObjectName(QStringLiteral("mm01"));
    mm02 = action(mm01, QStringLiteral("mm02"), QStringLiteral("過去の一週間を表示"));
    connect(mm02, &QAction::triggered, this, &tanjyoubi::mm02_Click);
    nyusoft = action(mm01, QStringLiteral("nyusoft"), QStringLiteral("入力ソフトを起動する。"));
    connect(nyusoft, &QAction::triggered, this, &tanjyoubi::nyusoft_Click);
    mm01->addSeparator()->setObjectName(QStringLiteral("mm05"));
    const QString mm06Captions[2] = {QStringLiteral("終了"), QStringLiteral("レジストリを削除して終了")};
    for (int i = 0; i < 2; ++i) {
        mm06[i] = action(mm01, QStringLiteral("mm06_%1").arg(i), mm06Captions[i]);
        connect(mm06[i], &QAction::triggered, this, [this, i] { mm06_Click(i); });
    }
    // Esc and Ctrl+Q close the window as 終了 does.
    mm06[0]->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::Key_Escape)});

    mm041 = menuBar()->addMenu(QStringLiteral("設定"));
    mm041->setObjectName(QStringLiteral("mm041"));
    // The fifth is this program's own: a 29 February on 1 March of a common year.
    const QString mm04Captions[5] = {QStringLiteral("該当するデータが無いときに表示しない。"),
                                     QStringLiteral("音楽を鳴らす。"), QStringLiteral("祝祭日を知らせる。"),
                                     QStringLiteral("自動的に終了する。"),
                                     QStringLiteral("2月29日は平年に3月1日とする")};
    for (int i = 0; i < 5; ++i) {
        mm04[i] = action(mm041, QStringLiteral("mm04_%1").arg(i), mm04Captions[i]);
        mm04[i]->setCheckable(true);
        // Only the check mark changes; shutdown stores it for the next start.
        connect(mm04[i], &QAction::toggled, this, [this, i](bool on) { st.Options[i] = on; });
    }
    ongaku0 = mm041->addMenu(QStringLiteral("表示に対する音楽"));
    ongaku0->setObjectName(QStringLiteral("ongaku0"));
    auto *choices = new QActionGroup(this);
    const QString ongakuCaptions[4] = {QStringLiteral("誕生重視"), QStringLiteral("誕生優先"),
                                       QStringLiteral("予定優先"), QStringLiteral("予定重視")};
    for (int i = 0; i < 4; ++i) {
        ongaku1[i] = action(ongaku0, QStringLiteral("ongaku1_%1").arg(i), ongakuCaptions[i]);
        ongaku1[i]->setCheckable(true);
        choices->addAction(ongaku1[i]);
        connect(ongaku1[i], &QAction::triggered, this, [this, i] { st.SoundChoice = static_cast<int16_t>(i); });
    }

    mm07 = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    mm07->setObjectName(QStringLiteral("mm07"));
    mm09 = action(mm07, QStringLiteral("mm09"), QStringLiteral("ヘルプの表示"));
    connect(mm09, &QAction::triggered, this, &tanjyoubi::mm09_Click);
    mm08 = action(mm07, QStringLiteral("mm08"), QStringLiteral("バージョン情報"));
    connect(mm08, &QAction::triggered, this, &tanjyoubi::mm08_Click);
}

int tanjyoubi::twips(double n) const
{
    return qRound(n * logicalDpiX() / 1440.0);
}

double tanjyoubi::toTwips(int px) const
{
    return px * 1440.0 / logicalDpiX();
}

bool tanjyoubi::Form_Load(const QString &programFolder, const QString &dataFolder)
{
    RunCycle::RunResult r;
    try {
        RunCycle::LoadStartupSettings(st, programFolder, dataFolder);
        const Placement at = StartPlacement({st.Top, st.Left, st.Width}, st.InstanceNo,
                                            platform::ScreensInTwips(logicalDpiX()));
        FormTop = at.Top;
        FormLeft = at.Left;
        FormWidth = at.Width;
        move(twips(FormLeft), twips(FormTop));
        applyFormSize();
        for (int i = 0; i < 5; ++i)
            mm04[i]->setChecked(st.Options[i]);
        ongaku1[st.SoundChoice]->setChecked(true);
        r = RunCycle::Mein1(st, RunMode::Startup);
    } catch (const platform::RuntimeError &e) {
        // Outside the scan nothing is trapped by the run itself; the window
        // still says what stopped it before it closes.
        r = RunCycle::Failed(e);
    }
    switch (r.outcome) {
    case RunCycle::Outcome::Show:
        PlayResultSound();
        mirrorList();
        ShowWindow();
        return true;
    case RunCycle::Outcome::Close:
        Form_Unload();
        return false;
    case RunCycle::Outcome::ScanFailed:
        scanFailed(r.ErrorText);
        return false;
    }
    return false;
}

void tanjyoubi::ShowWindow()
{
    FitListHeight();
    show();
    Timer1->start();
}

void tanjyoubi::mirrorList()
{
    for (qsizetype i = List1->count(); i < st.List.size(); ++i)
        List1->addItem(st.List[i]);
}

void tanjyoubi::scanFailed(const QString &text)
{
    message(text, kCaption, QMessageBox::Warning);
    Form_Unload();
    close();
}

void tanjyoubi::PlayResultSound()
{
    if (st.InstanceNo >= 1 || SettingNumber(st, Setting::PlaySound) == 0)
        return;
    const int p = st.PersonTodayFlag + st.PersonSoonFlag;
    const int e = st.EventTodayFlag + st.EventSoonFlag;
    MMControl1.FileName = programFile(st, ResultSoundFile(st.SoundChoice, p, e));
    MMControl1.Open();
    MMControl1.Play();
}

void tanjyoubi::FitListHeight()
{
    ListHeight = ListHeightFor(List1->count(), List1->font().pointSizeF());
    FormHeight = ListHeight + 700;
    applyFormSize();
}

// The frame and the menu bar take 150 twips of the window's width and 700
// of its height; the list fills the rest.
void tanjyoubi::applyFormSize()
{
    resize(twips(FormWidth - 150), menuBar()->sizeHint().height() + twips(FormHeight - 700));
    Form_Resize();
}

void tanjyoubi::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const int menuHeight = menuBar()->sizeHint().height();
    const QSize set(twips(FormWidth - 150), menuHeight + twips(FormHeight - 700));
    if (event->size() != set) {
        // Resized by the user: the twips follow the pixels.
        FormWidth = toTwips(event->size().width()) + 150;
        FormHeight = toTwips(event->size().height() - menuHeight) + 700;
    }
    Form_Resize();
}

void tanjyoubi::Form_Resize()
{
    if (FormWidth > 1000)
        ListWidth = FormWidth - 150;
    if (ListWidth > 1500) {
        QFont f = List1->font();
        f.setPointSizeF(std::max(ListWidth / 480, 8.0));
        List1->setFont(f);
    }
    ListHeight = FormHeight - 700;
    List1->setGeometry(0, 0, twips(ListWidth), twips(ListHeight));
}

bool tanjyoubi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        List1_MouseUp(me->button(), me->globalPosition().toPoint());
    }
    return QMainWindow::eventFilter(watched, event);
}

void tanjyoubi::List1_MouseUp(Qt::MouseButton button, const QPoint &globalPos)
{
    Timer1->stop();
    if (button == Qt::RightButton)
        mm01->popup(globalPos);
}

void tanjyoubi::Timer1_Timer()
{
    // The countdown waits while a box of the window is open, so the window
    // never closes under a message the user is still reading.
    if (modalDialogOpen(*this))
        return;
    if (SettingNumber(st, Setting::AutoExit) == 0) {
        Timer1->stop();
        return;
    }
    TickCount = platform::add16(TickCount, 1);
    setWindowTitle(kCaption + QLatin1Char(' ') + signedText(20 - TickCount));
    if (TickCount >= 20) {
        MMControl1.Close();
        close();
    }
}

void tanjyoubi::mm02_Click()
{
    Timer1->stop();
    RunCycle::RunResult r;
    try {
        r = RunCycle::ShowPastWeek(st);
    } catch (const platform::RuntimeError &e) {
        r = RunCycle::Failed(e);
    }
    mirrorList();
    if (r.outcome == RunCycle::Outcome::ScanFailed) {
        scanFailed(r.ErrorText);
        return;
    }
    if (!PastWeekSized) {
        PastWeekSized = true;
        FitListHeight();
    }
}

void tanjyoubi::nyusoft_Click()
{
    const QListWidgetItem *item = List1->currentItem();
    const QString line = item && item->isSelected() ? item->text() : QString();
    // One argument, handed over as it is: no shell sees the name.
    launcher.StartProgram(EditorProgram(st), {EditorArgument(st, line)});
}

void tanjyoubi::mm06_Click(int index)
{
    if (index == 1)
        DeleteOnExit = 1;
    close();
}

void tanjyoubi::mm09_Click()
{
    // The desktop may have no viewer for the help file: then the help page
    // opens, and when that cannot be shown either the user is told so.
    const QString page = programFile(st, platform::kHelpPage);
    const QString failure = platform::HelpFailureText(platform::OpenHelp(launcher, programFile(st, kHelpFile), page), page);
    if (!failure.isEmpty())
        message(failure, kCaption, QMessageBox::Information);
}

void tanjyoubi::mm08_Click()
{
    ShowVersionInfo();
}

void tanjyoubi::ShowVersionInfo()
{
    const QString lines[12] = {
        QStringLiteral("ソフト名　　　") + kCaption,
        QString(),
        QStringLiteral("バージョン　　%1.%2.%3").arg(NOTIFIER_VERSION_MAJOR).arg(NOTIFIER_VERSION_MINOR)
            .arg(NOTIFIER_VERSION_PATCH),
        QStringLiteral("プログラム言語C++20 / Qt 6"),
        QString(),
        QStringLiteral("作者　　　　　ヨミカネ開発グループ"),
        QStringLiteral("連絡先　　　　プロジェクトの課題票"),
        QStringLiteral("ホームページ　README.md をご覧ください"),
        QStringLiteral("著作権　　　　2026 ヨミカネ開発グループ"),
        QString(),
        QStringLiteral("場所　　　　　") + st.AppDir,
        QString(),
    };
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    message(text, QStringLiteral("ヨミカネの情報"), QMessageBox::NoIcon);
}

void tanjyoubi::message(const QString &text, const QString &title, QMessageBox::Icon icon)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon, title, shown, QMessageBox::Ok, this);
    box.exec();
}

void tanjyoubi::EndSession()
{
    sessionEnding = true;
    // A box of the start (a scan error, the statistics) waits in an event
    // loop of its own: left open, it would keep the program and its
    // shutdown waiting for an answer nobody gives.
    const QList<QDialog *> dialogs = findChildren<QDialog *>();
    for (QDialog *d : dialogs)
        if (d->isVisible())
            d->reject();
    close();
}

void tanjyoubi::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void tanjyoubi::Form_Unload()
{
    if (unloaded)
        return;
    unloaded = true;
    Timer1->stop();
    MMControl1.Close();
    // At the end of a session nobody reads the statistics, and a box
    // waiting for its OK would keep the settings from being written.
    if (st.TestYear != 0 && !sessionEnding)
        message(RunCycle::TestStatisticsText(st), kCaption, QMessageBox::NoIcon);
    // A window left where it was put keeps its twips exactly.
    const QPoint at = pos();
    RunCycle::WindowState w;
    w.Top = at.y() == twips(FormTop) ? FormTop : toTwips(at.y());
    w.Left = at.x() == twips(FormLeft) ? FormLeft : toTwips(at.x());
    w.Width = FormWidth;
    w.DeleteOnExit = DeleteOnExit == 1;
    RunCycle::SaveShutdownSettings(st, w);
}

} // namespace notifier
