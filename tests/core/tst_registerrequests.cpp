/*
 * Checks the operations that change registers and tables: the document each one sends, and whether
 * a failure reaches its caller. One table of rows feeds both tests through their _data slots. Each
 * row holds the call, the request type, the elements in sending order and the expected failure
 * behaviour. Replies are not examined here beyond what verifySent() and verifyFailure() do.
 */
#include "RequestFixture.h"
#include "resmodel/ResTableModel.h"
#include "service/ServiceControl.h"

#include <QSignalSpy>
#include <QTest>

namespace {
ServiceControl *service()
{
    return ServiceControl::i();
}

/// Every register and table operation, with the document it must send.
void addOperationRows()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("elements");
    // Tells verifyFailure() what to expect. It is true in the rows that hand over o.fail() and
    // false in those that give only o.done().
    QTest::addColumn<bool>("passesFailure");

    const QByteArray waiter = "  <Waiter>W01</Waiter>\n";
    const QByteArray registerId = "  <RegisterId>R1</RegisterId>\n";

    // With a guest market of -1 the GuestMarketId element is left out altogether. A null note and
    // the missing card data still go out, as empty elements.
    QTest::newRow("register without card, guest market -1")
        << Operation{[](Outcome &o) { service()->doRegister(u"8"_qs, 4, -1, QString(), o.done()); }}
        << "Register"
        << waiter
            + "  <TableNo>8</TableNo>\n  <GuestQuantity>4</GuestQuantity>\n  <Note/>\n"
              "  <CardNo/>\n  <CardTypeId/>\n"
        << false;
    // Zero is a real guest market and must be sent, so a test for non-zero would break this row.
    // It also shows that the quantity keeps its fraction, 2.5, and that the & in the note is
    // escaped.
    QTest::newRow("register with guest market 0") << Operation{[](Outcome &o) {
        service()->doRegister(u"8"_qs, 2.5, 0, u"a&b"_qs, o.done());
    }} << "Register"
                                                  << waiter
            + "  <TableNo>8</TableNo>\n  <GuestQuantity>2.5</GuestQuantity>\n"
              "  <Note>a&amp;b</Note>\n  <CardNo/>\n  <CardTypeId/>\n"
              "  <GuestMarketId>0</GuestMarketId>\n"
                                                  << false;
    QTest::newRow("register with card sends CardNO twice") << Operation{[](Outcome &o) {
        service()->doRegister(u"8"_qs, 4, 3, u"n"_qs, o.done(), u"C9"_qs, u"VIP"_qs);
    }} << "Register"
                                                           << waiter
            + "  <TableNo>8</TableNo>\n  <GuestQuantity>4</GuestQuantity>\n  <Note>n</Note>\n"
              "  <CardNo>C9</CardNo>\n  <CardTypeId>VIP</CardTypeId>\n"
              "  <GuestMarketId>3</GuestMarketId>\n  <CardNO>C9</CardNO>\n  <CardNO>VIP</CardNO>\n"
                                                           << false;
    // Here CardNo is filled while CardTypeId stays empty, and nothing follows them.
    QTest::newRow("register with a card number but no card type") << Operation{[](Outcome &o) {
        service()->doRegister(u"8"_qs, 4, -1, QString(), o.done(), u"C9"_qs);
    }} << "Register"
                                                                  << waiter
            + "  <TableNo>8</TableNo>\n  <GuestQuantity>4</GuestQuantity>\n  <Note/>\n"
              "  <CardNo>C9</CardNo>\n  <CardTypeId/>\n" << false;
    QTest::newRow("deleteRegister")
        << Operation{[](Outcome &o) { service()->deleteRegister(u"R1"_qs, o.done()); }}
        << "DeleteRegister" << waiter + registerId << false;
    // R1 names the register to move and 9 the table it goes to; the table it leaves is not sent.
    QTest::newRow("moveRegister") << Operation{[](Outcome &o) {
        service()->moveRegister(u"R1"_qs, u"9"_qs, o.done());
    }} << "MoveRegister" << waiter + registerId + "  <ToTableNo>9</ToTableNo>\n"
                                  << false;
    QTest::newRow("setMainRegister copies the owner by default") << Operation{[](Outcome &o) {
        service()->setMainRegister(u"R1"_qs, u"R0"_qs, true, o.done(), o.fail());
    }} << "SetMainRegister"
                                                                 << waiter + registerId
            + "  <MainRegisterId>R0</MainRegisterId>\n  <CopyOwner>true</CopyOwner>\n"
                                                                 << true;
    // Turning the flag off does not drop the element: CopyOwner is sent with the word false.
    QTest::newRow("setMainRegister without the owner") << Operation{[](Outcome &o) {
        service()->setMainRegister(u"R1"_qs, u"R0"_qs, false, o.done(), o.fail());
    }} << "SetMainRegister"
                                                       << waiter + registerId
            + "  <MainRegisterId>R0</MainRegisterId>\n  <CopyOwner>false</CopyOwner>\n"
                                                       << true;
    QTest::newRow("splitUnionRegister") << Operation{[](Outcome &o) {
        service()->splitUnionRegister(u"R1"_qs, o.done(), o.fail());
    }} << "SplitUnionRegister" << waiter + registerId
                                        << true;
    // A null note must still produce an empty RegisterNote element; the guest quantity follows it
    // in the same request.
    QTest::newRow("modifyRegisterNote with no note")
        << Operation{[](Outcome &o) {
               service()->modifyRegisterNote(u"R1"_qs, QString(), 3, o.done());
           }}
        << "ModifyRegisterNote"
        << waiter + registerId + "  <RegisterNote/>\n  <GuestQuantity>3</GuestQuantity>\n"
        << false;
    QTest::newRow("clearTable") << Operation{[](Outcome &o) {
        service()->clearTable(u"8"_qs, o.done());
    }} << "ClearTable" << waiter + "  <TableNo>8</TableNo>\n"
                                << false;
    // The record may go away once the call returns: what it says is taken at the call.
    QTest::newRow("lockTable of a free table locks it") << Operation{[](Outcome &o) {
        ResTableModel table;
        table.table_no = u"8"_qs;
        // Differs from table_no on purpose of the check: the request must carry 8, and 108 would
        // show that the wrong field was read.
        table.pda_table_no = u"108"_qs;
        service()->lockTable(table, o.done());
    }} << "LockTable" << waiter + "  <TableNo>8</TableNo>\n"
                                                        << false;
    QTest::newRow("lockTable of a locked table unlocks it") << Operation{[](Outcome &o) {
        ResTableModel table;
        table.table_no = u"8"_qs;
        // This field alone turns the call into UnlockTable; the row above leaves it at its default
        // and gets LockTable. The value 5 itself is not sent.
        table.lock_waiter_id = 5;
        service()->lockTable(table, o.done());
    }} << "UnlockTable" << waiter + "  <TableNo>8</TableNo>\n"
                                                            << false;
}
} // namespace

class TestRegisterRequests : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every row supplies all four columns, though this test fetches only three of them.
    void sendsTheRequest_data() { addOperationRows(); }

    void sendsTheRequest()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, type);
        QFETCH(QByteArray, elements);
        verifySent(operation, type, elements);
    }

    // Shares the rows with sendsTheRequest(), so a new operation needs its passesFailure value set
    // correctly from the start.
    void failureIsPassedOnAsTheTableSays_data() { addOperationRows(); }

    void failureIsPassedOnAsTheTableSays()
    {
        QFETCH(Operation, operation);
        QFETCH(bool, passesFailure);
        // The expectation is passed explicitly because these operations differ in it from row to
        // row.
        verifyFailure(operation, passesFailure);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRegisterRequests)
#include "tst_registerrequests.moc"
