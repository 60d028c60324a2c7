#pragma once
// Where the programs find their own files and the user's data files.
//
// A program's files are beside it in a build tree and in a folder that
// scripts/install fills; an installed package puts the programs in bin/,
// the modules in the library folder (lib/<multiarch>/yomikane/) and the
// sounds and help in the data folder (share/yomikane/). Each is looked for
// beside the program first, then in the installed layout relative to the
// program's folder, so a package may be installed under any prefix.

#include <QString>

#include <cstdint>

namespace platform {

namespace AnsiText {
class LineReader;
} // namespace AnsiText

// What kind of file of the program is looked for: a loadable module, or a
// data file that ships with the program (a sound, the help).
enum class FileKind : uint8_t { Module, Data };

// The first of the file's places that exists: beside the program, then the
// installed folder of its kind. When none does, the path beside the
// program, which a message about the missing file names.
QString ProgramFile(const QString &programFolder, const QString &name, FileKind kind);

// The folder of the installed layout where files of the kind go, for a
// program in programFolder.
QString InstalledFolder(const QString &programFolder, FileKind kind);

// Reads a file's first line: whether it is the data file header. A first
// line longer than the header is no header and is passed over unread, so
// that a file without line ends (a link to an endless device, say) is not
// read on. The reader goes on from the second line.
bool ReadDataFileHeader(AnsiText::LineReader &reader);

// Whether the folder holds a data file: a "*.txt" file whose first line is
// the data file header.
bool HoldsDataFiles(const QString &folder);

// The user's own data folder, ~/ヨミカネ.
QString UserDataFolder();

// The folder of the data files: the stored one when it is set; else the
// program's folder when it holds data files (an install that keeps them
// beside the programs goes on as before); else the user's own folder
// (UserDataFolder(), or a test's), made when it is not there yet.
QString DataFolder(const QString &stored, const QString &programFolder, const QString &ownFolder);

} // namespace platform
