// Printing: the server renders a register's detail bill or balance bill, either as one print
// document for the print host or as print lines for the ESC/POS print queue.

#include "ServiceControl.h"
#include "app/ModelLocator.h"
#include "manager/PrintManager.h"
#include "resmodel/PosSiteModel.h"

#include <QDomDocument>

namespace {
// Chooses between the two ways of printing. Without a site record the answer is false, which leads
// to the print lines of the net variant. It is asked again on each print call, so a changed
// setting applies from the next one.
bool usesPrintInterface()
{
    const PosSiteModel *site = ModelLocator::i()->pos();
    return site && site->touchUsePrintInterface();
}

// Builds the fill function for both detail print requests, so the local and the net variant send
// the same elements. The ids are captured by value and outlive the caller's arguments.
ServiceControl::Fill detailElements(const QString &registerId, const QStringList &itemIds)
{
    return [registerId, itemIds](PosRequest &request) {
        request.text(QStringLiteral("RegisterId"), registerId)
            .joined(QStringLiteral("PrintItemIds"), itemIds);
    };
}

// Counterpart of detailElements for the balance bill, likewise shared by both variants. The waiter
// code is fetched when the returned function runs, not when it is built.
ServiceControl::Fill balanceElements(const QString &registerId, const QStringList &itemIds,
                                     const QString &balanceNo, const QString &arNo)
{
    return [registerId, itemIds, balanceNo, arNo](PosRequest &request) {
        request.text(QStringLiteral("Waiter"), ServiceControl::waiterCode())
            .text(QStringLiteral("RegisterId"), registerId)
            .text(QStringLiteral("BalanceNo"), balanceNo)
            .text(QStringLiteral("ArNo"), arNo)
            .joined(QStringLiteral("PrintItemIds"), itemIds);
    };
}
} // namespace

// Entry point for the detail bill. Callers who must have one particular way of printing can call
// the local or net variant directly; all of them take the same callbacks.
void ServiceControl::printTableDetail(const QString &registerId, const QStringList &itemIds,
                                      const Callback &result, const Failure &onFailure)
{
    if (usesPrintInterface())
        localPrintTableDetail(registerId, itemIds, result, onFailure);
    else
        netPrintTableDetail(registerId, itemIds, result, onFailure);
}

void ServiceControl::localPrintTableDetail(const QString &registerId, const QStringList &itemIds,
                                           const Callback &result, const Failure &onFailure)
{
    sendLocalPrint(QStringLiteral("GetPrintRegisterDetailXML"), detailElements(registerId, itemIds),
                   result, onFailure);
}

void ServiceControl::netPrintTableDetail(const QString &registerId, const QStringList &itemIds,
                                         const Callback &result, const Failure &onFailure)
{
    // The false keeps the cash drawer shut, as a detail bill is printed without opening it.
    sendNetPrint(QStringLiteral("GetPrintRegisterDetailInfo"), detailElements(registerId, itemIds),
                 false, result, onFailure);
}

// Has no failure callback, unlike printTableDetail: both variants below pass an empty one on to
// the shared senders.
void ServiceControl::printTableBalanceBill(const QString &registerId, const QStringList &itemIds,
                                           const QString &balanceNo, const QString &arNo,
                                           const Callback &result)
{
    if (usesPrintInterface())
        localPrintTableBalanceBill(registerId, itemIds, balanceNo, arNo, result);
    else
        netPrintTableBalanceBill(registerId, itemIds, balanceNo, arNo, result);
}

void ServiceControl::localPrintTableBalanceBill(const QString &registerId,
                                                const QStringList &itemIds,
                                                const QString &balanceNo, const QString &arNo,
                                                const Callback &result)
{
    sendLocalPrint(QStringLiteral("GetPrintRegisterBalanceXML"),
                   balanceElements(registerId, itemIds, balanceNo, arNo), result, {});
}

void ServiceControl::netPrintTableBalanceBill(const QString &registerId, const QStringList &itemIds,
                                              const QString &balanceNo, const QString &arNo,
                                              const Callback &result)
{
    // The true asks sendNetPrint to open the drawer once the bill has gone to the print manager.
    sendNetPrint(QStringLiteral("GetPrintRegisterBalanceInfo"),
                 balanceElements(registerId, itemIds, balanceNo, arNo), true, result, {});
}

// Takes the item ids as one text that is already joined, and writes it unchanged, whereas the
// print methods above take a list and leave the joining to the request.
void ServiceControl::getPrintRegisterDetailInfo(const QString &registerId, const QString &itemIds,
                                                const Callback &success, const Failure &onFailure)
{
    auto fill = [registerId, itemIds](PosRequest &request) {
        request.text(QStringLiteral("RegisterId"), registerId)
            .text(QStringLiteral("PrintItemIds"), itemIds);
    };
    auto handler = [this, success](const PosReply &) {
        Q_EMIT completed();
        deliver(success);
    };
    send(QStringLiteral("GetPrintRegisterDetailInfo"), fill, handler, onFailure);
}

// Shared end of the local variants: fetches a print document, checks it and gives it to the print
// manager. The caller's result callback runs only for a document that parsed and has a root
// element.
void ServiceControl::sendLocalPrint(const QString &type, const Fill &fill, const Callback &result,
                                    const Failure &onFailure)
{
    auto handler = [this, result, onFailure](const PosReply &reply) {
        QDomDocument document;
        // The checks below depend on their order: an empty text is refused before parsing, and the
        // root element is examined only after parsing has succeeded.
        const QString text = reply.text(QStringLiteral("PrintXML"));
        // Without a print document there is nothing for the print host; the caller must still
        // hear that the request came to nothing.
        if (text.isEmpty() || !document.setContent(text) || document.documentElement().isNull()) {
            reportFailure(t(QStringLiteral("服务器返回的打印文档不正确!")), onFailure);
            return;
        }
        Q_EMIT completed();
        PrintManager::localPrint(document);
        deliver(result);
    };
    send(type, fill, handler, onFailure);
}

// Shared end of the net variants: collects the PrintLine texts of the reply in a list and passes
// them on for printing.
void ServiceControl::sendNetPrint(const QString &type, const Fill &fill, bool openDrawer,
                                  const Callback &result, const Failure &onFailure)
{
    auto handler = [this, openDrawer, result](const PosReply &reply) {
        const QStringList lines = reply.all(QStringLiteral("PrintLine"));
        Q_EMIT completed();
        // With useANE set the lines leave through the anePrint signal and the print manager is not
        // involved. The steps below belong to the print manager's path only.
        if (useANE) {
            Q_EMIT anePrint(ANEPrintEvent(lines));
            return;
        }
        // The order is print, tell the caller, then open the drawer, so the lines are handed over
        // before the drawer is asked to open.
        PrintManager::print(lines);
        deliver(result);
        if (openDrawer)
            PrintManager::setDrawerOpen();
    };
    send(type, fill, handler, onFailure);
}
