/*
 * Resolves paths by looking at the disk on each call. ProgramFile tries the path beside the
 * program before the one under InstalledFolder. DataFolder goes from the stored setting to the
 * program's folder and then to the user's own; HoldsDataFiles settles the middle step by running
 * ReadDataFileHeader on the folder's text files until one matches.
 */
#include "ProgramFiles.h"

#include "AnsiText.h"
#include "DataText.h"
#include "FileName.h"
#include "RuntimeError.h"

#include <QDir>

// The installed folders relative to the programs' folder, from the build's
// install directories (../lib/<multiarch>/yomikane, ../share/yomikane).
#ifndef YOMIKANE_MODULE_FOLDER
#define YOMIKANE_MODULE_FOLDER "../lib/yomikane"
#endif
#ifndef YOMIKANE_DATA_FOLDER
#define YOMIKANE_DATA_FOLDER "../share/yomikane"
#endif

namespace platform {

namespace {

QString withoutSeparator(QString folder)
{
    // Stops at one character so that the root "/" survives; "/opt/app//" becomes "/opt/app".
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

bool isDataFile(const QString &path)
{
    try {
        AnsiText::LineReader reader(path);
        return ReadDataFileHeader(reader);
    } catch (const RuntimeError &) {
        return false; // unreadable: no data file
    }
}

} // namespace

bool ReadDataFileHeader(AnsiText::LineReader &reader)
{
    static const QByteArray header = AnsiText::Encode(kDataFileHeader);
    // Set before next(), since this limit is what keeps an overlong first line from being read
    // whole.
    reader.setLineLimit(header.size());
    QByteArrayView line;
    return reader.next(line) && line == QByteArrayView(header);
}

QString InstalledFolder(const QString &programFolder, FileKind kind)
{
    const QLatin1String relative(kind == FileKind::Module ? YOMIKANE_MODULE_FOLDER : YOMIKANE_DATA_FOLDER);
    // cleanPath folds the "..": "/usr/bin" with "../share/yomikane" gives "/usr/share/yomikane".
    return QDir::cleanPath(withoutSeparator(programFolder) + QLatin1Char('/') + relative);
}

QString ProgramFile(const QString &programFolder, const QString &name, FileKind kind)
{
    const QString beside = withoutSeparator(programFolder) + QLatin1Char('/') + name;
    if (FileName::IsFile(beside))
        return beside;
    const QString installed = InstalledFolder(programFolder, kind) + QLatin1Char('/') + name;
    return FileName::IsFile(installed) ? installed : beside;
}

bool HoldsDataFiles(const QString &folder)
{
    const QString dir = withoutSeparator(folder);
    const QStringList files = FileName::FilesOf(dir);
    // The first match ends the search; a file that raises a RuntimeError counts as no match and
    // the loop goes on.
    for (const QString &name : files)
        if (name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && isDataFile(dir + QLatin1Char('/') + name))
            return true;
    return false;
}

QString UserDataFolder()
{
    return QDir::homePath() + QStringLiteral("/ヨミカネ");
}

QString DataFolder(const QString &stored, const QString &programFolder, const QString &ownFolder)
{
    // A stored folder is taken without a look at the disk, so a missing one does not fall through
    // to the others.
    if (!stored.isEmpty())
        return withoutSeparator(stored);
    if (HoldsDataFiles(programFolder))
        return withoutSeparator(programFolder);
    // Made on first use; when it cannot be, reading it says why.
    QDir().mkpath(ownFolder);
    return withoutSeparator(ownFolder);
}

} // namespace platform
