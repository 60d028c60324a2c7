#pragma once
// Small services used across the editor: splitting paths, the numbered
// default file name, the remembered folders, the version values left for
// other programs, the message left for a revision, the focus memo and the
// splitting of the command line. Settings live under the application
// "rkymNyuryoku", section "M2".

#include "Clock.h"
#include "Module3.h"
#include "ProgramFiles.h"
#include "SettingsStore.h"
#include "SharedSettings.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>

namespace Module2 {

// Which input control gets the keyboard focus back after an input check
// corrected its entry: kind 1 a text box Text2 of the main window, 2 a text
// box Text1 of the settings window, 3 a combo box Combo1 of the main window;
// any other kind names none.
struct FocusMemo {
    int16_t kind = 0;
    int16_t index = 0;
};

// What the editor's procedures share: the settings store, "today", the error
// reporter and the focus memo. The main window owns one; a test makes its own.
struct Services {
    platform::SettingsStore settings;
    platform::Clock clock;
    Module3::Reporter reporter;
    FocusMemo focusMemo;
    // Set when the remembered control is to get the focus again; the window
    // that owns the control moves the focus and clears it.
    std::optional<FocusMemo> focusRequest;
    // Where unsaved records are kept at the end of a session when the
    // settings folder takes none, and looked for at the next start: the
    // user's data and runtime folders (the program names them; a test names
    // its own or none).
    QStringList spareFolders;
    // The user's own data folder, the data folder when no other is chosen
    // (a test names its own).
    QString ownDataFolder = platform::UserDataFolder();
};

// The editor's application in the settings store, and the notifier's, some of
// whose keys the settings window reads and writes.
inline constexpr QStringView kEditorApp = platform::kEditorApplication.utf16();
inline constexpr QStringView kNotifierApp = platform::kNotifierApplication.utf16();
inline const QString kApp = kEditorApp.toString();
inline const QString kSection = QStringLiteral("M2");

// Every stored setting of the editor with a fixed key: its section, its key,
// the text it reads as when absent (an empty default stands for one the
// caller fills in, such as the own folder) and its application, the
// editor's own unless the row names the notifier's.
enum class Setting : uint8_t {
    FileNo,     // the counter of the numbered default name
    OwnFolder,  // the editor's folder, for the notifier
    OpenFolder, // the folder last opened from
    SaveFolder, // the folder last saved to
    Major,      // the version, for other programs
    Minor,
    Revision,
    DataSH,          // 1: a click selecting one list line shows its record
    DeveloperPhrase, // the name that reveals 開発者用テスト表示 on 新規
    F1Top,           // the main window's geometry, twips
    F1Left,
    F1Height,
    F1Width,
    F5Top,           // the message dialog's position, twips
    F5Left,
    F2Top,           // the developer view's position, twips
    F2Left,
    F3Top,           // the settings window's position, twips
    F3Left,
    F4Top,           // the search window's position, twips
    F4Left,
    // Keys of the notifier the settings window reads and writes.
    NoDataHyouji,    // 1: the notifier opens no window when nothing is due
    NotifierPath,    // where the notifier program is
    TestYear,        // the date the notifier is to show once, handed over
    TestMonth,
    TestDay,
    DataFolder,      // where the data files are; empty: chosen as the notifier chooses it
};

struct SettingRow {
    constexpr SettingRow(QStringView section, QStringView key, QStringView defaultValue,
                         QStringView application = kEditorApp)
        : section(section), key(key), defaultValue(defaultValue), application(application)
    {
    }
    // A setting the notifier reads or writes as well, where the two share it.
    constexpr SettingRow(const platform::SharedSetting &shared, QStringView defaultValue)
        : SettingRow(shared.section.utf16(), shared.key.utf16(), defaultValue, shared.application.utf16())
    {
    }

    QStringView section, key, defaultValue;
    QStringView application = kEditorApp;
};

inline constexpr SettingRow kSettings[] = {
    {u"M2", u"fileNo", u""},
    {platform::kEditorPath, u""},
    {u"M2", u"開く", u""},
    {u"M2", u"保存", u""},
    {u"M2", u"Major", u""},
    {u"M2", u"Minor", u""},
    {u"M2", u"Revision", u""},
    {u"F3", u"dataSH", u"1"},
    {u"F1", u"developerPhrase", u"保守窓口を呼び出す"},
    {u"F1", u"top", u"100"},
    {u"F1", u"Left", u"100"},
    {u"F1", u"Height", u"4860"},
    {u"F1", u"Width", u"8385"},
    {u"F5", u"top", u"100"},
    {u"F5", u"Left", u"100"},
    {u"F2", u"top", u"100"},
    {u"F2", u"Left", u"100"},
    {u"F3", u"top", u"100"},
    {u"F3", u"Left", u"100"},
    {u"F4", u"top", u"100"},
    {u"F4", u"Left", u"100"},
    {platform::kNoDataHyouji, u"0"},
    {platform::kNotifierPath, u""},
    {platform::kTestYear, u""},
    {platform::kTestMonth, u""},
    {platform::kTestDay, u""},
    {platform::kDataPath, u""},
};
static_assert(std::size(kSettings) == static_cast<std::size_t>(Setting::DataFolder) + 1);

// A setting's stored text; fallback stands for an empty default.
QString ReadSetting(const Services &sv, Setting s, const QString &fallback = QString());
void WriteSetting(const Services &sv, Setting s, const QString &value);
// Several settings stored at once: each application's file is written (and
// flushed to the disk) once, not once a value.
void WriteSettings(const Services &sv, std::initializer_list<std::pair<Setting, QString>> values);
// A numeric setting as a whole number within low..high. A stored text that
// is no number, or one outside that range, reads as the setting's default
// (fallback where the row has none), silently: a damaged value never stops a
// start, and the next store writes a good one.
int32_t ReadNumber(const Services &sv, Setting s, int32_t low, int32_t high, int32_t fallback = 0);

// What FMSS takes of a path: the path with a closing separator, its folder
// part with the closing separator, or its last component. Both "\" and "/"
// separate; any other mode gives the empty text.
enum class PathPart : int16_t { AsFolder = 0, Folder = 1, Name = 2 };
QString FMSS(Services &sv, const QString &path, PathPart mode);

// Advances the "fileNo" counter (0..999, then 0 again) and returns prefix,
// base, "_rkm" and the counter in three digits.
QString FmSaku(Services &sv, const QString &prefix, const QString &base);

// The folders: 0 the editor's own, 1 last opened from, 2 last saved to,
// 3 the current file's.
using PathSet = std::array<QString, 4>;

// The notifier's data folder, where the editor saves by default: the one
// stored, else the notifier's folder (as it last stored it, else the
// editor's own) when it holds data files, else the user's own folder. With
// its closing separator.
QString DataFolder(Services &sv, const QString &programFolder);

// At start-up: the own folder, and the remembered folders (the data folder
// when none is stored). Paths(3) is left alone.
void pasuY(Services &sv, PathSet &Paths, const QString &programFolder);
// At the main window's unload: the folders back into the store.
void pasuK(Services &sv, const PathSet &Paths);

// Leaves the editor's version numbers in the store for other programs.
void stnJouhou(Services &sv, const Module3::ProgramInfo &program);

// The message left for this revision (empty when none); the main window shows
// a non-empty one in the message dialog.
QString mbmeaae(Services &sv, int revision);

// Remember names the control; any other mode asks for the focus to go back
// to the remembered one (see Services::focusRequest).
enum class FocusMode : int16_t { Remember = 0, Restore = 1 };
void sousaKoku(Services &sv, FocusMode mode, int16_t kind, int16_t index);

// The command line: a data file path, a comma and a name to search for.
struct StartRequest {
    QString path;
    QString name;
    bool open = false;   // the file exists: open it replacing the data
    bool search = false; // run the search window's name search for the name
};
StartRequest CMkidou(Services &sv, const QString &commandLine);

} // namespace Module2
