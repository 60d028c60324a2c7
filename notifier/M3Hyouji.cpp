/*
 * Turns the hits of a scan into finished text lines held in parallel arrays of the run state, and
 * later appends them to the list in order of days to go. A line function first decodes the current
 * record's name if that is still pending, then takes a slot and stores the text with a tail from
 * which HiddenFileAndName can get the file and record back. Listing and closing notes both read
 * ResultCount, so they have to run before ClearResults sets it to zero. The flags for today and
 * for later days are set along the way as lines are stored.
 */
#include "M3Hyouji.h"

#include "AnsiText.h"
#include "Checked.h"

#include <algorithm>
#include <cstring>
#include <numeric>

using namespace notifier;

namespace M3Hyouji {

namespace {

const QChar kWide(0x3000); // ideographic space

// Decodes at most once per record: dates without a hit cost no decoding, and a second line of the
// same record reuses EntryName. A pending name overwrites EntryName, so a holiday name put there
// by a caller stands only while EntryPending is false.
void decodeName(RunState &st)
{
    if (st.EntryPending) {
        st.EntryName = platform::AnsiText::Decode(st.EntryText);
        st.EntryPending = false;
    }
}

// Pads but does not cut: a number wider than the column keeps its digits. Six places hold any
// int16_t with its sign, five any that is not negative.
QString rightAligned(int16_t value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char(' '));
}

// Takes the next result slot. The store grows with the lines: a large
// folder may well list more than 1000 on one day, and ending the scan for
// that would show none of them.
int nextSlot(RunState &st, int16_t days, uint8_t kind, int16_t notice)
{
    // Slot 0 stays unused, so the arrays are one longer than ResultCount: the first hit makes the
    // count 1 and the size 2. The index is returned because the caller still has to fill
    // ResultLines there.
    st.ResultCount = platform::add32(st.ResultCount, 1);
    st.MatchTotal = platform::add32(st.MatchTotal, 1);
    const auto size = static_cast<std::size_t>(st.ResultCount) + 1;
    st.ResultLines.resize(size);
    st.ResultDays.resize(size);
    st.ResultKinds.resize(size);
    st.ResultNotice.resize(size);
    st.ResultDays[st.ResultCount] = days;
    st.ResultKinds[st.ResultCount] = kind;
    st.ResultNotice[st.ResultCount] = notice;
    return st.ResultCount;
}

// Width in display columns, not characters, without the ASCII spaces at either end. Ideographic
// spaces are not trimmed and count towards the width.
int nameWidth(const QString &name)
{
    qsizetype from = 0, to = name.size();
    while (from < to && name[from] == QLatin1Char(' '))
        ++from;
    while (to > from && name[to - 1] == QLatin1Char(' '))
        --to;
    return platform::AnsiText::DisplayWidth(QStringView(name).mid(from, to - from));
}

QString daysColumn(int16_t days)
{
    return rightAligned(days, 6) + QStringLiteral("日後  ");
}

} // namespace

QString HiddenTail(const RunState &st)
{
    return QString(20, kWide) + QLatin1Char(',') + st.CurFile + QLatin1Char(',') + st.EntryName;
}

namespace {

// Where a line's hidden tail starts; -1 for a line without one.
qsizetype tailAt(const QString &line)
{
    // The comma must follow the twentieth space directly. A today's event line has 10 + 20 such
    // spaces, so the match starts at the eleventh, and VisiblePart trims the ten before it.
    return line.indexOf(QString(20, kWide) + QLatin1Char(','));
}

} // namespace

QString VisiblePart(const QString &line)
{
    const qsizetype tail = tailAt(line);
    qsizetype end = tail < 0 ? line.size() : tail;
    while (end > 0 && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == kWide))
        --end;
    return line.left(end);
}

std::pair<QString, QString> HiddenFileAndName(const QString &line)
{
    const qsizetype at = tailAt(line);
    if (at < 0)
        return {};
    // Skips the twenty spaces and the comma, 21 characters, leaving "file,name". Splitting at the
    // last comma lets the file name contain commas, but relies on the record's name having none.
    const QString tail = line.mid(at + 21);
    const qsizetype comma = tail.lastIndexOf(QLatin1Char(','));
    return {tail.left(comma), tail.mid(comma + 1)};
}

QString AnniversaryName(int slot, int16_t years)
{
    if (years < 1)
        return QString();
    // From the second year on, the name counts the death itself as the first, so it is one ahead
    // of the years: 2 gives 三回忌, 6 gives 七回忌. Years not in the list have no name.
    if (slot == 1) {
        switch (years) {
        case 1: return QStringLiteral("一周忌");
        case 2: return QStringLiteral("三回忌");
        case 6: return QStringLiteral("七回忌");
        case 12: return QStringLiteral("十三回忌");
        case 16: return QStringLiteral("十七回忌");
        case 22: return QStringLiteral("二十三回忌");
        case 26: return QStringLiteral("二十七回忌");
        case 32: return QStringLiteral("三十三回忌");
        case 49: return QStringLiteral("五十回忌");
        case 99: return QStringLiteral("百回忌");
        default: return QString();
        }
    }
    // Years 1 to 15 each have a name, then every fifth from 20 to 60. Year 25 gives index (25 -
    // 20) / 5 = 1, 銀; year 60 gives 8, the last entry, so a wider range needs a longer table.
    if (slot == 2) {
        static const char16_t *const early[] = {u"紙", u"綿", u"革", u"書籍", u"木", u"鉄", u"銅", u"青銅",
                                                u"陶器", u"錫", u"鋼鉄", u"絹", u"レース", u"象牙", u"水晶"};
        static const char16_t *const late[] = {u"陶磁器", u"銀", u"真珠", u"珊瑚", u"ルビー",
                                               u"サファイア", u"金", u"エメラルド", u"ダイヤモンド"};
        QString material;
        if (years <= 15)
            material = QString::fromUtf16(early[years - 1]);
        else if (years >= 20 && years <= 60 && years % 5 == 0)
            material = QString::fromUtf16(late[(years - 20) / 5]);
        else
            return QString();
        return material + QStringLiteral("婚式");
    }
    return QString();
}

void AddPersonLine(RunState &st, int16_t days, int16_t years, int slot, QStringView extra)
{
    decodeName(st);
    // Fills the name up to 16 columns so that the texts after it line up; a longer name gets no
    // padding. The name must be decoded before this.
    const QString pad(std::max(0, 16 - nameWidth(st.EntryName)), QLatin1Char(' '));
    const int n = nextSlot(st, days, static_cast<uint8_t>(slot), st.DateSlots[static_cast<std::size_t>(slot)].Notice);
    QString v = st.EntryName + pad;
    // Negative years mean the year is unknown: the line then shows only the kind of date, and
    // `extra` is left out.
    if (years < 0) {
        static const QString unknown[] = {QStringLiteral("     　　誕生日"), QStringLiteral("命日"),
                                          QStringLiteral("結婚記念日")};
        v += unknown[slot];
    } else {
        static const QString label[] = {QString(), QStringLiteral("命日"), QStringLiteral("結婚")};
        static const QString unit[] = {QStringLiteral("歳の誕生日"), QStringLiteral("年目"),
                                       QStringLiteral("周年")};
        // A wedding 25 years ago reads "結婚   25周年 銀婚式"; a birthday has no label before the number.
        v += label[slot] + rightAligned(years, 5) + unit[slot] + QLatin1Char(' ')
             + AnniversaryName(slot, years);
        v += extra;
    }
    // Today's lines have no days column. Today and later set separate flags, so a later hit does
    // not undo the 2 set by one of today.
    if (days == 0) {
        st.ResultLines[n] = v + HiddenTail(st);
        st.PersonTodayFlag = 2;
    } else {
        st.ResultLines[n] = daysColumn(days) + v + HiddenTail(st);
        st.PersonSoonFlag = 1;
    }
}

void AddEventLine(RunState &st, int16_t days, bool holiday)
{
    decodeName(st);
    // A holiday is stored under its own kind with notice 0; an event takes its notice from date
    // slot 0.
    const int n = holiday ? nextSlot(st, days, KindHoliday, 0) : nextSlot(st, days, KindEvent, st.DateSlots[0].Notice);
    if (days == 0) {
        st.ResultLines[n] = st.EntryName + QString(10, kWide) + HiddenTail(st);
        st.EventTodayFlag = 2;
    } else {
        st.ResultLines[n] = daysColumn(days) + st.EntryName + HiddenTail(st);
        st.EventSoonFlag = 1;
    }
}

void AddDateHeader(RunState &st)
{
    // The marker compares the day of the start, not the run date that the heading prints.
    const QString marker = st.StartDayNumber > st.PrevStartDay ? QStringLiteral("■■") : QStringLiteral("●●");
    st.List.append(marker + kWide + QString::number(st.RunYear) + QStringLiteral("年 ")
                   + QString::number(st.RunMonth) + QStringLiteral("月 ") + QString::number(st.RunDay)
                   + QStringLiteral("日 ") + st.RunWeekdayName + QStringLiteral("曜日　") + marker);
}

void ListResults(RunState &st)
{
    // Slots 1..ResultCount by days; equal days keep the order in which they
    // were stored. A stable sort, not insertion: the store has no limit.
    std::vector<int> order(static_cast<std::size_t>(st.ResultCount));
    // Numbering starts at 1 because slot 0 holds no line. With no results the order is empty and
    // only the closing blank line is added.
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return st.ResultDays[a] < st.ResultDays[b]; });
    bool gapAdded = false;
    for (int i : order) {
        // The blank line comes once, before the first line with days above 0: days 0, 0, 3, 7 put
        // it before the 3. Without a line for today it comes first of all.
        if (!gapAdded && st.ResultDays[i] > 0) {
            st.List.append(QString());
            gapAdded = true;
        }
        st.List.append(st.ResultLines[i]);
    }
    st.List.append(QString());
}

void AddClosingNotes(RunState &st, RunMode mode)
{
    // Counts the stored lines of every kind, so a later day's event or a listed holiday also keeps
    // this notice away.
    if (st.ResultCount == 0)
        st.List.append(QStringLiteral("　--本日に該当するデータはありません。--"));
    if (mode != RunMode::Startup)
        return;
    if (st.MissedCount > 0)
        st.List.append(QStringLiteral("　--未表示データがあります。--"));
    // A sync tool's conflict copy was left out: the user is to merge it.
    if (!st.ConflictCopies.isEmpty())
        st.List.append(QStringLiteral("　--同期の競合コピーは読みませんでした (入力ソフトの「開く (今のデータに追加)」でまとめてください): ")
                       + st.ConflictCopies.join(QStringLiteral("、")) + QStringLiteral("--"));
    // A folder that cannot be read may hold every data file: the no-data
    // help would tell the user they are gone.
    if (st.DataFolderError != 0)
        st.List << QString() << QStringLiteral(" ※") + DataFolderFault(st) << QString();
    else if (st.RecordCount == 0)
        AddNoDataHelp(st);
}

QString DataFolderFault(const RunState &st)
{
    // The error number is an errno value, and strerror answers in the encoding of the locale,
    // hence fromLocal8Bit.
    return QStringLiteral("データのフォルダ「") + platform::ShownPath(st.AppDir) + QStringLiteral("」を読めません: ")
           + QString::fromLocal8Bit(std::strerror(st.DataFolderError));
}

void AddNoDataHelp(RunState &st)
{
    if (st.HolidaysShown != 0)
        return;
    // The data folder and the log-on entry are named as this desktop has
    // them: a Windows program file and start menu would only mislead here.
    st.List << QString() << QStringLiteral(" ※データファイルが見つかりません。") << QString()
            << QStringLiteral("　データファイルをデータフォルダ")
            << QStringLiteral("「") + platform::ShownPath(st.AppDir) + QStringLiteral("」内に置いてください。")
            << QStringLiteral("※場所はバージョン情報内で確認できます。") << QString()
            << QStringLiteral("　パソコン起動時に表示したくないときには、") << platform::ShownPath(st.LogOnFolder)
            << QStringLiteral("の中の「") + kDesktopEntry + QStringLiteral(".desktop」を") << QStringLiteral("削除してください。")
            << QString();
}

void ClearResults(RunState &st)
{
    // Size 1 keeps the unused slot 0, so the arrays stay one longer than the count for nextSlot.
    // MatchTotal and the today and soon flags are not reset here and carry on across run dates.
    st.ResultCount = 0;
    st.ResultDays.resize(1);
    st.ResultLines.resize(1);
    st.ResultKinds.resize(1);
    st.ResultNotice.resize(1);
}

} // namespace M3Hyouji
