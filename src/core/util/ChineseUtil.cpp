#include "ChineseUtil.h"

#include "Gb2312Table.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

enum class Form { Spaced, Joined, Initials };

// The Latin set is pure ASCII, so a flag per ASCII code answers membership in one step.
constexpr std::array<bool, 128> LATIN_SET = [] {
    std::array<bool, 128> set{};
    constexpr std::string_view members = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "1234567890!@#$%^&*()_-+=|{[}]:;'<,>.?/ ";
    for (const char c : members)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}();

// Below U+0530 (Latin, Greek, Cyrillic) nothing has a level-1 code; skip the table for them.
constexpr char16_t FIRST_LOOKED_UP = 0x0530;
constexpr quint16 LEVEL1_FIRST = 0xB0A1;
constexpr quint16 LEVEL1_LAST = 0xD7F9;
constexpr int CELLS_PER_ROW = 94;
constexpr int LEVEL1_ROWS = 40;
constexpr int LONGEST_SYLLABLE = sizeof Gb2312Table::SyllableStart::syllable - 1;

bool inLatinSet(char16_t c)
{
    return c < LATIN_SET.size() && LATIN_SET[c];
}

int level1Index(quint16 code)
{
    return ((code >> 8) - (LEVEL1_FIRST >> 8)) * CELLS_PER_ROW + (code & 0xFF)
        - (LEVEL1_FIRST & 0xFF);
}

// Syllable of every level-1 cell, unfolded once from the run starts so that a character costs
// two array reads instead of a search.
const std::array<quint16, LEVEL1_ROWS * CELLS_PER_ROW> &syllableByCell()
{
    static const auto table = [] {
        std::array<quint16, LEVEL1_ROWS * CELLS_PER_ROW> cells{};
        for (int s = 0; s < Gb2312Table::SYLLABLE_COUNT; ++s) {
            const int from = level1Index(Gb2312Table::SYLLABLES[s].code);
            const int to = s + 1 < Gb2312Table::SYLLABLE_COUNT
                ? level1Index(Gb2312Table::SYLLABLES[s + 1].code)
                : level1Index(LEVEL1_LAST) + 1;
            std::fill(cells.begin() + from, cells.begin() + to, static_cast<quint16>(s));
        }
        return cells;
    }();
    return table;
}

// The syllable of a level-1 character; null for every other character.
const char *syllableOf(char16_t c)
{
    if (c < FIRST_LOOKED_UP)
        return nullptr;
    const quint16 code = Gb2312Table::gbCode(c);
    if (code < LEVEL1_FIRST || code > LEVEL1_LAST)
        return nullptr;
    return Gb2312Table::SYLLABLES[syllableByCell()[level1Index(code)]].syllable;
}

/// The conversion; `kept` (when given) tells whether a character was copied through that
/// toUpper() could change (a-z, or anything beyond ASCII).
QString convert(const QString &text, Form form, bool *kept = nullptr)
{
    if (text.isNull())
        return {};
    bool mayChange = false;

    // Written in place: a syllable and the blank of the spaced form at most per code unit.
    const qsizetype width = form == Form::Initials ? 1 : LONGEST_SYLLABLE + 1;
    QString out(text.size() * width, Qt::Uninitialized);
    QChar *const begin = out.data();
    QChar *dst = begin;
    const QChar *src = text.constData();
    const QChar *const end = src + text.size();
    for (; src < end; ++src) {
        const char16_t c = src->unicode();
        if (inLatinSet(c)) {
            mayChange = mayChange || (c >= u'a' && c <= u'z');
            *dst++ = *src;
            continue;
        }
        if (form == Form::Spaced)
            *dst++ = QLatin1Char(' ');
        const char *syllable = syllableOf(c);
        if (!syllable) {
            mayChange = mayChange || c >= 0x80;
            *dst++ = *src;
            // A blank between the halves of a surrogate pair would leave two broken halves.
            if (form == Form::Spaced && src->isHighSurrogate() && src + 1 < end
                && src[1].isLowSurrogate()) {
                *dst++ = *++src;
            }
        } else if (form == Form::Initials) {
            *dst++ = QLatin1Char(*syllable);
        } else {
            while (*syllable)
                *dst++ = QLatin1Char(*syllable++);
        }
    }

    // Blanks and control characters off both ends, as every text helper of the client trims.
    QChar *first = begin;
    while (first < dst && first->unicode() <= 32)
        ++first;
    while (dst > first && dst[-1].unicode() <= 32)
        --dst;
    if (first != begin)
        std::copy(first, dst, begin);
    out.truncate(dst - first);
    if (kept)
        *kept = mayChange;
    return out;
}

/// The conversion in upper case: toUpper() only when a character copied through may need it.
QString upperCase(const QString &text, Form form)
{
    bool kept = false;
    QString converted = convert(text, form, &kept);
    return kept ? std::move(converted).toUpper() : converted;
}

} // namespace

QString ChineseUtil::str2spaceFullPinyin(const QString &text)
{
    return convert(text, Form::Spaced);
}

QString ChineseUtil::str2noSpaceFullPinyin(const QString &text)
{
    return convert(text, Form::Joined);
}

QString ChineseUtil::str2shortPinyin(const QString &text)
{
    return convert(text, Form::Initials);
}

QString ChineseUtil::upperNoSpaceFullPinyin(const QString &text)
{
    return upperCase(text, Form::Joined);
}

QString ChineseUtil::upperShortPinyin(const QString &text)
{
    return upperCase(text, Form::Initials);
}
