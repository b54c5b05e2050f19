// orvanta-cli when things go wrong: a silent server, a refused connection, a retried order,
// careless command lines. What a script reads from it must tell it what to do next.

#include "../posd/PosdTestServer.h"
#include "CliRun.h"
#include "TempAppFolders.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
using CliTest::cli;
using CliTest::json;
using CliTest::Run;

// Input of the runs in this file, which log in as waiter 001; the line feed ends the password.
const QString pin = QStringLiteral("1234\n");

/// Accepts, reads everything and never answers.
class SilentServer final : public QTcpServer
{
public:
    // Port 0 lets the system pick a free port, which the caller asks for with serverPort().
    SilentServer()
    {
        listen(QHostAddress::LocalHost, 0);
        // The sockets stay open after reading, so the client sees neither data nor a hang-up and
        // only its own time limit can end the run. The socket is also the context of the inner
        // connection, which therefore ends with it.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        });
    }
};

// Counts line feeds, not pieces of text: a message without a final line feed gives 0, so a result
// of 1 also shows that the line was ended.
int lineCount(const QString &text)
{
    return int(text.count(QLatin1Char('\n')));
}
} // namespace

// Checks what a calling script can rely on when a run fails: the exit status, a single line on the
// error stream, and a JSON document where one was asked for. The runs go to the shared demo
// server, except where a silent server or a closed port takes its place. Retries are checked
// twice, by the ids the client prints and by counting lines in the server's database. The last
// tests cover option order, column alignment and tables without a bill.
class TestCliFaults : public QObject
{
    Q_OBJECT

    TempAppFolders m_folders;
    PosdTest::DemoServer m_server;

    QStringList atServer(const QStringList &arguments) const
    {
        return CliTest::at(m_server->port(), arguments);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    // The two rows differ in where the option stands and in how its value is attached, by a blank
    // or by an equals sign.
    void aSilentServerEndsInTimeAsSentWithoutAnswer_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("timeout before the command")
            << QStringList{"--timeout", "0.3", "login", "001"};
        QTest::newRow("timeout after the command") << QStringList{"login", "001", "--timeout=0.3"};
    }
    void aSilentServerEndsInTimeAsSentWithoutAnswer()
    {
        QFETCH(QStringList, arguments);
        SilentServer silent;
        QElapsedTimer clock;
        clock.start();
        const Run run = cli(CliTest::at(silent.serverPort(), arguments), pin);
        // A loose bound: far above the 0.3 s asked for, so a slow machine passes, yet low enough
        // to show that the wait is limited.
        QVERIFY(clock.elapsed() < 5000);
        // 4 and not 3, because the connection was made and the request went out; only the answer
        // is lacking.
        QCOMPARE(run.code, 4);
        QCOMPARE(lineCount(run.err), 1);
        QVERIFY2(run.err.contains(QLatin1String("sent, no answer")), qPrintable(run.err));
        QVERIFY(run.err.contains(QLatin1String("the outcome is unknown")));
    }

    void aRefusedConnectionIsOneLineAndAJsonDocument()
    {
        const Run text = cli(CliTest::at(CliTest::closedPort(), {"login", "001"}), pin);
        QCOMPARE(text.code, 3);
        // The toast and the client's own explanation together, once.
        QCOMPARE(lineCount(text.err), 1);
        QVERIFY2(text.err.contains(QLatin1String("127.0.0.1:")), qPrintable(text.err));

        // The same failure with --json, on a newly found closed port, which is why the two
        // messages are not compared with each other.
        const Run document =
            cli(CliTest::at(CliTest::closedPort(), {"login", "001", "--json"}), pin);
        QCOMPARE(document.code, 3);
        const QJsonObject error = json(document);
        QCOMPARE(error.value(QLatin1String("exit_status")).toInt(), 3);
        QCOMPARE(error.value(QLatin1String("outcome")).toString(), QStringLiteral("no_connection"));
        // The error stream still gets its line in JSON mode. What follows its first blank must
        // equal the document's error text plus a line feed: from "name: text" and a line feed,
        // "text" and the line feed remain.
        QCOMPARE(error.value(QLatin1String("error")).toString() + QLatin1Char('\n'),
                 document.err.mid(document.err.indexOf(QLatin1Char(' ')) + 1));
    }

    // Four runs send the same order. The first two share a request id and must give one booking;
    // the last two have none and must give two.
    void anOrderRetriedWithItsIdIsBookedOnce()
    {
        const QStringList order = {"--json", "order", "001", "A06", "2101"};
        const Run first = cli(atServer(order + QStringList{"--request-id", "retry-1"}), pin);
        QCOMPARE(first.code, 0);
        const QString ids = json(first).value(QLatin1String("ItemIds")).toString();
        // Needed before the comparison below, where two missing values would be equal as well.
        QVERIFY(!ids.isEmpty());
        const Run again = cli(atServer(order + QStringList{"--request-id", "retry-1"}), pin);
        QCOMPARE(json(again).value(QLatin1String("ItemIds")).toString(), ids);

        // Without an id two identical orders, however close together, are two orders.
        const Run one = cli(atServer(order), pin);
        const Run two = cli(atServer(order), pin);
        const QString oneId = json(one).value(QLatin1String("RequestId")).toString();
        // The client makes up an id when none is given and prints it as RequestId. It is 18
        // characters long with a digit at either end, and a second run must get a different one.
        QCOMPARE(oneId.size(), 18);
        QVERIFY(oneId.front().isDigit() && oneId.back().isDigit());
        QVERIFY(json(two).value(QLatin1String("RequestId")).toString() != oneId);
        QVERIFY(json(one).value(QLatin1String("ItemIds")).toString()
                != json(two).value(QLatin1String("ItemIds")).toString());
        // Asks the server's database directly, so the count does not depend on what the client
        // reports. The joins lead from the bill line over its register to the table number.
        const int lines = m_server->server()
                              .database()
                              .value(QStringLiteral("SELECT count(*) FROM product_bill_item i "
                                                    "JOIN res_register r ON r.id = "
                                                    "i.res_register_id JOIN res_table t ON "
                                                    "t.id = r.res_table_id WHERE t.table_no = "
                                                    "'A06'"))
                              .toInt();
        // One line for retry-1 and one for each of the two orders without an id; a retry booked
        // again would make it 4.
        QCOMPARE(lines, 3);
    }

    void usageErrorsNameTheProblemInOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("one argument too many")
            << QStringList{"bill", "001", "A03", "A04"} << "unexpected argument A04";
        // The option exists, but for order and not for bill, so options are checked against the
        // command they are used with.
        QTest::newRow("an option the command does not know")
            << QStringList{"bill", "001", "A03", "--guests"} << "unknown option --guests";
        QTest::newRow("too few") << QStringList{"bill", "001"} << "bill needs WAITER TABLE";
        QTest::newRow("bad timeout") << QStringList{"bill", "001", "A03", "--timeout", "soon"}
                                     << "--timeout needs a number of seconds";
    }
    // Besides the status and the expected text, the single line also has to point to --help.
    void usageErrorsNameTheProblemInOneLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const Run run = cli(atServer(arguments), pin);
        QCOMPARE(run.code, 2);
        QCOMPARE(lineCount(run.err), 1);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        QVERIFY2(run.err.contains(QLatin1String("--help")), qPrintable(run.err));
    }

    // atServer() puts its options before the command while --json comes last, so one run has
    // global options on both sides.
    void aGlobalOptionAfterTheCommandCounts()
    {
        const Run run = cli(atServer({"bill", "001", "A03", "--json"}), pin);
        QCOMPARE(run.code, 0);
        QCOMPARE(json(run).value(QLatin1String("table_no")).toString(), QStringLiteral("A03"));
    }

    // Measures where the fourth cell starts in every dish row and collects the columns in one set
    // per section. A section whose rows line up ends with exactly one value in its set.
    void tablesLineUpWithChineseText()
    {
        // Where the column after the dish names starts, in terminal columns: a Chinese
        // character takes two.
        const auto columnOf = [](const QString &line, const QString &value) {
            // Characters from U+2E80 on count as two columns and others as one, so 宫保 followed by
            // a blank is 5 columns wide though it has 3 characters.
            int width = 0;
            for (const QChar c : line.left(line.indexOf(value)))
                width += c.unicode() >= 0x2E80 ? 2 : 1;
            return width;
        };
        const Run run = cli(atServer({"menu", "001", "--root", "热菜"}), pin);
        QCOMPARE(run.code, 0);
        // One table per section ("[川菜]"), each with its own widths.
        QList<QSet<int>> sections;
        int rows = 0;
        for (const QString &line : run.out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('[')))
                sections.append(QSet<int>());
            // Collapses the padding so that the cells can be picked by position. In the condition
            // below, toInt() gives 0 for a cell that is no number, which keeps column titles out.
            const QStringList cells = line.simplified().split(QLatin1Char(' '));
            // id code name short_name ...: the short name is the fourth cell of a dish row.
            if (!sections.isEmpty() && cells.size() >= 4 && cells.at(0).toInt() > 0) {
                // The blanks around the value keep it from matching inside the longer name before
                // it. The column found is that of the leading blank, which shifts every row alike
                // and leaves the comparison intact.
                sections.last().insert(
                    columnOf(line, QLatin1Char(' ') + cells.at(3) + QLatin1Char(' ')));
                ++rows;
            }
        }
        // Makes sure that rows were recognised at all, since without sections the loop below would
        // check nothing.
        QVERIFY(rows > 5);
        for (const QSet<int> &starts : std::as_const(sections))
            QCOMPARE(starts.size(), 1);
    }

    // Table A02 has no bill. The line id B1 is made up, and the table's missing bill is what must
    // be reported for it.
    void noOpenBillEndsAlikeInEveryCommand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("bill") << QStringList{"bill", "001", "A02"};
        QTest::newRow("reverse") << QStringList{"reverse", "001", "A02", "B1", "1", "客人退菜"};
    }
    // Both commands must end with 1, as the table itself exists; an unknown table would be a usage
    // error with 2.
    void noOpenBillEndsAlikeInEveryCommand()
    {
        QFETCH(QStringList, arguments);
        const Run run = cli(atServer(arguments), pin);
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QLatin1String("has no open bill")), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestCliFaults)
#include "tst_cli_faults.moc"
