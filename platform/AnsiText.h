#pragma once
// Text files in the Japanese ANSI code page (Shift_JIS, code page 932).
// A line ends at CR or at CR LF; a lone LF does not end a line and stays in
// it. Lines are written with CR LF.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringView>

namespace platform::AnsiText {

QString Decode(QByteArrayView bytes);
// A character with no code page 932 form is written as "?".
QByteArray Encode(QStringView text);
// The most bytes the form of a text of so many characters can take.
qsizetype MaxEncodedSize(qsizetype characters);
// Writes the text's form, as Encode gives it, at `out`, which has room for
// MaxEncodedSize bytes, and returns the end of what it wrote; `whole` tells
// whether every character had a form.
char *EncodeTo(char *out, QStringView text, bool &whole);
// Whether every character of the text has a code page 932 form.
bool CanEncode(QStringView text);
// The first character of the text (a surrogate pair counting as one) that
// has no code page 932 form; empty when every one has.
QStringView FirstUnencodable(QStringView text);
// Columns in a fixed-pitch font: two for a character that is double-byte in
// code page 932, one for any other; that is the length of the encoded form.
int DisplayWidth(QStringView text);

// How much of a file a reader takes; -1 for no bound. A file of more than
// `file` bytes is refused with error 75, at once or, when it grows while it
// is read, where it passes that size; with that bound only a file is read,
// and a pipe or a device, which has no size to keep to, is refused at once
// with error 75 too. A line of more than `line` bytes is never held (see
// LineReader::setLineLimit).
struct Bounds {
    qsizetype file = -1;
    qsizetype line = -1;
};

// Reads a file line by line without holding it: each line is a view into
// the reader's buffer, valid until the next call of next(), or for as long
// as a copy of buffer() is held.
class LineReader {
public:
    // Opens the file; error 53 when it does not exist, 75 when it cannot be
    // read or is not within the bounds.
    explicit LineReader(const QString &path, Bounds bounds = Bounds());
    // The next line; false at the end of the file. A failing read is not the
    // end of the file: it raises error 57.
    bool next(QByteArrayView &line);
    // Lines longer than `bytes` are never held: next() gives such a line as
    // an empty line and reads past its rest, however long, when it is called
    // again. A source that is no file (a device, a pipe) may never end a
    // line: there a line that runs on for more than kGiveUp times the limit
    // raises error 59 instead of being read past for ever.
    void setLineLimit(qsizetype bytes);
    static constexpr qsizetype kGiveUp = 64;
    // The buffer the lines given since the last read from the file stand
    // in. While a copy of it is held, those lines stay where they are: the
    // reader goes on in a buffer of its own in place of moving them.
    const QByteArray &buffer() const { return buf_; }

private:
    bool fill();
    [[noreturn]] void refuseSize() const;
    void skipRestOfLine();

    QFile file_;
    QByteArray buf_;
    qsizetype pos_ = 0;
    qsizetype end_ = 0;
    qsizetype limit_ = -1;  // no limit
    qsizetype fileLimit_ = -1;
    qsizetype read_ = 0;    // bytes read from the file
    qsizetype skipped_ = 0; // bytes of an over-long line already passed
    bool skipping_ = false; // the rest of an over-long line is still to be read past
    bool eof_ = false;
    bool hasEnd_ = true;    // a file, not a device or a pipe
};

// All lines of a file, decoded.
QStringList ReadLines(const QString &path);

// Writes the lines, each followed by CR LF, so that the file is either
// wholly replaced or left as it was (ReplaceFile, with its run-time errors:
// 61 disk full, 70 not writable, 76 no such folder, 75 a bad path).
void SaveLines(const QString &path, const QList<QByteArray> &lines);

} // namespace platform::AnsiText
