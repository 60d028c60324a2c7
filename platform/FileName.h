#pragma once
// File names as the programs hold them (text) and as the disk holds them
// (bytes). Names on this system are UTF-8, but data files copied from
// Windows archives often keep Shift_JIS names, which the Qt file classes
// neither list nor open. Every place that opens, lists or tests a file goes
// through here, so that such a file is listed, shown with its readable name,
// opened and saved under the name it has on disk.
//
// A component of a path is read as UTF-8 when it is valid UTF-8, else as
// Shift_JIS when it reads back to the same bytes and no UTF-8 name of that
// text is beside it, else byte by byte, each byte above 127 kept as the lone
// surrogate U+DC00 + byte. So two names on the disk never read as the same
// text, and each text names one file. Turning text back into bytes looks at
// the disk: a component whose UTF-8 form does not exist but whose Shift_JIS
// form does is written in Shift_JIS. A new name is UTF-8.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace platform::FileName {

// The text of a path as the disk holds it (a name alone: in the current
// folder).
QString Decode(QByteArrayView bytes);

// The bytes of a path given as text, as named on the disk.
QByteArray Encode(const QString &path);

// The program's arguments, read the way Decode reads a name; the pieces of
// an argument between commas are read each on its own.
QStringList Arguments(int argc, char **argv);

// Whether the path names a file (or a link to one).
bool IsFile(const QString &path);

// Whether the path names a folder (or a link to one).
bool IsFolder(const QString &path);

// The files of a folder (links to files included, hidden ones not), by name
// in a stable order, each name once. Empty when the folder cannot be read.
QStringList FilesOf(const QString &folder);
// The same, telling whether the folder was read: error is 0, or the errno
// of the failure that left the list empty or short (opening the folder,
// reading its entries).
QStringList FilesOf(const QString &folder, int &error);

// Raises error 75 for a path that names no file but a folder, a pipe or a
// device, saying so and what cannot be done ("保存できません").
[[noreturn]] void RefuseNotAFile(const QString &path, const QString &cannot);

// Opens a file for reading and returns its descriptor; error 53 when it does
// not exist, 75 when it cannot be read (a folder among them). A pipe is
// opened without waiting for a program to write to it.
int OpenForReading(const QString &path);

} // namespace platform::FileName
