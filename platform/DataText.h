#pragma once
// Texts both programs share through the data files: the first line that
// makes a file a data file, the codes that start a record line's groups, and
// the weekday names, which the lists show and the weekday rules store.

#include <QChar>
#include <QString>

#include <cstdint>

namespace platform {

inline const QString kDataFileHeader = QStringLiteral("「ルカモ」「ヨミカネ」用データファイルです。");

// A record line is groups of eight fields; a group's first field is its code,
// which tells what the others hold. A reader passes over a code it does not
// know.
enum GroupCode : uint8_t {
    GroupKind = 0,        // the record's kind (person or event), then the notify mask of each date group
    GroupPersonName = 5,  // a person: the name's length and the name
    GroupBirth = 10,      // a person's dates: year, month, day, notice days, spare, notify flag
    GroupDeath = 11,
    GroupWedding = 12,
    GroupEventName = 90,  // an event: the name's length, the name and its rule
    GroupEventDate = 91,  // year, month, day, notice days and weekday of the event's date
    GroupShift = 92,      // the shift of a date on Saturday, Sunday, a holiday, and its direction
    GroupWeeks = 93,      // every week, or which weeks of the month, of a weekday rule
};

// The weekday names, Sunday first.
inline constexpr char16_t kWeekdayKanji[] = u"日月火水木金土";

// The name of weekday index 0..6 (0 = Sunday).
inline QString WeekdayKanji(int index)
{
    return QString(QChar(kWeekdayKanji[index]));
}

} // namespace platform
