#include "AnsiText.h"
#include "AtomicFile.h"
#include "FileName.h"
#include "RuntimeError.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::AnsiText {

namespace {
constexpr const char *kCodec = "Shift_JIS";
constexpr qsizetype kChunk = 1 << 16;

// A character whose form is its own code, one byte: ASCII, but for three
// control characters the converter maps to each other (U+001A to 0x7F,
// U+001C to 0x1A, U+007F to 0x1C). Such text needs no converter, which most
// fields of a data file (numbers, codes) are.
bool isPlain(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 && u != 0x1A && u != 0x1C && u != 0x7F;
}

bool isPlain(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isPlain(c); });
}
} // namespace

QString Decode(QByteArrayView bytes)
{
    // One decoder a thread, made once: making one costs more than decoding a
    // line, and a stateless decoder starts every call afresh.
    thread_local QStringDecoder dec(kCodec, QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

namespace {

// One encoder a thread, made once and used again as long as it met no
// character without a form: the converter keeps that mark for good, so an
// encoder that met one is dropped and the next use makes a new one.
thread_local std::optional<QStringEncoder> encoder;

QStringEncoder &threadEncoder()
{
    if (!encoder)
        encoder.emplace(kCodec, QStringConverter::Flag::Stateless);
    return *encoder;
}

// Writes the form of the text at `out` and returns its end; nullptr when a
// character has no form.
char *encodeWhole(char *out, QStringView text)
{
    QStringEncoder &enc = threadEncoder();
    char *end = enc.appendToBuffer(out, text);
    if (!enc.hasError())
        return end;
    encoder.reset();
    return nullptr;
}

} // namespace

qsizetype MaxEncodedSize(qsizetype characters)
{
    // The converter's room for one character, taken for every character.
    static const qsizetype perCharacter = QStringEncoder(kCodec).requiredSpace(1);
    return characters * perCharacter;
}

char *EncodeTo(char *out, QStringView text, bool &whole)
{
    whole = true;
    // Plain text is copied as it is, in one pass that stops at the first
    // character of any other kind.
    char *d = out;
    for (QChar c : text) {
        if (!isPlain(c))
            break;
        *d++ = static_cast<char>(c.unicode());
    }
    if (d - out == text.size())
        return d;
    if (char *end = encodeWhole(out, text))
        return end;
    whole = false;
    // Character by character, so that only the ones with no form become "?".
    d = out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        if (char *end = encodeWhole(d, text.mid(i, n)))
            d = end;
        else
            *d++ = '?';
        i += n;
    }
    return d;
}

QByteArray Encode(QStringView text)
{
    QByteArray out(MaxEncodedSize(text.size()), Qt::Uninitialized);
    bool whole = true;
    out.resize(EncodeTo(out.data(), text, whole) - out.constData());
    // Room was made for the widest form of every character: a text that is
    // kept keeps only its bytes.
    out.squeeze();
    return out;
}

bool CanEncode(QStringView text)
{
    if (isPlain(text))
        return true;
    QByteArray scratch(MaxEncodedSize(text.size()), Qt::Uninitialized);
    return encodeWhole(scratch.data(), text) != nullptr;
}

QStringView FirstUnencodable(QStringView text)
{
    if (CanEncode(text))
        return {};
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView one = text.mid(i, n);
        if (!CanEncode(one))
            return one;
        i += n;
    }
    return {};
}

namespace {

// The columns of one character other than a surrogate: the length of its
// encoded form, found once and kept (0 while not known yet).
int charWidth(char16_t c)
{
    static std::atomic<uint8_t> widths[0x10000];
    uint8_t w = widths[c].load(std::memory_order_relaxed);
    if (w == 0) {
        w = static_cast<uint8_t>(Encode(QStringView(&c, 1)).size());
        widths[c].store(w, std::memory_order_relaxed);
    }
    return w;
}

} // namespace

int DisplayWidth(QStringView text)
{
    // The code page encodes character by character, so a text is as wide
    // as its characters together; a surrogate pair is encoded as a whole.
    int width = 0;
    for (QChar c : text) {
        if (c.isSurrogate())
            return static_cast<int>(Encode(text).size());
        width += isPlain(c) ? 1 : charWidth(c.unicode());
    }
    return width;
}

LineReader::LineReader(const QString &path, Bounds bounds)
    : limit_(bounds.line), fileLimit_(bounds.file)
{
    // Opened by the name's bytes on the disk, which need not be UTF-8.
    const int fd = FileName::OpenForReading(path);
    struct stat st;
    hasEnd_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw RuntimeError(err::PathFileAccess);
    }
    if (fileLimit_ >= 0) {
        if (!hasEnd_)
            FileName::RefuseNotAFile(path, QStringLiteral("開けません"));
        if (st.st_size > fileLimit_)
            refuseSize();
    }
    buf_.resize(kChunk);
}

void LineReader::refuseSize() const
{
    constexpr qsizetype mb = 1024 * 1024;
    const QString most = fileLimit_ % mb == 0 ? QStringLiteral("%1 MB").arg(fileLimit_ / mb)
                                              : QStringLiteral("%1 バイト").arg(fileLimit_);
    throw RuntimeError(err::PathFileAccess, QStringLiteral("ファイルが大きすぎるため、開けません（%1まで）。").arg(most));
}

void LineReader::setLineLimit(qsizetype bytes)
{
    limit_ = bytes;
}

bool LineReader::fill()
{
    // Keep the unread tail at the front, then read behind it; a line longer
    // than the buffer doubles it.
    const qsizetype keep = end_ - pos_;
    if (!buf_.isDetached()) {
        // Someone holds the lines given so far: the tail goes to a buffer of
        // its own, of the first size again unless the tail needs more.
        QByteArray next(std::max(kChunk, 2 * keep), Qt::Uninitialized);
        std::memcpy(next.data(), buf_.constData() + pos_, static_cast<size_t>(keep));
        buf_ = std::move(next);
    } else {
        // Whoever held it (another thread, maybe) is done with it.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (keep > 0 && pos_ > 0)
            std::memmove(buf_.data(), buf_.data() + pos_, static_cast<size_t>(keep));
        if (keep == buf_.size())
            buf_.resize(buf_.size() * 2); // a line longer than the buffer
    }
    pos_ = 0;
    end_ = keep;
    qint64 got = file_.read(buf_.data() + end_, buf_.size() - end_);
    // A failing read would otherwise pass for the end of the file and the
    // rest of the file would go unread without a word.
    if (got < 0)
        throw RuntimeError(err::DeviceIO);
    if (got == 0) {
        eof_ = true;
        return false;
    }
    read_ += got;
    if (fileLimit_ >= 0 && read_ > fileLimit_)
        refuseSize();
    end_ += got;
    return true;
}

void LineReader::skipRestOfLine()
{
    skipping_ = false;
    for (;;) {
        const char *base = buf_.constData();
        const void *cr = std::memchr(base + pos_, '\r', static_cast<size_t>(end_ - pos_));
        if (cr) {
            const qsizetype at = static_cast<const char *>(cr) - base;
            if (at + 1 < end_ || eof_) {
                pos_ = at + 1;
                if (pos_ < end_ && base[pos_] == '\n')
                    ++pos_;
                return;
            }
            // The CR is the last byte read: it stays until the next byte shows.
            skipped_ += at - pos_;
            pos_ = at;
        } else {
            skipped_ += end_ - pos_;
            pos_ = end_;
            if (eof_)
                return;
        }
        if (!hasEnd_ && skipped_ / kGiveUp > limit_)
            throw RuntimeError(err::BadRecordLength);
        fill();
    }
}

bool LineReader::next(QByteArrayView &line)
{
    if (skipping_)
        skipRestOfLine();
    const auto limited = [&](qsizetype from, qsizetype size) {
        return limit_ >= 0 && size > limit_ ? QByteArrayView() : QByteArrayView(buf_.constData() + from, size);
    };
    qsizetype scanned = 0; // bytes of the current line already searched
    for (;;) {
        const char *base = buf_.constData();
        const void *cr = std::memchr(base + pos_ + scanned, '\r',
                                     static_cast<size_t>(end_ - pos_ - scanned));
        if (cr) {
            qsizetype at = static_cast<const char *>(cr) - base;
            if (at + 1 < end_ || eof_) {
                line = limited(pos_, at - pos_);
                pos_ = at + 1;
                if (pos_ < end_ && base[pos_] == '\n')
                    ++pos_;
                return true;
            }
            // The CR is the last byte read: whether an LF follows is unknown yet.
            scanned = at - pos_;
        } else {
            if (eof_) {
                if (pos_ >= end_)
                    return false;
                line = limited(pos_, end_ - pos_);
                pos_ = end_;
                return true;
            }
            scanned = end_ - pos_;
        }
        if (limit_ >= 0 && scanned > limit_) {
            // Over-long: what is held of it goes now (all but a last CR,
            // whose LF may still follow), the rest on the next call.
            skipped_ = scanned;
            pos_ += scanned;
            skipping_ = true;
            line = QByteArrayView();
            return true;
        }
        fill();
    }
}

QStringList ReadLines(const QString &path)
{
    LineReader reader(path);
    QStringList lines;
    QByteArrayView line;
    while (reader.next(line))
        lines.append(Decode(line));
    return lines;
}

void SaveLines(const QString &path, const QList<QByteArray> &lines)
{
    qsizetype size = 0;
    for (const QByteArray &l : lines)
        size += l.size() + 2;
    QByteArray text;
    text.reserve(size);
    for (const QByteArray &l : lines)
        text.append(l).append("\r\n", 2);
    ReplaceFile(path, text);
}

} // namespace platform::AnsiText
