#pragma once
// The settings one program stores for the other: where each lives (its
// application, section and key), written once so that the notifier's and the
// editor's settings tables name the same place. Each name is held in both
// the forms the two tables keep, Latin-1 and UTF-16, ready at compile time.

#include <QLatin1String>
#include <QStringView>

#include <cstddef>

namespace platform {

// A plain ASCII name of the settings store, of at most kLongest characters.
class SettingName {
public:
    static constexpr std::size_t kLongest = 15;

    template <std::size_t N>
    consteval SettingName(const char (&name)[N])
        : size_(N - 1)
    {
        static_assert(N - 1 <= kLongest);
        for (std::size_t i = 0; i < N - 1; ++i) {
            latin1_[i] = name[i];
            utf16_[i] = static_cast<char16_t>(name[i]);
        }
    }

    constexpr QLatin1String latin1() const { return QLatin1String(latin1_, static_cast<qsizetype>(size_)); }
    constexpr QStringView utf16() const { return QStringView(utf16_, static_cast<qsizetype>(size_)); }

private:
    char latin1_[kLongest + 1] = {};
    char16_t utf16_[kLongest + 1] = {};
    std::size_t size_;
};

// The two programs' applications in the settings store.
inline constexpr SettingName kNotifierApplication{"Yomikane"};
inline constexpr SettingName kEditorApplication{"rkymNyuryoku"};

struct SharedSetting {
    SettingName application, section, key;
};

// The editor hands the notifier a date to show once: year, month and day.
inline constexpr SharedSetting kTestYear{kNotifierApplication, "tannyugamen", "e"};
inline constexpr SharedSetting kTestMonth{kNotifierApplication, "tannyugamen", "m"};
inline constexpr SharedSetting kTestDay{kNotifierApplication, "tannyugamen", "d"};
// Where the notifier program is, for the editor to start it.
inline constexpr SharedSetting kNotifierPath{kNotifierApplication, "tannyugamen", "ktpath"};
// The editor's own folder, for the notifier to start the editor.
inline constexpr SharedSetting kEditorPath{kEditorApplication, "M2", "path"};
// 1: the notifier opens no window when nothing is due.
inline constexpr SharedSetting kNoDataHyouji{kNotifierApplication, "settei", "nodatahyouji"};
// The folder of the data files; empty when the notifier chooses it.
inline constexpr SharedSetting kDataPath{kNotifierApplication, "settei", "datapath"};

} // namespace platform
