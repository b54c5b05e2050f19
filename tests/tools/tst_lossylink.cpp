// The lossy link of the tours, against a tiny server on 127.0.0.1: what it passes on, which
// first tries it loses and how, the refusal that follows, and the program's command line.

#include "LossyLink.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {
// The end marker is appended as a one-byte array because a zero inside a string literal would be
// taken as the literal's end. TinyServer answers only once it has seen that byte.
QByteArray request(const QByteArray &type, const QByteArray &requestId)
{
    return "<PosRequest type=\"" + type + "\" encoding=\"base64\">\n  <RequestId>" + requestId
        + "</RequestId>\n  <Waiter>001</Waiter>\n</PosRequest>" + QByteArray(1, '\0');
}

/// The server: reads one request up to its zero byte, keeps it, answers with its number and
/// closes.
class TinyServer final : public QTcpServer
{
public:
    TinyServer() { listen(QHostAddress::LocalHost, 0); }

    QList<QByteArray> received;

    // The number is the count of requests received so far, so an answer also proves how many
    // reached the server: answer(2) can only follow a second arrival.
    static QByteArray answer(int number)
    {
        return "<PosReply>\n  <Number>" + QByteArray::number(number) + "</Number>\n</PosReply>"
            + QByteArray(1, '\0');
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        // A request may arrive in several pieces, so the buffer has to outlive one readyRead call.
        // The lambda shares its ownership, and it goes when the connection does.
        auto bytes = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, bytes] {
            bytes->append(socket->readAll());
            if (!bytes->contains('\0'))
                return;
            // Recorded before answering, so the first request already counts and gets number 1.
            received.append(*bytes);
            socket->write(answer(int(received.size())));
            // Closes only after the pending answer has been written out, so the client gets the
            // whole answer and then the close.
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

/// The client's side of one exchange: sends the bytes and collects everything until the close.
struct Exchange
{
    QByteArray answer;
    bool closed = false;

    /// False when the connection stayed open for 30 s. A connection the link closes at once
    /// may end before the client saw it made: that is a close as well.
    bool run(quint16 port, const QByteArray &bytes)
    {
        QTcpSocket socket;
        // Capturing bytes by reference is fine here because run() does not return before the
        // socket is done with, and the socket is local to it.
        QObject::connect(&socket, &QTcpSocket::connected, &socket,
                         [&socket, &bytes] { socket.write(bytes); });
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket,
                         [this, &socket] { answer += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, &socket, [this] { closed = true; });
        // A connection attempt that fails never emits disconnected, so its end is noticed here. In
        // the other states the disconnected signal reports the end.
        QObject::connect(&socket, &QTcpSocket::errorOccurred, &socket, [this, &socket] {
            if (socket.state() == QAbstractSocket::UnconnectedState)
                closed = true;
        });
        socket.connectToHost(QHostAddress::LocalHost, port);
        // The wait spins the event loop, which the link and TinyServer need as well, since they
        // live in this same thread.
        if (!QTest::qWaitFor([this] { return closed; }, 30'000))
            return false;
        // Takes whatever is still buffered after the close and was not collected by the readyRead
        // handler.
        answer += socket.readAll();
        return true;
    }
};

// A link with its own server behind it. The server is declared first, so it already listens when
// the constructor reads its port, and it outlives the link that forwards to it. The note handler
// captures this, so a Link must stay where it was built.
struct Link
{
    TinyServer server;
    std::unique_ptr<LossyLink> link;
    QStringList notes;

    Link(LossyLink::Mode mode, int refuseForMs = 0)
    {
        LossyLink::Options options;
        options.serverPort = server.serverPort();
        options.mode = mode;
        // The modes act on this one type; requests of another type, such as TableStatus, serve as
        // bystanders in the tests.
        options.requestType = QStringLiteral("PurchaseProducts");
        options.refuseForMs = refuseForMs;
        link = std::make_unique<LossyLink>(options);
        QObject::connect(link.get(), &LossyLink::note, link.get(),
                         [this](const QString &line) { notes.append(line); });
    }
    // Port 0 lets the system pick a free port, which send() then reads back from the link.
    bool listen() { return link->listen(0, nullptr); }
    Exchange send(const QByteArray &bytes)
    {
        Exchange exchange;
        // Only warns, because QVERIFY returns without a value and cannot be used in a function
        // that returns an Exchange. Tests that depend on the close check the closed member.
        if (!exchange.run(link->port(), bytes))
            qWarning("the link kept a connection open");
        return exchange;
    }
};
} // namespace

class TestLossyLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row misses one condition for a loss: the mode, the request type or the RequestId.
    void everythingElsePassesThroughUnchanged_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray other = request("TableStatus", "270102000001");
        QTest::newRow("no mode, the chosen type")
            << int(LossyLink::Mode::PassThrough) << request("PurchaseProducts", "270102000001");
        QTest::newRow("answers lost, another type")
            << int(LossyLink::Mode::LoseFirstAnswer) << other;
        QTest::newRow("first tries closed, another type")
            << int(LossyLink::Mode::CloseFirst) << other;
        // Mode and type both match here, yet the request passes: without a RequestId the link
        // cannot tell a first try from a retry.
        QTest::newRow("the chosen type without a RequestId")
            << int(LossyLink::Mode::CloseFirst)
            << QByteArray("<PosRequest type=\"PurchaseProducts\"><Waiter>001</Waiter></PosRequest>")
                + QByteArray(1, '\0');
    }
    void everythingElsePassesThroughUnchanged()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        // The long refusal makes a wrongly triggered one still visible when isRefusing() is
        // checked below.
        Link link(LossyLink::Mode(mode), 60'000);
        QVERIFY(link.listen());
        const Exchange exchange = link.send(bytes);
        QVERIFY(exchange.closed);
        QCOMPARE(link.server.received, QList<QByteArray>{bytes});
        QCOMPARE(exchange.answer, TinyServer::answer(1));
        QVERIFY(!link.link->isRefusing());
        QCOMPARE(link.notes, QStringList());
    }

    // The server numbers all four arrivals, lost answers included: the first request takes 1
    // (lost) and 2, the second takes 3 (lost) and 4. The gaps in what the client sees show that
    // the link forwarded the lost tries too.
    void theServerAnswersTheFirstTryOfEachRequestIdIntoTheVoid()
    {
        Link link(LossyLink::Mode::LoseFirstAnswer);
        QVERIFY(link.listen());
        const QByteArray first = request("PurchaseProducts", "270102000001");
        const QByteArray second = request("PurchaseProducts", "270102000002");

        Exchange lost = link.send(first);
        QVERIFY(lost.closed);
        QCOMPARE(lost.answer, QByteArray());
        QCOMPARE(link.server.received, QList<QByteArray>{first}); // the server has it
        // The same RequestId again is answered.
        QCOMPARE(link.send(first).answer, TinyServer::answer(2));
        // Another RequestId is a first try of its own.
        QCOMPARE(link.send(second).answer, QByteArray());
        QCOMPARE(link.send(second).answer, TinyServer::answer(4));
        QCOMPARE(link.server.received, (QList<QByteArray>{first, first, second, second}));
        QCOMPARE(link.notes,
                 (QStringList{QStringLiteral("lost the answer of PurchaseProducts 270102000001"),
                              QStringLiteral("lost the answer of PurchaseProducts 270102000002")}));
    }

    void theFirstTryIsClosedBeforeTheServerAndThenEveryConnection()
    {
        Link link(LossyLink::Mode::CloseFirst, 60'000);
        QVERIFY(link.listen());
        // Set up before the first send, so the signal that starts the refusal is not missed.
        QSignalSpy refusing(link.link.get(), &LossyLink::refusingChanged);
        const QByteArray order = request("PurchaseProducts", "270102000001");

        const Exchange closed = link.send(order);
        QVERIFY(closed.closed);
        QCOMPARE(closed.answer, QByteArray());
        QVERIFY(link.link->isRefusing());
        QCOMPARE(refusing.size(), 1);
        QCOMPARE(refusing.at(0).at(0).toBool(), true);
        // Within the minute, nothing reaches the server: not the retry, nor anything else.
        QCOMPARE(link.send(order).answer, QByteArray());
        QCOMPARE(link.send(request("TableStatus", "270102000002")).answer, QByteArray());
        QCOMPARE(link.server.received, QList<QByteArray>());
        // The two refused lines stand for the retry and the TableStatus request, one for each
        // connection.
        QCOMPARE(link.notes,
                 (QStringList{QStringLiteral("closed PurchaseProducts 270102000001 unanswered"),
                              QStringLiteral("refusing connections for 60000 ms"),
                              QStringLiteral("refused a connection"),
                              QStringLiteral("refused a connection")}));
    }

    void afterTheRefusalTheRetryGoesThrough_data()
    {
        QTest::addColumn<int>("refuseForMs");
        QTest::newRow("a short refusal") << 200;
        QTest::newRow("none") << 0;
    }
    void afterTheRefusalTheRetryGoesThrough()
    {
        QFETCH(int, refuseForMs);
        Link link(LossyLink::Mode::CloseFirst, refuseForMs);
        QVERIFY(link.listen());
        QSignalSpy refusing(link.link.get(), &LossyLink::refusingChanged);
        const QByteArray order = request("PurchaseProducts", "270102000001");
        QCOMPARE(link.send(order).answer, QByteArray());
        // The signal comes twice, once as the refusal starts and once as it ends, so a count of 2
        // means it is over. With 0 ms there is nothing to wait for.
        if (refuseForMs > 0)
            QTRY_COMPARE_WITH_TIMEOUT(refusing.size(), 2, 30'000);
        QVERIFY(!link.link->isRefusing());
        // Number 1 shows that the first try never reached the server; had it been forwarded, the
        // retry would get 2.
        QCOMPARE(link.send(order).answer, TinyServer::answer(1));
        QCOMPARE(link.server.received, QList<QByteArray>{order});
    }

    void theProgramSaysWhereItListensAndPassesRequestsOn()
    {
        TinyServer server;
        QProcess link;
        link.start(QStringLiteral(ORVANTA_LOSSY_LINK),
                   {QStringLiteral("--server-port"), QString::number(server.serverPort()),
                    QStringLiteral("--close-first"), QStringLiteral("PurchaseProducts"),
                    QStringLiteral("--refuse-for"), QStringLiteral("10")});
        QVERIFY(link.waitForStarted());
        // The capture group is the port the program chose, which the test cannot know beforehand;
        // the forwarding port is filled in from the server.
        const QRegularExpression listening(
            QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+), forwarding to 127\\.0\\.0\\.1:%1")
                .arg(server.serverPort()));
        QString log;
        QRegularExpressionMatch match;
        // Reading drains the pipe and the line may arrive in pieces, so each poll appends to the
        // log and matches the whole of it again. The extra parentheses keep the comma expression a
        // single macro argument.
        QTRY_VERIFY_WITH_TIMEOUT((log += QString::fromUtf8(link.readAllStandardError()),
                                  (match = listening.match(log)).hasMatch()),
                                 30'000);
        // Not the type given to --close-first, so it must pass on the first try.
        const QByteArray other = request("TableStatus", "270102000001");
        Exchange exchange;
        QVERIFY(exchange.run(quint16(match.captured(1).toUInt()), other));
        QCOMPARE(exchange.answer, TinyServer::answer(1));
        QCOMPARE(server.received, QList<QByteArray>{other});
        // The program keeps listening until it is killed. Waiting afterwards keeps the QProcess
        // from being destroyed while its process still runs.
        link.kill();
        link.waitForFinished();
    }

    // Only the help row expects status 0; the rejected command lines expect 2 and a fragment of
    // the message that explains them.
    void theCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--lose-first-answer TYPE";
        QTest::newRow("no server port")
            << QStringList{"--close-first", "PurchaseProducts"} << 2 << "--server-port is missing";
        QTest::newRow("both modes")
            << QStringList{"--server-port", "9", "--close-first", "A", "--lose-first-answer", "B"}
            << 2 << "exclude each other";
        QTest::newRow("a refusal without closing")
            << QStringList{"--server-port", "9", "--refuse-for", "10"} << 2
            << "--refuse-for goes with --close-first";
        // One more than the largest 16-bit port; cut down to 16 bits it would silently become 0.
        QTest::newRow("a port beyond TCP")
            << QStringList{"--server-port", "65536"} << 2 << "from 1 to 65535";
    }
    void theCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, says);
        QProcess link;
        link.start(QStringLiteral(ORVANTA_LOSSY_LINK), arguments);
        // Also catches a command line that is wrongly accepted: the program would then stay up
        // listening and the wait would time out.
        QVERIFY(link.waitForFinished(30'000));
        // Checked first because the exit code means nothing after a crash.
        QCOMPARE(link.exitStatus(), QProcess::NormalExit);
        QCOMPARE(link.exitCode(), status);
        // Both streams are joined, so a row need not say which one carries its text.
        const QString output =
            QString::fromUtf8(link.readAllStandardOutput() + link.readAllStandardError());
        QVERIFY2(output.contains(says), qPrintable(output));
    }
};

// Runs with a QCoreApplication, which supplies the event loop that sockets and processes need
// without requiring a display.
QTEST_GUILESS_MAIN(TestLossyLink)
#include "tst_lossylink.moc"
