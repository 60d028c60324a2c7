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
// Whether every character of the text has a code page 932 form.
bool CanEncode(QStringView text);
// Columns in a fixed-pitch font: two for a character that is double-byte in
// code page 932, one for any other; that is the length of the encoded form.
int DisplayWidth(QStringView text);

// Reads a file line by line without holding it: each line is a view into
// the reader's buffer, valid until the next call of next().
class LineReader {
public:
    // Opens the file; error 53 when it does not exist, 75 when it cannot be read.
    explicit LineReader(const QString &path);
    bool next(QByteArrayView &line);

private:
    bool fill();

    QFile file_;
    QByteArray buf_;
    qsizetype pos_ = 0;
    qsizetype end_ = 0;
    bool eof_ = false;
};

// All lines of a file, decoded.
QStringList ReadLines(const QString &path);

// Writes the lines, each followed by CR LF, so that the file is either
// wholly replaced or left as it was (ReplaceFile, with its run-time errors:
// 61 disk full, 70 not writable, 76 no such folder, 75 a bad path).
void SaveLines(const QString &path, const QList<QByteArray> &lines);

} // namespace platform::AnsiText
