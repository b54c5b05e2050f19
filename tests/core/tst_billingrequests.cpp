/*
 * Checks the requests for settling bills, giving discounts and listing rooms and companies, and
 * how their replies become objects. One table of rows pairs an operation with its request type and
 * the exact XML expected. Two tests run through it, one checking what is sent and one checking
 * that a failure reaches the caller. The remaining tests drive RequestFixture directly with a
 * prepared reply, then look at the recorded request or at the objects handed to the callback.
 * Records can be made only while a waiter is logged in, so they are built inside the operations or
 * after the fixture.
 */
#include "RequestFixture.h"
#include "object/CheckOutTableObject.h"
#include "resmodel/ResDiscountModel.h"
#include "service/ServiceControl.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Looked up at each call, so the rows below can be set up without touching the service; it is
// first used when an operation runs.
ServiceControl *service()
{
    return ServiceControl::i();
}

/// A check-out record of the logged-in waiter (the fixture logs one in).
CheckOutTableObject checkOut()
{
    return CheckOutTableObject::create().value();
}

// An entry for accounts has the same type as the whole settlement, but only its payment fields are
// sent. Like checkOut it needs the login.
CheckOutTableObject payment(double money, const QString &paymentMethodId)
{
    CheckOutTableObject account = checkOut();
    account.money = money;
    account.paymentMethodId = paymentMethodId;
    return account;
}

/// Every settlement, discount and settling-list operation, with the document it must send.
void addOperationRows()
{
    // The rows hold functions and not finished records, because checkOut would have no logged-in
    // waiter while the table is being filled. The expected text is compared as bytes, so the order
    // of elements, the indentation and the line ends all count. RequestId is not listed in it.
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("elements");

    const QByteArray waiter = "  <Waiter>W01</Waiter>\n";
    const QByteArray registerId = waiter + "  <RegisterId>R1</RegisterId>\n";

    // Shows which elements are sent even when nothing was set: empty texts become closed elements,
    // Money is 0, Note is an empty CDATA section and the card type is 0. The three fees are absent
    // until they are given a value.
    QTest::newRow("checkOutTable of a record left at its defaults")
        << Operation{[](Outcome &o) { service()->checkOutTable(checkOut(), o.done(), o.fail()); }}
        << "Balance"
        << waiter
            + "  <RegisterId/>\n  <Money>0</Money>\n  <PaymentMethodId/>\n"
              "  <Note><![CDATA[]]></Note>\n  <CreditCardTypeId>0</CreditCardTypeId>\n";
    // The elements follow a fixed order and not the order of assignment: TipsFee is set before the
    // card fields but sent last. groupId is set to show that this request leaves it out. In CDATA
    // the & and < need no escaping.
    QTest::newRow("checkOutTable with every field set, group left out")
        << Operation{[](Outcome &o) {
               CheckOutTableObject record = checkOut();
               record.registerId = u"R1"_qs;
               record.money = 88.5;
               record.paymentMethodId = u"3"_qs;
               record.note = u"a & b < c"_qs;
               record.roundMoney = -0.5;
               record.serviceFee = 8;
               record.tipsFee = 10;
               record.creditCardTypeId = u"2"_qs;
               record.creditCardNo = u"6222"_qs;
               record.roomRegisterId = u"RR1"_qs;
               record.groupId = u"G1"_qs;
               record.companyId = u"C1"_qs;
               record.writeOffCompanyId = u"WO1"_qs;
               service()->checkOutTable(record, o.done(), o.fail());
           }}
        << "Balance"
        << registerId
            + "  <Money>88.5</Money>\n  <PaymentMethodId>3</PaymentMethodId>\n"
              "  <Note><![CDATA[a & b < c]]></Note>\n  <RoundMoney>-0.5</RoundMoney>\n"
              "  <ServiceFee>8</ServiceFee>\n  <CreditCardTypeId>2</CreditCardTypeId>\n"
              "  <CreditCardNo>6222</CreditCardNo>\n  <RoomRegisterId>RR1</RoomRegisterId>\n"
              "  <CompanyId>C1</CompanyId>\n  <WriteOffCompanyId>WO1</WriteOffCompanyId>\n"
              "  <TipsFee>10</TipsFee>\n";
    // A fee of 0 that was set is sent, while a fee never set is left out, so the two must stay
    // distinct in the record. An empty card type drops its element, unlike the default of 0.
    QTest::newRow("checkOutTable with a service fee of 0 and no card type")
        << Operation{[](Outcome &o) {
               CheckOutTableObject record = checkOut();
               record.registerId = u"R1"_qs;
               record.serviceFee = 0;
               record.creditCardTypeId = u""_qs;
               service()->checkOutTable(record, o.done(), o.fail());
           }}
        << "Balance"
        << registerId
            + "  <Money>0</Money>\n  <PaymentMethodId/>\n  <Note><![CDATA[]]></Note>\n"
              "  <ServiceFee>0</ServiceFee>\n";
    // The record supplies the register and the fees, and each account becomes one BalanceAccount
    // in list order. The 999 must not show up anywhere in the request.
    QTest::newRow("checkOutTableMult with two accounts") << Operation{[](Outcome &o) {
        CheckOutTableObject record = checkOut();
        record.registerId = u"R1"_qs;
        record.serviceFee = 5;
        record.money = 999; // the payments are the accounts
        CheckOutTableObject onAccount = payment(38.5, u"9"_qs);
        // A null card type leaves the element out of this account, while the first account keeps
        // the default 0.
        onAccount.creditCardTypeId = QString();
        // Here the group is sent, unlike in checkOutTable, which leaves the same field out.
        onAccount.groupId = u"G1"_qs;
        onAccount.companyId = u"C1"_qs;
        onAccount.note = u"挂账"_qs;
        record.accounts = {payment(50, u"1"_qs), onAccount};
        service()->checkOutTableMult(record, o.done(), o.fail());
    }} << "MultiBalance"
                                                         << registerId
            + "  <ServiceFee>5</ServiceFee>\n"
              "  <BalanceAccount>\n    <Money>50</Money>\n    "
              "<PaymentMethodId>1</PaymentMethodId>\n"
              "    <CreditCardTypeId>0</CreditCardTypeId>\n    <Note><![CDATA[]]></Note>\n"
              "  </BalanceAccount>\n"
              "  <BalanceAccount>\n    <Money>38.5</Money>\n    "
              "<PaymentMethodId>9</PaymentMethodId>\n"
              "    <GroupId>G1</GroupId>\n    <CompanyId>C1</CompanyId>\n"
              "    <Note><![CDATA[挂账]]></Note>\n  </BalanceAccount>\n";
    // With no accounts there is no BalanceAccount at all. Setting tips to 0 still sends them, by
    // the same rule as the service fee above.
    QTest::newRow("checkOutTableMult with every fee and no account") << Operation{[](Outcome &o) {
        CheckOutTableObject record = checkOut();
        record.registerId = u"R1"_qs;
        record.roundMoney = 0.4;
        record.serviceFee = 5;
        record.tipsFee = 0;
        service()->checkOutTableMult(record, o.done(), o.fail());
    }} << "MultiBalance"
                                                                     << registerId
            + "  <RoundMoney>0.4</RoundMoney>\n  <ServiceFee>5</ServiceFee>\n"
              "  <TipsFee>0</TipsFee>\n";
    // Each item id gets an element of its own, in the order given. They stand after the two
    // numbers and before the fees and accounts.
    QTest::newRow("interimBill of three items") << Operation{[](Outcome &o) {
        CheckOutTableObject record = checkOut();
        record.registerId = u"R1"_qs;
        record.tipsFee = 2;
        CheckOutTableObject card = payment(20, u"4"_qs);
        // Inside an account the card, room and company elements come between the card type and the
        // note, which is always last there.
        card.creditCardNo = u"6222"_qs;
        card.roomRegisterId = u"RR1"_qs;
        card.writeOffCompanyId = u"WO1"_qs;
        record.accounts = {card};
        service()->interimBill({u"L1"_qs, u"L2"_qs, u"L3"_qs}, u"B1"_qs, u"AR1"_qs, record,
                               o.done(), o.fail());
    }} << "InterimBill"
                                                << registerId
            + "  <BalanceNo>B1</BalanceNo>\n  <ArNo>AR1</ArNo>\n"
              "  <ProductBillItemId>L1</ProductBillItemId>\n"
              "  <ProductBillItemId>L2</ProductBillItemId>\n"
              "  <ProductBillItemId>L3</ProductBillItemId>\n  <TipsFee>2</TipsFee>\n"
              "  <BalanceAccount>\n    <Money>20</Money>\n    "
              "<PaymentMethodId>4</PaymentMethodId>\n"
              "    <CreditCardTypeId>0</CreditCardTypeId>\n    <CreditCardNo>6222</CreditCardNo>\n"
              "    <RoomRegisterId>RR1</RoomRegisterId>\n"
              "    <WriteOffCompanyId>WO1</WriteOffCompanyId>\n    <Note><![CDATA[]]></Note>\n"
              "  </BalanceAccount>\n";
    // Ratio and bias are sent as given, with no scaling: 88 stays 88 here, and 0.9 stays 0.9 in
    // batchDiscountItems below.
    QTest::newRow("discountRegister") << Operation{[](Outcome &o) {
        service()->discountRegister(u"R1"_qs, 88, -2.5, o.done(), o.fail());
    }} << "DiscountRegister"
                                      << registerId
            + "  <DiscountRatio>88</DiscountRatio>\n  <DiscountBias>-2.5</DiscountBias>\n";
    // The rule's name is set to show that it is not sent.
    QTest::newRow("discountRegisterByRule sends the rule's id") << Operation{[](Outcome &o) {
        ResDiscountModel rule;
        rule.id = 7;
        rule.name = u"会员"_qs;
        service()->discountRegisterByRule(u"R1"_qs, rule, o.done(), o.fail());
    }} << "DiscountRegisterByRule" << registerId + "  <DiscountRuleId>7</DiscountRuleId>\n";
    // The reason is written as plain element text and not as CDATA, unlike a settlement's note.
    QTest::newRow("batchDiscountItems") << Operation{[](Outcome &o) {
        service()->batchDiscountItems(u"R1"_qs, 0.9, {u"L1"_qs, u"L2"_qs}, u"老客户"_qs, o.done(),
                                      o.fail());
    }} << "BatchDiscountItems"
                                        << registerId
            + "  <DiscountRatio>0.9</DiscountRatio>\n  <Reason>老客户</Reason>\n"
              "  <ProductBillItemId>L1</ProductBillItemId>\n"
              "  <ProductBillItemId>L2</ProductBillItemId>\n";
    QTest::newRow("getDiscountRules")
        << Operation{[](Outcome &o) { service()->getDiscountRules(u"R1"_qs, o.done(), o.fail()); }}
        << "GetDiscountRules" << registerId;
    // The three list requests carry no Waiter either, so the expected elements are empty.
    QTest::newRow("getInHouseRooms sends RequestId only")
        << Operation{[](Outcome &o) { service()->getInHouseRooms(o.done(), o.fail()); }}
        << "GetInHouseRooms" << QByteArray();
    QTest::newRow("getArCompanyList sends RequestId only")
        << Operation{[](Outcome &o) { service()->getArCompanyList(o.done(), o.fail()); }}
        << "GetArCompanyList" << QByteArray();
    QTest::newRow("getWriteOffCompanyList sends RequestId only")
        << Operation{[](Outcome &o) { service()->getWriteOffCompanyList(o.done(), o.fail()); }}
        << "GetWriteOffCompanyList" << QByteArray();
}

// The code is derived from the id, so id 3 gives C3, and a test can tell from it which payload a
// company came from. The negative balance checks that the sign is kept.
QByteArray companyPayload(int id, const QString &name)
{
    return payloadOf(amfObject({{u"id"_qs, id},
                                {u"name"_qs, name},
                                {u"code"_qs, QString(u"C"_qs + QString::number(id))},
                                {u"credit"_qs, 5000},
                                {u"balance"_qs, -20.5}}));
}
} // namespace

class TestBillingRequests : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Both tests take their rows from the same function, so a new operation added there is checked
    // for its request and for its failure path.
    void sendsTheRequest_data() { addOperationRows(); }

    void sendsTheRequest()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, type);
        QFETCH(QByteArray, elements);
        verifySent(operation, type, elements);
    }

    void failureReachesTheCallback_data() { addOperationRows(); }

    void failureReachesTheCallback()
    {
        QFETCH(Operation, operation);
        verifyFailure(operation);
    }

    void settlementSendsTheRecordsRequestIdAndWaiter()
    {
        RequestFixture fixture;
        // Made while W01 is logged in and before the clock moves. Its request id and waiter are
        // fixed at this point and not when it is sent.
        CheckOutTableObject record = checkOut();
        record.registerId = u"R1"_qs;
        // Another waiter and another second by the time it is sent, twice.
        fixture.clock.set(QDateTime(QDate(2026, 1, 2), QTime(9, 8, 7)));
        logIn(u"W02"_qs);
        Outcome outcome;
        const Operation settle{
            [&record](Outcome &o) { service()->checkOutTableMult(record, o.done(), o.fail()); }};
        // The record is sent twice unchanged. If the id or waiter were taken at sending time, the
        // requests would carry W02 and a new id.
        QVERIFY(fixture.run("<R/>", settle, outcome));
        QVERIFY(fixture.run("<R/>", settle, outcome));

        const QByteArray expected = expectedRequest(
            u"MultiBalance"_qs, "  <Waiter>W01</Waiter>\n  <RegisterId>R1</RegisterId>\n",
            RequestFixture::REQUEST_ID);
        // Both requests must be the same byte for byte, so a repeated settlement can be recognised
        // by its id.
        QCOMPARE(fixture.peer.requests(), (QList<QByteArray>{expected, expected}));
    }

    void noteArrivesUnchanged_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("ampersand and less-than") << u"a & b < c; d>e"_qs;
        // ]]> ends a CDATA section and cannot stand inside one, so the writer has to divide the
        // text over several sections. One of the two here is at the very end, where nothing
        // follows it.
        QTest::newRow("the end of a CDATA section") << u"x]]>y]]>"_qs;
        QTest::newRow("line breaks and Chinese") << u"少辣\n多葱"_qs;
        // A null note still gives a Note element, so it is read back as an empty string.
        QTest::newRow("absent") << QString();
    }

    void noteArrivesUnchanged()
    {
        QFETCH(QString, note);
        RequestFixture fixture;
        CheckOutTableObject record = checkOut();
        record.note = note;
        Outcome outcome;
        QVERIFY(fixture.run("<R/>", Operation{[&record](Outcome &o) {
                                service()->checkOutTable(record, o.done());
                            }},
                            outcome));
        // Read back as the server's parser reads it.
        const PosReply sent = PosReply::parse(fixture.peer.requests().value(0).chopped(1));
        QVERIFY2(sent.isWellFormed(), qPrintable(sent.error()));
        QCOMPARE(sent.text(u"Note"_qs), note.isNull() ? u""_qs : note);
    }

    void discountRulesFromEveryResDiscount()
    {
        RequestFixture fixture;
        // Two elements of the same name must give two rules in the order of the reply. The second
        // holds nothing but an id, to show what happens to missing fields.
        const QByteArray reply = replyOf({{"ResDiscount",
                                           payloadOf(amfObject({{u"id"_qs, 7},
                                                                {u"name"_qs, u"会员折扣"_qs},
                                                                {u"discount_ratio"_qs, 90},
                                                                {u"discount_bias"_qs, -1.5},
                                                                {u"should_round"_qs, true}}))},
                                          {"ResDiscount", payloadOf(amfObject({{u"id"_qs, 8}}))}});
        ServiceControl::Records<ResDiscountModel> rules;
        Outcome outcome;
        QVERIFY(fixture.run(reply, Operation{[&rules](Outcome &) {
                                service()->getDiscountRules(
                                    u"R1"_qs,
                                    [&rules](ServiceControl::Records<ResDiscountModel> r) {
                                        // The records are moved out of the callback, since they
                                        // are checked after the run is over.
                                        rules = std::move(r);
                                    });
                            }},
                            outcome));
        QCOMPARE(rules.size(), std::size_t(2));
        QCOMPARE(rules.at(0)->id, 7);
        QCOMPARE(rules.at(0)->name, u"会员折扣"_qs);
        QCOMPARE(rules.at(0)->discount_ratio, 90);
        QCOMPARE(rules.at(0)->discount_bias, -1.5);
        QVERIFY(rules.at(0)->should_round);
        QCOMPARE(rules.at(1)->id, 8);
        QCOMPARE(rules.at(1)->discount_ratio, 100); // not in the object: the default stays
        // The records come without a parent, so they belong to whoever received them and are
        // deleted with rules.
        QVERIFY(!rules.at(1)->parent());
    }

    void inHouseRoomsFromEveryRoomRegisterInfo()
    {
        RequestFixture fixture;
        // The second room has just an id, so its balance must be the default 0 and not the first
        // room's 300.5.
        const QByteArray reply =
            replyOf({{"RoomRegisterInfo",
                      payloadOf(amfObject({{u"id"_qs, u"RR1"_qs},
                                           {u"roomNo"_qs, u"1208"_qs},
                                           {u"guestNames"_qs, u"赵六"_qs},
                                           {u"balance"_qs, 300.5}}))},
                     {"RoomRegisterInfo", payloadOf(amfObject({{u"id"_qs, u"RR2"_qs}}))}});
        QList<RoomRegisterInfoObject> rooms;
        Outcome outcome;
        QVERIFY(fixture.run(reply, Operation{[&rooms](Outcome &) {
                                service()->getInHouseRooms(
                                    [&rooms](QList<RoomRegisterInfoObject> r) { rooms = r; });
                            }},
                            outcome));
        QCOMPARE(rooms.size(), 2);
        QCOMPARE(rooms.at(0).id, u"RR1"_qs);
        QCOMPARE(rooms.at(0).roomNo, u"1208"_qs);
        QCOMPARE(rooms.at(0).guestNames, u"赵六"_qs);
        QCOMPARE(rooms.at(0).balance, 300.5);
        QCOMPARE(rooms.at(1).id, u"RR2"_qs);
        QCOMPARE(rooms.at(1).balance, 0.0);
    }

    void companiesFromEveryCompanyInfo_data()
    {
        // Both requests answer with CompanyInfo elements, so one test body serves the two and the
        // flag picks the call.
        QTest::addColumn<bool>("writeOff");
        QTest::newRow("accounts receivable") << false;
        QTest::newRow("write-off") << true;
    }

    void companiesFromEveryCompanyInfo()
    {
        QFETCH(bool, writeOff);
        RequestFixture fixture;
        // The ResultMessage between the companies must be passed over without ending the list, so
        // that 3 and 4 are both found.
        const QByteArray reply = replyOf({{"CompanyInfo", companyPayload(3, u"甲公司"_qs)},
                                          {"ResultMessage", ""},
                                          {"CompanyInfo", companyPayload(4, u"乙公司"_qs)}});
        QList<CompanyInfoObject> companies;
        Outcome outcome;
        QVERIFY(fixture.run(reply, Operation{[&companies, writeOff](Outcome &) {
                                // keep refers to companies, which is declared outside the
                                // operation and is still there when the reply arrives during the
                                // run.
                                auto keep = [&companies](QList<CompanyInfoObject> c) {
                                    companies = c;
                                };
                                if (writeOff)
                                    service()->getWriteOffCompanyList(keep);
                                else
                                    service()->getArCompanyList(keep);
                            }},
                            outcome));
        QCOMPARE(companies.size(), 2);
        QCOMPARE(companies.at(0).id, 3);
        QCOMPARE(companies.at(0).name, u"甲公司"_qs);
        QCOMPARE(companies.at(0).code, u"C3"_qs);
        QCOMPARE(companies.at(0).credit, 5000);
        QCOMPARE(companies.at(0).balance, -20.5);
        QCOMPARE(companies.at(1).name, u"乙公司"_qs);
    }
};

QTEST_GUILESS_MAIN(TestBillingRequests)
#include "tst_billingrequests.moc"
