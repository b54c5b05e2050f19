// The whole order flow of the tablet through the core, against the reference server with the
// demo restaurant on 127.0.0.1: login, catalogue, sold-out dishes, table status, an order with
// a package and tastes, the bill, a reversal, the bill again, and a server restart after which
// everything is still there. The steps run in order and build on each other; a step whose
// earlier step failed reports its own failure instead of using what is missing.

#include "../posd/PosdTestServer.h"
#include "SoldOutCommand.h"
#include "TempAppFolders.h"
#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "manager/StaticManager.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "object/ShopCart.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/ResRegisterModel.h"
#include "resmodel/ResTableModel.h"
#include "service/ServiceControl.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextStream>

namespace {
// In milliseconds. It is an upper bound: the waits below end as soon as their condition holds, so
// a long limit costs time only when a reply fails to come.
constexpr int replyTimeout = 15000;

// Searches the session's tables as they are at the moment of the call, so call it again after a
// refresh instead of keeping the pointer.
ResTableModel *tableOf(const QString &tableNo)
{
    for (ResTableModel *table : ModelLocator::i()->resTables()->objects<ResTableModel>()) {
        if (table->table_no == tableNo)
            return table;
    }
    return nullptr;
}

// Accepts a null bill, so the result of bill() can be passed straight in and one check of the
// returned line covers both a missing bill and a missing line.
ProductBillItemModel *lineOf(const ResRegisterModel *bill, const QString &id)
{
    if (!bill)
        return nullptr;
    for (ProductBillItemModel *line : bill->product_bill_items) {
        if (line->id == id)
            return line;
    }
    return nullptr;
}
} // namespace

// Qt Test runs the slots in the order they are declared, and they hand results on through the
// members and the session singletons. The catalogue must be loaded before products can be ordered,
// the order stores the line ids, loadBill() stores the bill, and the reversal takes its line from
// that stored bill. Moving a slot, or running one alone, breaks this chain.
class TestOrderFlow : public QObject
{
    Q_OBJECT

    TempAppFolders m_folders;
    PosdTest::DemoServer m_server;
    ToastRecorder m_toasts;
    // The ids the server gave the ordered lines, in cart order: fried rice first, then the
    // package.
    QStringList m_itemIds;
    QString m_friedRiceId; ///< the line reversed
    // Holds the last list loaded. Pointers from bill() and lineOf() are taken from it, so fetch
    // them again after every loadBill().
    std::unique_ptr<ArrayCollection> m_registers;

    // Reads the port from the running server, so it must come after the start, and again after a
    // restart.
    void pointClientAtServer() { AppConfig::i()->port = m_server->port(); }

    /// Whether the waiter is logged in before the time limit.
    [[nodiscard]] bool login(const QString &waiter, const QString &password)
    {
        bool loggedIn = false;
        ServiceControl::i()->doLogin(waiter, password, [&loggedIn] { loggedIn = true; });
        // qWaitFor keeps the event loop running, which lets the reply arrive. No failure callback
        // is given, so a refused login shows as false once the limit has passed.
        return QTest::qWaitFor([&loggedIn] { return loggedIn; }, replyTimeout);
    }

    /// The registers of the table, kept in m_registers; whether they came in time.
    [[nodiscard]] bool loadBill(const QString &tableNo)
    {
        bool loaded = false;
        ServiceControl::i()->getTableDetail(tableNo,
                                            [this, &loaded](std::unique_ptr<ArrayCollection> list) {
                                                // The callback receives ownership of the list and
                                                // passes it on to the member, replacing the previous
                                                // list. The flag is set afterwards, so true means
                                                // that the new list is in place; after a timeout the
                                                // member still holds the old one.
                                                m_registers = std::move(list);
                                                loaded = true;
                                            });
        return QTest::qWaitFor([&loaded] { return loaded; }, replyTimeout);
    }

    /// The first register of the last bill loaded; nullptr when none was.
    ResRegisterModel *bill() const
    {
        return m_registers ? m_registers->objectAt<ResRegisterModel>(0) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        pointClientAtServer();
    }

    // The refused login comes first, because the check that there is no user yet can hold only
    // before a login has succeeded.
    void loginMakesTheWaiterTheUser()
    {
        bool refused = false;
        QString failure;
        ServiceControl::i()->doLogin(
            QStringLiteral("001"), QStringLiteral("4321"), [] {},
            [&](const QString &text) {
                refused = true;
                failure = text;
            });
        QTRY_VERIFY_WITH_TIMEOUT(refused, replyTimeout);
        QCOMPARE(failure, QStringLiteral("用户名或密码不正确"));
        QVERIFY(!m_toasts.messages.isEmpty());
        // The refusal arrives twice, in the failure callback and as a toast, with the same text.
        QCOMPARE(m_toasts.messages.last(), failure);
        QVERIFY(!ModelLocator::i()->user());

        QVERIFY(login(QStringLiteral("001"), QStringLiteral("1234")));
        const ResWaiterModel *user = ModelLocator::i()->user();
        QVERIFY(user);
        QCOMPARE(user->waiter_code, QStringLiteral("001"));
        QCOMPARE(user->name, QStringLiteral("张伟"));
        // The reversal later depends on this right: 001 has it and 002 does not.
        QVERIFY(user->canCancelItem());
    }

    void catalogueFillsTheSessionState()
    {
        bool loaded = false;
        ServiceControl::i()->initCache([&loaded] { loaded = true; });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, replyTimeout);

        const ModelLocator *session = ModelLocator::i();
        QVERIFY(session->pos());
        QCOMPARE(session->pos()->name, QStringLiteral("福满楼中餐厅"));
        QCOMPARE(session->productsList().size(), 102);
        QCOMPARE(session->resTables()->length(), 30);
        // The two lists are expected to be of equal length, whatever that length is.
        QCOMPARE(session->handTableNos()->length(), session->handNos()->length());
        // The list of discount reasons starts with an empty entry.
        QCOMPARE(session->discountReasons()->valueAt<QString>(0), QString(""));
        QCOMPARE(session->resReverseReasons()->length(), 5);
        const ProductModel *chicken = StaticManager::getProduct(2101);
        QVERIFY(chicken);
        QCOMPARE(chicken->_full_pinyin_name, QStringLiteral("GONGBAOJIDING"));
        QCOMPARE(chicken->_short_pinyin_name, QStringLiteral("GBJD"));
        // Compares each product with the one before it, hence the start at 1. Equal codes are
        // allowed; a falling code is not.
        for (qsizetype i = 1; i < session->productsList().size(); ++i)
            QVERIFY(session->productsList().at(i - 1)->code <= session->productsList().at(i)->code);
    }

    void soldOutDishesComeFromTheKitchenList()
    {
        QString log;
        QTextStream out(&log);
        // Marks dish 3101 directly in the server's database, as the kitchen would, without going
        // through the client. Normal output and errors both go into the one string.
        QCOMPARE(SoldOutCommand::run(m_server->server().database(),
                                     {QStringLiteral("add"), QStringLiteral("3101")}, out, out),
                 0);
        QStringList ids;
        bool loaded = false;
        ServiceControl::i()->getSyncSoldOutProducts([&](std::unique_ptr<ArrayCollection> list) {
            for (const QVariant &id : *list)
                ids << id.toString();
            loaded = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, replyTimeout);
        // Exactly this one dish. The order test relies on 3101 being sold out, and the restart
        // test expects the same list again.
        QCOMPARE(ids, QStringList{QStringLiteral("3101")});
    }

    void tableStatusRefillsTheTables()
    {
        // Taken before the refresh, to show that the collection is refilled in place: code that
        // holds this pointer sees the new status without fetching it again.
        ArrayCollection *tables = ModelLocator::i()->resTables();
        bool refreshed = false;
        ServiceControl::i()->refreshTableStatus([&refreshed] { refreshed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(refreshed, replyTimeout);
        QCOMPARE(ModelLocator::i()->resTables(), tables);
        QCOMPARE(tables->length(), 30);
        QVERIFY(tableOf(QStringLiteral("A05")));
        // A05 has to be free here, since the order below opens its bill there.
        QVERIFY(tableOf(QStringLiteral("A05"))->isVacancy());
        QVERIFY(tableOf(QStringLiteral("A03")));
        QVERIFY(!tableOf(QStringLiteral("A03"))->first_register_id().isEmpty());
    }

    void orderWithAPackageAndTastes()
    {
        // As the menu, the product detail and the taste picker build the lines.
        ShopCart *cart = ModelLocator::i()->shopCart();
        // The cart belongs to the session, so anything left in it would change the totals checked
        // below.
        cart->clear();
        auto *friedRice = new ProductBillItemModel;
        friedRice->setProduct(StaticManager::getProduct(5102), 0);
        friedRice->setQuantity(1);
        friedRice->setMethod(QStringLiteral("M11,M12"));
        friedRice->setTasteDemand(QStringLiteral("T03"));
        friedRice->setSendStatus(ProductBillItemModel::TRANSFER_WAIT);
        // Comes after the product, methods and taste are set, since the price is worked out from
        // them: 28 + 2 + 8 = 38. It is the price of one portion; the quantity enters in the total.
        friedRice->resetBillItemPrice();
        QCOMPARE(friedRice->price, 28.0 + 2 + 8);
        cart->addToCartForMenu(friedRice);
        auto *package = new ProductBillItemModel;
        package->setProduct(StaticManager::getProduct(7003), 0);
        package->setQuantity(1);
        package->setNote(QStringLiteral("先上凉菜"));
        cart->addToCartForMenu(package);
        // One rice at 38 and the package at 168 make 206; with two portions of rice, below, it is
        // 76 + 168 = 244.
        QCOMPARE(cart->totalMoney(), 38.0 + 168);
        // The stepper of the cart screen changes the line in place; the total follows.
        friedRice->setQuantity(2);
        QCOMPARE(cart->totalMoney(), 2 * 38.0 + 168);

        // A dish the kitchen marked sold out is refused; nothing is booked.
        auto *bass = new ProductBillItemModel(this);
        // 3101 is the dish that the sold-out test marked.
        bass->setProduct(StaticManager::getProduct(3101), 0);
        bass->setQuantity(1);
        // A separate collection keeps the refused dish out of the cart, which is then sent
        // unchanged.
        ArrayCollection soldOutOrder;
        soldOutOrder.addItem(bass);
        QString refusal;
        // The success callback does nothing; the wait ends when the failure callback delivers a
        // text.
        ServiceControl::i()->purchaseProducts(
            QStringLiteral("A05"), &soldOutOrder, true, 3, [](const QString &) {},
            [&refusal](const QString &text) { refusal = text; });
        QTRY_VERIFY_WITH_TIMEOUT(!refusal.isEmpty(), replyTimeout);
        QVERIFY2(refusal.contains(QStringLiteral("已沽清")), qPrintable(refusal));

        QString itemIds;
        // The 3 is the number of guests, which the bill must show again.
        ServiceControl::i()->purchaseProducts(QStringLiteral("A05"), cart->purchasedBillItems(),
                                              true, 3,
                                              [&itemIds](const QString &ids) { itemIds = ids; });
        QTRY_VERIFY_WITH_TIMEOUT(!itemIds.isEmpty(), replyTimeout);
        QVERIFY(!m_toasts.messages.isEmpty());
        QCOMPARE(m_toasts.messages.last(), QStringLiteral("点单已成功发送"));
        // The reply joins the ids with commas. There are two, one for each cart line: the
        // components of the package are not among them, though they appear as lines on the bill.
        m_itemIds = itemIds.split(QLatin1Char(','));
        QCOMPARE(m_itemIds.size(), 2);
        m_friedRiceId = m_itemIds.first();
        cart->clear();
    }

    void billShowsTheOrder()
    {
        // Stops here when the order failed, since the ids used below would be missing.
        QCOMPARE(m_itemIds.size(), 2); // the order went through
        QVERIFY(loadBill(QStringLiteral("A05")));
        // A single register: the refused order of the sold-out dish left none behind.
        QCOMPARE(m_registers->length(), 1);
        const ResRegisterModel *register_ = bill();
        QVERIFY(register_);
        QCOMPARE(register_->guest_quantity, 3);
        QCOMPARE(register_->tableNo(), QStringLiteral("A05"));
        // Two lines and the package's five components.
        QCOMPARE(register_->product_bill_items.size(), 7);

        const ProductBillItemModel *rice = lineOf(register_, m_friedRiceId);
        QVERIFY(rice);
        QCOMPARE(rice->name, QStringLiteral("扬州炒饭"));
        QCOMPARE(rice->quantity, 2.0);
        QCOMPARE(rice->price, 38.0);
        QCOMPARE(rice->method, QStringLiteral("M11,M12"));
        QCOMPARE(rice->taste_demand, QStringLiteral("T03"));
        QCOMPARE(rice->send_status, ProductBillItemModel::TRANSFER_WAIT);

        // Components are found through the id of the package line, the second id of the order.
        const QList<ProductBillItemModel *> components =
            register_->getPackageChildren(m_itemIds.at(1));
        QCOMPARE(components.size(), 5);
        for (const ProductBillItemModel *component : components) {
            // The note written on the package reaches each component. Their price is 0, so the 168
            // of the package is counted once.
            QCOMPARE(component->note, QStringLiteral("先上凉菜"));
            QCOMPARE(component->price, 0.0);
        }
        // 76 + 168 = 244, the same total the cart showed. Without a discount, the price to pay
        // equals what was consumed.
        QCOMPARE(register_->total_consume, 2 * 38.0 + 168);
        QCOMPARE(register_->getTotalPrice(), register_->total_consume);
        QCOMPARE(register_->getTotalDiscount(), 0.0);
    }

    void reversalNeedsTheRightAndCancelsTheQuantity()
    {
        // Comes from the bill that the previous test loaded. The same line serves both attempts,
        // because the refused one must not change anything.
        ProductBillItemModel *rice = lineOf(bill(), m_friedRiceId);
        QVERIFY(rice);

        // 002 lacks the cancel-item right: the server refuses, and the reversal, which takes
        // no failure callback, reports it in the toast and the announcement only.
        QVERIFY(login(QStringLiteral("002"), QStringLiteral("5678")));
        // Created after the login, so that it counts signals from the reversal onwards; the same
        // holds for the second spy.
        QSignalSpy failures(ServiceControl::i(), &ServiceControl::failed);
        bool reversed = false;
        ServiceControl::i()->reverseProductItem(QStringLiteral("A05"), rice, 1,
                                                QStringLiteral("客人退菜"),
                                                [&reversed] { reversed = true; });
        QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, replyTimeout);
        QCOMPARE(failures.first().first().value<ServiceEvent>().data,
                 QStringLiteral("没有退单权限"));
        // A refusal must not run the success callback. The flag is then still false for the second
        // attempt, which waits on it.
        QVERIFY(!reversed);

        QVERIFY(login(QStringLiteral("001"), QStringLiteral("1234")));
        QSignalSpy completions(ServiceControl::i(), &ServiceControl::completed);
        // Takes back one of the two portions, this time as the waiter who has the right.
        ServiceControl::i()->reverseProductItem(QStringLiteral("A05"), rice, 1,
                                                QStringLiteral("客人退菜"),
                                                [&reversed] { reversed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(reversed, replyTimeout);
        QCOMPARE(completions.size(), 1);
    }

    void billAgainShowsTheReversal()
    {
        QVERIFY(bill()); // the bill was shown before
        // Read before loadBill() replaces the stored bill; afterwards the old total is gone.
        const double before = bill()->getTotalPrice();
        QVERIFY(loadBill(QStringLiteral("A05")));
        const ResRegisterModel *register_ = bill();
        QVERIFY(register_);
        const ProductBillItemModel *rice = lineOf(register_, m_friedRiceId);
        QVERIFY(rice);
        // The original line drops from 2 to 1 and stays unmarked, since one portion is still to be
        // paid.
        QCOMPARE(rice->quantity, 1.0);
        QVERIFY(!rice->is_reversed);
        // The reversal itself is a negative line, marked reversed so no total counts it.
        int reversals = 0;
        for (const ProductBillItemModel *line : register_->product_bill_items) {
            if (line->quantity < 0) {
                ++reversals;
                QVERIFY(line->is_reversed);
                QCOMPARE(line->quantity, -1.0);
                QCOMPARE(line->note, QStringLiteral("客人退菜"));
            }
        }
        QCOMPARE(reversals, 1);
        // One portion less: 244 - 38 = 206.
        QCOMPARE(register_->getTotalPrice(), before - 38);
    }

    void restartKeepsEverything()
    {
        QVERIFY(bill());
        QList<std::pair<QString, double>> lines;
        // Ids and quantities are copied as plain values, because loading the bill again replaces
        // the models. The negative reversal line is among them.
        for (const ProductBillItemModel *line : bill()->product_bill_items)
            lines.append({line->id, line->quantity});

        m_server->restart();
        // The client is pointed at the restarted server and logs in anew before it asks for
        // anything.
        pointClientAtServer();
        QVERIFY(login(QStringLiteral("001"), QStringLiteral("1234")));
        QVERIFY(loadBill(QStringLiteral("A05")));
        QCOMPARE(m_registers->length(), 1);
        QVERIFY(bill());
        QList<std::pair<QString, double>> after;
        for (const ProductBillItemModel *line : bill()->product_bill_items)
            after.append({line->id, line->quantity});
        // Compares the order of the lines as well as their ids and quantities.
        QCOMPARE(after, lines);

        QStringList ids;
        bool loaded = false;
        ServiceControl::i()->getSyncSoldOutProducts([&](std::unique_ptr<ArrayCollection> list) {
            for (const QVariant &id : *list)
                ids << id.toString();
            loaded = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, replyTimeout);
        // The sold-out mark was written to the database, so it too must outlast the restart.
        QCOMPARE(ids, QStringList{QStringLiteral("3101")});
    }
};

// Runs under a QCoreApplication: the order flow is tested through the core, without windows or a
// display.
QTEST_GUILESS_MAIN(TestOrderFlow)
#include "tst_orderflow.moc"
