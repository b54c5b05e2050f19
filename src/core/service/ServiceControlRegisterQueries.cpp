// Register queries: the open registers of the outlet, one register with its lines, its
// account lines, the registers of a union of tables and the candidates for its main register,
// a reservation, and the holder of a member card.

#include "ReplyRecords.h"
#include "ServiceControl.h"
#include "resmodel/ResOrderModel.h"
#include "resmodel/ResRegisterModel.h"

void ServiceControl::getCurrentRegisters(const ListCallback &onResult, const Failure &onFailure)
{
    auto handler = [this, onResult](const PosReply &reply) {
        auto registers =
            ReplyRecords::observable<ResRegisterModel>(reply, QStringLiteral("ResRegister"));
        Q_EMIT completed();
        if (onResult)
            onResult(std::move(registers));
    };
    send(QStringLiteral("GetCurrentRegisters"), addWaiter, handler, onFailure);
}

void ServiceControl::getCurrentRegisterInfos(const ListCallback &onResult, const Failure &onFailure)
{
    auto handler = [this, onResult](const PosReply &reply) {
        auto infos = ReplyRecords::observable<ResRegisterInfoObject>(
            reply, QStringLiteral("ResRegisterInfo"));
        Q_EMIT completed();
        if (onResult)
            onResult(std::move(infos));
    };
    send(QStringLiteral("GetCurrentRegisterInfos"), addWaiter, handler, onFailure);
}

void ServiceControl::getRegisterDetail(const QString &registerId, const RegisterResult &onResult,
                                       const Failure &onFailure)
{
    if (registerId.isEmpty())
        return;
    auto fill = [registerId](PosRequest &request) {
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    auto handler = [this, onResult](const PosReply &reply) {
        auto record = ReplyRecords::first<ResRegisterModel>(reply, QStringLiteral("ResRegister"));
        Q_EMIT completed();
        if (onResult)
            onResult(std::move(record));
    };
    send(QStringLiteral("RegisterDetail"), fill, handler, onFailure);
}

void ServiceControl::getRegisterAccounts(const QString &registerId, const ListCallback &onResult,
                                         const Failure &onFailure)
{
    if (registerId.isEmpty())
        return;
    auto fill = [registerId](PosRequest &request) {
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    auto handler = [this, onResult](const PosReply &reply) {
        auto accounts =
            ReplyRecords::observable<AccountInfoObject>(reply, QStringLiteral("AccountInfo"));
        Q_EMIT completed();
        if (onResult)
            onResult(std::move(accounts));
    };
    send(QStringLiteral("GetRegisterAccounts"), fill, handler, onFailure);
}

void ServiceControl::getAllocationInfo(const QString &allocationId, const OrderResult &onResult,
                                       const Failure &onFailure)
{
    auto fill = [allocationId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("AllocationId"), allocationId);
    };
    auto handler = [this, onResult](const PosReply &reply) {
        auto order = ReplyRecords::first<ResOrderModel>(reply, QStringLiteral("ResOrderModel"));
        Q_EMIT completed();
        if (onResult)
            onResult(std::move(order));
    };
    send(QStringLiteral("GetAllocationInfo"), fill, handler, onFailure);
}

void ServiceControl::getUnionRegisters(const QString &registerId, const RegistersResult &onResult,
                                       const Failure &onFailure)
{
    auto fill = [registerId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    auto handler = [this, onResult](const PosReply &reply) {
        auto registers = ReplyRecords::list<ResRegisterModel>(reply, QStringLiteral("ResRegister"));
        Q_EMIT completed();
        if (onResult)
            onResult(std::move(registers));
    };
    send(QStringLiteral("GetUnionRegisters"), fill, handler, onFailure);
}

void ServiceControl::getMainCandidates(const QString &registerId,
                                       const RegisterInfosResult &onResult,
                                       const Failure &onFailure)
{
    auto fill = [registerId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    auto handler = [this, onResult](const PosReply &reply) {
        auto candidates =
            ReplyRecords::list<ResRegisterInfoObject>(reply, QStringLiteral("ResRegisterInfo"));
        Q_EMIT completed();
        if (onResult)
            onResult(std::move(candidates));
    };
    send(QStringLiteral("GetMainCandidates"), fill, handler, onFailure);
}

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
        Q_EMIT completed();
        if (onResult)
            onResult(cardTypeId, cardUserName);
    };
    send(QStringLiteral("QueryCardByNo"), fill, handler, onFailure);
}
