/*
 * Builds each record in a work slot and lists it by index, keeping the order of the lines in a
 * pair of maps apart from the records. PutRecord fills the slot; AddWorkSlot computes its masks,
 * packs it into the table, has hDBhiraku place its index in the order and lets YousoS open the
 * next slot. Sakujyo00 goes through hDBhiraku as well but leaves the packed record alone. The slot
 * is the index just past the last packed record, so RecCount has to equal the table's size when
 * AddWorkSlot runs.
 */
#include "RecordStore.h"

#include "ListLine.h"
#include "NumText.h"
#include "RuntimeError.h"

#include <QStringList>

namespace editor {

using platform::RuntimeError;
namespace err = platform::err;

namespace {

// Vector indexing with [] is unchecked, so a bad index is turned into the subscript error before
// it is used.
void checkIndex(int64_t i, size_t size)
{
    if (i < 0 || static_cast<size_t>(i) >= size)
        throw RuntimeError(err::Subscript);
}

const QStringList &weekdayKanji()
{
    static const QStringList k{QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
                               QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"),
                               QStringLiteral("土")};
    return k;
}

} // namespace

RecordStore::RecordStore()
{
    YousoS(*this, 0);
}

// RecCount is not set here; the caller has to keep it equal to n.
void YousoS(RecordStore &s, int32_t n)
{
    if (n < 0)
        throw RuntimeError(err::Subscript);
    if (n == 0) {
        s.Records.clear();
        s.ListMap[0].clear();
        s.ListMap[1].clear();
        for (auto &slot : s.HistMap)
            slot.clear();
        s.HistCount.fill(0);
    }
    if (n < s.Records.size())
        s.Records.truncate(n);
    if (s.Records.size() < n) {
        const QString emptyLine = L1Gyou(RecordData{}, RecordMasks{});
        while (s.Records.size() < n)
            s.Records.append(RecordData{}, RecordMasks{}, emptyLine);
    }
    s.Work = RecordData{};
    s.WorkFilled.fill(0);
    // The work slot counts too: for n = 5 a snapshot may keep 6 entries and each list map gets 7.
    const auto records = static_cast<size_t>(n) + 1;
    // The list maps reach one entry further, the place just past the end.
    s.ListMap[0].resize(records + 1, 0);
    s.ListMap[1].resize(records + 1, 0);
    // Snapshots are only cut here, never lengthened.
    for (auto &slot : s.HistMap)
        if (slot.size() > records)
            slot.resize(records);
}

void D_BSinki(RecordStore &s)
{
    s.Modified = 0;
    s.CurFileName.clear();
    s.RecCount = 0;
    YousoS(s, 0);
    // YousoS leaves the selection, the line count and the history position and labels as they are,
    // so they are reset here.
    s.ListSelected.clear();
    s.ListCount = 0;
    s.HistPos = 0;
    for (auto &label : s.HistLabel)
        label.clear();
}

bool ListHasRoom(int32_t listCount, int32_t more)
{
    // The sum is taken in 64 bits so that it cannot overflow; 32766 lines take one more, 32767 do
    // not.
    return static_cast<int64_t>(listCount) + more <= MaxListLines;
}

void CheckListRoom(int32_t listCount, int32_t more)
{
    // The list control and the writer count positions in 16 bits; a list
    // past that bound is refused here rather than failing half-way.
    if (!ListHasRoom(listCount, more))
        throw RuntimeError(err::Overflow,
                           QStringLiteral("一覧に入るデータは %1 件までです（今 %2 件、追加 %3 件）。")
                               .arg(MaxListLines)
                               .arg(listCount)
                               .arg(more));
}

int32_t hDBhiraku(RecordStore &s, ListMapMode mode, int32_t p, int32_t n, int32_t &r)
{
    auto &pos = s.ListMap[0];
    auto &back = s.ListMap[1];
    if (mode == ListMapMode::Insert) {
        CheckListRoom(n, 1);
        checkIndex(p, pos.size());
        checkIndex(n + 1, pos.size());
        checkIndex(r + 1, back.size());
        if (p > n)
            throw RuntimeError(err::Subscript);
        // Runs from the end down so that each entry is copied before it is overwritten. Inserting
        // record 3 at position 1 of 0, 1, 2 gives 0, 3, 1, 2, and records 1 and 2 now find
        // themselves at positions 2 and 3.
        for (int32_t q = n - 1; q >= p; --q) {
            pos[q + 1] = pos[q];
            checkIndex(pos[q + 1], back.size());
            back[pos[q + 1]] = q + 1;
        }
        pos[n + 1] = -1;
        pos[p] = r;
        back[r] = p;
        back[r + 1] = -1;
        // The grown list fills positions 0 to n, so only an entry beyond n may be marked empty; a
        // lower one holds a live line.
        if (static_cast<size_t>(r + 1) < pos.size() && r + 1 > n)
            pos[r + 1] = -1;
        return n + 1;
    }
    if (mode == ListMapMode::Remove) {
        checkIndex(p, pos.size());
        checkIndex(n, pos.size());
        if (p >= n)
            throw RuntimeError(err::Subscript);
        r = pos[p];
        // Closes the gap from the front: taking position 1 out of 0, 3, 1, 2 leaves 0, 1, 2 and
        // hands back record 3.
        for (int32_t q = p; q < n - 1; ++q) {
            pos[q] = pos[q + 1];
            checkIndex(pos[q], back.size());
            back[pos[q]] = q;
        }
        pos[n - 1] = -1;
        pos[n] = -1;
        checkIndex(r, back.size());
        back[r] = -1;
        return n - 1;
    }
    return n;
}

bool PartPresent(const QString &text)
{
    return platform::NumText::Val(text) > 0;
}

int32_t ListedRecord(const RecordStore &s, int32_t p)
{
    if (p < 0 || p >= s.ListCount)
        throw RuntimeError(err::Subscript);
    return s.ListMap[0][p];
}

RecordData Record(const RecordStore &s, int32_t r)
{
    return r == s.Records.size() ? s.Work : s.Records.record(r);
}

RecordCodes RecCode(const RecordStore &s, int32_t r)
{
    return r == s.Records.size() ? s.Work.codes : s.Records.codes(r);
}

RecordMasks RecFilled(const RecordStore &s, int32_t r)
{
    return r == s.Records.size() ? s.WorkFilled : s.Records.filled(r);
}

QString RecName(const RecordStore &s, int32_t r)
{
    return r == s.Records.size() ? s.Work.name : s.Records.name(r);
}

RecordMasks Masks(const RecordData &d)
{
    // Rows that do not belong to the record's kind stay 0. A person's row with month and day but
    // no year gets 2 + 4 = 6.
    RecordMasks mask{};
    const auto &dates = d.dates;
    if (d.codes[Kind] == KindPerson) {
        for (int row = 0; row < 3; ++row)
            mask[row] = static_cast<uint8_t>((PartPresent(dates[row][Year]) ? 1 : 0)
                                             + (PartPresent(dates[row][Month]) ? 2 : 0)
                                             + (PartPresent(dates[row][Day]) ? 4 : 0));
    } else if (d.codes[Kind] == KindEvent) {
        const auto &row = dates[3];
        bool complete = false;
        // An event is complete or not, with no partial value; rule 3 looks only at the weekday,
        // which must be one of the seven kanji.
        switch (d.codes[Rule]) {
        case 0:
            complete = PartPresent(row[Year]) && PartPresent(row[Month]) && PartPresent(row[Day]);
            break;
        case 1: complete = PartPresent(row[Month]) && PartPresent(row[Day]); break;
        case 2: complete = PartPresent(row[Day]); break;
        case 3: complete = weekdayKanji().contains(d.weekday); break;
        default: break;
        }
        mask[3] = complete ? 7 : 0;
    }
    return mask;
}

RecordData &WorkSlot(RecordStore &s, int32_t r)
{
    if (r != s.Records.size())
        throw RuntimeError(err::Subscript);
    return s.Work;
}

void UMHandan(RecordStore &s, int32_t r)
{
    s.WorkFilled = Masks(WorkSlot(s, r));
}

void KKitijihokan(RecordStore &s, int32_t p)
{
    const RecordData d = Record(s, ListedRecord(s, p));
    RecClipRecord c;
    c.name = d.name;
    // Items 0 to 2 are year, month and day; notice days and the notify flag are not copied.
    for (int row = 0; row < DateRows; ++row)
        for (int item = 0; item < 3; ++item)
            c.dates[row][item] = d.dates[row][item];
    c.weekday = d.weekday;
    c.kind = d.codes[Kind];
    c.rule = d.codes[Rule];
    s.RecClip = c;
}

void PutRecord(RecordStore &s, int32_t r, const RecordData &d)
{
    WorkSlot(s, r) = d;
    // The old masks described the previous contents, so they are cleared until UMHandan runs.
    s.WorkFilled.fill(0);
}

void AddWorkSlot(RecordStore &s, int32_t p)
{
    if (p == -1)
        p = s.ListCount;
    CheckListRoom(s.ListCount, 1);
    int32_t r = s.RecCount;
    UMHandan(s, r);
    // The record is kept first, so that the list never names a record the
    // store does not hold; a list that cannot take it gives it up again.
    s.Records.append(s.Work, s.WorkFilled, L1Gyou(s.Work, s.WorkFilled));
    try {
        s.ListCount = hDBhiraku(s, ListMapMode::Insert, p, s.ListCount, r);
    } catch (...) {
        s.Records.truncate(r);
        throw;
    }
    s.ListSelected.insert(p, false);
    s.RecCount += 1;
    // Has to follow the new RecCount: it lengthens the maps by one entry, without which the next
    // insert would fail its check of r + 1.
    YousoS(s, s.RecCount);
}

// The record stays packed and RecCount is unchanged, so snapshots can still name it. A position
// past the list raises the error before the selection is touched.
int32_t Sakujyo00(RecordStore &s, int32_t p)
{
    if (p < 0)
        return -1;
    int32_t r = -1;
    s.ListCount = hDBhiraku(s, ListMapMode::Remove, p, s.ListCount, r);
    s.ListSelected.removeAt(p);
    return r;
}

} // namespace editor
