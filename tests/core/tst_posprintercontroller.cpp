#include "TempAppFolders.h"
#include "app/LConsts.h"
#include "manager/PosPrinterController.h"
#include "util/SysUtil.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const QHostAddress LOOPBACK = QHostAddress(QHostAddress::LocalHost);

/// A receipt printer on 127.0.0.1: keeps the bytes of every connection once the sender has
/// closed it. With resetFirst it answers the first connection by reading nothing and then
/// resetting it, as a printer does that is switched off in the middle of a job.
class Printer final : public QTcpServer
{
public:
    QList<QByteArray> received;
    bool resetFirst = false;
    /// The first connection is accepted and never read, as by a printer that hangs.
    bool stallFirst = false;
    // Counts every accepted connection, also those reset or stalled, whereas received grows only
    // for connections that were read to their end.
    int connections = 0;

    ~Printer() override
    {
        // Stalled descriptors never got a socket object, so nothing else would close them.
        for (const int descriptor : std::as_const(m_stalled))
            ::close(descriptor);
    }

    /// The stalled connection closes its sending side, having read nothing.
    void closeStalledEarly()
    {
        for (const int descriptor : std::as_const(m_stalled))
            ::shutdown(descriptor, SHUT_WR);
    }

protected:
    // Taking the raw descriptor here, before Qt wraps it in a socket, is what allows a connection
    // to be left unread or reset.
    void incomingConnection(qintptr descriptor) override
    {
        ++connections;
        if (stallFirst && connections == 1) {
            m_stalled.append(int(descriptor));
            return;
        }
        if (resetFirst && connections == 1) {
            // The delay gives the sender time to write before the connection breaks. With
            // lingering on and a time of zero, close sends a reset instead of an orderly end.
            QTimer::singleShot(300, this, [descriptor] {
                const linger reset{1, 0};
                ::setsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_LINGER, &reset,
                             sizeof reset);
                ::close(static_cast<int>(descriptor));
            });
            return;
        }
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        // The buffer is shared by both handlers below and freed by the one for disconnected, which
        // also stores its content, so one entry in received is one whole connection.
        auto *bytes = new QByteArray;
        connect(socket, &QTcpSocket::readyRead, socket,
                [socket, bytes] { bytes->append(socket->readAll()); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, bytes] {
            // Picks up what is still unread when the sender closes.
            bytes->append(socket->readAll());
            received.append(*bytes);
            delete bytes;
            socket->deleteLater();
        });
    }

private:
    QList<int> m_stalled;
};

/// Listens on 127.0.0.1 with a receive buffer of a few kilobytes for every connection it
/// accepts, so that a job of some ten kilobytes stays partly unacknowledged while the printer
/// does not read it.
bool listenWithSmallWindow(QTcpServer &server)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int small = 4096;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Set before listening: the window a connection offers is fixed when it is opened.
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(fd, 8) != 0 || !server.setSocketDescriptor(fd)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    return true;
}

quint16 freePort()
{
    // Listening without a port number lets the system choose a free one. The probe closes on
    // return, which leaves that port without a listener.
    QTcpServer probe;
    probe.listen(LOOPBACK);
    return probe.serverPort();
}

/// A job of that many lines of a thousand characters.
QStringList longJob(int lines)
{
    QStringList job;
    const QString line(1000, u'x');
    for (int n = 0; n < lines; ++n)
        job << line << QStringLiteral("\n");
    return job;
}

// Expected bytes come from the controller's own translation, so tests using this check delivery;
// the translation itself is pinned by the hex rows of jobBytesReachThePrinter_data.
QByteArray bytesOf(const QStringList &job)
{
    QByteArray bytes;
    PosPrinterController::translate(job, bytes);
    return bytes;
}
} // namespace

class TestPosPrinterController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A settings store of its own for every test, so no printer address leaks between them.
        m_folders.emplace();
        QVERIFY(m_folders->isValid());
    }

    void cleanup()
    {
        // The controller goes before the folder that holds its settings. The next call of i() then
        // starts with an empty queue and default time limits.
        Singleton::destory<PosPrinterController>();
        m_folders.reset();
    }

    void settingsAreReadOnEveryAccess()
    {
        // Nothing has been stored yet, so these are the defaults: no address and port 9100.
        QCOMPARE(PosPrinterController::i()->printIp, QString());
        QCOMPARE(PosPrinterController::i()->printPort, 9100);
        usePrinter(QStringLiteral("10.0.0.7"), 9101);
        QCOMPARE(PosPrinterController::i()->printIp, QStringLiteral("10.0.0.7"));
        QCOMPARE(PosPrinterController::i()->printPort, 9101);
        // A stored 0 is kept as it is and not replaced by the default port.
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_PORT, 0);
        QCOMPARE(PosPrinterController::i()->printPort, 0);
    }

    void jobBytesReachThePrinter_data()
    {
        QTest::addColumn<QStringList>("job");
        QTest::addColumn<QByteArray>("bytes");

        // fromHex skips the spaces, which only group the bytes for the reader.
        const auto hex = [](const char *text) { return QByteArray::fromHex(text); };
        QTest::newRow("line feeds") << QStringList{"\n", "<br>"} << hex("0a 0a");
        QTest::newRow("big") << QStringList{"<big>", "</big>"}
                             << hex("1c210c 1b2138 1c2100 1b2100");
        QTest::newRow("tall") << QStringList{"<tall>", "</tall>"}
                              << hex("1c2108 1b2110 1c2100 1b2100");
        QTest::newRow("italic") << QStringList{"<italic>", "</italic>"}
                                << hex("1c2180 1b2180 1c2100 1b2100");
        QTest::newRow("bold") << QStringList{"<b>", "</b>"} << hex("1b2108 1b2100");
        QTest::newRow("colours") << QStringList{"<red>", "<black>"} << hex("1b7201 1b7200");
        // The number is multiplied by 8 and written low byte first: 40 gives 320, or 0x0140, hence
        // 40 01.
        QTest::newRow("position 40") << QStringList{"<left40>"} << hex("1b24 40 01");
        QTest::newRow("position 32") << QStringList{"<left32>"} << hex("1b24 00 01");
        QTest::newRow("position empty reads 0") << QStringList{"<left>"} << hex("1b24 00 00");
        // The fraction survives the multiplication: 2.5 times 8 is 20, or 0x14. Cutting to 2 first
        // would give 16.
        QTest::newRow("position cut to whole dots")
            << QStringList{"<left 2.5>"} << hex("1b24 14 00");
        // A position that is no number drops the whole tag, and the text after it still prints.
        QTest::newRow("position of letters writes nothing")
            << QStringList{"<leftab>", "x"} << hex("78");
        QTest::newRow("raw bytes") << QStringList{"<pre_27,64>"} << hex("1b40");
        // Values are decimal and reduced to one byte: 300 is 0x12c and leaves 2c, -1 leaves ff,
        // and x counts as 0.
        QTest::newRow("raw bytes: unreadable 0, lowest 8 bits")
            << QStringList{"<pre_27,x,300,-1>"} << hex("1b 00 2c ff");
        QTest::newRow("drawer alone prints nothing")
            << QStringList{"DRAWER_OPEN"} << hex("10 14 01 00 02");
        QTest::newRow("cut") << QStringList{"EOF"} << hex("1d5601");
        // Anything that is not exactly a known tag is printed as plain text.
        QTest::newRow("tags match case exactly")
            << QStringList{"<B>", "eof", "<BR>"} << QByteArray("<B>eof<BR>");
        QTest::newRow("Chinese in GBK, two bytes each")
            << QStringList{"宫保鸡丁", "\n"} << hex("b9ac b1a3 bca6 b6a1 0a");
        // The emoji takes two UTF-16 units but must give a single question mark.
        QTest::newRow("unencodable characters become ?")
            << QStringList{"a😀bกc¢"} << QByteArray("a?b?c?");
        // Mixes tags, ASCII and Chinese text in one job; left20 gives 160, or a0 00.
        QTest::newRow("a receipt")
            << QStringList{"<big>", "A1", "</big>", "\n", "合计", "<left20>", "12.50", "\n", "EOF"}
            << hex("1c210c 1b2138") + "A1" + hex("1c2100 1b2100 0a") + hex("bacf bcc6 1b24 a0 00")
                + "12.50" + hex("0a 1d5601");
    }

    void jobBytesReachThePrinter()
    {
        QFETCH(QStringList, job);
        QFETCH(QByteArray, bytes);
        Printer printer;
        QVERIFY(printer.listen(LOOPBACK));
        usePrinter(QStringLiteral("127.0.0.1"), printer.serverPort());

        PosPrinterController::i()->print(job);
        QTRY_COMPARE(printer.received.size(), 1);
        // Comparing as spaced hex makes a failure readable, since most jobs contain control bytes.
        QCOMPARE(printer.received.first().toHex(' '), bytes.toHex(' '));
        // The printer's close reaches the queue a moment after the printer has the bytes.
        QTRY_COMPARE(PosPrinterController::i()->currentContent(), std::nullopt);
        QVERIFY(PosPrinterController::i()->queue().isEmpty());
    }

    void translateToADevice()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // A missing job counts as success and writes nothing.
        QVERIFY(PosPrinterController::translate(std::nullopt, buffer));
        QVERIFY(buffer.data().isEmpty());
        QVERIFY(PosPrinterController::translate(QStringList{"EOF"}, buffer));
        QCOMPARE(buffer.data(), QByteArray::fromHex("1d5601"));
    }

    void droppedWithoutAPrinter_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("port");
        QTest::newRow("no address") << QString() << 9100;
        QTest::newRow("port 0") << QStringLiteral("127.0.0.1") << 0;
        // Cut to 16 bits this number would become 9100, a usable port, so the range has to be
        // checked before any narrowing.
        QTest::newRow("port beyond TCP") << QStringLiteral("127.0.0.1") << 65536 + 9100;
    }

    void droppedWithoutAPrinter()
    {
        QFETCH(QString, ip);
        QFETCH(int, port);
        usePrinter(ip, port);
        PosPrinterController *controller = PosPrinterController::i();
        controller->print({"EOF"});
        // No event loop runs between print and these checks, so the job must be dropped within the
        // call itself, without starting the monitor.
        QCOMPARE(controller->currentContent(), std::nullopt);
        QVERIFY(controller->queue().isEmpty());
        QVERIFY(!controller->isMonitorRunning());
    }

    void twoJobsBackToBack()
    {
        Printer printer;
        QVERIFY(printer.listen(LOOPBACK));
        usePrinter(QStringLiteral("127.0.0.1"), printer.serverPort());
        PosPrinterController *controller = PosPrinterController::i();
        QSignalSpy printed(controller, &PosPrinterController::jobPrinted);

        const QStringList first{"first", "\n"};
        const QStringList second{"second", "\n"};
        controller->print(first);
        controller->print(second);
        // The first job is taken at once and the second waits. Both are still in place because no
        // event has been handled since print.
        QCOMPARE(controller->currentContent(), first);
        QCOMPARE(controller->queue(), QList<QStringList>{second});
        QVERIFY(controller->isMonitorRunning());

        QTRY_COMPARE_WITH_TIMEOUT(printer.received.size(), 2, 5000);
        // Two entries mean two connections: jobs are sent apart and in the order they were given.
        QCOMPARE(printer.received, QList<QByteArray>({"first\n", "second\n"}));
        QCOMPARE(printed.size(), 2);
        // The tick after the last job finds the queue empty and stops the monitor.
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isMonitorRunning(), 3000);
    }

    void jobsWaitUntilThePrinterIsReachable()
    {
        const quint16 port = freePort();
        usePrinter(QStringLiteral("127.0.0.1"), port);
        PosPrinterController *controller = PosPrinterController::i();
        // No tick until the printer is up: the queue holds still after the first try.
        controller->setMonitorInterval(3'600'000);

        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^connect error .+")));
        const QStringList a{"A", "\n"};
        const QStringList b{"B", "\n"};
        controller->print(a);
        controller->print(b);
        // The failed try goes behind the job that waited.
        QTRY_COMPARE(controller->queue(), (QList<QStringList>{b, a}));
        QVERIFY(!controller->currentContent());
        QVERIFY(controller->isMonitorRunning());

        Printer printer;
        QVERIFY(printer.listen(LOOPBACK, port));
        controller->setMonitorInterval(50);
        QTRY_COMPARE(printer.received.size(), 2);
        QCOMPARE(printer.received, QList<QByteArray>({bytesOf(b), bytesOf(a)}));
        QTRY_VERIFY(!controller->isMonitorRunning());
    }

    void connectLimitSendsTheJobBack()
    {
        // A listener whose accept queue is full lets connection attempts hang unanswered.
        Printer printer;
        // The backlog has to be set before listen, which is when it takes effect.
        printer.setListenBacklogSize(0);
        QVERIFY(printer.listen(LOOPBACK));
        printer.pauseAccepting();
        QTcpSocket filler;
        // The system completes this connection although the server accepts nothing, so it occupies
        // the accept queue.
        filler.connectToHost(LOOPBACK, printer.serverPort());
        QVERIFY(filler.waitForConnected(2000));

        usePrinter(QStringLiteral("127.0.0.1"), printer.serverPort());
        PosPrinterController *controller = PosPrinterController::i();
        controller->setConnectTimeout(200);
        controller->setMonitorInterval(50);
        const QStringList job{"late", "\n"};
        controller->print(job);
        QCOMPARE(controller->currentContent(), job);
        // Once the 200 ms limit ends the attempt, the job has to be back in the queue, not lost.
        QTRY_COMPARE(controller->queue(), QList<QStringList>{job});
        QCOMPARE(printer.received.size(), 0);

        filler.disconnectFromHost();
        printer.resumeAccepting();
        // The filler's connection may leave an empty entry of its own, so the job is searched for
        // instead of counting entries.
        QTRY_VERIFY(printer.received.contains(bytesOf(job)));
        QTRY_VERIFY(controller->queue().isEmpty() && !controller->currentContent());
    }

    void failedWriteResendsTheWholeJob()
    {
        // Far more than the kernel buffers of both ends hold, so the reset comes mid-job.
        QStringList job;
        const QString line(1000, u'x');
        // Each round adds 1001 bytes plus its number, about 12 MB in all. The numbers make a
        // missing or repeated stretch show up in the comparison.
        for (int n = 0; n < 12000; ++n)
            job << QString::number(n) << line << QStringLiteral("\n");
        const QByteArray bytes = bytesOf(job);

        Printer printer;
        printer.resetFirst = true;
        QVERIFY(printer.listen(LOOPBACK));
        usePrinter(QStringLiteral("127.0.0.1"), printer.serverPort());
        PosPrinterController *controller = PosPrinterController::i();
        controller->setMonitorInterval(50);
        QSignalSpy printed(controller, &PosPrinterController::jobPrinted);

        controller->print(job);
        // The reset connection is never stored, so the one entry is the second attempt, which must
        // hold the job from its first byte.
        QTRY_COMPARE_WITH_TIMEOUT(printer.received.size(), 1, 20000);
        QCOMPARE(printer.connections, 2);
        QCOMPARE(printer.received.first().size(), bytes.size());
        // QVERIFY is used here because QCOMPARE would try to print megabytes on a mismatch; the
        // size check above gives the useful hint.
        QVERIFY(printer.received.first() == bytes);
        QTRY_COMPARE(printed.size(), 1);
    }

    void aResetPrinterGetsTheJobAgain()
    {
        // The job fits the kernel's buffers at once, so only the printer's answer to the close
        // tells that it read nothing.
        Printer printer;
        printer.resetFirst = true;
        QVERIFY(printer.listen(LOOPBACK));
        usePrinter(QStringLiteral("127.0.0.1"), printer.serverPort());
        PosPrinterController *controller = PosPrinterController::i();
        controller->setMonitorInterval(50);
        QSignalSpy printed(controller, &PosPrinterController::jobPrinted);
        const QStringList job{"receipt", "\n", "EOF"};
        controller->print(job);
        QTRY_COMPARE(printer.received.size(), 1);
        QCOMPARE(printer.connections, 2);
        QCOMPARE(printer.received.first(), bytesOf(job));
        QTRY_COMPARE(printed.size(), 1);
        // Two more monitor intervals pass, time enough for a job wrongly kept in the queue to be
        // sent again.
        QTest::qWait(100);
        QCOMPARE(printed.size(), 1);
    }

    void aPrinterThatStopsReadingDoesNotHoldTheQueue()
    {
        // More than the kernel buffers of both ends hold, so the writing cannot finish.
        const QStringList big = longJob(12000);
        const QStringList small{"next", "\n"};

        Printer printer;
        printer.stallFirst = true;
        QVERIFY(printer.listen(LOOPBACK));
        usePrinter(QStringLiteral("127.0.0.1"), printer.serverPort());
        PosPrinterController *controller = PosPrinterController::i();
        controller->setMonitorInterval(50);
        controller->setWriteTimeout(500);
        QSignalSpy printed(controller, &PosPrinterController::jobPrinted);
        controller->print(big);
        controller->print(small);
        // The stalled job goes behind the one waiting, which prints; then the big one does.
        QTRY_COMPARE_WITH_TIMEOUT(printed.size(), 2, 20000);
        QCOMPARE(printed.at(0).at(0).toStringList(), small);
        QCOMPARE(printed.at(1).at(0).toStringList(), big);
        QCOMPARE(printer.received.size(), 2);
        QVERIFY(printer.received.at(1) == bytesOf(big));
    }

    void aJobNotWhollyAcknowledgedIsSentAgain_data()
    {
        QTest::addColumn<bool>("printerCloses");
        QTest::newRow("the printer keeps its side open until the close times out") << false;
        QTest::newRow("the printer closes its side before it has read the job") << true;
    }
    void aJobNotWhollyAcknowledgedIsSentAgain()
    {
        QFETCH(bool, printerCloses);
        // Far more than the printer's window, far less than what our side buffers: every byte
        // leaves the queue at once, and the printer, which reads nothing, has acknowledged only
        // the first few kilobytes when it closes or the close times out.
        const QStringList job = longJob(64);

        Printer printer;
        printer.stallFirst = true;
        QVERIFY(listenWithSmallWindow(printer));
        usePrinter(QStringLiteral("127.0.0.1"), printer.serverPort());
        PosPrinterController *controller = PosPrinterController::i();
        controller->setMonitorInterval(50);
        // Longer than the waits below: the job must go back at the close, not at a stall in
        // the writing or at the close's own deadline.
        controller->setWriteTimeout(60'000);
        controller->setCloseTimeout(printerCloses ? 60'000 : 300);
        QSignalSpy printed(controller, &PosPrinterController::jobPrinted);
        QTest::ignoreMessage(QtDebugMsg,
                             printerCloses
                                 ? "connect error the printer closed before taking the whole job"
                                 : "connect error the printer did not take the whole job");
        controller->print(job);
        if (printerCloses) {
            // The queue lets go of its socket once every byte has left it, and waits for the
            // printer's answer to its close on a descriptor of its own.
            QTRY_VERIFY_WITH_TIMEOUT(controller->findChildren<QTcpSocket *>().isEmpty(), 20000);
            printer.closeStalledEarly();
        }
        QTRY_COMPARE_WITH_TIMEOUT(printed.size(), 1, 20000);
        // Printed by the second connection, the one that read it.
        QCOMPARE(printer.connections, 2);
        QCOMPARE(printer.received.size(), 1);
        QVERIFY(printer.received.first() == bytesOf(job));
        QVERIFY(controller->queue().isEmpty());
    }

private:
    static void usePrinter(const QString &ip, int port)
    {
        // Address and port are read again on access, so this also takes effect on a controller
        // that already exists.
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_IP, ip);
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_PORT, port);
    }

    // Optional so that init can build a fresh folder and cleanup can remove it at a chosen point,
    // after the controller.
    std::optional<TempAppFolders> m_folders;
};

QTEST_GUILESS_MAIN(TestPosPrinterController)
#include "tst_posprintercontroller.moc"
