#pragma once

#include <QString>

/// Money and number helpers. Amounts are doubles in the currency's main unit (yuan, say);
/// every rule is stated on double values, nothing here uses a decimal type.
class NumberUtil final
{
public:
    /// The digits of toHex.
    static constexpr QLatin1String hexChars{"0123456789abcdef"};

    /// The money text of the amount: the shortest decimal text of the double, thousands grouped
    /// with ",", the fraction CUT (never rounded) or padded to the precision, the currency sign
    /// (AppConfig's currencySymbol, "￥" unless set otherwise, in every locale) after the minus
    /// sign. Round with normalMoney first for a rounded text. A non-finite amount gives empty
    /// text.
    static QString formatMoney(double amount, bool withSymbol = true, int precision = 2);
    /// formatMoney with four decimals when the amount is not above 0.01 and not 0 (so every
    /// negative amount too), else with two.
    static QString formatMoney4(double amount, bool withSymbol = true);

    /// round(100 × amount) / 100, a half going toward positive infinity (1.005 gives 1, since
    /// 100 × 1.005 is just below 100.5 as a double).
    static double normalMoney(double amount);
    /// Four decimals when the amount is not above 0.01 and not 0, else normalMoney.
    static double normalMoney4(double amount);

    /// True when the text, stripped of surrounding white space, reads as a decimal number
    /// (sign, digits, one ".", an exponent).
    static bool isNumber(const QString &text);
    /// True when the text is a real number in the usual notation (digits, at most one ".",
    /// "," between groups of thousands, a leading "-" unless negatives are refused) not above
    /// 9,999,999. The label would name the amount in a reason of failure; this call gives none.
    static bool validMoney(const QString &text, const QString &label = QStringLiteral("金额"),
                           bool refuseNegative = false);
    /// The amount in Chinese capital numerals ("壹佰圆整", "壹拾圆零角伍分"), from the
    /// whole fen of its money text; "负" in front of a negative amount; empty text for 0 and
    /// for amounts of a trillion or more.
    static QString formatChineseMoney(double amount);

    /// The 32-bit value rotated left (right) by count bits, the count taken modulo 32.
    static int rol(int value, int count);
    static quint32 ror(int value, int count);
    /// Eight lower-case hex digits: the bytes from the most significant down with the flag,
    /// from the least significant up without it (0x12345678 gives "78563412").
    static QString toHex(int value, bool highByteFirst = false);

    /// The value in decimal with "0" in front when it is above -1 and below 10 (5 gives "05").
    static QString addLeadingZero(double value);
    /// The value in decimal cut to its last `length` characters or padded with leading zeros;
    /// unchanged for a length of 0 or less.
    static QString toFixLenString(int value, int length);
    /// 0 for empty text; otherwise the number after a leading "$" or "￥", NaN when the rest
    /// does not read as one (group separators are not removed).
    static double toNumber(const QString &text);

private:
    NumberUtil() = delete;
};
