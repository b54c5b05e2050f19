// Timed ("clock") and technician products: ordering them on a register, the waiters and
// products a register can take them with, and stopping the clock of a timed line.

#include "ReplyRecords.h"
#include "ServiceControl.h"

namespace {
// Three methods send this one request type. Their orders differ only in the children of
// ProductItem, so a change of the name reaches clock, technician and hand products together.
const QString PURCHASE_CLOCK_PRODUCTS = QStringLiteral("PurchaseClockProducts");

/// The order of one product on a register; item adds the children of its ProductItem.
ServiceControl::Fill productOrder(const QString &registerId, const PosElements::Fill &item)
{
    // The register id and the item filler are copied into the returned function, because it is
    // used after this call has ended and its reference parameters may be gone by then.
    return [registerId, item](PosRequest &request) {
        // This Waiter is the one waiterCode() gives when the function runs. The WaiterId inside
        // ProductItem is a separate value, chosen by the purchase method.
        request.text(QStringLiteral("Waiter"), ServiceControl::waiterCode())
            .text(QStringLiteral("RegisterId"), registerId)
            .child(QStringLiteral("ProductItem"), item);
    };
}

/// Only the exact text counts: "TRUE" or "1" is not the server's yes.
bool isTrue(const PosReply &reply, const QString &name)
{
    return reply.text(name) == QLatin1String("true");
}
} // namespace

// Start and end travel as the text the caller passed: they are not parsed or compared here. The
// item carries times and a turn type where the other two orders carry a quantity and a note.
void ServiceControl::purchaseClockProducts(const QString &registerId, qint32 productId,
                                           const QString &waiterId, const QString &startTime,
                                           const QString &endTime, qint32 turnType,
                                           const Callback &onDone, const Failure &onFailure)
{
    // Capturing with [=] copies the values behind the reference parameters, so the filler does not
    // depend on the caller's strings.
    auto item = [=](PosElements &product) {
        product.integer(QStringLiteral("ProductId"), productId)
            .text(QStringLiteral("WaiterId"), waiterId)
            .text(QStringLiteral("StartClockTime"), startTime)
            .text(QStringLiteral("EndClockTime"), endTime)
            .integer(QStringLiteral("TurnType"), turnType);
    };
    // The text is a key that sendCommand looks up through t() once the reply is in, so changing it
    // here also means changing its translations. The message comes before completed() and onDone,
    // and a failed order does not show it.
    sendCommand(PURCHASE_CLOCK_PRODUCTS, productOrder(registerId, item),
                QStringLiteral("点单已成功发送"), onDone, onFailure);
}

// Sends the same request type as purchaseClockProducts, but the item is counted by Quantity and
// has a Note instead of clock times.
void ServiceControl::purchaseTechProducts(const QString &registerId, qint32 productId,
                                          const QString &waiterId, double quantity,
                                          const QString &note, const Callback &onDone,
                                          const Failure &onFailure)
{
    auto item = [=](PosElements &product) {
        product.integer(QStringLiteral("ProductId"), productId)
            .text(QStringLiteral("WaiterId"), waiterId)
            .real(QStringLiteral("Quantity"), quantity)
            .text(QStringLiteral("Note"), note);
    };
    sendCommand(PURCHASE_CLOCK_PRODUCTS, productOrder(registerId, item),
                QStringLiteral("点单已成功发送"), onDone, onFailure);
}

void ServiceControl::purchaseHandProducts(const QString &registerId, qint32 productId,
                                          double quantity, const Callback &onDone,
                                          const Failure &onFailure)
{
    // A hand product is served by nobody in particular: waiter 0, and no note.
    auto item = [=](PosElements &product) {
        // WaiterId is written as an integer here and as text in the other two orders. The empty
        // Note keeps the item to the same four fields, in the same order, as in
        // purchaseTechProducts.
        product.integer(QStringLiteral("ProductId"), productId)
            .integer(QStringLiteral("WaiterId"), 0)
            .real(QStringLiteral("Quantity"), quantity)
            .text(QStringLiteral("Note"), QString());
    };
    sendCommand(PURCHASE_CLOCK_PRODUCTS, productOrder(registerId, item),
                QStringLiteral("点单已成功发送"), onDone, onFailure);
}

// One reply yields three results: the waiter records and two flags. They reach the caller together
// in a single onResult call.
void ServiceControl::getClockProductsInfo(qint32 shiftId, const QString &registerId,
                                          qint32 productId, const ClockProductsResult &onResult,
                                          const Failure &onFailure)
{
    auto fill = [=](PosRequest &request) {
        addWaiter(request);
        request.integer(QStringLiteral("ShiftId"), shiftId)
            .integer(QStringLiteral("ProductId"), productId)
            .text(QStringLiteral("RegisterId"), registerId);
    };
    auto handler = [this, onResult](const PosReply &reply) {
        // All values are taken from the reply before completed() is emitted, so directly connected
        // listeners run after the reading is done but before the caller gets the result.
        auto waiters = ReplyRecords::objects(reply, QStringLiteral("Waiter"));
        const bool manualTurns = isTrue(reply, QStringLiteral("ManualTurns"));
        const bool isTechnicians = isTrue(reply, QStringLiteral("IsTechnicians"));
        Q_EMIT completed();
        // The list is moved into the delivery and must not be used after this line.
        deliver(onResult, std::move(waiters), manualTurns, isTechnicians);
    };
    // This goes through send with its own handler because sendCommand drops the reply, and here
    // the reply holds the result.
    send(QStringLiteral("GetClockProductsInfo"), fill, handler, onFailure);
}

// Needs only the register, with no shift or product, and returns two record lists from one reply:
// the waiters and the products that can be ordered.
void ServiceControl::getTechProductsInfo(const QString &registerId,
                                         const TechProductsResult &onResult,
                                         const Failure &onFailure)
{
    auto fill = [registerId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    // Keeps the order of getClockProductsInfo: read the records, emit completed(), then deliver.
    auto handler = [this, onResult](const PosReply &reply) {
        auto waiters = ReplyRecords::objects(reply, QStringLiteral("Waiter"));
        auto products = ReplyRecords::objects(reply, QStringLiteral("Product"));
        Q_EMIT completed();
        deliver(onResult, std::move(waiters), std::move(products));
    };
    send(QStringLiteral("GetTechProductsInfo"), fill, handler, onFailure);
}

// Takes no failure callback, so a caller learns of success through onDone but has no callback of
// its own for a failure. The end time is passed on as text, like the times in
// purchaseClockProducts.
void ServiceControl::stopClockBillItem(const QString &registerId, const QString &billItemId,
                                       const QString &endTime, const Callback &onDone)
{
    auto fill = [registerId, billItemId, endTime](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId)
            .text(QStringLiteral("ProductBillItemId"), billItemId)
            .text(QStringLiteral("EndClockTime"), endTime);
    };
    sendCommand(QStringLiteral("StopClockBillItem"), fill, QString(), onDone);
}
