#include "M4Fairu.h"

#include "AnsiText.h"
#include "Checked.h"
#include "M2Koyomi.h"
#include "NumText.h"
#include "RuntimeError.h"

#include <QDir>

#include <bit>
#include <cstring>


using namespace notifier;
using platform::RuntimeError;

namespace M4Fairu {

namespace {

constexpr int kMaxGroups = 6;
constexpr int kFields = 8;

// A field read as a number. Short runs of plain digits are the common case
// and are read directly; anything else goes through the general reader.
[[gnu::always_inline]] inline bool plainDigits(QByteArrayView f, int &v)
{
    if (f.isEmpty() || f.size() > 5)
        return false;
    v = 0;
    for (char c : f) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

[[gnu::always_inline]] inline double number(QByteArrayView f)
{
    int v;
    return plainDigits(f, v) ? v : platform::NumText::Val(f);
}

[[gnu::always_inline]] inline uint8_t byteOf(QByteArrayView f)
{
    int v;
    if (plainDigits(f, v) && v <= 255)
        return static_cast<uint8_t>(v);
    return platform::NumText::ToByte(platform::NumText::Val(f));
}

[[gnu::always_inline]] inline int16_t int16Of(QByteArrayView f)
{
    int v;
    if (plainDigits(f, v) && v <= 32767)
        return static_cast<int16_t>(v);
    return platform::NumText::ToInt16(platform::NumText::Val(f));
}

const QByteArray &headerBytes()
{
    static const QByteArray h = platform::AnsiText::Encode(kHeader);
    return h;
}

// The weekday kanji in the file's encoding, Sunday first.
int weekdayOf(QByteArrayView f)
{
    static const QByteArray kanji = platform::AnsiText::Encode(u"日月火水木金土");
    if (f.size() != 2)
        return -1;
    for (int i = 0; i < 7; ++i)
        if (f[0] == kanji[2 * i] && f[1] == kanji[2 * i + 1])
            return i;
    return -1;
}

// The name stays in the file's encoding until a line shows it; its buffer
// is reused from record to record.
void setName(RunState &st, QByteArrayView name)
{
    st.EntryBytes.resize(name.size());
    std::memcpy(st.EntryBytes.data(), name.data(), static_cast<size_t>(name.size()));
    st.EntryPending = true;
}

} // namespace

QStringList ListDataFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
}

bool ParseRecordLine(RunState &st, QByteArrayView line)
{
    // Split at every comma; the line holds G groups of 8 fields, each field
    // ended by a comma, so there are 8·G commas and the last item is empty.
    // Only where the commas stand is kept: field i runs up to comma i.
    int32_t ends[kMaxGroups * kFields];
    qsizetype commas = 0;
    const char *p = line.data();
    const qsizetype size = line.size();
    auto comma = [&](qsizetype at) {
        if (commas < kMaxGroups * kFields)
            ends[commas] = static_cast<int32_t>(at);
        ++commas;
    };
    // Eight bytes at a time: a byte equal to ',' becomes a set high bit
    // (exactly those bytes: no borrow runs from one byte into the next).
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kCommas = 0x2C2C2C2C2C2C2C2Cull;
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t word;
        std::memcpy(&word, p + at, 8);
        const uint64_t x = word ^ kCommas;
        uint64_t hits = ~(((x & kLow7) + kLow7) | x | kLow7);
        while (hits) {
            comma(at + std::countr_zero(hits) / 8);
            hits &= hits - 1;
        }
    }
    for (; at < size; ++at)
        if (p[at] == ',')
            comma(at);
    if (commas == 0 || commas % kFields != 0)
        return false;
    const qsizetype groups = commas / kFields;
    if (groups > kMaxGroups)
        throw RuntimeError(platform::err::Subscript);
    auto field = [&](qsizetype i) {
        const int32_t from = i == 0 ? 0 : ends[i - 1] + 1;
        return QByteArrayView(p + from, ends[i] - from);
    };

    st.Masks.fill(0);
    for (qsizetype g = 0; g < groups; ++g) {
        const qsizetype base = g * kFields;
        auto f = [&](int i) { return field(base + i); };
        const uint8_t code = byteOf(f(0));
        switch (code) {
        case 0:
            st.Category = byteOf(f(1));
            for (int i = 0; i < 4; ++i)
                st.Masks[i] = byteOf(f(2 + i));
            break;
        case 5:
            setName(st, f(2));
            st.RuleKind = 1;
            break;
        case 10:
        case 11:
        case 12: {
            DateSlot &s = st.DateSlots[code - 10];
            s.Year = int16Of(f(1));
            s.Month = int16Of(f(2));
            s.Day = int16Of(f(3));
            s.Notice = int16Of(f(4));
            s.Active = platform::NumText::ToInt16(st.Masks[code - 10] * number(f(6)));
            break;
        }
        case 90:
            setName(st, f(2));
            st.RuleKind = byteOf(f(3));
            break;
        case 91: {
            DateSlot &s = st.DateSlots[0];
            s.Year = int16Of(f(1));
            s.Month = int16Of(f(2));
            s.Day = int16Of(f(3));
            s.Notice = int16Of(f(4));
            if (const int w = weekdayOf(f(5)); w >= 0)
                st.RuleWeekday = static_cast<uint8_t>(w);
            s.Active = st.Masks[3];
            st.DateSlots[1].Active = 0;
            st.DateSlots[2].Active = 0;
            break;
        }
        case 92:
            for (int i = 0; i < 4; ++i)
                st.ShiftRule[i] = int16Of(f(1 + i));
            st.ShiftRule[3] = platform::sub16(platform::mul16(st.ShiftRule[3], 2), 1);
            st.EndOfMonth = st.DateSlots[0].Day == 31 ? 1 : 0;
            break;
        case 93:
            for (int i = 0; i < 5; ++i)
                st.WeekFlags[i] = byteOf(f(1 + i));
            st.MonthFixed = platform::fit<uint8_t>(st.DateSlots[0].Month);
            break;
        default:
            break;
        }
    }
    return true;
}

void NoteMissed(RunState &st, int32_t d)
{
    if (st.ScanNumber == 1 && st.PrevStartDay < d && d < st.RunDayNumber)
        st.MissedCount = platform::add32(st.MissedCount, 1);
}

void DispatchRecord(RunState &st)
{
    for (int k = 0; k < 3; ++k) {
        if (st.DateSlots[k].Active <= 5)
            continue;
        if (st.ScanNumber == 1)
            st.RecordCount = platform::add32(st.RecordCount, 1);
        int32_t last;
        switch (st.RuleKind) {
        case 0: last = M2Koyomi::MatchOneDate(st, k); break;
        case 1:
            M2Koyomi::MatchMemorialDays(st, k);
            last = M2Koyomi::MatchYearly(st, k);
            break;
        case 2: last = M2Koyomi::MatchMonthly(st, k); break;
        case 3: last = M2Koyomi::MatchNthWeekday(st, k); break;
        default: continue; // no matcher for this rule
        }
        NoteMissed(st, last);
    }
}

QString ScanErrorMessage(int number, const QString &description, const QString &file, const QString &line)
{
    const QStringList lines{
        QStringLiteral("データを読込中にエラーが発生しました。"),
        QString(),
        QStringLiteral("エラー番号　") + QString::number(number),
        QStringLiteral("エラー内容　") + description,
        QStringLiteral("発生場所　　ヨミカネ(a01)"),
        QString(),
        QStringLiteral("ファイル名 ") + file,
        QStringLiteral("データ内容 ") + line,
        QString(),
        QStringLiteral("データの内容を確認して下さい。"),
        QStringLiteral("このエラーが回避出来ない時には、作者に連絡してください。"),
        QStringLiteral("強制終了します。"),
        QString(),
    };
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

std::optional<QString> ScanDataFiles(RunState &st)
{
    try {
        st.ScanNumber = platform::add16(st.ScanNumber, 1);
    } catch (const RuntimeError &e) {
        return ScanErrorMessage(e.number(), e.description(), st.CurFile, QString());
    }
    for (const QString &name : st.DataFiles) {
        st.CurFile = name;
        std::optional<platform::AnsiText::LineReader> reader;
        QByteArrayView line;
        bool readAny = false;
        try {
            reader.emplace(st.AppDir + QLatin1Char('/') + name);
            if (!reader->next(line))
                continue; // an empty file
            readAny = true;
            if (line != QByteArrayView(headerBytes()))
                continue;
            if (st.ScanNumber == 1)
                st.FileCount = platform::add16(st.FileCount, 1);
            while (reader->next(line)) {
                if (ParseRecordLine(st, line))
                    DispatchRecord(st);
            }
        } catch (const RuntimeError &e) {
            // The reader is still open here, so the view holds the line read last.
            return ScanErrorMessage(e.number(), e.description(), st.CurFile,
                                    readAny ? platform::AnsiText::Decode(line) : QString());
        }
    }
    return std::nullopt;
}

} // namespace M4Fairu
