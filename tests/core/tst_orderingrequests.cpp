/*
 * Runs the ordering requests of ServiceControl against a scripted peer and checks both directions:
 * the exact bytes sent and the objects made from the reply. Each test starts logged in with a
 * running peer, queues the replies it needs, issues a request and waits with QTRY macros, because
 * requests and replies pass through the event loop. Replies carry plain text or base64 AMF
 * objects, which reach callbacks as texts or lists, or refill the table list in ModelLocator.
 * Tests that compare a whole request fix the clock, since a generated request id is made from the
 * time. The ModelLocator session is not reset between tests.
 */
#include "RequestFixture.h"
#include "ScriptedPeer.h"
#include "TestSupport.h"
#include "amf/AmfWriter.h"
#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ProductPackageModel.h"
#include "resmodel/ResRegisterModel.h"
#include "resmodel/ResTableModel.h"
#include "service/ServiceControl.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// A zero byte closes each request on the wire, so the expected bytes must include it. The size is
// given explicitly because a string literal would stop at that byte.
const QByteArray END(1, '\0');

// Encodes a record the way the peer's replies carry it: a dynamic AMF object, then base64, so that
// it can stand as text inside an XML element.
QByteArray payload(const Members &members)
{
    return AmfWriter::write(QVariant::fromValue(AmfObject::dynamicObject(members))).toBase64();
}

// The owner becomes the QObject parent, so deleting it releases the whole menu at once.
ProductModel *product(QObject *owner, int id, const QString &name, const QString &code,
                      double price)
{
    auto *record = new ProductModel(owner);
    record->id = id;
    record->name = name;
    record->code = code;
    record->price = price;
    return record;
}

// Without a group name the component is a fixed part of its package; with one it is an option of
// that group.
ProductPackageModel component(int id, int productId, double price, double quantity,
                              const QString &group = QString())
{
    ProductPackageModel package;
    package.id = id;
    package.product_id = productId;
    package.price = price;
    package.quantity = quantity;
    package.option_group_name = group;
    return package;
}

/// The menu of the order tests: 鱼 (11), and the package 套餐 (20, price 30) of the fixed
/// components 汤 (21, 10 × 1) and 饭 (22, 8 × 2) and the optional choice 面 (23).
void installMenu()
{
    // One owner holds all records and is handed over with them, so the locator has a single object
    // that stands for the lifetime of this menu.
    auto *owner = new QObject;
    ProductModel *package = product(owner, 20, QStringLiteral("套餐"), QStringLiteral("P020"), 30);
    package->is_package = true;
    package->product_packages = {component(1, 21, 10, 1), component(2, 22, 8, 2),
                                 component(3, 23, 5, 1, QStringLiteral("主食"))};
    const QList<ProductModel *> list = {
        product(owner, 11, QStringLiteral("鱼"), QStringLiteral("C011"), 12), package,
        product(owner, 21, QStringLiteral("汤"), QStringLiteral("C021"), 10),
        product(owner, 22, QStringLiteral("饭"), QStringLiteral("C022"), 8),
        product(owner, 23, QStringLiteral("面"), QStringLiteral("C023"), 5)};
    // The package names its components by product id only, so their names and codes must be found
    // through this index.
    QHash<int, ProductModel *> byId;
    for (ProductModel *record : list)
        byId.insert(record->id, record);
    ModelLocator::i()->setProducts(byId, list, owner);
}

// Sets no product code: the codes expected in the requests come from the installed menu, looked up
// by product id.
ProductBillItemModel *line(QObject *owner, int productId, const QString &name, double quantity,
                           double price, double origPrice)
{
    auto *item = new ProductBillItemModel(owner);
    item->product_id = productId;
    item->name = name;
    item->setQuantity(quantity);
    item->setPrice(price);
    item->setOrigPrice(origPrice);
    return item;
}

// Indents the children of an item so that the same element list can serve at two depths. The texts
// end with a line break, so split() yields an empty last piece; it is skipped, or a line of bare
// blanks would appear.
QByteArray itemElements(const QByteArray &indent, const QByteArray &children)
{
    QByteArray out;
    for (const QByteArray &child : children.split('\n')) {
        if (!child.isEmpty())
            out += indent + child + '\n';
    }
    return out;
}

} // namespace

class TestOrderingRequests : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The waiter number given here is the one expected in every Waiter element below.
        logIn(QStringLiteral("W07"));
        m_peer = std::make_unique<ScriptedPeer>();
        m_peer->serve();
    }

    void cleanup()
    {
        // Waits for open requests before the peer goes, so that a late reply does not run a
        // callback of a test that has already ended.
        QTRY_VERIFY(noRequestInFlight());
        m_peer.reset();
    }

    void purchaseSendsTheCartAsItStandsWhenConnected_data()
    {
        QTest::addColumn<QString>("requestId");
        QTest::addColumn<bool>("openTable");
        QTest::addColumn<double>("guests");
        QTest::addColumn<QByteArray>("header");
        // A null id asks for a generated one: 2026-03-01 18:05:09 is written as 260301180509. The
        // 4.0 guests are sent as 4, without a decimal point.
        QTest::newRow("fresh request number, 4 guests, table not opened")
            << QString() << false << 4.0
            << QByteArray("  <RequestId>260301180509</RequestId>\n"
                          "  <Waiter>W07</Waiter>\n"
                          "  <TableNo>A1</TableNo>\n"
                          "  <OpenTable>false</OpenTable>\n"
                          "  <GuestQuantity>4</GuestQuantity>\n");
        // A given id is sent as it is and the clock plays no part. The guest number may be a
        // fraction.
        QTest::newRow("caller's request id, table opened")
            << QStringLiteral("R-9") << true << 2.5
            << QByteArray("  <RequestId>R-9</RequestId>\n"
                          "  <Waiter>W07</Waiter>\n"
                          "  <TableNo>A1</TableNo>\n"
                          "  <OpenTable>true</OpenTable>\n"
                          "  <GuestQuantity>2.5</GuestQuantity>\n");
    }

    void purchaseSendsTheCartAsItStandsWhenConnected()
    {
        QFETCH(QString, requestId);
        QFETCH(bool, openTable);
        QFETCH(double, guests);
        QFETCH(QByteArray, header);
        FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(18, 5, 9)));
        installMenu();
        ToastRecorder toasts;
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        // Declared before the cart, so the cart is destroyed first and never holds lines that
        // their owner has already deleted.
        QObject owner;
        ArrayCollection cart;
        cart.addItem(line(&owner, 11, QStringLiteral("鱼"), 2, 12, 12.5));
        // The reply holds ItemIds twice; the first one counts, so the callback receives "I1,I2"
        // and not "x".
        m_peer->enqueue(ScriptedPeer::Answer::reply(
            "<PosResponse><ResultCode/><ItemIds>I1,I2</ItemIds><ItemIds>x</ItemIds>"
            "</PosResponse>"));
        QStringList results;
        // The cart is passed by pointer and must stay alive until the request is written, since it
        // is read only then. The empty braces leave out the failure callback.
        ServiceControl::i()->purchaseProducts(
            QStringLiteral("A1"), &cart, openTable, guests,
            [&results](const QString &ids) { results.append(ids); }, {}, requestId);

        // The document is written when the connection is made: these changes are in it.
        cart.objectAt<ProductBillItemModel>(0)->setQuantity(3);
        // Status, flag, method and note are set on the package alone. The expected document shows
        // which of them its components take over.
        ProductBillItemModel *package = line(&owner, 20, QStringLiteral("套餐"), 1, 30, 30);
        package->setSendStatus(ProductBillItemModel::TRANSFER_WAIT);
        package->flag = 10203;
        package->setMethod(QStringLiteral("M1"));
        package->setNote(QStringLiteral("少辣"));
        // The package is added after the call as well, so the request must contain a line that did
        // not exist in the cart when purchaseProducts was called.
        cart.addItem(package);
        QTRY_COMPARE(results.size(), 1);

        QCOMPARE(results.first(), QStringLiteral("I1,I2"));
        // The success message is translated through the same function the service uses, so the
        // check does not depend on the language.
        QCOMPARE(toasts.messages, QStringList{ServiceControl::t(QStringLiteral("点单已成功发送"))});
        QCOMPARE(completed.size(), 1);
        // The optional choice was made but is not sent.
        QCOMPARE(package->child_option_items.size(), 1);

        // Components take the send status, flag and note of the package, but not its method: M1
        // appears on the package while Method is empty here. TRANSFER_WAIT is written as 3.
        const QByteArray component = "<TasteDemand/>\n<Method/>\n<SendStatus>3</SendStatus>\n"
                                     "<Flag>10203</Flag>\n<Note>少辣</Note>\n";
        // The comparison covers every byte, so element order, indentation and empty elements are
        // part of what is checked. The fish has quantity 3, set after the call, and its untouched
        // fields show the defaults: send status 1 and flag 0.
        const QByteArray expected = "<PosRequest type=\"PurchaseProducts\" encoding=\"base64\">\n"
            + header + "  <ProductItem>\n"
            + itemElements("    ",
                           "<Name>鱼</Name>\n<ProductId>11</ProductId>\n"
                           "<ProductCode>C011</ProductCode>\n<Quantity>3</Quantity>\n"
                           "<Price>12</Price>\n<OrigPrice>12.5</OrigPrice>\n"
                           "<TasteDemand/>\n<Method/>\n<SendStatus>1</SendStatus>\n"
                           "<Flag>0</Flag>\n<Note/>\n")
            + "  </ProductItem>\n  <ProductItem>\n"
            + itemElements("    ",
                           "<Name>套餐</Name>\n<ProductId>20</ProductId>\n"
                           "<ProductCode>P020</ProductCode>\n<Quantity>1</Quantity>\n"
                           "<Price>30</Price>\n<OrigPrice>30</OrigPrice>\n"
                           "<TasteDemand/>\n<Method>M1</Method>\n"
                           "<SendStatus>3</SendStatus>\n<Flag>10203</Flag>\n"
                           "<Note>少辣</Note>\n")
            + "    <ChildProductItem>\n"
            + itemElements("      ",
                           "<Name>汤</Name>\n<ProductId>21</ProductId>\n"
                           "<ProductCode>C021</ProductCode>\n<Quantity>1</Quantity>\n"
                           "<Price>10</Price>\n<OrigPrice>10</OrigPrice>\n"
                               + component)
            + "    </ChildProductItem>\n    <ChildProductItem>\n"
            + itemElements("      ",
                           "<Name>饭</Name>\n<ProductId>22</ProductId>\n"
                           "<ProductCode>C022</ProductCode>\n<Quantity>2</Quantity>\n"
                           "<Price>8</Price>\n<OrigPrice>8</OrigPrice>\n"
                               + component)
            + "    </ChildProductItem>\n  </ProductItem>\n</PosRequest>" + END;
        // value(0) yields an empty array when nothing was received, so the check fails with a
        // readable difference instead of an out-of-range access.
        QCOMPARE(m_peer->requests().value(0), expected);
    }

    void purchaseOutcomes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QStringList>("failures");
        // An absent ResultCode counts as success, just like the empty one in the test above.
        QTest::newRow("success without ItemIds gives nothing")
            << QByteArray("<PosResponse/>") << QStringList{QString()} << QStringList{};
        // A filled ResultCode makes the reply a failure, and the callback gets the message text,
        // not the code.
        QTest::newRow("failure reply reaches the failure callback")
            << QByteArray(
                   "<R><ResultCode>E1</ResultCode><ResultMessage>台号不存在</ResultMessage></R>")
            << QStringList{} << QStringList{QStringLiteral("台号不存在")};
    }

    void purchaseOutcomes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, results);
        QFETCH(QStringList, failures);
        // An empty cart is not refused by the service; the request goes out and is answered.
        ArrayCollection cart;
        m_peer->enqueue(ScriptedPeer::Answer::reply(reply));
        QStringList gotResults;
        QStringList gotFailures;
        ServiceControl::i()->purchaseProducts(
            QStringLiteral("A1"), &cart, false, 1,
            [&gotResults](const QString &ids) { gotResults.append(ids); },
            [&gotFailures](const QString &text) { gotFailures.append(text); });
        // Waits for the request to end rather than for a callback, because each row expects just
        // one of the two. Checking both lists afterwards also catches a callback that should not
        // have run.
        QTRY_VERIFY(noRequestInFlight());
        QCOMPARE(gotResults, results);
        // A missing ItemIds must give a null text, which QCOMPARE alone would not tell from an
        // empty one.
        if (!results.isEmpty())
            QVERIFY(gotResults.first().isNull());
        QCOMPARE(gotFailures, failures);
    }

    void tableStatusSendsATrimmedNumber_data()
    {
        QTest::addColumn<QString>("tableNo");
        QTest::addColumn<QByteArray>("elements");
        QTest::newRow("no number") << QString() << QByteArray();
        // A number made of blanks counts as no number: the whole TableNo element is left out
        // rather than sent empty.
        QTest::newRow("blanks") << QStringLiteral("  \t ") << QByteArray();
        QTest::newRow("A1 among blanks")
            << QStringLiteral(" A1 ") << QByteArray("  <TableNo>A1</TableNo>\n");
    }

    void tableStatusSendsATrimmedNumber()
    {
        QFETCH(QString, tableNo);
        QFETCH(QByteArray, elements);
        FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(18, 5, 9)));
        m_peer->enqueue(ScriptedPeer::Answer::reply("<R/>"));
        int successes = 0;
        // The callbacks come before the table number, so a call for all tables can simply leave
        // the number out, as the next test does.
        ServiceControl::i()->refreshTableStatus([&successes] { ++successes; }, {}, tableNo);
        QTRY_COMPARE(successes, 1);
        QCOMPARE(m_peer->requests().value(0),
                 "<PosRequest type=\"TableStatus\" encoding=\"base64\">\n"
                 "  <RequestId>260301180509</RequestId>\n"
                     + elements + "</PosRequest>" + END);
    }

    void tableStatusRefillsTheSameTableList()
    {
        ModelLocator *session = ModelLocator::i();
        auto *tables = new ArrayCollection;
        auto *bound = new ResTableModel(tables);
        bound->table_no = QStringLiteral("A1");
        auto *other = new ResTableModel(tables);
        tables->addAll({QVariant::fromValue(bound), QVariant::fromValue(other)});
        session->setResTables(tables);
        session->setCurrentTable(bound);
        // The unbound record is watched to see it deleted, while the bound one must survive the
        // same refill.
        const QPointer<ResTableModel> gone(other);

        // The spies are attached after the list is filled and installed, so they count the signals
        // of the refill alone.
        QSignalSpy reset(tables, &ArrayCollection::collectionReset);
        QSignalSpy added(tables, &ArrayCollection::itemsAdded);
        QSignalSpy replaced(session, &ModelLocator::resTablesChanged);
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        // The request asks for A1 but the reply holds B2 and B3. The second table carries two
        // register ids in one text, separated by a comma.
        m_peer->enqueue(ScriptedPeer::Answer::reply(
            "<R><Table>"
            + payload(
                {{QStringLiteral("id"), 5}, {QStringLiteral("table_no"), QStringLiteral("B2")}})
            + "</Table><Table>"
            + payload({{QStringLiteral("id"), 6},
                       {QStringLiteral("table_no"), QStringLiteral("B3")},
                       {QStringLiteral("res_register_id"), QStringLiteral("R1,R2")}})
            + "</Table></R>"));
        int successes = 0;
        ServiceControl::i()->refreshTableStatus([&successes] { ++successes; }, {},
                                                QStringLiteral("A1"));
        QTRY_COMPARE(successes, 1);

        // The list object stays the same and only its content changes, so code that holds the
        // pointer need not fetch it again and resTablesChanged is not sent.
        QCOMPARE(session->resTables(), tables);
        QCOMPARE(replaced.size(), 0);
        // The refill is announced as one reset followed by one insertion carrying 0 and 2 for the
        // two new tables, not as one signal for each record.
        QCOMPARE(reset.size(), 1);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().at(0).value<qsizetype>(), qsizetype(0));
        QCOMPARE(added.first().at(1).value<qsizetype>(), qsizetype(2));
        QCOMPARE(completed.size(), 1);
        // Exactly the reply's tables, whichever number was asked for.
        const QList<ResTableModel *> now = tables->objects<ResTableModel>();
        QCOMPARE(now.size(), 2);
        QCOMPARE(now.at(0)->table_no, QStringLiteral("B2"));
        QCOMPARE(now.at(1)->id, 6);
        QCOMPARE(now.at(1)->first_register_id(), QStringLiteral("R1"));
        // The new records belong to the list, so they are released with it.
        QCOMPARE(now.at(0)->parent(), tables);
        // The replaced records go; the bound table stays usable.
        QTRY_VERIFY(gone.isNull());
        // The current table is no longer in the list, yet its pointer and its data must stay valid
        // until another table is bound.
        QCOMPARE(session->currentTable(), bound);
        QCOMPARE(bound->table_no, QStringLiteral("A1"));

        // A successful reply without any Table element is a valid answer meaning no tables; the
        // old records must not remain.
        m_peer->enqueue(ScriptedPeer::Answer::reply("<R><ResultCode/></R>"));
        ServiceControl::i()->refreshTableStatus([&successes] { ++successes; });
        QTRY_COMPARE(successes, 2);
        QVERIFY(tables->isEmpty());
        // The session outlives this test, so the table is unbound here and not kept for the tests
        // that follow.
        session->setCurrentTable(nullptr);
    }

    void tableDetailGivesTheRegistersOfTheTable()
    {
        FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(18, 5, 9)));
        // The bill lines are AMF objects nested in the register's own object, so they travel
        // inside one base64 text. The first line has no price on purpose.
        const QVariantList lines = {
            QVariant::fromValue(AmfObject::dynamicObject(
                {{QStringLiteral("id"), QStringLiteral("L1")}, {QStringLiteral("quantity"), 2}})),
            QVariant::fromValue(
                AmfObject::dynamicObject({{QStringLiteral("id"), QStringLiteral("L2")},
                                          {QStringLiteral("quantity"), 1},
                                          {QStringLiteral("price"), 3.5}}))};
        // The foreign element between the two registers must be skipped without ending the list.
        m_peer->enqueue(ScriptedPeer::Answer::reply(
            "<R><ResRegister>"
            + payload({{QStringLiteral("id"), QStringLiteral("R1")},
                       {QStringLiteral("guest_quantity"), 4},
                       {QStringLiteral("product_bill_items"), lines}})
            + "</ResRegister><Other>x</Other><ResRegister>"
            + payload({{QStringLiteral("id"), QStringLiteral("R2")}}) + "</ResRegister></R>"));
        // The callback receives ownership of the list. It is moved into this variable because the
        // callback's own argument is destroyed when it returns.
        std::unique_ptr<ArrayCollection> registers;
        ServiceControl::i()->getTableDetail(
            QStringLiteral("A1"),
            [&registers](std::unique_ptr<ArrayCollection> list) { registers = std::move(list); });
        QTRY_VERIFY(registers);

        QCOMPARE(m_peer->requests().value(0),
                 "<PosRequest type=\"TableDetail\" encoding=\"base64\">\n"
                 "  <RequestId>260301180509</RequestId>\n"
                 "  <TableNo>A1</TableNo>\n"
                 "</PosRequest>"
                     + END);
        const QList<ResRegisterModel *> found = registers->objects<ResRegisterModel>();
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0)->id, QStringLiteral("R1"));
        QCOMPARE(found.at(0)->guest_quantity, 4);
        // The registers are children of the list they arrive in, so they live only as long as
        // registers does.
        QCOMPARE(found.at(0)->parent(), registers.get());
        QCOMPARE(found.at(0)->product_bill_items.size(), 2);
        QCOMPARE(found.at(0)->product_bill_items.at(1)->price, 3.5);
        // The line without a price adds nothing to the total: 2 × 0 + 1 × 3.5 = 3.5.
        QCOMPARE(found.at(0)->getTotalPrice(), 3.5);
        QCOMPARE(found.at(1)->id, QStringLiteral("R2"));
        // A register sent without bill lines still has a list, an empty one.
        QVERIFY(found.at(1)->product_bill_items.isEmpty());
    }

    void repliesWithoutChildrenGiveEmptyLists()
    {
        // Both replies are queued up front and used in order. The second request starts only after
        // the first has been answered, so each gets the reply meant for it.
        m_peer->enqueue(ScriptedPeer::Answer::reply("<R><ResultCode></ResultCode></R>"));
        m_peer->enqueue(ScriptedPeer::Answer::reply("<R/>"));
        std::unique_ptr<ArrayCollection> registers;
        std::unique_ptr<ArrayCollection> soldOut;
        ServiceControl::i()->getTableDetail(
            QStringLiteral("A1"),
            [&registers](std::unique_ptr<ArrayCollection> list) { registers = std::move(list); });
        QTRY_VERIFY(registers);
        ServiceControl::i()->getSyncSoldOutProducts(
            [&soldOut](std::unique_ptr<ArrayCollection> list) { soldOut = std::move(list); });
        QTRY_VERIFY(soldOut);
        // The callback gets an empty list and not a null pointer, so receivers can use it without
        // a check.
        QVERIFY(registers->isEmpty());
        QVERIFY(soldOut->isEmpty());
    }

    void soldOutProductsAreTheIdTexts()
    {
        FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(18, 5, 9)));
        // Only the ProductId elements count, in the order of the reply; the note between them is
        // ignored.
        m_peer->enqueue(ScriptedPeer::Answer::reply(
            "<R><ProductId>11</ProductId><Note>x</Note><ProductId>-3</ProductId></R>"));
        std::unique_ptr<ArrayCollection> soldOut;
        ServiceControl::i()->getSyncSoldOutProducts(
            [&soldOut](std::unique_ptr<ArrayCollection> list) { soldOut = std::move(list); });
        QTRY_VERIFY(soldOut);
        QCOMPARE(m_peer->requests().value(0),
                 "<PosRequest type=\"SyncSoldOutProducts\" encoding=\"base64\">\n"
                 "  <RequestId>260301180509</RequestId>\n"
                 "</PosRequest>"
                     + END);
        // The ids are handed on as texts, not as numbers or product records, and none of them
        // needs a product in the menu. The minus sign is kept.
        QCOMPARE(soldOut->toArray(), (QVariantList{QStringLiteral("11"), QStringLiteral("-3")}));
    }

    void reversalAnnouncesCompletionWithoutCallback()
    {
        FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(18, 5, 9)));
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        m_peer->enqueue(ScriptedPeer::Answer::reply("<R><Whatever>1</Whatever></R>"));
        // Created on the heap so that it can be deleted while the request is still waiting for its
        // connection. Unlike the cart of a purchase, the line is read during the call.
        auto *item = new ProductBillItemModel;
        item->id = QStringLiteral("L&1");
        ServiceControl::i()->reverseProductItem(QStringLiteral("A1"), item, 0.5, QString());
        // The bill may be dropped before the connection is made.
        delete item;
        // Without a callback, the completed signal is what shows that the reply has arrived.
        QTRY_COMPARE(completed.size(), 1);
        // The & in the line id is escaped in the XML, and the null reason is sent as an empty
        // element instead of being left out.
        QCOMPARE(m_peer->requests().value(0),
                 "<PosRequest type=\"ReverseProduct\" encoding=\"base64\">\n"
                 "  <RequestId>260301180509</RequestId>\n"
                 "  <Waiter>W07</Waiter>\n"
                 "  <TableNo>A1</TableNo>\n"
                 "  <ProductBillItemId>L&amp;1</ProductBillItemId>\n"
                 "  <ReverseQuantity>0.5</ReverseQuantity>\n"
                 "  <Reason/>\n"
                 "</PosRequest>"
                     + END);

        m_peer->enqueue(ScriptedPeer::Answer::reply("<R/>"));
        ProductBillItemModel kept;
        kept.id = QStringLiteral("L2");
        int reversed = 0;
        ServiceControl::i()->reverseProductItem(
            QStringLiteral("A1"), &kept, 1, QStringLiteral("上错菜"), [&reversed] { ++reversed; });
        QTRY_COMPARE(reversed, 1);
        // The spy keeps counting from the first reversal: 1 + 1 = 2, so the signal is sent with a
        // callback as well.
        QCOMPARE(completed.size(), 2);
        // Requests are numbered from 0, so this is the second one. Only the reason is new in it;
        // the full layout was compared above.
        QVERIFY(m_peer->document(1).contains(QStringLiteral("<Reason>上错菜</Reason>")));
    }

private:
    // Replaced by a new peer before each test, so queued replies and recorded requests start empty
    // and value(0) is the test's own first request.
    std::unique_ptr<ScriptedPeer> m_peer;
};

QTEST_GUILESS_MAIN(TestOrderingRequests)
#include "tst_orderingrequests.moc"
