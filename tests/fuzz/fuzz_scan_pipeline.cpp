// Whole data files through the notifier's two-stage scan with small batches
// and a short line limit, so that the ends of lines, of batches and of files
// fall everywhere: each input is scanned with batches of a few lines and
// again with full batches, and both scans must give the same list, counters
// and message. Its first bytes choose the batch size, the line limit and
// where the input is cut into files.

#include "AnsiText.h"
#include "DataText.h"
#include "M2Koyomi.h"
#include "M3Hyouji.h"
#include "M4Fairu.h"
#include "RunCycle.h"
#include "ScanPipeline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>

using notifier::RunState;

namespace {

// A folder of the fuzzer's own and a settings store of its own.
const QTemporaryDir &scratch()
{
    static const QTemporaryDir dir;
    return dir;
}

struct Outcome {
    QString message;
    int16_t files = 0;
    int32_t records = 0, missed = 0;
    QStringList list;
    bool operator==(const Outcome &) const = default;
};

Outcome scan(const QString &folder, const ScanPipeline::Options &options)
{
    RunState st;
    st.Store = platform::SettingsStore(scratch().filePath(QStringLiteral("config")));
    st.ReadOnly = true;
    st.Clock.fixed = QDate(2026, 12, 16);
    RunCycle::LoadStartupSettings(st, folder, folder);
    RunCycle::SetRunDate(st, notifier::RunMode::Startup);
    M2Koyomi::PrepareHolidays(st, notifier::RunMode::Startup);
    const std::optional<QString> message = M4Fairu::ScanDataFiles(st, options);
    Outcome o{message.value_or(QString()), st.FileCount, st.RecordCount, st.MissedCount, {}};
    if (!message) {
        M3Hyouji::ListResults(st);
        o.list = st.List;
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4 || size > (1 << 16))
        return 0;
    ScanPipeline::Options small;
    small.batchLines = 1 + data[0] % 16;
    small.lineLimit = 8 + data[1] * 4;
    ScanPipeline::Options full;
    full.lineLimit = small.lineLimit;

    // The body cut into up to three data files, each after the header.
    const QString folder = scratch().filePath(QStringLiteral("data"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QByteArrayView body(reinterpret_cast<const char *>(data) + 4, static_cast<qsizetype>(size - 4));
    const qsizetype cuts[] = {0, body.size() * data[2] / 255, body.size() * data[3] / 255, body.size()};
    const QByteArray header = platform::AnsiText::Encode(platform::kDataFileHeader) + "\r\n";
    for (int f = 0; f < 3; ++f) {
        const qsizetype from = std::min(cuts[f], cuts[f + 1]), to = std::max(cuts[f], cuts[f + 1]);
        QFile file(QStringLiteral("%1/f%2.txt").arg(folder).arg(f));
        if (!file.open(QIODevice::WriteOnly))
            __builtin_trap();
        file.write(header);
        file.write(body.sliced(from, to - from).toByteArray());
    }
    if (!(scan(folder, small) == scan(folder, full)))
        __builtin_trap();
    return 0;
}
