// The order outbox against the reference server: whatever the link does to an order's tries
// (answers lost, no connection, the tablet killed in the middle), the order is booked exactly
// once, under the RequestId it was given when it was submitted.

#include "../posd/PosdTestServer.h"
#include "../ui/OrderRelay.h"
#include "PosStatement.h"
#include "ScriptedPeer.h"
#include "TempAppFolders.h"
#include "TestSupport.h"
#include "app/AppConfig.h"
#include "app/Clock.h"
#include "app/Dialog.h"
#include "model/ProductBillItemModel.h"
#include "service/OrderOutbox.h"
#include "service/ServiceControl.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {
// Setting this variable turns the test program into the child that gets killed. Its value is the
// outbox file and the relay's port joined by '|'. main() spells the same name out, so the two must
// change together.
const QString CHILD = QStringLiteral("ORVANTA_OUTBOX_CHILD");

// The caller keeps ownership: the tests hand submit() raw pointers and use the same line again for
// a second order.
std::unique_ptr<ProductBillItemModel> dish(int productId, const QString &name, double quantity)
{
    auto line = std::make_unique<ProductBillItemModel>();
    line->product_id = productId;
    line->name = name;
    line->quantity = quantity;
    line->price = 18;
    line->orig_price = 18;
    return line;
}

// The address is shared by the whole process, so calling this in the middle of a test sends the
// later tries of orders already waiting to the new port.
void pointAt(quint16 port)
{
    AppConfig::i()->host = QStringLiteral("127.0.0.1");
    AppConfig::i()->port = port;
}

/// The child of killedWhilePending: submits one order through the relay at the given port
/// (which loses the answer), says so once the try has ended, and waits to be killed.
int runChild(const QString &file, quint16 port)
{
    pointAt(port);
    OrderOutbox *outbox = OrderOutbox::i();
    outbox->setPauses(60000, 60000); // no second try before the kill
    if (!outbox->open(file))
        return 3;
    auto line = dish(1101, QStringLiteral("拍黄瓜"), 1);
    if (outbox->submit(QStringLiteral("001"), QStringLiteral("B01"), false, 2, {line.get()}) == 0)
        return 4;
    // The parent waits for the newline and takes the id after the space, so the format must match
    // what it parses. Qt::endl flushes the line, as text still buffered would be lost in the kill.
    QObject::connect(outbox, &OrderOutbox::changed, [outbox] {
        if (!outbox->entries().isEmpty() && outbox->entries().first().mayBeBooked()) {
            QTextStream(stdout) << "pending " << outbox->entries().first().requestId << Qt::endl;
        }
    });
    return QCoreApplication::exec();
}
} // namespace

// All tests share one server and one outbox instance, and bills stay on the server from test to
// test. Each test or data row therefore books on a table of its own, B01 to B05, which lets it
// count that table's items.
class TestOrderOutbox : public QObject
{
    Q_OBJECT

    PosdTest::DemoServer m_server;
    // Built anew by init(), so that no test finds the files of the one before.
    std::optional<TempAppFolders> m_folders;
    QStringList m_toasts;

    /// "name×quantity" of every bill item the server holds for the table.
    QStringList booked(const QString &tableNo)
    {
        // Row order is booking order, so a caller that noted the earlier size can cut off the
        // older items with mid().
        PosStatement rows(
            m_server->server().database(),
            QStringLiteral("SELECT i.name, i.quantity FROM product_bill_item i JOIN res_register "
                           "r ON r.id = i.res_register_id JOIN res_table t ON t.id = "
                           "r.res_table_id WHERE t.table_no = ? ORDER BY i.rowid"),
            {tableNo});
        QStringList items;
        while (rows.next())
            items.append(rows.text(0) + QStringLiteral("×") + QString::number(rows.toDouble(1)));
        return items;
    }

    bool logIn()
    {
        pointAt(m_server->port());
        bool done = false;
        ServiceControl::i()->doLogin(QStringLiteral("001"), QStringLiteral("1234"),
                                     [&done] { done = true; });
        // Runs the event loop until the login calls back, and gives false after ten seconds.
        // initTestCase() then fails, and QtTest runs none of the tests.
        return QTest::qWaitFor([&done] { return done; }, 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        Dialog::setPresenter([this](const QString &text) { m_toasts.append(text); });
        QVERIFY(logIn());
    }
    void init()
    {
        m_folders.emplace();
        m_toasts.clear();
        // Short pauses bring the next tries well within the five seconds that QTRY_VERIFY waits by
        // default.
        OrderOutbox::i()->setPauses(20, 200);
        QVERIFY(OrderOutbox::i()->open());
    }

    // The rows differ in what the server knows after the first try: with the answer lost it has
    // the order already, with no connection it has seen nothing.
    void aChangedResendIsANewOrderAndTheFirstIsBookedOnce_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("tableNo");
        QTest::newRow("the answer lost") << "lost"
                                         << "B02";
        QTest::newRow("no connection") << "refused"
                                       << "B03";
    }
    void aChangedResendIsANewOrderAndTheFirstIsBookedOnce()
    {
        // The waiter sends, hears that the order is kept, adds a dish and sends again: two
        // orders, each booked once, the first under its own RequestId on every try.
        QFETCH(QString, fault);
        QFETCH(QString, tableNo);
        // Whatever the table held earlier is left out of the comparison below.
        const QStringList before = booked(tableNo);
        OrderRelay relay(m_server->port());
        relay.loseNextAnswers(1);
        pointAt(fault == QLatin1String("lost") ? relay.port() : unusedLocalPort());
        OrderOutbox *outbox = OrderOutbox::i();
        outbox->setPauses(300, 300);
        auto first = dish(1101, QStringLiteral("拍黄瓜"), 1);
        const qint64 entry =
            outbox->submit(QStringLiteral("001"), tableNo, false, 2, {first.get()});
        QVERIFY(entry != 0);
        const QString firstId = outbox->entry(entry)->requestId;
        // Told once that the order is kept: its first try got no answer.
        QTRY_VERIFY(m_toasts.contains(QStringLiteral("网络异常，订单已保存，恢复后自动发送")));

        auto second = dish(2101, QStringLiteral("宫保鸡丁"), 1);
        QVERIFY(
            outbox->submit(QStringLiteral("001"), tableNo, false, 0, {first.get(), second.get()})
            != 0);
        // Changes nothing in the "lost" row; in the "refused" row this is the connection coming
        // back, and both orders can now go out.
        pointAt(relay.port());
        QTRY_COMPARE_WITH_TIMEOUT(outbox->pendingCount(), 0, 20000);
        // Needed beside the pending count, which also falls to zero when an order ends refused.
        QCOMPARE(outbox->attentionCount(), 0);
        QStringList expected{QStringLiteral("拍黄瓜×1"), QStringLiteral("拍黄瓜×1"),
                             QStringLiteral("宫保鸡丁×1")};
        QStringList items = booked(tableNo).mid(before.size());
        // The two orders may be booked in either order, so both lists are sorted before they are
        // compared.
        items.sort();
        expected.sort();
        QCOMPARE(items, expected);
        // Every try of the first order carried its id; the second order has another.
        QVERIFY(relay.requestIds.count(firstId) >= (fault == QLatin1String("lost") ? 2 : 1));
        // Two ids over all tries, however many there were: a try that made up a fresh id would
        // raise this to three.
        QCOMPARE(QSet<QString>(relay.requestIds.cbegin(), relay.requestIds.cend()).size(), 2);
        QCOMPARE(m_toasts.count(QStringLiteral("点单已成功发送")), 2);
    }

    void aRefusedOrderWaitsForTheWaiterAndAPendingOneCannotBeDeleted()
    {
        OrderOutbox *outbox = OrderOutbox::i();
        pointAt(unusedLocalPort());
        auto line = dish(1101, QStringLiteral("拍黄瓜"), 1);
        const qint64 pending =
            outbox->submit(QStringLiteral("001"), QStringLiteral("B04"), false, 0, {line.get()});
        QTRY_VERIFY(outbox->entry(pending)->tries >= 1);
        // Once tried, an entry can be neither removed nor taken back while it is pending, even
        // though nothing listened at the port here.
        QVERIFY(!outbox->remove(pending));
        QVERIFY(outbox->takeBack(pending, this).isEmpty());

        pointAt(m_server->port());
        auto wrong = dish(1101, QStringLiteral("拍黄瓜"), 1);
        const qint64 refused =
            outbox->submit(QStringLiteral("001"), QStringLiteral("Z99"), false, 0, {wrong.get()});
        QTRY_COMPARE_WITH_TIMEOUT(outbox->pendingCount(), 0, 10000);
        QCOMPARE(outbox->entry(refused)->state, OutboxEntry::State::Refused);
        QVERIFY(outbox->entry(refused)->lastError.contains(QStringLiteral("Z99")));
        // A refusal is an answer, so the order is known not to be booked. That is what sets it
        // apart from the pending one, and it can be handed back.
        QVERIFY(!outbox->entry(refused)->mayBeBooked());
        QCOMPARE(booked(QStringLiteral("B04")), QStringList{QStringLiteral("拍黄瓜×1")});

        // Put back, it is the waiter's cart again, and the outbox forgets it.
        const QList<ProductBillItemModel *> back = outbox->takeBack(refused, this);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first()->product_id, 1101);
        QCOMPARE(back.first()->quantity, 1.0);
        QVERIFY(!outbox->entry(refused));
        qDeleteAll(back);
    }

    // The relay passes the order on but drops each answer, so the server books it while the outbox
    // cannot learn of it. Moving the fixed clock one second past the window ends the tries without
    // waiting for real time to pass.
    void anEntryUnansweredPastTheRetryWindowEndsUnknown()
    {
        OrderRelay relay(m_server->port());
        relay.setLosingAnswers(true);
        pointAt(relay.port());
        OrderOutbox *outbox = OrderOutbox::i();
        const QDateTime start = QDateTime::currentDateTime();
        Clock::fixAt(start);
        auto line = dish(1101, QStringLiteral("拍黄瓜"), 1);
        const qint64 id =
            outbox->submit(QStringLiteral("001"), QStringLiteral("B05"), false, 0, {line.get()});
        QTRY_VERIFY(outbox->entry(id)->mayBeBooked());
        Clock::fixAt(start.addSecs(OrderOutbox::RETRY_WINDOW_SECS + 1));
        QTRY_COMPARE_WITH_TIMEOUT(outbox->entry(id)->state, OutboxEntry::State::Unknown, 10000);
        // The clock is shared by the process, so the fixed time must not reach the next test.
        Clock::setSource({});
        // Unknown does not mean unbooked: the server has the order, and once only, however many
        // tries arrived.
        QCOMPARE(booked(QStringLiteral("B05")).size(), 1);
    }

    void anOrderPendingWhenTheTabletIsKilledIsBookedOnceAfterTheRestart()
    {
        OrderRelay relay(m_server->port());
        relay.setLosingAnswers(true);
        // A named file, because the restarted outbox must open the very one the child was writing.
        const QString file = m_folders->settingsFolder() + QStringLiteral("/killed.sqlite");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(CHILD, file + QLatin1Char('|') + QString::number(relay.port()));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // The condition is evaluated again at each poll, so += gathers output that arrives in
        // pieces until a whole line is there.
        QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains('\n'), 20000);
        child.kill(); // SIGKILL: no chance to tidy up
        QVERIFY(child.waitForFinished());
        QCOMPARE(booked(QStringLiteral("B01")).size(), 1); // the server booked the first try
        const QString requestId = QString::fromUtf8(said).section(QLatin1Char(' '), 1).trimmed();

        pointAt(relay.port());
        // Answers must get through before the file is opened, since the entry found in it is sent
        // again without a new submit().
        relay.setLosingAnswers(false);
        OrderOutbox *outbox = OrderOutbox::i();
        QVERIFY(outbox->open(file));
        QTRY_COMPARE_WITH_TIMEOUT(outbox->pendingCount(), 0, 10000);
        QCOMPARE(outbox->attentionCount(), 0);
        QCOMPARE(booked(QStringLiteral("B01")), QStringList{QStringLiteral("拍黄瓜×1")});
        // Exactly two requests: the child's single try, kept single by its 60000 pauses, and one
        // after the restart, both under the id stored in the file.
        QCOMPARE(relay.requestIds, (QStringList{requestId, requestId}));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QString child = qEnvironmentVariable("ORVANTA_OUTBOX_CHILD");
    // Checked before QtTest starts, so the child runs no tests. A value such as
    // "/tmp/a/killed.sqlite|40123" splits at the first '|' into the file and port 40123, so the
    // path itself must not contain one.
    if (!child.isEmpty())
        return runChild(child.section(QLatin1Char('|'), 0, 0),
                        quint16(child.section(QLatin1Char('|'), 1).toUInt()));
    TestOrderOutbox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orderoutbox.moc"
