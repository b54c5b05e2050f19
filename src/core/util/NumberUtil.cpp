#include "NumberUtil.h"

#include "app/AppConfig.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr double maxMoney = 9999999;

// The shortest text that reads back as the same double, in plain digits (no exponent), without
// a sign: 0.7 * 3 gives "2.0999999999999996", 1e21 gives "1000000000000000000000". The digits
// are the shortest significant ones, padded with zeros: 2^60 gives "1152921504606847000", not
// the exact "1152921504606846976", whose last digits say nothing a double holds.
QString plainDigits(double value)
{
    // The value must be finite, which callers check first: the steps below rely on an "e" in the
    // text. The shortest scientific form of a double fits easily in 64 characters.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific);
    const std::string_view text(buffer, std::size_t(written.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string digits(text.substr(0, e));
    if (digits.size() > 1)
        digits.erase(1, 1); // the point after the first digit
    int exponent = 0;
    // from_chars accepts a "-" but no "+", so the plus of "e+21" is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    const auto count = int(digits.size());
    std::string plain;
    // The exponent places the point. 0.05 is digit "5" with exponent -2, so one zero goes between
    // "0." and the 5; 100 is "1" with exponent 2 and gets two zeros; 12.5 is "125" with exponent 1
    // and splits after two digits.
    if (exponent < 0) {
        plain = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
        plain = digits + std::string(std::size_t(exponent + 1 - count), '0');
    } else {
        plain = digits.substr(0, std::size_t(exponent + 1)) + '.'
            + digits.substr(std::size_t(exponent + 1));
    }
    return QString::fromLatin1(plain.data(), qsizetype(plain.size()));
}

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The sign is added here because plainDigits drops it; negative zero is not below 0 and gives
    // "0".
    return value < 0 ? QLatin1Char('-') + plainDigits(value) : plainDigits(value);
}

QString currencySymbol()
{
    // The restaurant's money whatever language the waiter reads: an 18-yuan dish is never
    // "$18.00" on an English tablet.
    return AppConfig::i()->currencySymbol;
}

QString groupThousands(const QString &digits)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: in "1234567" at indexes 1 and 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits.at(i);
    }
    return grouped;
}

// ASCII digits only. QChar::isDigit also accepts digits of other scripts, which from_chars cannot
// read.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A decimal number as people and programs write it: sign, digits with at most one ".",
// an exponent. No group separators, no hexadecimal, no "Infinity" or "NaN".
bool readDecimal(QStringView text, double *value)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" do not.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            ++i;
        qsizetype exponentDigits = 0;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++exponentDigits;
        // Without this check from_chars would read "1e" as 1 and leave the "e" unread.
        if (exponentDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    // from_chars takes no "+" of its own.
    const QByteArray latin = (text.startsWith(QLatin1Char('+')) ? text.mid(1) : text).toLatin1();
    // A number outside the range of a double, such as "1e999", has the right form but fails here
    // with value left untouched.
    const auto read = std::from_chars(latin.constData(), latin.constData() + latin.size(), *value);
    return read.ec == std::errc();
}

// The yuan digits of the integer part of a money text, in capital numerals with their place
// units: zeros inside a number become one "零", zeros that close a group of four are not read.
QString capitalYuan(const QString &digits)
{
    static const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QString places[] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"),
                                     QStringLiteral("仟")};
    static const QString groups[] = {QString(), QStringLiteral("万"), QStringLiteral("亿")};
    QString text;
    bool zeroPending = false;
    bool groupUsed = false;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const qsizetype position = digits.size() - 1 - i;
        const int digit = digits.at(i).unicode() - '0';
        if (digit == 0) {
            zeroPending = true;
        } else {
            // A zero is written only once a later nonzero digit follows it, and never at the
            // front: "10005" gives "壹万零伍".
            if (zeroPending && !text.isEmpty())
                text += numerals.at(0);
            zeroPending = false;
            groupUsed = true;
            text += numerals.at(digit) + places[position % 4];
        }
        // A group unit is written only if its group had a nonzero digit. In "100005000" the middle
        // group is all zeros, so no "万" appears and the pending zero carries on, giving "壹亿零伍仟".
        if (position % 4 == 0 && position > 0 && groupUsed) {
            text += groups[position / 4];
            zeroPending = false;
            groupUsed = false;
        }
    }
    return text;
}

} // namespace

QString NumberUtil::formatMoney(double amount, bool withSymbol, int precision)
{
    if (!std::isfinite(amount))
        return QStringLiteral("");
    const QString digits = plainDigits(amount);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);

    QString text;
    if (amount < 0)
        text += QLatin1Char('-');
    if (withSymbol)
        text += currencySymbol();
    text += std::fabs(amount) >= 1 ? groupThousands(whole) : whole;
    if (precision > 0) {
        // Cutting works on the shortest text, so 2.0999999999999996 gives "2.09" at precision 2,
        // and 2.5 is padded to "2.50". A precision of 0 or less drops the point too.
        fraction = fraction.left(precision);
        text +=
            QLatin1Char('.') + fraction + QString(precision - fraction.size(), QLatin1Char('0'));
    }
    return text;
}

QString NumberUtil::formatMoney4(double amount, bool withSymbol)
{
    // normalMoney4 chooses its decimals by the same condition; the two must change together, or
    // text would be cut at another place than the amount was rounded.
    return formatMoney(amount, withSymbol, amount <= 0.01 && amount != 0 ? 4 : 2);
}

double NumberUtil::normalMoney(double amount)
{
    // floor(x + 0.5) would round 0.49999999999999994 up (the sum rounds to 1.0);
    // x - floor(x) is exact, so this is the true nearest cent with halves going up.
    const double cents = 100 * amount;
    double rounded = std::floor(cents);
    // floor goes down for negative amounts as well, so -0.125 becomes -12.5, then -13, and the
    // half lifts it to -12, giving -0.12.
    if (cents - rounded >= 0.5)
        rounded += 1;
    return rounded / 100;
}

double NumberUtil::normalMoney4(double amount)
{
    // 0.00126 scales to about 12.6 and becomes 0.0013; -1.23456 also takes this branch and becomes
    // -1.2346.
    if (amount <= 0.01 && amount != 0) {
        const double scaled = 10000 * amount;
        double rounded = std::floor(scaled);
        if (scaled - rounded >= 0.5)
            rounded += 1;
        return rounded / 10000;
    }
    return normalMoney(amount);
}

bool NumberUtil::isNumber(const QString &text)
{
    double value = 0;
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && readDecimal(trimmed, &value);
}

bool NumberUtil::validMoney(const QString &text, [[maybe_unused]] const QString &label,
                            bool refuseNegative)
{
    qsizetype i = 0;
    if (text.startsWith(QLatin1Char('-'))) {
        if (refuseNegative)
            return false;
        ++i;
    }
    // Whole part: plain digits, or 1 to 3 digits followed by groups of ",ddd".
    const qsizetype wholeStart = i;
    while (i < text.size() && isDigit(text.at(i)))
        ++i;
    const qsizetype lead = i - wholeStart;
    // "1234,567" is refused for its four leading digits and "1,23" for its short group. In
    // "1,2345" the loop stops at the 5, which the end check then refuses.
    while (i < text.size() && text.at(i) == QLatin1Char(',')) {
        if (lead < 1 || lead > 3)
            return false;
        for (int k = 1; k <= 3; ++k) {
            if (i + k >= text.size() || !isDigit(text.at(i + k)))
                return false;
        }
        i += 4;
    }
    qsizetype digits = i - wholeStart;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && isDigit(text.at(i)))
            ++i, ++digits;
    }
    if (digits == 0 || i != text.size())
        return false;
    double value = 0;
    QString plain = text;
    plain.remove(QLatin1Char(','));
    // The limit bounds from above only, so a large negative amount passes when negatives are
    // allowed.
    return readDecimal(plain, &value) && value <= maxMoney;
}

QString NumberUtil::formatChineseMoney(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("");
    if (amount < 0) {
        // An amount that rounds off to nothing, such as -0.001, has empty text and so gets no "负".
        const QString positive = formatChineseMoney(-amount);
        return positive.isEmpty() ? positive : QStringLiteral("负") + positive;
    }
    // The fen come from the money text, not from floor(100 × amount): 0.29 × 100 is
    // 28.999999999999996 as a double and would lose a fen.
    QString digits = plainDigits(amount);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    // The two added zeros guarantee a jiao and a fen digit: "5" becomes "500", read as 5 and 0.
    // Later digits are ignored.
    const QString fraction = (point < 0 ? QString() : digits.mid(point + 1)) + QLatin1String("00");
    // An empty whole part means no yuan are read, so 0.05 gives just "伍分".
    if (whole == QLatin1String("0"))
        whole.clear();
    // Keeps capitalYuan within its group units.
    if (whole.size() > 12)
        return QStringLiteral("");

    static const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    const int jiao = fraction.at(0).unicode() - '0';
    const int fen = fraction.at(1).unicode() - '0';
    QString text = capitalYuan(whole);
    if (!whole.isEmpty())
        text += QStringLiteral("圆");
    if (jiao == 0 && fen == 0)
        return whole.isEmpty() ? text : text + QStringLiteral("整");
    // Since both zero returned above, a zero jiao here means there are fen; it is read as "零角"
    // only after yuan.
    if (jiao != 0)
        text += numerals.at(jiao) + QStringLiteral("角");
    else if (!whole.isEmpty())
        text += QStringLiteral("零角");
    if (fen != 0)
        text += numerals.at(fen) + QStringLiteral("分");
    return text;
}

int NumberUtil::rol(int value, int count)
{
    const int n = count & 31;
    // Shifting a 32-bit value by 32 is undefined, so a count of 0 must leave before the shifts.
    if (n == 0)
        return value;
    // Unsigned bits make the right shift fill with zeros; a negative int would bring in copies of
    // its sign bit.
    const auto bits = quint32(value);
    return int((bits << n) | (bits >> (32 - n)));
}

quint32 NumberUtil::ror(int value, int count)
{
    // Right by n is left by 32 - n; for n = 0 that is 32, which rol masks back to 0.
    return quint32(rol(value, 32 - (count & 31)));
}

QString NumberUtil::toHex(int value, bool highByteFirst)
{
    const auto bits = quint32(value);
    QString text;
    text.reserve(8);
    for (int k = 0; k < 4; ++k) {
        // The flag changes only the order of the bytes; within a byte the high digit comes first
        // either way.
        const int shift = highByteFirst ? 8 * (3 - k) : 8 * k;
        const quint32 byte = (bits >> shift) & 0xff;
        text += hexChars.at(byte >> 4);
        text += hexChars.at(byte & 0xf);
    }
    return text;
}

QString NumberUtil::addLeadingZero(double value)
{
    const QString text = decimalText(value);
    // NaN fails both comparisons and stays unpadded.
    return value > -1 && value < 10 ? QLatin1Char('0') + text : text;
}

QString NumberUtil::toFixLenString(int value, int length)
{
    const QString text = QString::number(value);
    if (length <= 0 || text.size() == length)
        return text;
    // The last characters are kept: 12345 at length 3 gives "345", while 7 gives "007".
    if (text.size() > length)
        return text.right(length);
    return QString(length - text.size(), QLatin1Char('0')) + text;
}

double NumberUtil::toNumber(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QStringView rest(text);
    // At most one currency sign is removed, and only at the very start: "$-5" reads as -5, but
    // "-$5" gives NaN.
    if (rest.startsWith(QLatin1Char('$')) || rest.startsWith(QChar(0xFFE5)))
        rest = rest.mid(1);
    rest = rest.trimmed();
    // Like the language's own reading of a number, blank text reads as 0.
    if (rest.isEmpty())
        return 0;
    double value = 0;
    // NaN keeps unreadable text apart from a real 0, so callers must test with isnan, not by
    // comparing.
    return readDecimal(rest, &value) ? value : std::numeric_limits<double>::quiet_NaN();
}
