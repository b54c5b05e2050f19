/*
 * Runs the sold-out command against the database of a started server, so that a change made by the
 * command can also be seen in the server's own reply. The tests each start a Server from the demo
 * data seeded once in initTestCase, then call the command through the local run helper, which
 * gathers the exit code and both output streams. They expect code 0 for success, 1 for an unknown
 * product code and 2 for wrong usage.
 */
#include "PosdTestServer.h"
#include "SoldOutCommand.h"

#include <QTest>
#include <QTextStream>

using namespace PosdTest;

class TestSoldOutCommand : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_demo;

    struct Run
    {
        int code = -1;
        QString out;
        QString err;
    };

    static Run run(PosDatabase &db, const QStringList &arguments)
    {
        Run result;
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        result.code = SoldOutCommand::run(db, arguments, out, err);
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    void addListRemove()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        PosDatabase &db = server.server().database();
        // 3101 is given twice and ahead of 2101, yet the listing must show each dish once, with
        // 2101 first.
        QCOMPARE(run(db, {"add", "3101", "2101", "3101"}).code, 0);
        QCOMPARE(run(db, {"list"}).out, QStringLiteral("2101\t宫保鸡丁\n3101\t清蒸鲈鱼\n"));
        QCOMPARE(run(db, {"remove", "2101"}).code, 0);
        QCOMPARE(run(db, {"list"}).out, QStringLiteral("3101\t清蒸鲈鱼\n"));
        QCOMPARE(
            server.call(QStringLiteral("SyncSoldOutProducts")).texts(QStringLiteral("ProductId")),
            QStringList({"3101"}));
    }

    void anUnknownCodeChangesNothing()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        PosDatabase &db = server.server().database();
        // The valid 2101 stands before the bad code, so a command that stored codes one by one
        // would leave it in the listing.
        const Run result = run(db, {"add", "2101", "no-such-dish"});
        QCOMPARE(result.code, 1);
        QVERIFY(result.err.contains(QLatin1String("no-such-dish")));
        // addListRemove leaves 3101 marked, so an empty listing here also needs each Server to
        // start from unchanged demo data.
        QCOMPARE(run(db, {"list"}).out, QString());
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("add without codes") << QStringList({"add"});
        QTest::newRow("unknown verb") << QStringList({"drop", "2101"});
        QTest::newRow("list with codes") << QStringList({"list", "2101"});
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        Server server(m_demo);
        QVERIFY(server.start());
        const Run result = run(server.server().database(), arguments);
        QCOMPARE(result.code, 2);
        QVERIFY(result.err.startsWith(QLatin1String("usage:")));
    }
};

QTEST_GUILESS_MAIN(TestSoldOutCommand)
#include "tst_soldoutcommand.moc"
