#include "PlainLine.h"

#include "DataText.h"
#include "RecordFields.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace M4Fairu {

using namespace fields;

namespace {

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
            fields::readGroup(*this, pg, p_);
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

} // namespace M4Fairu
