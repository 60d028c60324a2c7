#pragma once
// The save commands of the ファイル menu and the question about unsaved
// changes asked before the data is replaced: the warning (Keikoku01), the
// save under the current name or a chosen one (Hozon4) and the save dialog
// with its overwrite question (CoDiHozon). Questions and file dialogs go
// through Dialogs; messages are titled with the main window's caption.

#include "Dialogs.h"
#include "Module2.h"
#include "RecordStore.h"

#include <QString>
#include <cstdint>

namespace editor {

// The file types the save dialog offers: the data files.
inline const QString SaveFilter = QStringLiteral("ﾃｷｽﾄ ﾌｧｲﾙ(*.txt)");

// 0 when nothing has changed since the last open or save; else the user's
// answer to whether to save first: 6 はい, 7 いいえ, 2 キャンセル.
int Keikoku01(Module2::Services &sv, const RecordStore &s, Dialogs &dialogs);

// Saves: command 0 to the current file (asking for a name when there is
// none), 1 under a chosen name, 2 the selected lines only under a chosen
// name (the current file stays as it is). Returns whether a file was written.
bool Hozon4(Module2::Services &sv, RecordStore &s, Dialogs &dialogs, int16_t command);

// Asks for the file to save to, starting with the default name; a file
// that exists is written over only when the user agrees. The empty text when
// the user cancelled.
QString CoDiHozon(Module2::Services &sv, Dialogs &dialogs, const QString &defaultName);

} // namespace editor
