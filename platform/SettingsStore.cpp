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
    const QVariant v = s.value(keyOf(section, key), defaultValue);
    // A hand-edited value with a comma comes back as a list: it is one text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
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
    for (const SettingValue &v : values)
        s.setValue(keyOf(v.section, v.key), v.value);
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
