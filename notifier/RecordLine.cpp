#include "RecordLine.h"

#include "RecordFields.h"
#include "RuntimeError.h"

#include <bit>

using platform::RuntimeError;

namespace M4Fairu {

using namespace fields;

namespace {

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

} // namespace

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

} // namespace M4Fairu
