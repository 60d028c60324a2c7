#include "AnsiText.h"
#include "AtomicFile.h"
#include "FileName.h"
#include "RuntimeError.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>
#include <unistd.h>

namespace platform::AnsiText {

namespace {
constexpr const char *kCodec = "Shift_JIS";
constexpr qsizetype kChunk = 1 << 16;
} // namespace

QString Decode(QByteArrayView bytes)
{
    QStringDecoder dec(kCodec, QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

QByteArray Encode(QStringView text)
{
    QStringEncoder enc(kCodec, QStringConverter::Flag::Stateless);
    QByteArray out = enc.encode(text);
    if (!enc.hasError())
        return out;
    // Character by character, so that only the ones with no form become "?".
    out.clear();
    for (qsizetype i = 0; i < text.size();) {
        qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one(kCodec, QStringConverter::Flag::Stateless);
        QByteArray b = one.encode(text.mid(i, n));
        out += one.hasError() ? QByteArray("?") : b;
        i += n;
    }
    return out;
}

bool CanEncode(QStringView text)
{
    QStringEncoder enc(kCodec, QStringConverter::Flag::Stateless);
    const QByteArray encoded = enc.encode(text);
    Q_UNUSED(encoded);
    return !enc.hasError();
}

int DisplayWidth(QStringView text)
{
    // Plain ASCII is one column a character; only other text needs encoding.
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return static_cast<int>(text.size());
    return static_cast<int>(Encode(text).size());
}

LineReader::LineReader(const QString &path)
{
    // Opened by the name's bytes on the disk, which need not be UTF-8.
    const int fd = FileName::OpenForReading(path);
    if (!file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw RuntimeError(err::PathFileAccess);
    }
    buf_.resize(kChunk);
}

void LineReader::setLineLimit(qsizetype bytes)
{
    limit_ = bytes;
}

bool LineReader::fill()
{
    // Keep the unread tail at the front, then read behind it.
    qsizetype keep = end_ - pos_;
    if (keep > 0 && pos_ > 0)
        std::memmove(buf_.data(), buf_.data() + pos_, static_cast<size_t>(keep));
    pos_ = 0;
    end_ = keep;
    if (end_ == buf_.size())
        buf_.resize(buf_.size() * 2); // a line longer than the buffer
    qint64 got = file_.read(buf_.data() + end_, buf_.size() - end_);
    // A failing read would otherwise pass for the end of the file and the
    // rest of the file would go unread without a word.
    if (got < 0)
        throw RuntimeError(err::DeviceIO);
    if (got == 0) {
        eof_ = true;
        return false;
    }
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
        if (skipped_ / kGiveUp > limit_)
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
