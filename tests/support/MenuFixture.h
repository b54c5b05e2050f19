#pragma once

#include <QList>
#include <QString>

class ProductModel;
class ResModifierModel;

/// A small menu put into ModelLocator::i() while it lives; the session state is destroyed on
/// construction and destruction, so every test starts from a fresh one.
///
/// Types: 1 "热菜" (root), 2 "川菜" under 1, 3 "饮料" (root), 9 "孤儿" under the missing 99.
/// Products (no price rows, so each costs its own price):
///   10 "宫保鸡丁" type 2, 20, unit "份", methods "M1#M2"; 11 "可乐" type 3, 0.1;
///   12 "米饭" type 1, 0.2; 13 "怪菜" type 9, 5; 14 "散装" type 1, 3.335, unit "斤";
///   20 "套餐A" type 1, package at 10 with components (id: product, price, quantity)
///      1: 21 at 8 x1, 2: 22 at 2 x2, 3: 23 at 0 x1 option "饮品" of 1, 4: 999 (missing) at 1 x1;
///   21 "鱼" 15, 22 "汤" 4, 23 "茶" 1.
/// Modifiers: M1 "微辣", M2 "加麻" (typed), T1 "少盐" (plain); surcharges for product 10:
///   M1 2, M2 3.
class MenuFixture final
{
public:
    MenuFixture();
    ~MenuFixture();
    MenuFixture(const MenuFixture &) = delete;
    MenuFixture &operator=(const MenuFixture &) = delete;

    static ProductModel *product(int id);
    static ResModifierModel *modifier(const QString &code);
};
