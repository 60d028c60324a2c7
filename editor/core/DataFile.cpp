#include "DataFile.h"

#include "AgeListImport.h"
#include "AnsiText.h"
#include "AtomicFile.h"
#include "DataText.h"
#include "History.h"
#include "ListLine.h"
#include "Module3.h"
#include "NumText.h"
#include "RuntimeError.h"
#include "VCardImport.h"

#include <QHash>

#include <algorithm>

namespace editor {

using platform::RuntimeError;
namespace err = platform::err;
namespace AnsiText = platform::AnsiText;

namespace {

constexpr int FieldsPerGroup = 8;

// A number in decimal; those of a byte (codes, masks, lengths of short
// names) are made once and shared by every line written.
QString num(int v)
{
    static const QList<QString> bytes = [] {
        QList<QString> n;
        for (int i = 0; i < 256; ++i)
            n.append(QString::number(i));
        return n;
    }();
    return v >= 0 && v < 256 ? bytes[v] : QString::number(v);
}

// What keeps a field out of the file: a comma or a line end, which would
// break the line apart, or (when it was not written whole) a character with
// no Shift_JIS form.
QString uncarriable(QStringView field, bool written)
{
    for (QChar c : field) {
        if (c == QLatin1Char(','))
            return QStringLiteral("カンマ「,」");
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return QStringLiteral("改行");
    }
    if (written)
        return QString();
    const QStringView one = AnsiText::FirstUnencodable(field);
    if (!one.isEmpty())
        return QStringLiteral("ファイルに書けない文字「%1」").arg(one);
    return QString();
}

uint8_t byteField(QStringView text, int lineNo)
{
    try {
        return platform::NumText::Byte(text);
    } catch (const RuntimeError &e) {
        throw RuntimeError(e.number(), QStringLiteral("%1 行目の値「%2」は 0 から 255 の範囲にありません。")
                                           .arg(lineNo)
                                           .arg(text));
    }
}

// The texts of a file's fields. The short plain ones (numbers, "?", codes)
// come again and again; each is held once and shared by every record that
// has it, so that a large file does not keep one copy of "?" per field.
class FieldTexts {
public:
    QString of(QStringView field)
    {
        if (field.isEmpty())
            return QString();
        quint64 key = static_cast<quint64>(field.size());
        if (field.size() >= 8)
            return field.toString();
        for (qsizetype i = 0; i < field.size(); ++i) {
            const char16_t c = field[i].unicode();
            if (c >= 0x80)
                return field.toString();
            key |= static_cast<quint64>(c) << (8 * (i + 1));
        }
        QString &held = held_[key];
        if (held.isNull())
            held = field.toString();
        return held;
    }

private:
    QHash<quint64, QString> held_;
};

// One record from the groups of a line; unknown codes are passed over and a
// later group of a code overwrites an earlier one.
RecordData readGroups(const QList<QStringView> &items, int groups, int lineNo, FieldTexts &texts)
{
    RecordData d;
    for (int g = 0; g < groups; ++g) {
        // Texts kept in the record are shared; codes are read from the line.
        const auto f = [&](int i) { return texts.of(items[g * FieldsPerGroup + i]); };
        const auto v = [&](int i) { return items[g * FieldsPerGroup + i]; };
        const uint8_t code = byteField(v(0), lineNo);
        switch (code) {
        case platform::GroupKind: d.codes[Kind] = byteField(v(1), lineNo); break;
        case platform::GroupPersonName: d.name = f(2); break;
        case platform::GroupBirth:
        case platform::GroupDeath:
        case platform::GroupWedding:
            for (int item = 0; item < DateItems; ++item)
                d.dates[code - platform::GroupBirth][item] = f(1 + item);
            break;
        case platform::GroupEventName:
            d.name = f(2);
            d.codes[Rule] = byteField(v(3), lineNo);
            break;
        case platform::GroupEventDate:
            for (int item = Year; item <= NoticeDays; ++item)
                d.dates[3][item] = f(1 + item);
            d.weekday = f(5);
            break;
        case platform::GroupShift:
            for (int i = 0; i < 4; ++i)
                d.codes[ShiftSat + i] = byteField(v(1 + i), lineNo);
            break;
        case platform::GroupWeeks:
            for (int i = 0; i < 5; ++i)
                d.codes[EveryWeek + i] = byteField(v(1 + i), lineNo);
            break;
        default: break;
        }
    }
    return d;
}

// Reads the record lines of a data file in file order and gives each
// record to `take`. A line of more than six groups or a code outside 0 to
// 255 fails the whole file (RuntimeError).
template <typename Take>
void readRecordLines(const QString &path, Take &&take)
{
    AnsiText::LineReader reader(path, ReadBounds);
    FieldTexts texts;
    QList<QStringView> items; // the fields of a line, between its commas
    QByteArrayView raw;
    int lineNo = 0;
    while (reader.next(raw)) {
        ++lineNo;
        const QString line = AnsiText::Decode(raw);
        items.clear();
        for (qsizetype from = 0;;) {
            const qsizetype comma = line.indexOf(u',', from);
            items.append(QStringView(line).mid(from, (comma < 0 ? line.size() : comma) - from));
            if (comma < 0)
                break;
            from = comma + 1;
        }
        const qsizetype u = items.size() - 1;
        if (u <= 0 || u % FieldsPerGroup != 0)
            continue;
        const qsizetype groups = u / FieldsPerGroup;
        if (groups > MaxGroups)
            throw RuntimeError(err::Subscript, QStringLiteral("%1 行目のグループが %2 個あります（%3 個まで）。")
                                                   .arg(lineNo)
                                                   .arg(groups)
                                                   .arg(MaxGroups));
        take(readGroups(items, static_cast<int>(groups), lineNo, texts));
    }
}

// The lines of a file, counted without reading them into text.
qsizetype lineCount(const QString &path)
{
    AnsiText::LineReader reader(path, ReadBounds);
    QByteArrayView raw;
    qsizetype n = 0;
    while (reader.next(raw))
        ++n;
    return n;
}

// The records of a file, read whole before the store is touched and packed
// as the store keeps them, each with its masks and list line: opened in
// place of the data they become the store's records as they are, added to
// it they are packed behind its records.
struct ReadTables {
    RecordTable records;

    void add(const RecordData &d)
    {
        const RecordMasks filled = Masks(d);
        records.append(d, filled, L1Gyou(d, filled));
    }
    int32_t count() const { return records.size(); }

    // Stores the records after the store's first `first` records.
    void storeFrom(RecordStore &s, int32_t first)
    {
        const int32_t end = first + count();
        if (first == 0) {
            std::swap(s.Records, records);
        } else {
            YousoS(s, first);
            s.Records.append(records);
        }
        YousoS(s, end);
    }
};

// Lays out the fields of record r as the writer writes them, group after
// group, giving each field to `put`.
template <typename Put>
void layFields(const RecordStore &s, int32_t r, Put &&put)
{
    const RecordData rec = Record(s, r);
    const RecordMasks mask = RecFilled(s, r);
    const auto &codes = rec.codes;
    const auto &dates = rec.dates;
    const auto group = [&](std::initializer_list<QStringView> fields) {
        for (QStringView f : fields)
            put(f);
        for (auto i = fields.size(); i < FieldsPerGroup; ++i)
            put(QStringView());
    };
    group({num(platform::GroupKind), num(codes[Kind]), num(mask[0]), num(mask[1]), num(mask[2]), num(mask[3])});
    if (codes[Kind] == KindPerson) {
        group({num(platform::GroupPersonName), num(static_cast<int>(rec.name.size())), rec.name});
        for (int row = 0; row < 3; ++row) {
            const DateRow &d = dates[row];
            group({num(platform::GroupBirth + row), d[Year], d[Month], d[Day], d[NoticeDays], d[Spare], d[NotifyFlag]});
        }
    } else if (codes[Kind] == KindEvent) {
        const DateRow &d = dates[3];
        group({num(platform::GroupEventName), num(static_cast<int>(rec.name.size())), rec.name, num(codes[Rule])});
        group({num(platform::GroupEventDate), d[Year], d[Month], d[Day], d[NoticeDays], rec.weekday});
        if (codes[Rule] <= 2)
            group({num(platform::GroupShift), num(codes[ShiftSat]), num(codes[ShiftSun]), num(codes[ShiftHoliday]),
                   num(codes[ShiftDir])});
        else if (codes[Rule] == 3)
            group({num(platform::GroupWeeks), num(codes[EveryWeek]), num(codes[Week1]), num(codes[Week1 + 1]), num(codes[Week1 + 2]),
                   num(codes[Week1 + 3])});
    }
}

// The bytes of a save, written through a cursor into room made ahead, so
// that a field costs no more than its copy.
class SaveBytes {
public:
    explicit SaveBytes(qsizetype expected) { room(expected); }

    // Adds the field's form; false when a character of it had no form.
    bool field(QStringView text)
    {
        room(AnsiText::MaxEncodedSize(text.size()));
        bool whole = true;
        d_ = AnsiText::EncodeTo(d_, text, whole);
        return whole;
    }
    void put(char c)
    {
        room(1);
        *d_++ = c;
    }
    qsizetype size() const { return d_ ? d_ - bytes_.constData() : 0; }
    // Gives the bytes written to `put` and starts again in the same room.
    template <typename Put>
    void handOver(Put &&put)
    {
        put(QByteArrayView(bytes_.constData(), size()));
        d_ = bytes_.data();
    }
    // The bytes written, the room given up; it starts empty again.
    QByteArray take()
    {
        bytes_.resize(d_ - bytes_.constData());
        QByteArray out = std::move(bytes_);
        bytes_ = QByteArray();
        d_ = end_ = nullptr;
        return out;
    }

private:
    void room(qsizetype n)
    {
        if (end_ - d_ >= n)
            return;
        const qsizetype used = d_ ? d_ - bytes_.constData() : 0;
        bytes_.resize(std::max(used + n, 2 * bytes_.size()));
        d_ = bytes_.data() + used;
        end_ = bytes_.data() + bytes_.size();
    }

    QByteArray bytes_;
    char *d_ = nullptr;
    char *end_ = nullptr;
};

// Writes the lines of a save: the header and the line of every listed
// record (or of the selected lines only), in list order, each followed by
// what `endLine` does. A record holding a text the format cannot carry
// raises a RuntimeError that names it.
template <typename EndLine>
void writeLines(const RecordStore &s, bool selectedOnly, SaveBytes &out, EndLine &&endLine)
{
    out.field(platform::kDataFileHeader);
    endLine();
    for (int32_t p = 0; p < s.ListCount; ++p) {
        if (selectedOnly && !(p < s.ListSelected.size() && s.ListSelected[p]))
            continue;
        const int32_t r = ListedRecord(s, p);
        QString why;
        layFields(s, r, [&](QStringView field) {
            const bool written = out.field(field);
            if (why.isEmpty())
                why = uncarriable(field, written);
            out.put(',');
        });
        // A text the format cannot carry would be lost or would break the
        // line on the next open: the save is refused, the old file left as
        // it was, naming the record so that it can be put right.
        if (!why.isEmpty())
            throw RuntimeError(err::InvalidCall,
                               QStringLiteral("一覧の %1 行目「%2」に%3が含まれているため、保存できません。"
                                              "直してから保存してください。")
                                   .arg(p + 1)
                                   .arg(RecName(s, r), why));
        endLine();
    }
}

} // namespace

QList<QByteArray> Hozon2Lines(const RecordStore &s, bool selectedOnly)
{
    QList<QByteArray> lines;
    SaveBytes line(128);
    writeLines(s, selectedOnly, line, [&] { lines.append(line.take()); });
    return lines;
}

bool Hozon2(Module2::Services &sv, const RecordStore &s, const QString &path, bool selectedOnly)
{
    return Module3::trapped(sv.reporter, QStringLiteral("F1_Hozon2"), path, [&] {
        // The file is put together line after line with CR LF and written
        // in pieces of some 64 KB beside the old one, whose place it takes
        // when it is whole.
        constexpr qsizetype piece = 64 * 1024;
        platform::ReplaceFile(path, [&](const platform::Pieces &put) {
            SaveBytes text(piece + 1024);
            writeLines(s, selectedOnly, text, [&] {
                text.put('\r');
                text.put('\n');
                if (text.size() >= piece)
                    text.handOver(put);
            });
            text.handOver(put);
        });
    });
}

std::vector<RecordData> HFYomi(const QString &path)
{
    std::vector<RecordData> records;
    readRecordLines(path, [&](RecordData &&d) { records.push_back(std::move(d)); });
    return records;
}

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

FileCheck HF1Yomi(Module2::Services &sv, RecordStore &s, const QString &path, int32_t first, ForeignFile *foreign)
{
    QString head;
    bool vcard = false;
    const bool gotHead = Module3::trapped(sv.reporter, QStringLiteral("F1_HF1Yomi"), path, [&] {
        AnsiText::LineReader reader(path, ReadBounds);
        QByteArrayView raw;
        if (!reader.next(raw))
            throw RuntimeError(62, QStringLiteral("ファイルが空です。"));
        head = AnsiText::Decode(raw);
        vcard = IsVCardHead(raw);
    });
    if (!gotHead)
        return FileCheck::Failed;

    ReadTables records;
    bool read = false;
    if (head == AgeListHeader)
        read = Module3::trapped(sv.reporter, QStringLiteral("F1_rist02"), path, [&] {
            for (const RecordData &d : rist02(sv, path))
                records.add(d);
        });
    else if (head == platform::kDataFileHeader)
        read = Module3::trapped(sv.reporter, QStringLiteral("F1_HFYomi"), path, [&] {
            // Room for every line (as many as the list can take: more are
            // refused) and a quarter more, so that the first records added
            // afterwards do not move all the others; a record packs into
            // less than 256 bytes, and room not used is never touched and
            // takes no memory.
            const auto lines = static_cast<int32_t>(std::min<qsizetype>(lineCount(path), MaxListLines + 1));
            const int32_t room = lines + lines / 4;
            records.records.reserve(room, static_cast<qsizetype>(room) * 256);
            readRecordLines(path, [&](RecordData &&d) { records.add(d); });
        });
    else if (vcard)
        read = Module3::trapped(sv.reporter, QStringLiteral("F1_HF1Yomi"), path, [&] {
            const VCardImport contacts = ReadVCards(ReadVCardFile(path));
            for (const RecordData &d : contacts.persons)
                records.add(d);
            if (foreign)
                *foreign = {true, VCardImportMessage(contacts)};
        });
    else
        return FileCheck::NotOurs;
    if (!read)
        return FileCheck::Failed;

    // The whole file is read before the store is touched, so a failing file
    // leaves the data as it was. Records that would make the list too long
    // are refused here too, before anything changes, and the caller tells
    // the user why in a message of its own rather than as a failure.
    if (!ListHasRoom(first == 0 ? 0 : s.ListCount, records.count()))
        return FileCheck::TooMany;
    const bool stored = Module3::trapped(sv.reporter, QStringLiteral("F1_HF1Yomi"), path, [&] {
        if (first == 0)
            D_BSinki(s);
        records.storeFrom(s, first);
        s.RecCount = s.Records.size();
    });
    return stored ? FileCheck::Read : FileCheck::Failed;
}

FileCheck OpenFile(Module2::Services &sv, RecordStore &s, int mode, const QString &path, ForeignFile *foreign)
{
    const int32_t first = mode == 0 ? 0 : s.RecCount;
    ForeignFile read;
    const FileCheck check = HF1Yomi(sv, s, path, first, &read);
    if (foreign)
        *foreign = read;
    if (check != FileCheck::Read)
        return check;
    const bool listed = Module3::trapped(sv.reporter, QStringLiteral("F1_hiraku21"), path, [&] {
        s.Paths[1] = Module2::FMSS(sv, path, Module2::PathPart::Folder);
        // Contacts are no data file: saving them over it would lose it.
        if (mode == 0 && !read.read) {
            s.Paths[3] = s.Paths[1];
            s.CurFileName = Module2::FMSS(sv, path, Module2::PathPart::Name);
        }
        for (int32_t r = first; r < s.RecCount; ++r) {
            L1Hyouji1(s, s.ListCount, r);
            int32_t rr = r;
            s.ListCount = hDBhiraku(s, ListMapMode::Insert, s.ListCount, s.ListCount, rr);
        }
        // Records added to the data, or read from contacts, are in no file
        // yet: unsaved, like any edit.
        if ((mode == 1 || read.read) && s.RecCount > first)
            s.Modified = 1;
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
    s.Paths[2] = Module2::FMSS(sv, path, Module2::PathPart::Folder);
    // Saving the selected lines keeps the whole list as unsaved as it was:
    // the records left out of that file are saved nowhere.
    if (command == 2)
        return true;
    s.Paths[3] = s.Paths[2];
    s.CurFileName = Module2::FMSS(sv, path, Module2::PathPart::Name);
    s.Modified = 0;
    return true;
}

} // namespace editor
