#pragma once
// Record lines of the data file format, built the way the editor writes them,
// and a data folder to put them in.

#include "AnsiText.h"
#include "DiskFixture.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace testdata {

inline const QString kHeader = QStringLiteral("「ルカモ」「ヨミカネ」用データファイルです。");

struct Row {
    QString y = QStringLiteral("?"), m = QStringLiteral("?"), d = QStringLiteral("?");
    QString notice = QStringLiteral("0"), flag = QStringLiteral("0");
};

inline int mask(const Row &r)
{
    auto present = [](const QString &t) { return t.toDouble() > 0; };
    return (present(r.y) ? 1 : 0) + (present(r.m) ? 2 : 0) + (present(r.d) ? 4 : 0);
}

// A person: birth, death and wedding rows.
inline QString person(const QString &name, const Row &birth, const Row &death = {}, const Row &wedding = {})
{
    QString line = QStringLiteral("0,0,%1,%2,%3,0,,,5,%4,%5,,,,,,")
                       .arg(mask(birth)).arg(mask(death)).arg(mask(wedding)).arg(name.size()).arg(name);
    int code = 10;
    for (const Row *r : {&birth, &death, &wedding})
        line += QStringLiteral("%1,%2,%3,%4,%5,,%6,,").arg(code++).arg(r->y, r->m, r->d, r->notice, r->flag);
    return line;
}

// An event of rule 0, 1 or 2 with its shift group (Saturday, Sunday,
// holiday, direction 0 before / 1 after).
inline QString eventLine(const QString &name, int rule, const QString &y, const QString &m, const QString &d,
                     int notice, const QString &shift = QStringLiteral("0,0,0,1"))
{
    return QStringLiteral("0,1,0,0,0,7,,,90,%1,%2,%3,,,,,91,%4,%5,%6,%7,,,,92,%8,,,,")
        .arg(name.size()).arg(name).arg(rule).arg(y, m, d).arg(notice).arg(shift);
}

// An event of rule 3: a weekday in the weeks flagged "every,1st,2nd,3rd,4th".
inline QString weekdayEvent(const QString &name, const QString &month, const QString &weekday, int notice,
                            const QString &weeks)
{
    return QStringLiteral("0,1,0,0,0,7,,,90,%1,%2,3,,,,,91,,%3,,%4,%5,,,93,%6,,,")
        .arg(name.size()).arg(name).arg(month).arg(notice).arg(weekday, weeks);
}

// Writes a data file (header first unless told otherwise), Shift_JIS, CR LF,
// at a path given as the disk's bytes.
inline bool writeDataFileAt(const QByteArray &path, const QStringList &lines, bool header = true)
{
    QByteArray bytes;
    for (const QString &l : header ? QStringList{kHeader} + lines : lines)
        bytes += platform::AnsiText::Encode(l) + "\r\n";
    return disk::writeAt(path, bytes);
}

inline bool writeDataFile(const QString &path, const QStringList &lines, bool header = true)
{
    return writeDataFileAt(QFile::encodeName(path), lines, header);
}

} // namespace testdata
