#include "PosTestClient.h"
#include "PosdOptions.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString program = QStringLiteral(ORVANTA_BINARY_DIR "/src/posd/orvanta-posd");

struct Result
{
    int code = -1;
    QString out;
    QString err;
};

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
        quint16 number = 1;
        QCOMPARE(PosdOptions::parseListen(text, &address, &number), valid);
        if (valid) {
            QCOMPARE(address, QHostAddress(host));
            QCOMPARE(int(number), port);
        }
    }

    void helpAndBadCommandLines()
    {
        const Result help = runPosd({QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.contains(QLatin1String("--listen HOST:PORT")));
        QCOMPARE(runPosd({QStringLiteral("--seed"), QStringLiteral("nonsense")}).code, 2);
        QCOMPARE(runPosd({QStringLiteral("--listen"), QStringLiteral("nowhere")}).code, 2);
        QCOMPARE(runPosd({QStringLiteral("--bogus")}).code, 2);
    }

    void seedServeAndMarkSoldOut()
    {
        QTemporaryDir dir;
        const QString db = dir.path() + QStringLiteral("/pos.db");
        QProcess server;
        server.start(program,
                     {QStringLiteral("--db"), db, QStringLiteral("--seed"), QStringLiteral("demo"),
                      QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
        QVERIFY(server.waitForStarted());
        QString log;
        const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QRegularExpressionMatch match;
        QTRY_VERIFY_WITH_TIMEOUT((log += QString::fromUtf8(server.readAllStandardError()),
                                  (match = listening.match(log)).hasMatch()),
                                 60'000);
        const quint16 port = quint16(match.captured(1).toUInt());
        QVERIFY(log.contains(QLatin1String("seeded the demo restaurant")));
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/photos/thumbs/2101.jpg")));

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
        QCOMPARE(soldOut.texts(QStringLiteral("ProductId")), QStringList({"2102"}));
        QCOMPARE(
            runPosd({QStringLiteral("--db"), db, QStringLiteral("soldout"), QStringLiteral("list")})
                .out,
            QStringLiteral("2102\t麻婆豆腐\n"));

        server.terminate();
        QVERIFY(server.waitForFinished(10'000));
    }
};

QTEST_GUILESS_MAIN(TestExecutable)
#include "tst_executable.moc"
