#include "M4Fairu.h"

#include "AnsiText.h"
#include "Checked.h"
#include "DataText.h"
#include "FileName.h"
#include "M1Kihon.h"
#include "M2Koyomi.h"
#include "M3Hyouji.h"
#include "NumText.h"
#include "RuntimeError.h"
#include "ScanPipeline.h"

#include <QRegularExpression>

#include <algorithm>

using namespace notifier;
using platform::RuntimeError;

namespace M4Fairu {

namespace {

// The name stays in the file's encoding, where the line holds it, until a
// line shows it.
void setName(RunState &st, QByteArrayView name)
{
    st.EntryText = name;
    st.EntryPending = true;
}

} // namespace

bool IsConflictCopy(const QString &name)
{
    static const QRegularExpression copy(
        QStringLiteral("(\\.sync-conflict-\\d{8}-\\d{6}-[0-9A-Z]+|\\([^()]*conflicted copy[^()]*\\))\\.txt$"),
        QRegularExpression::CaseInsensitiveOption);
    return copy.match(name).hasMatch();
}

QStringList ListDataFiles(const QString &folder, int &error, QStringList *conflicts)
{
    // Read from the folder's byte names, so that a file whose name is not
    // UTF-8 (a Shift_JIS name from a Windows archive) is listed too, under
    // its readable name.
    const QStringList all = platform::FileName::FilesOf(folder, error);
    QStringList files;
    for (const QString &name : all) {
        if (!name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            continue;
        if (!IsConflictCopy(name))
            files.append(name);
        else if (conflicts)
            conflicts->append(name);
    }
    return files;
}

bool ApplyRecordLine(RunState &st, const ParsedLine &line, QByteArrayView text)
{
    if (!line.accepted)
        return false;
    st.Masks = {};
    // The groups in order up to the one that failed to read, whose error is
    // raised there.
    const int applied = line.failedGroup >= 0 ? line.failedGroup : line.groups;
    for (int g = 0; g < applied; ++g) {
        const ParsedGroup &pg = line.group[g];
        switch (pg.code) {
        case platform::GroupKind:
            st.Category = pg.b[0];
            for (int i = 0; i < 4; ++i)
                st.Masks[i] = pg.b[1 + i];
            break;
        case platform::GroupPersonName:
            setName(st, text.sliced(pg.nameFrom, pg.nameLength));
            st.RuleKind = 1;
            break;
        case platform::GroupBirth:
        case platform::GroupDeath:
        case platform::GroupWedding: {
            DateSlot &s = st.DateSlots[pg.code - platform::GroupBirth];
            s.Year = pg.n[0];
            s.Month = pg.n[1];
            s.Day = pg.n[2];
            s.Notice = pg.n[3];
            // The flags the editor writes, 0 and 1, need no rounding.
            const uint8_t mask = st.Masks[pg.code - platform::GroupBirth];
            s.Active = pg.flag == 1 ? mask : pg.flag == 0 ? 0 : platform::NumText::ToInt16(mask * pg.flag);
            break;
        }
        case platform::GroupEventName:
            setName(st, text.sliced(pg.nameFrom, pg.nameLength));
            st.RuleKind = pg.b[0];
            break;
        case platform::GroupEventDate: {
            DateSlot &s = st.DateSlots[0];
            s.Year = pg.n[0];
            s.Month = pg.n[1];
            s.Day = pg.n[2];
            s.Notice = pg.n[3];
            if (pg.weekday >= 0)
                st.RuleWeekday = static_cast<uint8_t>(pg.weekday);
            s.Active = st.Masks[3];
            st.DateSlots[1].Active = 0;
            st.DateSlots[2].Active = 0;
            break;
        }
        case platform::GroupShift:
            for (int i = 0; i < 3; ++i)
                st.ShiftRule[i] = pg.n[i];
            st.ShiftRule[3] = platform::sub16(platform::mul16(pg.n[3], 2), 1);
            st.EndOfMonth = st.DateSlots[0].Day == 31 ? 1 : 0;
            break;
        case platform::GroupWeeks:
            for (int i = 0; i < 5; ++i)
                st.WeekFlags[i] = pg.b[i];
            st.MonthFixed = platform::fit<uint8_t>(st.DateSlots[0].Month);
            break;
        default:
            break;
        }
    }
    if (line.failedGroup >= 0)
        throw RuntimeError(line.failure);
    return true;
}

void KeepEntryName(RunState &st)
{
    if (st.EntryText.isNull() || st.EntryText.data() == st.EntryBytes.data())
        return; // no name yet, or already kept
    st.EntryBytes.assign(st.EntryText.data(), static_cast<size_t>(st.EntryText.size()));
    st.EntryText = QByteArrayView(st.EntryBytes.data(), st.EntryText.size());
}

namespace {

// Keeps the record's name when the text it was applied from is done with,
// by any way out.
struct NameKeeper {
    RunState &st;
    ~NameKeeper() { KeepEntryName(st); }
};

} // namespace

bool ParseRecordLine(RunState &st, QByteArrayView line)
{
    const NameKeeper keep{st};
    ParsedLine parsed;
    ReadRecordLine(line, parsed);
    return ApplyRecordLine(st, parsed, line);
}

void NoteMissed(RunState &st, int32_t d)
{
    if (st.ScanNumber == 1 && st.PrevStartDay < d && d < st.RunDayNumber)
        st.MissedCount = platform::add32(st.MissedCount, 1);
}

namespace {

// The line of a hit: a person's yearly dates and memorial days as person
// lines, everything else as event lines.
void addLine(RunState &st, int k, bool personLine, const M2Koyomi::Found &f)
{
    if (!f.hit)
        return;
    if (personLine)
        M3Hyouji::AddPersonLine(st, f.days, f.years, k, f.extra);
    else
        M3Hyouji::AddEventLine(st, f.days);
}

} // namespace

void DispatchRecord(RunState &st)
{
    for (int k = 0; k < 3; ++k) {
        if (st.DateSlots[k].Active <= 5)
            continue;
        if (st.ScanNumber == 1)
            st.RecordCount = platform::add32(st.RecordCount, 1);
        M2Koyomi::Found f;
        bool personLine = false;
        switch (st.RuleKind) {
        case 0: f = M2Koyomi::MatchOneDate(st, k); break;
        case 1: {
            if (const M2Koyomi::MemorialDays memorial = M2Koyomi::MatchMemorialDays(st, k)) {
                for (const M2Koyomi::Found &day : *memorial) {
                    addLine(st, k, true, day);
                    NoteMissed(st, day.last);
                }
            }
            const std::optional<M2Koyomi::Found> farOff = M2Koyomi::YearlyFarOff(st, k);
            f = farOff ? *farOff : M2Koyomi::MatchYearly(st, k);
            personLine = st.Category == 0;
            break;
        }
        case 2:
            f = M2Koyomi::MatchMonthly(st, k);
            // The record keeps the run date's month length as the day of a
            // month-end event, as later lines of the file have always seen it.
            if (st.EndOfMonth == 1)
                st.DateSlots[k].Day = M1Kihon::DaysInMonth(st.RunYear, st.RunMonth);
            break;
        case 3: f = M2Koyomi::MatchNthWeekday(st, k); break;
        default: continue; // no matcher for this rule
        }
        addLine(st, k, personLine, f);
        NoteMissed(st, f.last);
    }
}

QString ScanErrorMessage(int number, const QString &description, const QString &file, const QString &line)
{
    const QStringList lines{
        QStringLiteral("データを読込中にエラーが発生しました。"),
        QString(),
        QStringLiteral("エラー番号　") + QString::number(number),
        QStringLiteral("エラー内容　") + description,
        QStringLiteral("発生場所　　ヨミカネ(a01)"),
        QString(),
        QStringLiteral("ファイル名 ") + file,
        QStringLiteral("データ内容 ") + line,
        QString(),
        QStringLiteral("データの内容を確認して下さい。"),
        QStringLiteral("このエラーが回避出来ない時には、作者に連絡してください。"),
        QStringLiteral("強制終了します。"),
        QString(),
    };
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

std::optional<QString> ScanDataFiles(RunState &st)
{
    return ScanDataFiles(st, ScanPipeline::Options{});
}

std::optional<QString> ScanDataFiles(RunState &st, const ScanPipeline::Options &options, ScanPipeline::Stats *stats)
{
    try {
        st.ScanNumber = platform::add16(st.ScanNumber, 1);
    } catch (const RuntimeError &e) {
        return ScanErrorMessage(e.number(), e.description(), st.CurFile, QString());
    }
    if (st.DataFiles.isEmpty())
        return std::nullopt;

    // Leaving this function by any way stops the reader stage and waits for it.
    ScanPipeline::Reader reader(st.AppDir, st.DataFiles, options);
    for (;;) {
        ScanPipeline::Batch &batch = reader.next();
        // The next call fills the batch again.
        const NameKeeper keep{st};
        if (stats)
            stats->largestBatch = std::max(stats->largestBatch, batch.used);
        for (std::size_t i = 0; i < batch.used; ++i) {
            const ScanPipeline::Item &item = batch.items[i];
            const QByteArrayView text = batch.textOf(item);
            auto message = [&](int number, const QString &description) {
                return ScanErrorMessage(number, description, st.CurFile,
                                        item.kind == ScanPipeline::Item::Line ? platform::AnsiText::Decode(text)
                                                                              : QString());
            };
            try {
                if (i % ScanPipeline::kChunkItems == 0)
                    batch.readChunk(i / ScanPipeline::kChunkItems);
                if (item.kind == ScanPipeline::Item::File) {
                    st.CurFile = batch.names[item.name];
                    if (item.dataFile && st.ScanNumber == 1)
                        st.FileCount = platform::add16(st.FileCount, 1);
                } else if (ApplyRecordLine(st, batch.parsed[i], text)) {
                    DispatchRecord(st);
                }
            } catch (const RuntimeError &e) {
                return message(e.number(), e.description());
            } catch (...) {
                // Memory that ran out, or any other failure: the same message.
                const int number = platform::CurrentErrorNumber();
                return message(number, RuntimeError::describe(number));
            }
        }
        // An error that stopped the reader: opening or reading a file,
        // memory, an endless line.
        if (batch.failure != 0)
            return ScanErrorMessage(batch.failure, RuntimeError::describe(batch.failure), st.CurFile, QString());
        if (batch.last)
            return std::nullopt;
    }
}

} // namespace M4Fairu
