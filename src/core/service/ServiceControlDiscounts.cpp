// Discounts of a register (by ratio and bias, by a discount rule, of chosen lines), the rules
// a register may take, and the lists a settlement picks from: the guest rooms in house and
// the companies for accounts receivable and for write-offs.

#include "ReplyRecords.h"
#include "ServiceControl.h"
#include "resmodel/ResDiscountModel.h"

// Ratio and bias are both sent each time, zero included, and are neither combined nor checked for
// range here. A caller that wants just one of them must still choose a neutral value for the
// other.
void ServiceControl::discountRegister(const QString &registerId, double discountRatio,
                                      double discountBias, const Callback &onDone,
                                      const Failure &onFailure)
{
    auto fill = [registerId, discountRatio, discountBias](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId)
            .real(QStringLiteral("DiscountRatio"), discountRatio)
            .real(QStringLiteral("DiscountBias"), discountBias);
    };
    sendCommand(QStringLiteral("DiscountRegister"), fill, QString(), onDone, onFailure);
}

void ServiceControl::discountRegisterByRule(const QString &registerId, const ResDiscountModel &rule,
                                            const Callback &onDone, const Failure &onFailure)
{
    // Only the id of the rule is sent. Copying it out first means the request does not hold on to
    // the caller's rule object.
    const qint32 ruleId = rule.id;
    auto fill = [registerId, ruleId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId)
            .integer(QStringLiteral("DiscountRuleId"), ruleId);
    };
    sendCommand(QStringLiteral("DiscountRegisterByRule"), fill, QString(), onDone, onFailure);
}

// One ratio and one reason cover all the listed lines; lines that need different ratios take
// separate calls. An empty list is not caught here, and the request still goes out.
void ServiceControl::batchDiscountItems(const QString &registerId, double discountRatio,
                                        const QStringList &billItemIds, const QString &reason,
                                        const Callback &onDone, const Failure &onFailure)
{
    auto fill = [=](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId)
            .real(QStringLiteral("DiscountRatio"), discountRatio)
            .text(QStringLiteral("Reason"), reason)
            .repeated(QStringLiteral("ProductBillItemId"), billItemIds);
    };
    sendCommand(QStringLiteral("BatchDiscountItems"), fill, QString(), onDone, onFailure);
}

void ServiceControl::getDiscountRules(const QString &registerId,
                                      const DiscountRulesResult &onResult, const Failure &onFailure)
{
    auto fill = [registerId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    // The lambda does no more than turn the reply into records; it captures nothing and leaves the
    // callbacks to sendQuery. The room and company lists instead use send with a handler that
    // emits completed() and delivers the result itself.
    sendQuery(
        QStringLiteral("GetDiscountRules"), fill,
        [](const PosReply &reply) {
            return ReplyRecords::list<ResDiscountModel>(reply, QStringLiteral("ResDiscount"));
        },
        onResult, onFailure);
}

// The empty fill means that no elements are added here, not even the Waiter that the discount
// requests carry.
void ServiceControl::getInHouseRooms(const RoomsResult &onResult, const Failure &onFailure)
{
    auto handler = [this, onResult](const PosReply &reply) {
        // The records are built before completed() is emitted and are then moved to the caller, so
        // rooms must not be read after the delivery.
        auto rooms =
            ReplyRecords::list<RoomRegisterInfoObject>(reply, QStringLiteral("RoomRegisterInfo"));
        Q_EMIT completed();
        deliver(onResult, std::move(rooms));
    };
    send(QStringLiteral("GetInHouseRooms"), {}, handler, onFailure);
}

// Differs from getWriteOffCompanyList in the request type alone; sendCompanyList reads both
// replies in the same way.
void ServiceControl::getArCompanyList(const CompaniesResult &onResult, const Failure &onFailure)
{
    sendCompanyList(QStringLiteral("GetArCompanyList"), onResult, onFailure);
}

void ServiceControl::getWriteOffCompanyList(const CompaniesResult &onResult,
                                            const Failure &onFailure)
{
    sendCompanyList(QStringLiteral("GetWriteOffCompanyList"), onResult, onFailure);
}

// Serves both company lists, so a change to how CompanyInfo records are read or delivered affects
// receivables and write-offs alike. Like getInHouseRooms, it sends no elements of its own.
void ServiceControl::sendCompanyList(const QString &type, const CompaniesResult &onResult,
                                     const Failure &onFailure)
{
    auto handler = [this, onResult](const PosReply &reply) {
        auto companies =
            ReplyRecords::list<CompanyInfoObject>(reply, QStringLiteral("CompanyInfo"));
        Q_EMIT completed();
        deliver(onResult, std::move(companies));
    };
    send(type, {}, handler, onFailure);
}
