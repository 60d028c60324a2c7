#pragma once
// Writing a file so that a failure never leaves a half-written or lost file:
// the contents go whole to a new file beside it, are flushed to the disk and
// checked, and only then does the new file take the old one's place.
//
// The new file is hidden and named after the file it is to replace,
// ".NAME.save-" and 16 hex digits, and is held locked (flock) while it is
// written. A save that never ended (the program killed, the power gone)
// leaves its new file behind; the next save to the same file removes every
// such file that no running save holds.

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace platform {

// Replaces the file at path (a link: the file it leads to) by the contents,
// with the old file's permissions. On any failure the old file stays as it
// was, no other file is left behind, and the matching run-time error is
// raised: 61 the disk (or the file-size limit) is full, 70 the folder or the
// file cannot be written, 76 the folder does not exist, 57 the device
// failed, 75 the path is not a usable file name or names something that is
// no file (a folder, a pipe, a device), which is left as it is.
void ReplaceFile(const QString &path, QByteArrayView contents);

// The same with contents given piece by piece, so that a large file is never
// held whole: `write` is called once with a function that takes each piece
// in turn. A failure `write` raises leaves the old file as it was too.
using Pieces = std::function<void(QByteArrayView)>;
void ReplaceFile(const QString &path, const std::function<void(const Pieces &)> &write);

} // namespace platform
