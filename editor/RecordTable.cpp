// The packed records. A record is its codes (Codes bytes) and the masks of
// date rows 0 to 3 (4 bytes), then its texts: the list line, the name, the
// six items of each date row and the weekday. A text is its length in a
// variable number of bytes, seven bits each, the lowest bit telling UTF-8
// (0) from UTF-16 (1), then its bytes.

#include "RecordStore.h"

#include "RuntimeError.h"

#include <cstring>
#include <limits>

namespace editor {

namespace {

// Packs each record into one shared byte buffer and keeps only the offset where it starts, so a
// lookup goes from index to offset to a cursor that decodes texts in sequence. Texts have no index
// of their own: reaching one means stepping over those before it, which ties the reading order to
// the order in which append writes. Appending, joining and truncating must keep buffer and offsets
// in step.
constexpr int MaskBytes = 4;
constexpr int HeadBytes = Codes + MaskBytes;

bool isHigh(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLow(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// The UTF-8 size of a text, or -1 when it holds a lone surrogate.
qsizetype utf8Size(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (isHigh(c) && i + 1 < text.size() && isLow(text[i + 1].unicode())) {
            n += 4;
            ++i;
        } else if (isHigh(c) || isLow(c))
            return -1;
        else
            n += 3;
    }
    return n;
}

// Relies on utf8Size having accepted the text: a high surrogate here takes the following unit
// without checking that it exists or is a low one.
void putUtf8(std::vector<char> &out, QStringView text)
{
    const auto put = [&](uint32_t b) { out.push_back(static_cast<char>(b)); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uint32_t c = text[i].unicode();
        if (c < 0x80) {
            put(c);
        } else if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
        } else if (isHigh(static_cast<char16_t>(c))) {
            // For D83D DE00 this gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
            const uint32_t u = 0x10000 + ((c - 0xD800) << 10) + (text[++i].unicode() - 0xDC00);
            put(0xF0 | (u >> 18));
            put(0x80 | ((u >> 12) & 0x3F));
            put(0x80 | ((u >> 6) & 0x3F));
            put(0x80 | (u & 0x3F));
        } else {
            put(0xE0 | (c >> 12));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
}

// Low seven bits go first, and a set top bit means more follow: 300, the value for a UTF-8 text of
// 150 bytes, becomes AC 02.
void putLength(std::vector<char> &out, uint64_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<char>(0x80 | (v & 0x7F)));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

void putText(std::vector<char> &out, QStringView text)
{
    // A lone surrogate has no valid UTF-8 form and would not survive the round trip, so such a
    // text is stored as its raw UTF-16 units.
    const qsizetype utf8 = utf8Size(text);
    if (utf8 >= 0) {
        putLength(out, static_cast<uint64_t>(utf8) << 1);
        putUtf8(out, text);
        return;
    }
    // Here the length counts 16-bit units, not bytes, which is why readers double it.
    putLength(out, (static_cast<uint64_t>(text.size()) << 1) | 1);
    const auto *bytes = reinterpret_cast<const char *>(text.utf16());
    out.insert(out.end(), bytes, bytes + text.size() * 2);
}

// Reads the text at p and moves p past it.
class TextCursor {
public:
    explicit TextCursor(const char *p) : p_(p) {}

    QString next()
    {
        const auto [n, utf16] = head();
        const char *text = p_;
        p_ += utf16 ? n * 2 : n;
        // An empty text comes back as a null QString, whether or not it was null when packed.
        if (n == 0)
            return QString();
        if (!utf16)
            return QString::fromUtf8(text, static_cast<qsizetype>(n));
        QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
        // Copied bytewise because a packed text can begin at an odd address, unsuitable for
        // reading char16_t directly.
        std::memcpy(s.data(), text, n * 2);
        return s;
    }
    void skip()
    {
        const auto [n, utf16] = head();
        p_ += utf16 ? n * 2 : n;
    }

private:
    // The cursor must stand on a length written by putLength; no end of buffer is known here to
    // stop a misplaced one.
    std::pair<uint64_t, bool> head()
    {
        uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
            // Unsigned, since with a signed char a continuation byte would be negative and end the
            // loop at once.
            const auto b = static_cast<unsigned char>(*p_++);
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (b < 0x80)
                break;
        }
        return {v >> 1, (v & 1) != 0};
    }

    const char *p_;
};

} // namespace

void RecordTable::reserve(int32_t records, qsizetype bytes)
{
    starts_.reserve(static_cast<size_t>(records));
    bytes_.reserve(static_cast<size_t>(bytes));
}

void RecordTable::append(const RecordData &d, const RecordMasks &filled, const QString &line)
{
    const size_t start = bytes_.size();
    // Offsets are held in 32 bits, so a record whose start would not fit is refused before
    // anything is written.
    if (start > std::numeric_limits<uint32_t>::max())
        throw platform::RuntimeError(platform::err::OutOfMemory);
    bytes_.insert(bytes_.end(), d.codes.begin(), d.codes.end());
    bytes_.insert(bytes_.end(), filled.begin(), filled.begin() + MaskBytes);
    putText(bytes_, line);
    putText(bytes_, d.name);
    for (const DateRow &row : d.dates)
        for (const QString &item : row)
            putText(bytes_, item);
    putText(bytes_, d.weekday);
    starts_.push_back(static_cast<uint32_t>(start));
}

void RecordTable::append(const RecordTable &other)
{
    const size_t base = bytes_.size();
    if (base + other.bytes_.size() > std::numeric_limits<uint32_t>::max())
        throw platform::RuntimeError(platform::err::OutOfMemory);
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    starts_.reserve(starts_.size() + other.starts_.size());
    // Offsets are shifted by the bytes already present: with base 1000, starts 0 and 90 become
    // 1000 and 1090.
    for (uint32_t start : other.starts_)
        starts_.push_back(static_cast<uint32_t>(base + start));
}

void RecordTable::truncate(int32_t n)
{
    if (n < 0 || n > size())
        throw platform::RuntimeError(platform::err::Subscript);
    // Index n has no offset when nothing is to be cut, so the lookup below must not be reached.
    if (n == size())
        return;
    // Must precede the shrinking of starts_, which drops the very offset read here.
    bytes_.resize(starts_[static_cast<size_t>(n)]);
    starts_.resize(static_cast<size_t>(n));
}

void RecordTable::clear()
{
    // The room goes as well: a store emptied for another file gives its
    // memory back.
    std::vector<char>().swap(bytes_);
    std::vector<uint32_t>().swap(starts_);
}

const char *RecordTable::at(int32_t r) const
{
    if (r < 0 || r >= size())
        throw platform::RuntimeError(platform::err::Subscript);
    // Points into bytes_, so it holds only until the buffer next grows or is released.
    return bytes_.data() + starts_[static_cast<size_t>(r)];
}

RecordData RecordTable::record(int32_t r) const
{
    const char *p = at(r);
    RecordData d;
    std::memcpy(d.codes.data(), p, Codes);
    TextCursor texts(p + HeadBytes);
    texts.skip(); // the list line
    d.name = texts.next();
    for (DateRow &row : d.dates)
        for (QString &item : row)
            item = texts.next();
    d.weekday = texts.next();
    return d;
}

RecordCodes RecordTable::codes(int32_t r) const
{
    RecordCodes c;
    std::memcpy(c.data(), at(r), Codes);
    return c;
}

RecordMasks RecordTable::filled(int32_t r) const
{
    // Zeroed first, so any entry beyond the packed four reads 0.
    RecordMasks m{};
    std::memcpy(m.data(), at(r) + Codes, MaskBytes);
    return m;
}

QString RecordTable::name(int32_t r) const
{
    TextCursor texts(at(r) + HeadBytes);
    texts.skip();
    return texts.next();
}

QString RecordTable::line(int32_t r) const
{
    // The list line is packed as the first text, so it is reached without skipping any other.
    return TextCursor(at(r) + HeadBytes).next();
}

} // namespace editor
