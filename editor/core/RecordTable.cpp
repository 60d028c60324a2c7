// The packed records. A record is its codes (Codes bytes) and the masks of
// date rows 0 to 3 (4 bytes), then its texts: the list line, the name, each
// date row and the weekday. A date row is one byte, then its six items when
// the byte is 1; the two rows most records hold are the byte alone: 0 when
// all six items are empty (a person has no event row, an event no person
// rows), 2 for a person's date not given, as the panes store it ("?", "?",
// "?", "0", "", "0"). A text is its length in a
// variable number of bytes, seven bits each, the lowest bit telling UTF-8
// (0) from UTF-16 (1), then its bytes.
//
// UTF-8 never uses the bytes 0xF8 to 0xFF; here they make the list lines
// short, whose columns are padded with runs of spaces and marked with a few
// full-width signs: 0xFF and a count stand for that many spaces (3 to 255),
// and 0xF8 to 0xFE for the seven signs of kSigns.

#include "RecordStore.h"

#include "RuntimeError.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace editor {

namespace {

constexpr int MaskBytes = 4;
constexpr int HeadBytes = Codes + MaskBytes;

constexpr unsigned char kSpaceRun = 0xFF;
constexpr unsigned char kFirstSign = 0xF8;
constexpr char16_t kSigns[] = {u'　', u'－', u'♪', u'【', u'】', u'生', u'曜'};
constexpr int kShortestRun = 3;
constexpr int kLongestRun = 255;

bool isHigh(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLow(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

int signOf(char16_t c)
{
    for (int i = 0; i < static_cast<int>(std::size(kSigns)); ++i)
        if (kSigns[i] == c)
            return i;
    return -1;
}

// The short UTF-8 form of a text into `out`; false (out half filled) when
// the text holds a lone surrogate, which UTF-8 cannot carry.
bool shortUtf8(QStringView text, std::vector<char> &out)
{
    const auto put = [&](uint32_t b) { out.push_back(static_cast<char>(b)); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            qsizetype n = 1;
            while (n < kLongestRun && i + n < text.size() && text[i + n] == u' ')
                ++n;
            if (n >= kShortestRun) {
                put(kSpaceRun);
                put(static_cast<uint32_t>(n));
                i += n - 1;
            } else {
                put(c);
            }
        } else if (c < 0x80) {
            put(c);
        } else if (const int sign = signOf(c); sign >= 0) {
            put(kFirstSign + static_cast<uint32_t>(sign));
        } else if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
        } else if (isHigh(c) && i + 1 < text.size() && isLow(text[i + 1].unicode())) {
            const uint32_t u = 0x10000 + ((c - 0xD800u) << 10) + (text[++i].unicode() - 0xDC00u);
            put(0xF0 | (u >> 18));
            put(0x80 | ((u >> 12) & 0x3F));
            put(0x80 | ((u >> 6) & 0x3F));
            put(0x80 | (u & 0x3F));
        } else if (isHigh(c) || isLow(c)) {
            return false;
        } else {
            put(0xE0 | (c >> 12));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    return true;
}

// The text of a short UTF-8 form.
QString fromShortUtf8(const char *bytes, qsizetype n)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    if (std::none_of(b, b + n, [](unsigned char c) { return c >= kFirstSign; }))
        return QString::fromUtf8(bytes, n);
    QVarLengthArray<char, 256> utf8;
    for (qsizetype i = 0; i < n; ++i) {
        if (b[i] == kSpaceRun) {
            utf8.insert(utf8.end(), b[++i], ' ');
        } else if (b[i] >= kFirstSign) {
            const char16_t sign = kSigns[b[i] - kFirstSign];
            utf8.append(static_cast<char>(0xE0 | (sign >> 12)));
            utf8.append(static_cast<char>(0x80 | ((sign >> 6) & 0x3F)));
            utf8.append(static_cast<char>(0x80 | (sign & 0x3F)));
        } else {
            utf8.append(bytes[i]);
        }
    }
    return QString::fromUtf8(utf8.constData(), utf8.size());
}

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
    thread_local std::vector<char> form;
    form.clear();
    if (shortUtf8(text, form)) {
        putLength(out, static_cast<uint64_t>(form.size()) << 1);
        out.insert(out.end(), form.begin(), form.end());
        return;
    }
    putLength(out, (static_cast<uint64_t>(text.size()) << 1) | 1);
    const auto *bytes = reinterpret_cast<const char *>(text.utf16());
    out.insert(out.end(), bytes, bytes + text.size() * 2);
}

enum RowForm : char { EmptyRow = 0, ItemsFollow = 1, NotGivenRow = 2 };

const DateRow &notGiven()
{
    static const DateRow row{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"),
                             QStringLiteral("0"), QString(), QStringLiteral("0")};
    return row;
}

RowForm formOf(const DateRow &row)
{
    if (std::all_of(row.begin(), row.end(), [](const QString &item) { return item.isEmpty(); }))
        return EmptyRow;
    return row == notGiven() ? NotGivenRow : ItemsFollow;
}

// Reads the texts from p on, moving p past each.
class TextCursor {
public:
    explicit TextCursor(const char *p) : p_(p) {}

    QString next()
    {
        const auto [n, utf16] = head();
        const char *text = p_;
        p_ += utf16 ? n * 2 : n;
        if (n == 0)
            return QString();
        if (!utf16)
            return fromShortUtf8(text, static_cast<qsizetype>(n));
        QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
        std::memcpy(s.data(), text, n * 2);
        return s;
    }
    void skip()
    {
        const auto [n, utf16] = head();
        p_ += utf16 ? n * 2 : n;
    }
    // A date row.
    void row(DateRow &items)
    {
        switch (*p_++) {
        case ItemsFollow:
            for (QString &item : items)
                item = next();
            break;
        case NotGivenRow: items = notGiven(); break;
        default: break;
        }
    }

private:
    std::pair<uint64_t, bool> head()
    {
        uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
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
    if (start > std::numeric_limits<uint32_t>::max())
        throw platform::RuntimeError(platform::err::OutOfMemory);
    bytes_.insert(bytes_.end(), d.codes.begin(), d.codes.end());
    bytes_.insert(bytes_.end(), filled.begin(), filled.begin() + MaskBytes);
    putText(bytes_, line);
    putText(bytes_, d.name);
    for (const DateRow &row : d.dates) {
        const RowForm form = formOf(row);
        bytes_.push_back(form);
        if (form == ItemsFollow)
            for (const QString &item : row)
                putText(bytes_, item);
    }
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
    for (uint32_t start : other.starts_)
        starts_.push_back(static_cast<uint32_t>(base + start));
}

void RecordTable::truncate(int32_t n)
{
    if (n < 0 || n > size())
        throw platform::RuntimeError(platform::err::Subscript);
    if (n == size())
        return;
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
        texts.row(row);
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
    return TextCursor(at(r) + HeadBytes).next();
}

} // namespace editor
