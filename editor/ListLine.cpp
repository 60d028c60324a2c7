/*
 * Turns a stored record into the single line of text that shows it in the list. L1Gyou fits the
 * name into a fixed width with ML and NaSpac, then appends three dates for a person or one
 * rule-dependent date for an event. Parts without a value become blanks, and unset flags a dash,
 * so that later columns stay in place. L1Hyouji1 puts the finished line into the store, where
 * ListLines and ListSelected run in parallel.
 */
#include "ListLine.h"

#include "AnsiText.h"
#include "NumText.h"
#include "RuntimeError.h"

namespace editor {

using platform::AnsiText::DisplayWidth;

QString ML(const QString &text, int n)
{
    int width = 0;
    qsizetype taken = 0;
    while (taken < text.size()) {
        const int w = DisplayWidth(QStringView(text).mid(taken, 1));
        // A double-byte character is taken whole or not at all: with n = 20 and 19 columns used it
        // no longer fits, so the name ends at 19 and NaSpac(name, 22) later adds three spaces.
        if (width + w > n)
            break;
        width += w;
        ++taken;
    }
    return text.left(taken);
}

QString NaSpac(const QString &text, int width)
{
    const int fill = width - DisplayWidth(text);
    return fill > 0 ? QString(fill, QLatin1Char(' ')) : QString();
}

QString MS(const QString &text, int n)
{
    if (text.size() < n)
        return QString(n - text.size(), QLatin1Char(' ')) + text;
    return text;
}

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kWide = QStringLiteral("　");
const QString kNote = QStringLiteral("♪");
const QString kNone = QStringLiteral("－");

// Year, month, day and notice days with their separators: 15 characters.
QString dateBlock(const QString (&items)[4], const QString &mark)
{
    // For example 2001, 5, 3 and 7 with the note mark give "2001  5  3♪  7 ".
    return MS(items[0], 4) + kBlank + MS(items[1], 2) + kBlank + MS(items[2], 2) + mark
        + MS(items[3], 3) + kBlank;
}

QString personBlock(const DateRow &row)
{
    QString items[4];
    const int which[4] = {Year, Month, Day, NoticeDays};
    for (int i = 0; i < 4; ++i) {
        const QString &t = row[which[i]];
        // Only an exact "?" or "0" is blanked here; other text passes as stored, whereas eventPart
        // tests the numeric value.
        items[i] = (t == QLatin1String("?") || t == QLatin1String("0")) ? kBlank : t;
    }
    return dateBlock(items, row[NotifyFlag] == QLatin1String("1") ? kNote : kWide);
}

// A part that does not read as a number of at least 1 shows blank.
QString eventPart(const QString &t)
{
    return platform::NumText::Val(t) >= 1 ? t : kBlank;
}

QString eventBlock(const DateRow &row, int rule, bool complete)
{
    QString items[4] = {eventPart(row[Year]), eventPart(row[Month]), eventPart(row[Day]),
                        eventPart(row[NoticeDays])};
    // Rule 1 hides the year, rule 2 the year and the month, even when the row holds them. Only the
    // copies in items are blanked, so the record keeps its values.
    if (rule == 1 || rule == 2)
        items[0] = kBlank;
    if (rule == 2)
        items[1] = kBlank;
    return dateBlock(items, complete ? kNote : kWide);
}

QString flag(uint8_t code, const QString &set)
{
    return code != 0 ? set : kNone;
}

} // namespace

QString L1Gyou(const RecordStore &s, int32_t r)
{
    // The other record arrays are indexed with the same r, so they must be as long as RecDate.
    if (r < 0 || r >= static_cast<int32_t>(s.RecDate.size()))
        throw platform::RuntimeError(platform::err::Subscript);
    const QString name = ML(s.RecName[r], 20);
    const auto &codes = s.RecCode[r];
    const auto &dates = s.RecDate[r];
    const int rule = codes[Rule];

    QString line = name + NaSpac(name, 22) + QStringLiteral("【");
    if (codes[Kind] == KindPerson) {
        line += QStringLiteral("個人】生") + personBlock(dates[0]) + QStringLiteral("亡")
            + personBlock(dates[1]) + QStringLiteral("婚") + personBlock(dates[2]);
        return line;
    }
    // A record of neither kind ends here with its name and empty brackets.
    if (codes[Kind] != KindEvent)
        return line + QStringLiteral("】");

    static const QString ruleLetter[4] = {QStringLiteral("年"), QStringLiteral("月"),
                                          QStringLiteral("日"), QStringLiteral("曜")};
    line += QStringLiteral("予");
    if (rule >= 0 && rule <= 3)
        line += ruleLetter[rule];
    line += QStringLiteral("】");
    const bool complete = s.RecFilled[r][3] == 7;
    const DateRow &row = dates[3];
    if (rule <= 2) {
        line += kWide + eventBlock(row, rule, complete) + kWide + flag(codes[ShiftSat], QStringLiteral("土"))
            + flag(codes[ShiftSun], QStringLiteral("日")) + flag(codes[ShiftHoliday], QStringLiteral("祝"));
        if (codes[ShiftDir] == 0)
            line += QStringLiteral("前");
        else if (codes[ShiftDir] == 1)
            line += QStringLiteral("後");
    } else if (rule == 3) {
        line += s.RecWeekday[r] + QStringLiteral("曜日 ");
        // Both branches fill five columns: "12月 " is 2 + 2 + 1, and the blank is two wide spaces
        // and a narrow one.
        if (platform::NumText::Val(row[Month]) > 0)
            line += MS(row[Month], 2) + QStringLiteral("月 ");
        else
            line += QStringLiteral("　　 ");
        line += (complete ? kNote : kWide) + kBlank + MS(eventPart(row[NoticeDays]), 3) + kWide
            + flag(codes[EveryWeek], QStringLiteral("毎"));
        static const QString week[4] = {QStringLiteral("１"), QStringLiteral("２"),
                                        QStringLiteral("３"), QStringLiteral("４")};
        // The four week codes must stay consecutive from Week1. The digits are full-width like the
        // dash, so set and unset weeks line up.
        for (int w = 0; w < 4; ++w)
            line += flag(codes[Week1 + w], week[w]);
    }
    return line;
}

void L1Hyouji1(RecordStore &s, int32_t p, int32_t r)
{
    // p equal to the size is allowed and appends the line.
    if (p < 0 || p > s.ListLines.size())
        throw platform::RuntimeError(platform::err::Subscript);
    // Built before either list changes, so a bad r throws while ListLines and ListSelected still
    // match.
    const QString line = L1Gyou(s, r);
    s.ListLines.insert(p, line);
    s.ListSelected.insert(p, false);
}

void L1Tukurinaosi(RecordStore &s)
{
    QStringList lines;
    lines.reserve(s.ListCount);
    for (int32_t p = 0; p < s.ListCount; ++p)
        lines.append(L1Gyou(s, s.ListMap[0][p]));
    s.ListLines = lines;
    s.ListSelected = QList<bool>(lines.size(), false);
}

} // namespace editor
