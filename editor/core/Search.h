#pragma once
// The search (検索): finds the records of the list by their kinds, a part of
// the name, the notice, the notice days and whether their dates are
// complete, and selects their lines in the main window's list. 次を検索
// steps from match to match, 全て selects every match and tells how many.
//
// The criteria are what the search window's controls hold (SearchState);
// the window Form4 copies its controls into the state, runs these procedures
// and shows the state again. The command-line start runs the same name
// search without a window (CMkensaku).

#include "Dialogs.h"
#include "Module2.h"
#include "RecordStore.h"

#include <QString>

#include <array>
#include <cstdint>

namespace editor::F4 {

// The check boxes Check1(0..10).
enum Box {
    NameBox = 0,   // 氏名　表示名: the name filter
    BirthBox = 1,  // 生年月日, 死去, 結婚 at 1..3: person date rows 0..2
    NoticeBox = 4, // お知らせ
    RuleBox = 5,   // 年月日, 月日, 日付, 曜日 at 5..8: event rules 0..3
    DaysBox = 9,   // 予告日数
    DataBox = 10,  // データ
};
constexpr int Boxes = 11;
constexpr int EventRules = 4;

struct SearchState {
    // The criteria as the window opens: every kind box checked, the other
    // boxes clear, the second option of each panel chosen.
    std::array<uint8_t, Boxes> Check1{0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0};
    QString Text1; // the part of the name
    // The chosen option of each panel: Option1 0 しない, 1 する; Option2
    // 0 "0日", 1 指定; Option3 0 不十分, 1 十分.
    int16_t Option1 = 1;
    int16_t Option2 = 1;
    int16_t Option3 = 1;

    // What hyoujiF4 enables.
    bool Text1Enabled = false;
    bool Check1_4Enabled = true;
    bool Option1Enabled = false;
    bool Option2Enabled = false;
    bool Option3Enabled = false;

    int32_t SearchCursor = 0; // the line the next 次を検索 starts at
    int32_t LastHit = -1;     // the line 次を検索 found last, -1 none
};

// Enables the inputs that depend on a box: the name with its box, お知らせ
// while a person kind is checked, each panel's options with its box.
void hyoujiF4(SearchState &st);

// Tests the record on list line pos; a match selects the line (lines
// already selected stay so) and gives 1, else 0.
uint8_t kensak1(Module2::Services &sv, RecordStore &s, const SearchState &st, int32_t pos);

// 全て: selects every matching line and tells their number. Returns it.
int32_t kensak2(Module2::Services &sv, RecordStore &s, Dialogs &dialogs, const SearchState &st);

// 次を検索: selects the next matching line from the cursor on and lets the
// previous hit go. Running past the last line starts the cursor at the top
// again and, when the window is shown, says the search has ended. Returns
// the line selected, or -1 when none was.
int32_t kensak3(Module2::Services &sv, RecordStore &s, Dialogs &dialogs, SearchState &st, bool shown);

} // namespace editor::F4
