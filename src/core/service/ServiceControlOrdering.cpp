/*
 * Builds the ordering requests and turns their replies into results: sending a cart, refreshing
 * table states, reading a table's bill, reversing a line and listing sold-out products. Each
 * method hands send() a request type, a function that fills in the fields and a reply handler that
 * emits completed() before it delivers to the caller. Table refresh alone writes to the shared
 * session, refilling its table list. The bill and sold-out lists are built fresh for each reply
 * and handed over to the callback.
 */
#include "ServiceControl.h"
#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "manager/StaticManager.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "resmodel/ResRegisterModel.h"
#include "resmodel/ResTableModel.h"
#include "util/CloneUtil.h"
#include "util/StringUtil.h"

#include <QPointer>

namespace {

// The eleven children of ProductItem and ChildProductItem. A component carries the flag of
// its package line, so the kitchen serves it with the package's course and seat.
void writeItem(PosElements &item, const ProductBillItemModel *line, int flag)
{
    // A product the catalogue lookup does not find still goes out, with an empty ProductCode. Name
    // and prices come from the bill line, so they are sent as ordered even if the catalogue
    // differs.
    const ProductModel *product = StaticManager::getProduct(line->product_id);
    item.text(QStringLiteral("Name"), line->name)
        .integer(QStringLiteral("ProductId"), line->product_id)
        .text(QStringLiteral("ProductCode"), product ? product->code : QString())
        .real(QStringLiteral("Quantity"), line->quantity)
        .real(QStringLiteral("Price"), line->price)
        .real(QStringLiteral("OrigPrice"), line->orig_price)
        .emptyNull(QStringLiteral("TasteDemand"), line->taste_demand)
        .emptyNull(QStringLiteral("Method"), line->method)
        .integer(QStringLiteral("SendStatus"), line->send_status)
        .integer(QStringLiteral("Flag"), flag)
        .emptyNull(QStringLiteral("Note"), line->note);
}

} // namespace

// Writes the head fields first, then one ProductItem per line with its components nested inside. A
// cart of one package with two components and one plain dish gives two ProductItem elements, the
// first holding two ChildProductItem elements. It changes the lines it is given, because
// updateChild() runs on each.
void ServiceControl::writePurchase(PosRequest &request, const QString &waiter,
                                   const QString &tableNo,
                                   const QList<ProductBillItemModel *> &lines, bool openTable,
                                   double guestQuantity)
{
    request.text(QStringLiteral("Waiter"), waiter)
        .text(QStringLiteral("TableNo"), tableNo)
        .boolean(QStringLiteral("OpenTable"), openTable)
        .real(QStringLiteral("GuestQuantity"), guestQuantity);
    for (ProductBillItemModel *line : lines) {
        // Null entries are skipped and leave no gap or empty element in the request.
        if (!line)
            continue;
        // The package's components follow the line as it is now.
        line->updateChild();
        request.child(QStringLiteral("ProductItem"), [line](PosElements &item) {
            writeItem(item, line, line->flag);
            for (const ProductBillItemModel *component : line->child_items) {
                item.child(QStringLiteral("ChildProductItem"),
                           [component, line](PosElements &child) {
                               // The package line's flag is passed here, not the component's own:
                               // with line->flag 2 and component->flag 0, the child is sent with
                               // 2.
                               writeItem(child, component, line->flag);
                           });
            }
        });
    }
}

void ServiceControl::purchaseProducts(const QString &tableNo, ArrayCollection *lines,
                                      bool openTable, double guestQuantity,
                                      const ItemIdsCallback &onResult, const Failure &onFailure,
                                      const QString &requestId)
{
    // The cart is held weakly because the fill function may run after the caller's screen has let
    // it go. If it is destroyed by then, the pointer reads null and an empty line list is used
    // instead of a dangling one.
    const QPointer<ArrayCollection> cart(lines);
    auto fill = [cart, tableNo, openTable, guestQuantity, requestId](PosRequest &request) {
        request.setRequestId(requestId);
        // The cart and the waiter code are read when the request is filled, not when
        // purchaseProducts() is called, so edits made to the cart in between are included.
        writePurchase(request, waiterCode(), tableNo,
                      cart ? cart->objects<ProductBillItemModel>()
                           : QList<ProductBillItemModel *>(),
                      openTable, guestQuantity);
    };
    send(
        QStringLiteral("PurchaseProducts"), fill,
        [this, onResult](const PosReply &reply) {
            Dialog::alert(t(QStringLiteral("点单已成功发送")));
            Q_EMIT completed();
            // ItemIds is passed on as the single text the server sent; splitting it is left to the
            // callback.
            deliver(onResult, reply.text(QStringLiteral("ItemIds")));
        },
        onFailure);
}

// The session's table list ends up holding just the tables in this reply, whether or not a table
// number was sent. A failed request leaves the list as it was, since it is touched only in the
// reply handler.
void ServiceControl::refreshTableStatus(const Callback &onSuccess, const Failure &onFailure,
                                        const QString &tableNo)
{
    auto fill = [tableNo](PosRequest &request) {
        const QString number = StringUtil::trim(tableNo);
        // A blank number such as "  " trims to empty, and the TableNo element is then left out
        // altogether instead of being sent empty.
        if (!number.isEmpty())
            request.text(QStringLiteral("TableNo"), number);
    };
    send(
        QStringLiteral("TableStatus"), fill,
        [this, onSuccess](const PosReply &reply) {
            ModelLocator *session = ModelLocator::i();
            ArrayCollection *tables = session->resTables();
            // The same list object stays: screens bound to it see it emptied and refilled.
            const QVariantList old = tables->source();
            // The order matters: the old members are copied out, the list is emptied, and only
            // then are the records discarded, so nothing bound to the list still finds a discarded
            // record in it.
            tables->removeAll();
            for (const QVariant &member : old) {
                if (QObject *record = ArrayCollection::objectOf(member))
                    session->discard(record);
            }
            QVariantList fresh;
            for (const QVariant &payload : reply.payloads(QStringLiteral("Table")))
                fresh.append(QVariant::fromValue(
                    CloneUtil::convertObject<ResTableModel>(payload, true, tables)));
            // The new records are added in one call, after all are converted, and before
            // completed() is emitted, so its listeners already read the new tables.
            tables->addAll(fresh);
            Q_EMIT completed();
            deliver(onSuccess);
        },
        onFailure);
}

void ServiceControl::getTableDetail(const QString &tableNo, const ListCallback &onResult,
                                    const Failure &onFailure)
{
    send(
        QStringLiteral("TableDetail"),
        [tableNo](PosRequest &request) { request.text(QStringLiteral("TableNo"), tableNo); },
        [this, onResult](const PosReply &reply) {
            // The list belongs to this handler until it is moved into the callback, and the
            // session is not changed. A reply without any ResRegister gives an empty list, not a
            // null one.
            auto registers = std::make_unique<ArrayCollection>();
            QVariantList records;
            for (const QVariant &payload : reply.payloads(QStringLiteral("ResRegister")))
                records.append(QVariant::fromValue(
                    CloneUtil::convertObject<ResRegisterModel>(payload, true, registers.get())));
            registers->addAll(records);
            Q_EMIT completed();
            deliver(onResult, std::move(registers));
        },
        onFailure);
}

// The failure callback gets a bool instead of the error text: true means that surely nothing was
// reversed, false that the outcome is unknown. After a false, sending the same quantity again
// could reverse it twice.
void ServiceControl::reverseProductItem(const QString &tableNo, const ProductBillItemModel *item,
                                        double quantity, const QString &reason,
                                        const Callback &onResult, const ReverseFailure &onFailure)
{
    // The bill screen may drop its registers before the connection is made; the id taken now
    // then still names the line.
    const QPointer<const ProductBillItemModel> line(item);
    const QString itemId = item ? item->id : QString();
    auto fill = [tableNo, line, itemId, quantity, reason](PosRequest &request) {
        request.text(QStringLiteral("Waiter"), waiterCode())
            .text(QStringLiteral("TableNo"), tableNo)
            .text(QStringLiteral("ProductBillItemId"), line ? line->id : itemId)
            .real(QStringLiteral("ReverseQuantity"), quantity)
            .emptyNull(QStringLiteral("Reason"), reason);
    };
    send(
        QStringLiteral("ReverseProduct"), fill,
        [this, onResult](const PosReply &) {
            Q_EMIT completed();
            deliver(onResult);
        },
        [this, onFailure](const QString &) {
            // Only an answer (a refusal) or no connection at all says for sure that nothing
            // was reversed.
            if (onFailure)
                onFailure(!failureLeavesOutcomeUnknown());
        });
}

void ServiceControl::getSyncSoldOutProducts(const ListCallback &onResult, const Failure &onFailure)
{
    send(
        QStringLiteral("SyncSoldOutProducts"), {},
        [this, onResult](const PosReply &reply) {
            // The ids stay strings, in the order of the reply, so they need converting before they
            // are compared with a numeric product_id.
            QVariantList ids;
            for (const QString &id : reply.all(QStringLiteral("ProductId")))
                ids.append(id);
            auto list = std::make_unique<ArrayCollection>(ids);
            Q_EMIT completed();
            deliver(onResult, std::move(list));
        },
        onFailure);
}
