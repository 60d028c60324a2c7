#pragma once
// Records and stores for the data-core tests: records put together the way
// the input panes fill the work slot, and services whose failure reports are
// kept for the test to read.

#include "ListLine.h"
#include "Module2.h"
#include "RecordStore.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace fixture {

inline QString dataFile(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/editor/") + name;
}

// A person's date row: year, month, day, notice days, spare text, notify flag.
struct Row {
    QString y, m, d, notice, spare, flag;
    Row(const char *y = "?", const char *m = "?", const char *d = "?", const char *notice = "0",
        const char *spare = "", const char *flag = "0")
        : y(QString::fromUtf8(y)), m(QString::fromUtf8(m)), d(QString::fromUtf8(d)),
          notice(QString::fromUtf8(notice)), spare(QString::fromUtf8(spare)), flag(QString::fromUtf8(flag))
    {
    }
};

inline editor::RecordData person(const QString &name, const Row &birth = {}, const Row &death = {},
                                 const Row &wedding = {})
{
    editor::RecordData d;
    d.name = name;
    const Row *rows[3] = {&birth, &death, &wedding};
    for (int r = 0; r < 3; ++r)
        d.dates[r] = {rows[r]->y, rows[r]->m, rows[r]->d, rows[r]->notice, rows[r]->spare, rows[r]->flag};
    d.codes[editor::Kind] = editor::KindPerson;
    return d;
}

// An event; codes 2 to 10 given in order (Saturday, Sunday, holiday,
// direction, every week, weeks 1 to 4).
inline editor::RecordData event(const QString &name, int rule, const QString &y, const QString &m,
                                const QString &d, const QString &notice, const QString &weekday = {},
                                QList<int> codes = {})
{
    editor::RecordData r;
    r.name = name;
    r.dates[3] = {y, m, d, notice, QString(), QString()};
    r.weekday = weekday;
    r.codes[editor::Kind] = editor::KindEvent;
    r.codes[editor::Rule] = static_cast<uint8_t>(rule);
    for (int i = 0; i < codes.size(); ++i)
        r.codes[editor::ShiftSat + i] = static_cast<uint8_t>(codes[i]);
    return r;
}

// Lists a record after the last line, as 追加 does.
inline void add(editor::RecordStore &s, const editor::RecordData &d)
{
    editor::PutRecord(s, s.RecCount, d);
    editor::AddWorkSlot(s, -1);
}

// Lists n persons named 0, 1, 2 ... after the last line.
inline void addMany(editor::RecordStore &s, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        add(s, person(QString::number(i)));
}

inline QStringList listedNames(const editor::RecordStore &s)
{
    QStringList names;
    for (int32_t p = 0; p < s.ListCount; ++p)
        names.append(RecName(s, s.ListMap[0][p]));
    return names;
}

// Services whose failure reports are collected instead of shown.
struct Services {
    QTemporaryDir settingsDir;
    Module2::Services sv;
    QList<Module3::Report> reports;

    Services()
    {
        sv.settings.folder = settingsDir.path();
        sv.ownDataFolder = settingsDir.filePath(QStringLiteral("ヨミカネ"));
        sv.reporter.show = [this](const Module3::Report &r) { reports.append(r); };
    }
};

} // namespace fixture
