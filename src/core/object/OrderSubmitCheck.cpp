/*
 * Guards an order in stages: beforeForm() looks at the session's cart and bound table, check()
 * tests what was typed into the form, and spreadNote() fills in missing line notes.
 */
#include "OrderSubmitCheck.h"

#include "app/ModelLocator.h"
#include "model/ProductBillItemModel.h"
#include "object/ShopCart.h"

QString OrderSubmitCheck::beforeForm(const ModelLocator *session, const QString &emptyCartText)
{
    const ShopCart *cart = session->shopCart();
    if (cart->count() == 0)
        return emptyCartText;
    if (!session->currentTable())
        return QStringLiteral("请先选择桌台号");
    if (cart->zeroLine())
        return QStringLiteral("购物车中有数量为0的菜品");
    return QString();
}

ResTableModel *OrderSubmitCheck::check(const ModelLocator *session, const QString &password,
                                       const QString &tableNo, QString *error)
{
    // Writes through error unconditionally, so the pointer must not be null; on success *error
    // keeps its old value.
    auto fail = [error](const QString &text) -> ResTableModel * {
        *error = text;
        return nullptr;
    };
    // Tested before the comparison, so a blank entry fails even if the waiter's stored password is
    // empty.
    if (password.isEmpty())
        return fail(QStringLiteral("点单必须服务员来操作，请输入服务员密码确认身份"));
    const ResWaiterModel *waiter = session->user();
    if (!waiter || password != waiter->password)
        return fail(QStringLiteral("服务员密码不正确"));
    if (tableNo.isEmpty())
        return fail(QStringLiteral("请输入当前点单所属的桌台号"));
    ResTableModel *table = session->findTableByNo(tableNo);
    if (!table)
        return fail(QStringLiteral("桌台号不正确"));
    return table;
}

void OrderSubmitCheck::spreadNote(const QList<ProductBillItemModel *> &lines,
                                  const QString &allNote)
{
    if (allNote.isEmpty())
        return;
    for (ProductBillItemModel *line : lines) {
        // Filled notes count as the line's own afterwards, so a second call with another text
        // leaves them unchanged.
        if (!line || !line->note.isEmpty())
            continue;
        line->setNote(allNote);
        line->updateChild();
    }
}
