/*
 * Decides whether a bill line may be reversed: canReverse tests the waiter's right, check tests
 * what was entered in the dialog. *error is written only on failure, so callers must pass a valid
 * pointer and read it only after false.
 */
#include "ReverseCheck.h"

#include "app/ModelLocator.h"
#include "model/ProductBillItemModel.h"
#include "resmodel/ResWaiterModel.h"
#include "util/LabelUtil.h"

bool ReverseCheck::canReverse(const ResWaiterModel *waiter, QString *error)
{
    if (waiter && waiter->canCancelItem())
        return true;
    *error = LabelUtil::viewLabel(billClassName, QStringLiteral("没有退单权限"));
    return false;
}

bool ReverseCheck::check(const QString &password, const ProductBillItemModel *line, double quantity,
                         const QString &reason, QString *error)
{
    // Writes the text and returns false, so that each test below can end the check with a single
    // return.
    auto fail = [error](const QString &key) {
        *error = LabelUtil::viewLabel(dialogClassName, key);
        return false;
    };
    const ResWaiterModel *waiter = ModelLocator::i()->user();
    if (!waiter || password != waiter->password)
        return fail(QStringLiteral("密码不正确"));
    // A quantity that is no number is not within the line's either.
    if (!line || !(quantity <= line->quantity))
        return fail(QStringLiteral("退单数量不能超过原始数量"));
    if (reason.isEmpty())
        return fail(QStringLiteral("请选择退单原因"));
    return true;
}
