#pragma once

#include "PosTemplate.h"

#include <QString>

/// Text helpers: trimming and padding for printed lines, counting up codes, checking typed
/// times, plain search and replace, and splitting a person's name. Lengths and positions count
/// 16-bit character units. An absent text is a null QString and behaves as empty text.
class StringUtil final
{
public:
    /// A person's name split into family name and given name.
    struct NameParts
    {
        QString last_name;
        QString first_name;
    };

    /// Trimming treats every character of code 32 or below as white space.
    static QString trim(const QString &text);
    static QString ltrim(const QString &text);
    static QString rtrim(const QString &text);
    /// Blanks put in front (lpad) or appended (rpad) up to the width; never shortened.
    static QString lpad(const QString &text, int width);
    static QString rpad(const QString &text, int width);

    /// Every occurrence of search, left to right without overlap, replaced; an empty search
    /// text changes nothing.
    static QString replace(const QString &text, const QString &search, const QString &replacement);
    static QString remove(const QString &text, const QString &search);
    static bool beginsWith(const QString &text, const QString &prefix);
    static bool endsWith(const QString &text, const QString &suffix);
    /// Equality; without the flag both texts are compared in upper case.
    static bool stringsAreEqual(const QString &a, const QString &b, bool caseSensitive);
    static bool stringHasValue(const QString &text);

    /// The text counted up by one from its last digit, non-digits passed over, the length kept
    /// ("A19B" gives "A20B", "999" gives "000").
    static QString stringPlusPlus(const QString &text);
    /// Hours 0-23 and minutes 0-59 around the first ":", at most five characters ("7:05").
    static bool validTime(const QString &text);
    /// Present, not blank, and holding a character whose code is above 255.
    static bool isCnString(const QString &text);

    /// splitCnName for a name isCnString accepts, else splitEnName; empty parts for an empty
    /// name.
    static NameParts splitName(const QString &fullName);
    /// A compound family name of two characters or the first character, then the rest; a
    /// name of two characters is always split one and one. Here a character outside the Basic
    /// Multilingual Plane (two 16-bit units) counts as one and is never cut.
    static NameParts splitCnName(const QString &fullName);
    /// The last word is the family name, the words before it the given name.
    static NameParts splitEnName(const QString &fullName);

    /// The print template engine (see PosTemplate): a template filled with one bill's variables
    /// and its block lists, as a print job; std::nullopt for an absent template.
    static std::optional<QStringList>
    processPosTemplate(const QString &posTemplate, const PosVariables &variables,
                       const PosVariablesList &items = std::nullopt,
                       const PosVariablesList &fees = std::nullopt,
                       const PosVariablesList &credits = std::nullopt,
                       const PosVariablesList &expandedItems = std::nullopt,
                       const PosVariablesList &taxes = std::nullopt,
                       const PosVariablesList &financeItems = std::nullopt)
    {
        return PosTemplate::processPosTemplate(posTemplate, variables, items, fees, credits,
                                               expandedItems, taxes, financeItems);
    }
    static QString replacePosTemplate(const QString &line, const QString &name,
                                      const QString &value)
    {
        return PosTemplate::replacePosTemplate(line, name, value);
    }

private:
    StringUtil() = delete;
};
