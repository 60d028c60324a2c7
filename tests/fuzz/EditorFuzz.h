#pragma once
// What the editor's fuzz targets share: services whose failure reports are
// counted instead of shown, a scratch folder for the files the readers open,
// and opening a file the way the open command does, then checking that a
// save of what was opened reads back to the very same save.

#include "AnsiText.h"
#include "DataFile.h"
#include "DataText.h"
#include "Module2.h"
#include "RuntimeError.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

struct Editor {
    QTemporaryDir scratch;
    Module2::Services sv;
    int reports = 0;

    Editor()
    {
        if (!scratch.isValid())
            fail("no scratch folder");
        sv.settings.folder = scratch.filePath(QStringLiteral("settings"));
        // A fixed "today", so that a two-digit year finds its century the
        // same way on every run of a finding.
        sv.clock.fixed = QDate(2026, 12, 16);
        sv.reporter.show = [this](const Module3::Report &) { ++reports; };
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = scratch.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            fail("cannot write the scratch file");
        return path;
    }
};

inline Editor &editor()
{
    static Editor e;
    return e;
}

// A store the editor opened, saved, opened again and saved again gives the
// same lines both times: a save loses or changes nothing that it writes.
inline void checkSaveReadsBack(Editor &e, const editor::RecordStore &opened)
{
    QList<QByteArray> saved;
    try {
        saved = editor::Hozon2Lines(opened, false);
    } catch (const platform::RuntimeError &) {
        return; // a text the file cannot carry: the save is refused
    }
    QByteArray file;
    for (const QByteArray &line : saved)
        file += line + "\r\n";
    const QString path = e.write(QStringLiteral("saved.txt"), file);
    const int reportsBefore = e.reports;
    editor::RecordStore again;
    if (editor::OpenFile(e.sv, again, 0, path) != editor::FileCheck::Read || e.reports != reportsBefore)
        fail("a saved file does not open again");
    if (editor::Hozon2Lines(again, false) != saved)
        fail("a saved file opened again saves other lines");
}

// The store keeps every record of a data file as the reader read it, every
// text to the last code unit.
inline void checkStoreKeepsRecords(const editor::RecordStore &opened, const QString &path)
{
    const std::vector<editor::RecordData> read = editor::HFYomi(path);
    if (static_cast<size_t>(opened.RecCount) != read.size())
        fail("the store holds another number of records than the file");
    for (int32_t r = 0; r < opened.RecCount; ++r) {
        const editor::RecordData kept = editor::Record(opened, r);
        if (kept.name != read[r].name || kept.dates != read[r].dates || kept.weekday != read[r].weekday
            || kept.codes != read[r].codes)
            fail("the store changed a record it was given");
    }
}

// The input is what follows the first line of a file that starts with the
// given header; the file is opened in place of the current data.
inline void openAfterHeader(const QString &header, const uint8_t *data, size_t size)
{
    Editor &e = editor();
    const QByteArray file = platform::AnsiText::Encode(header) + "\r\n"
                            + QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    editor::RecordStore s;
    const QString path = e.write(QStringLiteral("opened.txt"), file);
    if (editor::OpenFile(e.sv, s, 0, path) != editor::FileCheck::Read)
        return;
    if (header == platform::kDataFileHeader)
        checkStoreKeepsRecords(s, path);
    checkSaveReadsBack(e, s);
}

} // namespace fuzz
