/*
 * Builds the text of list lines and keeps the list's selection flags. L1Gyou lays out a record as
 * a name column, a kind tag and right-justified date fields, with blanks standing in for absent
 * values so that columns stay aligned. Stored records' lines are read from Records, while the work
 * record's line is built on request. The flags in ListSelected run parallel to list positions, so
 * they have to follow changes of the list.
 */
#include "ListLine.h"

#include "AnsiText.h"
#include "NumText.h"
#include "RuntimeError.h"

namespace editor {

using platform::AnsiText::DisplayWidth;

// Cuts by display width, not by character count. A character that would cross the limit is dropped
// whole, so the result can be narrower than n: two characters of width 2 with n = 3 leave one.
QString ML(const QString &text, int n)
{
    int width = 0;
    qsizetype taken = 0;
    while (taken < text.size()) {
        const int w = DisplayWidth(QStringView(text).mid(taken, 1));
        if (width + w > n)
            break;
        width += w;
        ++taken;
    }
    return text.left(taken);
}

// Gives only the filling, not the text; a text already as wide as the column gets none.
QString NaSpac(const QString &text, int width)
{
    const int fill = width - DisplayWidth(text);
    return fill > 0 ? QString(fill, QLatin1Char(' ')) : QString();
}

namespace {

// Adds the text right-justified in n characters, as MS gives it.
void addRight(QString &line, const QString &text, int n)
{
    // Counts characters, not display width. A text longer than n is kept whole and pushes the rest
    // of the line to the right.
    if (text.size() < n)
        line.resize(line.size() + n - text.size(), QLatin1Char(' '));
    line += text;
}

} // namespace

QString MS(const QString &text, int n)
{
    if (text.size() >= n)
        return text;
    QString out;
    addRight(out, text, n);
    return out;
}

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kWide = QStringLiteral("　");
const QString kNote = QStringLiteral("♪");
const QString kNone = QStringLiteral("－");

// The line is built in place, piece after piece, without a text for each
// piece: a long list is built line by line at every open, undo and redo.

// Year, month, day and notice days with their separators: 15 characters.
void dateBlock(QString &line, const QString (&items)[4], const QString &mark)
{
    addRight(line, items[0], 4);
    line += kBlank;
    addRight(line, items[1], 2);
    line += kBlank;
    addRight(line, items[2], 2);
    line += mark;
    addRight(line, items[3], 3);
    line += kBlank;
}

void personBlock(QString &line, const DateRow &row)
{
    QString items[4];
    const int which[4] = {Year, Month, Day, NoticeDays};
    for (int i = 0; i < 4; ++i) {
        // An unknown or zero part becomes a single blank, which addRight then widens to the full
        // field.
        const QString &t = row[which[i]];
        items[i] = (t == QLatin1String("?") || t == QLatin1String("0")) ? kBlank : t;
    }
    dateBlock(line, items, row[NotifyFlag] == QLatin1String("1") ? kNote : kWide);
}

// A part that does not read as a number of at least 1 shows blank.
QString eventPart(const QString &t)
{
    return platform::NumText::Val(t) >= 1 ? t : kBlank;
}

void eventBlock(QString &line, const DateRow &row, int rule, bool complete)
{
    QString items[4] = {eventPart(row[Year]), eventPart(row[Month]), eventPart(row[Day]),
                        eventPart(row[NoticeDays])};
    // Rule 1 hides the year, rule 2 the year and the month, whatever the record holds there; the
    // fields keep their width.
    if (rule == 1 || rule == 2)
        items[0] = kBlank;
    if (rule == 2)
        items[1] = kBlank;
    dateBlock(line, items, complete ? kNote : kWide);
}

QString flag(uint8_t code, const QString &set)
{
    return code != 0 ? set : kNone;
}

} // namespace

QString L1Gyou(const RecordData &d, const RecordMasks &filled)
{
    // Cut at 20 but filled to 22, so at least two blanks part the name from the tag.
    const QString name = ML(d.name, 20);
    const auto &codes = d.codes;
    const auto &dates = d.dates;
    const int rule = codes[Rule];

    QString line;
    // The name column gives up to 22 characters, the tag with 生 5, the three date blocks 45, and 亡
    // and 婚 one each. A name in wide characters takes fewer.
    line.reserve(80); // a person's line is 74 characters
    line += name;
    line += NaSpac(name, 22);
    line += QStringLiteral("【");
    if (codes[Kind] == KindPerson) {
        line += QStringLiteral("個人】生");
        personBlock(line, dates[0]);
        line += QStringLiteral("亡");
        personBlock(line, dates[1]);
        line += QStringLiteral("婚");
        personBlock(line, dates[2]);
        return line;
    }
    if (codes[Kind] != KindEvent)
        return line + QStringLiteral("】");

    static const QString ruleLetter[4] = {QStringLiteral("年"), QStringLiteral("月"),
                                          QStringLiteral("日"), QStringLiteral("曜")};
    line += QStringLiteral("予");
    if (rule >= 0 && rule <= 3)
        line += ruleLetter[rule];
    line += QStringLiteral("】");
    // The mark needs exactly the three lowest bits of the event date's mask (1 + 2 + 4).
    const bool complete = filled[3] == 7;
    const DateRow &row = dates[3];
    if (rule <= 2) {
        line += kWide;
        eventBlock(line, row, rule, complete);
        line += kWide;
        line += flag(codes[ShiftSat], QStringLiteral("土"));
        line += flag(codes[ShiftSun], QStringLiteral("日"));
        line += flag(codes[ShiftHoliday], QStringLiteral("祝"));
        // Any other direction code adds nothing, so the line just ends earlier.
        if (codes[ShiftDir] == 0)
            line += QStringLiteral("前");
        else if (codes[ShiftDir] == 1)
            line += QStringLiteral("後");
    } else if (rule == 3) {
        line += d.weekday + QStringLiteral("曜日 ");
        if (platform::NumText::Val(row[Month]) > 0) {
            addRight(line, row[Month], 2);
            line += QStringLiteral("月 ");
        } else {
            // Two wide blanks and a narrow one take the same display width as a two-digit month
            // with 月 and its blank, so what follows stays in its column.
            line += QStringLiteral("　　 ");
        }
        line += complete ? kNote : kWide;
        line += kBlank;
        addRight(line, eventPart(row[NoticeDays]), 3);
        line += kWide;
        line += flag(codes[EveryWeek], QStringLiteral("毎"));
        static const QString week[4] = {QStringLiteral("１"), QStringLiteral("２"),
                                        QStringLiteral("３"), QStringLiteral("４")};
        for (int w = 0; w < 4; ++w)
            line += flag(codes[Week1 + w], week[w]);
    }
    return line;
}

QString L1Gyou(const RecordStore &s, int32_t r)
{
    // The index one past the last stored record stands for the work record.
    return r == s.Records.size() ? L1Gyou(s.Work, s.WorkFilled) : s.Records.line(r);
}

void L1Hyouji1(RecordStore &s, int32_t p, int32_t r)
{
    // A position equal to the size appends. The record index is only checked, not stored, and the
    // work record's index is refused here.
    if (p < 0 || p > s.ListSelected.size() || r < 0 || r >= s.Records.size())
        throw platform::RuntimeError(platform::err::Subscript);
    s.ListSelected.insert(p, false);
}

void L1Tukurinaosi(RecordStore &s)
{
    // Drops every selection and takes its size from ListCount, so the count must be set before the
    // call, as undo does by restoring the snapshot first.
    s.ListSelected = QList<bool>(s.ListCount, false);
}

QString ListLine(const RecordStore &s, int32_t p)
{
    // Takes a list position, not a record index; ListedRecord translates it.
    return s.Records.line(ListedRecord(s, p));
}

QStringList ListLines(const RecordStore &s)
{
    QStringList lines;
    lines.reserve(s.ListCount);
    for (int32_t p = 0; p < s.ListCount; ++p)
        lines.append(ListLine(s, p));
    return lines;
}

} // namespace editor
