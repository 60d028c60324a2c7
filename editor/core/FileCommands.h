#pragma once
// The commands of the ファイル menu and the question about unsaved changes
// asked before the data is replaced: the warning (Keikoku01), the open in
// place of the data or added to it (hiraku21) with its dialog (CoDiHiraku),
// 新規作成 (sakujoSubete_Click), the save under the current name or a
// chosen one (Hozon4) and the save dialog with its overwrite question
// (CoDiHozon); and the name looked for when the editor is started with a
// file and a name. Questions and file dialogs go through Dialogs; messages
// are titled with the main window's caption. The window refreshes its menus
// and counters (HyoujiM) after each command.

#include "Dialogs.h"
#include "Module2.h"
#include "RecordStore.h"

#include <QString>
#include <cstdint>

namespace editor {

// The file types the open and save dialogs offer: the data files, and for
// opening the contacts of vCard files too.
inline const QString OpenFilter = QStringLiteral("ﾃｷｽﾄ ﾌｧｲﾙ (*.txt);;vCard (*.vcf)");
inline const QString SaveFilter = QStringLiteral("ﾃｷｽﾄ ﾌｧｲﾙ(*.txt)");

// 0 when nothing has changed since the last open or save; else the user's
// answer to whether to save first: 6 はい, 7 いいえ, 2 キャンセル.
int Keikoku01(Module2::Services &sv, const RecordStore &s, Dialogs &dialogs);

// Asks about unsaved changes (Keikoku01) and saves when the user says so.
// False when what was to follow must not: the user cancelled, or asked for
// the save and it was not made (its dialog cancelled, or the write failed),
// so the records the user wanted kept are not thrown away.
bool SaveFirst(Module2::Services &sv, RecordStore &s, Dialogs &dialogs);

// Opens a data file, an older age list or a vCard file of contacts (whose
// import is told in a message): mode 0 in place of the current data, mode 1
// added to it. Asks first about unsaved changes (はい saves
// under the current name, and the open goes on only when the save was made;
// キャンセル stops). An empty path asks for the file, starting in the
// folder last opened from. A file that is not ours, or whose records would
// not fit in the list, is told in a message; such a file, and one that fails
// to read, changes nothing. Returns whether the file's records were listed.
bool hiraku21(Module2::Services &sv, RecordStore &s, Dialogs &dialogs, int mode, const QString &path);

// Asks for the file to open, starting at the given path (the folder last
// opened from followed by "*"); a name that is no file is told and asked
// again. The empty text when the user cancelled.
QString CoDiHiraku(Module2::Services &sv, Dialogs &dialogs, const QString &start);

// 新規作成: asks about unsaved changes (はい saves under the current name,
// and the data is discarded only when the save was made) and clears all
// data; the current file and the history go with it. Returns whether the
// data was cleared (not after キャンセル or a save that was not made).
bool sakujoSubete_Click(Module2::Services &sv, RecordStore &s, Dialogs &dialogs);

// The record looked for when the editor is started with a file and a name:
// the search window's name search for the name, run once without the window
// (its other criteria as the window opens with them), selects the first line
// it finds. Returns that line, or -1 when there is none.
int32_t CMkensaku(Module2::Services &sv, RecordStore &s, Dialogs &dialogs, const QString &name);

// Saves: command 0 to the current file (asking for a name when there is
// none), 1 under a chosen name, 2 the selected lines only under a chosen
// name (the current file stays as it is). Returns whether a file was written.
bool Hozon4(Module2::Services &sv, RecordStore &s, Dialogs &dialogs, int16_t command);

// Asks for the file to save to, starting with the default name; a file
// that exists is written over only when the user agrees. The empty text when
// the user cancelled.
QString CoDiHozon(Module2::Services &sv, Dialogs &dialogs, const QString &defaultName);

inline const QString RecoveryQuestion =
    QStringLiteral("前回の終了時に保存されていなかったデータがあります。\r\n\r\n"
                   "開きますか?(いいえを選ぶと、そのデータは削除されます。)");

// The files that keep unsaved records over the end of a session (a log-out
// with nobody to answer, SIGTERM): data files named
// "rkymNyuryoku-recovery-PID.txt", one for each editor that ended, in the
// settings store's folder or else in the first spare folder that takes one.
// Beside each, "….file" holds the path of the file the records came from.
// The recovery files there are now, oldest first.
QStringList RecoveryFiles(const Module2::Services &sv);
// Writes every listed record to a recovery file of this editor's own when
// there are unsaved changes, through the writer of every save, so that a
// file half written is never offered. Nothing waits for an answer: a failure
// is told on standard error, and the next place is tried.
// Returns where the records were kept (empty when there was nothing to keep
// or no place took them).
QString KeepForRecovery(Module2::Services &sv, const RecordStore &s);
// At start, for each recovery file: asks whether to open it. はい lists its
// records as unsaved data of the file they came from (and the recovery file,
// having been taken, goes; any others wait for the next start); いいえ
// deletes it and the next is offered; a question not answered (closed, or
// the session ending) keeps every one.
void OfferRecovery(Module2::Services &sv, RecordStore &s, Dialogs &dialogs);

} // namespace editor
