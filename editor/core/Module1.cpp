/*
 * Turns Western dates into era dates and back, splits typed date texts into year, month and day,
 * and counts days to find a weekday. In bnsk2 each character of the text goes through bnsk3, which
 * numbers the tokens, the era and unit characters point at the tokens holding the numbers, and
 * su2Syusei checks the three results. The year it hands out is still the era's own when an era is
 * marked; nnen makes the Western year of it. The count guleyulibi returns is what yulibiyoub
 * takes. The state they share is in Services: the clock, and the focus request that a corrected
 * entry can raise.
 */
#include "Module1.h"

#include "Checked.h"
#include "DataText.h"
#include "Narrow.h"
#include "NumText.h"

#include <array>
#include <cstdlib>
#include <span>

namespace Module1 {

using Module2::Services;
using Module3::trapped;
using platform::NumText::Int16;
using platform::NumText::Int32;

namespace {

// An era and its start key year·10000 + month·100 + day. A start key may
// carry day 00, month 00 or a day no calendar has; it is compared as it is.
struct Era {
    const char16_t *name;
    // Dividing by 10000 gives the Western year the era began, from which nneng counts the era
    // year.
    int32_t start;
};

// Start keys are the dates of the traditional calendar, unconverted.
// Each list begins with the era in force at its range's lower bound.
const Era kRange1[] = {
    {u"大化", 6450619}, {u"白雉", 6500215}, {u"斉明", 6550101}, {u"天智", 6620000}, {u"天武", 6730000},
    {u"朱鳥", 6860720}, {u"大宝", 7010321}, {u"慶雲", 7040510}, {u"和銅", 7080111}, {u"霊亀", 7150902},
    {u"養老", 7171117}, {u"神亀", 7240204}, {u"天平", 7290805}, {u"天平感宝", 7490414}, {u"天平勝宝", 7490702},
    {u"天平宝字", 7570818}, {u"天平神護", 7650107}, {u"神護景雲", 7670816}, {u"宝亀", 7701001}, {u"天応", 7810101},
    {u"延暦", 7820819}, {u"大同", 8060518}, {u"弘仁", 8100919}, {u"天長", 8240105}, {u"承和", 8340103},
    {u"嘉祥", 8480613}, {u"仁寿", 8510428}, {u"斉衡", 8541130}, {u"天安", 8570221}, {u"貞観", 8590415},
    {u"元慶", 8770416}, {u"仁和", 8850221}, {u"寛平", 8890427}, {u"昌泰", 8980426}, {u"延喜", 9010715},
    {u"延長", 9230411}, {u"承平", 9310426}, {u"天慶", 9380522}, {u"天暦", 9470422}, {u"天徳", 9571027},
    {u"応和", 9610216}, {u"康保", 9640710}, {u"安和", 9680813}, {u"天禄", 9700325}, {u"天延", 9731220}
};
// 天延 stands here a second time because it began before this range's lower bound 9760713 and its
// start year is needed for the count.
const Era kRange2[] = {
    {u"天延", 9731220}, {u"貞元", 9760713}, {u"天元", 9781129}, {u"永観", 9830415}, {u"寛和", 9850427},
    {u"永延", 9870405}, {u"永祚", 9890808}, {u"正暦", 9901107}, {u"長徳", 9950222}, {u"長保", 9990113},
    {u"寛弘", 10040720}, {u"長和", 10121225}, {u"寛仁", 10170423}, {u"治安", 10210202}, {u"万寿", 10240713},
    {u"長元", 10280725}, {u"長暦", 10370421}, {u"長久", 10401110}, {u"寛徳", 10441124}, {u"永承", 10460414},
    {u"天喜", 10530111}, {u"康平", 10580829}, {u"治暦", 10650802}, {u"延久", 10690413}, {u"承保", 10740823},
    {u"承暦", 10771117}, {u"永保", 10810210}, {u"応徳", 10840207}, {u"寛治", 10870407}, {u"嘉保", 10941215},
    {u"永長", 10961217}, {u"承徳", 10971121}, {u"康和", 10990828}, {u"長治", 11040210}, {u"嘉承", 11060409},
    {u"天仁", 11080803}, {u"天永", 11100713}, {u"永久", 11130713}, {u"元永", 11180403}, {u"保安", 11200410},
    {u"天治", 11240403}, {u"大治", 11260122}, {u"天承", 11310129}, {u"長承", 11320811}, {u"保延", 11350427},
    {u"永治", 11410710}, {u"康治", 11420428}
};
const Era kRange3[] = {
    {u"康治", 11420428}, {u"天養", 11440223}, {u"久安", 11450722}, {u"仁平", 11510126}, {u"久寿", 11542028} /* month 20: from 1155 on, counted from 1154 */,
    {u"保元", 11560427}, {u"平治", 11590420}, {u"永暦", 11600110}, {u"応保", 11610904}, {u"長寛", 11630329},
    {u"永万", 11650605}, {u"仁安", 11660827}, {u"嘉応", 11690408}, {u"承安", 11710421}, {u"安元", 11750728},
    {u"治承", 11770804}, {u"養和", 11810714}, {u"寿永", 11820527}, {u"元暦", 11840416}, {u"文治", 11850814},
    {u"建久", 11900411}, {u"正治", 11990427}, {u"建仁", 12010213}, {u"元久", 12040220}, {u"建永", 12060427},
    {u"承元", 12071025}, {u"建暦", 12110309}, {u"建保", 12131206}, {u"承久", 12190412}, {u"貞応", 12220413},
    {u"元仁", 12241120}, {u"嘉禄", 12250420}, {u"安貞", 12271210}, {u"寛喜", 12290305}, {u"貞永", 12320402},
    {u"天福", 12330415}, {u"文暦", 12341105}, {u"嘉禎", 12350919}, {u"暦仁", 12381123}, {u"延応", 12390207},
    {u"仁治", 12400716}, {u"寛元", 12430226}, {u"宝治", 12470228}, {u"建長", 12490318}, {u"康元", 12561005},
    {u"正嘉", 12570314}, {u"正元", 12590326}
};
const Era kRange4[] = {
    {u"正元", 12590326}, {u"文応", 12600413}, {u"弘長", 12610220}, {u"文永", 12640228}, {u"建治", 12750425},
    {u"弘安", 12780229}, {u"正応", 12880428}, {u"永仁", 12930805}, {u"正安", 12990425}, {u"乾元", 13021121},
    {u"嘉元", 13030805}, {u"徳治", 13061214}, {u"延慶", 13081009}, {u"応長", 13110428}, {u"正和", 13120320},
    {u"文保", 13170203}, {u"元応", 13190428}, {u"元亨", 13210223}, {u"正中", 13241209}, {u"喜暦", 13260426},
    {u"元徳", 13290829}, {u"元弘", 13310809}
};
const Era kRange5[] = {
    {u"建武", 13350101}, {u"延元", 13360229}, {u"興国", 13400428}, {u"正平", 13461228}, {u"建徳", 13700724},
    {u"文中", 13720400}, {u"天授", 13750527}, {u"弘和", 13810210}, {u"元中", 13840428}, {u"", 13921000}
};
// 明徳 began in 1390, inside the span of kRange5, but is reached here only from 13930000 on. Its
// true start keeps the count right: 1393 gives 1393 − 1390 + 1 = 4.
const Era kRange6[] = {
    {u"明徳", 13900326}, {u"応永", 13940705}, {u"正長", 14280427}, {u"永享", 14290905}, {u"嘉吉", 14410217},
    {u"文安", 14440205}, {u"宝徳", 14490728}, {u"享徳", 14520725}, {u"康正", 14550725}, {u"長禄", 14570928},
    {u"寛正", 14601221}, {u"文正", 14660228}, {u"応仁", 14670305}, {u"文明", 14690428}, {u"長享", 14870720},
    {u"延徳", 14890821}, {u"明応", 14920719}, {u"文亀", 15010229}, {u"永正", 15040230}, {u"大永", 15210823},
    {u"享禄", 15280820}, {u"天文", 15320729}, {u"弘治", 15551023}, {u"永禄", 15580228}, {u"元亀", 15700423}
};
const Era kRange7[] = {
    {u"元亀", 15700423}, {u"天正", 15730728}, {u"文禄", 15921208}, {u"慶長", 15961027}, {u"元和", 16150713},
    {u"寛永", 16240230}, {u"正保", 16441216}, {u"慶安", 16480215}, {u"承応", 16520918}, {u"明暦", 16550413},
    {u"万治", 16580723}, {u"寛文", 16610425}, {u"延宝", 16730921}, {u"天和", 16810929}, {u"貞享", 16840221},
    {u"元禄", 16880930}, {u"宝永", 17040313}, {u"正徳", 17110425}, {u"享保", 17160622}, {u"元文", 17360400},
    {u"寛保", 17410227}, {u"延享", 17440221}, {u"寛延", 17480712}, {u"宝暦", 17511027}, {u"明和", 17640602},
    {u"安永", 17721116}, {u"天明", 17810402}, {u"寛政", 17890125}, {u"享和", 18010205}, {u"文化", 18040211},
    {u"文政", 18180422}, {u"天保", 18301210}, {u"弘化", 18441202}, {u"嘉永", 18480228}, {u"安政", 18541127},
    {u"万延", 18600318}, {u"文久", 18610219}, {u"元治", 18640220}, {u"慶応", 18650407}, {u"明治", 18680908},
    {u"大正", 19120730}, {u"昭和", 19261225},
    // 昭和 ends on 7 January 1989 (昭和64年1月7日); 平成 begins the day after.
    {u"平成", 19890108},
    // The era of today, so that dates from 1 May 2019 show and take 令和.
    {u"令和", 20190501}
};

// A stretch of keys with the list of eras used inside it. The ranges adjoin, each from being the
// to of the one before, so a key lies in one range at most and nneng may stop at the first that
// holds it.
struct EraRange {
    int32_t from; // the range holds the keys from..to-1
    int32_t to;
    // Put in front of the era name nneng returns.
    const char16_t *prefix;
    // A view of one of the static lists above. It must not be empty, since nneng reads its first
    // entry, and its starts must ascend.
    std::span<const Era> list;
};

// Keys below 6450619 or from 20880000 on, so the whole of 2088 as well, fall in no range, and
// nneng then answers 西暦.
const EraRange kRanges[] = {
    {6450619, 9760713, u"", kRange1},
    {9760713, 11440223, u"", kRange2},
    {11440223, 12600000, u"", kRange3},
    {12600000, 13341232, u"", kRange4},
    {13341232, 13930000, u"(南朝)", kRange5},
    {13930000, 15730728, u"", kRange6},
    {15730728, 20880000, u"", kRange7},
};

struct ModernEra {
    const char16_t *name;
    int16_t offset; // Western year = era year + offset
};

// Each offset is the start year in kRange7 less one: 平成 begins in 1989, so 1988. An era added here
// needs its row there and its characters in eraOfMarker too, or the two directions disagree.
const ModernEra kModernEras[] = {
    {u"明治", 1867}, {u"大正", 1911}, {u"昭和", 1925}, {u"平成", 1988},
    {u"令和", 2018}, // the era of today takes its dates too
};

// The era a marker character of a date text stands for, or null.
const char16_t *eraOfMarker(char16_t c)
{
    // Only the first kanji of a name is listed. The second ones (治, 正, 和, 成) match nothing, so a
    // name written in full sets the era once.
    switch (c) {
    case u'明': case u'㍾': case u'M': case u'm': return u"明治";
    case u'大': case u'㍽': case u'T': case u't': return u"大正";
    case u'昭': case u'㍼': case u'S': case u's': return u"昭和";
    case u'平': case u'㍻': case u'H': case u'h': return u"平成";
    case u'令': case u'㋿': case u'R': case u'r': return u"令和"; // so 令和 dates can be typed
    default: return nullptr;
    }
}

// The highest token number. The array in bnsk2 has one slot more, so tokens can be numbered from
// 1; slot 0 stays empty.
constexpr int kLastToken = 20;

} // namespace

// Adds the offset of the named era: 平成 and 12 give 12 + 1988 = 2000, while 西暦 and 2000 stay 2000.
QString nnen(Services &sv, const QString &era, const QString &eraYear)
{
    // Kept outside the lambda: a return in there ends only the lambda, and this text is what the
    // function then hands back. The other functions here work the same way.
    QString result;
    trapped(sv.reporter, QStringLiteral("M1_nnen"), QString(), [&] {
        int16_t y = Int16(eraYear);
        if (y == 0) {
            result = QStringLiteral("?");
            return;
        }
        // The names in the table differ, so at most one offset is added although the loop runs on
        // after a match.
        for (const ModernEra &m : kModernEras)
            if (era == QStringView(m.name))
                y = platform::add16(y, m.offset);
        result = QString::number(y);
    });
    return result;
}

// Builds one number from the date, finds the range holding it and takes the last era begun by
// then. 1989-01-07 gives 19890107, below the start of 平成, so 昭和 and 1989 − 1926 + 1 = 64; one day
// later it is 平成 1.
QString nneng(Services &sv, const QString &year, const QString &month, const QString &day, QString &eraYear)
{
    QString result;
    trapped(sv.reporter, QStringLiteral("M1_nneng"), QString(), [&] {
        const int16_t Y = Int16(year);
        int16_t M = Int16(month);
        int16_t D = Int16(day);
        if (Y == 0) {
            result = QStringLiteral("?");
            eraYear = QStringLiteral("?");
            return;
        }
        // A missing month counts as July, a missing day as the 1st.
        if (M == 0)
            M = 7;
        if (D == 0)
            D = 1;
        // The key of year + month/100 + day/10000, exact also for a month or
        // day out of its range.
        const long long key = Y * 10000LL + M * 100LL + D;
        for (const EraRange &r : kRanges) {
            if (key < r.from || key >= r.to)
                continue;
            // The last era started by the key wins; a key below every start
            // (a month past 12 late in 1334) takes the range's first era.
            const Era *found = &r.list.front();
            // There is no break: the starts ascend, so each match replaces an earlier era and the
            // last one stays. A row put in out of order would give wrong eras.
            for (const Era &e : r.list)
                if (e.start <= key)
                    found = &e;
            // The year an era begins is its year 1, hence the + 1; the division drops month and
            // day from the start key.
            eraYear = QString::number(Y - found->start / 10000 + 1);
            result = QString::fromUtf16(r.prefix) + QString::fromUtf16(found->name);
            return;
        }
        // Reached when no range holds the key; the year is then passed on unchanged.
        result = QStringLiteral("西暦");
        eraYear = QString::number(Y);
    });
    return result;
}

// The caller starts with class 0, which no character has, so the first character always opens
// token 1. Once token 20 is reached, all further characters gather in it whatever their class.
int16_t bnsk3(int16_t &token, uint8_t charClass, uint8_t previousClass)
{
    if (charClass != previousClass && token < kLastToken)
        ++token;
    return token;
}

// Cuts the text into tokens, numbers and other characters in turn, and notes which token holds
// which part. In 平成12年3月4日 the tokens 3, 5 and 7 are 12, 3 and 4: 平 points one token ahead, 年, 月
// and 日 one token back. Parts no character marks are filled in afterwards by position.
QString bnsk2(Services &sv, const QString &text, QString &year, QString &month, QString &day, int16_t direction,
              uint8_t &corrected)
{
    QString era = QStringLiteral("西暦");
    corrected = 0;
    trapped(sv.reporter, QStringLiteral("M1_bnsk2"), QString(), [&] {
        // The first year of an era is written 元年 as often as 1年.
        QString narrow = platform::Narrow::ToNarrow(text);
        // The digit gives the year a token of its own. Left as 元年, the 年 of 令和元年 would sit in
        // token 2 and point back to token 1, the "0" put in front.
        narrow.replace(QStringLiteral("元年"), QStringLiteral("1年"));
        // "0*" puts the first number at token 3; the tail gives a missing
        // year, month and day a "?" token each.
        const QString work = QStringLiteral("0*") + narrow + QStringLiteral(" ? ? ? ");
        std::array<QString, kLastToken + 1> token;
        // Positions worked out from t can lie past the array: an era character in token 20 makes
        // yearPos 21. Reading through this raises the subscript error instead.
        auto at = [&](int position) -> QString & {
            if (position > kLastToken)
                throw platform::RuntimeError(platform::err::Subscript);
            return token[position];
        };
        int16_t t = 0;
        uint8_t previous = 0;
        int yearPos = 0, monthPos = 0, dayPos = 0, apostrophe = 0;
        for (const QChar c : work) {
            // "?" has the class of the digits, so an unknown part takes a number's place in the
            // sequence.
            const uint8_t cls = (c >= u'0' && c <= u'9') || c == u'?' ? 1 : 2;
            bnsk3(t, cls, previous);
            previous = cls;
            token[t] += c;
            if (cls == 1)
                continue;
            if (const char16_t *name = eraOfMarker(c.unicode())) {
                era = QString::fromUtf16(name);
                // The year follows its era character, so it is the next token. A later 年 sets the
                // position again from its own side, normally to the same token.
                yearPos = t + 1;
                continue;
            }
            switch (c.unicode()) {
            // A unit character belongs to a non-digit token, so the token before it is the number,
            // even with a space between them.
            case u'年': yearPos = t - 1; break;
            case u'月': monthPos = t - 1; break;
            case u'日':
                // The 日 closing a weekday name marks no day number. In 土曜日 2000/1/1 it would
                // otherwise point the day at token 1.
                if (!token[t].endsWith(QStringLiteral("曜日")))
                    dayPos = t - 1;
                break;
            case u'\'': apostrophe = t; break;
            default: break;
            }
        }
        // A partly known number such as 1? becomes missing as a whole.
        for (QString &k : token)
            if (k.contains(u'?'))
                k = QStringLiteral("?");

        // '02: the two digits in this century or the next or previous one.
        if (apostrophe > 0 && token[apostrophe].endsWith(u'\'') && at(apostrophe + 1).size() == 2) {
            // Takes the century from today. If the current year is 2020, '98 is first 2098 and
            // with direction 0 becomes 1998; '02 is 2002 and with another direction becomes 2102.
            // The current year itself stays as it is either way.
            const int now = sv.clock.today().year();
            int16_t h = Int16(QString::number(now / 100) + token[apostrophe + 1]);
            if (direction == 0) {
                if (h > now)
                    h = platform::sub16(h, 100);
            } else if (h < now) {
                h = platform::add16(h, 100);
            }
            token[apostrophe + 1] = QString::number(h);
            // Replaces a position set by an era character or 年.
            yearPos = apostrophe + 1;
        }

        // Unmarked numbers take the odd tokens in turn: year, month, day.
        if (yearPos == 0)
            for (int p = 3; p <= 19; p += 2)
                if (p != dayPos && p != monthPos) {
                    // Tokens already marked as month or day are passed over. For 3月4日 tokens 3 and
                    // 5 are taken, so the year falls on token 7, the first "?" of the tail.
                    yearPos = p;
                    break;
                }
        if (monthPos == 0)
            for (int p = yearPos; p <= 19; p += 2)
                if (p != dayPos && p != yearPos) {
                    // The search starts from the year's token, so an unmarked month is sought
                    // after the year, and the day below after the month. The three searches
                    // therefore have to stay in this order.
                    monthPos = p;
                    break;
                }
        if (dayPos == 0)
            for (int p = monthPos; p <= 19; p += 2)
                if (p != yearPos && p != monthPos) {
                    dayPos = p;
                    break;
                }

        // All three are read before an output is written, so a subscript error here leaves the
        // caller's year, month and day as they were.
        const QString y = at(yearPos), m = at(monthPos), d = at(dayPos);
        year = y;
        month = m;
        day = d;
        // There are no notice days in a date text; the zero passes the check without counting as
        // wrong.
        QString notice = QStringLiteral("0");
        corrected = su2Syusei(sv, year, month, day, notice);
    });
    return era;
}

// Each entry is checked by itself, so several can be replaced in one call. Month 13 becomes "?"
// and returns 1; month 0 also becomes "?" but returns 0.
uint8_t su2Syusei(Services &sv, QString &year, QString &month, QString &day, QString &notice)
{
    uint8_t result = 0;
    trapped(sv.reporter, QStringLiteral("M1_su2Syusei"), QString(), [&] {
        // Six characters keep a long run of digits within int32_t: 12345678 is read as 123456,
        // still above 20000 and so still wrong.
        const int32_t y = Int32(QStringView(year).left(6));
        const int32_t m = Int32(QStringView(month).left(6));
        const int32_t d = Int32(QStringView(day).left(6));
        const int32_t n = Int32(QStringView(notice).left(6));
        bool wrong = false;
        // An empty, "?" or zero entry is put right without counting as wrong.
        auto check = [&](QString &field, int32_t v, int32_t low, int32_t high, const QString &replacement) {
            if (v >= low && v <= high)
                return;
            field = replacement;
            if (v != 0)
                wrong = true;
        };
        check(year, y, 1, 20000, QStringLiteral("?"));
        check(month, m, 1, 12, QStringLiteral("?"));
        check(day, d, 1, 31, QStringLiteral("?"));
        check(notice, n, 1, 20000, QStringLiteral("0"));
        if (wrong) {
            // Restore uses the remembered control and ignores the two zeros.
            Module2::sousaKoku(sv, Module2::FocusMode::Restore, 0, 0);
            result = 1;
        }
    });
    return result;
}

// Month lengths by arithmetic: steps is odd for the months of 31 days. July and August both give
// 1, so 31; September gives 2, so 30. February comes out as 30 and loses 2, or 1 in a leap year.
int16_t nyou2(int16_t year, int16_t month)
{
    // 2000 gives 1 − 1 + 1 = 1, 1900 gives 1 − 1 + 0 = 0.
    const int leap = (year % 4 == 0) - (year % 100 == 0) + (year % 400 == 0);
    const int steps = (std::abs(2 * month - 15) + 1) / 2; // |month − 7.5| + 0.5
    return static_cast<int16_t>(30 + steps % 2 - (month == 2 ? 2 - leap : 0) + (month == 0 ? 1 : 0));
}

// Adds the days of the finished years, the finished months and the day. For 2000-01-01, d is 6799,
// the years give 2481635 + 1648 = 2483283, and 1 − 31740 brings that to 2451544. The date is not
// checked against the calendar: 30 February 2000 counts the same as 1 March.
QString guleyulibi(Services &sv, const QString &year, const QString &month, const QString &day)
{
    QString result;
    trapped(sv.reporter, QStringLiteral("M1_guleyulibi"), QString(), [&] {
        const int16_t Y = Int16(year);
        const int16_t M = Int16(month);
        const int16_t D = Int16(day);
        if (Y == 0 || M == 0 || D == 0) {
            result = QStringLiteral("?");
            return;
        }
        // Counted from year −4799, so the count stays positive far back.
        const int32_t d = Y + 4799;
        // Covers only the years before Y; the leap day of Y itself comes in through nyou2 when M
        // is past February.
        int32_t n = platform::add32(platform::mul32(d, 365), d / 4 - d / 100 + d / 400);
        for (int16_t i = 1; i < M; ++i)
            n = platform::add32(n, nyou2(Y, i));
        result = QString::number(platform::add32(n, D - 31740));
    });
    return result;
}

// Adding 2 lines the count up with the weekday index: 2451544, a Saturday, gives 2451546 % 7 = 6.
QString yulibiyoub(Services &sv, const QString &count)
{
    QString result;
    trapped(sv.reporter, QStringLiteral("M1_yulibiyoub"), QString(), [&] {
        const int32_t n = Int32(count);
        if (n == 0) {
            result = QStringLiteral("?");
            return;
        }
        // A count before the epoch gives a negative remainder and no weekday.
        const int32_t k = platform::add32(n, 2) % 7;
        // The remainder takes the sign of the dividend: a count of −5 gives −3, which must not go
        // on as an index.
        if (k < 0)
            throw platform::RuntimeError(platform::err::Subscript);
        result = platform::WeekdayKanji(k);
    });
    return result;
}

} // namespace Module1
