#include "RunCycle.h"

#include "M1Kihon.h"
#include "M2Koyomi.h"
#include "M3Hyouji.h"
#include "M4Fairu.h"

#include <QDir>

using namespace notifier;

namespace RunCycle {

namespace {

// Window coordinates are stored as single-precision numbers.
QString twipsText(double v)
{
    return QString::number(static_cast<double>(static_cast<float>(v)), 'g', 7);
}

// The options of the menu, in menu order.
constexpr Setting kOptions[] = {Setting::NoDataHide, Setting::PlaySound, Setting::ShowHolidays, Setting::AutoExit,
                                Setting::LeapDayOnMarch1};
static_assert(std::size(kOptions) == std::tuple_size_v<decltype(RunState::Options)>);

} // namespace

void LoadStartupSettings(RunState &st, const QString &programFolder, const QString &dataFolder)
{
    auto withoutSeparator = [](QString folder) {
        if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
            folder.chop(1);
        return folder;
    };
    st.ProgramDir = withoutSeparator(programFolder);
    // The program's own folder is the data folder only where it holds data
    // files already: a program installed with the system's programs keeps
    // the user's data in a folder of their own.
    const QString folder = dataFolder.isEmpty() ? platform::DataFolder(SettingText(st, Setting::DataFolder, QString()),
                                                                       programFolder, st.OwnDataFolder)
                                                : dataFolder;
    st.AppDir = withoutSeparator(folder);
    st.DataFiles = M4Fairu::ListDataFiles(folder, st.DataFolderError, &st.ConflictCopies);
    st.InstanceNo = SettingNumber(st, Setting::Instance);
    const double offset = 500.0 * st.InstanceNo;
    st.Top = SettingValue(st, Setting::Top) + offset;
    st.Left = SettingValue(st, Setting::Left) + offset;
    st.Width = SettingValue(st, Setting::Width);
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        st.Options[i] = SettingNumber(st, kOptions[i]) == 1;
    st.LeapDayOnMarch1 = st.Options[4];
    st.SoundChoice = SettingNumber(st, Setting::SoundRule);
    st.PrevStartDay = M1Kihon::DayNumber(SettingNumber(st, Setting::PrevYear), SettingNumber(st, Setting::PrevMonth),
                                         SettingNumber(st, Setting::PrevDay));
}

void SetRunDate(RunState &st, RunMode mode)
{
    if (mode == RunMode::Startup) {
        st.TestYear = st.ReadOnly ? 0 : SettingNumber(st, Setting::TestYear);
        if (st.TestYear != 0) {
            st.RunYear = st.TestYear;
            st.RunMonth = SettingNumber(st, Setting::TestMonth);
            st.RunDay = SettingNumber(st, Setting::TestDay);
            // The hand-over is used exactly once.
            WriteSetting(st, Setting::TestYear, QStringLiteral("0"));
        } else {
            const QDate today = st.Clock.today();
            st.RunYear = static_cast<int16_t>(today.year());
            st.RunMonth = static_cast<int16_t>(today.month());
            st.RunDay = static_cast<int16_t>(today.day());
        }
        st.StartDayNumber = M1Kihon::DayNumber(st.RunYear, st.RunMonth, st.RunDay);
    }
    st.RunWeekdayName = M1Kihon::WeekdayName(st.RunYear, st.RunMonth, st.RunDay);
    st.RunDayNumber = M1Kihon::DayNumber(st.RunYear, st.RunMonth, st.RunDay);
    st.NearYears = M1Kihon::YearsAround(st.RunYear);
    st.RunDayInYear = M2Koyomi::DayInCommonYear(st.RunYear, st.RunMonth, st.RunDay);
}

int ShowReasonCount(const RunState &st)
{
    // A data folder that cannot be read is never passed over in silence.
    return (SettingNumber(st, Setting::NoDataHide) == 0) + (st.ResultCount > 0)
           + (st.MissedCount > 0) + (st.TestYear != 0) + (st.DataFolderError != 0);
}

bool DecideStart(RunState &st)
{
    if (ShowReasonCount(st) == 0)
        return false;
    st.InstanceNo = SettingNumber(st, Setting::Instance);
    WriteSetting(st, Setting::Instance, QString::number(st.InstanceNo + 1));
    return true;
}

RunResult Mein1(RunState &st, RunMode mode)
{
    SetRunDate(st, mode);
    M2Koyomi::PrepareHolidays(st, mode);
    if (std::optional<QString> error = M4Fairu::ScanDataFiles(st))
        return {Outcome::ScanFailed, *error};
    if (mode == RunMode::Startup && !DecideStart(st))
        return {Outcome::Close, QString()};
    M3Hyouji::AddDateHeader(st);
    M3Hyouji::ListResults(st);
    M3Hyouji::AddClosingNotes(st, mode);
    return {Outcome::Show, QString()};
}

RunResult ShowPastWeek(RunState &st)
{
    const int32_t d0 = M1Kihon::DayNumber(st.RunYear, st.RunMonth, st.RunDay);
    for (int32_t d = d0 - 1; d >= d0 - 7; --d) {
        st.RunYear = M1Kihon::DateFromDayNumber(d, st.RunMonth, st.RunDay);
        M3Hyouji::ClearResults(st);
        RunResult r = Mein1(st, RunMode::PastDay);
        if (r.outcome == Outcome::ScanFailed)
            return r;
    }
    return {Outcome::Show, QString()};
}

QString ProgramPath(const RunState &st)
{
    return st.ProgramDir + QDir::separator() + QStringLiteral("ヨミカネ");
}

QString TestStatisticsText(const RunState &st)
{
    const QChar cr(u'\r');
    return QStringLiteral("パス    ") + st.AppDir + cr + QStringLiteral("テキストファイル数  ")
           + QString::number(st.DataFiles.size()) + cr + QStringLiteral("ルカモファイル数  ")
           + QString::number(st.FileCount) + cr + QStringLiteral("ルカモデータ数  ")
           + QString::number(st.RecordCount) + cr + QStringLiteral("該当データ数  ")
           + QString::number(st.MatchTotal);
}

RunResult Failed(const platform::RuntimeError &e)
{
    return {Outcome::ScanFailed, QStringLiteral("%1: %2").arg(e.number()).arg(e.description())};
}

void SaveShutdownSettings(RunState &st, const WindowState &w)
{
    // One write of the settings file for the whole shutdown: each write is
    // flushed to the disk, and a dozen of them kept the process alive for
    // about a second after its window had gone. Settings to be deleted are
    // not written first.
    if (w.DeleteOnExit && !st.ReadOnly) {
        st.Store.Delete(kApp);
        return;
    }
    std::vector<std::pair<Setting, QString>> values;
    values.emplace_back(Setting::Width, twipsText(w.Width));
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        values.emplace_back(kOptions[i], st.Options[i] ? QStringLiteral("1") : QStringLiteral("0"));
    values.emplace_back(Setting::SoundRule, QString::number(st.SoundChoice));
    if (st.TestYear == 0) {
        // The previous start is the real date of this start, never a test date.
        const QDate today = st.Clock.today();
        values.emplace_back(Setting::PrevYear, QString::number(today.year()));
        values.emplace_back(Setting::PrevMonth, QString::number(today.month()));
        values.emplace_back(Setting::PrevDay, QString::number(today.day()));
    }
    values.emplace_back(Setting::ProgramPath, ProgramPath(st));
    values.emplace_back(Setting::Instance, QStringLiteral("0"));
    if (st.InstanceNo == 0) {
        values.emplace_back(Setting::Top, twipsText(w.Top));
        values.emplace_back(Setting::Left, twipsText(w.Left));
    }
    WriteSettings(st, values);
}

} // namespace RunCycle
