#include "Form1.h"

#include "Desktop.h"
#include "Dialogs.h"
#include "FileCommands.h"
#include "FileName.h"
#include "Form1Layout.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "Form5.h"
#include "History.h"
#include "Launcher.h"
#include "ProgramFiles.h"
#include "RecordLines.h"
#include "RuntimeError.h"
#include "Screens.h"
#include "Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <tuple>

namespace editor {

using Module2::Setting;

namespace {

const QString kHelpFile = QStringLiteral("「ルカモ」「ヨミカネ」用入力のヘルプ.chm");
const QString kDeleteQuestion = QStringLiteral("レジストリを削除しますか?\r\n\r\n"
                                               "「ルカモ」と「ヨミカネ」の設定等のレジストリの内容に影響はありません。");

template <typename Array>
int indexIn(const Array &controls, const QObject *w)
{
    const auto it = std::find(controls.begin(), controls.end(), w);
    return it == controls.end() ? -1 : static_cast<int>(it - controls.begin());
}

} // namespace

FormGeometry StartGeometry(const FormGeometry &stored, const QList<QRectF> &screens)
{
    // A geometry kept from other screens, or shrunk below the input area,
    // would open the window where it cannot be reached or used: it opens at
    // the first-start place and size instead.
    const bool holdsInput = stored.Width >= kInputRight + kFrameWidth && stored.Height >= kInputBottom + kFrameHeight;
    const bool reachable = platform::TitleBarOnScreen(stored.Left, stored.Top, stored.Width, screens);
    return holdsInput && reachable ? stored : FormGeometry{};
}

Form1::Form1(Module2::Services services, Dialogs &dialogs, platform::Launcher &launcher)
    : sv(std::move(services)), dialogs(dialogs), launcher(launcher)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(sv.reporter.program.caption);
    ui = std::make_unique<Form1Controls>(BuildForm1Controls(*this));
    listLines = new RecordLines(store, ui->List1[0]);
    ui->List1[0]->setModel(listLines);
    connectEvents();
}

Form1::~Form1()
{
    // The controls outlive the window's own state by a moment: what they
    // report as they go (a field losing the cursor) reaches nothing.
    for (QObject *child : findChildren<QObject *>()) {
        child->removeEventFilter(this);
        disconnect(child, nullptr, this, nullptr);
    }
}

void Form1::connectEvents()
{
    for (int i = 0; i < 2; ++i)
        ui->Option1[i]->onMouseUp = [this, i] {
            // A click on 個人情報 or 予定 lands in the pane's name field.
            if (pane.Text2[i + 4].Enabled)
                ui->Text2[i + 4]->setFocus(Qt::MouseFocusReason);
        };
    // Only a click couples 毎週 with the week boxes; a key toggles one box alone.
    for (int i = 0; i < 5; ++i)
        ui->Check2[i]->onMouseUp = [this, i] { run([&] { Check2_MouseUp(sv, pane, i); }); };
    // The layout builds the record list as a RecordList.
    auto *list = static_cast<RecordList *>(ui->List1[0]);
    list->onMouseDown = [this] { List1_MouseDown(); };
    list->onMouseUp = [this](Qt::MouseButton button, const QPoint &at) { List1_MouseUp(button, at); };
    // Lines chosen with the keys are chosen as clicked ones are: the panes,
    // their locks, the commands and the status line follow them, so that
    // 書換 writes over the line the panes show.
    list->onKey = [this](bool selectionChanged) {
        if (selectionChanged)
            run([&] { FollowSelection(sv, store, pane, menu); });
        else
            run([&] { HyoujiM(sv, store, pane, menu); });
    };

    for (int i = 0; i < 2; ++i)
        connect(ui->Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !rendering)
                run([&] { Option1_Click(sv, pane, static_cast<int16_t>(i)); });
        });
    for (int i = 0; i < 6; ++i)
        watch(ui->Text2[i]);
    for (int i : {4, 5})
        connect(ui->Text2[i], &QLineEdit::textEdited, this, [this, i](const QString &typed) { nameEdited(i, typed); });
    for (int i = 0; i < 14; ++i) {
        watch(ui->Combo1[i]);
        connect(ui->Combo1[i], &QComboBox::activated, this, [this, i] {
            if (!rendering)
                run([&] { Combo1_Click(sv, pane, i); });
        });
    }
    watch(ui->Combo2);
    connect(ui->Combo2, &QComboBox::activated, this, [this] {
        if (!rendering)
            run([&] { Combo2_Click(sv, pane); });
    });
    for (QCheckBox *box : ui->Check1)
        watch(box);
    for (QCheckBox *box : ui->Check2)
        watch(box);
    for (QCheckBox *box : ui->Check3)
        watch(box);
    for (QRadioButton *option : ui->Option1)
        watch(option);
    watch(ui->List1[0]);
    connect(ui->List1[0]->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Form1::mirrorSelection);

    for (int i = 0; i < 4; ++i) {
        connect(ui->Command1[i], &QPushButton::clicked, this, [this, i] {
            run([&] { Command1_Click(sv, pane, static_cast<int16_t>(i)); });
            // The open picker's first field takes over from the locked pane.
            const bool monthDay = pane.Frame1Left[3] != ParkedLeft;
            ui->Combo1[monthDay ? 12 : 8]->setFocus(Qt::OtherFocusReason);
        });
        connect(ui->Command2[i], &QPushButton::clicked, this, [this, i] {
            run([&] { Command2_Click(sv, pane, i); });
            // The date field the picker filled gets the focus back from the closed picker.
            ui->Text2[pane.PickerRow]->setFocus(Qt::OtherFocusReason);
        });
    }
    for (int i = 0; i < 3; ++i)
        connect(ui->Command3[i], &QPushButton::clicked, this,
                [this, i] { editCommand(QStringLiteral("F1_Command3_Click"), static_cast<int16_t>(i)); });
    connect(ui->Command3[4], &QPushButton::clicked, this, [this] { firstDateField()->setFocus(Qt::OtherFocusReason); });

    connect(ui->sakujoSubete, &QAction::triggered, this, [this] {
        runCommand(QStringLiteral("F1_sakujoSubete_Click"), [&] { sakujoSubete_Click(sv, store, dialogs); });
    });
    for (int i = 0; i < 2; ++i)
        connect(ui->hiraku11[i], &QAction::triggered, this, [this, i] {
            runCommand(QStringLiteral("F1_hiraku11_Click"), [&] { hiraku21(sv, store, dialogs, i, QString()); });
        });
    for (int i = 0; i < 3; ++i)
        connect(ui->Hozon3[i], &QAction::triggered, this, [this, i] {
            runCommand(QStringLiteral("F1_Hozon3_Click"), [&] { Hozon4(sv, store, dialogs, static_cast<int16_t>(i)); });
        });
    for (int i = 0; i < 2; ++i) {
        connect(ui->syuryou[i], &QAction::triggered, this, [this, i] { syuryou_Click(i); });
        connect(ui->modosusumu[i], &QAction::triggered, this, [this, i] {
            runCommand(QStringLiteral("F1_modosusumu_Click"), [&] { modosusumu_Click(store, i); });
        });
    }
    for (int i = 0; i < 4; ++i)
        connect(ui->henyuM[i], &QAction::triggered, this,
                [this, i] { editCommand(QStringLiteral("F1_henyuM_Click"), static_cast<int16_t>(i)); });
    connect(ui->nbhyouji, &QAction::triggered, this, [this] { run([&] { nbhyouji_Click(sv, store, pane); }); });
    connect(ui->sentakutrikesi, &QAction::triggered, this,
            [this] { run([&] { sentakutrikesi_Click(sv, store, pane, menu); }); });
    connect(ui->settei, &QAction::triggered, this, &Form1::settei_Click);
    connect(ui->testhyouji, &QAction::triggered, this, &Form1::testhyouji_Click);
    connect(ui->tyusitu, &QAction::triggered, this, &Form1::tyusitu_Click);
    connect(ui->helpH, &QAction::triggered, this, &Form1::helpH_Click);
    connect(ui->bajiyon, &QAction::triggered, this, &Form1::bajiyon_Click);
}

void Form1::watch(QWidget *field)
{
    field->installEventFilter(this);
}

// --- Start-up, geometry and closing ---

void Form1::Form_Load(const QString &programFolder, const QString &commandLine)
{
    Module3::trapped(sv.reporter, QStringLiteral("F1_Form_Load"), QString(), [&] {
        const QString message = Module2::mbmeaae(sv, sv.reporter.program.Revision);
        if (!message.isEmpty())
            Form5::Show(sv, store, 1, message, this);
        // A session that ended while a message was shown starts nothing more.
        if (unloaded)
            return;
        Module2::pasuY(sv, store.Paths, programFolder);
        FormGeometry stored;
        stored.Top = StoredTwips(sv, Setting::F1Top);
        stored.Left = StoredTwips(sv, Setting::F1Left);
        stored.Height = StoredTwips(sv, Setting::F1Height);
        stored.Width = StoredTwips(sv, Setting::F1Width);
        Form = StartGeometry(stored, platform::ScreensInTwips(logicalDpiX()));
        applyGeometry();
        started = true;
        Module2::stnJouhou(sv, sv.reporter.program);
        SyokiGamen1();
        syokiSCombo(sv, pane);
        Sinkiskusei(sv, pane);
        D_BSinki(store);
        HyoujiM(sv, store, pane, menu);
        OfferRecovery(sv, store, dialogs);
        if (!unloaded)
            openAtStart(commandLine);
    });
    if (unloaded)
        return;
    render();
    // The first keys typed go into 氏名.
    ui->Text2[4]->setFocus(Qt::OtherFocusReason);
}

void Form1::SyokiGamen1()
{
    // The controls are built where the layout puts them (the pickers, the
    // spare list and 次へ parked, the two rule panels at one place, both
    // panes of one height); here the state starts as the layout shows it.
    pane.Frame1Left[2] = ParkedLeft;
    pane.Frame1Left[3] = ParkedLeft;
    menu.testhyouji = false;
    ui->narabikae->setVisible(false);
    Option1_Click(sv, pane, 0);
}

void Form1::openAtStart(const QString &commandLine)
{
    const Module2::StartRequest request = Module2::CMkidou(sv, commandLine);
    if (request.open)
        hiraku21(sv, store, dialogs, 0, request.path);
    if (request.search) {
        const int32_t found = CMkensaku(sv, store, dialogs, request.name);
        if (found >= 0) {
            render();
            ui->List1[0]->scrollTo(listLines->index(found));
        }
    }
    // The line the name selected is selected as a click selects it: the
    // panes show it; the commands and the status line count the lines.
    FollowSelection(sv, store, pane, menu);
}

// The window's size in pixels, menu bar included, for an outer size in twips.
QSize Form1::sizeFor(double width, double height) const
{
    return {twips(*this, width - kFrameWidth), menuBar()->sizeHint().height() + twips(*this, height - kFrameHeight)};
}

// The outer width and height in twips of a window size in pixels.
QSizeF Form1::outerOf(const QSize &size) const
{
    return {toTwips(*this, size.width()) + kFrameWidth,
            toTwips(*this, size.height() - menuBar()->sizeHint().height()) + kFrameHeight};
}

void Form1::applyGeometry()
{
    move(twips(*this, Form.Left), twips(*this, Form.Top));
    resize(sizeFor(Form.Width, Form.Height));
    Form_Resize();
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (windowState() == Qt::WindowNoState && event->size() != sizeFor(Form.Width, Form.Height)) {
        // Sized by the user: the twips follow the pixels.
        const QSizeF outer = outerOf(event->size());
        Form.Width = outer.width();
        Form.Height = outer.height();
    }
    Form_Resize();
}

void Form1::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (windowState() == Qt::WindowNoState && pos() != QPoint(twips(*this, Form.Left), twips(*this, Form.Top))) {
        Form.Left = toTwips(*this, pos().x());
        Form.Top = toTwips(*this, pos().y());
    }
}

void Form1::Form_Resize()
{
    Module3::trapped(sv.reporter, QStringLiteral("F1_Form_Resize"), QString(), [&] {
        // The outer size: the normal window's own numbers, else what its pixels make.
        const bool normal = windowState() == Qt::WindowNoState;
        const QSizeF outer = normal ? QSizeF(Form.Width, Form.Height) : outerOf(size());
        const double H = outer.height();
        const double W = outer.width();
        QListView *list = ui->List1[0];
        if (H > 1500) {
            list->resize(list->width(), twips(*this, H - 1200));
            ui->Label4->move(ui->Label4->x(), twips(*this, H - 1100));
        }
        if (W > 4000) {
            list->resize(twips(*this, W - 3600 - 200), list->height());
            ui->Label4->resize(list->width(), ui->Label4->height());
        }
    });
}

void Form1::syuryou_Click(int index)
{
    DeleteRegistryOnExit = index == 1 ? 1 : 0;
    close();
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (!unloaded && (!Form_QueryUnload() || !Form_Unload())) {
        event->ignore();
        return;
    }
    unloaded = true;
    event->accept();
    // The developer view goes with the main window and stores its place.
    if (developerView)
        developerView->close();
}

void Form1::EndSession()
{
    if (unloaded)
        return;
    KeepForRecovery(sv, store);
    // No question can be answered now: the settings are kept, not deleted.
    // Before the start has read them, there is nothing of its own to write.
    DeleteRegistryOnExit = 0;
    if (started)
        Form_Unload();
    unloaded = true;
    close();
}

bool Form1::Form_QueryUnload()
{
    bool keep = false;
    Module3::trapped(sv.reporter, QStringLiteral("F1_Form_QueryUnload"), QString(), [&] {
        // The search window closes first and stays closed even when the
        // close is cancelled.
        if (search)
            search->close();
        keep = !SaveFirst(sv, store, dialogs);
    });
    return !keep;
}

bool Form1::Form_Unload()
{
    bool keep = false;
    Module3::trapped(sv.reporter, QStringLiteral("F1_Form_Unload"), QString(), [&] {
        Module2::pasuK(sv, store.Paths);
        // Form holds the normal window's place and size whatever the state.
        Module2::WriteSettings(sv, {{Setting::F1Top, QString::number(qRound(Form.Top))},
                                    {Setting::F1Left, QString::number(qRound(Form.Left))},
                                    {Setting::F1Height, QString::number(qRound(Form.Height))},
                                    {Setting::F1Width, QString::number(qRound(Form.Width))}});
        if (DeleteRegistryOnExit != 1)
            return;
        switch (dialogs.Ask(sv.reporter.program.caption, kDeleteQuestion, AskButtons::YesNoCancel, AskIcon::Question)) {
        case AnswerCancel:
            DeleteRegistryOnExit = 0;
            keep = true;
            break;
        case AnswerYes:
            sv.settings.Delete(Module2::kApp);
            break;
        default:
            break;
        }
    });
    return !keep;
}

void Form1::bajiyon_Click()
{
    Module3::trapped(sv.reporter, QStringLiteral("F1_bajiyon_Click"), QString(),
                     [&] { Form5::Show(sv, store, 0, QString(), this); });
}

void Form1::settei_Click()
{
    runCommand(QStringLiteral("F1_settei_Click"), [&] {
        Form3 w(sv, store, dialogs, launcher, this);
        w.exec();
    });
}

void Form1::testhyouji_Click()
{
    runCommand(QStringLiteral("F1_testhyouji_Click"), [&] {
        if (!developerView) {
            developerView = new Form2(sv, store, this);
            developerView->setAttribute(Qt::WA_DeleteOnClose);
        }
        developerView->show();
        developerView->raise();
        developerView->activateWindow();
    });
}

void Form1::tyusitu_Click()
{
    run([&] {
        Module3::trapped(sv.reporter, QStringLiteral("F1_tyusitu_Click"), QString(), [&] {
            sentakuKeshi(store);
            HyoujiM(sv, store, pane, menu);
            HyoujiFS(store, pane);
            if (!search) {
                search = new Form4(sv, store, dialogs, this);
                search->setAttribute(Qt::WA_DeleteOnClose);
                // A search selects lines of this window's list as a click
                // does: the panes, their locks and the commands follow, and
                // the line 次を検索 found is brought into view.
                search->selectionChanged = [this](int32_t line) {
                    run([&] { FollowSelection(sv, store, pane, menu); });
                    if (line >= 0 && line < listLines->rowCount())
                        ui->List1[0]->scrollTo(listLines->index(line));
                };
            }
            search->show();
            search->raise();
            search->activateWindow();
        });
    });
}

void Form1::helpH_Click()
{
    Module3::trapped(sv.reporter, QStringLiteral("F1_helpH_Click"), QString(), [&] {
        // The desktop may have no viewer for the help file: then the help
        // page opens, and when neither can be shown a message says so, not
        // a report that sends the user to look for a viewer in C:\Windows.
        // Each file is looked for beside the program, then where a
        // package installs it.
        const auto programFile = [this](const QString &name) {
            return platform::ProgramFile(store.Paths[0], name, platform::FileKind::Data);
        };
        const QString page = programFile(platform::kHelpPage);
        const QString failure =
            platform::HelpFailureText(platform::OpenHelp(launcher, programFile(kHelpFile), page), page);
        if (!failure.isEmpty())
            dialogs.Ask(sv.reporter.program.caption, failure, AskButtons::Ok, AskIcon::Information);
    });
}

// --- Binding ---

template <typename Body>
void Form1::run(Body &&body)
{
    take();
    body();
    render();
    if (!sv.focusRequest)
        return;
    entryCorrected = true;
    const Module2::FocusMemo memo = *sv.focusRequest;
    sv.focusRequest.reset();
    QWidget *target = nullptr;
    if (memo.kind == 1 && memo.index >= 0 && memo.index < std::ssize(ui->Text2))
        target = ui->Text2[memo.index];
    else if (memo.kind == 3 && memo.index >= 0 && memo.index < std::ssize(ui->Combo1))
        target = ui->Combo1[memo.index];
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

template <typename Body>
void Form1::runCommand(const QString &tag, Body &&body)
{
    run([&] {
        Module3::trapped(sv.reporter, tag, QString(), body);
        HyoujiM(sv, store, pane, menu);
        // The fields lock and unlock by the selection the command left (none
        // after 削除, 新規作成 or 開く), as they do after a click.
        HyoujiFS(store, pane);
    });
    if (developerView)
        developerView->Refresh();
}

void Form1::take()
{
    // The name fields are taken as they are typed (nameEdited).
    for (int i = 0; i < 4; ++i)
        pane.Text2[i].Text = ui->Text2[i]->text();
    for (int i = 0; i < 14; ++i) {
        pane.Combo1[i].Text = ui->Combo1[i]->currentText();
        pane.Combo1[i].ListIndex = ui->Combo1[i]->currentIndex();
    }
    pane.Combo2.Text = ui->Combo2->currentText();
    pane.Combo2.ListIndex = ui->Combo2->currentIndex();
    for (int i = 0; i < 3; ++i) {
        pane.Check1[i] = ui->Check1[i]->isChecked() ? 1 : 0;
        pane.Check3[i] = ui->Check3[i]->isChecked() ? 1 : 0;
    }
    for (int i = 0; i < 5; ++i)
        pane.Check2[i] = ui->Check2[i]->isChecked() ? 1 : 0;
    pane.Option1 = ui->Option1[1]->isChecked() ? 1 : 0;
}

namespace {

void moveLeft(const Form1 &form, QWidget *w, int left)
{
    w->move(twips(form, left), w->y());
}

void showText(QLineEdit *e, const TextBox &t)
{
    if (e->text() != t.Text) {
        const int cursor = e->cursorPosition();
        e->setText(t.Text);
        if (e->hasFocus())
            e->setCursorPosition(std::min<int>(cursor, t.Text.size()));
    }
    e->setToolTip(t.ToolTip);
    e->setEnabled(t.Enabled);
}

void showCombo(QComboBox *w, const ComboBox &c, QStringList &shown)
{
    if (c.List != shown) {
        w->clear();
        w->addItems(c.List);
        shown = c.List;
    }
    if (w->currentIndex() != c.ListIndex)
        w->setCurrentIndex(c.ListIndex);
    if (w->isEditable() && w->currentText() != c.Text)
        w->setEditText(c.Text);
    w->setEnabled(c.Enabled);
}

void showCheck(QAbstractButton *b, uint8_t value)
{
    b->setChecked(value != 0);
}

void showSelection(QListView *list, const QList<bool> &selected)
{
    const int count = list->model()->rowCount();
    QList<bool> now(count, false);
    for (const QModelIndex &i : list->selectionModel()->selectedIndexes())
        now[i.row()] = true;
    if (now == selected)
        return;
    QItemSelection want;
    for (qsizetype i = 0; i < std::min<qsizetype>(selected.size(), count); ++i) {
        if (!selected[i])
            continue;
        qsizetype j = i;
        while (j + 1 < selected.size() && j + 1 < count && selected[j + 1])
            ++j;
        want.select(list->model()->index(static_cast<int>(i), 0), list->model()->index(static_cast<int>(j), 0));
        i = j;
    }
    list->selectionModel()->select(want, QItemSelectionModel::ClearAndSelect);
}

} // namespace

void Form1::render()
{
    const QScopedValueRollback<bool> guard(rendering, true);
    for (int i = 0; i < 4; ++i)
        ui->Frame1[i]->move(twips(*this, pane.Frame1Left[i]), twips(*this, pane.Frame1Top[i]));
    for (int i = 0; i < 2; ++i) {
        ui->Frame1[i]->setEnabled(pane.Frame1Enabled[i]);
        ui->Option1[i]->setEnabled(pane.Option1Enabled[i]);
        ui->Option1[i]->setChecked(pane.Option1 == i);
        moveLeft(*this, ui->Picture1[i], pane.Picture1Left[i]);
    }
    moveLeft(*this, ui->Text2[3], pane.Text2[3].Left);
    moveLeft(*this, ui->Combo1[4], pane.Combo1[4].Left);
    moveLeft(*this, ui->Combo1[6], pane.Combo1[6].Left);
    for (int i = 0; i < 6; ++i)
        showText(ui->Text2[i], pane.Text2[i]);
    for (int i = 0; i < 14; ++i)
        showCombo(ui->Combo1[i], pane.Combo1[i], shownLists[i]);
    showCombo(ui->Combo2, pane.Combo2, shownCombo2);
    for (int i = 0; i < 3; ++i) {
        showCheck(ui->Check1[i], pane.Check1[i]);
        showCheck(ui->Check3[i], pane.Check3[i]);
    }
    for (int i = 0; i < 5; ++i)
        showCheck(ui->Check2[i], pane.Check2[i]);
    for (int i = 0; i < 4; ++i) {
        ui->Command1[i]->setEnabled(pane.Command1Enabled[i]);
        ui->Label1[i]->setEnabled(pane.Label1Enabled[i]);
        ui->Label2[i]->setEnabled(pane.Label2Enabled[i]);
    }
    ui->Command1[3]->setVisible(pane.Command1_3Visible);
    ui->Label1[3]->setText(pane.Label1_3Caption);
    for (int i = 0; i < 3; ++i)
        ui->Command3[i]->setEnabled(pane.Command3Enabled[i]);
    const QPushButton *defaultButton = pane.Default == DefaultButton::Next       ? ui->Command3[4]
                                       : pane.Default == DefaultButton::Add      ? ui->Command3[1]
                                       : pane.Default == DefaultButton::PickerFull ? ui->Command2[0]
                                       : pane.Default == DefaultButton::PickerMonthDay ? ui->Command2[2]
                                                                                       : nullptr;
    for (QPushButton *b : {ui->Command3[1], ui->Command3[4], ui->Command2[0], ui->Command2[2]})
        b->setDefault(b == defaultButton);

    listLines->update();
    showSelection(ui->List1[0], store.ListSelected);
    ui->Label4->setText(menu.Label4);
    // The title names the current file and marks unsaved data; the product
    // name stays in it.
    QString title = store.CurFileName.isEmpty() ? sv.reporter.program.caption
                                                : store.CurFileName + QStringLiteral(" - ") + sv.reporter.program.caption;
    if (store.Modified != 0)
        title.prepend(u'*');
    if (windowTitle() != title)
        setWindowTitle(title);

    ui->hiraku11[1]->setEnabled(menu.hiraku11_1);
    for (int i = 0; i < 3; ++i)
        ui->Hozon3[i]->setEnabled(menu.Hozon3[i]);
    for (int i = 0; i < 2; ++i) {
        ui->modosusumu[i]->setText(menu.modosusumuCaption[i]);
        ui->modosusumu[i]->setEnabled(menu.modosusumu[i]);
    }
    for (int i = 0; i < 4; ++i)
        ui->henyuM[i]->setEnabled(menu.henyuM[i]);
    ui->sentakutrikesi->setEnabled(menu.sentakutrikesi);
    ui->nbhyouji->setEnabled(menu.nbhyouji);
    ui->testhyouji->setVisible(menu.testhyouji);
}

// --- Events ---

bool Form1::focusNextPrevChild(bool next)
{
    // Tab visits what is shown, in the order it is seen: the input area top
    // to bottom and left to right, then the record list. What lies out of
    // sight (parked panes, pickers and inputs of other rules, 次へ) is passed over.
    QWidget *client = centralWidget();
    const QRect shown = client->rect();
    struct Stop {
        QWidget *w;
        bool inList;
        QPoint at;
    };
    std::vector<Stop> stops;
    for (QWidget *w : client->findChildren<QWidget *>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisibleTo(this) || !w->isEnabled()
            || qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        const QRect place(w->mapTo(client, QPoint(0, 0)), w->size());
        if (!shown.intersects(place))
            continue;
        stops.push_back({w, place.left() >= ui->List1[0]->x(), place.topLeft()});
    }
    if (stops.empty())
        return false;
    std::sort(stops.begin(), stops.end(), [](const Stop &a, const Stop &b) {
        return std::make_tuple(a.inList, a.at.y(), a.at.x()) < std::make_tuple(b.inList, b.at.y(), b.at.x());
    });
    // The text field inside an editable drop-down field stands for the field.
    QWidget *current = focusWidget();
    if (current && qobject_cast<QComboBox *>(current->parentWidget()))
        current = current->parentWidget();
    const auto here = std::find_if(stops.begin(), stops.end(), [&](const Stop &st) { return st.w == current; });
    const qsizetype n = std::ssize(stops);
    const qsizetype at = here == stops.end() ? (next ? n - 1 : 0) : here - stops.begin();
    QWidget *to = stops[static_cast<size_t>((at + (next ? 1 : n - 1)) % n)].w;
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A drop-down list, a menu, a message box or another window holding
        // the focus for a while does not leave the field.
        const bool away = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        if (!rendering && !(event->type() == QEvent::FocusOut && away))
            focusChanged(w, event->type() == QEvent::FocusIn);
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pressDefault();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::focusChanged(QWidget *field, bool in)
{
    const int text = indexIn(ui->Text2, field);
    const int combo = indexIn(ui->Combo1, field);
    // The day and weekday lists stand in the date field's place under the
    // rules 日付 and 曜日: Enter there adds the record as it does in a date field.
    if (in && (combo == 4 || combo == 6))
        run([&] { pane.Default = DefaultButton::Add; });
    if (text < 0 && !(combo >= 0 && ui->Combo1[combo]->isEditable()))
        return;
    if (in) {
        if (field == focused) // back from a drop-down list or another window
            return;
        focused = field;
        if (text >= 0) {
            run([&] { Text2_GotFocus(pane, text); });
            ui->Text2[text]->selectAll();
        }
        return;
    }
    if (field != focused)
        return;
    focused = nullptr;
    if (text >= 0)
        run([&] { Text2_LostFocus(sv, pane, text); });
    else
        run([&] { Combo1_LostFocus(sv, pane, combo); });
}

void Form1::nameEdited(int index, const QString &typed)
{
    const NameInput input = NameText(pane.Text2[index].Text, typed);
    if (input.refused) {
        QLineEdit *e = ui->Text2[index];
        const int cursor = e->cursorPosition() - static_cast<int>(typed.size() - input.text.size());
        e->setText(input.text);
        e->setCursorPosition(std::max(cursor, 0));
        dialogs.Ask(sv.reporter.program.caption, RefusedCharMessage(input.refusedChar), AskButtons::Ok,
                    AskIcon::Warning);
        return;
    }
    run([&] {
        pane.Text2[index].Text = input.text;
        Text2_Change(pane, index);
    });
}

void Form1::editCommand(const QString &tag, int16_t command)
{
    if (command == StepAdd || command == StepRewrite) {
        // The field being edited takes its entry over first, whether the
        // command came by Enter, a click or the menu; an entry it had to
        // refuse keeps the cursor there, and nothing is added or rewritten.
        if (!leaveEntry())
            return;
        if (command == StepAdd)
            ui->Text2[4 + pane.PaneKind]->setFocus(Qt::OtherFocusReason);
    }
    runCommand(tag, [&] { hensyuSTKS(sv, store, pane, menu, command); });
}

bool Form1::leaveEntry()
{
    entryCorrected = false;
    QWidget *field = focused;
    if (!field)
        return true;
    focusChanged(field, false);
    // The field keeps the cursor (refused, or the command does not move it):
    // it is left again when the cursor moves on.
    if (window()->focusWidget() == field)
        focused = field;
    return !entryCorrected;
}

QWidget *Form1::firstDateField() const
{
    if (pane.PaneKind == 0)
        return ui->Text2[0];
    switch (pane.EventRule) {
    case 2: return ui->Combo1[4];
    case 3: return ui->Combo1[6];
    default: return ui->Text2[3];
    }
}

void Form1::pressDefault()
{
    QPushButton *b = nullptr;
    switch (pane.Default) {
    case DefaultButton::Next: b = ui->Command3[4]; break;
    case DefaultButton::Add: b = ui->Command3[1]; break;
    case DefaultButton::PickerFull: b = ui->Command2[0]; break;
    case DefaultButton::PickerMonthDay: b = ui->Command2[2]; break;
    case DefaultButton::None: break;
    }
    if (b && b->isEnabled())
        b->click();
}

void Form1::List1_MouseDown()
{
    run([&] { HyoujiM(sv, store, pane, menu); });
}

void Form1::List1_MouseUp(Qt::MouseButton button, const QPoint &globalPos)
{
    bool popup = false;
    run([&] { popup = editor::List1_MouseUp(sv, store, pane, menu, button); });
    if (popup)
        ui->nn1->popup(globalPos);
}

void Form1::mirrorSelection()
{
    if (rendering)
        return;
    QList<bool> selected(listLines->rowCount(), false);
    for (const QModelIndex &i : ui->List1[0]->selectionModel()->selectedIndexes())
        selected[i.row()] = true;
    store.ListSelected = selected;
}

} // namespace editor
