/*
 * Runs the built orvanta-posd program as a process of its own and checks what its user sees: exit
 * codes, output, files on disk and replies over TCP. Commands that end by themselves go through
 * runPosd, while the last case keeps a server process running, reads its port from its log and
 * sends it requests. The address cases are the exception and call PosdOptions::parseListen
 * directly. Cases that need a store make it in a temporary folder of their own, so they share no
 * state and need no order.
 */
#include "PosTestClient.h"
#include "PosdOptions.h"
#include "TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The program has to be built before this test runs. The path is set before main(), so binaryDir()
// is called while no application object exists yet.
const QString program = TestPaths::binaryDir() + QStringLiteral("/src/posd/orvanta-posd");

// runPosd fills this by position, so the order of the fields matters.
struct Result
{
    // Stays -1 for a run that crashed, a value apart from the 0, 1 and 2 that the cases expect.
    int code = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, for at most a minute, and then collects its whole output. The
// arguments are passed as a list without a shell, so paths need no quoting.
Result runPosd(const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60'000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
} // namespace

class TestExecutable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listenAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("v4") << "127.0.0.1:9872" << true << "127.0.0.1" << 9872;
        QTest::newRow("any") << "0.0.0.0:80" << true << "0.0.0.0" << 80;
        QTest::newRow("v6") << "[::1]:9000" << true << "::1" << 9000;
        QTest::newRow("port only") << ":0" << true << "127.0.0.1" << 0;
        QTest::newRow("no port") << "127.0.0.1" << false << "" << 0;
        QTest::newRow("port too big") << "127.0.0.1:70000" << false << "" << 0;
        QTest::newRow("bad host") << "pos.example:1" << false << "" << 0;
    }

    void listenAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, host);
        QFETCH(int, port);
        QHostAddress address;
        // Starts at 1 so that the ":0" row passes only if parseListen really writes the port.
        quint16 number = 1;
        QCOMPARE(PosdOptions::parseListen(text, &address, &number), valid);
        // After a refusal the two outputs are not looked at, so the host and port of the invalid
        // rows are mere fillers.
        if (valid) {
            QCOMPARE(address, QHostAddress(host));
            QCOMPARE(int(number), port);
        }
    }

    // A command line that cannot be used ends with code 2, while a valid one that fails at its
    // work ends with 1, as the cases further down check.
    void helpAndBadCommandLines()
    {
        const Result help = runPosd({QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.contains(QLatin1String("--listen HOST:PORT")));
        QCOMPARE(runPosd({QStringLiteral("--seed"), QStringLiteral("nonsense")}).code, 2);
        QCOMPARE(runPosd({QStringLiteral("--listen"), QStringLiteral("nowhere")}).code, 2);
        const Result bogus = runPosd({QStringLiteral("--bogus")});
        QCOMPARE(bogus.code, 2);
        // One line that says what is wrong and where to look, not the whole help.
        QCOMPARE(bogus.err.count(QLatin1Char('\n')), 1);
        QVERIFY(bogus.err.contains(QLatin1String("bogus")));
        QVERIFY(bogus.err.contains(QLatin1String("--help")));
        // A limit of 0 would admit nobody, and it counts as a bad command line.
        QCOMPARE(runPosd({QStringLiteral("--max-per-peer"), QStringLiteral("0")}).code, 2);
        QVERIFY(help.out.contains(QLatin1String("--max-per-peer N")));
        QVERIFY(help.out.contains(QLatin1String("What listening on a network trusts")));
    }

    // Seeding with --exit-after-seed must work beside a running service and must be repeatable.
    void seedingAsAStepOfItsOwnNeverListens()
    {
        QTemporaryDir dir;
        const QString db = dir.path() + QStringLiteral("/store/pos.db");
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/store")));
        // The service's port is taken while the store is seeded: the step must not need it.
        QTcpServer service;
        // Port 0 lets the system pick a free one, and the socket holds it until the case ends. A
        // program that tried to listen there would fail with code 1.
        QVERIFY(service.listen(QHostAddress::LocalHost, 0));
        const QStringList seedAndExit = {QStringLiteral("--db"),
                                         db,
                                         QStringLiteral("--listen"),
                                         QStringLiteral("127.0.0.1:%1").arg(service.serverPort()),
                                         QStringLiteral("--seed"),
                                         QStringLiteral("demo"),
                                         QStringLiteral("--exit-after-seed")};
        const Result first = runPosd(seedAndExit);
        QCOMPARE(first.code, 0);
        QVERIFY2(first.err.contains(QLatin1String("seeded the demo restaurant")),
                 qPrintable(first.err));
        QVERIFY(!first.err.contains(QLatin1String("listening")));
        // The photos are written beside the database file, in the folder of the store.
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/store/photos/thumbs/2101.jpg")));

        // The second run finds a filled store, leaves it as it is and still ends with 0, so a
        // script can repeat the step.
        const Result again = runPosd(seedAndExit);
        QCOMPARE(again.code, 0);
        QVERIFY2(again.err.contains(QLatin1String("not seeded")), qPrintable(again.err));

        // Without --seed there is nothing to exit after, so the option alone is a bad command
        // line.
        QCOMPARE(runPosd({QStringLiteral("--exit-after-seed")}).code, 2);
        const Result version = runPosd({QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
        QVERIFY(version.out.startsWith(QLatin1String("orvanta-posd ")));
    }

    void nothingIsCreatedWhereAFileMustExistOrTheServerCannotStart()
    {
        QTemporaryDir dir;
        const QString typo = dir.path() + QStringLiteral("/psod.db");
        // Listing needs an existing store. A mistyped path must be reported and not turned into a
        // new, empty database that would list no dishes.
        const Result list = runPosd(
            {QStringLiteral("--db"), typo, QStringLiteral("soldout"), QStringLiteral("list")});
        QCOMPARE(list.code, 1);
        QVERIFY(list.err.contains(QLatin1String("no database")));
        QVERIFY(!QFile::exists(typo));

        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        const QString db = dir.path() + QStringLiteral("/pos.db");
        // The port is taken, so the start must fail without leaving a database file behind.
        const Result busy = runPosd({QStringLiteral("--db"), db, QStringLiteral("--listen"),
                                     QStringLiteral("127.0.0.1:%1").arg(taken.serverPort())});
        QCOMPARE(busy.code, 1);
        QVERIFY(busy.err.contains(QLatin1String("cannot listen")));
        QVERIFY(!QFile::exists(db));
    }

    void seedServeAndMarkSoldOut()
    {
        QTemporaryDir dir;
        const QString db = dir.path() + QStringLiteral("/pos.db");
        QProcess server;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without this variable Qt can print a warning about the runtime folder; the check on the
        // log below makes sure that none appears.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        server.setProcessEnvironment(environment);
        // With port 0 the system chooses the port, so the test has to learn it from the log.
        server.start(program,
                     {QStringLiteral("--db"), db, QStringLiteral("--seed"), QStringLiteral("demo"),
                      QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
        QVERIFY(server.waitForStarted());
        // Collects all output so far, because each read returns only what is new and the awaited
        // line may arrive in pieces.
        QString log;
        const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QRegularExpressionMatch match;
        // The comma expression runs anew at each poll: it appends the new output, then searches
        // the whole log. The long limit covers the seeding, which happens before the program
        // listens.
        QTRY_VERIFY_WITH_TIMEOUT((log += QString::fromUtf8(server.readAllStandardError()),
                                  (match = listening.match(log)).hasMatch()),
                                 60'000);
        const quint16 port = quint16(match.captured(1).toUInt());
        QVERIFY(log.contains(QLatin1String("seeded the demo restaurant")));
        QVERIFY2(!log.contains(QLatin1String("XDG_RUNTIME_DIR")), qPrintable(log));
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/photos/thumbs/2101.jpg")));

        // This server is another process, so the login goes to its port through RawRequest and not
        // through the in-process Server helper.
        const RawReply login = RawRequest::call(
            port,
            RawRequest::document(QStringLiteral("PdaLogin"),
                                 {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                  {QStringLiteral("Waiter"), QStringLiteral("002")},
                                  {QStringLiteral("Password"), QStringLiteral("5678")}}));
        QVERIFY2(!login.failed(), qPrintable(login.resultMessage()));

        // The kitchen marks a dish while the server runs; the next request sees it.
        const Result added = runPosd({QStringLiteral("--db"), db, QStringLiteral("soldout"),
                                      QStringLiteral("add"), QStringLiteral("2102")});
        QCOMPARE(added.code, 0);
        const RawReply soldOut = RawRequest::call(
            port,
            RawRequest::document(QStringLiteral("SyncSoldOutProducts"),
                                 {{QStringLiteral("RequestId"), QStringLiteral("1")}}));
        // Exactly one id comes back, so the demo itself has no dish marked as sold out.
        QCOMPARE(soldOut.texts(QStringLiteral("ProductId")), QStringList({"2102"}));
        // The listing has one line per dish, with id and name separated by a tab.
        QCOMPARE(
            runPosd({QStringLiteral("--db"), db, QStringLiteral("soldout"), QStringLiteral("list")})
                .out,
            QStringLiteral("2102\t麻婆豆腐\n"));

        // Asks the process to end, by SIGTERM on Unix, and expects it to be gone within ten
        // seconds.
        server.terminate();
        QVERIFY(server.waitForFinished(10'000));
    }
};

QTEST_GUILESS_MAIN(TestExecutable)
#include "tst_executable.moc"
