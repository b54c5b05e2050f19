#pragma once

#include <QString>

class ProductBillItemModel;
class ResWaiterModel;

/// The checks before a line of a table's bill is reversed (cancelled), without any widget:
/// the right the table bill screen asks for before it opens the reverse item dialog, and the
/// dialog's own tests of what the waiter entered.
class ReverseCheck final
{
public:
    /// The translation tables of the texts: the bill screen's and the dialog's.
    static inline const QString billClassName = QStringLiteral("TableBillUserView");
    static inline const QString dialogClassName = QStringLiteral("GroupReverseProductItem");

    /// Whether the waiter holds the cancel-item right ("F01" in permissions). When not (also
    /// for nullptr), *error is "没有退单权限", translated in the table billClassName.
    static bool canReverse(const ResWaiterModel *waiter, QString *error);

    /// The dialog's tests, in order; the first that fails gives false and its text, translated
    /// in the table dialogClassName, in *error: a password other than the logged-in waiter's
    /// (compared exactly; no waiter logged in fails too) "密码不正确"; a quantity above the
    /// line's (or no line) "退单数量不能超过原始数量"; an empty reason "请选择退单原因".
    /// Reversing exactly the line's quantity is allowed.
    static bool check(const QString &password, const ProductBillItemModel *line, double quantity,
                      const QString &reason, QString *error);

private:
    ReverseCheck() = delete;
};
