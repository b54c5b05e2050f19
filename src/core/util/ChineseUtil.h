#pragma once

#include <QString>

/// Pinyin of Chinese text, so that dishes can be found by typing Latin letters. Only the 3755
/// characters of GB 2312 level 1 are converted, each to the toneless syllable under which the
/// standard files it, in upper case as the catalogue keeps its keys (ü written V, lüe LUE);
/// every other character is kept as it is. Characters of the Latin set (ASCII letters, digits,
/// blank and the punctuation !@#$%^&*()_-+=|{[}]:;'<,>.?/) are copied through in their own case.
/// Every result is trimmed of characters of code 32 or below at both ends. A null text gives a
/// null result; nothing else can fail.
class ChineseUtil final
{
public:
    /// Each character outside the Latin set becomes a blank and its conversion:
    /// "红烧肉8" -> "HONG SHAO ROU8". A surrogate pair counts as one character.
    static QString str2spaceFullPinyin(const QString &text);
    /// Each character outside the Latin set becomes its conversion: "红烧肉8" -> "HONGSHAOROU8".
    static QString str2noSpaceFullPinyin(const QString &text);
    /// Each character outside the Latin set becomes the first letter of its conversion, or stays
    /// whole when it has none: "红烧肉8" -> "HSR8".
    static QString str2shortPinyin(const QString &text);

    /// str2noSpaceFullPinyin(text).toUpper() and str2shortPinyin(text).toUpper(), the search
    /// keys of the catalogue: the syllables are upper case already, so only a text that copies
    /// a character through that toUpper() could change is given to it.
    static QString upperNoSpaceFullPinyin(const QString &text);
    static QString upperShortPinyin(const QString &text);

private:
    ChineseUtil() = delete;
};
