/*
 * Checks how text is read as a number, leniently and strictly, and that results too large for
 * their type raise an error instead of wrapping round. Val() takes the number at the start of a
 * text and gives 0 where there is none; the conversions to 8, 16 and 32 bits round its kind of
 * value and then check the range. The strict reading refuses text that is not a number as a whole.
 * Failures come as RuntimeError, told apart by number: 6 for overflow, 13 for a type mismatch.
 */
#include <QTest>

#include "Checked.h"
#include "NumText.h"
#include "RuntimeError.h"

using namespace platform;

class TestNumText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void val_data();
    void val();
    void valBytesAgreesWithText();
    void toInt16_data();
    void toInt16();
    void rangeErrors_data();
    void rangeErrors();
    void strictReadOfSettings_data();
    void strictReadOfSettings();
    void checkedArithmetic();
};

void TestNumText::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty text") << "" << 0.0;
    QTest::newRow("plain digits") << "1998" << 1998.0;
    QTest::newRow("leading blanks and sign") << "  -12" << -12.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    // Blanks are skipped inside the number too and do not end it, so this is 123 and not 1.
    QTest::newRow("blanks among the digits") << " 1 2 3" << 123.0;
    QTest::newRow("decimal point") << "3.25" << 3.25;
    QTest::newRow("second point ends the number") << "1.5.3" << 1.5;
    QTest::newRow("trailing text ignored") << "12abc" << 12.0;
    QTest::newRow("no leading number") << "abc12" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("full-width digits are not numeric") << QStringLiteral("１２") << 0.0;
    QTest::newRow("tab before the number") << "\t42" << 42.0;
}

void TestNumText::val()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(NumText::Val(text), value);
}

void TestNumText::valBytesAgreesWithText()
{
    // The bytes and the text must give the same value, also for mixed input: " -1 2.5x" reads as
    // -12.5, with the blank skipped and the x ending the number.
    for (const char *t : {"", "1998", " -1 2.5x", "abc", "0.1"})
        QCOMPARE(NumText::Val(QByteArrayView(t)), NumText::Val(QString::fromLatin1(t)));
}

void TestNumText::toInt16_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // A tie goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Rounding halves up would give
    // 3 in this row.
    QTest::newRow("half rounds to even, down") << "2.5" << 2;
    QTest::newRow("half rounds to even, up") << "3.5" << 4;
    QTest::newRow("negative half to even") << "-2.5" << -2;
    QTest::newRow("just above half") << "2.51" << 3;
    QTest::newRow("upper bound") << "32767" << 32767;
    QTest::newRow("lower bound") << "-32768" << -32768;
    // Rounding comes before the range check, so a value slightly above the bound still fits.
    QTest::newRow("upper bound plus under half") << "32767.4" << 32767;
    QTest::newRow("non-numeric reads 0") << "x" << 0;
}

void TestNumText::toInt16()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(NumText::Int16(text)), value);
}

void TestNumText::rangeErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("16 bits, one too many") << "32768" << 16;
    // The tie lies between 32767 and 32768; the even one is 32768, which no longer fits in 16
    // bits.
    QTest::newRow("16 bits, half rounds up out of range") << "32767.5" << 16;
    QTest::newRow("16 bits, below") << "-32769" << 16;
    QTest::newRow("byte, 256") << "256" << 8;
    QTest::newRow("byte, negative") << "-1" << 8;
    QTest::newRow("32 bits, 2^31") << "2147483648" << 32;
    // About 10 to the 80th, which a double can hold but 32 bits cannot; it must end in the same
    // error as a value that is one too large.
    QTest::newRow("very long digit run") << QString(80, u'9') << 32;
}

void TestNumText::rangeErrors()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    try {
        if (width == 8)
            NumText::Byte(text);
        else if (width == 16)
            NumText::Int16(text);
        else
            NumText::Int32(text);
        // Reached only when the conversion returned without throwing.
        QFAIL("no overflow raised");
    } catch (const RuntimeError &e) {
        QCOMPARE(e.number(), 6);
        QCOMPARE(e.description(), QStringLiteral("オーバーフローしました。"));
    }
}

void TestNumText::strictReadOfSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("digits") << "840" << true;
    QTest::newRow("blanks around") << " 12 " << true;
    QTest::newRow("negative decimal") << "-1.5" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("word") << "yes" << false;
    // Val() would read 12 from this; the strict reading turns it down because of what follows the
    // digits.
    QTest::newRow("number with tail") << "12px" << false;
}

void TestNumText::strictReadOfSettings()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(NumText::IsNumeric(text), numeric);
    if (numeric) {
        // For numeric text both readings must agree, rounding included: "-1.5" becomes -2 either
        // way.
        QCOMPARE(NumText::StrictInt16(text), NumText::Int16(text));
    } else {
        try {
            NumText::StrictInt16(text);
            QFAIL("no type mismatch raised");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 13);
        }
    }
}

// The last results that fit and the first that do not: 3276 * 10 is 32760, while 3277 * 10 is
// 32770 and passes 32767. The sums are off by a single step, as 32767 + 1 and -32768 - 1.
void TestNumText::checkedArithmetic()
{
    QCOMPARE(add16(32766, 1), int16_t(32767));
    QCOMPARE(mul16(3276, 10), int16_t(32760));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, add16(32767, 1));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, mul16(3277, 10));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, sub16(-32768, 1));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, add32(2147483647, 1));
}

QTEST_GUILESS_MAIN(TestNumText)
#include "tst_numtext.moc"
