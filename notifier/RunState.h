#pragma once
// The notifier's run state: one record for the whole life of the process.

#include "Clock.h"
#include "M1Kihon.h"
#include "ProgramFiles.h"
#include "SettingsStore.h"
#include "SharedSettings.h"
#include "UserFolders.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <cstdint>
#include <unordered_map>
#include <utility>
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

// The holidays of one year as the rest-day walk looks them up: bit d of
// entry m is set when month m, day d is a holiday.
using HolidayMarks = std::array<uint32_t, 13>;

// The holidays of every year a rest-day walk has looked at, each worked out
// from the rules the first time a date of that year needs it.
struct HolidayYears {
    std::unordered_map<int16_t, HolidayMarks> years;
    // The years looked at lately, at hand without a search: year y in slot
    // y mod 64, so the years around a run date and those of one-date events
    // of recent decades all stay.
    struct Near {
        bool known = false;
        int16_t year = 0;
        HolidayMarks marks{};
    };
    std::array<Near, 64> near{};
};

// One date slot of a record: birth, death and wedding for a person, slot 0
// for an event.
struct DateSlot {
    int16_t Year = 0, Month = 0, Day = 0, Notice = 0, Active = 0;
};

struct RunState {
    platform::SettingsStore Store;
    platform::Clock Clock;
    // A terminal run reads the settings store but writes nothing to it and
    // takes no test date from the editor.
    bool ReadOnly = false;

    // The folder of the data files, and the program's own folder (its
    // sounds, its help file, the path the editor reads). The data folder is
    // the one stored, else the program's folder when it holds data files,
    // else the user's own, OwnDataFolder; --dir names another.
    QString AppDir;
    QString ProgramDir;
    QString OwnDataFolder = platform::UserDataFolder();
    // The "*.txt" files of the program folder, listed once at start-up, and
    // the errno of a failure to read that folder (0 when it was read).
    QStringList DataFiles;
    int DataFolderError = 0;
    // The sync tools' conflict copies found beside the data files, left out
    // of the scan and named at the end of the list.
    QStringList ConflictCopies;
    // The folder of the log-on entries, which holds the entry that starts
    // the notifier at each log-on.
    QString LogOnFolder = platform::AutostartFolder();

    int16_t RunYear = 0, RunMonth = 0, RunDay = 0;
    QString RunWeekdayName;
    int32_t RunDayNumber = 0;
    M1Kihon::YearStarts NearYears; // the run date's year and two on each side
    // The run date's day counted as in a common year (1..365), by which the
    // matching tells the yearly dates far from it; 0 tells none.
    int16_t RunDayInYear = 0;
    int32_t StartDayNumber = 0;
    int32_t PrevStartDay = 0;
    int16_t TestYear = 0;
    int16_t InstanceNo = 0;
    int16_t SoundChoice = 0;
    // The options of the 設定 menu, in menu order; the fifth moves a
    // 29 February to 1 March of a common year.
    std::array<bool, 5> Options{};
    // A 29 February falls on 1 March of a common year, not on 28 February
    // (the fifth option, as read at start-up).
    bool LeapDayOnMarch1 = false;
    double Top = 0, Left = 0, Width = 0; // twips, as read at start-up

    // Scan counters; the last three are kept by the first scan only.
    int16_t ScanNumber = 0;
    int16_t FileCount = 0;
    int32_t RecordCount = 0;
    // Only whether it is above 0 is ever used; 32 bits, so that a first start
    // over a large folder cannot overflow it.
    int32_t MissedCount = 0;

    // Result store: slot 0 unused, lines from slot 1 on. The store grows with
    // the lines of a run date, and the counts are 32 bits: a large folder,
    // or its past week, may well hold more lines than 1000 or 32767.
    std::vector<QString> ResultLines = std::vector<QString>(1);
    std::vector<int16_t> ResultDays = std::vector<int16_t>(1);
    // Beside each line: what it announces (ResultKind) and the notice days
    // of the record's date, for a calendar made of the lines.
    std::vector<uint8_t> ResultKinds = std::vector<uint8_t>(1);
    std::vector<int16_t> ResultNotice = std::vector<int16_t>(1);
    int32_t ResultCount = 0;
    int32_t MatchTotal = 0;
    uint8_t PersonTodayFlag = 0, PersonSoonFlag = 0, EventTodayFlag = 0, EventSoonFlag = 0;
    uint8_t HolidaysShown = 0;

    // Record state: not cleared between lines; each group overwrites its own
    // fields. The name stays in the file's encoding until a line shows it:
    // EntryText looks into the line that set it, or, once that line's text
    // is gone, into EntryBytes.
    QString CurFile;
    QByteArrayView EntryText;
    std::string EntryBytes;
    bool EntryPending = false; // EntryText not yet decoded into EntryName
    QString EntryName;
    uint8_t Category = 0;
    uint8_t RuleKind = 0;
    std::array<uint8_t, 4> Masks{};
    std::array<DateSlot, 3> DateSlots{};
    std::array<int16_t, 4> ShiftRule{};
    std::array<uint8_t, 6> WeekFlags{};
    uint8_t EndOfMonth = 0;
    uint8_t MonthFixed = 0;
    uint8_t RuleWeekday = 0;

    // The holidays of the run date's year, as listed and reported.
    std::vector<HolidayEntry> HolidayTable = std::vector<HolidayEntry>(kHolidayEntries);
    // A date is moved off the holidays of its own year, whichever year that
    // is. Filled as the matching first needs a year, even through a const
    // state: it only remembers what the rules give.
    mutable HolidayYears RestDayYears;

    // The list the window shows (List1); the terminal mode prints it.
    QStringList List;
};

// What a result line announces: a person's date slot (birth, death,
// wedding), an event, or today's holiday.
enum ResultKind : uint8_t { KindBirth = 0, KindDeath = 1, KindWedding = 2, KindEvent = 3, KindHoliday = 4 };

// Which pass of the run cycle a run is: the start-up run, for today or the
// editor's test date; a run for a date already set, which counts as a
// start-up run otherwise; one day of the past-week view.
enum class RunMode : uint8_t { Startup = 0, DateSet = 1, PastDay = 2 };

// The notifier's application in the settings store, and the editor's.
inline constexpr QLatin1String kNotifierApp = platform::kNotifierApplication.latin1();
inline constexpr QLatin1String kEditorApp = platform::kEditorApplication.latin1();
inline const QString kApp = kNotifierApp;

// The notifier's desktop entry, by the name the desktop knows it: both its
// application-menu entry and its log-on entry are this name & ".desktop".
inline const QString kDesktopEntry = QStringLiteral("yomikane");

// Every stored setting the notifier reads or writes: where it lives and what
// it reads as when it is absent. The four options stand in menu order.
enum class Setting : uint8_t {
    Top, Left, Width,                            // the window, in twips
    NoDataHide, PlaySound, ShowHolidays, AutoExit, // the options of the menu
    LeapDayOnMarch1,                             // 2月29日は平年に3月1日とする
    SoundRule,                                   // 表示に対する音楽
    PrevYear, PrevMonth, PrevDay,                // the previous start
    Instance,                                    // windows open at once
    TestYear, TestMonth, TestDay,                // the editor's test date
    ProgramPath,                                 // the notifier, for the editor
    EditorFolder,                                // the editor's own folder
    DataFolder,                                  // where the data files are, when set
};

// What a stored setting is read into: a 16-bit number (rounded half to
// even) within its row's range; twips of the window within its row's range,
// kept as a single-precision number, which holds every whole twip up to
// 2^24, far beyond any screen; or a text, never read as a number.
enum class Field : uint8_t { Number16, Twips, Text };
inline constexpr double kTwipsBound = 16777216;

struct SettingRow {
    constexpr SettingRow(QLatin1String application, QLatin1String section, QLatin1String key, int16_t defaultValue,
                         Field field = Field::Number16, double least = INT16_MIN, double most = INT16_MAX)
        : application(application), section(section), key(key), defaultValue(defaultValue), field(field),
          least(least), most(most)
    {
    }
    // A setting the editor reads or writes as well, where the two share it.
    constexpr SettingRow(const platform::SharedSetting &shared, int16_t defaultValue, Field field = Field::Number16)
        : SettingRow(shared.application.latin1(), shared.section.latin1(), shared.key.latin1(), defaultValue, field)
    {
    }

    QLatin1String application, section, key;
    int16_t defaultValue;
    Field field = Field::Number16;
    double least = INT16_MIN, most = INT16_MAX;
};

inline constexpr SettingRow kSettings[] = {
    // A place may be left of or above the first screen; a width is not negative.
    {kNotifierApp, QLatin1String("saizu"), QLatin1String("top"), 840, Field::Twips, -kTwipsBound, kTwipsBound},
    {kNotifierApp, QLatin1String("saizu"), QLatin1String("left"), 1215, Field::Twips, -kTwipsBound, kTwipsBound},
    {kNotifierApp, QLatin1String("saizu"), QLatin1String("width"), 6690, Field::Twips, 0, kTwipsBound},
    // An option is on when it is 1.
    {platform::kNoDataHyouji, 0},
    {kNotifierApp, QLatin1String("settei"), QLatin1String("ongaku"), 1},
    {kNotifierApp, QLatin1String("settei"), QLatin1String("saijituh"), 1},
    {kNotifierApp, QLatin1String("settei"), QLatin1String("jidousyuryou"), 1},
    {kNotifierApp, QLatin1String("settei"), QLatin1String("uruubi"), 0},
    // One of the four rules of the menu.
    {kNotifierApp, QLatin1String("settei"), QLatin1String("ongaku3"), 0, Field::Number16, 0, 3},
    // Read before the run date is set, so a first start ever reads 0, 0, 0:
    // day number -365, before every real date.
    {kNotifierApp, QLatin1String("zenkaiKidou"), QLatin1String("snen"), 0},
    {kNotifierApp, QLatin1String("zenkaiKidou"), QLatin1String("stuki"), 0},
    {kNotifierApp, QLatin1String("zenkaiKidou"), QLatin1String("shi"), 0},
    // A count of windows.
    {kNotifierApp, QLatin1String("jyufukuKidou"), QLatin1String("bango"), 0, Field::Number16, 0, INT16_MAX},
    {platform::kTestYear, 0},
    {platform::kTestMonth, 0},
    {platform::kTestDay, 0},
    {platform::kNotifierPath, 0, Field::Text},
    {platform::kEditorPath, 0, Field::Text},
    // Empty or absent: the program's folder when it holds data files, else ~/ヨミカネ.
    {platform::kDataPath, 0, Field::Text},
};

inline const SettingRow &RowOf(Setting s)
{
    return kSettings[static_cast<std::size_t>(s)];
}

// A stored number read as its field. A value that is not a number (an empty
// one among them), or one outside its field, reads as the field's default
// without a word, and that default is what the setting's next store writes:
// a hand-edited or damaged store must neither keep the notifier from
// starting nor put its window out of reach.
double SettingValue(const RunState &st, Setting s);
// The same for a 16-bit field.
int16_t SettingNumber(const RunState &st, Setting s);
// The stored text of a setting, or fallback when it is absent.
QString SettingText(const RunState &st, Setting s, const QString &fallback);
// Writes a setting, unless the run only reads the store.
void WriteSetting(const RunState &st, Setting s, const QString &value);
// Writes settings of the notifier's own application at once, unless the run
// only reads the store.
void WriteSettings(const RunState &st, const std::vector<std::pair<Setting, QString>> &values);

} // namespace notifier
