// Register queries: the open registers of the outlet, one register with its lines, its
// account lines, the registers of a union of tables and the candidates for its main register,
// a reservation, and the holder of a member card.

#include "ReplyRecords.h"
#include "ServiceControl.h"
#include "resmodel/ResOrderModel.h"
#include "resmodel/ResRegisterModel.h"

// addWaiter serves as the whole fill function because the request needs nothing besides what it
// writes. The lambda turns the reply into the list that sendQuery passes to onResult.
void ServiceControl::getCurrentRegisters(const ListCallback &onResult, const Failure &onFailure)
{
    sendQuery(
        QStringLiteral("GetCurrentRegisters"), addWaiter,
        [](const PosReply &reply) {
            return ReplyRecords::observable<ResRegisterModel>(reply, QStringLiteral("ResRegister"));
        },
        onResult, onFailure);
}

// Differs from getCurrentRegisters in the record type: the reply holds ResRegisterInfo elements,
// which become ResRegisterInfoObject members of the list.
void ServiceControl::getCurrentRegisterInfos(const ListCallback &onResult, const Failure &onFailure)
{
    sendQuery(
        QStringLiteral("GetCurrentRegisterInfos"), addWaiter,
        [](const PosReply &reply) {
            return ReplyRecords::observable<ResRegisterInfoObject>(
                reply, QStringLiteral("ResRegisterInfo"));
        },
        onResult, onFailure);
}

void ServiceControl::getRegisterDetail(const QString &registerId, const RegisterResult &onResult,
                                       const Failure &onFailure)
{
    // An empty id ends the call silently: no request is sent and neither callback runs. A caller
    // that shows a waiting state must check the id itself, or it would wait for an answer that
    // never comes.
    if (registerId.isEmpty())
        return;
    auto fill = [registerId](PosRequest &request) {
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    sendQuery(
        QStringLiteral("RegisterDetail"), fill,
        [](const PosReply &reply) {
            // Only the first ResRegister of the reply is used, since the id names a single
            // register.
            return ReplyRecords::first<ResRegisterModel>(reply, QStringLiteral("ResRegister"));
        },
        onResult, onFailure);
}

void ServiceControl::getRegisterAccounts(const QString &registerId, const ListCallback &onResult,
                                         const Failure &onFailure)
{
    // The same silent return as in getRegisterDetail: with an empty id, neither onResult nor
    // onFailure is called.
    if (registerId.isEmpty())
        return;
    auto fill = [registerId](PosRequest &request) {
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    sendQuery(
        QStringLiteral("GetRegisterAccounts"), fill,
        [](const PosReply &reply) {
            return ReplyRecords::observable<AccountInfoObject>(reply,
                                                               QStringLiteral("AccountInfo"));
        },
        onResult, onFailure);
}

// Unlike the two methods above, this one does not check its id: an empty allocationId is sent as
// it is, and the outcome depends on the reply.
void ServiceControl::getAllocationInfo(const QString &allocationId, const OrderResult &onResult,
                                       const Failure &onFailure)
{
    // Requests with further elements wrap addWaiter in a lambda of their own and call it first, so
    // its part precedes the id in the request.
    auto fill = [allocationId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("AllocationId"), allocationId);
    };
    sendQuery(
        QStringLiteral("GetAllocationInfo"), fill,
        [](const PosReply &reply) {
            return ReplyRecords::first<ResOrderModel>(reply, QStringLiteral("ResOrderModel"));
        },
        onResult, onFailure);
}

// The result is built with ReplyRecords::list, not with the observable list of
// getCurrentRegisters, so RegistersResult and ListCallback are not interchangeable here.
void ServiceControl::getUnionRegisters(const QString &registerId, const RegistersResult &onResult,
                                       const Failure &onFailure)
{
    auto fill = [registerId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    sendQuery(
        QStringLiteral("GetUnionRegisters"), fill,
        [](const PosReply &reply) {
            return ReplyRecords::list<ResRegisterModel>(reply, QStringLiteral("ResRegister"));
        },
        onResult, onFailure);
}

// Asks for the registers that could become the main register of registerId. It shares its record
// type with getCurrentRegisterInfos but hands the records over as a plain list result.
void ServiceControl::getMainCandidates(const QString &registerId,
                                       const RegisterInfosResult &onResult,
                                       const Failure &onFailure)
{
    auto fill = [registerId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    sendQuery(
        QStringLiteral("GetMainCandidates"), fill,
        [](const PosReply &reply) {
            return ReplyRecords::list<ResRegisterInfoObject>(reply,
                                                             QStringLiteral("ResRegisterInfo"));
        },
        onResult, onFailure);
}

// Uses send() directly because the result is two separate texts, card type and holder's name,
// rather than one converted object.
void ServiceControl::queryCardByNo(const QString &cardNo, const CardResult &onResult,
                                   const Failure &onFailure)
{
    auto fill = [cardNo](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("CardNo"), cardNo);
    };
    auto handler = [this, onResult](const PosReply &reply) {
        const QString cardTypeId = reply.text(QStringLiteral("CardTypeId"));
        const QString cardUserName = reply.text(QStringLiteral("CardUserName"));
        // Bypassing sendQuery means this handler has to announce completion itself, before the
        // caller gets the texts.
        Q_EMIT completed();
        deliver(onResult, cardTypeId, cardUserName);
    };
    send(QStringLiteral("QueryCardByNo"), fill, handler, onFailure);
}
