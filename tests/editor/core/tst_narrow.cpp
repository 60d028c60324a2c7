/*
 * Checks ToNarrow, which turns full-width text into half-width text and leaves characters without
 * a narrow form as they are. A table covers kana, punctuation and text that has to pass unchanged,
 * and a loop covers the full-width ASCII forms.
 */
#include <QTest>

#include "Narrow.h"

using platform::Narrow::ToNarrow;
using namespace Qt::StringLiterals;

class TestNarrow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toNarrow_data();
    void toNarrow();
    void everyFullWidthAsciiFormNarrows();
};

void TestNarrow::toNarrow_data()
{
    QTest::addColumn<QString>("wide");
    QTest::addColumn<QString>("narrow");
    QTest::newRow("full-width digits and separators") << u"２００２／７．１５－"_s << u"2002/7.15-"_s;
    QTest::newRow("full-width letters both cases") << u"ＨｈＲｒＭｍ"_s << u"HhRrMm"_s;
    QTest::newRow("ideographic space") << u"７　１５"_s << u"7 15"_s;
    QTest::newRow("wide apostrophe and quote marks") << u"’０２”‘"_s << u"'02\"`"_s;
    QTest::newRow("yen sign and overline") << u"￥￣"_s << u"\\~"_s;
    QTest::newRow("plain katakana") << u"ヨミカネ"_s << u"ﾖﾐｶﾈ"_s;
    // The result can be longer than the input: each of these three characters becomes a base and a
    // separate mark, so 3 characters turn into 6.
    QTest::newRow("voiced katakana splits its mark") << u"ガパヴ"_s << u"ｶﾞﾊﾟｳﾞ"_s;
    QTest::newRow("small katakana and long vowel") << u"ァッャー"_s << u"ｧｯｬｰ"_s;
    QTest::newRow("Japanese punctuation") << u"「。、・」"_s << u"｢｡､･｣"_s;
    QTest::newRow("katakana without a half-width form stays") << u"ヵヶヰ"_s << u"ヵヶヰ"_s;
    QTest::newRow("kanji and hiragana stay") << u"平成１４年ねん"_s << u"平成14年ねん"_s;
    QTest::newRow("era ligatures stay") << u"㍻㋿"_s << u"㍻㋿"_s;
    QTest::newRow("narrow text is unchanged") << u"H14.7.15 ｶﾞ"_s << u"H14.7.15 ｶﾞ"_s;
}

void TestNarrow::toNarrow()
{
    QFETCH(QString, wide);
    QFETCH(QString, narrow);
    QCOMPARE(ToNarrow(wide), narrow);
}

void TestNarrow::everyFullWidthAsciiFormNarrows()
{
    for (char16_t c = u'!'; c <= u'~'; ++c) {
        // The full-width forms sit 0xFEE0 above ASCII: ! at 0x21 pairs with 0xFF01 and ~ at 0x7E
        // with 0xFF5E. The space lies outside this range and is tested in the table.
        const QChar wide(char16_t(c + 0xFEE0));
        QCOMPARE(ToNarrow(QString(wide)), QString(QChar(c)));
    }
}

QTEST_GUILESS_MAIN(TestNarrow)
#include "tst_narrow.moc"
