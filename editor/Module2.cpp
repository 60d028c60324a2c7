/*
 * Keeps the program's small persistent facts in the settings store and splits or builds file
 * paths. pasuY loads the folder set at the start and pasuK writes it back under matching keys,
 * while FmSaku advances a stored counter to number file names. Work that touches settings or paths
 * runs inside Module3::trapped with a location tag, and results are declared outside that body so
 * that an early return still hands back a default. sousaKoku only passes a focus position between
 * two fields of the services.
 */
#include "Module2.h"

#include "Checked.h"
#include "NumText.h"

#include <QDir>
#include <QFileInfo>

namespace Module2 {

namespace {

bool isSeparator(QChar c) { return c == u'\\' || c == u'/'; }

qsizetype lastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path[i]))
            return i;
    return -1;
}

} // namespace

QString FMSS(Services &sv, const QString &path, int16_t mode)
{
    QString result;
    Module3::trapped(sv.reporter, QStringLiteral("M2_FMSS"), QString(), [&] {
        if (path.isEmpty())
            return;
        // Without a separator last is -1, so mode 1 yields an empty folder and mode 2 the whole
        // path. For "C:\data\a.txt" they yield "C:\data\" and "a.txt".
        const qsizetype last = lastSeparator(path);
        switch (mode) {
        case 0:
            if (last == path.size() - 1)
                result = path;
            else // the separator the path already uses, else the platform's own
                result = path + (last >= 0 ? path[last] : QDir::separator());
            break;
        case 1:
            result = path.left(last + 1);
            break;
        case 2:
            result = path.mid(last + 1);
            break;
        default:
            break;
        }
    });
    return result;
}

QString FmSaku(Services &sv, const QString &prefix, const QString &base)
{
    QString result;
    Module3::trapped(sv.reporter, QStringLiteral("M2_FmSaku"), QString(), [&] {
        int16_t n = platform::NumText::Int16(sv.settings.Read(kApp, kSection, QStringLiteral("fileNo"), QString()));
        n = platform::add16(n, 1);
        // The number must fit three digits: 999 is followed by 0, giving "_rkm000", so names can
        // repeat after a thousand calls.
        if (n == 1000)
            n = 0;
        // Stored before the name is returned, so a number is used up even if the caller never
        // creates the file.
        sv.settings.Write(kApp, kSection, QStringLiteral("fileNo"), QString::number(n));
        // Zero-pads by cutting from the right: 8 becomes "0008", then "008".
        result = prefix + base + QStringLiteral("_rkm") + (QStringLiteral("000") + QString::number(n)).right(3);
    });
    return result;
}

void pasuY(Services &sv, PathSet &Paths, const QString &programFolder)
{
    Module3::trapped(sv.reporter, QStringLiteral("M2_pasuY"), QString(), [&] {
        // Must come first, because the two reads below fall back on this folder when their key is
        // missing.
        Paths[0] = FMSS(sv, programFolder, 0);
        Paths[1] = sv.settings.Read(kApp, kSection, QStringLiteral("開く"), Paths[0]);
        Paths[2] = sv.settings.Read(kApp, kSection, QStringLiteral("保存"), Paths[0]);
    });
}

void pasuK(Services &sv, const PathSet &Paths)
{
    Module3::trapped(sv.reporter, QStringLiteral("M2_pasuK"), QString(), [&] {
        sv.settings.Write(kApp, kSection, QStringLiteral("path"), Paths[0]);
        sv.settings.Write(kApp, kSection, QStringLiteral("開く"), Paths[1]);
        sv.settings.Write(kApp, kSection, QStringLiteral("保存"), Paths[2]);
    });
}

void stnJouhou(Services &sv, const Module3::ProgramInfo &program)
{
    Module3::trapped(sv.reporter, QStringLiteral("M2_stnJouhou"), QString(), [&] {
        sv.settings.Write(kApp, kSection, QStringLiteral("Major"), QString::number(program.Major));
        sv.settings.Write(kApp, kSection, QStringLiteral("Minor"), QString::number(program.Minor));
        sv.settings.Write(kApp, kSection, QStringLiteral("Revision"), QString::number(program.Revision));
    });
}

QString mbmeaae(Services &sv, int revision)
{
    QString message;
    Module3::trapped(sv.reporter, QStringLiteral("M2_mbmeaae"), QString(), [&] {
        // The key is the revision number itself in decimal; a revision without an entry gives an
        // empty message.
        message = sv.settings.Read(kApp, kSection, QString::number(revision), QString());
    });
    return message;
}

void sousaKoku(Services &sv, int16_t mode, int16_t kind, int16_t index)
{
    if (mode == 0) {
        sv.focusMemo = FocusMemo{kind, index};
        return;
    }
    const int16_t k = sv.focusMemo.kind;
    // A memo of another kind leaves an earlier focusRequest as it was.
    if (k >= 1 && k <= 3)
        sv.focusRequest = sv.focusMemo;
}

StartRequest CMkidou(Services &sv, const QString &commandLine)
{
    StartRequest r;
    Module3::trapped(sv.reporter, QStringLiteral("M2_CMkidou"), QString(), [&] {
        if (commandLine.isEmpty())
            return;
        // "a.dat,Abe" gives the path "a.dat" and the name "Abe"; anything after a second comma is
        // ignored.
        const QStringList items = commandLine.split(QLatin1Char(','));
        r.path = items[0];
        if (items.size() > 1)
            r.name = items[1];
        // With ",Abe" the name is filled in, but neither open nor search is set.
        if (r.path.isEmpty())
            return;
        // A folder does not count as a file, so it is not opened.
        r.open = QFileInfo(r.path).isFile();
        // The search runs even when the file is not there.
        r.search = !r.name.isEmpty();
    });
    return r;
}

} // namespace Module2
