#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {
const QString kOrganisation = QStringLiteral("rukamo-yomikane");

QString keyOf(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

// A stored value as text: a hand-edited value with a comma comes back as a
// list, and is one text.
QString textOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}
} // namespace

SettingsStore::SettingsStore()
    : folder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
             + kOrganisation)
{
}

SettingsStore::SettingsStore(const QString &f) : folder(f) {}

QString SettingsStore::fileOf(const QString &application) const
{
    return folder + QLatin1Char('/') + application + QStringLiteral(".conf");
}

QString SettingsStore::Read(const QString &application, const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    QSettings s(fileOf(application), QSettings::IniFormat);
    return textOf(s.value(keyOf(section, key), defaultValue));
}

void SettingsStore::Write(const QString &application, const QString &section, const QString &key,
                          const QString &value) const
{
    Write(application, {{section, key, value}});
}

void SettingsStore::Write(const QString &application, const QList<SettingValue> &values) const
{
    QDir().mkpath(folder);
    QSettings s(fileOf(application), QSettings::IniFormat);
    // A value stored as it is already is not set again: when none changes
    // (the version a start stores, mostly), the file is left as it is
    // rather than replaced by the same text.
    for (const SettingValue &v : values) {
        const QString key = keyOf(v.section, v.key);
        if (!s.contains(key) || textOf(s.value(key)) != v.value)
            s.setValue(key, v.value);
    }
}

void SettingsStore::Delete(const QString &application) const
{
    {
        QSettings s(fileOf(application), QSettings::IniFormat);
        s.clear();
        s.sync();
    }
    QFile::remove(fileOf(application));
}

} // namespace platform
