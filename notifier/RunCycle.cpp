#include "RunCycle.h"

#include "M1Kihon.h"
#include "M2Koyomi.h"
#include "M3Hyouji.h"
#include "M4Fairu.h"
#include "NumText.h"

#include <QDir>

using namespace notifier;

namespace RunCycle {

namespace {

const QString kSaizu = QStringLiteral("saizu");
const QString kZenkai = QStringLiteral("zenkaiKidou");
const QString kJyufuku = QStringLiteral("jyufukuKidou");
const QString kTannyu = QStringLiteral("tannyugamen");
const QString kBango = QStringLiteral("bango");

const char *const kOptionKeys[4] = {"nodatahyouji", "ongaku", "saijituh", "jidousyuryou"};
const int16_t kOptionDefaults[4] = {0, 1, 1, 1};

void write(const RunState &st, const QString &section, const QString &key, const QString &value)
{
    if (!st.ReadOnly)
        st.Store.Write(kApp, section, key, value);
}

// Window coordinates are stored as single-precision numbers.
QString twipsText(double v)
{
    return QString::number(static_cast<double>(static_cast<float>(v)), 'g', 7);
}

double twipsSetting(const RunState &st, const QString &key, double defaultValue)
{
    const QString text = st.Store.Read(kApp, kSaizu, key, QString());
    return platform::NumText::IsNumeric(text) ? platform::NumText::Val(text) : defaultValue;
}

} // namespace

void LoadStartupSettings(RunState &st, const QString &programFolder, const QString &dataFolder)
{
    auto withoutSeparator = [](QString folder) {
        if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
            folder.chop(1);
        return folder;
    };
    st.ProgramDir = withoutSeparator(programFolder);
    st.AppDir = withoutSeparator(dataFolder);
    st.DataFiles = M4Fairu::ListDataFiles(dataFolder);
    st.InstanceNo = SettingNumber(st, kJyufuku, kBango, 0);
    const double offset = 500.0 * st.InstanceNo;
    st.Top = twipsSetting(st, QStringLiteral("top"), 840) + offset;
    st.Left = twipsSetting(st, QStringLiteral("left"), 1215) + offset;
    st.Width = twipsSetting(st, QStringLiteral("width"), 6690);
    for (int i = 0; i < 4; ++i)
        st.Options[i] = SettingNumber(st, kSettei, QString::fromLatin1(kOptionKeys[i]), kOptionDefaults[i]) == 1;
    st.SoundChoice = SettingNumber(st, kSettei, QStringLiteral("ongaku3"), 0);
    // Read with the run date's parts as defaults; they are still 0 here, so
    // a first start ever gets day number -365, before every real date.
    st.PrevStartDay = M1Kihon::DayNumber(SettingNumber(st, kZenkai, QStringLiteral("snen"), st.RunYear),
                                         SettingNumber(st, kZenkai, QStringLiteral("stuki"), st.RunMonth),
                                         SettingNumber(st, kZenkai, QStringLiteral("shi"), st.RunDay));
}

void SetRunDate(RunState &st, uint8_t mode)
{
    if (mode == 0) {
        st.TestYear = st.ReadOnly ? 0 : SettingNumber(st, kTannyu, QStringLiteral("e"), 0);
        if (st.TestYear != 0) {
            st.RunYear = st.TestYear;
            st.RunMonth = SettingNumber(st, kTannyu, QStringLiteral("m"), 0);
            st.RunDay = SettingNumber(st, kTannyu, QStringLiteral("d"), 0);
            // The hand-over is used exactly once.
            write(st, kTannyu, QStringLiteral("e"), QStringLiteral("0"));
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
}

int ShowReasonCount(const RunState &st)
{
    return (SettingNumber(st, kSettei, QStringLiteral("nodatahyouji"), 0) == 0) + (st.ResultCount > 0)
           + (st.MissedCount > 0) + (st.TestYear != 0);
}

bool DecideStart(RunState &st)
{
    if (ShowReasonCount(st) == 0)
        return false;
    st.InstanceNo = SettingNumber(st, kJyufuku, kBango, 0);
    write(st, kJyufuku, kBango, QString::number(st.InstanceNo + 1));
    return true;
}

RunResult Mein1(RunState &st, uint8_t mode)
{
    SetRunDate(st, mode);
    M2Koyomi::PrepareHolidays(st, mode);
    if (std::optional<QString> error = M4Fairu::ScanDataFiles(st))
        return {Outcome::ScanFailed, *error};
    if (mode == 0 && !DecideStart(st))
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
        RunResult r = Mein1(st, 2);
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

void SaveShutdownSettings(RunState &st, const WindowState &w)
{
    write(st, kSaizu, QStringLiteral("width"), twipsText(w.Width));
    for (int i = 0; i < 4; ++i)
        write(st, kSettei, QString::fromLatin1(kOptionKeys[i]), st.Options[i] ? QStringLiteral("1") : QStringLiteral("0"));
    write(st, kSettei, QStringLiteral("ongaku3"), QString::number(st.SoundChoice));
    if (st.TestYear == 0) {
        // The previous start is the real date of this start, never a test date.
        const QDate today = st.Clock.today();
        write(st, kZenkai, QStringLiteral("snen"), QString::number(today.year()));
        write(st, kZenkai, QStringLiteral("stuki"), QString::number(today.month()));
        write(st, kZenkai, QStringLiteral("shi"), QString::number(today.day()));
    }
    write(st, kTannyu, QStringLiteral("ktpath"), ProgramPath(st));
    write(st, kJyufuku, kBango, QStringLiteral("0"));
    if (st.InstanceNo == 0) {
        write(st, kSaizu, QStringLiteral("top"), twipsText(w.Top));
        write(st, kSaizu, QStringLiteral("left"), twipsText(w.Left));
    }
    if (w.DeleteOnExit && !st.ReadOnly)
        st.Store.Delete(kApp);
}

} // namespace RunCycle
