#include "AgeListImport.h"

#include "AnsiText.h"
#include "DataFile.h"
#include "Module1.h"
#include "NumText.h"
#include "RuntimeError.h"

namespace editor {

using platform::RuntimeError;

namespace {

const QChar Caret = QLatin1Char('^');

// The digit at a 1-based position of the flags; a missing or non-digit
// character reads 0.
int flagAt(const QString &flags, int position)
{
    if (position > flags.size())
        return 0;
    const QChar c = flags[position - 1];
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

} // namespace

bool rist02Line(Module2::Services &sv, const QString &line, RecordData &out)
{
    if (line.startsWith(QLatin1Char('\'')))
        return false;

    // The name, and where the text after the "^" that ends it begins.
    QString name;
    qsizetype rest = 0;
    if (line.startsWith(Caret)) {
        const qsizetype second = line.indexOf(Caret, 1);
        // A prefix without its closing "^" gives no name length: the line is
        // passed over and the import goes on with the next one.
        if (second < 0)
            return false;
        const double n = platform::NumText::Val(QStringView(line).mid(1, second - 1));
        const qsizetype start = second + 1;
        if (n < 0 || n > static_cast<double>(line.size() - start))
            return false;
        const auto length = static_cast<qsizetype>(n);
        name = line.mid(start, length);
        rest = start + length + 1;
    } else {
        const qsizetype end = line.indexOf(Caret);
        if (end < 0)
            return false;
        name = line.left(end);
        rest = end + 1;
    }

    // Fields after the name, each closed by "^"; the text after the last
    // "^" is kept as an unclosed field.
    // With the "^" that ends the name, a line holds as many "^" as there are
    // pieces after the name.
    const QStringList fields = line.mid(rest).split(Caret);
    const qsizetype carets = fields.size();
    if (carets < 2)
        return false;
    const QString date = fields[0];
    QString notice = QStringLiteral("0");
    QString flags = AgeListDefaultFlags;
    if (carets >= 3) {
        notice = fields[1];
        // A line of three "^" lacks the "^" that closes its flags; the text
        // after the third "^" is taken as the flags instead of failing the
        // whole import.
        flags = fields[2];
    }
    if (flags.size() < 3)
        flags += AgeListFlagTail;
    if (flags.size() < 14)
        flags += QLatin1Char('0');

    RecordData d;
    d.name = name;
    const int kindDigit = flagAt(flags, 1);
    const int ruleDigit = flagAt(flags, 2);
    static const int ruleOf[5] = {0, 2, 1, 0, 3};
    if (ruleDigit > 4)
        throw RuntimeError(platform::err::Subscript,
                           QStringLiteral("判断の種類「%1」は 0 から 4 のどれでもありません: %2")
                               .arg(ruleDigit)
                               .arg(line));
    const int rule = ruleOf[ruleDigit];
    const bool person = rule == 1 && kindDigit == 1;
    d.codes[Kind] = person ? KindPerson : KindEvent;
    d.codes[Rule] = static_cast<uint8_t>(rule);
    for (int w = 0; w < 4; ++w)
        d.codes[Week1 + w] = static_cast<uint8_t>(flagAt(flags, 5 + w));
    d.codes[ShiftSat] = static_cast<uint8_t>(flagAt(flags, 9));
    d.codes[ShiftSun] = static_cast<uint8_t>(flagAt(flags, 10));
    d.codes[ShiftHoliday] = static_cast<uint8_t>(flagAt(flags, 11));
    d.codes[ShiftDir] = static_cast<uint8_t>(flagAt(flags, 13));
    d.codes[EveryWeek] = static_cast<uint8_t>(flagAt(flags, 14));
    if (d.codes[EveryWeek] == 1)
        for (int w = 0; w < 4; ++w)
            d.codes[Week1 + w] = 0;

    // Two-digit years are placed in the past for every imported line.
    QString eraYear, month, day;
    uint8_t corrected = 0;
    const QString era = Module1::bnsk2(sv, date, eraYear, month, day, 0, corrected);
    QString year = Module1::nnen(sv, era, eraYear);
    if (platform::NumText::Val(year) == 0)
        year = QStringLiteral("?");

    DateRow &row = d.dates[person ? 0 : 3];
    row[Year] = year;
    row[Month] = month;
    row[Day] = day;
    row[NoticeDays] = notice;
    if (rule == 3)
        d.weekday = Module1::yulibiyoub(sv, Module1::guleyulibi(sv, year, month, day));
    if (rule == 2 && flagAt(flags, 3) == 1)
        row[Day] = QStringLiteral("31");
    if (rule == 3 && flagAt(flags, 4) == 0)
        row[Month] = QStringLiteral("?");

    if (person) {
        row[NotifyFlag] = QStringLiteral("1");
        for (int r = 1; r <= 2; ++r)
            for (int item = Year; item <= Day; ++item)
                d.dates[r][item] = QStringLiteral("?");
    }
    out = d;
    return true;
}

std::vector<RecordData> rist02(Module2::Services &sv, const QString &path)
{
    platform::AnsiText::LineReader reader(path, ReadBounds);
    std::vector<RecordData> records;
    QByteArrayView raw;
    bool head = true;
    while (reader.next(raw)) {
        if (head) {
            head = false;
            continue;
        }
        RecordData d;
        if (rist02Line(sv, platform::AnsiText::Decode(raw), d))
            records.push_back(d);
    }
    return records;
}

} // namespace editor
