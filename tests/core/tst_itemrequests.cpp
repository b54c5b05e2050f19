/*
 * Checks which XML document a ServiceControl operation on bill items or timed products sends,
 * which toast its success shows and whether its failure reaches the caller. addOperationRows is
 * the shared table: a row holds a call wrapped in an Operation, the expected message type and
 * elements, the toast and a failure flag, and three tests run over it. The call goes through the
 * ServiceControl singleton to a scripted peer, and the answer comes back through the callbacks of
 * an Outcome. The remaining tests cover a split with unpaired lists and the reading of the two
 * product info replies.
 */
#include "RequestFixture.h"
#include "model/ArrayCollection.h"
#include "service/ServiceControl.h"
#include "util/LabelUtil.h"

#include <QSignalSpy>
#include <QTest>

namespace {
ServiceControl *service()
{
    return ServiceControl::i();
}

// These Chinese texts double as translation keys: sendsTheRequest passes them through
// ServiceControl::t, and toastIsTranslatedWhenShown enters them as keys in the ServiceControl
// table.
const QString SET = QStringLiteral("设置成功");
const QString STATUS_SET = QStringLiteral("设置状态成功");
const QString MADE_FREE = QStringLiteral("免单成功");
const QString ORDER_SENT = QStringLiteral("点单已成功发送");

/// Every bill item and timed product operation, with the document it must send.
void addOperationRows()
{
    // The values of a row must follow in this order and with these types, and a QFETCH must use
    // the same name and type. An empty toast means that success shows none. passesFailure is true
    // for the rows whose call hands over o.fail().
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("passesFailure");

    // The expected elements of every row begin with the waiter. Indentation and line ends are part
    // of the expected bytes, so nested elements are written with four spaces.
    const QByteArray waiter = "  <Waiter>W01</Waiter>\n";
    const QByteArray tableAndItem =
        waiter + "  <TableNo>8</TableNo>\n  <ProductBillItemId>L1</ProductBillItemId>\n";
    const QByteArray registerId = waiter + "  <RegisterId>R1</RegisterId>\n";

    QTest::newRow("setProductQuantityAndPrice")
        << Operation{[](Outcome &o) {
               service()->setProductQuantityAndPrice(u"8"_qs, u"L1"_qs, 12.5, 2, o.done());
           }}
        << "SetProductQuantityAndPrice"
        << tableAndItem + "  <NewPrice>12.5</NewPrice>\n  <NewQuantity>2</NewQuantity>\n"
        << SET << false;
    QTest::newRow("transferBillItem")
        << Operation{[](Outcome &o) { service()->transferBillItem(u"8"_qs, u"L1"_qs, o.done()); }}
        << "TransferBillItem" << tableAndItem << QString() << false;
    // The list becomes one ProductBillItemId per id, in list order. The status is the argument
    // after the list, yet its element stands before the ids.
    QTest::newRow("changeTransferStatus of three items") << Operation{[](Outcome &o) {
        service()->changeTransferStatus(u"8"_qs, {u"L1"_qs, u"L2"_qs, u"L3"_qs}, 2, o.done());
    }} << "ChangeTransferStatus"
                                                         << waiter
            + "  <TableNo>8</TableNo>\n  <NewSendStatus>2</NewSendStatus>\n"
              "  <ProductBillItemId>L1</ProductBillItemId>\n"
              "  <ProductBillItemId>L2</ProductBillItemId>\n"
              "  <ProductBillItemId>L3</ProductBillItemId>\n"
                                                         << STATUS_SET << false;
    QTest::newRow("freeProduct") << Operation{[](Outcome &o) {
        service()->freeProduct(u"8"_qs, u"L1"_qs, o.done());
    }} << "FreeProduct" << tableAndItem
                                 << MADE_FREE << false;
    // The note travels in CDATA, so & and < need no escaping, but ]]> would end the section early.
    // It is therefore cut in two: the first section ends after ]], the next starts with >, and a
    // parser joins them to a&b<c]]>d again.
    QTest::newRow("moveBillItem keeps the note whole") << Operation{[](Outcome &o) {
        service()->moveBillItem(u"R1"_qs, u"R2"_qs, {u"L1"_qs, u"L2"_qs}, u"a&b<c]]>d"_qs, o.done(),
                                o.fail());
    }} << "MoveBillItem"
                                                       << waiter
            + "  <FromRegisterId>R1</FromRegisterId>\n  <ToRegisterId>R2</ToRegisterId>\n"
              "  <ProductBillItemId>L1</ProductBillItemId>\n"
              "  <ProductBillItemId>L2</ProductBillItemId>\n"
              "  <Note><![CDATA[a&b<c]]]]><![CDATA[>d]]></Note>\n"
                                                       << QString() << true;
    // A null note still sends the Note element, with an empty CDATA section.
    QTest::newRow("moveBillItem without a note") << Operation{[](Outcome &o) {
        service()->moveBillItem(u"R1"_qs, u"R2"_qs, {u"L1"_qs}, QString(), o.done(), o.fail());
    }} << "MoveBillItem"
                                                 << waiter
            + "  <FromRegisterId>R1</FromRegisterId>\n  <ToRegisterId>R2</ToRegisterId>\n"
              "  <ProductBillItemId>L1</ProductBillItemId>\n  <Note><![CDATA[]]></Note>\n"
                                                 << QString() << true;
    // Ids and quantities are matched by position: a gets 1 and b gets 2, each pair in a SplitItem
    // of its own.
    QTest::newRow("splitBillItems pairs each id with its quantity") << Operation{[](Outcome &o) {
        service()->splitBillItems(u"R1"_qs, {u"a"_qs, u"b"_qs}, {1, 2}, o.done(), o.fail());
    }} << "SplitBillItems"
                                                                    << registerId
            + "  <SplitItem>\n    <ProductBillItemId>a</ProductBillItemId>\n"
              "    <SplitQuantity>1</SplitQuantity>\n  </SplitItem>\n"
              "  <SplitItem>\n    <ProductBillItemId>b</ProductBillItemId>\n"
              "    <SplitQuantity>2</SplitQuantity>\n  </SplitItem>\n"
                                                                    << QString() << true;
    // The three purchase operations share the message type PurchaseClockProducts and differ in the
    // children of ProductItem. This one sends start and end times and a TurnType, and -1 goes out
    // as it is.
    QTest::newRow("purchaseClockProducts") << Operation{[](Outcome &o) {
        service()->purchaseClockProducts(u"R1"_qs, 12, u"T7"_qs, u"2026-01-02 18:00:00"_qs,
                                         u"2026-01-02 19:30:00"_qs, -1, o.done(), o.fail());
    }} << "PurchaseClockProducts"
                                           << registerId
            + "  <ProductItem>\n    <ProductId>12</ProductId>\n    <WaiterId>T7</WaiterId>\n"
              "    <StartClockTime>2026-01-02 18:00:00</StartClockTime>\n"
              "    <EndClockTime>2026-01-02 19:30:00</EndClockTime>\n"
              "    <TurnType>-1</TurnType>\n  </ProductItem>\n"
                                           << ORDER_SENT << true;
    // Sends Quantity and Note in place of the times. The fraction of 1.5 is kept, and the note is
    // plain element text here, not CDATA as in moveBillItem.
    QTest::newRow("purchaseTechProducts") << Operation{[](Outcome &o) {
        service()->purchaseTechProducts(u"R1"_qs, 12, u"T7"_qs, 1.5, u"肩颈"_qs, o.done(),
                                        o.fail());
    }} << "PurchaseClockProducts"
                                          << registerId
            + "  <ProductItem>\n    <ProductId>12</ProductId>\n    <WaiterId>T7</WaiterId>\n"
              "    <Quantity>1.5</Quantity>\n    <Note>肩颈</Note>\n  </ProductItem>\n"
                                          << ORDER_SENT << true;
    // The call names no waiter and no note, so WaiterId is sent as 0 and Note as an empty element;
    // neither is left out.
    QTest::newRow("purchaseHandProducts") << Operation{[](Outcome &o) {
        service()->purchaseHandProducts(u"R1"_qs, 12, 3, o.done(), o.fail());
    }} << "PurchaseClockProducts"
                                          << registerId
            + "  <ProductItem>\n    <ProductId>12</ProductId>\n    <WaiterId>0</WaiterId>\n"
              "    <Quantity>3</Quantity>\n    <Note/>\n  </ProductItem>\n"
                                          << ORDER_SENT << true;
    QTest::newRow("getClockProductsInfo") << Operation{[](Outcome &o) {
        service()->getClockProductsInfo(2, u"R1"_qs, 12, o.done(), o.fail());
    }} << "GetClockProductsInfo"
                                          << waiter
            + "  <ShiftId>2</ShiftId>\n  <ProductId>12</ProductId>\n"
              "  <RegisterId>R1</RegisterId>\n"
                                          << QString() << true;
    QTest::newRow("getTechProductsInfo") << Operation{[](Outcome &o) {
        service()->getTechProductsInfo(u"R1"_qs, o.done(), o.fail());
    }} << "GetTechProductsInfo" << registerId
                                         << QString() << true;
    QTest::newRow("stopClockBillItem") << Operation{[](Outcome &o) {
        service()->stopClockBillItem(u"R1"_qs, u"L1"_qs, u"2026-01-02 19:30:00"_qs, o.done());
    }} << "StopClockBillItem"
                                       << registerId
            + "  <ProductBillItemId>L1</ProductBillItemId>\n"
              "  <EndClockTime>2026-01-02 19:30:00</EndClockTime>\n"
                                       << QString() << false;
}

// Encodes an AMF object in the form a reply carries as element text. codeOf reads the same
// waiter_code back, so a test can tell the entries of a list apart.
QByteArray waiterPayload(const QString &code)
{
    return payloadOf(amfObject({{u"waiter_code"_qs, code}, {u"busy"_qs, false}}));
}

QString codeOf(const ArrayCollection &list, qsizetype index)
{
    return list.valueAt<AmfObject>(index).value(u"waiter_code").toString();
}
} // namespace

class TestItemRequests : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls the function named after a test plus _data first and then runs the test once
    // per row.
    void sendsTheRequest_data() { addOperationRows(); }

    void sendsTheRequest()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, type);
        QFETCH(QByteArray, elements);
        QFETCH(QString, toast);
        // The expected toast goes through ServiceControl::t, so the comparison holds whatever
        // translation is in force. An empty text becomes an empty list, not a list with an empty
        // entry.
        verifySent(operation, type, elements,
                   toast.isEmpty() ? QStringList() : QStringList{ServiceControl::t(toast)});
    }

    void toastIsTranslatedWhenShown_data() { addOperationRows(); }

    // Shows that the text is looked up when the toast appears, not when the call is made: the
    // translation is entered after the request has gone out and before its answer.
    void toastIsTranslatedWhenShown()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, toast);
        RequestFixture fixture;
        fixture.peer.enqueue(ScriptedPeer::Answer::hold());
        Outcome outcome;
        operation.call(outcome);
        // Without this wait the table could change before the request was sent, and the test would
        // not tell the two moments apart.
        QTRY_COMPARE(fixture.peer.requests().size(), 1);
        // The locale changes while the request is in flight.
        const QString translated = u"EN:"_qs + toast;
        LabelUtil::tables()[u"ServiceControl"_qs][toast] = translated;
        fixture.peer.answer(0, ScriptedPeer::Answer::reply("<R/>"));
        // The result is kept and checked after the table is removed. A QVERIFY here would return
        // on failure and leave the EN: texts to later tests.
        const bool ended = QTest::qWaitFor(noRequestInFlight, 5000);
        LabelUtil::tables().remove(u"ServiceControl"_qs);
        QVERIFY(ended);
        QCOMPARE(fixture.toasts.messages,
                 toast.isEmpty() ? QStringList() : QStringList{translated});
    }

    void failureIsPassedOnAsTheTableSays_data() { addOperationRows(); }

    void failureIsPassedOnAsTheTableSays()
    {
        QFETCH(Operation, operation);
        QFETCH(bool, passesFailure);
        verifyFailure(operation, passesFailure);
    }

    void splitWithUnpairedListsSendsNothing_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<double>>("quantities");
        QTest::newRow("fewer quantities") << QStringList{u"a"_qs, u"b"_qs} << QList<double>{1};
        QTest::newRow("more quantities") << QStringList{u"a"_qs} << QList<double>{1, 2};
    }

    void splitWithUnpairedListsSendsNothing()
    {
        QFETCH(QStringList, ids);
        QFETCH(QList<double>, quantities);
        RequestFixture fixture;
        QSignalSpy failed(service(), &ServiceControl::failed);
        Outcome outcome;
        service()->splitBillItems(u"R1"_qs, ids, quantities, outcome.done(), outcome.fail());
        // Reported after the call returns, like any other failure, and pending until then.
        QCOMPARE(service()->requestsInFlight(), 1);
        QVERIFY(outcome.failures.isEmpty());
        QTRY_COMPARE(outcome.failures.size(), 1);
        QVERIFY(noRequestInFlight());
        QCOMPARE(fixture.toasts.messages, outcome.failures);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(outcome.results, 0);
        // The counter above stood at 1 although nothing reached the peer, so requestsInFlight also
        // covers calls that end before sending.
        QVERIFY(fixture.peer.requests().isEmpty());
    }

    void clockProductsInfoReadsExactlyTrue_data()
    {
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<bool>("manualTurns");
        QTest::addColumn<bool>("isTechnicians");
        QTest::newRow("true and true")
            << QByteArray("<ManualTurns>true</ManualTurns><IsTechnicians>true</IsTechnicians>")
            << true << true;
        QTest::newRow("TRUE is not true")
            << QByteArray("<ManualTurns>TRUE</ManualTurns><IsTechnicians>true</IsTechnicians>")
            << false << true;
        QTest::newRow("1 is not true")
            << QByteArray("<ManualTurns>true</ManualTurns><IsTechnicians>1</IsTechnicians>") << true
            << false;
        // ManualTurns is read from its first element, false, and the later true is ignored.
        // IsTechnicians is absent, which counts as false.
        QTest::newRow("only the first counts")
            << QByteArray("<ManualTurns>false</ManualTurns><ManualTurns>true</ManualTurns>")
            << false << false;
        QTest::newRow("absent") << QByteArray() << false << false;
    }

    void clockProductsInfoReadsExactlyTrue()
    {
        QFETCH(QByteArray, flags);
        QFETCH(bool, manualTurns);
        QFETCH(bool, isTechnicians);
        RequestFixture fixture;
        // The flags stand between two waiters, so the list must be gathered from the whole reply
        // and not from one run of elements.
        const QByteArray reply = "<R><Waiter>" + waiterPayload(u"T7"_qs) + "</Waiter>" + flags
            + "<Waiter>" + waiterPayload(u"T8"_qs) + "</Waiter></R>";
        std::unique_ptr<ArrayCollection> waiters;
        // Start values are the opposite of what is expected, so a callback that never runs cannot
        // pass the test.
        bool manual = !manualTurns;
        bool technicians = !isTechnicians;
        Outcome outcome;
        // The Operation leaves its Outcome unused: the callback writes to the locals above by
        // reference, so they must live until run returns.
        QVERIFY(fixture.run(reply, Operation{[&](Outcome &) {
                                service()->getClockProductsInfo(
                                    2, u"R1"_qs, 12,
                                    [&](std::unique_ptr<ArrayCollection> list, bool m, bool t) {
                                        waiters = std::move(list);
                                        manual = m;
                                        technicians = t;
                                    });
                            }},
                            outcome));
        QCOMPARE(manual, manualTurns);
        QCOMPARE(technicians, isTechnicians);
        QVERIFY(waiters);
        QCOMPARE(waiters->length(), 2);
        QCOMPARE(codeOf(*waiters, 0), u"T7"_qs);
        QCOMPARE(codeOf(*waiters, 1), u"T8"_qs);
    }

    void techProductsInfoGivesTheObjectsAsSent()
    {
        RequestFixture fixture;
        const QByteArray product = payloadOf(amfObject({{u"id"_qs, 12}, {u"name"_qs, u"足疗"_qs}}));
        // The reply mixes the two kinds, product, waiter, product, and the call sorts them by
        // element name. Both products have the same payload and both must be kept, hence a length
        // of 2.
        const QByteArray reply = replyOf(
            {{"Product", product}, {"Waiter", waiterPayload(u"T7"_qs)}, {"Product", product}});
        std::unique_ptr<ArrayCollection> waiters;
        std::unique_ptr<ArrayCollection> products;
        Outcome outcome;
        QVERIFY(fixture.run(reply, Operation{[&](Outcome &) {
                                service()->getTechProductsInfo(
                                    u"R1"_qs,
                                    [&](std::unique_ptr<ArrayCollection> w,
                                        std::unique_ptr<ArrayCollection> p) {
                                        waiters = std::move(w);
                                        products = std::move(p);
                                    });
                            }},
                            outcome));
        QVERIFY(waiters && products);
        QCOMPARE(waiters->length(), 1);
        QCOMPARE(codeOf(*waiters, 0), u"T7"_qs);
        QCOMPARE(products->length(), 2);
        const AmfObject first = products->valueAt<AmfObject>(0);
        QCOMPARE(first.value(u"id").toInt(), 12);
        QCOMPARE(first.value(u"name").toString(), u"足疗"_qs);
    }
};

// Runs under a QCoreApplication, whose event loop the waiting macros need. The .moc include is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestItemRequests)
#include "tst_itemrequests.moc"
