// The tablet's own requests (ServiceControl) against the server: a table's evening from the
// login to the settlement, the two sides agreeing on every total.

#include "PosdRegisters.h"
#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "manager/StaticManager.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/CheckOutTableObject.h"
#include "resmodel/ResRegisterModel.h"
#include "service/ServiceControl.h"

#include <QTest>

using namespace PosdTest;

namespace {
/// What the callbacks of one request saw.
struct Calls
{
    // A request counts as ended by either route, so a test can wait for the answer first and then
    // check which of the two it was.
    int done = 0;
    QStringList failures;

    // Both callbacks capture this, so a Calls object must stay where it is and outlive its
    // request. The test keeps each one as a local until it returns.
    ServiceControl::Callback onDone()
    {
        return [this] { ++done; };
    }
    ServiceControl::Failure onFailure()
    {
        return [this](const QString &text) { failures.append(text); };
    }
    bool ended() const { return done + failures.size() > 0; }
};

// Turns the asynchronous request into a blocking one by running the event loop until an answer
// comes, for at most ten seconds. A failure and a missing answer both return null, so callers
// check the result before using it.
std::unique_ptr<ResRegisterModel> detail(const QString &registerId)
{
    std::unique_ptr<ResRegisterModel> result;
    bool ended = false;
    ServiceControl::i()->getRegisterDetail(
        registerId,
        [&](std::unique_ptr<ResRegisterModel> record) {
            result = std::move(record);
            ended = true;
        },
        [&](const QString &) { ended = true; });
    if (!QTest::qWaitFor([&] { return ended; }, 10000))
        qWarning("RegisterDetail %s got no answer", qPrintable(registerId));
    return result;
}

// The line belongs to owner, which deletes it. The product is looked up by id, so the catalogue
// has to be loaded before this is called.
ProductBillItemModel *line(QObject *owner, int productId, double quantity)
{
    auto *item = new ProductBillItemModel(owner);
    item->setProduct(StaticManager::getProduct(productId));
    item->setQuantity(quantity);
    return item;
}
} // namespace

class TestClientFlow : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    // The user is kept in the shared ModelLocator, which outlives a single test, so a login would
    // otherwise carry over into the next one.
    void cleanup() { ModelLocator::i()->clearUser(); }

    void aTableFromOpeningToSettlement()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // The port is known only once the server has started, and the client must have it before
        // its first request.
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        AppConfig::i()->port = server.port();
        ToastRecorder toasts;
        ServiceControl *service = ServiceControl::i();

        Calls login;
        service->doLogin(QStringLiteral("001"), QStringLiteral("1234"), login.onDone(),
                         login.onFailure());
        QTRY_VERIFY(login.ended());
        QCOMPARE(login.done, 1);
        Calls catalogue;
        service->initCache(catalogue.onDone());
        QTRY_COMPARE(catalogue.done, 1);

        Calls opened;
        service->doRegister(QStringLiteral("A01"), 4, 1, QStringLiteral("靠窗"), opened.onDone());
        QTRY_COMPARE(opened.done, 1);
        // The callback of doRegister carries no register id, so it is read from the server by
        // table.
        const QString reg = registersOnTable(server, QStringLiteral("A01"));
        QVERIFY(!reg.isEmpty());

        // A dish and a package, as the tablet's cart sends them.
        QObject owner;
        // Declared after owner and so destroyed before it: the cart never outlives the lines it
        // refers to.
        ArrayCollection cart;
        cart.addItem(line(&owner, 2101, 2));
        cart.addItem(line(&owner, 7003, 1));
        QString ids;
        // The callback delivers the ids of the new lines as one comma-separated string, which also
        // serves as the sign that the answer has come.
        service->purchaseProducts(QStringLiteral("A01"), &cart, true, 4,
                                  [&ids](const QString &itemIds) { ids = itemIds; });
        QTRY_VERIFY(!ids.isEmpty());
        std::unique_ptr<ResRegisterModel> bill = detail(reg);
        QVERIFY(bill);
        // Two cart lines become seven on the bill, yet the total is just 2 × 38 + 168 = 244. The
        // tablet's own sum and the server's total_consume must both come to that.
        QCOMPARE(bill->product_bill_items.size(), 2 + 5);
        QCOMPARE(bill->getTotalPrice(), 2 * 38 + 168.0);
        QCOMPARE(bill->total_consume, bill->getTotalPrice());

        Calls moved;
        service->moveRegister(reg, QStringLiteral("A02"), moved.onDone());
        QTRY_COMPARE(moved.done, 1);
        // The register keeps its id when it moves, so reg stays valid for all later steps while
        // the table to look at is now A02.
        QCOMPARE(registersOnTable(server, QStringLiteral("A02")), reg);

        // The dish was put into the cart first, so its id is the first in the list.
        const QString dish = ids.split(QLatin1Char(',')).first();
        Calls split;
        service->splitBillItems(reg, {dish}, {1.0}, split.onDone(), split.onFailure());
        QTRY_VERIFY(split.ended());
        QCOMPARE(split.failures, QStringList());
        // The split before this took 1 of the 2 portions away, so the line holds 1. Asking for 5
        // is refused, and the message names both numbers.
        Calls tooMuch;
        service->splitBillItems(reg, {dish}, {5.0}, tooMuch.onDone(), tooMuch.onFailure());
        QTRY_VERIFY(tooMuch.ended());
        QCOMPARE(
            tooMuch.failures,
            QStringList(QStringLiteral("拆分数量必须大于 0 且小于原数量 (宫保鸡丁 共 1，拆分 5)")));

        Calls discounted;
        service->discountRegister(reg, 90, 0, discounted.onDone(), discounted.onFailure());
        QTRY_VERIFY(discounted.ended());
        QCOMPARE(discounted.done, 1);
        bill = detail(reg);
        QVERIFY(bill);
        // At 90 percent the dish drops from 38 to 34.2, while the 168 stays whole: 68.4 + 168 =
        // 236.4 instead of 244.
        QCOMPARE(bill->getTotalPrice(), 2 * 34.2 + 168);
        QCOMPARE(bill->total_consume, bill->getTotalPrice());

        std::optional<CheckOutTableObject> checkOut = CheckOutTableObject::create();
        QVERIFY(checkOut);
        checkOut->registerId = reg;
        // Taken from the bill as read after the discount, so the amount paid is 236.4.
        checkOut->money = bill->getTotalPrice();
        checkOut->paymentMethodId = QStringLiteral("1");
        Calls settled;
        service->checkOutTable(*checkOut, settled.onDone(), settled.onFailure());
        QTRY_VERIFY(settled.ended());
        QCOMPARE(settled.failures, QStringList());
        bill = detail(reg);
        QVERIFY(bill);
        QVERIFY(bill->getUnbalancedBillItems().isEmpty());
        QVERIFY(bill->check_out_time.isValid());
        QCOMPARE(registersOnTable(server, QStringLiteral("A02")), QString());

        // The same check-out sent again is answered; a new one of the settled bill is refused.
        Calls again;
        service->checkOutTable(*checkOut, again.onDone(), again.onFailure());
        QTRY_VERIFY(again.ended());
        QCOMPARE(again.done, 1);
        // The clock is set five seconds on before another check-out is created. For the same bill
        // and sum, that one is refused where the repeated object was answered.
        FixedClock later(QDateTime::currentDateTime().addSecs(5));
        std::optional<CheckOutTableObject> another = CheckOutTableObject::create();
        another->registerId = reg;
        another->money = checkOut->money;
        another->paymentMethodId = QStringLiteral("1");
        Calls refused;
        service->checkOutTable(*another, refused.onDone(), refused.onFailure());
        QTRY_VERIFY(refused.ended());
        QCOMPARE(refused.failures, QStringList(QStringLiteral("账单已结账: %1").arg(reg)));
        QVERIFY(toasts.messages.contains(QStringLiteral("账单已结账: %1").arg(reg)));

        Calls unknown;
        // No failure callback is passed here, so the toast is the only sign of the refusal.
        // Waiting for it first gives the check on done its meaning.
        service->deleteRegister(QStringLiteral("R999"), unknown.onDone());
        QTRY_VERIFY(toasts.messages.contains(QStringLiteral("账单不存在: R999")));
        QCOMPARE(unknown.done, 0);
    }
};

QTEST_GUILESS_MAIN(TestClientFlow)
#include "tst_clientflow.moc"
