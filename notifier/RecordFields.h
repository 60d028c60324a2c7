#pragma once
// The pieces both readers of a record line are built from: a field read as
// a number of its width, the commas of a line found a block at a time, and
// a group read field by field. They sit in the readers' hot loops and are
// inlined there, so they live here, in a header, and not behind a call.

#include "AnsiText.h"
#include "DataText.h"
#include "NumText.h"
#include "RecordLine.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace M4Fairu::fields {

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
inline int weekdayOf(QByteArrayView f, const std::array<uint16_t, 7> &kanji)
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

inline const std::array<uint16_t, 7> &weekdayKanji()
{
    static const std::array<uint16_t, 7> kanji = [] {
        const QByteArray bytes = platform::AnsiText::Encode(platform::kWeekdayKanji);
        std::array<uint16_t, 7> codes{};
        std::memcpy(codes.data(), bytes.constData(), sizeof codes);
        return codes;
    }();
    return kanji;
}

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

} // namespace M4Fairu::fields
