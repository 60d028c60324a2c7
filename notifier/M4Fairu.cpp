#include "M4Fairu.h"

#include "AnsiText.h"
#include "Checked.h"
#include "DataText.h"
#include "FileName.h"
#include "M1Kihon.h"
#include "M2Koyomi.h"
#include "M3Hyouji.h"
#include "NumText.h"
#include "RuntimeError.h"
#include "ScanPipeline.h"

#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


using namespace notifier;
using platform::RuntimeError;

namespace M4Fairu {

namespace {

constexpr int kMaxGroups = 6;
constexpr int kFields = 8;

// A field read as a number. The shapes the editor writes are read
// directly: short runs of plain digits, "?" for a part that is not known and
// an empty field, both of which read as 0. Anything else goes through the
// general reader.
[[gnu::always_inline]] inline bool plainDigits(QByteArrayView f, int &v)
{
    const auto *p = reinterpret_cast<const unsigned char *>(f.data());
    const qsizetype n = f.size();
    // Each length a branch of its own, the most common first: a jump through
    // a table for every field costs more.
    if (n == 1) { // codes, masks, flags: the most common fields
        const unsigned d0 = p[0] - unsigned('0');
        v = d0 <= 9 ? static_cast<int>(d0) : 0;
        return d0 <= 9 || p[0] == '?';
    }
    if (n == 2) {
        const unsigned d0 = p[0] - unsigned('0');
        const unsigned d1 = p[1] - unsigned('0');
        v = static_cast<int>(d0 * 10 + d1);
        return d0 <= 9 && d1 <= 9;
    }
    if (n == 0) {
        v = 0;
        return true;
    }
    if (n > 5)
        return false;
    unsigned value = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned digit = p[i] - unsigned('0');
        if (digit > 9)
            return false;
        value = value * 10 + digit;
    }
    v = static_cast<int>(value);
    return true;
}

[[gnu::always_inline]] inline double number(QByteArrayView f)
{
    int v;
    return plainDigits(f, v) ? v : platform::NumText::Val(f);
}

[[gnu::always_inline]] inline uint8_t byteOf(QByteArrayView f)
{
    int v;
    if (plainDigits(f, v) && v <= 255)
        return static_cast<uint8_t>(v);
    return platform::NumText::ToByte(platform::NumText::Val(f));
}

[[gnu::always_inline]] inline int16_t int16Of(QByteArrayView f)
{
    int v;
    if (plainDigits(f, v) && v <= 32767)
        return static_cast<int16_t>(v);
    return platform::NumText::ToInt16(platform::NumText::Val(f));
}

// A date field (fields 1 to 4 of a group) of up to four plain digits or
// "?", read as int16Of reads it; false for any other. Its lengths vary from
// line to line (a year of four digits or "?", a month of one or two), so up
// to four digits are read at once without a branch on the length: four
// bytes are always there, as three more fields of the group follow it.
// Digits become 0 to 9 with nothing in their high half; the first digit is
// moved to its place among four, then pairs and halves are summed.
[[gnu::always_inline]] inline bool plainDateField(QByteArrayView f, int16_t &v)
{
    const qsizetype n = f.size();
    if constexpr (std::endian::native == std::endian::little) {
        if (n <= 4) {
            static constexpr uint32_t kKept[5] = {0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF};
            static constexpr int kShift[5] = {0, 24, 16, 8, 0};
            uint32_t w;
            std::memcpy(&w, f.data(), 4);
            const uint32_t x = (w ^ 0x30303030u) & kKept[n];
            const bool digits = (((x & 0xF0F0F0F0u) | ((x + 0x06060606u) & 0x10101010u)) & kKept[n]) == 0;
            const uint32_t y = x << kShift[n];
            const uint32_t pairs = (y * 10 + (y >> 8)) & 0x00FF00FFu;
            const auto value = static_cast<int16_t>((pairs * (1 + (100u << 16))) >> 16);
            // "?", a part that is not known, reads as 0 as well.
            v = digits ? value : 0;
            return digits || (n == 1 && f[0] == '?');
        }
    }
    int plain = 0;
    const bool read = n <= 4 && plainDigits(f, plain);
    v = static_cast<int16_t>(plain);
    return read;
}

[[gnu::always_inline]] inline int16_t dateFieldOf(QByteArrayView f)
{
    int16_t v;
    return plainDateField(f, v) ? v : int16Of(f);
}

// Commas are looked for in blocks of 64 bytes: bit i of a block's mask is
// set when its byte i is a comma.
constexpr qsizetype kBlock = 64;

#if defined(__SSE2__)
// The commas of the 16 bytes from p.
[[gnu::always_inline]] inline uint64_t commas16(const char *p)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    return static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(','))));
}
#endif

// The number of set bits, without a call where the processor is not known
// to count them itself.
[[gnu::always_inline]] inline int bitCount(uint64_t x)
{
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// The place of the lowest set bit; 63 for none, without a branch for it.
[[gnu::always_inline]] inline int lowestBit(uint64_t x)
{
    return std::countr_zero(x | (uint64_t(1) << 63));
}

// The mask of the block from byte at of a line of size bytes; nothing past
// the line is read.
[[gnu::always_inline]] inline uint64_t commaMask(const char *p, qsizetype at, qsizetype size)
{
#if defined(__SSE2__)
    if (at + kBlock <= size)
        return commas16(p + at) | commas16(p + at + 16) << 16 | commas16(p + at + 32) << 32
               | commas16(p + at + 48) << 48;
    uint64_t mask = 0;
    qsizetype k = at;
    for (; k + 16 <= size; k += 16)
        mask |= commas16(p + k) << (k - at);
    const qsizetype rest = size - k;
    if (rest > 0 && size >= 16) // the last 16 bytes of the line, less those already seen
        mask |= commas16(p + size - 16) >> (16 - rest) << (k - at);
    else
        for (qsizetype i = 0; i < rest; ++i)
            mask |= uint64_t(p[k + i] == ',') << (k - at + i);
    return mask;
#else
    uint64_t mask = 0;
    for (qsizetype i = at; i < std::min(size, at + kBlock); ++i)
        mask |= uint64_t(p[i] == ',') << (i - at);
    return mask;
#endif
}

// The weekday kanji in the file's encoding, Sunday first. All seven are
// compared, without a branch for each: the weekdays of a file's lines
// follow no order a branch could learn.
int weekdayOf(QByteArrayView f, const std::array<uint16_t, 7> &kanji)
{
    if (f.size() != 2)
        return -1;
    uint16_t code;
    std::memcpy(&code, f.data(), 2);
    unsigned found = 0;
#pragma GCC unroll 7
    for (int i = 0; i < 7; ++i)
        found |= unsigned(code == kanji[i]) << i;
    return found == 0 ? -1 : std::countr_zero(found);
}

const std::array<uint16_t, 7> &weekdayKanji()
{
    static const std::array<uint16_t, 7> kanji = [] {
        const QByteArray bytes = platform::AnsiText::Encode(platform::kWeekdayKanji);
        std::array<uint16_t, 7> codes{};
        std::memcpy(codes.data(), bytes.constData(), sizeof codes);
        return codes;
    }();
    return kanji;
}

// The name stays in the file's encoding, where the line holds it, until a
// line shows it.
void setName(RunState &st, QByteArrayView name)
{
    st.EntryText = name;
    st.EntryPending = true;
}

} // namespace

bool IsConflictCopy(const QString &name)
{
    static const QRegularExpression copy(
        QStringLiteral("(\\.sync-conflict-\\d{8}-\\d{6}-[0-9A-Z]+|\\([^()]*conflicted copy[^()]*\\))\\.txt$"),
        QRegularExpression::CaseInsensitiveOption);
    return copy.match(name).hasMatch();
}

QStringList ListDataFiles(const QString &folder, int &error, QStringList *conflicts)
{
    // Read from the folder's byte names, so that a file whose name is not
    // UTF-8 (a Shift_JIS name from a Windows archive) is listed too, under
    // its readable name.
    QStringList files = platform::FileName::FilesOf(folder, error);
    files.removeIf([](const QString &name) { return !name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive); });
    for (const QString &name : std::as_const(files))
        if (conflicts && IsConflictCopy(name))
            conflicts->append(name);
    files.removeIf(IsConflictCopy);
    return files;
}

namespace {

// Reads a group into pg, its code first, from a source of its fields taken
// in order: field() the next as it stands, byte(), date() and flag() the
// next read into a number of their width, skip(n) past n of them.
template <class Fields>
[[gnu::always_inline]] inline void readGroup(Fields &f, ParsedGroup &pg, const char *line)
{
    pg.code = f.byte();
    switch (pg.code) {
    case platform::GroupKind:
    case platform::GroupWeeks:
        for (int i = 0; i < 5; ++i)
            pg.b[i] = f.byte();
        f.skip(2);
        break;
    case platform::GroupPersonName:
    case platform::GroupEventName: {
        f.skip(1);
        const QByteArrayView name = f.field();
        pg.nameFrom = static_cast<int32_t>(name.data() - line);
        pg.nameLength = static_cast<int32_t>(name.size());
        if (pg.code == platform::GroupEventName) {
            pg.b[0] = f.byte();
            f.skip(4);
        } else {
            f.skip(5);
        }
        break;
    }
    case platform::GroupBirth:
    case platform::GroupDeath:
    case platform::GroupWedding:
    case platform::GroupEventDate:
    case platform::GroupShift:
        for (int i = 0; i < 4; ++i)
            pg.n[i] = f.date();
        if (pg.code == platform::GroupShift) {
            f.skip(3);
        } else if (pg.code == platform::GroupEventDate) {
            pg.weekday = static_cast<int8_t>(weekdayOf(f.field(), weekdayKanji()));
            f.skip(2);
        } else {
            f.skip(1);
            pg.flag = f.flag();
            f.skip(1);
        }
        break;
    default:
        f.skip(7);
        break;
    }
}

// The fields of a line split at its commas, from field `next` on: field i
// runs up to comma i. A field that does not read raises its error.
struct SplitFields {
    const char *p;
    const int32_t *ends;
    qsizetype next;

    [[gnu::always_inline]] QByteArrayView field()
    {
        const int32_t from = ends[next - 1] + 1;
        const int32_t end = ends[next++];
        return QByteArrayView(p + from, end - from);
    }
    [[gnu::always_inline]] void skip(int n) { next += n; }
    [[gnu::always_inline]] uint8_t byte() { return byteOf(field()); }
    [[gnu::always_inline]] int16_t date() { return dateFieldOf(field()); }
    [[gnu::always_inline]] double flag() { return number(field()); }
};

#if defined(__SSE2__)
// A whole group the editor writes again and again, read with one look at its
// bytes: the category row, the "?" rows of dates not given, the rest-day
// rule and the weeks of a weekday rule. In the pattern a 'd' stands for a
// digit; every other byte stands for itself.
struct GroupShape {
    enum Kind : uint8_t { Masks, UnknownDate, Digits4, Digits5 };
    template <std::size_t N>
    consteval GroupShape(Kind k, const char (&pattern)[N])
        : kind(k), length(N - 1)
    {
        static_assert(N - 1 <= 16);
        for (std::size_t i = 0; i < N - 1; ++i) {
            bytes[i] = pattern[i];
            (pattern[i] == 'd' ? digits : literal) |= static_cast<uint16_t>(1u << i);
        }
    }
    Kind kind;
    int length;
    alignas(16) char bytes[16] = {};
    uint16_t literal = 0, digits = 0;
};

constexpr GroupShape kCategoryRow{GroupShape::Masks, "0,d,d,d,d,d,,,"};
constexpr GroupShape kWeekRow{GroupShape::Digits5, "93,d,d,d,d,d,,,"};
constexpr GroupShape kRestDayRow{GroupShape::Digits4, "92,d,d,d,d,,,,"};
constexpr GroupShape kUnknownDateRow{GroupShape::UnknownDate, "1d,?,?,?,d,,d,,"};

// The code a pattern starts with, its 'd' read as 0: the patterns hold the
// codes as the line's bytes, and these checks keep them the data file's codes.
consteval int codeOf(const GroupShape &shape)
{
    int code = 0;
    for (int i = 0; i < shape.length && shape.bytes[i] != ','; ++i)
        code = code * 10 + (shape.bytes[i] == 'd' ? 0 : shape.bytes[i] - '0');
    return code;
}
static_assert(codeOf(kCategoryRow) == platform::GroupKind);
static_assert(codeOf(kWeekRow) == platform::GroupWeeks);
static_assert(codeOf(kRestDayRow) == platform::GroupShift);
static_assert(codeOf(kUnknownDateRow) == platform::GroupBirth); // and, by its digit, 11 and 12

// Reads a line of the shapes the editor writes without the general reader:
// no longer than kPlainLine bytes, at most six groups, and every number
// read plain digits within its width, "?" or nothing (names and the fields
// that are not read hold anything). Its commas are found at once, then
// taken one by one as the fields are read. Any other line is left to the
// general reader, which then reads it whole; so the two read every line
// alike.
class PlainLine {
public:
    static constexpr qsizetype kPlainLine = 2 * kBlock; // the commas in two words

    // False when the line is left to the general reader.
    static bool read(QByteArrayView line, ParsedLine &out)
    {
        const qsizetype size = line.size();
        if (size > kPlainLine)
            return false;
        PlainLine reader(line.data(), size);
        const int commas = bitCount(reader.low_) + bitCount(reader.high_);
        if (commas > kMaxGroups * kFields)
            return false;
        // No commas, or some short of a group: no record, as the general
        // reader finds.
        const bool record = commas > 0 && commas % kFields == 0;
        const int groups = record ? commas / kFields : 0;
        for (int g = 0; g < groups; ++g)
            reader.readGroup(out.group[g]);
        if (reader.bad_)
            return false;
        out.accepted = record;
        out.groups = static_cast<int8_t>(groups);
        out.failedGroup = -1;
        out.failure = 0;
        return true;
    }

private:
    PlainLine(const char *p, qsizetype size)
        : p_(p), size_(static_cast<int>(size)), low_(commaMask(p, 0, size)),
          high_(size > kBlock ? commaMask(p, kBlock, size) : 0)
    {
    }

    void readGroup(ParsedGroup &pg)
    {
        if (from_ + 16 > size_ || !readShape(pg))
            M4Fairu::readGroup(*this, pg, p_);
    }

    // A group of one of the shapes, told by its code's bytes (those of the
    // patterns above); false for any other.
    bool readShape(ParsedGroup &pg)
    {
        const char *const g = p_ + from_;
        const GroupShape *shape = nullptr;
        if (g[1] == ',')
            shape = g[0] == '0' ? &kCategoryRow : nullptr;
        else if (g[0] == '9')
            shape = g[1] == '2' ? &kRestDayRow : g[1] == '3' ? &kWeekRow : nullptr;
        else if (g[0] == '1')
            shape = &kUnknownDateRow;
        if (shape == nullptr)
            return false;
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(g));
        const auto same = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_load_si128(reinterpret_cast<const __m128i *>(shape->bytes)))));
        const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0'));
        const auto digit = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
        if ((same & shape->literal) != shape->literal || (digit & shape->digits) != shape->digits)
            return false;
        auto digitAt = [&](int i) { return static_cast<uint8_t>(g[i] - '0'); };
        switch (shape->kind) {
        case GroupShape::Masks:
            pg.code = platform::GroupKind;
            for (int i = 0; i < 5; ++i)
                pg.b[i] = digitAt(2 + 2 * i);
            break;
        case GroupShape::Digits5:
            pg.code = platform::GroupWeeks;
            for (int i = 0; i < 5; ++i)
                pg.b[i] = digitAt(3 + 2 * i);
            break;
        case GroupShape::Digits4:
            pg.code = platform::GroupShift;
            for (int i = 0; i < 4; ++i)
                pg.n[i] = digitAt(3 + 2 * i);
            break;
        case GroupShape::UnknownDate:
            pg.code = static_cast<uint8_t>(platform::GroupBirth + digitAt(1));
            pg.n = {0, 0, 0, digitAt(9)};
            pg.flag = digitAt(12);
            break;
        }
        moveTo(from_ + shape->length);
        return true;
    }

    // Drops the commas before pos, where the next field starts.
    [[gnu::always_inline]] void moveTo(int pos)
    {
        int k = pos - base_;
        if (k >= 64) {
            low_ = high_;
            high_ = 0;
            base_ += 64;
            k -= 64;
        }
        low_ = k >= 64 ? 0 : low_ & ~uint64_t(0) << k;
        from_ = pos;
    }

    // The next comma: the end of the field that starts at from_.
    [[gnu::always_inline]] int nextComma()
    {
        if (low_ == 0) {
            low_ = high_;
            high_ = 0;
            base_ += 64;
        }
        const int at = base_ + std::countr_zero(low_);
        low_ &= low_ - 1;
        return at;
    }

public:
    // The group's fields, for readGroup; a field of another shape marks the
    // line as one for the general reader.
    [[gnu::always_inline]] QByteArrayView field()
    {
        const int from = from_;
        const int end = nextComma();
        from_ = end + 1;
        return QByteArrayView(p_ + from, end - from);
    }

    [[gnu::always_inline]] void skip(int fields)
    {
        int end = 0;
        for (int i = 0; i < fields; ++i)
            end = nextComma();
        from_ = end + 1;
    }

    [[gnu::always_inline]] uint8_t byte()
    {
        int v;
        bad_ |= !plainDigits(field(), v) || v > 255;
        return static_cast<uint8_t>(v);
    }

    [[gnu::always_inline]] int16_t date()
    {
        int16_t v;
        bad_ |= !plainDateField(field(), v);
        return v;
    }

    [[gnu::always_inline]] double flag()
    {
        int v;
        bad_ |= !plainDigits(field(), v);
        return v;
    }

private:
    const char *const p_;
    const int size_;
    uint64_t low_, high_; // the commas not yet taken: bit i of low_ is byte base_ + i
    int base_ = 0;
    int from_ = 0;
    bool bad_ = false;
};
#endif

} // namespace

void ReadRecordLine(QByteArrayView line, ParsedLine &out)
{
#if defined(__SSE2__)
    if (PlainLine::read(line, out))
        return;
#endif
    ReadRecordLineSplit(line, out);
}

void ReadRecordLineSplit(QByteArrayView line, ParsedLine &out)
{
    // Only what applying a group reads of its code is filled in, so a
    // reused record needs no clearing beyond its head.
    out.accepted = false;
    out.groups = 0;
    out.failedGroup = -1;
    out.failure = 0;
    // A longer line is no record; refused here, its field places always fit
    // the 32 bits kept for them, whoever calls.
    if (line.size() > kMaxRecordLine)
        return;
    // Split at every comma; the line holds G groups of 8 fields, each field
    // ended by a comma, so there are 8·G commas and the last item is empty.
    // Only where the commas stand is kept: field i runs up to comma i.
    // Room for the kept commas and one more block's worth: a block's places
    // are written eight at a time before its count is known to be kept. A
    // comma taken to stand before the line starts the first field as the
    // others start.
    constexpr qsizetype kKept = kMaxGroups * kFields;
    int32_t commaAt[1 + kKept + kBlock];
    commaAt[0] = -1;
    int32_t *const ends = commaAt + 1;
    qsizetype commas = 0;
    const char *p = line.data();
    const qsizetype size = line.size();
    for (qsizetype at = 0; at < size; at += kBlock) {
        uint64_t mask = commaMask(p, at, size);
        const int n = bitCount(mask);
        if (commas <= kKept) {
            // The places of the block's commas, eight at a time without a
            // branch for each: a place past the block's last comma is
            // written but never counted.
            int32_t *out = ends + commas;
            const auto base = static_cast<int32_t>(at);
            for (int i = 0; i < n; i += 8) {
#pragma GCC unroll 8
                for (int j = 0; j < 8; ++j) {
                    out[i + j] = base + lowestBit(mask);
                    mask &= mask - 1;
                }
            }
        }
        commas += n;
    }
    if (commas == 0 || commas % kFields != 0)
        return;
    out.accepted = true;
    const qsizetype groups = commas / kFields;
    if (groups > kMaxGroups) {
        out.failedGroup = 0;
        out.failure = platform::err::Subscript;
        return;
    }
    out.groups = static_cast<int8_t>(groups);
    for (qsizetype g = 0; g < groups; ++g) {
        SplitFields fields{p, ends, g * kFields};
        try {
            readGroup(fields, out.group[g], p);
        } catch (const RuntimeError &e) {
            out.failedGroup = static_cast<int8_t>(g);
            out.failure = e.number();
            return;
        }
    }
}

bool ReadAlike(const ParsedLine &a, const ParsedLine &b)
{
    if (a.accepted != b.accepted || a.groups != b.groups || a.failedGroup != b.failedGroup || a.failure != b.failure)
        return false;
    const int applied = !a.accepted ? 0 : a.failedGroup >= 0 ? a.failedGroup : a.groups;
    for (int g = 0; g < applied; ++g) {
        const ParsedGroup &x = a.group[g];
        const ParsedGroup &y = b.group[g];
        const bool name = x.nameFrom == y.nameFrom && x.nameLength == y.nameLength;
        const bool dates = x.n == y.n;
        bool same = x.code == y.code;
        switch (x.code) {
        case platform::GroupKind:
        case platform::GroupWeeks:
            same = same && x.b == y.b;
            break;
        case platform::GroupPersonName:
            same = same && name;
            break;
        case platform::GroupEventName:
            same = same && name && x.b[0] == y.b[0];
            break;
        case platform::GroupBirth:
        case platform::GroupDeath:
        case platform::GroupWedding:
            same = same && dates && std::bit_cast<uint64_t>(x.flag) == std::bit_cast<uint64_t>(y.flag);
            break;
        case platform::GroupEventDate:
            same = same && dates && x.weekday == y.weekday;
            break;
        case platform::GroupShift:
            same = same && dates;
            break;
        default:
            break;
        }
        if (!same)
            return false;
    }
    return true;
}

bool ApplyRecordLine(RunState &st, const ParsedLine &line, QByteArrayView text)
{
    if (!line.accepted)
        return false;
    st.Masks = {};
    // The groups in order up to the one that failed to read, whose error is
    // raised there.
    const int applied = line.failedGroup >= 0 ? line.failedGroup : line.groups;
    for (int g = 0; g < applied; ++g) {
        const ParsedGroup &pg = line.group[g];
        switch (pg.code) {
        case platform::GroupKind:
            st.Category = pg.b[0];
            for (int i = 0; i < 4; ++i)
                st.Masks[i] = pg.b[1 + i];
            break;
        case platform::GroupPersonName:
            setName(st, text.sliced(pg.nameFrom, pg.nameLength));
            st.RuleKind = 1;
            break;
        case platform::GroupBirth:
        case platform::GroupDeath:
        case platform::GroupWedding: {
            DateSlot &s = st.DateSlots[pg.code - platform::GroupBirth];
            s.Year = pg.n[0];
            s.Month = pg.n[1];
            s.Day = pg.n[2];
            s.Notice = pg.n[3];
            // The flags the editor writes, 0 and 1, need no rounding.
            const uint8_t mask = st.Masks[pg.code - platform::GroupBirth];
            s.Active = pg.flag == 1 ? mask : pg.flag == 0 ? 0 : platform::NumText::ToInt16(mask * pg.flag);
            break;
        }
        case platform::GroupEventName:
            setName(st, text.sliced(pg.nameFrom, pg.nameLength));
            st.RuleKind = pg.b[0];
            break;
        case platform::GroupEventDate: {
            DateSlot &s = st.DateSlots[0];
            s.Year = pg.n[0];
            s.Month = pg.n[1];
            s.Day = pg.n[2];
            s.Notice = pg.n[3];
            if (pg.weekday >= 0)
                st.RuleWeekday = static_cast<uint8_t>(pg.weekday);
            s.Active = st.Masks[3];
            st.DateSlots[1].Active = 0;
            st.DateSlots[2].Active = 0;
            break;
        }
        case platform::GroupShift:
            for (int i = 0; i < 3; ++i)
                st.ShiftRule[i] = pg.n[i];
            st.ShiftRule[3] = platform::sub16(platform::mul16(pg.n[3], 2), 1);
            st.EndOfMonth = st.DateSlots[0].Day == 31 ? 1 : 0;
            break;
        case platform::GroupWeeks:
            for (int i = 0; i < 5; ++i)
                st.WeekFlags[i] = pg.b[i];
            st.MonthFixed = platform::fit<uint8_t>(st.DateSlots[0].Month);
            break;
        default:
            break;
        }
    }
    if (line.failedGroup >= 0)
        throw RuntimeError(line.failure);
    return true;
}

void KeepEntryName(RunState &st)
{
    if (st.EntryText.isNull() || st.EntryText.data() == st.EntryBytes.data())
        return; // no name yet, or already kept
    st.EntryBytes.assign(st.EntryText.data(), static_cast<size_t>(st.EntryText.size()));
    st.EntryText = QByteArrayView(st.EntryBytes.data(), st.EntryText.size());
}

namespace {

// Keeps the record's name when the text it was applied from is done with,
// by any way out.
struct NameKeeper {
    RunState &st;
    ~NameKeeper() { KeepEntryName(st); }
};

} // namespace

bool ParseRecordLine(RunState &st, QByteArrayView line)
{
    const NameKeeper keep{st};
    ParsedLine parsed;
    ReadRecordLine(line, parsed);
    return ApplyRecordLine(st, parsed, line);
}

void NoteMissed(RunState &st, int32_t d)
{
    if (st.ScanNumber == 1 && st.PrevStartDay < d && d < st.RunDayNumber)
        st.MissedCount = platform::add32(st.MissedCount, 1);
}

namespace {

// The line of a hit: a person's yearly dates and memorial days as person
// lines, everything else as event lines.
void addLine(RunState &st, int k, bool personLine, const M2Koyomi::Found &f)
{
    if (!f.hit)
        return;
    if (personLine)
        M3Hyouji::AddPersonLine(st, f.days, f.years, k, f.extra);
    else
        M3Hyouji::AddEventLine(st, f.days);
}

} // namespace

void DispatchRecord(RunState &st)
{
    for (int k = 0; k < 3; ++k) {
        if (st.DateSlots[k].Active <= 5)
            continue;
        if (st.ScanNumber == 1)
            st.RecordCount = platform::add32(st.RecordCount, 1);
        M2Koyomi::Found f;
        bool personLine = false;
        switch (st.RuleKind) {
        case 0: f = M2Koyomi::MatchOneDate(st, k); break;
        case 1: {
            if (const M2Koyomi::MemorialDays memorial = M2Koyomi::MatchMemorialDays(st, k)) {
                for (const M2Koyomi::Found &day : *memorial) {
                    addLine(st, k, true, day);
                    NoteMissed(st, day.last);
                }
            }
            const std::optional<M2Koyomi::Found> farOff = M2Koyomi::YearlyFarOff(st, k);
            f = farOff ? *farOff : M2Koyomi::MatchYearly(st, k);
            personLine = st.Category == 0;
            break;
        }
        case 2:
            f = M2Koyomi::MatchMonthly(st, k);
            // The record keeps the run date's month length as the day of a
            // month-end event, as later lines of the file have always seen it.
            if (st.EndOfMonth == 1)
                st.DateSlots[k].Day = M1Kihon::DaysInMonth(st.RunYear, st.RunMonth);
            break;
        case 3: f = M2Koyomi::MatchNthWeekday(st, k); break;
        default: continue; // no matcher for this rule
        }
        addLine(st, k, personLine, f);
        NoteMissed(st, f.last);
    }
}

QString ScanErrorMessage(int number, const QString &description, const QString &file, const QString &line)
{
    const QStringList lines{
        QStringLiteral("データを読込中にエラーが発生しました。"),
        QString(),
        QStringLiteral("エラー番号　") + QString::number(number),
        QStringLiteral("エラー内容　") + description,
        QStringLiteral("発生場所　　ヨミカネ(a01)"),
        QString(),
        QStringLiteral("ファイル名 ") + file,
        QStringLiteral("データ内容 ") + line,
        QString(),
        QStringLiteral("データの内容を確認して下さい。"),
        QStringLiteral("このエラーが回避出来ない時には、作者に連絡してください。"),
        QStringLiteral("強制終了します。"),
        QString(),
    };
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

std::optional<QString> ScanDataFiles(RunState &st)
{
    return ScanDataFiles(st, ScanPipeline::Options{});
}

std::optional<QString> ScanDataFiles(RunState &st, const ScanPipeline::Options &options, ScanPipeline::Stats *stats)
{
    try {
        st.ScanNumber = platform::add16(st.ScanNumber, 1);
    } catch (const RuntimeError &e) {
        return ScanErrorMessage(e.number(), e.description(), st.CurFile, QString());
    }
    if (st.DataFiles.isEmpty())
        return std::nullopt;

    // Leaving this function by any way stops the reader stage and waits for it.
    ScanPipeline::Reader reader(st.AppDir, st.DataFiles, options);
    for (;;) {
        ScanPipeline::Batch &batch = reader.next();
        // The next call fills the batch again.
        const NameKeeper keep{st};
        if (stats)
            stats->largestBatch = std::max(stats->largestBatch, batch.used);
        for (std::size_t i = 0; i < batch.used; ++i) {
            const ScanPipeline::Item &item = batch.items[i];
            const QByteArrayView text = batch.textOf(item);
            auto message = [&](int number, const QString &description) {
                return ScanErrorMessage(number, description, st.CurFile,
                                        item.kind == ScanPipeline::Item::Line ? platform::AnsiText::Decode(text)
                                                                              : QString());
            };
            try {
                if (i % ScanPipeline::kChunkItems == 0)
                    batch.readChunk(i / ScanPipeline::kChunkItems);
                if (item.kind == ScanPipeline::Item::File) {
                    st.CurFile = batch.names[item.name];
                    if (item.dataFile && st.ScanNumber == 1)
                        st.FileCount = platform::add16(st.FileCount, 1);
                } else if (ApplyRecordLine(st, batch.parsed[i], text)) {
                    DispatchRecord(st);
                }
            } catch (const RuntimeError &e) {
                return message(e.number(), e.description());
            } catch (...) {
                // Memory that ran out, or any other failure: the same message.
                const int number = platform::CurrentErrorNumber();
                return message(number, RuntimeError::describe(number));
            }
        }
        // An error that stopped the reader: opening or reading a file,
        // memory, an endless line.
        if (batch.failure != 0)
            return ScanErrorMessage(batch.failure, RuntimeError::describe(batch.failure), st.CurFile, QString());
        if (batch.last)
            return std::nullopt;
    }
}

} // namespace M4Fairu
