// orvanta-cli's printing and photo commands, in-process: print-test and print-bill through the
// ESC/POS print queue to a printer on 127.0.0.1 (PrinterSink), the wait for the job and its time
// limit, the printer given for one run leaving the tablet's settings alone; photos fetched from
// the reference server into a temporary cache folder.

#include "../posd/PosdTestServer.h"
#include "CliRun.h"
#include "PrinterSink.h"
#include "TempAppFolders.h"
#include "app/LConsts.h"
#include "manager/PosPrinterController.h"
#include "util/SysUtil.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTest>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {
using CliTest::cli;
using CliTest::json;
using CliTest::Run;

// Milliseconds to wait for a job to show up at the printer's end.
constexpr int replyTimeout = 15000;
const QString pin = QStringLiteral("1234\n");
// Closes both kinds of print: print-test ends with exactly these bytes, print-bill with these and
// a line feed.
const QByteArray cut("\x1d\x56\x01", 3);
// Stands in front of the first line of both prints, so the tests look for it together with the
// title.
const QByteArray bigOn("\x1c\x21\x0c\x1b\x21\x38", 6);

/// The bytes the printer gets for the text (GBK).
QByteArray printed(const QString &text)
{
    // Goes through the client's own translation, so the checks compare wording and layout in the
    // bytes the print queue would produce.
    QByteArray bytes;
    PosPrinterController::translate(QStringList{text}, bytes);
    return bytes;
}

// The HOST:PORT form that print-test takes as its argument and print-bill as the value of
// --printer.
QString address(const PrinterSink &sink)
{
    return QStringLiteral("127.0.0.1:%1").arg(sink.serverPort());
}

// Removes host and port together, so that no half-set printer remains for the next test.
void forgetPrinterSettings()
{
    SysUtil::deleteCookie(LConsts::C_PRINT_SERVER_IP);
    SysUtil::deleteCookie(LConsts::C_PRINT_SERVER_PORT);
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Prints to a PrinterSink on this machine and compares the bytes it received, then fetches photos
// and compares the files with the server's. Everything runs in one process, so the stored printer
// settings and the print queue are shared between the runs: cleanup() clears the settings after
// each test, and a job given up must not stay in the queue. The photo cache also outlives a test,
// which is why the terminal test sets up new folders.
class TestCliPrinting : public QObject
{
    Q_OBJECT

    TempAppFolders m_folders;
    PosdTest::DemoServer m_server;
    QString m_photos; ///< the server's photo folder

    // Sends the arguments to the demo server with the right password unless told otherwise; tests
    // that need another server, or none, call cli() directly.
    Run run(const QStringList &arguments, const QString &input = pin) const
    {
        return cli(CliTest::at(m_server->port(), arguments), input);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before start(), which takes the folder as an argument and reads the member again
        // through the configuration callback.
        m_photos = m_server.folder() + QStringLiteral("/photos");
        QVERIFY(m_server.start(m_photos,
                               [this](PosdConfig &config) { config.photoFolder = m_photos; }));
    }

    // Qt Test calls this after each test and each data row, even a failed one. The row "bill
    // without any printer" depends on it, as a printer left in the settings would be used.
    void cleanup() { forgetPrinterSettings(); }

    // Stores a printer where nothing listens and gives another one on the command line. The job
    // must reach the one given, and the stored one must be unchanged afterwards.
    void printTestWritesTheReceiptAndLeavesTheSettings()
    {
        PrinterSink sink;
        // The tablet's own printer is another one, and stays so.
        const quint16 tabletPrinter = CliTest::closedPort();
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_IP, QStringLiteral("127.0.0.1"));
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_PORT, int(tabletPrinter));

        // Neither a server nor a password is given: printing a test page needs no login.
        const Run done =
            cli({QStringLiteral("--json"), QStringLiteral("print-test"), address(sink)});
        QVERIFY2(done.code == 0, qPrintable(done.err));
        // Keeps the event loop running until the sink has recorded the job, which may be after the
        // command has returned.
        QTRY_COMPARE_WITH_TIMEOUT(sink.received.size(), 1, replyTimeout);
        const QByteArray bytes = sink.received.first();
        // The size the command reports must be that of the bytes that arrived.
        QCOMPARE(json(done)[u"bytes"].toInt(), bytes.size());
        QCOMPARE(json(done)[u"printer"].toString(), address(sink));

        QVERIFY(bytes.startsWith(QByteArray(bigOn + printed(QStringLiteral("打印测试 TEST")))));
        // The price column stays straight under Chinese and Latin names: a Chinese character
        // prints two columns wide.
        const QByteArray blanks14(14, ' ');
        // Four Chinese characters take 8 columns, as do the 8 letters of Espresso. With 14 blanks
        // and a price field of 10 both lines come to 32 columns, and the prices stand under each
        // other.
        QVERIFY(bytes.contains(
            QByteArray(printed(QStringLiteral("宫保鸡丁")) + blanks14 + "     38.00\n")));
        QVERIFY(bytes.contains(QByteArray("Espresso" + blanks14 + "     12.50\n")));
        QVERIFY(bytes.contains(printed(QStringLiteral("中文：欢迎光临，谢谢惠顾！"))));
        QVERIFY(bytes.endsWith(cut));

        // Both values are compared with what was stored above, as the printer was meant for one
        // run only.
        QCOMPARE(SysUtil::getCookieString(LConsts::C_PRINT_SERVER_IP), QStringLiteral("127.0.0.1"));
        QCOMPARE(SysUtil::getCookieInt(LConsts::C_PRINT_SERVER_PORT), int(tabletPrinter));
    }

    // With nothing listening the job cannot be delivered, so the run has to end by its own limit,
    // with the status of a failed connection.
    void printTestGivesUpAfterTheTimeLimit()
    {
        const QString away = QStringLiteral("127.0.0.1:%1").arg(CliTest::closedPort());
        const Run done = cli({QStringLiteral("print-test"), away, QStringLiteral("--timeout"),
                              QStringLiteral("0.3")});
        QCOMPARE(done.code, 3);
        QVERIFY2(done.err.contains(QStringLiteral("did not take the job within 0.3 s")),
                 qPrintable(done.err));
        // No job is left behind to print later on whatever printer is set then.
        const PosPrinterController *queue = PosPrinterController::i();
        // The run happened in this process, so the queue looked at here is the one it used. Both
        // the waiting jobs and the one being printed must be gone.
        QVERIFY(queue->queue().isEmpty());
        QVERIFY(!queue->currentContent());
    }

    // These rows are refused before anything is printed, so the addresses need no printer behind
    // them.
    void printUsageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("no printer") << QStringList{"print-test"} << "needs HOST:PORT";
        QTest::newRow("no port") << QStringList{"print-test", "127.0.0.1"} << "HOST:PORT";
        // 70000 is a number but above the highest port, so the message gives the range instead of
        // the expected form.
        QTest::newRow("port out of range")
            << QStringList{"print-test", "127.0.0.1:70000"} << "from 1 to 65535";
        QTest::newRow("no host") << QStringList{"print-test", ":9100"} << "HOST:PORT";
        // 0 is refused like a value that is no number; it does not stand for waiting without a
        // limit.
        QTest::newRow("time limit of 0")
            << QStringList{"print-test", "127.0.0.1:9100", "--timeout", "0"} << "--timeout";
        QTest::newRow("time limit that is no number")
            << QStringList{"print-test", "127.0.0.1:9100", "--timeout=soon"} << "--timeout";
        QTest::newRow("bill to a printer without port")
            << QStringList{"print-bill", "001", "A03", "--printer", "127.0.0.1"} << "HOST:PORT";
        // Only this row has a well-formed command line; it fails because neither the option nor
        // the settings name a printer.
        QTest::newRow("bill without any printer")
            << QStringList{"print-bill", "001", "A03"} << "no printer";
    }

    void printUsageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const Run done = run(arguments);
        QCOMPARE(done.code, 2);
        QVERIFY2(done.err.contains(says), qPrintable(done.err));
    }

    // Prints two bills to the same sink, first with --printer and then with the printer from the
    // settings. The sink counts on, so the second job is the one that brings it to 2.
    void printBillWritesTheTableBill()
    {
        PrinterSink sink;
        const Run given = run({QStringLiteral("print-bill"), QStringLiteral("001"),
                               QStringLiteral("A03"), QStringLiteral("--printer"), address(sink)});
        QVERIFY2(given.code == 0, qPrintable(given.err));
        QVERIFY2(given.out.contains(QStringLiteral("register R000000000001")),
                 qPrintable(given.out));
        QTRY_COMPARE_WITH_TIMEOUT(sink.received.size(), 1, replyTimeout);
        // The demo's table bill template, filled with A03's register.
        const QByteArray bill = sink.received.first();
        QVERIFY(bill.startsWith(QByteArray(bigOn + printed(QStringLiteral("福满楼中餐厅")))));
        QVERIFY(bill.contains(printed(QStringLiteral("账单明细"))));
        QVERIFY(bill.contains(printed(QStringLiteral("桌号: A03    人数: 4"))));
        QVERIFY(bill.contains(printed(QStringLiteral("宫保鸡丁"))));
        QVERIFY(bill.contains(printed(QStringLiteral("合计:    92.00"))));
        // The template's last line is the cut, and every template line ends in a line feed.
        QVERIFY(bill.endsWith(QByteArray(cut + '\n')));
        // The printer given with --printer must not have been stored, or the second half would
        // prove nothing about the settings.
        QVERIFY(!SysUtil::hasCookie(LConsts::C_PRINT_SERVER_IP));

        // Without --printer the tablet's settings name the printer.
        sink.configure();
        // Another table than before, so its number and guest count show that the second job is a
        // new bill.
        const Run configured = run({QStringLiteral("--json"), QStringLiteral("print-bill"),
                                    QStringLiteral("001"), QStringLiteral("A07")});
        QVERIFY2(configured.code == 0, qPrintable(configured.err));
        QCOMPARE(json(configured)[u"register_id"].toString(), QStringLiteral("R000000000002"));
        QTRY_COMPARE_WITH_TIMEOUT(sink.received.size(), 2, replyTimeout);
        QVERIFY(sink.received.last().contains(printed(QStringLiteral("桌号: A07    人数: 2"))));
    }

    // A printer is named in each row so that its absence cannot be the reason for the refusal. The
    // statuses are 1 and 2, not the 3 of a printer that cannot be reached.
    void printBillRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        const QStringList printer = {"--printer", "127.0.0.1:9100"};
        QTest::newRow("table without a bill")
            << QStringList{"print-bill", "001", "A01"} + printer << pin << 1 << "no open bill";
        QTest::newRow("unknown table")
            << QStringList{"print-bill", "001", "Z99"} + printer << pin << 2 << "no table Z99";
        QTest::newRow("wrong password")
            << QStringList{"print-bill", "001", "A03"} + printer << "4321\n"
            << 1 << "用户名或密码不正确";
    }

    // Looks for the text in the error stream alone, since a refusal must not appear as regular
    // output.
    void printBillRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(int, code);
        QFETCH(QString, says);
        const Run done = run(arguments, input);
        QVERIFY2(done.code == code, qPrintable(done.err));
        QVERIFY2(done.err.contains(says), qPrintable(done.err));
    }

    // Runs the same command twice: the first run fills the cache folder, the second finds it
    // filled. One photo is removed from the server beforehand, so that the count of missing ones
    // is not zero.
    void photosFetchesIntoTheCacheFolderOnce()
    {
        // The server has no photo of 宫保鸡丁.
        QVERIFY(QFile::remove(m_photos + QStringLiteral("/2101.jpg")));
        const Run first =
            run({QStringLiteral("--json"), QStringLiteral("photos"), QStringLiteral("001")});
        QVERIFY2(first.code == 0, qPrintable(first.err));
        const QJsonObject fetched = json(first);
        const QString cache = m_folders.cacheFolder() + QStringLiteral("/orvanta");
        QCOMPARE(fetched[u"folder"].toString(), cache);
        QCOMPARE(fetched[u"synced"].toBool(), true);
        const int products = fetched[u"products"].toInt();
        QVERIFY(products > 0);
        const QStringList files =
            QDir(cache + QStringLiteral("/photos")).entryList({QStringLiteral("*.jpg")});
        // The number reported must match the files on disk. Nothing was there before, so present
        // is 0 and each file counts as fetched.
        QCOMPARE(fetched[u"photos"][u"fetched"].toInt(), files.size());
        QCOMPARE(fetched[u"photos"][u"present"].toInt(), 0);
        // Every product ends up either fetched or missing; none is skipped silently.
        QCOMPARE(fetched[u"photos"][u"fetched"].toInt() + fetched[u"photos"][u"missing"].toInt(),
                 products);
        QVERIFY(!files.contains(QStringLiteral("2101.jpg")));
        QVERIFY(files.contains(QStringLiteral("2108.jpg")));
        // Compares the contents with the server's file, and the thumbnail likewise, so a truncated
        // or mixed-up download would be noticed.
        QCOMPARE(contentOf(cache + QStringLiteral("/photos/2108.jpg")),
                 contentOf(m_photos + QStringLiteral("/2108.jpg")));
        QCOMPARE(contentOf(cache + QStringLiteral("/thumbs/2108.jpg")),
                 contentOf(m_photos + QStringLiteral("/thumbs/2108.jpg")));
        QVERIFY(fetched[u"thumbnails"][u"fetched"].toInt() > 0);
        // Off a terminal, one progress line per picture: the photos counted, then the thumbnails.
        const QStringList progress = first.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // A missing picture gets its line too. With 100 products there would be 200 lines, the
        // first ending in 1/100 and, as the count starts again for the thumbnails, the last in
        // 100/100.
        QCOMPARE(progress.size(), 2 * products);
        QVERIFY2(progress.first().endsWith(QStringLiteral("1/%1").arg(products)),
                 qPrintable(progress.first()));
        QVERIFY2(progress.last().endsWith(QStringLiteral("%1/%1").arg(products)),
                 qPrintable(progress.last()));

        // Once a sync has gone through, the tablet's sync fetches nothing; what is there is
        // counted.
        const Run second =
            run({QStringLiteral("--json"), QStringLiteral("photos"), QStringLiteral("001")});
        QCOMPARE(second.code, 0);
        const QJsonObject counted = json(second);
        // Nothing was synced, yet the status is 0: a cache that is already filled is no error.
        QCOMPARE(counted[u"synced"].toBool(), false);
        QCOMPARE(counted[u"photos"][u"fetched"].toInt(), 0);
        QCOMPARE(counted[u"photos"][u"present"].toInt(), files.size());
        // The missing photos are still counted, in the same number, though they are not asked for
        // again.
        QCOMPARE(counted[u"photos"][u"missing"].toInt(), fetched[u"photos"][u"missing"].toInt());
        QVERIFY2(second.err.contains(QStringLiteral(".complete")), qPrintable(second.err));
    }

    // Progress looks different on a terminal: one line is rewritten with carriage returns instead
    // of a new line for each picture.
    void photosRewritesOneProgressLineOnATerminal()
    {
        // A pseudo-terminal stands for stderr; the text itself still goes to the run's buffer.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        // Both calls must come before the other end is opened; until then the system may refuse
        // it.
        QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process.
        const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        QVERIFY(terminal >= 0);
        // New, empty folders for this run. With the cache of the test before there would be
        // nothing to fetch and no progress to show.
        const TempAppFolders freshCache;
        const Run done =
            cli(CliTest::at(m_server->port(), {QStringLiteral("photos"), QStringLiteral("001")}),
                pin, terminal);
        // Both ends are closed before the checks, because a failed check returns from the function
        // at once.
        close(terminal);
        close(master);
        QVERIFY2(done.code == 0, qPrintable(done.err));
        // More than one carriage return shows that the line was really rewritten, not just written
        // once.
        QVERIFY(done.err.count(QLatin1Char('\r')) > 1);
        // One line, ended once the sync is over.
        QCOMPARE(done.err.count(QLatin1Char('\n')), 1);
        QVERIFY(done.err.endsWith(QLatin1Char('\n')));
        QVERIFY2(done.out.contains(QStringLiteral("fetched")), qPrintable(done.out));
    }

    // Three failures with three statuses: no waiter named is 2, a wrong password is 1, and no
    // server to ask is 3.
    void photosNeedsAWaiterWhoLogsIn()
    {
        QCOMPARE(run({QStringLiteral("photos")}).code, 2);
        QCOMPARE(
            run({QStringLiteral("photos"), QStringLiteral("001")}, QStringLiteral("4321\n")).code,
            1);
        // The password is right here, so only the closed port can be the cause.
        QCOMPARE(cli(CliTest::at(CliTest::closedPort(),
                                 {QStringLiteral("photos"), QStringLiteral("001")}),
                     pin)
                     .code,
                 3);
    }
};

// QCoreApplication is enough here too: the tests compare bytes and files and show nothing on a
// screen.
QTEST_GUILESS_MAIN(TestCliPrinting)
#include "tst_cli_printing.moc"
