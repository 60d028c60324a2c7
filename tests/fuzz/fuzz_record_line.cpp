// The notifier's reading of record lines and the matching of their dates:
// each line of the input goes through the record state and the matchers as
// the scan of a data file takes it, for one fixed run date, and the hits are
// listed. A run-time error ends the scan with its message, as it does at
// log-on; that is the program's own handling, not a fault. Every line must
// read as the general reader alone reads it.

#include "AnsiText.h"
#include "M2Koyomi.h"
#include "M3Hyouji.h"
#include "M4Fairu.h"
#include "RunCycle.h"
#include "RuntimeError.h"

#include <cstdint>
#include <cstring>
#include <optional>

using notifier::RunState;

namespace {

// Lines of one input beyond this are not read: they would only repeat what
// the first ones already reach, more slowly.
constexpr int kMaxLines = 256;

// The state of a start-up run on 2026-12-16 up to its scan: the run date and
// its day number, the years around it, the holidays of the year, scan 1.
const RunState &prepared()
{
    static const RunState st = [] {
        RunState s;
        s.RunYear = 2026;
        s.RunMonth = 12;
        s.RunDay = 16;
        RunCycle::SetRunDate(s, notifier::RunMode::DateSet);
        s.PrevStartDay = s.RunDayNumber - 30; // a start a month ago: misses are counted
        M2Koyomi::BuildHolidayTable(s);
        s.ScanNumber = 1;
        s.CurFile = QStringLiteral("fuzz.txt");
        return s;
    }();
    return st;
}

// Where a yearly date is told far off the run date without its search, the
// search must find no line and count as missed what the shortcut counts.
void checkFarOff(RunState &st)
{
    if (st.RuleKind != 1)
        return;
    for (int k = 0; k < 3; ++k) {
        if (st.DateSlots[k].Active <= 5)
            continue;
        const std::optional<M2Koyomi::Found> far = M2Koyomi::YearlyFarOff(st, k);
        if (!far)
            continue;
        M2Koyomi::Found f;
        try {
            f = M2Koyomi::MatchYearly(st, k);
        } catch (const platform::RuntimeError &) {
            __builtin_trap();
        }
        const int32_t counted = st.MissedCount;
        auto missed = [&](int32_t last) {
            st.MissedCount = 0;
            M4Fairu::NoteMissed(st, last);
            return st.MissedCount;
        };
        if (far->hit || f.hit || missed(far->last) != missed(f.last))
            __builtin_trap();
        st.MissedCount = counted;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RunState st = prepared();
    const char *p = reinterpret_cast<const char *>(data);
    const char *const end = p + size;
    QByteArrayView line;
    try {
        // A line ends at CR or CR LF, as in the data files; a lone LF stays
        // in the line.
        for (int n = 0; n < kMaxLines && p < end; ++n) {
            const void *cr = std::memchr(p, '\r', static_cast<size_t>(end - p));
            const char *stop = cr ? static_cast<const char *>(cr) : end;
            line = QByteArrayView(p, stop - p);
            p = stop < end ? stop + 1 : end;
            if (p < end && *p == '\n')
                ++p;
            M4Fairu::ParsedLine read, general;
            M4Fairu::ReadRecordLine(line, read);
            M4Fairu::ReadRecordLineSplit(line, general);
            if (!M4Fairu::ReadAlike(read, general))
                __builtin_trap();
            if (M4Fairu::ParseRecordLine(st, line)) {
                checkFarOff(st);
                M4Fairu::DispatchRecord(st);
            }
        }
        M3Hyouji::ListResults(st);
    } catch (const platform::RuntimeError &e) {
        M4Fairu::ScanErrorMessage(e.number(), e.description(), st.CurFile, platform::AnsiText::Decode(line));
    }
    return 0;
}
