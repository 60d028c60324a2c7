#include "Search.h"

#include "Module3.h"
#include "NumText.h"
#include "RuntimeError.h"

namespace editor::F4 {

namespace {

using Module2::Services;

bool checked(const SearchState &st, int box)
{
    return st.Check1[box] == 1;
}

int sign(double v)
{
    return (v > 0) - (v < 0);
}

// お知らせ: the filter is off, or the row's notice is as chosen.
bool noticeAsChosen(const SearchState &st, const DateRow &row)
{
    const double flag = platform::NumText::Val(row[NotifyFlag]);
    return !checked(st, NoticeBox) || (flag == 0 && st.Option1 == 0) || (flag == 1 && st.Option1 == 1);
}

// 予告日数: the filter is off, or the row has no notice days ("0日") or
// some (指定) as chosen; negative days are neither.
bool daysAsChosen(const SearchState &st, const DateRow &row)
{
    const int s = sign(platform::NumText::Val(row[NoticeDays]));
    return !checked(st, DaysBox) || (s == 0 && st.Option2 == 0) || (s == 1 && st.Option2 == 1);
}

// データ: the filter is off, or the row's date is incomplete (不十分) or
// complete (十分) as chosen.
bool dataAsChosen(const SearchState &st, uint8_t filled)
{
    return !checked(st, DataBox) || (filled < 7 && st.Option3 == 0) || (filled == 7 && st.Option3 == 1);
}

bool matches(const RecordStore &s, const SearchState &st, int32_t rec)
{
    const RecordData d = Record(s, rec);
    if (checked(st, NameBox) && !st.Text1.isEmpty() && !d.name.isEmpty() && !d.name.contains(st.Text1))
        return false;
    const RecordCodes &codes = d.codes;
    const RecordDates &dates = d.dates;
    const RecordMasks filled = RecFilled(s, rec);
    if (codes[Kind] == KindPerson) {
        for (int row = 0; row < 3; ++row)
            if (checked(st, BirthBox + row) && filled[row] != 0 && noticeAsChosen(st, dates[row])
                && daysAsChosen(st, dates[row]) && dataAsChosen(st, filled[row]))
                return true;
        return false;
    }
    if (codes[Kind] == KindEvent) {
        const uint8_t rule = codes[Rule];
        // A rule this program does not know (from a file written elsewhere)
        // has no box: such an event is never found, rather than being
        // tested against the box of another criterion.
        return rule < EventRules && checked(st, RuleBox + rule) && daysAsChosen(st, dates[3])
               && dataAsChosen(st, filled[3]);
    }
    return false;
}

} // namespace

void hyoujiF4(SearchState &st)
{
    st.Text1Enabled = checked(st, NameBox);
    st.Check1_4Enabled = checked(st, BirthBox) || checked(st, BirthBox + 1) || checked(st, BirthBox + 2);
    st.Option1Enabled = st.Check1_4Enabled && checked(st, NoticeBox);
    st.Option2Enabled = checked(st, DaysBox);
    st.Option3Enabled = checked(st, DataBox);
}

uint8_t kensak1(Services &sv, RecordStore &s, const SearchState &st, int32_t pos)
{
    uint8_t found = 0;
    Module3::trapped(sv.reporter, QStringLiteral("F4_kensak1"), QString(), [&] {
        if (!matches(s, st, ListedRecord(s, pos)))
            return;
        platform::ElementAt(s.ListSelected, pos) = true;
        found = 1;
    });
    return found;
}

int32_t kensak2(Services &sv, RecordStore &s, Dialogs &dialogs, const SearchState &st)
{
    int32_t count = 0;
    Module3::trapped(sv.reporter, QStringLiteral("F4_kensak2"), QString(), [&] {
        for (int32_t pos = 0; pos < s.ListCount; ++pos)
            count += kensak1(sv, s, st, pos);
        dialogs.Ask(sv.reporter.program.caption, QString::number(count) + QStringLiteral("個のデータが該当しました。"),
                    AskButtons::Ok, AskIcon::None);
    });
    return count;
}

int32_t kensak3(Services &sv, RecordStore &s, Dialogs &dialogs, SearchState &st, bool shown)
{
    int32_t selected = -1;
    Module3::trapped(sv.reporter, QStringLiteral("F4_kensak3"), QString(), [&] {
        for (;;) {
            // A list made shorter since the last click (lines deleted, an
            // undo) can leave the cursor past its end: the search has then
            // ended, no line beyond the list is tested.
            const uint8_t r = st.SearchCursor < s.ListCount ? kensak1(sv, s, st, st.SearchCursor) : 0;
            if (r == 1) {
                // The previous hit is let go only while it is a line of the
                // list and not the line found again (the one match of the
                // list, found once more after the end): the line found stays
                // selected, and a shortened list does not stop the search.
                if (st.LastHit >= 0 && st.LastHit < s.ListCount && st.LastHit != st.SearchCursor)
                    s.ListSelected[st.LastHit] = false;
                st.LastHit = st.SearchCursor;
                selected = st.SearchCursor;
            }
            ++st.SearchCursor;
            if (st.SearchCursor >= s.ListCount) {
                st.SearchCursor = 0;
                if (shown)
                    dialogs.Ask(sv.reporter.program.caption, QStringLiteral("検索が終了しました。"), AskButtons::Ok,
                                AskIcon::None);
                return;
            }
            if (r == 1)
                return;
        }
    });
    return selected;
}

} // namespace editor::F4
