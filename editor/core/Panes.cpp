/*
 * Moves an entry between the input fields, the pane state and the record store, and drives the
 * date picker and the editing commands. Typed or picked dates go through DetaKioku1 into PaneDate,
 * and HyoujiT2 writes them back to the fields; DBaseHsK packs the panes into a work record and
 * DBaseHsH unpacks a stored one. PaneKind and EventRule decide which controls, date formats and
 * record fields apply, so they are set before anything that depends on them. The picker writes to
 * the row in PickerRow, which Command1_Click sets on opening. Most procedures run under their own
 * trap, so a failing inner one is reported and its caller carries on.
 */
#include "Panes.h"

#include "AnsiText.h"
#include "DataText.h"
#include "History.h"
#include "Module1.h"
#include "Narrow.h"
#include "NumText.h"
#include "RuntimeError.h"

#include <algorithm>
#include <iterator>

namespace editor {

using Module2::Services;
using platform::RuntimeError;
namespace err = platform::err;

namespace {

// An item number a drop-down field does not have.
constexpr int kInvalidProperty = 380;

// Tops of the ▼ buttons of rows 0..3 inside their panes; a picker opens
// 800 twips below the button it belongs to.
constexpr std::array<int, 4> kCommand1Top{720, 2400, 1560, 1080};

// The order is that of the EventRule numbers 0 to 3: Combo2 takes its list from here and
// SyokiGamen2 looks up the caption by rule, so reordering would change what stored rules mean.
const QStringList &ruleNames()
{
    static const QStringList names{QStringLiteral("年月日"), QStringLiteral("月日"), QStringLiteral("日付"),
                                   QStringLiteral("曜日")};
    return names;
}

// Runs the body of the pane procedure `name`, reporting a failure under its tag.
template <typename Body>
bool run(Services &sv, const char *name, Body &&body, const QString &detail = QString())
{
    // The failure ends here, so a procedure called from another one returns normally even after it
    // failed. Code that follows such a call cannot assume that the work was done.
    return Module3::trapped(sv.reporter, QStringLiteral("F1_") + QLatin1String(name), detail, std::forward<Body>(body));
}

using platform::ElementAt;

// Clears the shown text as well as the selection; a caller that wants to keep the text has to save
// it first, as PickerDays does.
void fillList(ComboBox &c, QStringList items)
{
    c.List = std::move(items);
    c.ListIndex = -1;
    c.Text.clear();
}

// Selects item i and shows its text, as a click on it would.
void selectItem(ComboBox &c, qsizetype i)
{
    // Also catches the -1 that indexOf gives for an entry not in the list.
    if (i < 0 || i >= c.List.size())
        throw RuntimeError(kInvalidProperty, QStringLiteral("プロパティの値が不正です。"));
    c.ListIndex = static_cast<int>(i);
    c.Text = c.List[i];
}

// An era of the full picker and the era years it offers in each pane.
struct PickerEra {
    // Where inEventList is false the event years are not read and stand at 0.
    QString name;
    int personFrom, personTo;
    bool inEventList;
    int eventFrom, eventTo;
};

// The picker's eras in list order for the year Y. The era of today is in
// both lists, and 平成 offers the 31 years it had, so that dates from
// 1 May 2019 on can be picked.
std::array<PickerEra, 6> pickerEras(int Y)
{
    // In 2024 this is 6: the person pane offers 令和 1 to 6 and 西暦 1924 to 2024, the event pane 令和 6
    // to 26 and 西暦 2024 to 2044.
    const int R = Y - 2018; // the year of 令和 in Y
    return {{
        {QStringLiteral("西暦"), Y - 100, Y, true, Y, Y + 20},
        // No era year before 1 is offered, whatever year the clock shows.
        {QStringLiteral("令和"), 1, R, true, std::max(R, 1), R + 20},
        {QStringLiteral("平成"), 1, 31, true, 1, 31},
        {QStringLiteral("昭和"), 1, 64, false, 0, 0},
        {QStringLiteral("大正"), 1, 15, false, 0, 0},
        {QStringLiteral("明治"), 1, 45, false, 0, 0},
    }};
}

// Completes items 3..5 of a row from its Western year, month and day.
void completeRow(Services &sv, PaneRow &d)
{
    // Needs the Western year in place, which is why DetaKioku1 derives it from the era before
    // coming here.
    d[PEra] = Module1::nneng(sv, d[PYear], d[PMonth], d[PDay], d[PEraYear]);
    d[PWeekday] = Module1::yulibiyoub(sv, Module1::guleyulibi(sv, d[PYear], d[PMonth], d[PDay]));
}

// The display mode of a date row: month and day for the event's date under
// the rule 月日, the whole date otherwise.
int16_t rowMode(const PaneState &p, int row)
{
    // The result serves both as the mode of HyoujiT2 and, by a cast, as the DateSource of typed
    // input, so those two numberings have to agree.
    return row == 3 && p.EventRule == 1 ? 1 : 0;
}

// The Western year a picker's ○ (Command2(0) of the full picker, Command2(2)
// of the month/day picker) would take: "?" for the month/day picker, whose
// dates come back every year, and for a year the field cannot hold.
QString pickedYear(Services &sv, const PaneState &p, int okButton)
{
    // The limits apply to the number in the year box, which is an era year unless 西暦 is chosen;
    // nnen turns it into the Western year using the era in box 8.
    const int32_t year = platform::NumText::Int32(p.Combo1[9].Text);
    if (okButton != 0 || year < 1 || year > 9999)
        return QStringLiteral("?");
    return Module1::nnen(sv, p.Combo1[8].Text, p.Combo1[9].Text);
}

} // namespace

int DaysInMonth(const QString &year, const QString &month)
{
    const int32_t m = platform::NumText::Int32(month);
    // An unknown month must not rule out a day, so it gets the longest length.
    if (m < 1 || m > 12)
        return 31;
    // A year not given may be a leap year: 29 February stays possible.
    const int32_t y = platform::NumText::Int32(year);
    // Leap years repeat every 400 years, so the year can be reduced to 400..799: 2001 becomes 401,
    // not a leap year, and 2024 becomes 424, a leap year. A year outside 1..20000 is replaced by
    // 2000, which is a leap year.
    const int16_t leapOrGiven = y >= 1 && y <= 20000 ? static_cast<int16_t>(y % 400 + 400) : int16_t(2000);
    return Module1::nyou2(leapOrGiven, static_cast<int16_t>(m));
}

// Judges only days 1 to 31. Any other number, such as 0 or 32, returns true, so a true result does
// not prove that the day is in range. 31 with month 4 gives false, since 31 is more than 30.
bool DayInMonth(const QString &year, const QString &month, const QString &day)
{
    const int32_t d = platform::NumText::Int32(day);
    return d < 1 || d > 31 || d <= DaysInMonth(year, month);
}

// --- Start-up and reset ---

void konbo_Su(PaneState &p, int index, int from, int to)
{
    QStringList items;
    // Both ends are included, and a "to" below "from" gives an empty list.
    for (int i = from; i <= to; ++i)
        items.append(QString::number(i));
    fillList(ElementAt(p.Combo1, index), items);
}

// Fills the lists that do not depend on the date. The era and year boxes 8 and 9 get one empty
// entry here, because their contents depend on the clock and the pane and are filled when the
// picker opens.
void syokiSCombo(Services &sv, PaneState &p)
{
    run(sv, "syokiSCombo", [&] {
        for (int i = 0; i <= 3; ++i)
            konbo_Su(p, i, 0, 30);
        konbo_Su(p, 4, 1, 31);
        fillList(p.Combo1[5], {QStringLiteral("前日"), QStringLiteral("後日")});
        QStringList weekdays;
        // The weekday is stored as its first character alone. DBaseHsH puts this ending back to
        // find the entry again, so both places have to use the same one.
        for (int k = 0; k < 7; ++k)
            weekdays.append(platform::WeekdayKanji(k) + QStringLiteral("曜日"));
        fillList(p.Combo1[6], weekdays);
        konbo_Su(p, 7, 0, 12);
        fillList(p.Combo1[8], {QString()});
        fillList(p.Combo1[9], {QString()});
        konbo_Su(p, 10, 1, 12);
        konbo_Su(p, 11, 1, 31);
        konbo_Su(p, 12, 1, 12);
        konbo_Su(p, 13, 1, 31);
        fillList(p.Combo2, ruleNames());
    });
}

void Sinkiskusei(Services &sv, PaneState &p)
{
    run(sv, "Sinkiskusei", [&] {
        // The rule comes first: Combo2_Click copies the selected index to EventRule, and T2SubeteK
        // below chooses the format of row 3 by it. PaneKind is not touched, so the form stays on
        // its pane.
        selectItem(p.Combo2, 0);
        Combo2_Click(sv, p);
        // Relies on syokiSCombo having filled the lists; selecting in an empty one throws.
        for (int i = 0; i <= 7; ++i)
            selectItem(p.Combo1[i], 0);
        for (PaneRow &row : p.PaneDate)
            row.fill(QStringLiteral("?"));
        T2SubeteK(sv, p);
        p.Text2[4].Text.clear();
        p.Text2[5].Text.clear();
        p.Check1.fill(0);
        p.Check3.fill(1);
        // Box 0 stands for every week and excludes the four single weeks, the state Check2_MouseUp
        // maintains.
        p.Check2 = {1, 0, 0, 0, 0};
    });
}

// --- Pane switch, name fields, date rows ---

void Option1_Click(Services &sv, PaneState &p, int16_t index)
{
    run(sv, "Option1_Click", [&] {
        p.Option1 = index;
        p.PaneKind = index;
        SyokiGamen2(sv, p, p.PaneKind, p.EventRule);
    });
}

// Controls that do not apply are moved aside by ParkedLeft instead of being made invisible; only
// the button uses a visible flag. Rules 0 and 1 show the date field with its button, rule 2 the
// day box and rule 3 the weekday picture.
void SyokiGamen2(Services &sv, PaneState &p, int16_t kind, int16_t rule)
{
    run(sv, "SyokiGamen2", [&] {
        p.Frame1Left[0] = kind == 0 ? 100 : ParkedLeft + 100;
        p.Frame1Left[1] = kind == 1 ? 100 : ParkedLeft + 100;
        p.Picture1Left[0] = rule != 3 ? 120 : ParkedLeft + 120;
        p.Picture1Left[1] = rule == 3 ? 120 : ParkedLeft + 120;
        p.Combo1[4].Left = rule == 2 ? 1320 : ParkedLeft + 1320;
        p.Combo1[6].Left = rule == 3 ? 1320 : ParkedLeft + 1320;
        p.Text2[3].Left = rule <= 1 ? 840 : ParkedLeft + 840;
        p.Label1_3Caption = ElementAt(ruleNames(), rule);
        p.Command1_3Visible = rule <= 1;
    });
}

NameInput NameText(const QString &previous, const QString &typed)
{
    // A name is one field of a data line: a comma would split it and a line
    // break would end the line, so the comma is kept as its wide form and
    // breaks are left out; a character the file's code page has no form for
    // would come back as "?", so the change is refused instead.
    QString text = typed;
    text.replace(u',', u'，');
    text.remove(u'\r');
    text.remove(u'\n');
    // Tested after the replacements, so a line break is dropped and not refused. "A,B" with a line
    // break at its end becomes "A，B".
    const QStringView refused = platform::AnsiText::FirstUnencodable(text);
    if (!refused.isEmpty())
        return {previous, true, refused.toString()};
    return {text, false, QString()};
}

// Works on the whole code point, so a surrogate pair gives one number: U+1F600 appears as 1F600,
// and a short code such as E9 is padded to 00E9.
QString RefusedCharMessage(const QString &refusedChar)
{
    const QList<uint> codes = refusedChar.toUcs4();
    const uint code = codes.isEmpty() ? 0 : codes.first();
    return QStringLiteral("「%1」(U+%2) はデータファイルに保存できない文字です。")
        .arg(refusedChar, QString::number(code, 16).toUpper().rightJustified(4, u'0'));
}

// Keeps the name fields of the two panes equal, which lets DBaseHsK read field 4 whichever pane is
// in front.
void Text2_Change(PaneState &p, int index)
{
    if (index == 4)
        p.Text2[5].Text = p.Text2[4].Text;
    else if (index == 5)
        p.Text2[4].Text = p.Text2[5].Text;
}

// Decides which button is the default: Next from a name field, Add from a date field. Other
// indexes leave it as it was.
void Text2_GotFocus(PaneState &p, int index)
{
    if (index == 4 || index == 5)
        p.Default = DefaultButton::Next;
    else if (index >= 0 && index <= 3)
        p.Default = DefaultButton::Add;
}

void Text2_LostFocus(Services &sv, PaneState &p, int index)
{
    run(sv, "Text2_LostFocus", [&] {
        // The name fields hold no date, so they are neither parsed nor rewritten.
        if (index < 0 || index > 3)
            return;
        const int16_t mode = rowMode(p, index);
        // Parsing comes before display, so the field then shows the date as it was understood,
        // including any "?" put in for a refused part.
        DetaKioku1(sv, p, static_cast<int16_t>(index), static_cast<DateSource>(mode));
        HyoujiT2(sv, p, static_cast<int16_t>(index), mode);
    });
}

// Takes a date into row `row` from the typed field or from one of the pickers and returns 1 when
// the input had to be corrected. hensyuSTKS relies on that result to stop before storing.
uint8_t DetaKioku1(Services &sv, PaneState &p, int16_t row, DateSource source)
{
    // Declared outside the trapped body so that it can still be returned when the body fails
    // halfway.
    uint8_t corrected = 0;
    run(sv, "DetaKioku1", [&] {
        PaneRow &d = ElementAt(p.PaneDate, row);
        switch (source) {
        case DateSource::Typed:
            Module2::sousaKoku(sv, Module2::FocusMode::Remember, 1, row);
            d[PEra] = Module1::bnsk2(sv, ElementAt(p.Text2, row).Text, d[PEraYear], d[PMonth], d[PDay], p.PaneKind,
                                     corrected);
            break;
        case DateSource::TypedMonthDay: {
            Module2::sousaKoku(sv, Module2::FocusMode::Remember, 1, row);
            // Only the month and the day are typed here: the row keeps its
            // year, so that switching back to 年月日 shows the date it had.
            QString scratchYear;
            // The "?/" supplies the missing year, so a month and day pass through the same parser
            // as a full date.
            Module1::bnsk2(sv, QStringLiteral("?/") + ElementAt(p.Text2, row).Text, scratchYear, d[PMonth], d[PDay],
                           p.PaneKind, corrected);
            break;
        }
        case DateSource::PickerFull:
            d[PEra] = p.Combo1[8].Text;
            d[PEraYear] = p.Combo1[9].Text;
            d[PMonth] = p.Combo1[10].Text;
            d[PDay] = p.Combo1[11].Text;
            break;
        case DateSource::PickerMonthDay:
            // Era and era year are left alone, so the Western year worked out below comes from
            // what the row already held.
            d[PMonth] = p.Combo1[12].Text;
            d[PDay] = p.Combo1[13].Text;
            break;
        }
        if (source != DateSource::TypedMonthDay)
            d[PYear] = Module1::nnen(sv, d[PEra], d[PEraYear]);
        // A day its month does not have (2001/2/29, 2002/4/31) names no date
        // the notifier could ever announce: it is refused as a day out of
        // range is, the day reads "?" and the cursor goes back to the field.
        // A yearly month and day may be 29 February.
        const bool typed = source == DateSource::Typed || source == DateSource::TypedMonthDay;
        const QString year = source == DateSource::Typed ? d[PYear] : QStringLiteral("?");
        // Picker dates are not tested here, because Command2_Click has already refused a bad day
        // before calling.
        if (typed && !DayInMonth(year, d[PMonth], d[PDay])) {
            d[PDay] = QStringLiteral("?");
            corrected = 1;
            // Goes back to the field noted by the Remember call in the switch above, so that call
            // has to come first.
            Module2::sousaKoku(sv, Module2::FocusMode::Restore, 0, 0);
        }
        // Comes after the day may have turned into "?", so that the era and weekday belong to the
        // date as kept.
        completeRow(sv, d);
    });
    return corrected;
}

void HyoujiT2(Services &sv, PaneState &p, int16_t row, int16_t mode)
{
    run(sv, "HyoujiT2", [&] {
        const PaneRow &d = ElementAt(p.PaneDate, row);
        TextBox &t = ElementAt(p.Text2, row);
        if (mode == 0) {
            t.Text = d[PYear] + QLatin1Char('/') + d[PMonth] + QLatin1Char('/') + d[PDay];
            t.ToolTip = d[PEra] + d[PEraYear] + QStringLiteral("年 ") + d[PMonth] + QStringLiteral("月 ") + d[PDay]
                + QStringLiteral("日 ") + d[PWeekday] + QStringLiteral("曜日");
        } else if (mode == 1) {
            t.Text = d[PMonth] + QStringLiteral("月　") + d[PDay] + QStringLiteral("日");
            t.ToolTip.clear();
        }
    });
}

void T2SubeteK(Services &sv, PaneState &p)
{
    run(sv, "T2SubeteK", [&] {
        for (int16_t row = 0; row < 4; ++row)
            HyoujiT2(sv, p, row, rowMode(p, row));
    });
}

void Combo1_LostFocus(Services &sv, PaneState &p, int index)
{
    run(sv, "Combo1_LostFocus", [&] {
        Module2::sousaKoku(sv, Module2::FocusMode::Remember, 3, static_cast<int16_t>(index));
        ComboBox &c = ElementAt(p.Combo1, index);
        // su2Syusei checks four values in one call. Only the one that belongs to this box is
        // replaced; the others keep neutral values, and `checked` leads back to the corrected
        // result.
        QString year = QStringLiteral("?"), month = QStringLiteral("?"), day = QStringLiteral("?");
        QString notice = QStringLiteral("0");
        QString *checked = nullptr;
        switch (index) {
        case 0: case 1: case 2: case 3: checked = &notice; break;
        case 4: case 11: case 13: checked = &day; break;
        case 7: case 10: case 12: checked = &month; break;
        case 9: checked = &year; break;
        // Leaves the box untouched: 5, 6 and 8 offer fixed choices and not typed numbers.
        default: return;
        }
        // Digits typed full-width (１５) count as the digits they are.
        *checked = platform::Narrow::ToNarrow(c.Text);
        Module1::su2Syusei(sv, year, month, day, notice);
        c.Text = *checked;
        // A changed year or month can change the length of the month, so the day lists follow.
        if (index == 9 || index == 10 || index == 12)
            PickerDays(sv, p);
    });
}

// --- Event pane ---

void Combo2_Click(Services &sv, PaneState &p)
{
    run(sv, "Combo2_Click", [&] {
        // With nothing selected the index is -1, which is taken as rule 0.
        p.EventRule = static_cast<int16_t>(std::max(p.Combo2.ListIndex, 0));
        SyokiGamen2(sv, p, p.PaneKind, p.EventRule);
        HyoujiT2(sv, p, 3, p.EventRule);
    });
}

void Check2_MouseUp(Services &sv, PaneState &p, int index)
{
    run(sv, "Check2_MouseUp", [&] {
        if (index == 0) {
            // Box 0 and the week boxes exclude each other: setting 0 clears the four weeks,
            // clearing it sets them all.
            const uint8_t weeks = p.Check2[0] != 0 ? 0 : 1;
            std::fill(p.Check2.begin() + 1, p.Check2.end(), weeks);
        } else if (index >= 1 && index <= 4) {
            // Relies on Check2 already holding the new value of the clicked box. Clearing the last
            // week turns {0,0,1,0,0} into {1,0,0,0,0}, so the boxes do not all end up empty.
            const bool anyWeek = std::any_of(p.Check2.begin() + 1, p.Check2.end(), [](uint8_t v) { return v != 0; });
            p.Check2[0] = anyWeek ? 0 : 1;
        }
    });
}

// --- Date picker ---

void Command1_Click(Services &sv, PaneState &p, int16_t row)
{
    run(sv, "Command1_Click", [&] {
        // Locks the panes and their buttons while the picker is open, so that the row it will
        // write to cannot change underneath; konboKesu unlocks them.
        for (int i = 0; i < 2; ++i) {
            p.Option1Enabled[i] = false;
            p.Frame1Enabled[i] = false;
            p.Command3Enabled[i + 1] = false;
        }
        // Frame 3 is the month/day picker, frame 2 the full one. EventRule keeps its value while
        // the person pane is in front, so the pane has to be tested too.
        const int picker = p.EventRule == 1 && p.PaneKind == 1 ? 3 : 2;
        p.Frame1Left[picker] = 300;
        // Row 1 opens at 2400 + 800 = 3200.
        p.Frame1Top[picker] = ElementAt(kCommand1Top, row) + 800;
        // Set before the boxes are filled, because KonboAtaiH leads through Combo1_Click to
        // KonboAtai2H, which reads it.
        p.PickerRow = row;
        // The era names must be there first: KonboAtaiH searches this list for the era of the row.
        konboNenM(sv, p, 8, p.PaneKind);
        KonboAtaiH(sv, p, p.PickerRow);
    });
}

void konboNenM(Services &sv, PaneState &p, int index, int16_t kind)
{
    run(
        sv, "konboNenM",
        [&] {
            QStringList names;
            // Kind 0 gets all six eras, otherwise only 西暦, 令和 and 平成 are listed.
            for (const PickerEra &e : pickerEras(sv.clock.today().year()))
                if (kind == 0 || e.inEventList)
                    names.append(e.name);
            fillList(ElementAt(p.Combo1, index), names);
        },
        QString::number(index) + QString::number(kind));
}

void konboNenS(Services &sv, PaneState &p, int index, int16_t kind)
{
    run(
        sv, "konboNenS",
        [&] {
            // The era is read from the box just before the year box, so the two must stay
            // neighbours. For a name that is not in the table the old year list remains.
            const QString &era = ElementAt(p.Combo1, index - 1).Text;
            for (const PickerEra &e : pickerEras(sv.clock.today().year())) {
                if (e.name != era)
                    continue;
                if (kind == 0)
                    konbo_Su(p, index, e.personFrom, e.personTo);
                else if (e.inEventList)
                    konbo_Su(p, index, e.eventFrom, e.eventTo);
            }
        },
        QString::number(index) + QString::number(kind));
}

void KonboAtaiH(Services &sv, PaneState &p, int16_t row)
{
    run(sv, "KonboAtaiH", [&] {
        const PaneRow &d = ElementAt(p.PaneDate, row);
        QString year = d[PYear];
        // Entry 0 is 西暦, for which the Western year set above is already the right text, so the
        // search starts at 1.
        int era = 0;
        // The era is found among the list's own names, so that a row of any
        // era the list offers selects it and any other shows its Western year.
        const QStringList &eras = p.Combo1[8].List;
        for (int i = 1; i < eras.size(); ++i)
            if (d[PEra] == eras[i]) {
                era = i;
                year = d[PEraYear];
            }
        selectItem(p.Combo1[8], era);
        // Selecting an item in code does not run its click, so the year list is filled by this
        // call. It also writes its own proposal into the year box, so the values of the row have
        // to follow it.
        Combo1_Click(sv, p, 8);
        p.Combo1[9].Text = year;
        // Both pickers get the month and day, so it does not matter here which of them is open.
        p.Combo1[10].Text = d[PMonth];
        p.Combo1[12].Text = d[PMonth];
        p.Combo1[11].Text = d[PDay];
        p.Combo1[13].Text = d[PDay];
        PickerDays(sv, p);
    });
}

// Proposes a year after the era was changed. For a row of 平成12, the year 2000, choosing 平成 gives
// 12, 西暦 gives 2000 and 昭和 gives "?", since the row has no year in that era.
void KonboAtai2H(Services &sv, PaneState &p, int16_t row)
{
    run(sv, "KonboAtai2H", [&] {
        const PaneRow &d = ElementAt(p.PaneDate, row);
        const QString &era = p.Combo1[8].Text;
        QString proposal = QStringLiteral("?");
        if (d[PEra] == era)
            proposal = d[PEraYear];
        if (era == QStringLiteral("西暦"))
            proposal = d[PYear];
        p.Combo1[9].Text = proposal;
    });
}

void PickerDays(Services &sv, PaneState &p)
{
    run(sv, "PickerDays", [&] {
        // The day stays as it was chosen or typed; a day past the month's
        // end is refused when the picker's ○ takes the date.
        auto refill = [&](int index, int days) {
            ComboBox &c = p.Combo1[index];
            // A copy is needed because konbo_Su clears the text of the box.
            const QString day = c.Text;
            konbo_Su(p, index, 1, days);
            c.Text = day;
            // A day outside the new list gives -1: with April chosen, 31 stays as text but no
            // entry is selected.
            c.ListIndex = static_cast<int>(c.List.indexOf(day));
        };
        refill(11, DaysInMonth(pickedYear(sv, p, 0), p.Combo1[10].Text));
        // Button 2 makes pickedYear return "?", so February keeps 29 days in this list.
        refill(13, DaysInMonth(pickedYear(sv, p, 2), p.Combo1[12].Text));
    });
}

void Combo1_Click(Services &sv, PaneState &p, int index)
{
    run(sv, "Combo1_Click", [&] {
        // The year list has to match the new era before a year is proposed, and both must be done
        // before PickerDays reads the year.
        if (index == 8) {
            konboNenS(sv, p, 9, p.PaneKind);
            KonboAtai2H(sv, p, p.PickerRow);
        }
        // The day boxes 11 and 13 are left out, as choosing a day does not alter the length of the
        // month.
        if ((index >= 8 && index <= 10) || index == 12)
            PickerDays(sv, p);
        if (index >= 8 && index <= 11)
            p.Default = DefaultButton::PickerFull;
        else if (index == 12 || index == 13)
            p.Default = DefaultButton::PickerMonthDay;
    });
}

void Command2_Click(Services &sv, PaneState &p, int index)
{
    run(
        sv, "Command2_Click",
        [&] {
            // A day the chosen month does not have (typed into the day
            // field) is refused: the day reads "?", the picker stays open and
            // the cursor goes back to the day.
            const int dayField = index == 0 ? 11 : index == 2 ? 13 : -1;
            // The month box stands directly before its day box: 10 before 11 and 12 before 13.
            // Other buttons have -1 and skip the test.
            if (dayField >= 0 && !DayInMonth(pickedYear(sv, p, index), p.Combo1[dayField - 1].Text,
                                              p.Combo1[dayField].Text)) {
                p.Combo1[dayField].Text = QStringLiteral("?");
                // Remember names the day box as the place to return to, and Restore then moves the
                // cursor there.
                Module2::sousaKoku(sv, Module2::FocusMode::Remember, 3, static_cast<int16_t>(dayField));
                Module2::sousaKoku(sv, Module2::FocusMode::Restore, 0, 0);
                return;
            }
            if (index == 0) {
                DetaKioku1(sv, p, p.PickerRow, DateSource::PickerFull);
                HyoujiT2(sv, p, p.PickerRow, 0);
            } else if (index == 2) {
                DetaKioku1(sv, p, p.PickerRow, DateSource::PickerMonthDay);
                HyoujiT2(sv, p, p.PickerRow, 1);
            }
            // Reached by the other buttons as well, which therefore close the picker without
            // changing the row.
            konboKesu(sv, p);
            p.Default = DefaultButton::Add;
        },
        QString::number(index));
}

// Undoes what Command1_Click locked and parks both picker frames, so a caller need not know which
// one is open, or whether one is.
void konboKesu(Services &sv, PaneState &p)
{
    run(sv, "konboKesu", [&] {
        for (int i = 0; i < 2; ++i) {
            p.Option1Enabled[i] = true;
            p.Frame1Enabled[i] = true;
            p.Command3Enabled[i + 1] = true;
            p.Frame1Left[i + 2] = ParkedLeft;
        }
    });
}

// --- Panes and store ---

void DBaseHsK(Services &sv, RecordStore &s, const PaneState &p, int32_t rec, uint8_t fromClip)
{
    // With fromClip set, the name, dates, kind, rule and weekday come from RecClip, while notice
    // days, flags and check boxes still come from the panes. That is how one rewrite gives several
    // records common settings without making them the same entry.
    run(sv, "DBaseHsK", [&] {
        const RecClipRecord &clip = s.RecClip;
        const uint8_t K = fromClip ? clip.kind : platform::NumText::ToByte(p.PaneKind);
        const uint8_t R = fromClip ? clip.rule : platform::NumText::ToByte(p.EventRule);
        RecordData &work = WorkSlot(s, rec);
        RecordDates &dates = work.dates;
        work.name = fromClip ? clip.name : p.Text2[4].Text;
        RecordCodes &codes = work.codes;
        auto takeDate = [&](int row) {
            // Only year, month and day are stored; era and weekday are worked out again by
            // completeRow when the record is shown.
            for (int item = 0; item < 3; ++item)
                dates[row][item] = fromClip ? clip.dates[row][item] : p.PaneDate[row][item];
        };
        if (K == KindPerson) {
            for (int row = 0; row < 3; ++row) {
                takeDate(row);
                dates[row][NoticeDays] = p.Combo1[row].Text;
                dates[row][NotifyFlag] = QString::number(p.Check3[row]);
            }
        } else if (K == KindEvent) {
            dates[3][NoticeDays] = p.Combo1[3].Text;
            // A clip record hands over its whole date row under any rule. From the panes, rule 2
            // has only a day to store, and rule 3 a weekday and a month.
            if (fromClip || R <= 1)
                takeDate(3);
            else if (R == 2)
                dates[3][Day] = p.Combo1[4].Text;
            if (R == 3) {
                // 月曜日 is stored as 月.
                work.weekday = fromClip ? clip.weekday : p.Combo1[6].Text.left(1);
                if (!fromClip)
                    dates[3][Month] = p.Combo1[7].Text;
                for (int i = 0; i < 5; ++i)
                    codes[EveryWeek + i] = p.Check2[i];
            } else {
                for (int i = 0; i < 3; ++i)
                    codes[ShiftSat + i] = p.Check1[i];
                codes[ShiftDir] = platform::NumText::ToByte(p.Combo1[5].ListIndex);
            }
        }
        codes[Kind] = K;
        codes[Rule] = R;
    });
}

void DBaseHsH(Services &sv, const RecordStore &s, PaneState &p, int32_t rec)
{
    run(sv, "DBaseHsH", [&] {
        // Works on its own copy of the record, to which the two references below are bound.
        const RecordData d = Record(s, rec);
        const RecordDates &dates = d.dates;
        const RecordCodes &codes = d.codes;
        p.Text2[4].Text = d.name;
        // The name was set in code, so the other name field has to be updated by hand.
        Text2_Change(p, 4);
        p.PaneKind = codes[Kind];
        Option1_Click(sv, p, p.PaneKind);
        p.EventRule = codes[Rule];
        // Combo2_Click takes the rule from the selected index, so the selection must be made
        // before that call.
        selectItem(p.Combo2, p.EventRule);
        Combo2_Click(sv, p);
        // Fills PaneDate only. The date fields change when T2SubeteK runs, which the callers do
        // right after DBaseHsH.
        auto showDate = [&](int row) {
            for (int item = 0; item < 3; ++item)
                p.PaneDate[row][item] = dates[row][item];
            completeRow(sv, p.PaneDate[row]);
        };
        if (p.PaneKind == 0) {
            for (int row = 0; row < 3; ++row) {
                showDate(row);
                p.Combo1[row].Text = dates[row][NoticeDays];
                p.Check3[row] = platform::NumText::Byte(dates[row][NotifyFlag]);
            }
        } else if (p.PaneKind == 1) {
            const DateRow &row = dates[3];
            p.Combo1[3].Text = row[NoticeDays];
            if (p.EventRule <= 1)
                showDate(3);
            else if (p.EventRule == 2)
                p.Combo1[4].Text = row[Day];
            if (p.EventRule <= 2) {
                for (int i = 0; i < 3; ++i)
                    p.Check1[i] = codes[ShiftSat + i];
                selectItem(p.Combo1[5], codes[ShiftDir]);
            } else if (p.EventRule == 3) {
                // A stored weekday that is not in the list gives -1, and selectItem then throws,
                // leaving the boxes below as they were.
                selectItem(p.Combo1[6], p.Combo1[6].List.indexOf(d.weekday + QStringLiteral("曜日")));
                p.Combo1[7].Text = row[Month];
                for (int i = 0; i < 5; ++i)
                    p.Check2[i] = codes[EveryWeek + i];
            }
        }
    });
}

// The lowest selected place in the list, or -1 when nothing is selected.
int32_t L1Sbasyo(const RecordStore &s)
{
    return static_cast<int32_t>(s.ListSelected.indexOf(true));
}

int32_t SelectedCount(const RecordStore &s)
{
    return static_cast<int32_t>(s.ListSelected.count(true));
}

void sentakuKeshi(RecordStore &s)
{
    s.ListSelected.fill(false);
}

void HyoujiFS(const RecordStore &s, PaneState &p)
{
    // With two or more selected, a rewrite keeps the name and date of each record, so the fields
    // for those are locked. Notice days, flags and shift boxes stay open because their values go
    // to all the selected records.
    const bool E = SelectedCount(s) < 2;
    for (TextBox &t : p.Text2)
        t.Enabled = E;
    p.Command1Enabled.fill(E);
    p.Label1Enabled.fill(E);
    p.Label2Enabled.fill(E);
    p.Combo1[4].Enabled = E;
    p.Combo1[6].Enabled = E;
    p.Combo1[7].Enabled = E;
}

void HyoujiM(Services &sv, const RecordStore &s, PaneState &p, MenuState &m)
{
    run(sv, "HyoujiM", [&] {
        const int32_t S = SelectedCount(s);
        const int32_t N = s.ListCount;
        // The same conditions apply to henyuM 1 and 2 below, so buttons and menu entries agree.
        p.Command3Enabled[1] = S < 2;
        p.Command3Enabled[2] = S > 0;
        m.hiraku11_1 = N > 0;
        m.Hozon3.fill(N > 0);
        for (int i = 0; i < 2; ++i) {
            m.modosusumuCaption[i] = modosusumuCaption(s, i);
            m.modosusumu[i] = modosusumuEnabled(s, i);
        }
        m.henyuM[1] = S < 2;
        m.henyuM[2] = S > 0;
        m.henyuM[3] = S > 0;
        m.sentakutrikesi = S > 0;
        m.nbhyouji = S > 0;
        m.Label4 = QStringLiteral("データ数 ") + QString::number(N) + QStringLiteral("　選択数 ") + QString::number(S);
    });
}

bool List1_MouseUp(Services &sv, RecordStore &s, PaneState &p, MenuState &m, Qt::MouseButton button)
{
    bool popup = false;
    run(sv, "List1_MouseUp", [&] {
        if (button == Qt::LeftButton) {
            const int32_t P = L1Sbasyo(s);
            // Returns before the menus and fields are refreshed; FollowSelection handles an empty
            // selection itself for that reason.
            if (P == -1)
                return;
            if (SelectedCount(s) == 1) {
                // A single selected record is loaded into the panes only when this setting is 1;
                // nbhyouji_Click loads it regardless.
                if (Module2::ReadNumber(sv, Module2::Setting::DataSH, INT16_MIN, INT16_MAX) == 1) {
                    DBaseHsH(sv, s, p, ListedRecord(s, P));
                    T2SubeteK(sv, p);
                }
            } else {
                // Several records have no common contents to show, so the form is reset and an
                // open picker closed.
                Sinkiskusei(sv, p);
                konboKesu(sv, p);
            }
        } else if (button == Qt::RightButton) {
            // A right click leaves the panes' contents alone and makes the function return true,
            // which tells the caller to open the menu.
            popup = true;
        }
        HyoujiM(sv, s, p, m);
        HyoujiFS(s, p);
    });
    return popup;
}

// Brings panes and menus in line with the selection after it changed without a click, by treating
// it as a left click.
void FollowSelection(Services &sv, RecordStore &s, PaneState &p, MenuState &m)
{
    if (L1Sbasyo(s) != -1) {
        List1_MouseUp(sv, s, p, m, Qt::LeftButton);
        return;
    }
    HyoujiM(sv, s, p, m);
    HyoujiFS(s, p);
}

void nbhyouji_Click(Services &sv, const RecordStore &s, PaneState &p)
{
    run(sv, "nbhyouji_Click", [&] {
        const int32_t P = L1Sbasyo(s);
        if (P == -1)
            return;
        // With several selected, the first one in the list is shown.
        DBaseHsH(sv, s, p, ListedRecord(s, P));
        T2SubeteK(sv, p);
    });
}

void sentakutrikesi_Click(Services &sv, RecordStore &s, PaneState &p, MenuState &m)
{
    run(sv, "sentakutrikesi_Click", [&] {
        sentakuKeshi(s);
        HyoujiM(sv, s, p, m);
        HyoujiFS(s, p);
    });
}

// --- Editing commands ---

void Tuika00(Services &sv, RecordStore &s, const PaneState &p, int32_t position, uint8_t fromClip)
{
    run(sv, "Tuika00", [&] {
        // RecCount is the index just past the stored records, so the new entry is built there
        // without touching an existing one. AddWorkSlot then takes it into the list at `position`.
        DBaseHsK(sv, s, p, s.RecCount, fromClip);
        AddWorkSlot(s, position);
    });
}

void hensyuSTKS(Services &sv, RecordStore &s, PaneState &p, MenuState &m, int16_t command)
{
    run(sv, "hensyuSTKS", [&] {
        const int32_t first = L1Sbasyo(s);
        switch (command) {
        case StepNew: {
            const QString phrase = Module2::ReadSetting(sv, Module2::Setting::DeveloperPhrase);
            // An emptied phrase reveals nothing, not even to an empty name.
            if (!phrase.isEmpty() && p.Text2[4].Text == phrase)
                m.testhyouji = true;
            // Clears the name field, so the comparison with the phrase has to come before it.
            Sinkiskusei(sv, p);
            konboKesu(sv, p);
            break;
        }
        case StepAdd:
            // The fields are read again because a command can start while the cursor is still in
            // one of them. A corrected date ends the command here, with nothing stored.
            for (int16_t row = 0; row < 4; ++row) {
                const int16_t mode = rowMode(p, row);
                const uint8_t corrected = DetaKioku1(sv, p, row, static_cast<DateSource>(mode));
                HyoujiT2(sv, p, row, mode);
                if (corrected == 1)
                    return;
            }
            Tuika00(sv, s, p, first, 0);
            s.Modified = 1;
            break;
        case StepRewrite: {
            if (first == -1)
                return;
            // A single record is rewritten entirely from the panes; several take their names and
            // dates from the clip.
            const uint8_t many = SelectedCount(s) > 1 ? 1 : 0;
            // Goes from the end to the front, so that removing and inserting at q does not move
            // places still to be visited. With places 1 and 3 selected, 3 is done first and 1 is
            // still where it was.
            for (int32_t q = s.ListCount - 1; q >= first; --q) {
                if (!s.ListSelected[q])
                    continue;
                // The record must be kept before Sakujyo00 removes it, since Tuika00 reads the
                // clip when several are rewritten.
                run(sv, "KKitijihokan", [&] { KKitijihokan(s, q); });
                run(sv, "Sakujyo00", [&] { Sakujyo00(s, q); });
                Tuika00(sv, s, p, q, many);
                // The entry put in at q is a new one and has to be selected again, so the
                // selection survives the rewrite.
                ElementAt(s.ListSelected, q) = true;
            }
            s.Modified = 1;
            break;
        }
        case StepDelete:
            if (first == -1)
                return;
            // Front to back would fail here: after deleting place 1, the record from place 3 would
            // be at 2.
            for (int32_t q = s.ListCount - 1; q >= first; --q)
                if (s.ListSelected[q])
                    run(sv, "Sakujyo00", [&] { Sakujyo00(s, q); });
            // A list emptied by the deletion counts as unmodified.
            s.Modified = s.ListCount > 0 ? 1 : 0;
            break;
        default:
            return;
        }
        // Reached only by a command that ran through; a missing selection, a corrected date or an
        // unknown command returns earlier.
        HSmsKM(s, command);
    });
}

} // namespace editor
