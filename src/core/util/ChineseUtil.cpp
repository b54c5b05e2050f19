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

bool inLatinSet(char16_t c)
{
    return c < LATIN_SET.size() && LATIN_SET[c];
}

// The syllable of a level-1 character; empty for every other character.
QLatin1StringView syllableOf(char16_t c)
{
    if (c < FIRST_LOOKED_UP)
        return {};
    const quint16 code = Gb2312Table::gbCode(c);
    if (code < LEVEL1_FIRST || code > LEVEL1_LAST)
        return {};
    const auto *first = std::begin(Gb2312Table::SYLLABLES);
    const auto *after = std::upper_bound(
        first, std::end(Gb2312Table::SYLLABLES), code,
        [](quint16 key, const Gb2312Table::SyllableStart &start) { return key < start.code; });
    // The first run starts at LEVEL1_FIRST, so `after` is never the first entry.
    return QLatin1StringView((after - 1)->syllable);
}

// Blanks and control characters off both ends, as every text helper of the client trims.
QString trimControls(QString text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.sliced(begin, end - begin);
}

QString convert(const QString &text, Form form)
{
    if (text.isNull())
        return {};
    if (text.isEmpty())
        return QStringLiteral("");

    // Longest syllable (6 letters) plus the blank of the spaced form.
    QString out;
    out.reserve(text.size() * (form == Form::Initials ? 1 : 7));
    const QChar *p = text.constData();
    const QChar *const end = p + text.size();
    for (; p < end; ++p) {
        const char16_t c = p->unicode();
        if (inLatinSet(c)) {
            out.append(*p);
            continue;
        }
        if (form == Form::Spaced)
            out.append(u' ');
        const QLatin1StringView syllable = syllableOf(c);
        if (syllable.isEmpty()) {
            out.append(*p);
            // A blank between the halves of a surrogate pair would leave two broken halves.
            if (form == Form::Spaced && QChar::isHighSurrogate(c) && p + 1 < end
                && p[1].isLowSurrogate()) {
                out.append(*++p);
            }
        } else if (form == Form::Initials) {
            out.append(syllable.front());
        } else {
            out.append(syllable);
        }
    }
    return trimControls(std::move(out));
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
