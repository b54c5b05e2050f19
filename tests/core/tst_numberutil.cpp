/*
 * Pins down the results of NumberUtil for money texts, rounding, input checks, Chinese amounts,
 * bit rotations and hex texts. Nearly all of it is table-driven: a _data slot lists inputs with
 * their expected results, and the slot of the same name makes the call. The money texts depend on
 * the currency symbol in the global AppConfig, which some tests change together with the locale,
 * so cleanup puts both back.
 */
#include "app/AppConfig.h"
#include "util/NumberUtil.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace {
// QCOMPARE on doubles is fuzzy; money rounding must be exact to the last bit.
QString exact(double value)
{
    // Seventeen significant digits are enough to tell any two different doubles apart. NaN becomes
    // a text as well, so an expected NaN can be compared like other values.
    return QString::number(value, 'g', 17);
}

const double notANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

class TestNumberUtil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each data row. formatMoney4 expects the ￥ sign without setting it, so a symbol
    // left over from another test would break it.
    void cleanup()
    {
        AppConfig::i()->locale = QStringLiteral("zh_CN");
        AppConfig::i()->currencySymbol = QStringLiteral("￥");
    }

    void formatMoney_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("withSymbol");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("expected");
        const QString zh = QStringLiteral("zh_CN");
        const QString en = QStringLiteral("en");
        QTest::newRow("thousands grouped") << zh << 1234.5 << true << 2 << "￥1,234.50";
        QTest::newRow("millions grouped") << zh << 1234567.891 << true << 2 << "￥1,234,567.89";
        QTest::newRow("exactly a thousand") << zh << 1000.0 << true << 2 << "￥1,000.00";
        QTest::newRow("below one") << zh << 0.5 << true << 2 << "￥0.50";
        QTest::newRow("zero") << zh << 0.0 << true << 2 << "￥0.00";
        // Negative zero prints like zero, while the row for -0.001 keeps its minus although its
        // digits are cut to 0.00 as well.
        QTest::newRow("negative zero has no sign") << zh << -0.0 << true << 2 << "￥0.00";
        QTest::newRow("cut, not rounded") << zh << 12.349 << true << 2 << "￥12.34";
        QTest::newRow("12.999 cut to two") << zh << 12.999 << true << 2 << "￥12.99";
        QTest::newRow("12.999 padded to four") << zh << 12.999 << true << 4 << "￥12.9990";
        // Rounding would carry this to 1,000.00 and add a group; cutting leaves 999.99.
        QTest::newRow("999.999 stays below a thousand") << zh << 999.999 << true << 2 << "￥999.99";
        // In doubles 0.7 * 3 is 2.0999999999999996, so cutting after two decimals gives 2.09 and
        // not 2.10.
        QTest::newRow("shortest text of 0.7*3 is cut") << zh << 0.7 * 3 << true << 2 << "￥2.09";
        QTest::newRow("minus before symbol") << zh << -3.0 << true << 2 << "-￥3.00";
        QTest::newRow("negative grouped") << zh << -1234567.5 << true << 2 << "-￥1,234,567.50";
        QTest::newRow("negative below a cent keeps its sign")
            << zh << -0.001 << true << 2 << "-￥0.00";
        QTest::newRow("without symbol") << zh << 1234.5 << false << 2 << "1,234.50";
        QTest::newRow("negative without symbol") << zh << -1234.5 << false << 2 << "-1,234.50";
        QTest::newRow("precision 0 has no point") << zh << 1234.56 << true << 0 << "￥1,234";
        // The shortest text of this value is 1e-07, so the exponent has to be written out before
        // the decimals can be cut or padded.
        QTest::newRow("small exponent expanded") << zh << 1e-7 << true << 8 << "￥0.00000010";
        QTest::newRow("large exponent expanded")
            << zh << 1e21 << false << 2 << "1,000,000,000,000,000,000,000.00";
        QTest::newRow("2^53 exactly")
            << zh << 9007199254740992.0 << false << 2 << "9,007,199,254,740,992.00";
        // This is 2^60. The shortest digits that identify the double are 1152921504606847, and the
        // places after them are filled with zeros.
        QTest::newRow("above 2^53: the shortest digits, not binary noise")
            << zh << 1152921504606846976.0 << false << 2 << "1,152,921,504,606,847,000.00";
        // The double nearest to 1e23 is exactly 99999999999999991611392; the shortest text avoids
        // showing that.
        QTest::newRow("1e23 is not 99999999999999991611392")
            << zh << 1e23 << true << 2 << "￥100,000,000,000,000,000,000,000.00";
        QTest::newRow("2^70") << zh << 1180591620717411303424.0 << false << 0
                              << "1,180,591,620,717,411,300,000";
        // The amounts are the restaurant's money, whatever language the waiter reads.
        QTest::newRow("yuan in English") << en << 18.0 << true << 2 << "￥18.00";
        QTest::newRow("yuan after minus in English") << en << -3.0 << true << 2 << "-￥3.00";
        QTest::newRow("en without symbol") << en << 3.0 << false << 2 << "3.00";
        // NaN gives an empty text, without even the symbol.
        QTest::newRow("not a number") << zh << notANumber << true << 2 << "";
    }

    void formatMoney()
    {
        QFETCH(QString, locale);
        QFETCH(double, amount);
        QFETCH(bool, withSymbol);
        QFETCH(int, precision);
        QFETCH(QString, expected);
        AppConfig::i()->locale = locale;
        QCOMPARE(NumberUtil::formatMoney(amount, withSymbol, precision), expected);
    }

    void formatMoneyUsesTheRestaurantsSymbol_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("euro in English") << "en"
                                         << "€" << 1234.5 << "€1,234.50";
        // A symbol may have several characters; the minus still goes in front of all of it.
        QTest::newRow("a longer sign in Chinese") << "zh_CN"
                                                  << "HK$" << -3.0 << "-HK$3.00";
        QTest::newRow("no sign at all") << "en"
                                        << "" << 18.0 << "18.00";
    }

    void formatMoneyUsesTheRestaurantsSymbol()
    {
        QFETCH(QString, locale);
        QFETCH(QString, symbol);
        QFETCH(double, amount);
        QFETCH(QString, expected);
        AppConfig::i()->locale = locale;
        AppConfig::i()->currencySymbol = symbol;
        QCOMPARE(NumberUtil::formatMoney(amount), expected);
        // remove changes expected itself, so this comparison has to come last. For example,
        // -HK$3.00 becomes -3.00.
        QCOMPARE(NumberUtil::formatMoney(amount, false), expected.remove(symbol));
    }

    // Amounts up to and including 0.01 get four decimals, negative ones of any size too; zero and
    // amounts above a cent get two. So 0.01 gives 0.0100, while 0.011 is cut to 0.01.
    void formatMoney4_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half a cent") << 0.005 << "￥0.0050";
        QTest::newRow("one cent is not above it") << 0.01 << "￥0.0100";
        QTest::newRow("just above a cent") << 0.011 << "￥0.01";
        QTest::newRow("every negative amount") << -5.0 << "-￥5.0000";
        QTest::newRow("zero") << 0.0 << "￥0.00";
        QTest::newRow("ordinary amount") << 12.5 << "￥12.50";
    }

    void formatMoney4()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(NumberUtil::formatMoney4(amount), expected);
        QCOMPARE(NumberUtil::formatMoney4(amount, false), expected.remove(QStringLiteral("￥")));
    }

    void normalMoney_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("expected");
        QTest::newRow("half goes up") << 0.125 << 0.13;
        // Halves go up, not away from zero: -12.5 cents become -12, whereas 12.5 cents become 13.
        QTest::newRow("negative half goes toward +inf") << -0.125 << -0.12;
        // The double is slightly less than 1.005, and a hundred times it is still below 100.5, so
        // it rounds down to 1.
        QTest::newRow("1.005 is below the half as a double") << 1.005 << 1.0;
        // This double is also slightly less than its decimal text, but multiplying by 100 rounds
        // to exactly 267.5, which then goes up to 268.
        QTest::newRow("2.675 times 100 rounds to the half") << 2.675 << 2.68;
        // In cents this is just under one half. Adding 0.5 and taking the floor can fail here,
        // because the sum may round up to 1 in doubles.
        QTest::newRow("cent just below a half") << 0.0049999999999999994 << 0.0;
        QTest::newRow("0.7*3") << 0.7 * 3 << 2.1;
        QTest::newRow("four decimals") << 1234.5678 << 1234.57;
        QTest::newRow("negative whole") << -2.5 << -2.5;
        QTest::newRow("zero") << 0.0 << 0.0;
    }

    void normalMoney()
    {
        QFETCH(double, amount);
        QFETCH(double, expected);
        // Compared as exact texts, since the fuzzy comparison of doubles would hide an error in
        // the last bits.
        QCOMPARE(exact(NumberUtil::normalMoney(amount)), exact(expected));
    }

    // Uses the same split as formatMoney4 but rounds instead of cutting: 0.00125 is 12.5 units of
    // the fourth decimal and goes up to 0.0013, while 12.345 lies above a cent and becomes 12.35.
    void normalMoney4_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("expected");
        QTest::newRow("small amount to four decimals") << 0.00456 << 0.0046;
        QTest::newRow("small half goes up") << 0.00125 << 0.0013;
        QTest::newRow("negative to four decimals") << -3.14159 << -3.1416;
        QTest::newRow("above a cent to cents") << 12.345 << 12.35;
        QTest::newRow("zero") << 0.0 << 0.0;
    }

    void normalMoney4()
    {
        QFETCH(double, amount);
        QFETCH(double, expected);
        QCOMPARE(exact(NumberUtil::normalMoney4(amount)), exact(expected));
    }

    void isNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("decimal") << "12.5" << true;
        QTest::newRow("surrounding blanks") << " 12 " << true;
        QTest::newRow("signed") << "-3" << true;
        QTest::newRow("plus sign") << "+3" << true;
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("leading point") << ".5" << true;
        // Digits on one side of the point are enough; the lone point below has none and fails.
        QTest::newRow("trailing point") << "5." << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << " \t " << false;
        QTest::newRow("lone point") << "." << false;
        QTest::newRow("trailing letters") << "12abc" << false;
        QTest::newRow("group separator") << "1,200" << false;
        QTest::newRow("exponent without digits") << "1e" << false;
        QTest::newRow("nan word") << "nan" << false;
        QTest::newRow("inf word") << "inf" << false;
    }

    void isNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(NumberUtil::isNumber(text), expected);
    }

    void validMoney_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refuseNegative");
        QTest::addColumn<bool>("expected");
        QTest::newRow("decimal") << "12.50" << false << true;
        QTest::newRow("whole") << "1234" << false << true;
        QTest::newRow("grouped") << "1,234.56" << false << true;
        // The limit itself is still valid; one cent more is refused.
        QTest::newRow("the limit") << "9,999,999" << false << true;
        QTest::newRow("above the limit") << "10000000" << false << false;
        QTest::newRow("a cent above the limit") << "9999999.01" << false << false;
        QTest::newRow("leading point") << ".5" << false << true;
        QTest::newRow("negative allowed") << "-5" << false << true;
        QTest::newRow("negative refused") << "-5" << true << false;
        // Refusing negative amounts does not refuse zero.
        QTest::newRow("zero with refusal") << "0" << true << true;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("minus only") << "-" << false << false;
        QTest::newRow("letters") << "abc" << false << false;
        QTest::newRow("two points") << "1.2.3" << false << false;
        QTest::newRow("group of two") << "12,34" << false << false;
        QTest::newRow("group of four") << "1,2345" << false << false;
        // Once a separator is used, one to three digits must come before the first one and exactly
        // three after each. Without separators the length is free, as the row with 1234 shows.
        QTest::newRow("lead of four before a group") << "1234,567" << false << false;
        QTest::newRow("leading separator") << ",123" << false << false;
        QTest::newRow("trailing separator") << "1,234," << false << false;
        // Stricter than isNumber, which accepts blanks around the digits.
        QTest::newRow("surrounding blank") << " 12" << false << false;
    }

    void validMoney()
    {
        QFETCH(QString, text);
        QFETCH(bool, refuseNegative);
        QFETCH(bool, expected);
        QCOMPARE(NumberUtil::validMoney(text, QStringLiteral("金额"), refuseNegative), expected);
    }

    void formatChineseMoney_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("yuan, jiao and fen") << 1234.56 << "壹仟贰佰叁拾肆圆伍角陆分";
        QTest::newRow("whole hundred") << 100.0 << "壹佰圆整";
        // Fen without jiao need 零角 in between, but an amount below one yuan, such as 0.05, starts
        // directly with the fen.
        QTest::newRow("zero jiao before fen") << 10.05 << "壹拾圆零角伍分";
        QTest::newRow("zero inside") << 1010.0 << "壹仟零壹拾圆整";
        // The closing 整 belongs to whole yuan amounts; it is missing as soon as jiao or fen
        // follow.
        QTest::newRow("jiao only after yuan") << 30.3 << "叁拾圆叁角";
        QTest::newRow("yuan ending in zero with jiao") << 10.5 << "壹拾圆伍角";
        QTest::newRow("jiao only") << 0.5 << "伍角";
        QTest::newRow("fen only") << 0.05 << "伍分";
        QTest::newRow("zero") << 0.0 << "";
        // 0.29 * 100 is 28.999999999999996 in doubles, so cutting that product would lose a fen.
        QTest::newRow("fen not lost to the double") << 0.29 << "贰角玖分";
        QTest::newRow("19.99 keeps its last fen") << 19.99 << "壹拾玖圆玖角玖分";
        // Digits beyond the fen are cut, not rounded: 12.349 is read as 12.34.
        QTest::newRow("beyond the cent is cut") << 12.349 << "壹拾贰圆叁角肆分";
        QTest::newRow("zeros across the wan group") << 100100.0 << "壹拾万零壹佰圆整";
        // The wan group is 430. Its final zero is not spoken, because the next group, 4674, starts
        // with a digit in the thousands.
        QTest::newRow("zero closing the wan group") << 4304674.0 << "肆佰叁拾万肆仟陆佰柒拾肆圆整";
        QTest::newRow("one million") << 1000000.0 << "壹佰万圆整";
        QTest::newRow("zeros in both groups") << 2020202.0 << "贰佰零贰万零贰佰零贰圆整";
        // The empty wan group yields no 万, and the long run of zeros is read as a single 零.
        QTest::newRow("yi with empty wan group") << 100000001.0 << "壹亿零壹圆整";
        QTest::newRow("yi then wan") << 100010000.0 << "壹亿零壹万圆整";
        QTest::newRow("negative") << -100.5 << "负壹佰圆伍角";
        // Amounts this large have no text; the result is empty, as it is for zero.
        QTest::newRow("a trillion is too large") << 1e12 << "";
    }

    void formatChineseMoney()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(NumberUtil::formatChineseMoney(amount), expected);
    }

    void rotations()
    {
        // The top bit leaves on the left and comes back at the bottom: 0x80000001 becomes
        // 0x00000003.
        QCOMPARE(NumberUtil::rol(int(0x80000001u), 1), 3);
        QCOMPARE(NumberUtil::rol(0x12345678, 8), 0x34567812);
        // The count wraps at 32, so 33 turns by one bit.
        QCOMPARE(NumberUtil::rol(1, 33), 2);
        QCOMPARE(NumberUtil::rol(0x12345678, 0), 0x12345678);
        // A negative count turns the other way: one to the right moves the lowest bit to the top.
        QCOMPARE(NumberUtil::rol(1, -1), int(0x80000000u));
        // ror gives an unsigned result where rol gives a signed one, hence the different literals;
        // QCOMPARE needs the same type on both sides.
        QCOMPARE(NumberUtil::ror(1, 1), 0x80000000u);
        QCOMPARE(NumberUtil::ror(0x12345678, 8), 0x78123456u);
        QCOMPARE(NumberUtil::ror(-1, 0), 0xffffffffu);
    }

    void toHex_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("highByteFirst");
        QTest::addColumn<QString>("expected");
        QTest::newRow("low byte first") << 0x12345678 << false << "78563412";
        QTest::newRow("high byte first") << 0x12345678 << true << "12345678";
        // The order of the bytes is reversed, not that of the digits inside a byte: 0x0a is
        // written 0a, followed by three zero bytes.
        QTest::newRow("digit within a byte stays high first") << 0x0a << false << "0a000000";
        QTest::newRow("all bits") << -1 << false << "ffffffff";
        QTest::newRow("lower case") << int(0xABCDEF01u) << true << "abcdef01";
    }

    void toHex()
    {
        QFETCH(int, value);
        QFETCH(bool, highByteFirst);
        QFETCH(QString, expected);
        QCOMPARE(NumberUtil::toHex(value, highByteFirst), expected);
    }

    void fixedLengthTexts()
    {
        QCOMPARE(NumberUtil::addLeadingZero(5), QStringLiteral("05"));
        QCOMPARE(NumberUtil::addLeadingZero(0), QStringLiteral("00"));
        QCOMPARE(NumberUtil::addLeadingZero(10), QStringLiteral("10"));
        // A negative number gets no zero in front.
        QCOMPARE(NumberUtil::addLeadingZero(-1), QStringLiteral("-1"));

        // A number that is too long loses its leading digits, and one that is too short is padded
        // with zeros.
        QCOMPARE(NumberUtil::toFixLenString(12345, 3), QStringLiteral("345"));
        QCOMPARE(NumberUtil::toFixLenString(7, 3), QStringLiteral("007"));
        QCOMPARE(NumberUtil::toFixLenString(123, 3), QStringLiteral("123"));
        // Length 0 means no fixed length, so the number stays whole.
        QCOMPARE(NumberUtil::toFixLenString(12345, 0), QStringLiteral("12345"));
    }

    void toNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("yuan sign") << "￥12.50" << 12.5;
        QTest::newRow("dollar sign") << "$3" << 3.0;
        QTest::newRow("plain") << "-7.25" << -7.25;
        QTest::newRow("empty") << "" << 0.0;
        // With nothing left after the sign the result is 0, as for an empty text, and not NaN.
        QTest::newRow("sign alone") << "￥" << 0.0;
        QTest::newRow("group separator") << "1,200" << notANumber;
        // One leading sign is dropped; the second stays in the text and makes it unreadable as a
        // number.
        QTest::newRow("two signs") << "$$3" << notANumber;
        QTest::newRow("letters") << "abc" << notANumber;
    }

    void toNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(exact(NumberUtil::toNumber(text)), exact(expected));
    }
};

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestNumberUtil)
#include "tst_numberutil.moc"
