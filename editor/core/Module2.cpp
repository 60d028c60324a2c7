/*
 * Reads and writes the editor's stored settings and builds the small start-up, file-name and focus
 * services on them. A setting is looked up by its enum value in kSettings, which names its
 * application, section, key and default; apart from the message of a revision, which has no row,
 * all access goes through ReadSetting and WriteSettings. At start pasuY fills the folders, asking
 * DataFolder for those not stored, and pasuK stores them again. The focus memo in Services is
 * written and read by sousaKoku, which only leaves a request for a window to carry out.
 */
#include "Module2.h"

#include "Checked.h"
#include "FileName.h"
#include "NumText.h"

#include <QDir>
#include <QMap>

namespace Module2 {

namespace {

bool isSeparator(QChar c) { return c == u'\\' || c == u'/'; }

// Gives −1 when there is no separator, so that last + 1 is 0 and FMSS takes an empty folder and
// the whole text as the name.
qsizetype lastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path[i]))
            return i;
    return -1;
}

} // namespace

QString ReadSetting(const Services &sv, Setting s, const QString &fallback)
{
    // The enum value is the row number, so Setting and kSettings must keep the same order; the
    // assertion in the header compares only their lengths.
    const SettingRow &row = kSettings[static_cast<std::size_t>(s)];
    // The row's own default wins; fallback is used only where the row has none.
    const QString defaultValue = row.defaultValue.isEmpty() ? fallback : row.defaultValue.toString();
    return sv.settings.Read(row.application.toString(), row.section.toString(), row.key.toString(), defaultValue);
}

// For FileNo, with 0..999, a stored 1200 reads as 0. The default itself is not checked against low
// and high.
int32_t ReadNumber(const Services &sv, Setting s, int32_t low, int32_t high, int32_t fallback)
{
    const SettingRow &row = kSettings[static_cast<std::size_t>(s)];
    const int32_t byDefault = row.defaultValue.isEmpty() ? fallback : row.defaultValue.toInt();
    const QString stored = ReadSetting(sv, s, QString::number(byDefault));
    if (!platform::NumText::IsNumeric(stored))
        return byDefault;
    const double v = platform::NumText::Val(stored);
    // The range is tested on the double, so a number too large for int32_t is turned away before
    // the conversion.
    return v >= low && v <= high ? platform::NumText::ToInt32(v) : byDefault;
}

void WriteSetting(const Services &sv, Setting s, const QString &value)
{
    WriteSettings(sv, {{s, value}});
}

void WriteSettings(const Services &sv, std::initializer_list<std::pair<Setting, QString>> values)
{
    // Groups the values by application, so each store is written once, with its values in the
    // order given.
    QMap<QString, QList<platform::SettingValue>> byApplication;
    for (const auto &[s, value] : values) {
        const SettingRow &row = kSettings[static_cast<std::size_t>(s)];
        byApplication[row.application.toString()].append({row.section.toString(), row.key.toString(), value});
    }
    for (auto it = byApplication.cbegin(); it != byApplication.cend(); ++it)
        sv.settings.Write(it.key(), it.value());
}

QString FMSS(Services &sv, const QString &path, PathPart mode)
{
    QString result;
    Module3::trapped(sv.reporter, QStringLiteral("M2_FMSS"), QString(), [&] {
        if (path.isEmpty())
            return;
        const qsizetype last = lastSeparator(path);
        switch (mode) {
        case PathPart::AsFolder:
            // An empty path has already returned; here its −1 would equal size − 1 and pass for a
            // closed folder.
            if (last == path.size() - 1)
                result = path;
            else // the separator the path already uses, else the platform's own
                result = path + (last >= 0 ? path[last] : QDir::separator());
            break;
        case PathPart::Folder:
            result = path.left(last + 1);
            break;
        case PathPart::Name:
            result = path.mid(last + 1);
            break;
        default:
            break;
        }
    });
    return result;
}

// The new number is stored before the name is returned, so it is used up even if no file is saved.
// A stored 7 gives _rkm008, and 999 goes round to _rkm000.
QString FmSaku(Services &sv, const QString &prefix, const QString &base)
{
    QString result;
    Module3::trapped(sv.reporter, QStringLiteral("M2_FmSaku"), QString(), [&] {
        int16_t n = static_cast<int16_t>(ReadNumber(sv, Setting::FileNo, 0, 999));
        n = platform::add16(n, 1);
        if (n == 1000)
            n = 0;
        WriteSetting(sv, Setting::FileNo, QString::number(n));
        result = prefix + base + QStringLiteral("_rkm") + (QStringLiteral("000") + QString::number(n)).right(3);
    });
    return result;
}

QString DataFolder(Services &sv, const QString &programFolder)
{
    const QString notifier = ReadSetting(sv, Setting::NotifierPath);
    // The setting holds the path of the notifier program itself, so only its folder part is used.
    const QString notifierFolder = notifier.isEmpty() ? programFolder : FMSS(sv, notifier, PathPart::Folder);
    return FMSS(sv, platform::DataFolder(ReadSetting(sv, Setting::DataFolder), notifierFolder, sv.ownDataFolder),
                PathPart::AsFolder);
}

void pasuY(Services &sv, PathSet &Paths, const QString &programFolder)
{
    Module3::trapped(sv.reporter, QStringLiteral("M2_pasuY"), QString(), [&] {
        // Has to come first, since DataFolder below is given this folder.
        Paths[0] = FMSS(sv, programFolder, PathPart::AsFolder);
        // The dialogs start where the notifier looks for the data files,
        // not in the program's folder, which a package keeps for itself.
        Paths[1] = ReadSetting(sv, Setting::OpenFolder);
        Paths[2] = ReadSetting(sv, Setting::SaveFolder);
        // The data folder is worked out only when needed, and fills just the entries that are
        // empty.
        if (Paths[1].isEmpty() || Paths[2].isEmpty()) {
            const QString data = DataFolder(sv, Paths[0]);
            for (QString *p : {&Paths[1], &Paths[2]})
                if (p->isEmpty())
                    *p = data;
        }
    });
}

// Paths[3], the current file's folder, is not stored.
void pasuK(Services &sv, const PathSet &Paths)
{
    Module3::trapped(sv.reporter, QStringLiteral("M2_pasuK"), QString(), [&] {
        WriteSettings(sv, {{Setting::OwnFolder, Paths[0]},
                           {Setting::OpenFolder, Paths[1]},
                           {Setting::SaveFolder, Paths[2]}});
    });
}

void stnJouhou(Services &sv, const Module3::ProgramInfo &program)
{
    Module3::trapped(sv.reporter, QStringLiteral("M2_stnJouhou"), QString(), [&] {
        WriteSettings(sv, {{Setting::Major, QString::number(program.Major)},
                           {Setting::Minor, QString::number(program.Minor)},
                           {Setting::Revision, QString::number(program.Revision)}});
    });
}

QString mbmeaae(Services &sv, int revision)
{
    QString message;
    Module3::trapped(sv.reporter, QStringLiteral("M2_mbmeaae"), QString(), [&] {
        // The one key that is not fixed: the revision's own number.
        message = sv.settings.Read(kApp, kSection, QString::number(revision), QString());
    });
    return message;
}

// Remember overwrites the memo; Restore ignores kind and index. A memo of kind 0, as at the start,
// raises no request and leaves one already waiting untouched.
void sousaKoku(Services &sv, FocusMode mode, int16_t kind, int16_t index)
{
    if (mode == FocusMode::Remember) {
        sv.focusMemo = FocusMemo{kind, index};
        return;
    }
    const int16_t k = sv.focusMemo.kind;
    if (k >= 1 && k <= 3)
        sv.focusRequest = sv.focusMemo;
}

// Reads "path,name"; items after the second are ignored. With nothing before the comma the name is
// still returned, but open and search stay false.
StartRequest CMkidou(Services &sv, const QString &commandLine)
{
    StartRequest r;
    Module3::trapped(sv.reporter, QStringLiteral("M2_CMkidou"), QString(), [&] {
        if (commandLine.isEmpty())
            return;
        const QStringList items = commandLine.split(QLatin1Char(','));
        // Splitting gives at least one item even without a comma, so the first can be read
        // unchecked.
        r.path = items[0];
        if (items.size() > 1)
            r.name = items[1];
        if (r.path.isEmpty())
            return;
        r.open = platform::FileName::IsFile(r.path);
        // The search runs even when the file is not there.
        r.search = !r.name.isEmpty();
    });
    return r;
}

} // namespace Module2
