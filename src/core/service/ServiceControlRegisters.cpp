// Register operations: opening a register on a table, deleting and moving it, joining it to
// a main register and splitting the union again, and changing its note and guest count.

#include "ServiceControl.h"

// Opens a register on a table. A guest market of 0 counts as a real choice and is sent, whereas -1
// leaves GuestMarketId out. No failure callback is accepted, so onDone is the caller's only direct
// answer.
void ServiceControl::doRegister(const QString &tableNo, double guestCount, qint32 guestMarketId,
                                const QString &note, const Callback &onDone, const QString &cardNo,
                                const QString &cardTypeId)
{
    // Captures by value, because the arguments are references that may be gone when the request is
    // filled.
    auto fill = [=](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("TableNo"), tableNo)
            .real(QStringLiteral("GuestQuantity"), guestCount)
            .emptyNull(QStringLiteral("Note"), note)
            .emptyNull(QStringLiteral("CardNo"), cardNo)
            .emptyNull(QStringLiteral("CardTypeId"), cardTypeId);
        // A negative guest market is the caller's "none".
        if (guestMarketId >= 0)
            request.integer(QStringLiteral("GuestMarketId"), guestMarketId);
        // The server reads the card of a member register from these two, spelled with a
        // capital O; CardNo and CardTypeId above are written for every register.
        if (!cardNo.isEmpty() && !cardTypeId.isEmpty())
            request.text(QStringLiteral("CardNO"), cardNo)
                .text(QStringLiteral("CardNO"), cardTypeId);
    };
    sendCommand(QStringLiteral("Register"), fill, QString(), onDone);
}

// Sends the deletion at once, without asking the user, so any confirmation has to come before this
// call.
void ServiceControl::deleteRegister(const QString &registerId, const Callback &onDone)
{
    auto fill = [registerId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    sendCommand(QStringLiteral("DeleteRegister"), fill, QString(), onDone);
}

// The register is named by its id but the target by its table number; swapping the two texts would
// still compile.
void ServiceControl::moveRegister(const QString &registerId, const QString &toTableNo,
                                  const Callback &onDone)
{
    auto fill = [registerId, toTableNo](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId)
            .text(QStringLiteral("ToTableNo"), toTableNo);
    };
    sendCommand(QStringLiteral("MoveRegister"), fill, QString(), onDone);
}

// Joins registerId to mainRegisterId, so the order of the two ids matters. Here and in
// splitUnionRegister the caller can pass a failure callback, which the other operations of this
// group do not offer.
void ServiceControl::setMainRegister(const QString &registerId, const QString &mainRegisterId,
                                     bool copyOwner, const Callback &onDone,
                                     const Failure &onFailure)
{
    auto fill = [registerId, mainRegisterId, copyOwner](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId)
            .text(QStringLiteral("MainRegisterId"), mainRegisterId)
            .boolean(QStringLiteral("CopyOwner"), copyOwner);
    };
    sendCommand(QStringLiteral("SetMainRegister"), fill, QString(), onDone, onFailure);
}

// Needs just one register id: the request does not list the other members of the union.
void ServiceControl::splitUnionRegister(const QString &registerId, const Callback &onDone,
                                        const Failure &onFailure)
{
    auto fill = [registerId](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("RegisterId"), registerId);
    };
    sendCommand(QStringLiteral("SplitUnionRegister"), fill, QString(), onDone, onFailure);
}

// Note and guest count both go out on each call. A caller that wants to change one of them must
// pass the present value of the other as well.
void ServiceControl::modifyRegisterNote(const QString &registerId, const QString &note,
                                        qint32 guestCount, const Callback &onDone)
{
    auto fill = [registerId, note, guestCount](PosRequest &request) {
        addWaiter(request);
        // The guest count is a whole number here, while doRegister writes the same GuestQuantity
        // element as a real number.
        request.text(QStringLiteral("RegisterId"), registerId)
            .emptyNull(QStringLiteral("RegisterNote"), note)
            .integer(QStringLiteral("GuestQuantity"), guestCount);
    };
    sendCommand(QStringLiteral("ModifyRegisterNote"), fill, QString(), onDone);
}
