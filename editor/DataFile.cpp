/*
 * Turns the record store into lines of comma-separated text and back. A save runs from SaveFile
 * through Hozon2 and Hozon2Lines to Hozon2Fields, which lays one record out as groups of eight
 * fields. An open runs from OpenFile to HF1Yomi, which picks a reader by the file's first line,
 * collects the records and puts them in the store; OpenFile then adds them to the list. Errors
 * travel as RuntimeError up to Module3::trapped, whose false result becomes a failed save or
 * FileCheck::Failed.
 */
#include "DataFile.h"

#include "AgeListImport.h"
#include "AnsiText.h"
#include "DataText.h"
#include "History.h"
#include "ListLine.h"
#include "Module3.h"
#include "NumText.h"
#include "RuntimeError.h"

namespace editor {

using platform::RuntimeError;
namespace err = platform::err;
namespace AnsiText = platform::AnsiText;

namespace {

// A code and up to seven values. Writer and reader share this number: a line whose field count is
// not a multiple of it is skipped on reading.
constexpr int FieldsPerGroup = 8;

QString num(int v)
{
    return QString::number(v);
}

void addGroup(QStringList &fields, QStringList group)
{
    // Only short groups are padded. A group of more than eight fields would shift all the groups
    // after it, so a new one has to fit; the longest now, a person's date row, has seven.
    while (group.size() < FieldsPerGroup)
        group.append(QString());
    fields += group;
}

// What keeps a field out of the file: a comma or a line end, which would
// break the line apart, or a character with no Shift_JIS form.
QString uncarriable(const QString &field)
{
    for (QChar c : field) {
        if (c == QLatin1Char(','))
            return QStringLiteral("カンマ「,」");
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return QStringLiteral("改行");
    }
    // A surrogate pair is tested as one character, since neither half can be encoded alone.
    for (qsizetype i = 0; i < field.size();) {
        const qsizetype n = (field[i].isHighSurrogate() && i + 1 < field.size()) ? 2 : 1;
        const QString one = field.mid(i, n);
        if (!AnsiText::CanEncode(one))
            return QStringLiteral("ファイルに書けない文字「%1」").arg(one);
        i += n;
    }
    return QString();
}

uint8_t byteField(const QString &text, int lineNo)
{
    try {
        return platform::NumText::Byte(text);
    } catch (const RuntimeError &e) {
        // Keeps the error number but replaces the text, so that the user learns which line and
        // value to correct.
        throw RuntimeError(e.number(), QStringLiteral("%1 行目の値「%2」は 0 から 255 の範囲にありません。")
                                           .arg(lineNo)
                                           .arg(text));
    }
}

// One record from the groups of a line; unknown codes are passed over and a
// later group of a code overwrites an earlier one.
RecordData readGroups(const QStringList &items, int groups, int lineNo)
{
    RecordData d;
    for (int g = 0; g < groups; ++g) {
        // Field i of group g: field 3 of group 2 is items[19]. HFYomi has checked the field count,
        // so i up to 7 stays in range.
        const auto f = [&](int i) -> const QString & { return items[g * FieldsPerGroup + i]; };
        const uint8_t code = byteField(f(0), lineNo);
        switch (code) {
        // Only the kind is taken from group 0; the four mask numbers written after it are not read
        // back.
        case 0: d.codes[Kind] = byteField(f(1), lineNo); break;
        // The name's length in f(1) is passed over, as it is for code 90.
        case 5: d.name = f(2); break;
        case 10:
        case 11:
        case 12:
            // Filled by index while Hozon2Fields writes by name, so the order of the date items
            // must stay Year, Month, Day, NoticeDays, Spare, NotifyFlag.
            for (int item = 0; item < DateItems; ++item)
                d.dates[code - 10][item] = f(1 + item);
            break;
        case 90:
            d.name = f(2);
            d.codes[Rule] = byteField(f(3), lineNo);
            break;
        case 91:
            for (int item = Year; item <= NoticeDays; ++item)
                d.dates[3][item] = f(1 + item);
            d.weekday = f(5);
            break;
        case 92:
            // Relies on ShiftSat, ShiftSun, ShiftHoliday and ShiftDir being consecutive, as the
            // next case does on EveryWeek and the four weeks from Week1.
            for (int i = 0; i < 4; ++i)
                d.codes[ShiftSat + i] = byteField(f(1 + i), lineNo);
            break;
        case 93:
            for (int i = 0; i < 5; ++i)
                d.codes[EveryWeek + i] = byteField(f(1 + i), lineNo);
            break;
        default: break;
        }
    }
    return d;
}

} // namespace

// A person gives groups 0, 5, 10, 11 and 12, 40 fields in all. An event gives 0, 90 and 91, then
// 92 for rules up to 2 or 93 for rule 3; any other kind gives group 0 alone.
QStringList Hozon2Fields(const RecordStore &s, int32_t r)
{
    if (r < 0 || r >= static_cast<int32_t>(s.RecDate.size()))
        throw RuntimeError(err::Subscript);
    const auto &codes = s.RecCode[r];
    const auto &mask = s.RecFilled[r];
    const auto &dates = s.RecDate[r];
    QStringList fields;
    addGroup(fields, {num(0), num(codes[Kind]), num(mask[0]), num(mask[1]), num(mask[2]), num(mask[3])});
    if (codes[Kind] == KindPerson) {
        addGroup(fields, {num(5), num(static_cast<int>(s.RecName[r].size())), s.RecName[r]});
        for (int row = 0; row < 3; ++row) {
            const DateRow &d = dates[row];
            addGroup(fields, {num(10 + row), d[Year], d[Month], d[Day], d[NoticeDays], d[Spare],
                              d[NotifyFlag]});
        }
    } else if (codes[Kind] == KindEvent) {
        const DateRow &d = dates[3];
        addGroup(fields, {num(90), num(static_cast<int>(s.RecName[r].size())), s.RecName[r],
                          num(codes[Rule])});
        addGroup(fields, {num(91), d[Year], d[Month], d[Day], d[NoticeDays], s.RecWeekday[r]});
        if (codes[Rule] <= 2)
            addGroup(fields, {num(92), num(codes[ShiftSat]), num(codes[ShiftSun]),
                              num(codes[ShiftHoliday]), num(codes[ShiftDir])});
        else if (codes[Rule] == 3)
            addGroup(fields, {num(93), num(codes[EveryWeek]), num(codes[Week1]), num(codes[Week1 + 1]),
                              num(codes[Week1 + 2]), num(codes[Week1 + 3])});
    }
    return fields;
}

QList<QByteArray> Hozon2Lines(const RecordStore &s, bool selectedOnly)
{
    QList<QByteArray> lines;
    lines.append(AnsiText::Encode(platform::kDataFileHeader));
    for (int32_t p = 0; p < s.ListCount; ++p) {
        // ListSelected may be shorter than the list; lines past its end count as not selected.
        if (selectedOnly && !(p < s.ListSelected.size() && s.ListSelected[p]))
            continue;
        // Records are written in the order of the list, not of their numbers in the store.
        const int32_t r = s.ListMap[0][p];
        const QStringList fields = Hozon2Fields(s, r);
        // A text the format cannot carry would be lost or would break the
        // line on the next open: the save is refused before anything is
        // written, naming the record so that it can be put right.
        for (const QString &field : fields) {
            const QString why = uncarriable(field);
            if (!why.isEmpty())
                throw RuntimeError(err::InvalidCall,
                                   QStringLiteral("一覧の %1 行目「%2」に%3が含まれているため、保存できません。"
                                                  "直してから保存してください。")
                                       .arg(p + 1)
                                       .arg(s.RecName[r], why));
        }
        // The closing comma matters to HFYomi: a person's 40 fields split into 41 items, and the
        // count less one must divide by eight.
        lines.append(AnsiText::Encode(fields.join(QLatin1Char(',')) + QLatin1Char(',')));
    }
    return lines;
}

bool Hozon2(Module2::Services &sv, const RecordStore &s, const QString &path, bool selectedOnly)
{
    // Hozon2Lines has built every line before SaveLines is entered, so a refused record leaves an
    // existing file at this path untouched.
    return Module3::trapped(sv.reporter, QStringLiteral("F1_Hozon2"), path,
                            [&] { AnsiText::SaveLines(path, Hozon2Lines(s, selectedOnly)); });
}

std::vector<RecordData> HFYomi(const QString &path)
{
    AnsiText::LineReader reader(path);
    std::vector<RecordData> records;
    QByteArrayView raw;
    int lineNo = 0;
    while (reader.next(raw)) {
        ++lineNo;
        const QStringList items = AnsiText::Decode(raw).split(QLatin1Char(','));
        const qsizetype u = items.size() - 1;
        // Lines of another shape, an empty one included, are passed over without an error, but
        // still counted, so that messages give the line's place in the file.
        if (u <= 0 || u % FieldsPerGroup != 0)
            continue;
        const qsizetype groups = u / FieldsPerGroup;
        if (groups > MaxGroups)
            throw RuntimeError(err::Subscript, QStringLiteral("%1 行目のグループが %2 個あります（%3 個まで）。")
                                                   .arg(lineNo)
                                                   .arg(groups)
                                                   .arg(MaxGroups));
        records.push_back(readGroups(items, static_cast<int>(groups), lineNo));
    }
    return records;
}

// A kept count of 0 chooses the wording for an open that replaces the data. The closing sentence,
// that the data is unchanged, holds because HF1Yomi refuses before it touches the store.
QString ListFullMessage(int32_t kept)
{
    const QString why = kept == 0
        ? QStringLiteral("このファイルのデータは一覧に入る %1 件を超えるため、開けません。").arg(MaxListLines)
        : QStringLiteral("今の一覧の %1 件にこのファイルのデータを加えると、一覧に入る %2 件を超えるため、"
                         "追加できません。")
              .arg(kept)
              .arg(MaxListLines);
    return why + QStringLiteral("\r\n\r\n今のデータは変わっていません。");
}

// Failed has already gone through the reporter, while NotOurs comes back with nothing reported, so
// the caller has to speak. The first line is read separately, and the chosen reader then opens the
// path anew.
FileCheck HF1Yomi(Module2::Services &sv, RecordStore &s, const QString &path, int32_t first)
{
    QString head;
    const bool gotHead = Module3::trapped(sv.reporter, QStringLiteral("F1_HF1Yomi"), path, [&] {
        AnsiText::LineReader reader(path);
        QByteArrayView raw;
        if (!reader.next(raw))
            throw RuntimeError(62, QStringLiteral("ファイルが空です。"));
        head = AnsiText::Decode(raw);
    });
    if (!gotHead)
        return FileCheck::Failed;

    std::vector<RecordData> records;
    bool read = false;
    // The whole first line must equal one of the two headers; there is no partial match.
    if (head == AgeListHeader)
        read = Module3::trapped(sv.reporter, QStringLiteral("F1_rist02"), path,
                                [&] { records = rist02(sv, path); });
    else if (head == platform::kDataFileHeader)
        read = Module3::trapped(sv.reporter, QStringLiteral("F1_HFYomi"), path,
                                [&] { records = HFYomi(path); });
    else
        return FileCheck::NotOurs;
    if (!read)
        return FileCheck::Failed;

    // The whole file is read before the store is touched, so a failing file
    // leaves the data as it was. Records that would make the list too long
    // are refused here too, before anything changes, and the caller tells
    // the user why in a message of its own rather than as a failure.
    if (!ListHasRoom(first == 0 ? 0 : s.ListCount, static_cast<int32_t>(records.size())))
        return FileCheck::TooMany;
    const bool stored = Module3::trapped(sv.reporter, QStringLiteral("F1_HF1Yomi"), path, [&] {
        // An append to a store without records also arrives with first 0 and starts from a cleared
        // store.
        if (first == 0)
            D_BSinki(s);
        // With first 3 and two records, end is 5 and the records become numbers 3 and 4.
        const int32_t end = first + static_cast<int32_t>(records.size());
        YousoS(s, end);
        for (size_t i = 0; i < records.size(); ++i)
            PutRecord(s, first + static_cast<int32_t>(i), records[i]);
        s.RecCount = end;
    });
    return stored ? FileCheck::Read : FileCheck::Failed;
}

FileCheck OpenFile(Module2::Services &sv, RecordStore &s, int mode, const QString &path)
{
    // Taken before HF1Yomi raises RecCount; the loop below lists the records from here to the new
    // count.
    const int32_t first = mode == 0 ? 0 : s.RecCount;
    const FileCheck check = HF1Yomi(sv, s, path, first);
    if (check != FileCheck::Read)
        return check;
    const bool listed = Module3::trapped(sv.reporter, QStringLiteral("F1_hiraku21"), path, [&] {
        s.Paths[1] = Module2::FMSS(sv, path, Module2::PathPart::Folder);
        // An append leaves the current file alone, so 上書き保存 still writes to the file opened
        // before.
        if (mode == 0) {
            s.Paths[3] = s.Paths[1];
            s.CurFileName = Module2::FMSS(sv, path, Module2::PathPart::Name);
        }
        for (int32_t r = first; r < s.RecCount; ++r) {
            UMHandan(s, r);
            L1Hyouji1(s, s.ListCount, r);
            // hDBhiraku gets a copy, so nothing it does to its argument can disturb the loop. Its
            // result is the new line count, which makes the next record go in at the end.
            int32_t rr = r;
            s.ListCount = hDBhiraku(s, ListMapMode::Insert, s.ListCount, s.ListCount, rr);
        }
        // Called once, after the loop, when every record of the file is listed.
        HSmsKM(s, StepOpen);
    });
    return listed ? FileCheck::Read : FileCheck::Failed;
}

bool SaveFile(Module2::Services &sv, RecordStore &s, int command, const QString &path)
{
    // The file is written first; only a completed save changes the current
    // file, the folders and the unsaved-changes mark, so a failed save leaves
    // the data marked as unsaved and the old file as the save target.
    if (!Hozon2(sv, s, path, command == 2))
        return false;
    // Every completed save moves this folder, which Hozon4 uses for the next suggested name.
    // Paths[3] with CurFileName is the target of command 0, so saving the selected lines (2)
    // leaves both alone.
    s.Paths[2] = Module2::FMSS(sv, path, Module2::PathPart::Folder);
    if (command != 2) {
        s.Paths[3] = s.Paths[2];
        s.CurFileName = Module2::FMSS(sv, path, Module2::PathPart::Name);
    }
    s.Modified = 0;
    return true;
}

} // namespace editor
