// The cart being built survives the tablet being killed: a second start on the same device
// gives the same waiter his cart back at his next login, lines, quantities, tastes and table.

#include "../posd/PosdTestServer.h"
#include "SignedInTablet.h"
#include "app/ModelLocator.h"
#include "manager/StaticManager.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/ShopCart.h"
#include "resmodel/ResTableModel.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The test program runs itself twice: a process that finds this environment variable set becomes
// the child that builds a cart and is killed, and one without it runs the Qt test. The two share
// nothing in memory, only the settings and cache folders under one temporary device folder, and
// the server that lives in the parent. The child must print its word before the kill, and the
// parent opens its own tablet on those folders only once the child is gone.
const char *const CHILD = "ORVANTA_CART_CHILD";

// Reads the cart in force in this process, in cart order. The blank before the taste is part of
// the pattern, so a line without a taste still ends in one, as in "宫保鸡丁×1 ".
QStringList cartLines()
{
    QStringList lines;
    for (const ProductBillItemModel *line :
         ModelLocator::i()->shopCart()->purchasedBillItems()->objects<ProductBillItemModel>())
        lines.append(
            QStringLiteral("%1×%2 %3").arg(line->name).arg(line->quantity).arg(line->taste_demand));
    return lines;
}

/// The child: logs in, builds a cart, says so once it is saved, and waits to be killed.
int runChild(const QString &folder, quint16 port)
{
    // Set before the tablet exists and kept by Tablet::Current; Fresh would create folders where
    // the parent never looks.
    AppPaths::setSettingsFolder(folder + QStringLiteral("/settings"));
    AppPaths::setCacheFolder(folder + QStringLiteral("/cache"));
    Tablet tablet(Tablet::Current);
    tablet.useServer(port);
    // Ending here means "saved" is never printed, so the parent's timed wait fails.
    if (!SignedIn::logIn(tablet))
        return 3;
    ShopCart *cart = ModelLocator::i()->shopCart();
    for (const auto &[id, quantity, taste] :
         {std::tuple{1101, 3.0, QStringLiteral("T01,不要蒜")}, std::tuple{2101, 1.0, QString()}}) {
        auto *line = new ProductBillItemModel;
        line->setProduct(StaticManager::getProduct(id));
        line->setQuantity(quantity);
        line->setTasteDemand(taste);
        cart->addToCart(line);
    }
    ModelLocator::i()->setCurrentTable(StaticManager::findTableByNo(QStringLiteral("A06")));
    QTest::qWait(100); // the keeper writes once the event loop is back
    // Qt::endl flushes the stream, so the word reaches the parent now and is not lost in a buffer
    // at the kill.
    QTextStream(stdout) << "saved" << Qt::endl;
    // The loop keeps the tablet alive until the kill, so no orderly shutdown can do the saving
    // instead.
    return QApplication::exec();
}
} // namespace

class TestCartKeeper : public QObject
{
    Q_OBJECT

    PosdTest::DemoServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void theCartComesBackAfterAKill()
    {
        QTemporaryDir device;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Folder and port travel in one value, such as /tmp/x|40123, which main splits at the bar.
        environment.insert(QLatin1String(CHILD),
                           device.path() + QLatin1Char('|') + QString::number(m_server->port()));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // The condition is evaluated again and again and output may arrive in pieces, so each read
        // is added to the earlier ones.
        QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("saved"),
                                 SignedIn::replyTimeout);
        child.kill();
        // The child must be gone before this process opens the same settings store.
        QVERIFY(child.waitForFinished());

        AppPaths::setSettingsFolder(device.path() + QStringLiteral("/settings"));
        AppPaths::setCacheFolder(device.path() + QStringLiteral("/cache"));
        {
            Tablet tablet(Tablet::Current);
            SignedIn::signIn(tablet, m_server->port());
            QCOMPARE(cartLines(),
                     (QStringList{QStringLiteral("拍黄瓜×3 T01,不要蒜"),
                                  QStringLiteral("宫保鸡丁×1 ")}));
            QVERIFY(ModelLocator::i()->currentTable());
            QCOMPARE(ModelLocator::i()->currentTable()->table_no, QStringLiteral("A06"));
            ModelLocator::i()->shopCart()->clear();
        }
    }
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString child = qEnvironmentVariable(CHILD);
    if (!child.isEmpty())
        return runChild(child.section(QLatin1Char('|'), 0, 0),
                        quint16(child.section(QLatin1Char('|'), 1).toUInt()));
    TestCartKeeper test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cartkeeper.moc"
