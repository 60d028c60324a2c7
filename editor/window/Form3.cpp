/*
 * Moves settings between their store and the widgets of a dialog, and starts the notifier program
 * for a date the user types. Loading fills one plain record from the store and then the widgets
 * from the record; a click first copies the widgets into the record, so the procedures see edits
 * not yet stored. The two 参照 buttons and the test run write to the store at once, while the
 * options and a typed folder wait for OK or 更新. The test date is written only after the date, the
 * program path and the user's answer have passed, and is withdrawn if the start fails.
 */
#include "Form3.h"

#include "FileName.h"
#include "Fonts.h"
#include "Launcher.h"
#include "Module1.h"
#include "Module3.h"
#include "NumText.h"
#include "RuntimeError.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace editor {

namespace F3 {

#ifdef Q_OS_WIN
// The header's extern declaration gives this const external linkage. The name is appended directly
// to the editor's folder in kttkSS, which is why that folder must end with a separator.
const QString NotifierFile = QStringLiteral("ヨミカネ.exe");
#else
const QString NotifierFile = QStringLiteral("ヨミカネ");
#endif

namespace {

using Module2::Services;
using Module2::Setting;

const QString kCrLf = QStringLiteral("\r\n");

// Prefixes the procedure's name with the window's, so that ktSY is passed to the trap as F3_ktSY.
QString tag(const char *procedure)
{
    return QStringLiteral("F3_") + QLatin1String(procedure);
}

// A check box's value from a stored "1" or "0"; a text that is not a number
// is a type mismatch.
uint8_t checkValue(const Services &sv, Setting s)
{
    // Exactly 1 counts as checked; another number in the 16-bit range, such as 2 or -1, gives 0.
    return Module2::ReadNumber(sv, s, INT16_MIN, INT16_MAX) == 1 ? 1 : 0;
}

QString storedValue(uint8_t check)
{
    // The counterpart of checkValue: whatever the record holds, "1" or "0" is what reaches the
    // store.
    return check == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

// Whether a Western year, a month and a day, as the date reader gives them,
// name a day of the calendar the notifier can show: every part given, the
// day within its month and the year within what the notifier reads.
bool isCalendarDay(const QString &year, const QString &month, const QString &day)
{
    // The reader can leave "?" in a part, so all three are tested as numbers before they are
    // converted.
    if (!platform::NumText::IsNumeric(year) || !platform::NumText::IsNumeric(month)
        || !platform::NumText::IsNumeric(day))
        return false;
    const int32_t y = platform::NumText::Int32(year);
    const int32_t m = platform::NumText::Int32(month);
    const int32_t d = platform::NumText::Int32(day);
    // These bounds come before the day count because they make the casts to int16_t lossless and
    // keep the month within 1 to 12. 2003/13/1 ends here; 2003/2/30 gets through and fails on the
    // day below.
    if (y < 1 || y > INT16_MAX || m < 1 || m > 12)
        return false;
    return d >= 1 && d <= Module1::nyou2(static_cast<int16_t>(y), static_cast<int16_t>(m));
}

} // namespace

void ktSY(Services &sv, Controls &c)
{
    // If the read throws, the assignment never happens and Check1 keeps the value it had, 0 in a
    // new record.
    Module3::trapped(sv.reporter, tag("ktSY"), QString(),
                     [&] { c.Check1 = checkValue(sv, Setting::NoDataHyouji); });
}

void ktSH(Services &sv, const Controls &c)
{
    Module3::trapped(sv.reporter, tag("ktSH"), QString(),
                     [&] { Module2::WriteSetting(sv, Setting::NoDataHyouji, storedValue(c.Check1)); });
}

void dnSY(Services &sv, Controls &c)
{
    Module3::trapped(sv.reporter, tag("dnSY"), QString(),
                     [&] { c.Check2 = checkValue(sv, Setting::DataSH); });
}

void dnSH(Services &sv, const Controls &c)
{
    Module3::trapped(sv.reporter, tag("dnSH"), QString(),
                     [&] { Module2::WriteSetting(sv, Setting::DataSH, storedValue(c.Check2)); });
}

void kttkSS(Services &sv, Controls &c, const QString &editorFolder)
{
    Module3::trapped(sv.reporter, tag("kttkSS"), QString(), [&] {
        // The parts are joined without leading zeros. The lines below run in order inside one
        // trap, so a failure in one leaves the later fields as they were.
        const QDate today = sv.clock.today();
        c.Text1[0] = QStringLiteral("%1/%2/%3").arg(today.year()).arg(today.month()).arg(today.day());
        c.Text1[1] = Module2::ReadSetting(sv, Setting::NotifierPath, editorFolder + NotifierFile);
        // Must be set before Text1[2], which falls back on it, and is kept for dfSH to compare
        // with when the settings are stored.
        c.DataFolderInEffect = Module2::DataFolder(sv, editorFolder);
        c.Text1[2] = Module2::ReadSetting(sv, Setting::DataFolder, c.DataFolderInEffect);
    });
}

void dfSH(Services &sv, const Controls &c)
{
    Module3::trapped(sv.reporter, tag("dfSH"), QString(), [&] {
        const QString folder = c.Text1[2].trimmed();
        if (Module2::ReadSetting(sv, Setting::DataFolder).isEmpty() && folder == c.DataFolderInEffect)
            return;
        Module2::WriteSetting(sv, Setting::DataFolder, folder);
    });
}

QString KTfnS(Services &sv, Dialogs &dialogs, const QString &path)
{
    // Changed only after a file has been accepted, so leaving the loop by the throw below still
    // returns the path passed in.
    QString result = path;
    Module3::trapped(sv.reporter, tag("KTfnS"), QString(), [&] {
        const QString filter = NotifierFile + QStringLiteral(" (") + NotifierFile + QLatin1Char(')');
        QString chosen = path;
        for (;;) {
            // The refused name becomes the next starting point, so the dialog reopens where the
            // user was and not at the original path.
            chosen = dialogs.OpenFileName(chosen, filter);
            if (chosen.isEmpty())
                throw platform::RuntimeError(platform::err::DialogCancelled);
            if (platform::FileName::IsFile(chosen))
                break;
            dialogs.Ask(sv.reporter.program.caption, QStringLiteral("ファイルが見つかりません。"), AskButtons::Ok,
                        AskIcon::Critical);
        }
        result = chosen;
    });
    return result;
}

void Command1_Click(Services &sv, Dialogs &dialogs, platform::Launcher &launcher, Controls &c, int index)
{
    Module3::trapped(sv.reporter, tag("Command1_Click"), QString(), [&] {
        switch (index) {
        case 0:
            // After a cancel the same path comes back and is still written, so a path typed by
            // hand into the box is stored by this button as well.
            c.Text1[1] = KTfnS(sv, dialogs, c.Text1[1]);
            Module2::WriteSetting(sv, Setting::NotifierPath, c.Text1[1]);
            break;
        case 1:
            kyoutans2_Click(sv, dialogs, launcher, c);
            break;
        case 2: {
            const QString chosen = dialogs.FolderName(c.Text1[2]);
            // An empty answer leaves both the box and the stored folder alone; unlike KTfnS, this
            // is a plain exit without an exception.
            if (chosen.isEmpty())
                break;
            // The converted text goes into the box first and is stored from there, so the two
            // agree.
            c.Text1[2] = Module2::FMSS(sv, chosen, Module2::PathPart::AsFolder);
            Module2::WriteSetting(sv, Setting::DataFolder, c.Text1[2]);
            break;
        }
        default:
            break;
        }
    });
}

void kyoutans2_Click(Services &sv, Dialogs &dialogs, platform::Launcher &launcher, Controls &c)
{
    // Lives outside the lambda, which captures it by reference and fills it with the program's
    // path just before a failed start is thrown.
    QString detail;
    Module3::trapped(sv.reporter, tag("kyoutans2_Click"), detail, [&] {
        const QString &caption = sv.reporter.program.caption;
        // The 2 is the kind display() looks for and the 0 is the date box's index in Text1. It is
        // noted before the date is read, so that the refusal below has a place to restore the
        // focus to.
        Module2::sousaKoku(sv, Module2::FocusMode::Remember, 2, 0);
        QString year, month, day;
        uint8_t corrected = 0;
        const QString era = Module1::bnsk2(sv, c.Text1[0], year, month, day, 0, corrected);
        // A value of 1 ends the run without a message from here and before anything is written;
        // the user has to press 実行 again.
        if (corrected == 1)
            return;
        // The messages show the year as the reader gave it with its era, while the check and the
        // hand-over use the Western year: 平成 15 is asked about as such but handed over as 2003.
        const QString westernYear = Module1::nnen(sv, era, year);
        const QString label = era + year + QStringLiteral("年") + month + QStringLiteral("月") + day
                              + QStringLiteral("日");
        // A date with a part missing ("?") or a day its month does not have
        // is refused here: the notifier would read such a date as no date
        // or as another day.
        if (!isCalendarDay(westernYear, month, day)) {
            dialogs.Ask(caption,
                        label + QStringLiteral("は日付として読み取れません。") + kCrLf + kCrLf
                            + QStringLiteral("年・月・日をそろえて、暦にある日付を入力してください。"),
                        AskButtons::Ok, AskIcon::Warning);
            Module2::sousaKoku(sv, Module2::FocusMode::Restore, 0, 0);
            return;
        }
        const QString path = c.Text1[1];
        // Tested before the question and before any write, so a wrong path leaves no date waiting
        // in the notifier's settings.
        if (!platform::FileName::IsFile(path)) {
            dialogs.Ask(caption,
                        QStringLiteral("ヨミカネ.exeが見つかりません。") + kCrLf + kCrLf
                            + QStringLiteral("「ヨミカネ.exe」の場所を確認してください"),
                        AskButtons::Ok, AskIcon::Warning);
            return;
        }
        const QString question = label + QStringLiteral("で「ヨミカネ.exe」を実行します。") + kCrLf + kCrLf
                                 + QStringLiteral("該当するデータが無い場合でも、設定に関係無く表示されます。");
        // Any answer but OK, closing the box included, ends here with the settings untouched.
        if (dialogs.Ask(caption, question, AskButtons::OkCancel, AskIcon::None) != AnswerOk)
            return;
        // One write: the notifier never finds a year without its month and day.
        Module2::WriteSettings(sv, {{Setting::TestMonth, month}, {Setting::TestDay, day}, {Setting::TestYear, westernYear}});
        // The notifier starts in its own folder; the editor's current folder
        // stays as it is.
        const QFileInfo program(path);
        // Both paths are made absolute because the program gets a different working folder,
        // against which a relative path could point elsewhere.
        if (!launcher.StartProgram(program.absoluteFilePath(), {}, program.absolutePath())) {
            // A date left behind would be shown by the notifier's next
            // ordinary start instead of that day: the hand-over is taken back.
            Module2::WriteSetting(sv, Setting::TestYear, QStringLiteral("0"));
            detail = path;
            throw platform::RuntimeError(platform::err::FileNotFound,
                                         QStringLiteral("「ヨミカネ」を起動できませんでした。"));
        }
    });
}

bool Command2_Click(Services &sv, const Controls &c, int index)
{
    // Starts false and is set after the stores, so a run that breaks off before that line keeps
    // the window open. An index outside 0 to 2 stores nothing and does not close.
    bool close = false;
    Module3::trapped(sv.reporter, tag("Command2_Click"), QString(), [&] {
        if (index == 0 || index == 2) {
            ktSH(sv, c);
            dnSH(sv, c);
            dfSH(sv, c);
        }
        close = index == 0 || index == 1;
    });
    return close;
}

} // namespace F3

namespace {

// The window's inside: the frames with a margin, the row of buttons below.
constexpr double kClientWidth = 8535;
// The buttons start at 4320 and are 375 high, ending at 4695; a margin of 120 gives 4815. Across,
// the right-hand frames end at 4320 + 4095 = 8415, and 120 more gives the width.
constexpr double kClientHeight = 4815;

} // namespace

// The services, store, dialogs and launcher are kept as references, so they must outlive the
// window.
Form3::Form3(Module2::Services &sv, const RecordStore &store, Dialogs &dialogs, platform::Launcher &launcher,
             QWidget *parent)
    : QDialog(parent), sv(sv), store(store), dialogs(dialogs), launcher(launcher)
{
    platform::RegisterFontSubstitutes();
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("設定"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    // The size is fixed, so the places below are set once and there is no resize handling as in
    // Form2.
    setFixedSize(twips(kClientWidth), twips(kClientHeight));

    using Place = TwipsPlace;
    const auto put = [this](QWidget *w, const QString &name, const Place &p) { PlaceControl(*this, w, name, p); };

    const QString frameCaptions[4] = {QStringLiteral("「ヨミカネ」の動作確認"), QStringLiteral("ヨミカネ"),
                                      QStringLiteral("ルカモ"), QStringLiteral("「ルカモ」「ヨミカネ」用入力")};
    // The index order is not the order on screen: 0 is bottom right, 1 top right, 2 bottom left, 3
    // top left. On the right, frame 1 ends at 120 + 1815 = 1935 and frame 0 runs from 2040 to
    // 4215, just above the buttons at 4320.
    const Place framePlaces[4] = {
        {4320, 2040, 4095, 2175}, {4320, 120, 4095, 1815}, {120, 2400, 4095, 1815}, {120, 120, 4095, 2175}};
    // The frames are made before the other controls because those take them as parents, and their
    // places count from the frame's corner.
    for (int i = 0; i < 4; ++i) {
        Frame1[i] = new QGroupBox(frameCaptions[i], this);
        put(Frame1[i], ControlName("Frame1", i), framePlaces[i]);
    }

    Check2[0] = new QCheckBox(QStringLiteral("データを選択時に。入力場所に表示する。"), Frame1[3]);
    put(Check2[0], QStringLiteral("Check2_0"), {240, 240, 3615, 255});
    Check1[0] = new QCheckBox(QStringLiteral("該当するデータが無いときは表示しない。"), Frame1[1]);
    put(Check1[0], QStringLiteral("Check1_0"), {240, 240, 3615, 255});
    // The data folder, below the option; the note moves down under it.
    Label1[3] = new QLabel(QStringLiteral("データのフォルダ"), Frame1[1]);
    put(Label1[3], QStringLiteral("Label1_3"), {240, 600, 2295, 255});
    Text1[2] = new QLineEdit(Frame1[1]);
    put(Text1[2], QStringLiteral("Text1_2"), {120, 900, 3015, 270});
    Command1[2] = new QPushButton(QStringLiteral("参照"), Frame1[1]);
    put(Command1[2], QStringLiteral("Command1_2"), {3240, 855, 735, 375});
    // Connected on its own because this button sits in another frame; the loop further down covers
    // only buttons 0 and 1.
    connect(Command1[2], &QPushButton::clicked, this, [this] { Command1_Click(2); });
    Label2 = new QLabel(QStringLiteral("他の設定は「ヨミカネ」本体で行ってください。"), Frame1[1]);
    put(Label2, QStringLiteral("Label2"), {120, 1440, 3975, 255});

    const QString labelCaptions[3] = {QStringLiteral("年月日"), QStringLiteral("「ヨミカネ」を指定した年月日で表示します。"),
                                      QStringLiteral("「ヨミカネ」の場所")};
    const Place labelPlaces[3] = {{240, 600, 855, 255}, {240, 240, 3855, 255}, {240, 960, 2295, 255}};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(labelCaptions[i], Frame1[0]);
        put(Label1[i], ControlName("Label1", i), labelPlaces[i]);
    }
    const Place textPlaces[2] = {{960, 600, 1575, 270}, {120, 1200, 3855, 270}};
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(Frame1[0]);
        put(Text1[i], ControlName("Text1", i), textPlaces[i]);
    }

    const QString command1Captions[2] = {QStringLiteral("参照"), QStringLiteral("実行")};
    const Place command1Places[2] = {{3240, 1560, 735, 375}, {480, 1680, 1215, 375}};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(command1Captions[i], Frame1[0]);
        put(Command1[i], ControlName("Command1", i), command1Places[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    const QString command2Captions[3] = {QStringLiteral("OK"), QStringLiteral("キャンセル"), QStringLiteral("更新")};
    const double command2Lefts[3] = {1680, 3240, 4560};
    for (int i = 0; i < 3; ++i) {
        Command2[i] = new QPushButton(command2Captions[i], this);
        put(Command2[i], ControlName("Command2", i), {command2Lefts[i], 4320, 1095, 375});
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    // Enter in a text box presses no button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // Has to stay last: it ends in display(), which dereferences the check boxes and all three
    // text boxes.
    Form_Load();
}

int Form3::twips(double n) const
{
    // The member hides the free function of the same name, so the namespace must be spelled out to
    // reach it.
    return editor::twips(*this, n);
}

void Form3::Form_Load()
{
    // The place has a trap of its own, so trouble with it is kept apart from loading the settings
    // below.
    Module3::trapped(sv.reporter, QStringLiteral("F3_Form_Load"), QString(), [&] { place.Load(sv, *this); });
    F3::ktSY(sv, controls);
    F3::kttkSS(sv, controls, store.Paths[0]);
    F3::dnSY(sv, controls);
    // Comes after all three loads, since it is what carries the record to the widgets.
    display();
}

void Form3::Form_Unload()
{
    Module3::trapped(sv.reporter, QStringLiteral("F3_Form_Unload"), QString(), [&] { place.Store(sv, *this); });
}

void Form3::done(int result)
{
    // QDialog's accept() and reject() both end in done(), and so does closing by the title bar or
    // Esc, which makes this the one spot for storing the place. It runs before the base call,
    // while the window is still shown.
    Form_Unload();
    QDialog::done(result);
}

void Form3::take()
{
    // DataFolderInEffect has no widget and is not touched here, so it keeps its value from loading
    // for dfSH.
    controls.Check1 = Check1[0]->isChecked() ? 1 : 0;
    controls.Check2 = Check2[0]->isChecked() ? 1 : 0;
    for (std::size_t i = 0; i < Text1.size(); ++i)
        controls.Text1[i] = Text1[i]->text();
}

void Form3::display()
{
    Check1[0]->setChecked(controls.Check1 == 1);
    Check2[0]->setChecked(controls.Check2 == 1);
    for (std::size_t i = 0; i < Text1.size(); ++i)
        Text1[i]->setText(controls.Text1[i]);
    // The date reader asked for the date box to get the focus back.
    if (sv.focusRequest && sv.focusRequest->kind == 2) {
        const int i = sv.focusRequest->index;
        // The index is tested before use, and the request is cleared even when it fits no box;
        // otherwise each later display() would meet it again. Requests of another kind are left
        // for others.
        if (i >= 0 && i < static_cast<int>(Text1.size()))
            Text1[i]->setFocus();
        sv.focusRequest.reset();
    }
}

void Form3::Command1_Click(int index)
{
    // Without this the procedure would work on old values, and display() would then overwrite what
    // the user has typed since.
    take();
    F3::Command1_Click(sv, dialogs, launcher, controls, index);
    display();
}

void Form3::Command2_Click(int index)
{
    take();
    // No display() is needed, as the procedure takes the record as const. キャンセル stores nothing,
    // but it does not take back what 更新 or a 参照 button has already written.
    if (F3::Command2_Click(sv, controls, index))
        done(index == 0 ? Accepted : Rejected);
}

} // namespace editor
