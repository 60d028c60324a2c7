#include "VCardImport.h"

#include "AnsiText.h"
#include "FileName.h"
#include "RuntimeError.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace editor {

namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// Years some programs write where a contact's date has none.
constexpr int kNoYearMarkers[] = {0, 1604};

QByteArrayView withoutMark(QByteArrayView bytes)
{
    return bytes.startsWith(kByteOrderMark) ? bytes.sliced(kByteOrderMark.size()) : bytes;
}

bool sameText(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

// One property of a contact: its name (without a group), its parameters as
// written ("TYPE=home", "CHARSET=SHIFT_JIS", a bare "QUOTED-PRINTABLE") and
// its value as written.
struct Property {
    QByteArray name;
    QList<QByteArray> params;
    QByteArray value;

    // The value of parameter `key` ("" when it is absent).
    QByteArray param(QByteArrayView key) const
    {
        for (const QByteArray &p : params) {
            const qsizetype eq = p.indexOf('=');
            if (eq >= 0 && sameText(QByteArrayView(p).first(eq), key))
                return p.mid(eq + 1).trimmed().replace('"', QByteArray());
        }
        return {};
    }
    bool quotedPrintable() const
    {
        return std::any_of(params.begin(), params.end(), [](const QByteArray &p) {
            const QByteArray v = p.contains('=') ? p.mid(p.indexOf('=') + 1) : p;
            return sameText(v.trimmed(), "QUOTED-PRINTABLE");
        });
    }
};

// Splits a logical line at the colon that ends its name and parameters (a
// colon inside a quoted parameter value does not count).
std::optional<Property> parseLine(QByteArrayView line)
{
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0)
        return std::nullopt;
    Property p;
    const QList<QByteArray> head = line.first(colon).toByteArray().split(';');
    QByteArray name = head.first().trimmed();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1); // a group: item1.BDAY
    p.name = name.toUpper();
    p.params = head.mid(1);
    p.value = line.sliced(colon + 1).toByteArray();
    return p;
}

// The logical lines: folded lines joined, and a quoted-printable value that
// ends in "=" joined with the line after it.
QList<QByteArray> logicalLines(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    bool softBreak = false;
    for (QByteArrayView rest = bytes; !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (softBreak && !lines.isEmpty()) {
            lines.last().chop(1); // the "=" of the soft break
            lines.last() += line;
        } else if ((line.startsWith(' ') || line.startsWith('\t')) && !lines.isEmpty()) {
            lines.last() += line.sliced(1);
        } else {
            lines.append(line.toByteArray());
        }
        const QByteArray &last = lines.last();
        const qsizetype colon = last.indexOf(':');
        softBreak = last.endsWith('=') && colon >= 0
            && QByteArrayView(last).first(colon).toByteArray().toUpper().contains("QUOTED-PRINTABLE");
    }
    return lines;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray fromQuotedPrintable(QByteArrayView v)
{
    QByteArray out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == '=' && i + 2 < v.size() && hexDigit(v[i + 1]) >= 0 && hexDigit(v[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(v[i + 1]) * 16 + hexDigit(v[i + 2]));
            i += 2;
        } else if (v[i] != '=') {
            out += v[i];
        }
    }
    return out;
}

// The text of a value: its charset when one is named and known, else UTF-8
// when it reads as UTF-8, else Shift_JIS.
QString decodeValue(const Property &p)
{
    const QByteArray bytes = p.quotedPrintable() ? fromQuotedPrintable(p.value) : p.value;
    const QByteArray charset = p.param("CHARSET");
    if (!charset.isEmpty()) {
        QStringDecoder named(charset.constData());
        if (named.isValid()) {
            QString text = named.decode(bytes);
            if (!named.hasError())
                return text;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return platform::AnsiText::Decode(bytes);
}

// The components of a structured text value, split at ";" not escaped, each
// with its escapes undone.
QStringList components(const QString &value)
{
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            parts.last() += (n == u'n' || n == u'N') ? QChar(u' ') : n;
        } else if (c == u';') {
            parts.append(QString());
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

// A name as a name field holds it: line breaks as blanks, blanks folded, a
// comma as "，".
QString cleanName(const QString &name)
{
    QString n = name;
    n.replace(u'\r', u' ').replace(u'\n', u' ').replace(u',', u'，');
    return n.simplified();
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The year ("?" when none), month and day of a date value; nothing when it
// names no day (a time alone, text, a month of 13).
std::optional<std::array<QString, 3>> dateOf(const Property &p)
{
    QString v = decodeValue(p).trimmed();
    if (const qsizetype t = v.indexOf(u'T'); t >= 0)
        v.truncate(t); // a time of day after the date
    bool yearGiven = true;
    if (v.startsWith(QStringLiteral("--"))) {
        yearGiven = false;
        v = v.mid(2);
    }
    QString digits = v;
    digits.remove(u'-');
    if (digits.isEmpty() || std::any_of(digits.begin(), digits.end(), [](QChar c) { return !c.isDigit(); }))
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!yearGiven && digits.size() == 4) {
        m = digits.left(2).toInt();
        d = digits.mid(2).toInt();
    } else if (yearGiven && digits.size() == 8) {
        y = digits.left(4).toInt();
        m = digits.mid(4, 2).toInt();
        d = digits.mid(6).toInt();
    } else {
        return std::nullopt;
    }
    const QByteArray omitted = p.param("X-APPLE-OMIT-YEAR");
    const bool noYear = !yearGiven || std::find(std::begin(kNoYearMarkers), std::end(kNoYearMarkers), y) != std::end(kNoYearMarkers)
        || (!omitted.isEmpty() && omitted.toInt() == y);
    static constexpr int kDays[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > kDays[m] || (!noYear && m == 2 && d == 29 && !isLeap(y)))
        return std::nullopt;
    return std::array<QString, 3>{noYear ? QStringLiteral("?") : QString::number(y), QString::number(m),
                                  QString::number(d)};
}

// A contact as it is read.
struct Contact {
    QString fullName, family, given;
    std::array<std::optional<std::array<QString, 3>>, 3> dates; // rows 0 birth, 1 death, 2 wedding

    QString name() const
    {
        const QString full = cleanName(fullName);
        if (!full.isEmpty())
            return full;
        return cleanName(family + QLatin1Char(' ') + given);
    }
};

void take(Contact &c, const Property &p)
{
    if (p.name == "FN") {
        c.fullName = components(decodeValue(p)).join(u';');
    } else if (p.name == "N") {
        const QStringList parts = components(decodeValue(p));
        c.family = parts.value(0);
        c.given = parts.value(1);
    } else {
        int row = -1;
        if (p.name == "BDAY")
            row = 0;
        else if (p.name == "DEATHDATE")
            row = 1;
        else if (p.name == "ANNIVERSARY" || p.name == "X-ANNIVERSARY" || p.name == "X-EVOLUTION-ANNIVERSARY")
            row = 2;
        if (row >= 0 && !c.dates[static_cast<size_t>(row)])
            c.dates[static_cast<size_t>(row)] = dateOf(p);
    }
}

// The person a contact makes: its dates, each with the notice a new person
// gets (none ahead, announced).
RecordData personOf(const Contact &c, const QString &name)
{
    RecordData d;
    d.name = name;
    d.codes[Kind] = KindPerson;
    for (size_t row = 0; row < 3; ++row) {
        const auto &date = c.dates[row];
        for (int item = Year; item <= Day; ++item)
            d.dates[row][item] = date ? (*date)[static_cast<size_t>(item)] : QStringLiteral("?");
        d.dates[row][NoticeDays] = QStringLiteral("0");
        d.dates[row][NotifyFlag] = QStringLiteral("1");
    }
    return d;
}

} // namespace

bool IsVCardHead(QByteArrayView firstLine)
{
    // A file with LF line ends comes as one line: its head ends at the LF.
    const qsizetype lf = firstLine.indexOf('\n');
    return sameText(withoutMark(lf < 0 ? firstLine : firstLine.first(lf)).trimmed(), "BEGIN:VCARD");
}

VCardImport ReadVCards(QByteArrayView bytes)
{
    VCardImport result;
    std::optional<Contact> open;
    int depth = 0; // a contact inside another (an agent's) is part of it
    auto close = [&] {
        if (!open)
            return;
        ++result.contacts;
        const Contact c = *std::exchange(open, std::nullopt);
        if (std::none_of(c.dates.begin(), c.dates.end(), [](const auto &d) { return d.has_value(); }))
            return;
        const QString name = c.name();
        if (!platform::AnsiText::CanEncode(name))
            result.refused.append(name);
        else
            result.persons.push_back(personOf(c, name));
    };
    for (const QByteArray &line : logicalLines(withoutMark(bytes))) {
        const std::optional<Property> p = parseLine(line);
        if (!p)
            continue;
        const bool card = sameText(p->value.trimmed(), "VCARD");
        if (p->name == "BEGIN" && card) {
            if (depth++ == 0)
                open = Contact();
        } else if (p->name == "END" && card) {
            if (depth > 0 && --depth == 0)
                close();
        } else if (open && depth == 1) {
            take(*open, *p);
        }
    }
    close(); // a last contact without its END
    return result;
}

QByteArray ReadVCardFile(const QString &path)
{
    // Thousands of contacts take a few megabytes; what is far larger is no
    // address book and is not held.
    constexpr qint64 kMost = 64 * 1024 * 1024;
    QFile file;
    if (!file.open(platform::FileName::OpenForReading(path), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw platform::RuntimeError(platform::err::PathFileAccess);
    QByteArray bytes = file.read(kMost + 1);
    if (bytes.size() > kMost)
        throw platform::RuntimeError(platform::err::OutOfMemory, QStringLiteral("連絡先のファイルが大きすぎます。"));
    return bytes;
}

QString VCardImportMessage(const VCardImport &import)
{
    QString text = QStringLiteral("%1件の連絡先を読み、%2人の個人情報を作りました。")
                       .arg(import.contacts)
                       .arg(import.persons.size());
    if (import.refused.isEmpty())
        return text;
    constexpr qsizetype kNamed = 20;
    text += QStringLiteral("\r\n\r\n次の連絡先は、データファイルに保存できない文字が名前にあるため、作りませんでした。\r\n")
        + import.refused.mid(0, kNamed).join(QStringLiteral("、"));
    if (import.refused.size() > kNamed)
        text += QStringLiteral(" ほか%1件").arg(import.refused.size() - kNamed);
    return text;
}

} // namespace editor
