// Bill item operations: changing the price and quantity of a line, sending a line to the
// kitchen, changing the send status of lines, making a line free of charge, and moving or
// splitting lines between registers.

#include "ServiceControl.h"

// Price and quantity always go out together. To change one of them, the caller must pass the
// present value of the other: a line at 20 with quantity 2 that becomes 3 is sent as NewPrice 20
// and NewQuantity 3.
void ServiceControl::setProductQuantityAndPrice(const QString &tableNo, const QString &billItemId,
                                                double newPrice, double newQuantity,
                                                const Callback &onDone)
{
    auto fill = [=](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("TableNo"), tableNo)
            .text(QStringLiteral("ProductBillItemId"), billItemId)
            .real(QStringLiteral("NewPrice"), newPrice)
            .real(QStringLiteral("NewQuantity"), newQuantity);
    };
    // The success message is a translation key, shown before onDone runs. With no failure callback
    // in the signature, the caller is told of success only.
    sendCommand(QStringLiteral("SetProductQuantityAndPrice"), fill, QStringLiteral("设置成功"),
                onDone);
}

// Addresses the line by table number and bill item id, as freeProduct does with the same elements;
// the request type alone tells the two apart. This one shows no message on success.
void ServiceControl::transferBillItem(const QString &tableNo, const QString &billItemId,
                                      const Callback &onDone)
{
    auto fill = [tableNo, billItemId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("TableNo"), tableNo)
            .text(QStringLiteral("ProductBillItemId"), billItemId);
    };
    sendCommand(QStringLiteral("TransferBillItem"), fill, QString(), onDone);
}

// A single new status applies to the whole list of lines. It is a double and is written with real,
// so it should not be switched to integer without checking what the server accepts.
void ServiceControl::changeTransferStatus(const QString &tableNo, const QStringList &billItemIds,
                                          double newSendStatus, const Callback &onDone)
{
    auto fill = [tableNo, billItemIds, newSendStatus](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("TableNo"), tableNo)
            .real(QStringLiteral("NewSendStatus"), newSendStatus)
            .repeated(QStringLiteral("ProductBillItemId"), billItemIds);
    };
    sendCommand(QStringLiteral("ChangeTransferStatus"), fill, QStringLiteral("设置状态成功"),
                onDone);
}

// No price is sent: the request names the line, and making it free is left to the server.
void ServiceControl::freeProduct(const QString &tableNo, const QString &billItemId,
                                 const Callback &onDone)
{
    auto fill = [tableNo, billItemId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("TableNo"), tableNo)
            .text(QStringLiteral("ProductBillItemId"), billItemId);
    };
    sendCommand(QStringLiteral("FreeProduct"), fill, QStringLiteral("免单成功"), onDone);
}

// Works with register ids on both sides, where the methods above take a table number. The two ids
// are not compared here, so a move to the same register is sent like any other.
void ServiceControl::moveBillItem(const QString &fromRegisterId, const QString &toRegisterId,
                                  const QStringList &billItemIds, const QString &note,
                                  const Callback &onDone, const Failure &onFailure)
{
    auto fill = [=](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("FromRegisterId"), fromRegisterId)
            .text(QStringLiteral("ToRegisterId"), toRegisterId)
            .repeated(QStringLiteral("ProductBillItemId"), billItemIds)
            .cdata(QStringLiteral("Note"), note);
    };
    sendCommand(QStringLiteral("MoveBillItem"), fill, QString(), onDone, onFailure);
}

void ServiceControl::splitBillItems(const QString &registerId, const QStringList &billItemIds,
                                    const QList<double> &quantities, const Callback &onDone,
                                    const Failure &onFailure)
{
    // A line without its quantity (or a quantity without its line) would split by a number
    // nobody gave; better not to split at all.
    if (billItemIds.size() != quantities.size()) {
        // For example, three lines with two quantities end here. reportLater queues the failure,
        // so onFailure runs from the event loop after this method has returned, and the caller
        // need not expect it in the middle of the call.
        reportLater(QStringLiteral("拆分数量与点单项不符!"), onFailure);
        return;
    }
    auto fill = [registerId, billItemIds, quantities](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId);
        // Lines and quantities are paired by position, and the size check above keeps
        // quantities.at(i) in range. Lines A and B with 1 and 2.5 give two SplitItem elements, A
        // with 1 and B with 2.5. Two empty lists pass the check and send a request without any
        // SplitItem.
        for (qsizetype i = 0; i < billItemIds.size(); ++i) {
            const QString id = billItemIds.at(i);
            const double quantity = quantities.at(i);
            // The filler takes copies of the pair, so it does not depend on the loop's local
            // variables.
            request.child(QStringLiteral("SplitItem"), [id, quantity](PosElements &item) {
                item.text(QStringLiteral("ProductBillItemId"), id)
                    .real(QStringLiteral("SplitQuantity"), quantity);
            });
        }
    };
    sendCommand(QStringLiteral("SplitBillItems"), fill, QString(), onDone, onFailure);
}
