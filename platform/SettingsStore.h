#pragma once
// The per-user settings store: text values under (application, section, key).
// Both programs keep their applications side by side in one folder, an INI
// file per application ("Yomikane.conf", "rkymNyuryoku.conf") below the
// user's configuration folder.

#include <QString>

namespace platform {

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
    // Removes every section and key of the application.
    void Delete(const QString &application) const;

    QString fileOf(const QString &application) const;
};

} // namespace platform
