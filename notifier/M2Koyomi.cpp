#include "M2Koyomi.h"

#include "Checked.h"
#include "M1Kihon.h"
#include "M3Hyouji.h"

#include <algorithm>
#include <cmath>

using namespace notifier;
using M1Kihon::DayNumber;
using M1Kihon::WeekdayIndex;
using platform::add16;

namespace M2Koyomi {

namespace {

struct Row {
    int16_t month;
    int16_t day;
    QString name;
};

const QString kSubstitute = QStringLiteral("振替休日");
const QString kCitizens = QStringLiteral("国民の祝日");

// The Monday on or after day (base - 6) of the month: 14 gives the second
// Monday, 21 the third.
int16_t monday(int16_t year, int16_t month, int16_t base)
{
    const int16_t w = WeekdayIndex(year, month, 1);
    return static_cast<int16_t>(base - (w + 5) % 7);
}

// The equinox of the year by the rule of the tables: a day count from the
// 1998 equinox with a small periodic correction.
Row equinox(int16_t year, double perYear, double offset, int16_t baseMonth, int16_t baseDay,
            const QString &name)
{
    const int16_t turn = static_cast<int16_t>(platform::mul16(add16(year, 9), 10) % 184);
    const double s = std::sin(turn / 23.0 * std::atan(1.0));
    const double x = (year - 1998) * perYear + offset + s / 200.0;
    const int32_t n = platform::add32(DayNumber(1998, baseMonth, baseDay),
                                      static_cast<long long>(std::floor(x)));
    Row r{0, 0, name};
    M1Kihon::DateFromDayNumber(n, r.month, r.day);
    return r;
}

Row vernal(int16_t y)
{
    return equinox(y, 365.24238, 0.20208333333, 3, 21, QStringLiteral("春分の日"));
}

Row autumnal(int16_t y)
{
    return equinox(y, 365.242, 0.60902777777, 9, 23, QStringLiteral("秋分の日"));
}

// The fifteen rows as the law stood until 2006, in table order.
std::vector<Row> rowsUntil2006(int16_t y)
{
    return {
        {1, 1, QStringLiteral("元日")},
        {1, y >= 2000 ? monday(y, 1, 14) : int16_t(15), QStringLiteral("成人の日")},
        {2, 11, QStringLiteral("建国記念の日")},
        vernal(y),
        {4, 29, QStringLiteral("みどりの日")},
        {5, 3, QStringLiteral("憲法記念日")},
        {5, 4, kCitizens},
        {5, 5, QStringLiteral("こどもの日")},
        {7, y > 2002 ? monday(y, 7, 21) : int16_t(20), QStringLiteral("海の日")},
        {9, y >= 2003 ? monday(y, 9, 21) : int16_t(15), QStringLiteral("敬老の日")},
        autumnal(y),
        {10, y >= 2000 ? monday(y, 10, 14) : int16_t(10), QStringLiteral("体育の日")},
        {11, 3, QStringLiteral("文化の日")},
        {11, 23, QStringLiteral("勤労感謝の日")},
        {12, 23, QStringLiteral("天皇誕生日")},
    };
}

// The rows of the law in force from 2007 on, in date order.
std::vector<Row> rowsFrom2007(int16_t y)
{
    std::vector<Row> r;
    r.push_back({1, 1, QStringLiteral("元日")});
    r.push_back({1, monday(y, 1, 14), QStringLiteral("成人の日")});
    r.push_back({2, 11, QStringLiteral("建国記念の日")});
    if (y >= 2020)
        r.push_back({2, 23, QStringLiteral("天皇誕生日")});
    r.push_back(vernal(y));
    r.push_back({4, 29, QStringLiteral("昭和の日")});
    if (y == 2019)
        r.push_back({5, 1, QStringLiteral("天皇の即位の日")});
    r.push_back({5, 3, QStringLiteral("憲法記念日")});
    r.push_back({5, 4, QStringLiteral("みどりの日")});
    r.push_back({5, 5, QStringLiteral("こどもの日")});
    const QString sports = QStringLiteral("スポーツの日");
    if (y == 2020) {
        r.push_back({7, 23, QStringLiteral("海の日")});
        r.push_back({7, 24, sports});
        r.push_back({8, 10, QStringLiteral("山の日")});
    } else if (y == 2021) {
        r.push_back({7, 22, QStringLiteral("海の日")});
        r.push_back({7, 23, sports});
        r.push_back({8, 8, QStringLiteral("山の日")});
    } else {
        r.push_back({7, monday(y, 7, 21), QStringLiteral("海の日")});
        if (y >= 2016)
            r.push_back({8, 11, QStringLiteral("山の日")});
    }
    r.push_back({9, monday(y, 9, 21), QStringLiteral("敬老の日")});
    r.push_back(autumnal(y));
    if (y < 2020)
        r.push_back({10, monday(y, 10, 14), QStringLiteral("体育の日")});
    else if (y >= 2022)
        r.push_back({10, monday(y, 10, 14), sports});
    if (y == 2019)
        r.push_back({10, 22, QStringLiteral("即位礼正殿の儀の行われる日")});
    r.push_back({11, 3, QStringLiteral("文化の日")});
    r.push_back({11, 23, QStringLiteral("勤労感謝の日")});
    if (y <= 2018)
        r.push_back({12, 23, QStringLiteral("天皇誕生日")});
    return r;
}

bool isRow(const std::vector<Row> &rows, int16_t month, int16_t day)
{
    for (const Row &r : rows)
        if (r.month == month && r.day == day)
            return true;
    return false;
}

} // namespace

void ClearHolidayTable(RunState &st)
{
    for (int i = 0; i < kHolidayEntries; ++i)
        st.HolidayTable[i] = HolidayEntry{};
}

namespace {

void fillHolidayTable(std::vector<HolidayEntry> &table, int16_t y)
{
    const bool laterLaw = y >= 2007;
    const std::vector<Row> rows = laterLaw ? rowsFrom2007(y) : rowsUntil2006(y);

    std::size_t next = 1;
    auto put = [&](int16_t month, int16_t day, const QString &name) {
        if (next >= table.size())
            table.resize(next + 1);
        table[next++] = HolidayEntry{month, day, name};
    };

    std::vector<Row> substitutes;
    for (const Row &r : rows) {
        put(r.month, r.day, r.name);
        if (WeekdayIndex(y, r.month, r.day) != 0)
            continue;
        // A Sunday holiday: until 2006 the next day is the substitute; from
        // 2007 the next day that is not a holiday itself.
        int16_t d = add16(r.day, 1);
        while (laterLaw && isRow(rows, r.month, d))
            d = add16(d, 1);
        put(r.month, d, kSubstitute);
        substitutes.push_back({r.month, d, kSubstitute});
    }

    if (!laterLaw) {
        // Row 10 is 敬老の日, row 11 秋分の日: one day between them is a holiday.
        if (rows[10].day - rows[9].day == 2)
            put(9, add16(rows[9].day, 1), kCitizens);
        return;
    }
    // From 2007 any ordinary day between two holidays is a holiday.
    for (const Row &r : rows) {
        int16_t cy = y, cm = r.month, cd = add16(r.day, 1);
        M1Kihon::NormalizeDate(cy, cm, cd);
        if (cy != y || isRow(rows, cm, cd) || isRow(substitutes, cm, cd))
            continue;
        int16_t ny = cy, nm = cm, nd = add16(cd, 1);
        M1Kihon::NormalizeDate(ny, nm, nd);
        if (ny == y && isRow(rows, nm, nd))
            put(cm, cd, kCitizens);
    }
}

} // namespace

void BuildHolidayTable(RunState &st)
{
    fillHolidayTable(st.HolidayTable, st.RunYear);
}

HolidayMarks HolidaysOf(int16_t year)
{
    HolidayMarks marks{};
    // The equinox rule works on (year + 9)·10 in 16 bits.
    const int turn = (year + 9) * 10;
    if (turn < INT16_MIN || turn > INT16_MAX)
        return marks;
    std::vector<HolidayEntry> table(kHolidayEntries);
    fillHolidayTable(table, year);
    for (const HolidayEntry &e : table)
        if (e.month >= 1 && e.month <= 12 && e.day >= 1 && e.day <= 31)
            marks[e.month] |= 1u << e.day;
    return marks;
}

QString TodaysHoliday(const RunState &st)
{
    for (std::size_t i = 1; i < st.HolidayTable.size(); ++i) {
        const HolidayEntry &e = st.HolidayTable[i];
        if (!e.name.isEmpty() && e.month == st.RunMonth && e.day == st.RunDay)
            return e.name;
    }
    return QString();
}

void ReportTodaysHoliday(RunState &st)
{
    const QString name = TodaysHoliday(st);
    if (name.isEmpty())
        return;
    st.EntryName = name;
    st.EntryPending = false;
    M3Hyouji::AddEventLine(st, 0, true);
    st.HolidaysShown = platform::fit<uint8_t>(st.HolidaysShown + 1);
}

void PrepareHolidays(RunState &st, RunMode mode)
{
    if (mode != RunMode::PastDay) {
        BuildHolidayTable(st);
    } else if (st.RunMonth == 12 && st.RunDay == 31) {
        ClearHolidayTable(st);
        BuildHolidayTable(st);
    }
    if (SettingNumber(st, Setting::ShowHolidays) == 1)
        ReportTodaysHoliday(st);
}

namespace {

const HolidayMarks &holidaysOfYear(const RunState &st, int16_t year)
{
    HolidayYears &h = st.RestDayYears;
    HolidayYears::Near &n = h.near[static_cast<uint16_t>(year) % h.near.size()];
    if (!n.known || n.year != year) {
        auto [at, fresh] = h.years.try_emplace(year);
        if (fresh)
            at->second = HolidaysOf(year);
        n = {true, year, at->second};
    }
    return n.marks;
}

// No run of rest days comes near a year's days; a walk that does can never
// stop (a step of a whole week off a Saturday).
constexpr int kMaxRestMoves = 366;

// No search of real data comes near this many candidates. A search whose
// year or month moves leaves its 16 bits (error 6) before it; one that
// reaches it examines the same candidate for ever, a date that folds back
// into the year before, and is broken data.
constexpr int kMaxCandidates = 65536;

[[noreturn]] void brokenData()
{
    throw platform::RuntimeError(platform::err::InvalidCall);
}

// The weekday 0..6 of a day number, or of one moved on from a weekday by
// step days (any step, either way).
int weekdayOf(int32_t dayNumber)
{
    const int w = dayNumber % 7;
    return w < 0 ? w + 7 : w;
}

} // namespace

void ShiftOffRestDays(const RunState &st, int16_t &year, int16_t &month, int16_t &day,
                      int16_t onSaturday, int16_t onSunday, int16_t onHoliday, int16_t step)
{
    if (step == 0)
        return;
    if (month < 0)
        month = 0;
    if (month < 1 || month > 12 || day < 1 || day > 28) // any other date is already normal
        M1Kihon::NormalizeDate(year, month, day);
    const bool weekends = onSaturday == 1 || onSunday == 1;
    if (!weekends && onHoliday != 1)
        return;
    int w = weekends ? weekdayOf(DayNumber(st.NearYears, year, month, day)) : 0;
    // Each moved date is folded into its month and year at once and judged
    // by the holidays of that year: a move off 1 May may land on 30 April,
    // one off 2 January on the 31 December before, and those are checked
    // as well.
    for (int moves = 0;; ++moves) {
        const bool rest = (onHoliday == 1 && (holidaysOfYear(st, year)[month] >> day & 1u))
                          || (onSaturday == 1 && w == 6) || (onSunday == 1 && w == 0);
        if (!rest)
            return;
        if (moves == kMaxRestMoves)
            brokenData();
        day = add16(day, step);
        if (day < 1 || day > M1Kihon::DaysInMonth(year, month))
            M1Kihon::NormalizeDate(year, month, day);
        w = weekdayOf(w + step);
    }
}

namespace {

void shift(const RunState &st, int16_t &y, int16_t &m, int16_t &d)
{
    ShiftOffRestDays(st, y, m, d, st.ShiftRule[0], st.ShiftRule[1], st.ShiftRule[2], st.ShiftRule[3]);
}

// Days to go are counted in 32 bits: a date further than 32767 days from
// the run date lies beyond every notice and is simply not reported.
Found within(int32_t e, int16_t notice)
{
    Found f;
    f.hit = e >= 0 && e <= notice;
    if (f.hit)
        f.days = static_cast<int16_t>(e);
    return f;
}

// The first occurrence on or after the run date, and the one before it.
struct Occurrence {
    int32_t dayNumber = 0;
    int32_t days = 0;
    int32_t before = 0; // 0 when the first candidate was already on or after the run date
};

// The search of the yearly and monthly rules: next(y, m, d) gives the next
// candidate date in ascending order, from before the run date on, or false
// when that candidate does not exist; an event's candidate is moved off its
// rest days. The search stops at the first candidate not before the run date.
template <typename Next>
Occurrence firstFrom(const RunState &st, bool moved, Next next)
{
    Occurrence o;
    for (int c = 0;; ++c) {
        if (c == kMaxCandidates)
            brokenData();
        int16_t y, m, d;
        if (!next(y, m, d))
            continue;
        if (moved)
            shift(st, y, m, d);
        o.before = o.dayNumber;
        o.dayNumber = DayNumber(st.NearYears, y, m, d);
        o.days = o.dayNumber - st.RunDayNumber;
        if (o.days >= 0)
            return o;
    }
}

} // namespace

Found MatchOneDate(const RunState &st, int k)
{
    const DateSlot &s = st.DateSlots[k];
    int16_t y = s.Year, m = s.Month, d = s.Day;
    shift(st, y, m, d);
    const int32_t n = DayNumber(st.NearYears, y, m, d);
    Found f = within(n - st.RunDayNumber, s.Notice);
    f.last = n;
    return f;
}

Found MatchYearly(const RunState &st, int k)
{
    const DateSlot &s = st.DateSlots[k];
    // A month of 0 or below folds every candidate back a year, so the search
    // would never reach the run date: report it as broken data instead of
    // hanging at log-on.
    if (s.Month <= 0)
        brokenData();
    int16_t year = platform::sub16(st.RunYear, 2);
    const Occurrence o = firstFrom(st, st.Category == 1, [&](int16_t &y, int16_t &m, int16_t &d) {
        year = add16(year, 1);
        m = s.Month;
        d = s.Day;
        // A 29 February falls on 28 February of a common year (on 1 March
        // when the user chose so), so that it is announced every year.
        if (m == 2 && d == 29 && M1Kihon::DaysInMonth(year, 2) == 28) {
            y = year;
            m = st.LeapDayOnMarch1 ? 3 : 2;
            d = st.LeapDayOnMarch1 ? 1 : 28;
            return true;
        }
        // The year itself takes part in the folding.
        if (m > 12 || d < 1 || d > 28) // any other date is already normal
            M1Kihon::NormalizeDate(year, m, d);
        y = year;
        return d == s.Day; // else no such day in that year
    });
    Found f = within(o.days, s.Notice);
    f.last = o.before;
    if (f.hit && st.Category == 0 && s.Year != 0) {
        int16_t om = 0, od = 0;
        f.years = platform::sub16(M1Kihon::DateFromDayNumber(o.dayNumber, om, od), s.Year);
    }
    return f;
}

namespace {

// The days of a common year before each month, and the longest each month
// can be.
using M1Kihon::detail::kDaysBefore;
constexpr int16_t kLongestMonth[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

int16_t DayInCommonYear(int16_t year, int16_t month, int16_t day)
{
    // A search looks at most eight years on (a 29 February), and a move off
    // rest days a year either way.
    if (month < 1 || month > 12 || day < 1 || day > M1Kihon::DaysInMonth(year, month) || year < -32000
        || year > 32000)
        return 0;
    return static_cast<int16_t>(kDaysBefore[month] + day);
}

std::optional<Found> YearlyFarOff(const RunState &st, int k)
{
    const DateSlot &s = st.DateSlots[k];
    // A 29 February, whose day moves between common and leap years, is left
    // to the search.
    if (st.RunDayInYear == 0 || s.Month < 1 || s.Month > 12 || s.Day < 1 || s.Day > kLongestMonth[s.Month]
        || (s.Month == 2 && s.Day == 29))
        return std::nullopt;
    // How far an event's move off rest days may take each occurrence.
    int reach = 0;
    const std::array<int16_t, 4> &rule = st.ShiftRule;
    if (st.Category == 1 && rule[3] != 0 && (rule[0] == 1 || rule[1] == 1 || rule[2] == 1)) {
        if (rule[3] != 1 && rule[3] != -1)
            return std::nullopt;
        reach = kLongestRestRun;
    }
    // Counted as in a common year, between two dates a and b after it there
    // are at least (b - a) mod 365 days: the least days from the run date to
    // the next occurrence, and, when that is not 0, 365 less it from the one
    // before.
    int ahead = kDaysBefore[s.Month] + s.Day - st.RunDayInYear;
    if (ahead < 0)
        ahead += 365;
    const int behind = 365 - ahead;
    // Even moved, the next occurrence lies beyond the notice days and the
    // one before stays before the run date.
    if (ahead <= reach + std::max<int>(s.Notice, 0) || behind <= reach)
        return std::nullopt;
    Found f;
    if (st.ScanNumber != 1)
        return f; // nothing is counted as missed
    // The search's last is the occurrence before the run date, moved, or 0
    // when the search began past it (a 29 February, or a move into the year
    // before); its first candidate lies in the year before the run date's,
    // less than 731 days before the run date.
    const int32_t latest = std::max(0, st.RunDayNumber - behind + reach);
    const int32_t earliest = std::min(0, st.RunDayNumber - 731 - reach);
    if (st.PrevStartDay >= latest) {
        f.last = st.PrevStartDay; // not after the previous start: not missed
        return f;
    }
    if (st.PrevStartDay < earliest) {
        f.last = st.RunDayNumber - 1; // after the previous start, before the run date: missed
        return f;
    }
    return std::nullopt;
}

MemorialDays MatchMemorialDays(const RunState &st, int k)
{
    const DateSlot &s = st.DateSlots[k];
    if (st.Category != 0 || s.Active != 7 || k != 1)
        return std::nullopt;
    const int32_t base = DayNumber(st.NearYears, s.Year, s.Month, s.Day);
    static const struct {
        int offset;
        QStringView name;
    } days[] = {{6, u"初七日"}, {34, u"三十五日"}, {48, u"四十九日"}};
    std::array<Found, 3> found;
    for (std::size_t j = 0; j < found.size(); ++j) {
        const int32_t n = platform::add32(base, days[j].offset);
        Found &f = found[j];
        f = within(n - st.RunDayNumber, s.Notice);
        f.years = 0;
        f.extra = days[j].name;
        f.last = n;
    }
    return found;
}

Found MatchMonthly(const RunState &st, int k)
{
    const DateSlot &s = st.DateSlots[k];
    int16_t month = platform::sub16(st.RunMonth, 3);
    const Occurrence o = firstFrom(st, true, [&](int16_t &y, int16_t &m, int16_t &d) {
        month = add16(month, 1);
        y = st.RunYear;
        m = month;
        if (st.EndOfMonth == 1) {
            // The last day of the month examined, whatever the length of the
            // run date's month: 31 January is still a candidate in February.
            d = 1;
            M1Kihon::NormalizeDate(y, m, d);
            d = M1Kihon::DaysInMonth(y, m);
            return true;
        }
        d = s.Day;
        M1Kihon::NormalizeDate(y, m, d);
        return d == s.Day; // else no such day in that month
    });
    Found f = within(o.days, s.Notice);
    f.last = o.before;
    return f;
}

Found MatchNthWeekday(const RunState &st, int k)
{
    const DateSlot &s = st.DateSlots[k];
    int32_t best = 30000;
    int found = 0;
    int32_t last = 0, n = 0;
    // Every week walks the same months, and the first such weekday of a
    // month is where its w-th lies, 7·(w - 1) days on: worked out once a
    // month. The first week walks furthest, so it finds them all.
    std::array<int32_t, 8> firstWeekday;
    std::size_t known = 0;
    for (int w = 1; w <= 5; ++w) {
        int16_t yw = platform::sub16(st.RunYear, 2);
        int16_t mw;
        if (st.MonthFixed != 0) {
            mw = s.Month;
        } else {
            // The month-by-month walk would begin two years back; every month
            // before the one two months ahead of the run date's lies wholly
            // before it, so the walk begins there: the same last two
            // candidates, found without some twenty months of arithmetic.
            yw = st.RunYear;
            mw = platform::sub16(st.RunMonth, 3);
            if (mw < 1) {
                mw = add16(mw, 12);
                yw = platform::sub16(yw, 1);
            }
        }
        int32_t ew = 0;
        for (std::size_t c = 0;; ++c) {
            if (c == static_cast<std::size_t>(kMaxCandidates))
                brokenData();
            if (st.MonthFixed != 0) {
                yw = add16(yw, 1);
            } else {
                mw = add16(mw, 1);
                if (mw > 12) {
                    mw = 1;
                    yw = add16(yw, 1);
                }
            }
            int32_t weekday1;
            if (c < known) {
                weekday1 = firstWeekday[c];
            } else {
                // Day numbers grow with the day of the month, so the first of
                // the month gives both its weekday and the day numbers of
                // its days (the day, at most 35, always fits its 16 bits).
                const int32_t first = DayNumber(st.NearYears, yw, mw, 1);
                weekday1 = first + (7 - first % 7 + st.RuleWeekday) % 7;
                if (c < firstWeekday.size())
                    firstWeekday[known++] = weekday1;
            }
            last = n;
            n = weekday1 + 7 * (w - 1);
            ew = n - st.RunDayNumber;
            if (ew >= 0)
                break;
        }
        if ((st.WeekFlags[w] == 1 || st.WeekFlags[0] == 1) && ew < best) {
            best = ew;
            found = w;
        }
    }
    Found f;
    if (found > 0)
        f = within(best, s.Notice);
    f.last = last;
    return f;
}

} // namespace M2Koyomi
