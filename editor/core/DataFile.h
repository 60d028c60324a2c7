#pragma once
// The data file: Shift_JIS text with CR LF, the header line, then one record
// per line in groups of eight comma-terminated fields (group code first).
// A person is written as groups 0, 5, 10, 11, 12; an event as 0, 90, 91 and
// then 92 (rules 0 to 2) or 93 (rule 3).

#include "AnsiText.h"
#include "Module2.h"
#include "RecordStore.h"

#include <QByteArray>
#include <QList>

#include <QString>
#include <QStringList>

#include <vector>

namespace editor {

inline const QString AgeListHeader = QStringLiteral("ルカモ年齢計算用リスト");
inline const QString NotOurFileMessage =
    QStringLiteral("「ルカモ」「ヨミカネ」用のファイルではありません。");

// A line holds at most this many groups.
constexpr int MaxGroups = 6;

// What the editor reads of a file it opens. A data file of as many records
// as the list can hold is a few megabytes, and no record line comes near a
// megabyte: a file past 64 MB is refused at once, and a line past 1 MB is
// no record and is passed over without being held, so that a wrong file (a
// disk image, a log) is told about at once instead of holding the editor
// and its memory.
inline constexpr platform::AnsiText::Bounds ReadBounds{64 * 1024 * 1024, 1024 * 1024};

// The lines of a save: the header and the line of every listed record (or
// of the selected lines only), in list order. A record holding a text the
// format cannot carry raises a RuntimeError that names it.
QList<QByteArray> Hozon2Lines(const RecordStore &s, bool selectedOnly);

// Writes the file. The old file is replaced only once everything has been
// written; a failure is reported (F1_Hozon2) and leaves it as it was.
// Returns whether the file was written.
bool Hozon2(Module2::Services &sv, const RecordStore &s, const QString &path, bool selectedOnly);

// Reads the records of a data file, in file order. A line of more than six
// groups or a code outside 0 to 255 fails the whole file (RuntimeError).
std::vector<RecordData> HFYomi(const QString &path);

enum class FileCheck {
    Read,    // the records are in the store
    NotOurs, // the first line is neither header: the caller shows NotOurFileMessage
    TooMany, // the list would grow past MaxListLines: the caller shows ListFullMessage
    Failed,  // empty, unreadable or failing file, already reported
};

// Why a file was not opened when its records would make the list longer
// than it can be; `kept` is the number of lines that would have stayed
// listed before them (0 when the file was to take the place of the data).
QString ListFullMessage(int32_t kept);

// What an open read from a file of another program (a vCard file of
// contacts): such a file is not the data's file, and the message tells what
// it gave.
struct ForeignFile {
    bool read = false;
    QString message;
};

// Checks the first line and reads the file, a data file, an older age list
// or a vCard file, storing its records from index `first` on (with first = 0
// the store is cleared first). Everything is read before the store is
// touched, so anything but Read leaves the store as it was. `foreign`, when
// given, tells whether the file was a vCard file and what it gave.
FileCheck HF1Yomi(Module2::Services &sv, RecordStore &s, const QString &path, int32_t first,
                  ForeignFile *foreign = nullptr);

// Opens a chosen file the way the open commands do, without asking or
// telling anything (hiraku21 does that around it): mode 0 in place of the
// current data, mode 1 added to it. Lists the new records and records the
// step "開く"; records added to the data (mode 1) mark it unsaved. Anything
// but Read leaves the data, the list, the history and the folders as they
// were.
// A vCard file's persons are unsaved data in no file: the file of contacts
// does not become the current file, and a save asks for a name.
FileCheck OpenFile(Module2::Services &sv, RecordStore &s, int mode, const QString &path,
                   ForeignFile *foreign = nullptr);

// Saves to a chosen path the way the save commands do: command 0 or 1 the
// whole list (the path becomes the current file and the data is saved), 2
// the selected lines only (the current file and the unsaved mark stay).
// Returns whether the file was written; a failed save changes nothing.
bool SaveFile(Module2::Services &sv, RecordStore &s, int command, const QString &path);

} // namespace editor
