#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// The vocabulary of the generated menu: a dozen root types with their sub types, the dishes
/// each is made of, and what goes with them. Plain data; SyntheticSeeder combines it into as
/// many dishes as asked for.
struct SyntheticMenu
{
    struct Word
    {
        const char *name;
        const char *initials; ///< the short name a waiter types to find it
    };
    struct Root
    {
        Word type;
        QList<const char *> subTypes;
        QList<Word> dishes;
        QStringList units;
        QString methods; ///< the modifier codes its dishes offer, as "M01#M02"; may be empty
        int basePrice;
        int priceSpread;
        int weight; ///< its share of the dishes, out of the sum of all weights
        bool packages = false; ///< its dishes are packages of other dishes
    };

    static const QList<Root> &roots();
    /// Words put before a dish's name to make more dishes of it ("招牌", "秘制"...).
    static const QList<Word> &prefixes();
    /// Told apart when every name with every prefix is taken: "(小份)", "(大份)"...
    static const QStringList &portions();
};
