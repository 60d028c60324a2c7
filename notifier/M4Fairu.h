#pragma once
// The data scan: every "*.txt" file of the program folder whose first line is
// the data file header is read line by line; each record line loads the
// record state and its active dates go to the matchers of their rule.

#include "RunState.h"

#include <QByteArrayView>
#include <optional>

namespace M4Fairu {

// The first line of a data file.
inline const QString kHeader = QStringLiteral("「ルカモ」「ヨミカネ」用データファイルです。");

// The "*.txt" files of a folder in a stable order (by name), as the scan
// visits them.
QStringList ListDataFiles(const QString &folder);

// Reads all data files. A run-time error ends the scan at once; the result is
// then the message to show before the program closes.
std::optional<QString> ScanDataFiles(notifier::RunState &st);

// Loads the record state from one line; a line of the wrong shape is not
// accepted and changes nothing. More than 6 groups is error 9, a number
// that does not fit its field error 6.
bool ParseRecordLine(notifier::RunState &st, QByteArrayView line);

void DispatchRecord(notifier::RunState &st);
void NoteMissed(notifier::RunState &st, int32_t dayNumber);

// The 13-line message of an error during the scan.
QString ScanErrorMessage(int number, const QString &description, const QString &file,
                         const QString &line);

} // namespace M4Fairu
