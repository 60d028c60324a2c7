#pragma once
// The editor's record store: every person and event record of the open data,
// indexed by record index. Records are append-only; a
// record, once listed, never changes and is never removed. What the user
// sees and saves is the record list, the order kept in ListMap; deleting takes
// a record out of that order only, rewriting adds a new record in its place,
// so the undo history can restore earlier orders by record index alone.
//
// Record index RecCount, one past the last record, is the work slot in which
// the next record is put together.

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace editor {

// Date rows: 0 birth (誕生), 1 death (死去), 2 wedding (結婚), 3 the event's date.
constexpr int DateRows = 4;
// Items of a date row.
enum DateItem { Year = 0, Month = 1, Day = 2, NoticeDays = 3, Spare = 4, NotifyFlag = 5 };
constexpr int DateItems = 6;
using DateRow = std::array<QString, DateItems>;
using RecordDates = std::array<DateRow, DateRows>;

// RecCode entries.
enum Code {
    Kind = 0,       // 0 person (個人情報), 1 event (予定)
    Rule = 1,       // 0 年月日, 1 月日, 2 日付, 3 曜日
    ShiftSat = 2,   // 土曜日
    ShiftSun = 3,   // 日曜日
    ShiftHoliday = 4, // 祝祭日
    ShiftDir = 5,   // 0 前日, 1 後日
    EveryWeek = 6,  // 毎週
    Week1 = 7,      // 第1週 .. 第4週 at 7 .. 10
};
constexpr int Codes = 11;
using RecordCodes = std::array<uint8_t, Codes>;
using RecordMasks = std::array<uint8_t, 5>;

constexpr uint8_t KindPerson = 0;
constexpr uint8_t KindEvent = 1;

// The most lines the record list can hold: list positions are 16-bit
// numbers in the list control and the writer.
constexpr int32_t MaxListLines = 32767;

// The undo ring has this many snapshot slots.
constexpr int HistSlots = 11;

// A copy of one record for rewriting several records at once: the name, year,
// month and day of all four date rows, the weekday, the kind and the rule.
struct RecClipRecord {
    QString name;
    std::array<std::array<QString, 3>, DateRows> dates;
    QString weekday;
    uint8_t kind = 0;
    uint8_t rule = 0;
};

// One record's contents, as read from a file before it is stored.
struct RecordData {
    QString name;
    RecordDates dates;
    QString weekday;
    RecordCodes codes{};
};

// The records once listed, packed one after another in one block of bytes:
// a record never changes after it has been listed, so it is kept as compactly
// as it can be read back, each with its completeness masks and its list line,
// both made when it was listed. A text is kept as UTF-8 (UTF-16 when it has a
// lone surrogate, which UTF-8 cannot carry), behind its length.
class RecordTable {
public:
    int32_t size() const { return static_cast<int32_t>(starts_.size()); }
    // Room for `records` records of about `bytes` bytes in all.
    void reserve(int32_t records, qsizetype bytes);
    // Packs a record after the last one.
    void append(const RecordData &d, const RecordMasks &filled, const QString &line);
    // Packs every record of another table after the last one.
    void append(const RecordTable &other);
    // Keeps the first n records (n not above size()).
    void truncate(int32_t n);
    void clear();

    // Record r as it was listed (r from 0 to size() - 1).
    RecordData record(int32_t r) const;
    RecordCodes codes(int32_t r) const;
    RecordMasks filled(int32_t r) const;
    QString name(int32_t r) const;
    QString line(int32_t r) const;

private:
    const char *at(int32_t r) const;

    std::vector<char> bytes_;
    std::vector<uint32_t> starts_; // where each record begins in bytes_
};

struct RecordStore {
    // Records 0 to RecCount - 1, listed or taken out of the list, and the
    // work slot, record RecCount, in which the next record is put together.
    RecordTable Records;
    RecordData Work;
    RecordMasks WorkFilled{};

    // ListMap[0][position] = record, ListMap[1][record] = position (-1 when
    // the record is not listed); RecCount + 2 entries each.
    std::array<std::vector<int32_t>, 2> ListMap;

    int32_t RecCount = 0;
    int32_t ListCount = 0;
    uint8_t Modified = 0;
    QString CurFileName;
    // 0 the program's folder, 1 last opened from, 2 last saved to, 3 the
    // current file's folder; each with its closing separator.
    std::array<QString, 4> Paths;

    RecClipRecord RecClip;

    // Whether each line of the record list is selected. The line at position
    // p is the list line of record ListMap[0][p] (ListLine).
    QList<bool> ListSelected;

    // Undo history: HistMap[slot] is the list order of that snapshot
    // (HistCount[slot] entries), HistLabel[slot] the step that made it.
    std::array<std::vector<int32_t>, HistSlots> HistMap;
    std::array<int32_t, HistSlots> HistCount{};
    int16_t HistPos = 0;
    std::array<QString, HistSlots> HistLabel;

    RecordStore();
};

// The record shown on list line p; a position outside the list raises the
// subscript error.
int32_t ListedRecord(const RecordStore &s, int32_t p);

// Record r of the store, the work slot (r = RecCount) included; a record
// index outside them raises the subscript error.
RecordData Record(const RecordStore &s, int32_t r);
RecordCodes RecCode(const RecordStore &s, int32_t r);
RecordMasks RecFilled(const RecordStore &s, int32_t r);
QString RecName(const RecordStore &s, int32_t r);

// The work slot, which r must name: a listed record never changes, so any
// other index raises the subscript error.
RecordData &WorkSlot(RecordStore &s, int32_t r);

// The completeness masks of a record's date rows 0 to 3 (entry 4 stays 0):
// person rows get 1, 2 and 4 for a given year, month and day; the event row
// 7 when its rule has all it needs, else 0.
RecordMasks Masks(const RecordData &d);

// Re-dimensions the store for the record bound n: for n > 0 the records keep
// their contents, the first n of them staying or empty ones being added, the
// list maps and snapshots keep theirs and grow or shrink, and the work slot
// is emptied; n = 0 empties everything, the undo snapshots included.
void YousoS(RecordStore &s, int32_t n);

// Clears all data: records, list, history, Modified and CurFileName. Paths
// stay as they are.
void D_BSinki(RecordStore &s);

// Keeps the list map pair in step. Insert puts record r at position p of a
// list of n entries; Remove takes position p out and gives its record back
// in r. Returns the new count; any other mode changes nothing.
enum class ListMapMode : int { Insert = 0, Remove = 1 };
int32_t hDBhiraku(RecordStore &s, ListMapMode mode, int32_t p, int32_t n, int32_t &r);

// Recomputes the completeness masks of the work slot r (a listed record's
// were made when it was listed).
void UMHandan(RecordStore &s, int32_t r);

// Copies the record listed at position p into RecClip.
void KKitijihokan(RecordStore &s, int32_t p);

// Whether a part of a date counts as given: its text read as a number is
// greater than 0.
bool PartPresent(const QString &text);

// Puts a record's contents into the work slot r; masks are left to UMHandan.
void PutRecord(RecordStore &s, int32_t r, const RecordData &d);

// Lists the record in the work slot at list position p (-1: after the last
// line): inserts it into the list maps, computes its masks, makes its line,
// keeps it with the records and opens a fresh work slot.
void AddWorkSlot(RecordStore &s, int32_t p);

// Takes the record at list position p out of the list;
// gives back its record index. A negative position does nothing (-1).
int32_t Sakujyo00(RecordStore &s, int32_t p);

// Whether a list of listCount lines can take `more` lines without growing
// past MaxListLines.
bool ListHasRoom(int32_t listCount, int32_t more);

// Refuses, before anything changes, a list of listCount lines that would
// grow past MaxListLines by `more` lines.
void CheckListRoom(int32_t listCount, int32_t more);

} // namespace editor
