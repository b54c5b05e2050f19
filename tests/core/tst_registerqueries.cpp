/*
 * Runs the register and table queries of ServiceControl and checks both directions: the document
 * each query sends and what it makes of the reply. The rows of addQueryRows() drive the request
 * and failure tests. The reply tests give RequestFixture::run() a canned reply, let the callback
 * move the result into a local, and check that local once run() has returned. List queries must
 * take every matching element in reply order, while single-record queries take the first one.
 */
#include "RequestFixture.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "resmodel/ResOrderModel.h"
#include "resmodel/ResRegisterModel.h"
#include "service/ServiceControl.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// The signal spies and the operations both get their object here, so they have to reach the same
// one for the signal counts to mean anything.
ServiceControl *service()
{
    return ServiceControl::i();
}

/// Every register and table query, with the document it must send. All of them pass a
/// failure on to the caller.
void addQueryRows()
{
    // Column names and types must match the QFETCH calls of the tests using these rows. A test may
    // fetch fewer columns, as failureReachesTheCallback() does with the operation alone.
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("elements");

    // The indent and the line end belong to the expected text. Rows join these pieces in the order
    // the elements are sent, so waiter comes before registerId.
    const QByteArray waiter = "  <Waiter>W01</Waiter>\n";
    const QByteArray registerId = "  <RegisterId>R1</RegisterId>\n";

    QTest::newRow("getCurrentVacancyTables")
        << Operation{[](Outcome &o) { service()->getCurrentVacancyTables(o.done(), o.fail()); }}
        << "GetCurrentVacancyTables" << waiter;
    QTest::newRow("getCurrentRegisters")
        << Operation{[](Outcome &o) { service()->getCurrentRegisters(o.done(), o.fail()); }}
        << "GetCurrentRegisters" << waiter;
    QTest::newRow("getCurrentRegisterInfos")
        << Operation{[](Outcome &o) { service()->getCurrentRegisterInfos(o.done(), o.fail()); }}
        << "GetCurrentRegisterInfos" << waiter;
    QTest::newRow("getRegisterDetail sends no Waiter")
        << Operation{[](Outcome &o) { service()->getRegisterDetail(u"R1"_qs, o.done(), o.fail()); }}
        << "RegisterDetail" << registerId;
    QTest::newRow("getRegisterAccounts sends no Waiter") << Operation{[](Outcome &o) {
        service()->getRegisterAccounts(u"R1"_qs, o.done(), o.fail());
    }} << "GetRegisterAccounts" << registerId;
    QTest::newRow("getAllocationInfo")
        << Operation{[](Outcome &o) { service()->getAllocationInfo(u"A1"_qs, o.done(), o.fail()); }}
        << "GetAllocationInfo" << waiter + "  <AllocationId>A1</AllocationId>\n";
    QTest::newRow("getUnionRegisters")
        << Operation{[](Outcome &o) { service()->getUnionRegisters(u"R1"_qs, o.done(), o.fail()); }}
        << "GetUnionRegisters" << waiter + registerId;
    QTest::newRow("getMainCandidates")
        << Operation{[](Outcome &o) { service()->getMainCandidates(u"R1"_qs, o.done(), o.fail()); }}
        << "GetMainCandidates" << waiter + registerId;
    QTest::newRow("queryCardByNo")
        << Operation{[](Outcome &o) { service()->queryCardByNo(u"C9"_qs, o.done(), o.fail()); }}
        << "QueryCardByNo" << waiter + "  <CardNo>C9</CardNo>\n";
}

// Builds the payload of one register. The lines become its product_bill_items; left out, as for
// R2, the key is still there with an empty list.
QByteArray registerPayload(const QString &id, const QVariantList &lines = {})
{
    return payloadOf(amfObject({{u"id"_qs, id},
                                {u"res_table_id"_qs, 3},
                                {u"guest_quantity"_qs, 4},
                                {u"check_in_time"_qs, QDateTime(QDate(2026, 1, 2), QTime(18, 5))},
                                {u"product_bill_items"_qs, lines}}));
}

// One reply serves the list queries and the single-record query alike. Line L2 has no quantity, so
// it also covers a partly filled object. The constant is built during static initialisation,
// before main(), so the helpers called here must not depend on an application object.
const QByteArray TWO_REGISTERS =
    replyOf({{"ResRegister",
              registerPayload(u"R1"_qs,
                              {amfObject({{u"id"_qs, u"L1"_qs}, {u"quantity"_qs, 2}}),
                               amfObject({{u"id"_qs, u"L2"_qs}})})},
             {"ResRegister", registerPayload(u"R2"_qs)}});

// The keys are in camel case here, unlike those of registerPayload(). Two entries test the
// reading: guestQuantity is a double that must arrive as the integer 4, and the key named unknown
// must not disturb the other fields.
QByteArray infoPayload(const QString &id, const QString &tableNo)
{
    return payloadOf(amfObject({{u"id"_qs, id},
                                {u"tableNo"_qs, tableNo},
                                {u"checkInTime"_qs, QDateTime(QDate(2026, 1, 2), QTime(18, 5))},
                                {u"guestQuantity"_qs, 4.0},
                                {u"unknown"_qs, 1}}));
}
} // namespace

class TestRegisterQueries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls the _data slot that shares the test's name first, then runs the test once for
    // each row. Renaming one without the other breaks the pairing.
    void sendsTheRequest_data() { addQueryRows(); }

    void sendsTheRequest()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, type);
        QFETCH(QByteArray, elements);
        verifySent(operation, type, elements);
    }

    // The same rows again, so a query added to addQueryRows() is checked for its failure path as
    // well as for its request.
    void failureReachesTheCallback_data() { addQueryRows(); }

    void failureReachesTheCallback()
    {
        QFETCH(Operation, operation);
        verifyFailure(operation);
    }

    // A null and an empty QString compare equal but differ in isNull(), so getRegisterDetail()
    // gets a row for each.
    void noRegisterIdSendsNothing_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("getRegisterDetail, null id") << Operation{
            [](Outcome &o) { service()->getRegisterDetail(QString(), o.done(), o.fail()); }};
        QTest::newRow("getRegisterDetail, empty id") << Operation{
            [](Outcome &o) { service()->getRegisterDetail(u""_qs, o.done(), o.fail()); }};
        QTest::newRow("getRegisterAccounts, empty id") << Operation{
            [](Outcome &o) { service()->getRegisterAccounts(u""_qs, o.done(), o.fail()); }};
    }

    // Shows that nothing was sent by sending something else afterwards. If the skipped query had
    // gone out after all, the peer would hold two requests, or its first document would not be
    // ClearTable.
    void noRegisterIdSendsNothing()
    {
        QFETCH(Operation, operation);
        RequestFixture fixture;
        // The spies must exist before the operation runs, or a signal emitted during the call
        // itself would be missed.
        QSignalSpy completed(service(), &ServiceControl::completed);
        QSignalSpy failed(service(), &ServiceControl::failed);
        Outcome outcome;
        operation.call(outcome);
        // Has to be checked before clearTable() is called, since that request would count as being
        // in flight.
        QVERIFY(noRequestInFlight());

        // A request sent afterwards is the first the server sees, and nothing else is called.
        Outcome later;
        QVERIFY(fixture.run("<R/>",
                            Operation{[](Outcome &o) { service()->clearTable(u"8"_qs, o.done()); }},
                            later));
        QCOMPARE(fixture.peer.requests().size(), 1);
        QVERIFY(fixture.peer.document(0).contains(u"type=\"ClearTable\""_qs));
        // The skipped query must call neither of its callbacks: no result and no failure reaches
        // its own outcome, which is kept apart from later.
        QCOMPARE(outcome.results, 0);
        QVERIFY(outcome.failures.isEmpty());
        // The single completed signal belongs to clearTable(); one from the skipped query would
        // make it two.
        QCOMPARE(completed.size(), 1);
        QCOMPARE(failed.size(), 0);
    }

    // Sends the same two-register reply to three queries. The two list queries must return R1 and
    // R2 in that order, and getRegisterDetail() must return R1 alone with its lines.
    void registersFromEveryResRegister()
    {
        RequestFixture fixture;
        std::unique_ptr<ArrayCollection> current;
        // The trailing underscore is needed because union is a C++ keyword.
        ServiceControl::Records<ResRegisterModel> union_;
        std::unique_ptr<ResRegisterModel> detail;
        Outcome outcome;
        QVERIFY(fixture.run(TWO_REGISTERS, Operation{[&current](Outcome &) {
                                service()->getCurrentRegisters(
                                    [&current](std::unique_ptr<ArrayCollection> list) {
                                        // The callback owns the list through its unique_ptr
                                        // parameter, so without this move the list would be
                                        // destroyed when the callback returns.
                                        current = std::move(list);
                                    });
                            }},
                            outcome));
        QVERIFY(fixture.run(TWO_REGISTERS, Operation{[&union_](Outcome &) {
                                service()->getUnionRegisters(
                                    u"R1"_qs,
                                    [&union_](ServiceControl::Records<ResRegisterModel> list) {
                                        union_ = std::move(list);
                                    });
                            }},
                            outcome));
        QVERIFY(fixture.run(TWO_REGISTERS, Operation{[&detail](Outcome &) {
                                service()->getRegisterDetail(
                                    u"R1"_qs, [&detail](std::unique_ptr<ResRegisterModel> record) {
                                        detail = std::move(record);
                                    });
                            }},
                            outcome));

        QVERIFY(current);
        // These pointers are borrowed from current and stay valid only as long as that collection
        // lives.
        const QList<ResRegisterModel *> registers = current->objects<ResRegisterModel>();
        QCOMPARE(registers.size(), 2);
        QCOMPARE(registers.at(0)->id, u"R1"_qs);
        QCOMPARE(registers.at(1)->id, u"R2"_qs);
        // The list owns its records.
        QCOMPARE(registers.at(0)->parent(), current.get());

        QCOMPARE(union_.size(), std::size_t(2));
        QCOMPARE(union_.at(0)->id, u"R1"_qs);
        QCOMPARE(union_.at(1)->id, u"R2"_qs);

        QVERIFY(detail);
        QCOMPARE(detail->id, u"R1"_qs);
        // The nested values are checked on this record only; for the two lists the ids and their
        // order are enough.
        QCOMPARE(detail->res_table_id, 3);
        QCOMPARE(detail->guest_quantity, 4);
        QCOMPARE(detail->check_in_time, QDateTime(QDate(2026, 1, 2), QTime(18, 5)));
        QCOMPARE(detail->product_bill_items.size(), 2);
        QCOMPARE(detail->product_bill_items.at(0)->id, u"L1"_qs);
        // The payload carries the integer 2, which must arrive in the field as the double 2.0.
        QCOMPARE(detail->product_bill_items.at(0)->quantity, 2.0);
        QCOMPARE(detail->product_bill_items.at(1)->id, u"L2"_qs);
    }

    // A reply without any ResRegister still has to give the callback a record, not a null pointer.
    // That record keeps its defaults: a null id and no lines.
    void registerDetailWithoutRegisterGivesDefaults()
    {
        RequestFixture fixture;
        std::unique_ptr<ResRegisterModel> detail;
        Outcome outcome;
        QVERIFY(fixture.run("<R/>", Operation{[&detail](Outcome &) {
                                service()->getRegisterDetail(
                                    u"R1"_qs, [&detail](std::unique_ptr<ResRegisterModel> record) {
                                        detail = std::move(record);
                                    });
                            }},
                            outcome));
        QVERIFY(detail);
        // Stricter than isEmpty(): an id set to an empty text would fail here.
        QVERIFY(detail->id.isNull());
        QVERIFY(detail->product_bill_items.isEmpty());
    }

    // Feeds one reply to two queries that differ in the container they return: an ArrayCollection
    // for getCurrentRegisterInfos() and a QList for getMainCandidates(). Both must hold the same
    // entries in the same order.
    void registerInfosFromEveryResRegisterInfo()
    {
        RequestFixture fixture;
        const QByteArray reply = replyOf({{"ResRegisterInfo", infoPayload(u"R1"_qs, u"8"_qs)},
                                          {"ResRegisterInfo", infoPayload(u"R2"_qs, u"9"_qs)}});
        std::unique_ptr<ArrayCollection> current;
        QList<ResRegisterInfoObject> candidates;
        Outcome outcome;
        QVERIFY(fixture.run(reply, Operation{[&current](Outcome &) {
                                service()->getCurrentRegisterInfos(
                                    [&current](std::unique_ptr<ArrayCollection> list) {
                                        current = std::move(list);
                                    });
                            }},
                            outcome));
        QVERIFY(fixture.run(reply, Operation{[&candidates](Outcome &) {
                                service()->getMainCandidates(
                                    u"R1"_qs, [&candidates](QList<ResRegisterInfoObject> list) {
                                        candidates = list;
                                    });
                            }},
                            outcome));

        QVERIFY(current);
        QCOMPARE(current->length(), 2);
        // These entries are taken by value, not as pointers like the registers above. The copy can
        // therefore be compared with the first candidate further down, field values and not
        // identity deciding.
        const auto first = current->valueAt<ResRegisterInfoObject>(0);
        QCOMPARE(first.id, u"R1"_qs);
        QCOMPARE(first.tableNo, u"8"_qs);
        QCOMPARE(first.guestQuantity, 4);
        // The description stops at the minute and pads with zeros, so 2 January 2026, 18:05
        // becomes 2026-01-02 18:05.
        QCOMPARE(first.checkInTimeDesc(), u"2026-01-02 18:05"_qs);
        QCOMPARE(current->valueAt<ResRegisterInfoObject>(1).tableNo, u"9"_qs);
        QCOMPARE(candidates.size(), 2);
        QCOMPARE(candidates.at(0), first);
        QCOMPARE(candidates.at(1).id, u"R2"_qs);
    }

    // The two accounts carry different keys, so the test covers values that are present as well as
    // a flag that is left out.
    void registerAccountsFromEveryAccountInfo()
    {
        RequestFixture fixture;
        const QByteArray reply = replyOf(
            {{"AccountInfo",
              payloadOf(amfObject({{u"account_id"_qs, u"AC1"_qs},
                                   {u"name"_qs, u"现金"_qs},
                                   {u"money"_qs, 12.5},
                                   {u"is_ar"_qs, true}}))},
             {"AccountInfo",
              payloadOf(amfObject({{u"account_id"_qs, u"AC2"_qs}, {u"is_fee"_qs, true}}))}});
        std::unique_ptr<ArrayCollection> accounts;
        Outcome outcome;
        QVERIFY(fixture.run(reply, Operation{[&accounts](Outcome &) {
                                service()->getRegisterAccounts(
                                    u"R1"_qs, [&accounts](std::unique_ptr<ArrayCollection> list) {
                                        accounts = std::move(list);
                                    });
                            }},
                            outcome));
        QVERIFY(accounts);
        QCOMPARE(accounts->length(), 2);
        const auto cash = accounts->valueAt<AccountInfoObject>(0);
        QCOMPARE(cash.account_id, u"AC1"_qs);
        QCOMPARE(cash.name, u"现金"_qs);
        QCOMPARE(cash.money, 12.5);
        QVERIFY(cash.is_ar);
        // The first object has no is_fee key, so the flag must read as false. The second one sends
        // it as true.
        QVERIFY(!cash.is_fee);
        QVERIFY(accounts->valueAt<AccountInfoObject>(1).is_fee);
    }

    // The reply holds two orders, and the callback takes a single record, which must be A1 and not
    // the later A2.
    void allocationFromTheFirstResOrderModel()
    {
        RequestFixture fixture;
        const QByteArray reply =
            replyOf({{"ResOrderModel",
                      payloadOf(amfObject({{u"id"_qs, u"A1"_qs},
                                           {u"booker_name"_qs, u"李四"_qs},
                                           {u"order_status"_qs, 2}}))},
                     {"ResOrderModel", payloadOf(amfObject({{u"id"_qs, u"A2"_qs}}))}});
        std::unique_ptr<ResOrderModel> order;
        Outcome outcome;
        QVERIFY(fixture.run(reply, Operation{[&order](Outcome &) {
                                service()->getAllocationInfo(
                                    u"A1"_qs, [&order](std::unique_ptr<ResOrderModel> record) {
                                        order = std::move(record);
                                    });
                            }},
                            outcome));
        QVERIFY(order);
        QCOMPARE(order->id, u"A1"_qs);
        QCOMPARE(order->booker_name, u"李四"_qs);
        // Must hold for the order_status of 2 given in the reply.
        QVERIFY(order->isFail());
        QCOMPARE(order->end_time, 2400); // not in the object: the default stays
    }

    // Only TableNo elements count, so the one named Other is skipped and two of three remain. The
    // entries are plain strings with XML escapes resolved: A&amp;1 in the reply becomes A&1 in the
    // list.
    void vacancyTablesAreTheTableNos()
    {
        RequestFixture fixture;
        std::unique_ptr<ArrayCollection> tableNos;
        Outcome outcome;
        QVERIFY(fixture.run(replyOf({{"TableNo", "8"}, {"Other", "x"}, {"TableNo", "A&amp;1"}}),
                            Operation{[&tableNos](Outcome &) {
                                service()->getCurrentVacancyTables(
                                    [&tableNos](std::unique_ptr<ArrayCollection> list) {
                                        tableNos = std::move(list);
                                    });
                            }},
                            outcome));
        QVERIFY(tableNos);
        QCOMPARE(tableNos->toArray(), (QVariantList{u"8"_qs, u"A&1"_qs}));
    }

    // The callback gets two strings, not a record. The reply repeats CardTypeId after the user
    // name, so a reader that kept the last value would return OTHER in place of VIP.
    void cardQueryGivesTheFirstTypeAndUserName()
    {
        RequestFixture fixture;
        // Stays empty if the callback never runs, which makes the final comparison fail.
        QStringList card;
        Outcome outcome;
        QVERIFY(fixture.run(
            replyOf({{"CardTypeId", "VIP"}, {"CardUserName", "王五"}, {"CardTypeId", "OTHER"}}),
            Operation{[&card](Outcome &o) {
                service()->queryCardByNo(
                    u"C9"_qs,
                    [&card](const QString &typeId, const QString &userName) {
                        card = QStringList{typeId, userName};
                    },
                    o.fail());
            }},
            outcome));
        QCOMPARE(card, (QStringList{u"VIP"_qs, u"王五"_qs}));
    }
};

// Provides a QCoreApplication, and with it an event loop for the requests, without needing a
// display.
QTEST_GUILESS_MAIN(TestRegisterQueries)
#include "tst_registerqueries.moc"
