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
void konbo_Su(PaneState &p, int index, int from, int to);
void syokiSCombo(Module2::Services &sv, PaneState &p);
void Sinkiskusei(Module2::Services &sv, PaneState &p);

// --- Pane switch, name fields, date rows ---
void Option1_Click(Module2::Services &sv, PaneState &p, int16_t index);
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
void Text2_GotFocus(PaneState &p, int index);
void Text2_LostFocus(Module2::Services &sv, PaneState &p, int index);
uint8_t DetaKioku1(Module2::Services &sv, PaneState &p, int16_t row, DateSource source);
void HyoujiT2(Module2::Services &sv, PaneState &p, int16_t row, int16_t mode);
void T2SubeteK(Module2::Services &sv, PaneState &p);
void Combo1_LostFocus(Module2::Services &sv, PaneState &p, int index);

// The days of a month (1..12) as text, in a year as text; a year not given
// counts as a leap year, a month not given as 31 days.
int DaysInMonth(const QString &year, const QString &month);
// False for a day its month does not have (2001/2/29, 2002/4/31); a day not
// given or out of 1..31 is left to the range check.
bool DayInMonth(const QString &year, const QString &month, const QString &day);

// --- Event pane ---
void Combo2_Click(Module2::Services &sv, PaneState &p);
void Check2_MouseUp(Module2::Services &sv, PaneState &p, int index);

// --- Date picker ---
void Command1_Click(Module2::Services &sv, PaneState &p, int16_t row);
void konboNenM(Module2::Services &sv, PaneState &p, int index, int16_t kind);
void konboNenS(Module2::Services &sv, PaneState &p, int index, int16_t kind);
void KonboAtaiH(Module2::Services &sv, PaneState &p, int16_t row);
void KonboAtai2H(Module2::Services &sv, PaneState &p, int16_t row);
// Fills the pickers' day lists with the days of the month chosen, in the
// year chosen in the full picker; the day shown stays as it is.
void PickerDays(Module2::Services &sv, PaneState &p);
void Combo1_Click(Module2::Services &sv, PaneState &p, int index);
void Command2_Click(Module2::Services &sv, PaneState &p, int index);
void konboKesu(Module2::Services &sv, PaneState &p);

// --- Panes and store ---
void DBaseHsK(Module2::Services &sv, RecordStore &s, const PaneState &p, int32_t rec, uint8_t fromClip);
void DBaseHsH(Module2::Services &sv, const RecordStore &s, PaneState &p, int32_t rec);
int32_t L1Sbasyo(const RecordStore &s);
int32_t SelectedCount(const RecordStore &s);
void sentakuKeshi(RecordStore &s);
void HyoujiFS(const RecordStore &s, PaneState &p);
void HyoujiM(Module2::Services &sv, const RecordStore &s, PaneState &p, MenuState &m);

// A mouse button let go over the list; true when the 編集 menu is to pop up.
bool List1_MouseUp(Module2::Services &sv, RecordStore &s, PaneState &p, MenuState &m, Qt::MouseButton button);
void nbhyouji_Click(Module2::Services &sv, const RecordStore &s, PaneState &p);
void sentakutrikesi_Click(Module2::Services &sv, RecordStore &s, PaneState &p, MenuState &m);

// --- Editing commands ---
void Tuika00(Module2::Services &sv, RecordStore &s, const PaneState &p, int32_t position, uint8_t fromClip);
void hensyuSTKS(Module2::Services &sv, RecordStore &s, PaneState &p, MenuState &m, int16_t command);

} // namespace editor
