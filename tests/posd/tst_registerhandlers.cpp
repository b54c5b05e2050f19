/*
 * Runs a posd server on seeded demo data and checks, through its requests, how a table's bill is
 * opened, noted, joined, settled, deleted and cleared. Every test builds its own Server from
 * m_demo and sends requests through the helper call(), then reads the outcome back through other
 * requests or directly from the store. The numbers expected, such as four open bills or
 * R000000000001 on A03, hold only if a new Server begins from the seeded state, untouched by the
 * tests run before it. Accepted requests are traced through bill, table and reservation; refused
 * ones are rows of a data table that share one check that nothing has changed.
 */
#include "PosdRegisters.h"

#include <QTest>

using namespace PosdTest;

namespace {
// Passes the elements through withWaiter, so a test names only what its request is about. Waiter
// 001 is the default; the lock test passes 002 to act as somebody else.
RawReply call(Server &server, const QString &type, const Elements &elements,
              const QString &waiter = QStringLiteral("001"))
{
    return server.call(type, withWaiter(waiter, elements));
}

// Keeps the order of the reply, so comparing the result with a list also checks the order of the
// objects.
QStringList ids(const QVariantList &objects)
{
    QStringList result;
    for (const QVariant &object : objects)
        result.append(member(object, QStringLiteral("id")).toString());
    return result;
}

// A register that stands alone comes back as a list of just itself, not as an empty list; the
// check after the split relies on this.
QStringList unionOf(Server &server, const QString &registerId)
{
    return ids(call(server, QStringLiteral("GetUnionRegisters"),
                    {{QStringLiteral("RegisterId"), registerId}})
                   .payloads(QStringLiteral("ResRegister")));
}
} // namespace

class TestRegisterHandlers : public QObject
{
    Q_OBJECT
private:
    // The directory is removed with the test object, so it has to live as long as any server that
    // uses the demo data inside it.
    QTemporaryDir m_dir;
    QString m_demo;

private Q_SLOTS:
    // Runs once before the tests. If the seeding yields an empty string the check fails here, and
    // QtTest then skips the test functions instead of letting them fail one by one.
    void initTestCase()
    {
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    // Opens V05, which reservation RO-0001 holds, and follows the new register into the bill, the
    // table, the reservation and the lists of current registers.
    void aRegisterTakesItsCardGuestMarketAndReservation()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        QStringList vacant = call(server, QStringLiteral("GetCurrentVacancyTables"), {})
                                 .texts(QStringLiteral("TableNo"));
        // Thirty tables less the disabled, reserved, maintained and four occupied ones.
        QCOMPARE(vacant.size(), 23);
        // A reserved table is missing from the vacancy list, yet the Register request below must
        // still succeed on it.
        QVERIFY(!vacant.contains(QStringLiteral("V05")));

        // The card as the second form sends it: two CardNO after empty CardNo and CardTypeId.
        const RawReply reply = call(server, QStringLiteral("Register"),
                                    {{QStringLiteral("TableNo"), QStringLiteral("V05")},
                                     {QStringLiteral("GuestQuantity"), QStringLiteral("8")},
                                     {QStringLiteral("Note"), QStringLiteral("生日宴")},
                                     {QStringLiteral("CardNo"), QString()},
                                     {QStringLiteral("CardTypeId"), QString()},
                                     {QStringLiteral("GuestMarketId"), QStringLiteral("2")},
                                     {QStringLiteral("CardNO"), QStringLiteral("88000001")},
                                     {QStringLiteral("CardNO"), QStringLiteral("GOLD")}});
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QString reg = reply.text(QStringLiteral("RegisterId"));
        const QVariant bill = registerOf(server, reg);
        QCOMPARE(member(bill, QStringLiteral("guest_quantity")).toInt(), 8);
        QCOMPARE(member(bill, QStringLiteral("note")).toString(), QStringLiteral("生日宴"));
        QCOMPARE(member(bill, QStringLiteral("card_type_id")).toString(), QStringLiteral("GOLD"));
        // The owner differs from the reservation's booker, 林经理, who is checked below: with a card
        // and a reservation both present, the booker's name must not end up as the owner of the
        // bill.
        QCOMPARE(member(bill, QStringLiteral("owner_name")).toString(), QStringLiteral("钱先生"));
        QCOMPARE(member(bill, QStringLiteral("res_order_id")).toString(),
                 QStringLiteral("RO-0001"));
        // Reads the column straight from the row, so this shows the market was stored and not
        // merely echoed in a reply.
        QCOMPARE(storeValue(server,
                            QStringLiteral("SELECT guest_market_id FROM res_register "
                                           "WHERE id = ?"),
                            {reg})
                     .toInt(),
                 2);
        // The reservation is fulfilled and no longer holds the table.
        const QVariant table = tableOf(server, QStringLiteral("V05"));
        QVERIFY(member(table, QStringLiteral("allocation_id")).toString().isEmpty());
        QCOMPARE(member(table, QStringLiteral("res_register_id")).toString(), reg);
        // Fulfilling a reservation does not remove it. It can still be queried by its id, has
        // status 1 and names the register, while the bill names the reservation in res_order_id,
        // so the link can be followed both ways.
        const QVariant reservation =
            call(server, QStringLiteral("GetAllocationInfo"),
                 {{QStringLiteral("AllocationId"), QStringLiteral("RO-0001")}})
                .payload(QStringLiteral("ResOrderModel"));
        QCOMPARE(member(reservation, QStringLiteral("order_status")).toInt(), 1);
        QCOMPARE(member(reservation, QStringLiteral("res_register_id")).toString(), reg);
        QCOMPARE(member(reservation, QStringLiteral("booker_name")).toString(),
                 QStringLiteral("林经理"));

        const QVariantList infos = call(server, QStringLiteral("GetCurrentRegisterInfos"), {})
                                       .payloads(QStringLiteral("ResRegisterInfo"));
        // Four registers are open in the demo data and V05 makes five. QCOMPARE leaves the test on
        // a mismatch, so last() below is not reached with an empty list.
        QCOMPARE(infos.size(), 5);
        // The newest register comes last. These info objects spell their members tableNo and
        // guestQuantity, unlike the guest_quantity style of the bill itself.
        QCOMPARE(member(infos.last(), QStringLiteral("tableNo")).toString(), QStringLiteral("V05"));
        QCOMPARE(member(infos.last(), QStringLiteral("guestQuantity")).toInt(), 8);
        QVERIFY(member(infos.last(), QStringLiteral("checkInTime")).toDateTime().isValid());
        QCOMPARE(call(server, QStringLiteral("GetCurrentRegisters"), {})
                     .payloads(QStringLiteral("ResRegister"))
                     .size(),
                 5);
        const RawReply card = call(server, QStringLiteral("QueryCardByNo"),
                                   {{QStringLiteral("CardNo"), QStringLiteral("88000002")}});
        QCOMPARE(card.text(QStringLiteral("CardTypeId")), QStringLiteral("SILVER"));
        QCOMPARE(card.text(QStringLiteral("CardUserName")), QStringLiteral("郑女士"));
    }

    // Joins the register of A06 to that of A05, splits it off, joins it again and then settles
    // both with one payment at the main register.
    void aUnionIsJoinedSplitAndSettledAtItsMain()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const QString main = openRegister(server, QStringLiteral("A05"));
        const QString other = openRegister(server, QStringLiteral("A06"));
        // RegisterId is the one that joins and MainRegisterId the one it joins to. The same list
        // is sent again after the split, so a split register must be free to join once more.
        const Elements join = {{QStringLiteral("RegisterId"), other},
                               {QStringLiteral("MainRegisterId"), main},
                               {QStringLiteral("CopyOwner"), QStringLiteral("true")}};
        QVERIFY(!call(server, QStringLiteral("SetMainRegister"), join).failed());
        // Asking through either member gives the whole union with the main register first,
        // although the question here is put through the other one.
        QCOMPARE(unionOf(server, other), QStringList({main, other}));
        QCOMPARE(unionOf(server, main), QStringList({main, other}));
        // Asked on behalf of a register outside the union. Only the union's main may be offered:
        // joining to a register that itself hangs on another would make a chain.
        const QStringList candidates =
            ids(call(server, QStringLiteral("GetMainCandidates"),
                     {{QStringLiteral("RegisterId"), QStringLiteral("R000000000001")}})
                    .payloads(QStringLiteral("ResRegisterInfo")));
        QVERIFY(candidates.contains(main));
        QVERIFY(!candidates.contains(other));

        // The split names the register that leaves. The main one needs no request of its own and
        // is then alone in its list.
        QVERIFY(!call(server, QStringLiteral("SplitUnionRegister"),
                      {{QStringLiteral("RegisterId"), other}})
                     .failed());
        QCOMPARE(unionOf(server, main), QStringList({main}));
        QVERIFY(!call(server, QStringLiteral("SetMainRegister"), join).failed());

        const QStringList first =
            order(server, QStringLiteral("A05"), {RawRequest::productItem(2102, 1, 22)});
        // Two at 12 make 24 here and one at 22 was ordered on A05, so the union owes 22 + 24 = 46.
        const QStringList second =
            order(server, QStringLiteral("A06"), {RawRequest::productItem(6201, 2, 12)});
        // 24 is exactly what this register's own line costs, so the refusal comes from its place
        // in the union and not from a wrong amount. The message tells the waiter which register to
        // settle instead.
        RawReply reply = balance(server, other, 24);
        QCOMPARE(reply.resultMessage(), QStringLiteral("联台账单请在主账单 %1 结账").arg(main));
        reply = balance(server, main, 46);
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QString billId = reply.text(QStringLiteral("ProductBillId"));
        // The line was ordered on the other register but carries the product bill made at the main
        // one: a single settlement covers the lines of both.
        QCOMPARE(member(lineOf(registerOf(server, other), second.first()),
                        QStringLiteral("product_bill_id"))
                     .toString(),
                 billId);
        // Settling at the main register must release both tables, not only its own. Each is then
        // without a register and waits to be cleaned.
        for (const QString &table : {QStringLiteral("A05"), QStringLiteral("A06")}) {
            QCOMPARE(registersOnTable(server, table), QString());
            QCOMPARE(member(tableOf(server, table), QStringLiteral("is_dirty")).toBool(), true);
        }
        QCOMPARE(first.size(), 1);
    }

    // Opens a register on A01, changes its note and guest count in one request and deletes it.
    // Deletion works here because nothing was ordered; a bill with lines is refused, as a row of
    // the refusal table shows.
    void noteGuestsAndDeletion()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // A guest market of 0 is none.
        const QString reg = call(server, QStringLiteral("Register"),
                                 {{QStringLiteral("TableNo"), QStringLiteral("A01")},
                                  {QStringLiteral("GuestQuantity"), QStringLiteral("2")},
                                  {QStringLiteral("Note"), QString()},
                                  {QStringLiteral("CardNo"), QString()},
                                  {QStringLiteral("CardTypeId"), QString()},
                                  {QStringLiteral("GuestMarketId"), QStringLiteral("0")}})
                                .text(QStringLiteral("RegisterId"));
        // An empty id would mean that Register was refused. Market 0 has to pass, whereas the
        // unknown market 9 is refused with 404 in the refusal table.
        QVERIFY(!reg.isEmpty());
        QVERIFY(!call(server, QStringLiteral("ModifyRegisterNote"),
                      {{QStringLiteral("RegisterId"), reg},
                       {QStringLiteral("RegisterNote"), QStringLiteral("加一把儿童椅")},
                       {QStringLiteral("GuestQuantity"), QStringLiteral("5")}})
                     .failed());
        const QVariant bill = registerOf(server, reg);
        QCOMPARE(member(bill, QStringLiteral("note")).toString(), QStringLiteral("加一把儿童椅"));
        QCOMPARE(member(bill, QStringLiteral("guest_quantity")).toInt(), 5);

        QVERIFY(
            !call(server, QStringLiteral("DeleteRegister"), {{QStringLiteral("RegisterId"), reg}})
                 .failed());
        // Checked from both sides: the table no longer shows a register, and the register can no
        // longer be fetched by its id.
        QCOMPARE(registersOnTable(server, QStringLiteral("A01")), QString());
        QVERIFY(!registerOf(server, reg).isValid());
    }

    // Waiter 001 locks A01, then 002 tries to lock, unlock, open and order there and is refused
    // each time. Once 001 has unlocked it, 002 may order.
    void aLockKeepsTheTableForItsWaiter()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const Elements a01 = {{QStringLiteral("TableNo"), QStringLiteral("A01")}};
        QVERIFY(!call(server, QStringLiteral("LockTable"), a01).failed());
        // The table holds the waiter's id as a number, 1 for waiter 001, and 0 stands for no lock,
        // as the check after unlocking shows.
        QCOMPARE(member(tableOf(server, QStringLiteral("A01")), QStringLiteral("lock_waiter_id"))
                     .toInt(),
                 1);
        const QString locked = QStringLiteral("桌台 A01 已被 张伟 锁定");
        QCOMPARE(
            call(server, QStringLiteral("LockTable"), a01, QStringLiteral("002")).resultMessage(),
            locked);
        // Unlocking has a message of its own, different from that for a second lock. A lock can't
        // be lifted by simply asking for it as another waiter.
        QCOMPARE(
            call(server, QStringLiteral("UnlockTable"), a01, QStringLiteral("002")).resultMessage(),
            QStringLiteral("桌台 A01 由 张伟 锁定，不能解锁"));
        // The helpers return something empty when the server refuses, so an empty id here and an
        // empty list below both mean that the lock held.
        QVERIFY(openRegister(server, QStringLiteral("A01"), QStringLiteral("002")).isEmpty());
        QVERIFY(order(server, QStringLiteral("A01"), {RawRequest::productItem(2102, 1, 22)},
                      QStringLiteral("002"))
                    .isEmpty());
        // Its waiter works on as before.
        QVERIFY(!openRegister(server, QStringLiteral("A01")).isEmpty());
        QVERIFY(!call(server, QStringLiteral("UnlockTable"), a01).failed());
        QCOMPARE(member(tableOf(server, QStringLiteral("A01")), QStringLiteral("lock_waiter_id"))
                     .toInt(),
                 0);
        // The register was opened by 001, yet 002 may add to it: the lock kept others out, not the
        // ownership of the bill.
        QCOMPARE(order(server, QStringLiteral("A01"), {RawRequest::productItem(2102, 1, 22)},
                       QStringLiteral("002"))
                     .size(),
                 1);
    }

    void clearingDropsEmptyRegisters()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // A16 waits to be cleaned; a register opened on it by mistake goes with the clearing.
        const QString reg = openRegister(server, QStringLiteral("A16"));
        // Clearing succeeds although a register is open, because it has no lines. On A03, whose
        // bill has four, the same request is refused with 409.
        QVERIFY(!call(server, QStringLiteral("ClearTable"),
                      {{QStringLiteral("TableNo"), QStringLiteral("A16")}})
                     .failed());
        const QVariant table = tableOf(server, QStringLiteral("A16"));
        QCOMPARE(member(table, QStringLiteral("is_dirty")).toBool(), false);
        QCOMPARE(member(table, QStringLiteral("res_register_id")).toString(), QString());
        // The register must be gone itself, not merely detached from the table; otherwise it would
        // remain as an open bill without a table.
        QVERIFY(!registerOf(server, reg).isValid());
    }

    // Gives every refusal its request, its result code and its full message. The column types must
    // match those fetched in the test function, since QFETCH looks them up by name and type.
    void refusedRequestsChangeNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Elements>("elements");
        // In these rows 404 means that something named in the request does not exist, and 409 that
        // it exists but its state forbids the request.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // Type and code go through fromLatin1 and must therefore stay ASCII. Messages contain
        // Chinese text and are passed as a ready QString.
        auto row = [](const char *name, const char *type, const Elements &elements,
                      const char *code, const QString &message) {
            QTest::newRow(name) << QString::fromLatin1(type) << elements
                                << QString::fromLatin1(code) << message;
        };
        // Builds a Register request that is valid apart from what the row changes. Without a card
        // the two card elements are still sent, but empty, which counts as no card.
        auto open = [](const QString &table, const QString &card = QString(),
                       const QString &cardType = QString()) {
            return Elements{{QStringLiteral("TableNo"), table},
                            {QStringLiteral("GuestQuantity"), QStringLiteral("2")},
                            {QStringLiteral("Note"), QString()},
                            {QStringLiteral("CardNo"), card},
                            {QStringLiteral("CardTypeId"), cardType}};
        };
        // The open register on A03. It has four lines and is in no union, which the rows for
        // deleting and splitting depend on.
        const QString a03 = QStringLiteral("R000000000001");
        row("open on unknown table", "Register", open(QStringLiteral("Z99")), "404",
            QStringLiteral("桌台不存在: Z99"));
        row("open on disabled table", "Register", open(QStringLiteral("B08")), "409",
            QStringLiteral("桌台已停用: B08"));
        row("open on table under maintenance", "Register", open(QStringLiteral("V06")), "409",
            QStringLiteral("桌台维修中: V06"));
        row("open with disabled card", "Register",
            open(QStringLiteral("A01"), QStringLiteral("88000003")), "409",
            QStringLiteral("会员卡已停用: 88000003"));
        // Card 88000001 exists and is enabled, as the first test shows, so only the mismatch
        // between SILVER and its real type GOLD can cause the refusal.
        row("open with wrong card type", "Register",
            open(QStringLiteral("A01"), QStringLiteral("88000001"), QStringLiteral("SILVER")),
            "409", QStringLiteral("会员卡类型不符: 88000001 是 GOLD 卡"));
        // Table A01 is free and there is no card, which leaves market 9 as the only reason to
        // refuse.
        Elements market = open(QStringLiteral("A01"));
        market.append({QStringLiteral("GuestMarketId"), QStringLiteral("9")});
        row("open with unknown guest market", "Register", market, "404",
            QStringLiteral("客源市场不存在: 9"));
        row("move unknown register", "MoveRegister",
            {{QStringLiteral("RegisterId"), QStringLiteral("R999")},
             {QStringLiteral("ToTableNo"), QStringLiteral("A01")}},
            "404", QStringLiteral("账单不存在: R999"));
        // A move does not merge bills. The message names the bill already on A07 and points the
        // waiter to joining the tables instead.
        row("move to occupied table", "MoveRegister",
            {{QStringLiteral("RegisterId"), a03},
             {QStringLiteral("ToTableNo"), QStringLiteral("A07")}},
            "409", QStringLiteral("目标桌台 A07 已有账单 R000000000002，请用联台"));
        row("delete register with lines", "DeleteRegister", {{QStringLiteral("RegisterId"), a03}},
            "409", QStringLiteral("账单上还有 4 项菜品，不能删除: R000000000001"));
        row("join to itself", "SetMainRegister",
            {{QStringLiteral("RegisterId"), a03},
             {QStringLiteral("MainRegisterId"), a03},
             {QStringLiteral("CopyOwner"), QStringLiteral("true")}},
            "409", QStringLiteral("账单不能作自己的主账单: R000000000001"));
        row("split register not in union", "SplitUnionRegister",
            {{QStringLiteral("RegisterId"), a03}}, "409",
            QStringLiteral("账单不在联台中: R000000000001"));
        row("note of settled register", "ModifyRegisterNote",
            {{QStringLiteral("RegisterId"), QStringLiteral("R000000000005")},
             {QStringLiteral("RegisterNote"), QString()},
             {QStringLiteral("GuestQuantity"), QStringLiteral("3")}},
            "409", QStringLiteral("账单已结账: R000000000005"));
        row("clear table with open bill", "ClearTable",
            {{QStringLiteral("TableNo"), QStringLiteral("A03")}}, "409",
            QStringLiteral("桌台 A03 还有未结账单: R000000000001"));
        row("unknown card", "QueryCardByNo", {{QStringLiteral("CardNo"), QStringLiteral("123")}},
            "404", QStringLiteral("会员卡不存在: 123"));
        row("unknown reservation", "GetAllocationInfo",
            {{QStringLiteral("AllocationId"), QStringLiteral("RO-9")}}, "404",
            QStringLiteral("预订不存在: RO-9"));
        row("detail of unknown register", "RegisterDetail",
            {{QStringLiteral("RegisterId"), QStringLiteral("R999")}}, "404",
            QStringLiteral("账单不存在: R999"));
    }

    // Runs once per row, each time with a server of its own, so a request that wrongly succeeded
    // can't disturb the rows after it.
    void refusedRequestsChangeNothing()
    {
        QFETCH(QString, type);
        QFETCH(Elements, elements);
        QFETCH(QString, code);
        QFETCH(QString, message);
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = call(server, type, elements);
        QCOMPARE(reply.resultCode(), code);
        QCOMPARE(reply.resultMessage(), message);
        // Counts bills that are unsettled, not deleted and not joined to another. A register
        // opened by mistake would make it 5; one deleted, settled or joined would make it 3.
        QCOMPARE(storeValue(server,
                            QStringLiteral("SELECT count(*) FROM res_register WHERE "
                                           "check_out_time IS NULL AND is_deleted = 0 "
                                           "AND main_res_register_id IS NULL"))
                     .toInt(),
                 4);
        // The count alone would miss a bill that merely changed tables, so the place of A03's bill
        // is checked too.
        QCOMPARE(registersOnTable(server, QStringLiteral("A03")), QStringLiteral("R000000000001"));
        // The log is empty in the demo data and must stay so: a refused request leaves no entry
        // behind.
        QCOMPARE(storeValue(server, QStringLiteral("SELECT count(*) FROM register_log")).toInt(),
                 0);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRegisterHandlers)
#include "tst_registerhandlers.moc"
