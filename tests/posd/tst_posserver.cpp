#include "PosdTestServer.h"
#include "service/PosReply.h"
#include "service/PosRequest.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

using namespace PosdTest;

namespace {
// Sends the bytes as they stand on a connection of their own, so the caller has to add the zero
// byte that ends a message. An exchange that times out or ends without a reply gives the parse of
// an empty byte array.
RawReply rawCall(Server &server, const QByteArray &bytes)
{
    PosExchange exchange(server.port());
    exchange.start(bytes);
    if (!exchange.wait() || !exchange.replied())
        return RawReply::parse(QByteArray());
    return RawReply::parse(exchange.reply());
}

int count(Server &server)
{
    return server.server()
        .database()
        .value(QStringLiteral("SELECT count(*) FROM product_bill_item"))
        .toInt();
}

// The log test looks for this password in the log lines. Whoever changes it here must change it
// there too, or that check no longer covers the successful login.
const QByteArray loginRequest = "<PosRequest type=\"PdaLogin\" encoding=\"base64\" "
                                "server_version=\"119\"><RequestId>1</RequestId><Waiter>001"
                                "</Waiter><Password>1234</Password></PosRequest>";
} // namespace

class TestPosServer : public QObject
{
    Q_OBJECT
private:
    // Removes the seeded store when the test object goes, so it has to live as long as the servers
    // started from it.
    QTemporaryDir m_dir;
    QString m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    void oneZeroTerminatedReplyThenTheServerCloses()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        PosExchange exchange(server.port());
        // Bytes after the request's zero byte are not read as a second request.
        exchange.start(loginRequest + QByteArray(1, '\0') + loginRequest + QByteArray(1, '\0'));
        QVERIFY(exchange.wait());
        QVERIFY(exchange.replied());
        // The close may arrive after the reply, so it is waited for rather than checked at once.
        QTRY_VERIFY(exchange.closedByServer());
        QVERIFY(!RawReply::parse(exchange.reply()).failed());
        // Nothing may follow the first reply on the socket, and the log must name the login once;
        // together they show that the second copy was neither answered nor handled.
        QCOMPARE(exchange.socket().readAll().size(), 0);
        QCOMPARE(server.log.lines.filter(QStringLiteral("PdaLogin")).size(), 1);
    }

    void badRequestsGetAFailureReply_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown type")
            << QByteArray("<PosRequest type=\"Teleport\"><RequestId>1</RequestId></PosRequest>")
            << "未知的请求类型: Teleport";
        QTest::newRow("malformed")
            << QByteArray("<PosRequest type=\"PdaInit\"><RequestId>1</PosRequest>")
            << "请求格式错误: malformed XML";
        // The escape \x02 ends before the h, which is no hex digit, so the text is two control
        // bytes and the word.
        QTest::newRow("not a document")
            << QByteArray("\x01\x02hello") << "请求格式错误: malformed XML";
        // The test adds the zero byte, so the server receives a lone terminator here, not silence.
        QTest::newRow("empty") << QByteArray() << "请求格式错误: malformed XML";
        QTest::newRow("other root") << QByteArray("<Hello type=\"PdaInit\"/>")
                                    << "请求格式错误: the root element is Hello, not PosRequest";
        QTest::newRow("no type") << QByteArray("<PosRequest><RequestId>1</RequestId></PosRequest>")
                                 << "请求格式错误: the request has no type";
        // Entity a is 10 letters and b is four times a, only 40 letters when expanded. The
        // expected message shows that the document type itself is refused, whatever its size.
        QTest::newRow("entity expansion")
            << QByteArray("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                          "<PosRequest type=\"PdaInit\"><RequestId>&b;</RequestId></PosRequest>")
            << "请求格式错误: a request may not carry a document type";
        // The 40 elements are all closed again, so the document is well formed and its depth is
        // the only thing to refuse.
        QTest::newRow("too deep") << QByteArray("<PosRequest type=\"PdaInit\">")
                + QByteArray("<a>").repeated(40) + QByteArray("</a>").repeated(40) + "</PosRequest>"
                                  << "请求格式错误: the request is nested too deeply";
        QTest::newRow("unknown waiter on any request")
            << QByteArray("<PosRequest type=\"TableStatus\"><Waiter>X</Waiter></PosRequest>")
            << "服务员不存在: X";
    }

    void badRequestsGetAFailureReply()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, message);
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = rawCall(server, request + QByteArray(1, '\0'));
        QVERIFY2(reply.parseError.isEmpty(), qPrintable(reply.parseError));
        QVERIFY(reply.failed());
        // Only the beginning is compared, which leaves the server free to add detail after it,
        // such as a position in the XML.
        QVERIFY2(reply.resultMessage().startsWith(message), qPrintable(reply.resultMessage()));
        // The server goes on serving.
        QVERIFY(!rawCall(server, loginRequest + QByteArray(1, '\0')).failed());
    }

    void anOversizeRequestIsCutOff()
    {
        // The limit is 65536 bytes and the request carries 204800 letters. It has neither a
        // closing tag nor a zero byte, so the server must answer on size alone instead of waiting
        // for the end.
        Server server(m_demo, [](PosdConfig &config) { config.maxRequestBytes = 64 * 1024; });
        QVERIFY(server.start());
        PosExchange exchange(server.port());
        exchange.start("<PosRequest type=\"PdaInit\"><RequestId>" + QByteArray(200 * 1024, 'x'));
        QVERIFY(exchange.wait());
        QVERIFY(exchange.replied());
        const RawReply reply = RawReply::parse(exchange.reply());
        QCOMPARE(reply.resultCode(), QStringLiteral("413"));
        QCOMPARE(reply.resultMessage(), QStringLiteral("请求过大"));
        QTRY_VERIFY(exchange.closedByServer());
    }

    void aSilentConnectionIsClosedAndTheNextAnswered()
    {
        Server server(m_demo, [](PosdConfig &config) { config.openTimeoutMs = 300; });
        QVERIFY(server.start());
        PosExchange silent(server.port());
        silent.start(QByteArray());
        QTRY_COMPARE(server.server().connectionCount(), 1);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(silent.wait(5000));
        QVERIFY(silent.closedByServer());
        QVERIFY(!silent.replied());
        QVERIFY(clock.elapsed() < 5000);
        QTRY_COMPARE(server.server().connectionCount(), 0);
        QVERIFY(!rawCall(server, loginRequest + QByteArray(1, '\0')).failed());
    }

    void theLogShrinksToNothingOnceTheOrdersStop()
    {
        Server server(m_demo, [](PosdConfig &config) {
            config.checkpointIntervalMs = 50;
            config.walRestartBytes = 256 * 1024;
        });
        QVERIFY(server.start());
        const int before = count(server);
        QString lines;
        for (int i = 0; i < 40; ++i)
            lines += RawRequest::productItem(2101, 1, 38);
        for (int i = 0; i < 60; ++i) {
            const RawReply booked =
                server.call(QStringLiteral("PurchaseProducts"),
                            {{QStringLiteral("RequestId"), QString::number(i)},
                             {QStringLiteral("Waiter"), QStringLiteral("001")},
                             {QStringLiteral("TableNo"), QStringLiteral("A0%1").arg(i % 9 + 1)},
                             {lines, QString()}});
            QVERIFY2(!booked.failed(), qPrintable(booked.resultMessage()));
        }
        const QFileInfo log(server.config().databaseFile + QStringLiteral("-wal"));
        // Nothing is written any more: the log is copied and emptied, and every order stays.
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(log.filePath()).size(), 0, 10'000);
        QCOMPARE(count(server) - before, 60 * 40);
    }

    void aRestartKeepsEveryOrder()
    {
        // The braces matter: with parentheses around QString() this line would declare a function
        // instead of a server.
        Server server{QString()}; // an empty store: the schema is made on first start
        QVERIFY(server.start());
        QVERIFY(PosSchema::isEmpty(server.server().database()));
        server.restart();
        QVERIFY(server.server()
                    .database()
                    .value(QStringLiteral("SELECT count(*) FROM id_counter"))
                    .toInt()
                > 0);

        Server demo(m_demo);
        QVERIFY(demo.start());
        // The order has a single line, so ItemIds is one id and can be compared directly with the
        // id of the booked line after the restart.
        const QString ids = demo.call(QStringLiteral("PurchaseProducts"),
                                      {{QStringLiteral("RequestId"), QStringLiteral("9")},
                                       {QStringLiteral("Waiter"), QStringLiteral("001")},
                                       {QStringLiteral("TableNo"), QStringLiteral("A09")},
                                       {RawRequest::productItem(2101, 1, 38), QString()}})
                                .text(QStringLiteral("ItemIds"));
        QVERIFY(!ids.isEmpty());
        demo.restart();
        const QVariant bill = demo.call(QStringLiteral("TableDetail"),
                                        {{QStringLiteral("TableNo"), QStringLiteral("A09")}})
                                  .payload(QStringLiteral("ResRegister"));
        const QVariantList lines = Amf::toList(member(bill, QStringLiteral("product_bill_items")));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(member(lines.first(), QStringLiteral("id")).toString(), ids);
        // The replay record survived too: the same order is answered, not booked again.
        QCOMPARE(demo.call(QStringLiteral("PurchaseProducts"),
                           {{QStringLiteral("RequestId"), QStringLiteral("9")},
                            {QStringLiteral("Waiter"), QStringLiteral("001")},
                            {QStringLiteral("TableNo"), QStringLiteral("A09")},
                            {RawRequest::productItem(2101, 1, 38), QString()}})
                     .text(QStringLiteral("ItemIds")),
                 ids);
    }

    void theClientsOwnDocumentsAreAnswered()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // Opens a new connection for each request, since the server closes it after one reply.
        auto exchange = [&server](const PosRequest &request) {
            PosExchange connection(server.port());
            connection.start(request.toMessage());
            connection.wait();
            return PosReply::parse(connection.reply());
        };

        PosRequest login(QStringLiteral("PdaLogin"));
        login.setRequestId(QStringLiteral("240305140709")).setServerVersion(119);
        login.text(QStringLiteral("Waiter"), QStringLiteral("001"))
            .text(QStringLiteral("Password"), QStringLiteral("1234"));
        const PosReply loggedIn = exchange(login);
        QVERIFY2(!loggedIn.isFailure(), qPrintable(loggedIn.resultMessage()));
        QCOMPARE(
            member(loggedIn.payload(QStringLiteral("Waiter")), QStringLiteral("name")).toString(),
            QStringLiteral("张伟"));

        // Returns a function that child() uses to fill the item. It captures by value because the
        // product, quantity and price are parameters of the outer lambda and are gone once that
        // returns. The name and the note hold markup characters and quotes, so they must be
        // escaped on the way out; the note is compared after its round trip.
        auto line = [](int productId, double quantity, double price) {
            return [=](PosElements &item) {
                item.text(QStringLiteral("Name"), QStringLiteral("<&>"))
                    .integer(QStringLiteral("ProductId"), productId)
                    .text(QStringLiteral("ProductCode"), QString::number(productId))
                    .real(QStringLiteral("Quantity"), quantity)
                    .real(QStringLiteral("Price"), price)
                    .real(QStringLiteral("OrigPrice"), price)
                    .emptyNull(QStringLiteral("TasteDemand"), QString())
                    .emptyNull(QStringLiteral("Method"), QStringLiteral("M02"))
                    .integer(QStringLiteral("SendStatus"), 3)
                    .integer(QStringLiteral("Flag"), 0)
                    .emptyNull(QStringLiteral("Note"), QStringLiteral("少放\"辣\" & 盐"));
            };
        };
        PosRequest purchase(QStringLiteral("PurchaseProducts"));
        purchase.setRequestId(QStringLiteral("240305140710"));
        purchase.text(QStringLiteral("Waiter"), QStringLiteral("001"))
            .text(QStringLiteral("TableNo"), QStringLiteral("A10"))
            .boolean(QStringLiteral("OpenTable"), false)
            .real(QStringLiteral("GuestQuantity"), 4)
            .child(QStringLiteral("ProductItem"), line(2101, 0.5, 38));
        const PosReply ordered = exchange(purchase);
        QVERIFY2(!ordered.isFailure(), qPrintable(ordered.resultMessage()));

        PosRequest detail(QStringLiteral("TableDetail"));
        detail.setRequestId(QStringLiteral("240305140711"));
        detail.text(QStringLiteral("TableNo"), QStringLiteral("A10"));
        const QVariant bill = exchange(detail).payload(QStringLiteral("ResRegister"));
        // value(0) gives an invalid QVariant when the bill has no lines, so a missing line fails
        // the comparisons below instead of reading past the end of the list.
        const QVariant booked =
            Amf::toList(member(bill, QStringLiteral("product_bill_items"))).value(0);
        QCOMPARE(member(booked, QStringLiteral("id")).toString(),
                 ordered.text(QStringLiteral("ItemIds")));
        QCOMPARE(member(booked, QStringLiteral("quantity")).toDouble(), 0.5);
        QCOMPARE(member(booked, QStringLiteral("method")).toString(), QStringLiteral("M02"));
        QCOMPARE(member(booked, QStringLiteral("note")).toString(),
                 QStringLiteral("少放\"辣\" & 盐"));
        QCOMPARE(member(booked, QStringLiteral("send_status")).toInt(), 3);
        QCOMPARE(member(bill, QStringLiteral("guest_quantity")).toInt(), 4);
    }

    void everyRequestIsLoggedWithoutItsContent()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        rawCall(server, loginRequest + QByteArray(1, '\0'));
        rawCall(server,
                QByteArray("<PosRequest type=\"PdaLogin\"><Waiter>001</Waiter>"
                           "<Password>secret99</Password></PosRequest>")
                    + QByteArray(1, '\0'));
        rawCall(server, QByteArray("junk") + QByteArray(1, '\0'));
        // Each rawCall() returns before the next one starts, and at(0) to at(2) rely on the log
        // lines standing in that order: a good login, a wrong password, then junk.
        const QStringList lines = server.log.lines.filter(QStringLiteral("ms"));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).contains(QLatin1String("PdaLogin waiter=001 ok ")));
        QVERIFY(lines.at(1).contains(QLatin1String("PdaLogin waiter=001 fail 401")));
        // Junk yields neither a type nor a waiter, so a dash stands in both places.
        QVERIFY(lines.at(2).contains(QLatin1String("- waiter=- fail 400")));
        // Covers the password that was accepted as well as the one that was refused, in each of
        // the three lines.
        for (const QString &line : lines)
            QVERIFY2(!line.contains(QLatin1String("1234"))
                         && !line.contains(QLatin1String("secret99")),
                     qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestPosServer)
#include "tst_posserver.moc"
