#pragma once
// The per-user settings store: text values under (application, section, key).
// Both programs keep their applications side by side in one folder, an INI
// file per application ("Yomikane.conf", "rkymNyuryoku.conf") below the
// user's configuration folder.

#include <QList>
#include <QString>

namespace platform {

// One value to write: its section, its key and its text.
struct SettingValue {
    QString section, key, value;
};

struct SettingsStore {
    // The folder that holds the applications' files. By default the
    // organisation folder under the user's configuration folder
    // ($XDG_CONFIG_HOME, else ~/.config).
    QString folder;

    SettingsStore();
    explicit SettingsStore(const QString &folder);

    QString Read(const QString &application, const QString &section, const QString &key,
                 const QString &defaultValue) const;
    void Write(const QString &application, const QString &section, const QString &key,
               const QString &value) const;
    // Writes several values of one application at once. Each write replaces
    // the application's file safely, flushed to the disk: a shutdown that
    // stores a dozen values writes it once, not a dozen times, and a write
    // of values all stored as they are already leaves the file alone.
    void Write(const QString &application, const QList<SettingValue> &values) const;
    // Removes every section and key of the application.
    void Delete(const QString &application) const;

    QString fileOf(const QString &application) const;
};

} // namespace platform
