#include "tanjyoubi.h"

#include "Checked.h"
#include "Desktop.h"
#include "Launcher.h"
#include "ProgramFiles.h"
#include "RunCycle.h"
#include "RuntimeError.h"
#include "Screens.h"
#include "SoundPlayer.h"

#include <QAction>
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
    setObjectName(QStringLiteral("tanjyoubi"));
    setWindowTitle(kCaption);
    ui = BuildTanjyoubiControls(*this);
    connectEvents();
    FormHeight = kDesignHeight;
}

tanjyoubi::~tanjyoubi() = default;

void tanjyoubi::connectEvents()
{
    ui.List1->viewport()->installEventFilter(this);
    connect(ui.Timer1, &QTimer::timeout, this, &tanjyoubi::Timer1_Timer);
    connect(ui.mm02, &QAction::triggered, this, &tanjyoubi::mm02_Click);
    connect(ui.nyusoft, &QAction::triggered, this, &tanjyoubi::nyusoft_Click);
    for (int i = 0; i < 2; ++i)
        connect(ui.mm06[i], &QAction::triggered, this, [this, i] { mm06_Click(i); });
    // Only the check mark changes; shutdown stores it for the next start.
    for (int i = 0; i < 5; ++i)
        connect(ui.mm04[i], &QAction::toggled, this, [this, i](bool on) { st.Options[i] = on; });
    for (int i = 0; i < 4; ++i)
        connect(ui.ongaku1[i], &QAction::triggered, this, [this, i] { st.SoundChoice = static_cast<int16_t>(i); });
    connect(ui.mm09, &QAction::triggered, this, &tanjyoubi::mm09_Click);
    connect(ui.mm08, &QAction::triggered, this, &tanjyoubi::mm08_Click);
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
            ui.mm04[i]->setChecked(st.Options[i]);
        ui.ongaku1[st.SoundChoice]->setChecked(true);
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
    ui.Timer1->start();
}

void tanjyoubi::mirrorList()
{
    for (qsizetype i = ui.List1->count(); i < st.List.size(); ++i)
        ui.List1->addItem(st.List[i]);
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
    ListHeight = ListHeightFor(ui.List1->count(), ui.List1->font().pointSizeF());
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
        QFont f = ui.List1->font();
        f.setPointSizeF(std::max(ListWidth / 480, 8.0));
        ui.List1->setFont(f);
    }
    ListHeight = FormHeight - 700;
    ui.List1->setGeometry(0, 0, twips(ListWidth), twips(ListHeight));
}

bool tanjyoubi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.List1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        List1_MouseUp(me->button(), me->globalPosition().toPoint());
    }
    return QMainWindow::eventFilter(watched, event);
}

void tanjyoubi::List1_MouseUp(Qt::MouseButton button, const QPoint &globalPos)
{
    ui.Timer1->stop();
    if (button == Qt::RightButton)
        ui.mm01->popup(globalPos);
}

void tanjyoubi::Timer1_Timer()
{
    // The countdown waits while a box of the window is open, so the window
    // never closes under a message the user is still reading.
    if (modalDialogOpen(*this))
        return;
    if (SettingNumber(st, Setting::AutoExit) == 0) {
        ui.Timer1->stop();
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
    ui.Timer1->stop();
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
    const QListWidgetItem *item = ui.List1->currentItem();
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
    ui.Timer1->stop();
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
