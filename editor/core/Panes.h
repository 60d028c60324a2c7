#pragma once
// The input side of the main window as plain state: both input panes, the
// date pickers, the command buttons and the menu states, with the procedures
// the window's events run over them. The window (Form1) owns one PaneState
// and one MenuState, copies what the user typed into them before a procedure
// runs and shows them again afterwards; tests run the procedures without a
// window. Positions are twips; anything out of sight lies 20000 twips to the
// left of its shown place and keeps its value.

#include "Module2.h"
#include "RecordStore.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace editor {

// Where a parked pane, panel or picker lies.
constexpr int ParkedLeft = -20000;

// A text box (Text2): its text, tool tip, enabled state and Left.
struct TextBox {
    QString Text;
    QString ToolTip;
    bool Enabled = true;
    int Left = 0;
};

// A drop-down field (Combo1, Combo2): its items, the text it shows (free
// text in the editable ones) and the selected item (-1 none).
struct ComboBox {
    QStringList List;
    QString Text;
    int ListIndex = -1;
    bool Enabled = true;
    int Left = 0;
};

// The button Enter presses: 次へ (Command3(4)) in a name field, 追加
// (Command3(1)) in a date field, ○ of the open picker (Command2(0) or
// Command2(2)) while its fields are used.
enum class DefaultButton : uint8_t { None, Next, Add, PickerFull, PickerMonthDay };

// The items of a PaneDate row: the Western year, month, day, weekday kanji,
// era name and year within the era, each decimal text or "?".
enum PaneItem { PYear = 0, PMonth = 1, PDay = 2, PWeekday = 3, PEra = 4, PEraYear = 5 };
using PaneRow = std::array<QString, 6>;

// Where a date is taken from by DetaKioku1.
enum class DateSource : int16_t { Typed = 0, TypedMonthDay = 1, PickerFull = 2, PickerMonthDay = 3 };

struct PaneState {
    int16_t PaneKind = 0;  // 0 person pane, 1 event pane
    int16_t EventRule = 0; // 0 年月日, 1 月日, 2 日付, 3 曜日
    // Rows 0 birth, 1 death, 2 wedding, 3 the event's date.
    std::array<PaneRow, 4> PaneDate;
    int16_t PickerRow = 0;

    // 0..3 the date fields of the rows, 4 氏名, 5 内容名.
    std::array<TextBox, 6> Text2;
    // 0..3 notice days of the rows, 4 day of month, 5 前日/後日, 6 weekday,
    // 7 month of the weekday rule, 8..11 the full picker's era, year, month
    // and day, 12..13 the month/day picker's month and day.
    std::array<ComboBox, 14> Combo1;
    ComboBox Combo2; // the event rule kind

    std::array<uint8_t, 3> Check1{}; // 土曜日, 日曜日, 祝祭日
    std::array<uint8_t, 5> Check2{}; // 毎週, 第1週 .. 第4週
    std::array<uint8_t, 3> Check3{}; // notice boxes of date rows 0..2

    int16_t Option1 = 0; // the selected pane option
    std::array<bool, 2> Option1Enabled{true, true};

    // 0 person pane, 1 event pane, 2 full picker, 3 month/day picker.
    std::array<int, 4> Frame1Left{100, ParkedLeft + 100, ParkedLeft, ParkedLeft};
    std::array<int, 4> Frame1Top{480, 480, 0, 0};
    std::array<bool, 2> Frame1Enabled{true, true};
    // 0 the shift panel, 1 the week panel of the event pane.
    std::array<int, 2> Picture1Left{120, ParkedLeft + 120};

    // The ▼ buttons of the rows; Command1(3) shows only for rules 0 and 1.
    std::array<bool, 4> Command1Enabled{true, true, true, true};
    bool Command1_3Visible = true;
    // Label1(0..3) and Label2(0..3), locked with the fields they name.
    std::array<bool, 4> Label1Enabled{true, true, true, true};
    std::array<bool, 4> Label2Enabled{true, true, true, true};
    QString Label1_3Caption;

    // 0 新規, 1 追加, 2 書換.
    std::array<bool, 3> Command3Enabled{true, true, true};
    DefaultButton Default = DefaultButton::None;
};

// Menu and status states set by HyoujiM.
struct MenuState {
    bool hiraku11_1 = false;                 // 開く (今のデータに追加)
    std::array<bool, 3> Hozon3{};            // the three saves
    std::array<QString, 2> modosusumuCaption; // 戻す (…), 進む (…)
    std::array<bool, 2> modosusumu{};
    std::array<bool, 4> henyuM{true, true, true, true}; // henyuM(0) is never touched
    bool sentakutrikesi = false;
    bool nbhyouji = false;
    bool testhyouji = false; // 開発者用テスト表示, shown by 新規 with the phrase
    QString Label4;          // "データ数 N　選択数 S"
};

// --- Start-up and reset ---
// Fills list `index` with the numbers from..to, nothing chosen.
void konbo_Su(PaneState &p, int index, int from, int to);
// Fills every list of the panes and pickers with its first items: notice
// days, days, 前日/後日, weekdays, months, the rules.
void syokiSCombo(Module2::Services &sv, PaneState &p);
// 新規作成 of the panes: rule 年月日, every date "?", names empty, notices on,
// no moves off rest days, every week.
void Sinkiskusei(Module2::Services &sv, PaneState &p);

// --- Pane switch, name fields, date rows ---
// 個人情報 (0) or 予定 (1): shows that pane.
void Option1_Click(Module2::Services &sv, PaneState &p, int16_t index);
// Shows the pane of `kind` and the inputs of the event rule `rule` (0 年月日,
// 1 月日, 2 日付, 3 曜日), parking the others 20000 twips to the left.
void SyokiGamen2(Module2::Services &sv, PaneState &p, int16_t kind, int16_t rule);

// What a name field may hold: a typed "," becomes "，", CR and LF are
// dropped; refused is set (and the text left as it was) when a character
// has no code page 932 form, so that nothing typed is lost by a save.
struct NameInput {
    QString text;
    bool refused = false;
    QString refusedChar;
};
NameInput NameText(const QString &previous, const QString &typed);
// The message that refuses such a character: the character itself and its
// code (U+20BB7), so that it is named even where no font can draw it.
QString RefusedCharMessage(const QString &refusedChar);

// The name fields mirror each other: a change of Text2(4) goes into
// Text2(5) and the reverse.
void Text2_Change(PaneState &p, int index);
// A field gains the focus: Enter then means 次へ in a name, 追加 in a date.
void Text2_GotFocus(PaneState &p, int index);
// Date field `index` (0..3) loses the focus: its text is read into the row
// and shown again in the row's form.
void Text2_LostFocus(Module2::Services &sv, PaneState &p, int index);
// Takes date row `row` from its source (typed text or a picker) and completes
// it; 1 when an entry was refused ("?" and the cursor sent back).
uint8_t DetaKioku1(Module2::Services &sv, PaneState &p, int16_t row, DateSource source);
// Shows date row `row` in its field: Y/M/D with the era date and weekday as
// the tip (mode 0), or M月　D日 (mode 1).
void HyoujiT2(Module2::Services &sv, PaneState &p, int16_t row, int16_t mode);
// Shows all four date rows again.
void T2SubeteK(Module2::Services &sv, PaneState &p);
// A typed list field loses the focus: its number (full-width digits too) is
// range-checked as a notice, day, month or year; a picker's days follow.
void Combo1_LostFocus(Module2::Services &sv, PaneState &p, int index);

// The days of a month (1..12) as text, in a year as text; a year not given
// counts as a leap year, a month not given as 31 days.
int DaysInMonth(const QString &year, const QString &month);
// False for a day its month does not have (2001/2/29, 2002/4/31); a day not
// given or out of 1..31 is left to the range check.
bool DayInMonth(const QString &year, const QString &month, const QString &day);

// --- Event pane ---
// An event rule chosen: shows its inputs and the event's date in its form.
void Combo2_Click(Module2::Services &sv, PaneState &p);
// A click on a week box of the rule 曜日: 毎週 (0) checked clears the weeks,
// unchecked checks all four; a week checked clears 毎週, none left sets it.
void Check2_MouseUp(Module2::Services &sv, PaneState &p, int index);

// --- Date picker ---
// ▼ of date row `row`: disables the pane switches, opens the full picker
// (the month-and-day picker for an event of the rule 月日) below the row and fills
// it from the row's date.
void Command1_Click(Module2::Services &sv, PaneState &p, int16_t row);
// Fills era list `index` with the picker's eras: all of them for a person
// (kind 0), only those offered for events otherwise.
void konboNenM(Module2::Services &sv, PaneState &p, int index, int16_t kind);
// Fills year list `index` with the years of the era chosen in list index - 1,
// the person's or the event's range of that era.
void konboNenS(Module2::Services &sv, PaneState &p, int index, int16_t kind);
// Sets both pickers to date row `row`: its era (else 西暦 with the Western
// year), year, month and day.
void KonboAtaiH(Module2::Services &sv, PaneState &p, int16_t row);
// Proposes the era year once an era is picked in the full picker: the row's
// own era year when it is that era, its Western year for 西暦, else "?".
void KonboAtai2H(Module2::Services &sv, PaneState &p, int16_t row);
// Fills the pickers' day lists with the days of the month chosen, in the
// year chosen in the full picker; the day shown stays as it is.
void PickerDays(Module2::Services &sv, PaneState &p);
// A choice in picker list `index`: an era refills the years and proposes
// one; era, year or month refill the day lists; sets the default button.
void Combo1_Click(Module2::Services &sv, PaneState &p, int index);
// A picker's button: index 0 (full picker) or 2 (month and day) takes the
// picked date into the row, or refuses a day its month lacks ("?" and the
// cursor back, the picker left open); then the pickers close.
void Command2_Click(Module2::Services &sv, PaneState &p, int index);
// Closes both pickers (parked 20000 twips to the left) and enables the pane
// switches again.
void konboKesu(Module2::Services &sv, PaneState &p);

// --- Panes and store ---
// Writes the panes (or, with fromClip, the record in RecClip with the panes'
// notice settings) into work slot `rec`.
void DBaseHsK(Module2::Services &sv, RecordStore &s, const PaneState &p, int32_t rec, uint8_t fromClip);
// Shows record `rec` in the panes: name, kind, rule, dates and settings.
void DBaseHsH(Module2::Services &sv, const RecordStore &s, PaneState &p, int32_t rec);
// The list position of the first selected line; -1 when none is selected.
int32_t L1Sbasyo(const RecordStore &s);
// How many lines of the list are selected.
int32_t SelectedCount(const RecordStore &s);
// Unselects every line.
void sentakuKeshi(RecordStore &s);
// Enables the name, date and day inputs only while at most one line is
// selected (with several, 書換 sets only the notice settings).
void HyoujiFS(const RecordStore &s, PaneState &p);
// Enables the commands and menu items for the list and its selection, names
// 戻す and 進む, and writes the status line "データ数 N　選択数 S".
void HyoujiM(Module2::Services &sv, const RecordStore &s, PaneState &p, MenuState &m);

// A mouse button let go over the list; true when the 編集 menu is to pop up.
bool List1_MouseUp(Module2::Services &sv, RecordStore &s, PaneState &p, MenuState &m, Qt::MouseButton button);
// A selection made other than by a click (the keys, the search, the name
// given at start) is followed as a left click's is; menus, counters and
// locks are refreshed also when it left no line selected.
void FollowSelection(Module2::Services &sv, RecordStore &s, PaneState &p, MenuState &m);
// Shows the first selected line's record in the panes.
void nbhyouji_Click(Module2::Services &sv, const RecordStore &s, PaneState &p);
// Unselects every line and updates the commands and inputs.
void sentakutrikesi_Click(Module2::Services &sv, RecordStore &s, PaneState &p, MenuState &m);

// --- Editing commands ---
// Adds a new record made from the panes (or RecClip) to the list at
// `position` (-1: at the end).
void Tuika00(Module2::Services &sv, RecordStore &s, const PaneState &p, int32_t position, uint8_t fromClip);
// Runs an editing command (新規, 追加, 書換, 削除) over the panes and the
// selected lines and records it as an undo step.
void hensyuSTKS(Module2::Services &sv, RecordStore &s, PaneState &p, MenuState &m, int16_t command);

} // namespace editor
