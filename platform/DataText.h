#pragma once
// Texts both programs share through the data files: the first line that
// makes a file a data file, and the weekday names, which the lists show and
// the weekday rules store.

#include <QChar>
#include <QString>

namespace platform {

inline const QString kDataFileHeader = QStringLiteral("「ルカモ」「ヨミカネ」用データファイルです。");

// The weekday names, Sunday first.
inline constexpr char16_t kWeekdayKanji[] = u"日月火水木金土";

// The name of weekday index 0..6 (0 = Sunday).
inline QString WeekdayKanji(int index)
{
    return QString(QChar(kWeekdayKanji[index]));
}

} // namespace platform
