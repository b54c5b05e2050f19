/*
 * Stateless text helpers, apart from a table of two-character family names that is built on first
 * use. Trimming, padding and replacing return new strings and leave their argument alone. For
 * names, splitName lets isCnString choose between two splitters: one cuts after the leading
 * characters, the other at the last blank. validTime cuts at the colon and has both halves checked
 * by the same range test.
 */
#include "StringUtil.h"

#include "util/NumberUtil.h"

#include <QSet>

namespace {

// Control characters such as tab and line feed count as blank, but the no-break space (160) and
// the ideographic space (12288) do not.
bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

// The names stand in one text without separators and are cut every two units: i = 0 gives 欧阳, i =
// 2 gives 太史. An entry of any other length would shift all the pairs after it.
const QSet<QString> &compoundFamilyNames()
{
    static const QSet<QString> names = [] {
        const QString all = QStringLiteral(
            "欧阳太史端木上官司马东方独孤南宫万俟闻人夏侯诸葛尉迟公羊赫连澹台皇甫宗政濮阳公冶"
            "太叔申屠公孙慕容仲孙钟离长孙宇文城池司徒鲜于司空汝嫣闾丘子车亓官司寇巫马公西颛孙"
            "壤驷公良漆雕乐正宰父谷梁拓跋夹谷轩辕令狐段干百里呼延东郭南门羊舌微生公户公玉公仪"
            "梁丘公仲公上公门公山公坚左丘公伯西门公祖第五公乘贯丘公皙南荣东里东宫仲长子书子桑"
            "即墨达奚褚师");
        QSet<QString> set;
        for (qsizetype i = 0; i + 1 < all.size(); i += 2)
            set.insert(all.mid(i, 2));
        return set;
    }();
    return names;
}

bool readInRange(const QString &text, int low, int high)
{
    if (!NumberUtil::isNumber(text))
        return false;
    const double value = NumberUtil::toNumber(text);
    return value >= low && value <= high;
}

} // namespace

QString StringUtil::trim(const QString &text)
{
    return ltrim(rtrim(text));
}

QString StringUtil::ltrim(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBlank(text.at(i)))
            return text.mid(i);
    }
    // Reached for blank, empty and null text alike; the result is empty but not null.
    return QStringLiteral("");
}

QString StringUtil::rtrim(const QString &text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (!isBlank(text.at(i)))
            return text.left(i + 1);
    }
    return QStringLiteral("");
}

QString StringUtil::lpad(const QString &text, int width)
{
    // The size test also keeps the blank count positive: "7" at width 3 gets two blanks, while a
    // zero or negative width returns the text as it is.
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString StringUtil::rpad(const QString &text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

QString StringUtil::replace(const QString &text, const QString &search, const QString &replacement)
{
    // QString::replace would put the replacement between every two characters of an empty
    // search text.
    if (search.isEmpty())
        return text;
    // QString::replace changes the string it is called on, hence the copy.
    QString result = text;
    return result.replace(search, replacement);
}

QString StringUtil::remove(const QString &text, const QString &search)
{
    return replace(text, search, QString());
}

bool StringUtil::beginsWith(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix);
}

bool StringUtil::endsWith(const QString &text, const QString &suffix)
{
    return text.endsWith(suffix);
}

bool StringUtil::stringsAreEqual(const QString &a, const QString &b, bool caseSensitive)
{
    // Upper-casing can change the length, so "ß" equals "ss" without the flag.
    return caseSensitive ? a == b : a.toUpper() == b.toUpper();
}

bool StringUtil::stringHasValue(const QString &text)
{
    // No trimming here: a single blank counts as a value.
    return !text.isEmpty();
}

QString StringUtil::stringPlusPlus(const QString &text)
{
    QString result = text;
    // Works like a carry from the right: a 9 turns to 0 and the loop goes on, any lower digit
    // takes the one and ends it. The carry passes over non-digits, so "1-9" gives "2-0"; a text
    // without digits comes back unchanged.
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        const QChar c = result.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('8')) {
            result[i] = QChar(c.unicode() + 1);
            break;
        }
        if (c == QLatin1Char('9'))
            result[i] = QLatin1Char('0');
    }
    return result;
}

bool StringUtil::validTime(const QString &text)
{
    if (text.isNull() || text.size() > 5)
        return false;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Rejects both a missing colon (-1) and one with no hour before it (0).
    if (colon < 1)
        return false;
    return readInRange(text.left(colon), 0, 23) && readInRange(text.mid(colon + 1), 0, 59);
}

bool StringUtil::isCnString(const QString &text)
{
    const QString trimmed = trim(text);
    for (const QChar c : trimmed) {
        // Everything beyond Latin-1 passes, so a Cyrillic letter or the euro sign counts as well,
        // while "é" (233) does not.
        if (c.unicode() > 255)
            return true;
    }
    return false;
}

StringUtil::NameParts StringUtil::splitName(const QString &fullName)
{
    if (fullName.isEmpty())
        return {QStringLiteral(""), QStringLiteral("")};
    return isCnString(fullName) ? splitCnName(fullName) : splitEnName(fullName);
}

StringUtil::NameParts StringUtil::splitCnName(const QString &fullName)
{
    // Names count characters, not 16-bit units: a rare family name outside the Basic
    // Multilingual Plane is one character written as a surrogate pair and stays whole.
    QList<qsizetype> starts;
    // Collects the index at which each character begins. A surrogate pair followed by one ordinary
    // character has three units but gives starts 0 and 2, so it counts as two.
    for (qsizetype i = 0; i < fullName.size(); ++i) {
        if (!(fullName.at(i).isLowSurrogate() && i > 0 && fullName.at(i - 1).isHighSurrogate()))
            starts.append(i);
    }
    const qsizetype n = starts.size();
    // The argument must be below n, since it indexes starts; the checks on n below guarantee that.
    auto splitAt = [&fullName, &starts](qsizetype characters) -> NameParts {
        const qsizetype at = starts.at(characters);
        return {fullName.left(at), fullName.mid(at)};
    };
    // 欧阳小明 is cut after 欧阳, which is in the table. For 王小明 the pair 王小 is not, so the cut falls
    // after 王.
    if (n > 2) {
        const NameParts compound = splitAt(2);
        if (compoundFamilyNames().contains(compound.last_name))
            return compound;
        return splitAt(1);
    }
    // The table is not consulted here, because a compound match would leave the given name empty.
    if (n == 2)
        return splitAt(1);
    return {fullName, QStringLiteral("")};
}

StringUtil::NameParts StringUtil::splitEnName(const QString &fullName)
{
    const qsizetype blank = fullName.lastIndexOf(QLatin1Char(' '));
    // Without a blank, or with one at the very end, no last word can be cut off and the whole text
    // becomes the family name. "Ann Mary Lee" has its last blank at 8 and gives "Lee" and "Ann
    // Mary".
    if (blank < 0 || blank == fullName.size() - 1)
        return {fullName, QStringLiteral("")};
    return {fullName.mid(blank + 1), fullName.left(blank)};
}
