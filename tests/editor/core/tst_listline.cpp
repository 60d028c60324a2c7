/*
 * Checks the text of list lines against lines written out by hand. ML cuts a name to a number of
 * display columns and NaSpac gives the blanks that fill it up, both measured by width, while MS
 * pads a date part in front and counts characters. The line tests store a record, pass it to
 * UMHandan and read its line from L1Gyou. The last test checks that a record inserted in the
 * middle of the list gets its line there.
 */
#include <QTest>

#include "StoreFixture.h"

#include "AnsiText.h"
#include "ListLine.h"

using namespace editor;
using fixture::Row;

class TestListLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cutToColumns_data();
    void cutToColumns();
    void rightJustifyCountsCharacters_data();
    void rightJustifyCountsCharacters();
    void lines_data();
    void lines();
    void lineIsInsertedAtItsPosition();
};

void TestListLine::cutToColumns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<int>("fill");
    QTest::newRow("25 single-width characters") << QString(25, QLatin1Char('a')) << QString(20, QLatin1Char('a')) << 2;
    QTest::newRow("11 double-width characters") << QString(11, QChar(0x3042)) << QString(10, QChar(0x3042)) << 2;
    // The 19 letters take 19 columns and the wide character would end at 21, so it is dropped
    // whole. That leaves 19 columns and 3 blanks up to 22.
    QTest::newRow("a wide character that would pass column 20")
        << QString(19, QLatin1Char('a')) + QStringLiteral("漢") << QString(19, QLatin1Char('a')) << 3;
    QTest::newRow("half-width katakana count one") << QStringLiteral("ﾃｷｽﾄ") << QStringLiteral("ﾃｷｽﾄ") << 18;
    QTest::newRow("empty name") << QString() << QString() << 22;
}

void TestListLine::cutToColumns()
{
    QFETCH(QString, text);
    QFETCH(QString, cut);
    QFETCH(int, fill);
    const QString name = ML(text, 20);
    QCOMPARE(name, cut);
    // Names are cut at 20 columns but filled to 22, which keeps at least two blanks before the
    // next part of the line.
    QCOMPARE(NaSpac(name, 22), QString(fill, QLatin1Char(' ')));
}

void TestListLine::rightJustifyCountsCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("out");
    QTest::newRow("short text padded in front") << QStringLiteral("7") << 3 << QStringLiteral("  7");
    QTest::newRow("exact length unchanged") << QStringLiteral("1989") << 4 << QStringLiteral("1989");
    QTest::newRow("longer text unchanged") << QStringLiteral("12345") << 4 << QStringLiteral("12345");
    QTest::newRow("wide characters count one each") << QStringLiteral("月") << 2 << QStringLiteral(" 月");
}

void TestListLine::rightJustifyCountsCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, out);
    QCOMPARE(MS(text, n), out);
}

namespace {
QString pad(const QString &name)
{
    return name + QString(22 - platform::AnsiText::DisplayWidth(name), QLatin1Char(' '));
}
// A date block written out: year, month, day, mark, notice.
QString block(const char *y, const char *m, const char *d, const char *mark, const char *n)
{
    // rightJustified pads but does not cut, and the mark goes in as given. A missing mark
    // therefore has to be passed as one wide space to keep the columns in place.
    return QString::fromUtf8(y).rightJustified(4) + QLatin1Char(' ') + QString::fromUtf8(m).rightJustified(2)
        + QLatin1Char(' ') + QString::fromUtf8(d).rightJustified(2) + QString::fromUtf8(mark)
        + QString::fromUtf8(n).rightJustified(3) + QLatin1Char(' ');
}
const QString kEmptyBlock = block("", "", "", "　", "");
} // namespace

void TestListLine::lines_data()
{
    QTest::addColumn<RecordData>("record");
    QTest::addColumn<QString>("line");

    QTest::newRow("person with the birth date only")
        << fixture::person(QStringLiteral("A"), Row{"1989", "1", "8", "3", "", "1"})
        << pad("A") + "【個人】生" + block("1989", "1", "8", "♪", "3") + "亡" + kEmptyBlock + "婚" + kEmptyBlock;
    // A stored 0 prints as blank: the notice days of the birth row and the year and day of the
    // wedding row disappear, while 365 just fills its three characters.
    QTest::newRow("person rows in birth, death, wedding order")
        << fixture::person(QStringLiteral("山田"), Row{"1950", "02", "3", "0", "", "0"},
                           Row{"2010", "11", "30", "7", "", "1"}, Row{"0", "6", "0", "365", "", ""})
        << pad("山田") + "【個人】生" + block("1950", "02", "3", "　", "") + "亡"
               + block("2010", "11", "30", "♪", "7") + "婚" + block("", "6", "", "　", "365");
    // In the braces the first three numbers switch 土, 日 and 祝 on, and the fourth picks 前 for 0 or
    // 後 for 1. So 0, 1, 0, 1 prints －日－後.
    QTest::newRow("event 年月日 moved to the day after a Sunday")
        << fixture::event("B", 0, "2003", "5", "5", "7", "", {0, 1, 0, 1})
        << pad("B") + "【予年】　" + block("2003", "5", "5", "♪", "7") + "　－日－後";
    QTest::newRow("event 月日 shows its year blank")
        << fixture::event("誕生会", 1, "2003", "5", "5", "2", "", {1, 1, 1, 0})
        << pad("誕生会") + "【予月】　" + block("", "5", "5", "♪", "2") + "　土日祝前";
    QTest::newRow("event 日付 shows year and month blank")
        << fixture::event("月末", 2, "2003", "5", "31", "0")
        << pad("月末") + "【予日】　" + block("", "", "31", "♪", "") + "　－－－前";
    // The unknown year and day 0 leave the date incomplete, so ♪ stays off. Neither they nor the
    // notice text abc, which is no number, reach the line.
    QTest::newRow("incomplete event has no note mark")
        << fixture::event("B", 0, "?", "5", "0", "abc")
        << pad("B") + "【予年】　" + block("", "5", "", "　", "") + "　－－－前";
    // Under this rule the last five numbers stand for 毎, １, ２, ３ and ４, so 0, 0, 1, 0, 0 prints
    // just the ２. Month 0 is left blank.
    QTest::newRow("event 曜日 of every month, second week")
        << fixture::event("C", 3, "", "0", "", "0", "月", {0, 0, 0, 0, 0, 0, 1, 0, 0})
        << pad("C") + "【予曜】月曜日 　　 ♪    　－－２－－";
    QTest::newRow("event 曜日 in one month, every week")
        << fixture::event("D", 3, "", "12", "", "14", "金", {0, 0, 0, 0, 1, 1, 0, 1, 1})
        << pad("D") + "【予曜】金曜日 12月 ♪  14　毎１－３４";
    QTest::newRow("five-character year pushes the line right")
        << fixture::person(QStringLiteral("E"), Row{"12345", "1", "1", "0", "", "1"})
        << pad("E") + "【個人】生" + "12345" + " " + " 1 " + " 1♪    " + "亡" + kEmptyBlock + "婚" + kEmptyBlock;
    QTest::newRow("event of an unknown rule shows its kind only")
        << fixture::event("F", 9, "2003", "5", "5", "7") << pad("F") + "【予】";
    RecordData other = fixture::person(QStringLiteral("G"));
    other.codes[Kind] = 4;
    QTest::newRow("record of an unknown kind") << other << pad("G") + "【】";
}

void TestListLine::lines()
{
    QFETCH(RecordData, record);
    QFETCH(QString, line);
    RecordStore s;
    PutRecord(s, 0, record);
    UMHandan(s, 0);
    QCOMPARE(L1Gyou(s, 0), line);
}

void TestListLine::lineIsInsertedAtItsPosition()
{
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("A")));
    fixture::add(s, fixture::person(QStringLiteral("C")));
    PutRecord(s, s.RecCount, fixture::person(QStringLiteral("B")));
    AddWorkSlot(s, 1);
    QCOMPARE(ListLines(s).size(), 3);
    QCOMPARE(ListLines(s)[1], L1Gyou(s, 2));
    QVERIFY(ListLines(s)[2].startsWith(QLatin1Char('C')));
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "B", "C"}));
}

QTEST_GUILESS_MAIN(TestListLine)
#include "tst_listline.moc"
