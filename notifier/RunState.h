#pragma once
// The notifier's run state: one record for the whole life of the process.

#include "SettingsStore.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace notifier {

// One holiday of the year being listed; an empty entry has month 0, day 0
// and no name. Entry 0 is never filled; there are at least 21 entries.
struct HolidayEntry {
    int16_t month = 0;
    int16_t day = 0;
    QString name;
};

constexpr int kHolidayEntries = 21;

struct RunState {
    platform::SettingsStore Store;

    QString AppDir;
    int16_t RunYear = 0, RunMonth = 0, RunDay = 0;
    QString RunWeekdayName;
    int32_t RunDayNumber = 0;
    int32_t StartDayNumber = 0;
    int32_t PrevStartDay = 0;
    int16_t TestYear = 0;

    uint8_t HolidaysShown = 0;
    QString EntryName;
    std::vector<HolidayEntry> HolidayTable = std::vector<HolidayEntry>(kHolidayEntries);
};

// The notifier's application in the settings store.
inline const QString kApp = QStringLiteral("Yomikane");

// A stored setting of the notifier read as a 16-bit number. A value that is
// not a number, or one outside 16 bits, counts as the default: a hand-edited
// store must not keep the notifier from starting.
int16_t SettingNumber(const RunState &st, const QString &section, const QString &key,
                      int16_t defaultValue);

} // namespace notifier
