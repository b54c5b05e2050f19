// orvanta-cli against the reference server with the demo restaurant: commands run in-process
// with their streams redirected (exit statuses 0 to 3, text and JSON output), and the
// executable once, to show it takes the password from standard input.

#include "../posd/PosdTestServer.h"
#include "CliRun.h"
#include "TempAppFolders.h"
#include "TestPaths.h"
#include "app/LConsts.h"
#include "util/SysUtil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

namespace {
// Milliseconds allowed for the child process of the last test to end; the in-process runs return
// from cli() by themselves and need no such limit.
constexpr int replyTimeout = 30000;
using CliTest::cli;
using CliTest::closedPort;
using CliTest::json;
using CliTest::Run;
} // namespace

// Drives commands through cli() against one demo server and compares exit status, text and JSON
// with what the demo data must give. The server is started once and shared by the slots, which Qt
// Test runs in their declared order, so what one slot books stays there for the later ones. The
// rows of exitStatus() that order or reverse expect an error, which leaves orderBillReverseBill()
// to make the bookings, on table A06. Stored settings are shared as well: a slot that leaves them
// changed relies on the later ones naming their server through atServer().
class TestCli : public QObject
{
    Q_OBJECT

    TempAppFolders m_folders;
    // Declared after m_folders, so it is constructed once the temporary folders exist and
    // destroyed before they are.
    PosdTest::DemoServer m_server;

    // Puts --host and --port in front, so an empty argument list still reaches the client as two
    // options without a command, which is what the row "no command" needs.
    QStringList atServer(const QStringList &arguments) const
    {
        return CliTest::at(m_server->port(), arguments);
    }

private Q_SLOTS:
    // Qt Test runs this before the other slots and skips them when it fails, so they may take a
    // running server and a valid port for granted.
    void initTestCase() { QVERIFY(m_server.start()); }

    // Each row is a command line, its standard input, the expected status and a text to look for.
    // In these rows 0 is a success or a help text, 1 is a login or right the waiter lacks, and 2
    // is a command the client cannot carry out as typed, down to tables, dishes and reasons that
    // do not exist.
    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says"); ///< found on stdout or stderr

        // The password of waiter 001 as one line of input; waiter 002 has another one, so rows for
        // 002 bring their own.
        const QString pin = QStringLiteral("1234\n");
        // The start shared by most order rows: order + {"x2"} becomes order 001 A05 x2. The rows
        // built on it expect status 2, so they are not meant to leave anything on table A05.
        const QStringList order = {QStringLiteral("order"), QStringLiteral("001"),
                                   QStringLiteral("A05")};
        QTest::newRow("login") << QStringList{"login", "001"} << pin << 0 << "张伟";
        // The carriage return must go together with the line feed. If it stayed, the password
        // would be 1234 plus a control character and the row would end like the wrong password
        // below.
        QTest::newRow("login by a password line with CRLF")
            << QStringList{"login", "001"} << "1234\r\n"
            << 0 << "canCancelItem";
        QTest::newRow("wrong password") << QStringList{"login", "001"} << "4321\n"
                                        << 1 << "用户名或密码不正确";
        // Only the line end is cut off: a leading blank belongs to the password, so " 1234" is
        // refused with status 1 instead of being trimmed into the right one.
        QTest::newRow("password with blanks is another password")
            << QStringList{"login", "001"} << " 1234\n"
            << 1 << "用户名或密码不正确";
        // Input that ends at once and, in the next row, a bare line feed both count as no
        // password. That is a usage error, status 2, and not a failed login with status 1.
        QTest::newRow("no password") << QStringList{"login", "001"} << "" << 2 << "no password";
        QTest::newRow("empty password") << QStringList{"login", "001"} << "\n"
                                        << 2 << "no password";
        QTest::newRow("no command") << QStringList{} << pin << 2 << "no command";
        QTest::newRow("unknown command") << QStringList{"frob"} << pin << 2 << "unknown command";
        QTest::newRow("unknown option")
            << QStringList{"menu", "001", "--colour"} << pin << 2 << "unknown option";
        QTest::newRow("missing waiter") << QStringList{"tables"} << pin << 2 << "needs WAITER";
        QTest::newRow("item without code")
            << order + QStringList{"x2"} << pin << 2 << "no product code";
        QTest::newRow("item of quantity 0")
            << order + QStringList{"2101x0"} << pin << 2 << "quantity";
        // One above the limit: 9999 is the largest quantity an item may have, as 0 in the row
        // before is just below the smallest.
        QTest::newRow("item above the largest quantity")
            << order + QStringList{"2101x10000"} << pin << 2 << "at most 9999";
        QTest::newRow("item with an unknown part")
            << order + QStringList{"2101:spicy"} << pin << 2 << "unknown part";
        // Written out in full because the shared prefix already names table A05. The dish 2101 is
        // a valid one, so the table alone causes the error.
        QTest::newRow("unknown table")
            << QStringList{"order", "001", "Z99", "2101"} << pin << 2 << "no table Z99";
        QTest::newRow("unknown dish") << order + QStringList{"9999"} << pin << 2 << "no product";
        QTest::newRow("dish not bookable on the tablet")
            << order + QStringList{"6101"} << pin << 2 << "not on the tablet menu";
        QTest::newRow("method the dish does not offer")
            << order + QStringList{"1101:method=M01"} << pin << 2 << "does not offer";
        // M01 and M02 are both offered for 2101 but belong to the group 辣度, which takes a single
        // choice; the message names the group.
        QTest::newRow("two of a single-choice method")
            << order + QStringList{"2101:method=M01,M02"} << pin << 2 << "only one 辣度";
        // T01 exists, only as a taste, so the message says what it is instead of calling the code
        // unknown.
        QTest::newRow("taste given as a method")
            << order + QStringList{"2101:method=T01"} << pin << 2 << "is a taste";
        // Repeats are recognised by the dish code even when the quantities differ: 2101 and 2101x2
        // are not added up to three but refused.
        QTest::newRow("one dish twice")
            << order + QStringList{"2101", "2101x2"} << pin << 2 << "ordered twice";
        // Waiter 002 logs in with the right password, so status 1 comes from the missing right.
        // The JSON test below shows the same waiter with canCancelItem false.
        QTest::newRow("reverse without the right")
            << QStringList{"reverse", "002", "A03", "B000000000001", "1", "客人退菜"} << "5678\n"
            << 1 << "没有退单权限";
        // The waiter may reverse here, so the check that fails is the one on the reason: it has to
        // be one of the catalogue's, not free text.
        QTest::newRow("reverse for a reason the catalogue lacks")
            << QStringList{"reverse", "001", "A03", "B000000000001", "1", "不想吃"} << pin << 2
            << "not a reverse reason";
        QTest::newRow("reverse without a reason")
            << QStringList{"reverse", "001", "A03", "B000000000001", "1", ""} << pin << 2
            << "请选择退单原因";
        QTest::newRow("reverse a package component")
            << QStringList{"reverse", "001", "A07", "B000000000006", "1", "上错菜"} << pin << 2
            << "component of the package line B000000000005";
        QTest::newRow("reverse a timed product")
            << QStringList{"reverse", "001", "V01", "B000000000020", "1", "上错菜"} << pin << 2
            << "timed product";
        QTest::newRow("menu of an unknown root")
            << QStringList{"menu", "001", "--root", "甜品"} << pin << 2 << "no root type 甜品";
        // Both help rows pass an empty input and still expect 0, so help has to be answered before
        // a password is asked for.
        QTest::newRow("help") << QStringList{"--help"} << "" << 0 << "reverse WAITER TABLE";
        QTest::newRow("help of a command")
            << QStringList{"order", "--help"} << "" << 0 << "ITEM = CODE[xQTY]";
    }

    // Runs one row. The status is compared first, with the error stream as failure message; then
    // the text is looked for in both streams together, so a row need not say which of them carries
    // it.
    void exitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(int, code);
        QFETCH(QString, says);
        const Run run = cli(atServer(arguments), input);
        QVERIFY2(run.code == code, qPrintable(run.err));
        const QString said = run.out + run.err;
        QVERIFY2(said.contains(says), qPrintable(said));
    }

    // The port is refused while the options are read, so the status is 2 and not the 3 of a failed
    // connection. The run does without atServer(), which would add a second, valid --port.
    void badPortIsAUsageError()
    {
        QCOMPARE(cli({QStringLiteral("--port"), QStringLiteral("ninety"), QStringLiteral("login"),
                      QStringLiteral("001")},
                     QStringLiteral("1234\n"))
                     .code,
                 2);
    }

    // Tells two failures apart that a script must treat differently: with status 3 no request went
    // out, so repeating is harmless; with status 4 one did, and the server may have acted on it.
    void noServerIsNoConnection()
    {
        // Only the port is given, here and in the second run, so the host is the client's default.
        const Run refused = cli({QStringLiteral("--port"), QString::number(closedPort()),
                                 QStringLiteral("login"), QStringLiteral("001")},
                                QStringLiteral("1234\n"));
        QCOMPARE(refused.code, 3);
        QVERIFY2(refused.err.contains(QStringLiteral("无法连接服务器!")), qPrintable(refused.err));

        // A server that hangs up without a word ends the run too (the core lets it pass); the
        // request went out, so its outcome is unknown rather than never sent.
        QTcpServer rude;
        QVERIFY(rude.listen(QHostAddress::LocalHost, 0));
        // The server lives in this thread, so its slot runs only while cli() processes this
        // thread's events. The loop takes each waiting connection until nextPendingConnection()
        // gives null, and closes it without writing a byte.
        connect(&rude, &QTcpServer::newConnection, &rude, [&rude] {
            while (QTcpSocket *socket = rude.nextPendingConnection())
                socket->disconnectFromHost();
        });
        const Run ended = cli({QStringLiteral("--port"), QString::number(rude.serverPort()),
                               QStringLiteral("login"), QStringLiteral("001")},
                              QStringLiteral("1234\n"));
        QCOMPARE(ended.code, 4);
        QVERIFY2(ended.err.contains(QStringLiteral("without replying")), qPrintable(ended.err));
    }

    // Runs the same command twice without --host and --port; only the stored port differs. The
    // status changing from 0 to 3 shows that the address is read from the settings at each run.
    void serverAddressDefaultsToTheTabletSettings()
    {
        SysUtil::setCookie(LConsts::C_LOCAL_SERVER_IP, QStringLiteral("127.0.0.1"));
        SysUtil::setCookie(LConsts::C_LOCAL_SERVER_PORT, int(m_server->port()));
        QCOMPARE(
            cli({QStringLiteral("soldout"), QStringLiteral("001")}, QStringLiteral("1234\n")).code,
            0);
        // The closed port stays in the settings when this test is over. The slots below are not
        // disturbed by it because they give host and port through atServer().
        SysUtil::setCookie(LConsts::C_LOCAL_SERVER_PORT, int(closedPort()));
        QCOMPARE(
            cli({QStringLiteral("soldout"), QStringLiteral("001")}, QStringLiteral("1234\n")).code,
            3);
    }

    void jsonCarriesWireNamesAndNoPassword()
    {
        const Run login = cli(
            atServer({QStringLiteral("--json"), QStringLiteral("login"), QStringLiteral("002")}),
            QStringLiteral("5678\n"));
        QCOMPARE(login.code, 0);
        const QJsonObject document = json(login);
        QCOMPARE(document[u"waiter"][u"waiter_code"].toString(), QStringLiteral("002"));
        QVERIFY(!document[u"waiter"].toObject().contains(u"password"));
        // The whole output is searched too, so the password would also be noticed under another
        // key or outside the waiter object.
        QVERIFY(!login.out.contains(QStringLiteral("5678")));
        QCOMPARE(document[u"permissions"][u"canCancelItem"].toBool(), false);
        QCOMPARE(document[u"permissions"][u"canDiscount"].toBool(), true);
        // The size pins the set of permissions: one added to or dropped from the output has to be
        // followed here.
        QCOMPARE(document[u"permissions"].toObject().size(), 9);

        const Run catalogue = cli(atServer({QStringLiteral("--json"), QStringLiteral("catalogue"),
                                            QStringLiteral("001")}),
                                  QStringLiteral("1234\n"));
        QCOMPARE(catalogue.code, 0);
        const QJsonObject loaded = json(catalogue);
        // The count reported and the length of the list are checked separately and must agree; a
        // change of the demo catalogue touches both numbers.
        QCOMPARE(loaded[u"counts"][u"productsList"].toInt(), 102);
        QCOMPARE(loaded[u"products"].toArray().size(), 102);
        QCOMPARE(loaded[u"root_types"].toArray().first()[u"name"].toString(),
                 QStringLiteral("凉菜"));
    }

    // One story on table A06, each step living on the one before: order three items, find their
    // ids on the bill, reverse the first line, then look at the bill again. The sums hold only if
    // nothing else has been booked on that table.
    void orderBillReverseBill()
    {
        const QString pin = QStringLiteral("1234\n");
        // The three items cover different cases: 5102 twice with a method and two tastes, the
        // package 7003 with a note of its own, and 2101 held back. The table is typed as 6 on
        // purpose.
        const Run order =
            cli(atServer({QStringLiteral("--json"), QStringLiteral("order"), QStringLiteral("001"),
                          QStringLiteral("6"), QStringLiteral("5102x2:method=M11:taste=T01,T05"),
                          QStringLiteral("7003:note=先上凉菜"), QStringLiteral("2101:hold"),
                          QStringLiteral("--guests"), QStringLiteral("4"), QStringLiteral("--note"),
                          QStringLiteral("一起上")}),
                pin);
        QVERIFY2(order.code == 0, qPrintable(order.err));
        const QJsonObject sent = json(order);
        // The table typed by its pda_table_no is sent by its table_no.
        QCOMPARE(sent[u"table_no"].toString(), QStringLiteral("A06"));
        // One id for each item typed, in a comma-separated string. The five components of the
        // package are not among them, which is why the size is 3 and not 8.
        const QStringList ids = sent[u"ItemIds"].toString().split(QLatin1Char(','));
        QCOMPARE(ids.size(), 3);
        const QJsonArray lines = sent[u"lines"].toArray();
        // The price is that of one portion, 30, although two were ordered; the quantity enters
        // only in the total.
        QCOMPARE(lines[0][u"price"].toDouble(), 28.0 + 2);
        QCOMPARE(lines[0][u"taste_demand"].toString(), QStringLiteral("T01,T05"));
        QCOMPARE(lines[1][u"child_items"].toArray().size(), 5);
        // The note typed for the package is carried down to its components.
        QCOMPARE(lines[1][u"child_items"][0][u"note"].toString(), QStringLiteral("先上凉菜"));
        // The whole-order note reaches the lines without a note of their own.
        QCOMPARE(lines[0][u"note"].toString(), QStringLiteral("一起上"));
        QCOMPARE(lines[2][u"note"].toString(), QStringLiteral("一起上"));
        // This is the line ordered with :hold, so 3 is the status a held line is sent with.
        QCOMPARE(lines[2][u"send_status"].toInt(), 3);
        // 60 for the two portions of 5102, 168 for the package and 38 for 2101 make 266; the held
        // line counts like the others.
        QCOMPARE(sent[u"total"].toDouble(), 2 * 30.0 + 168 + 38);

        const Run bill = cli(
            atServer({QStringLiteral("bill"), QStringLiteral("001"), QStringLiteral("A06")}), pin);
        QCOMPARE(bill.code, 0);
        for (const QString &id : ids)
            QVERIFY2(bill.out.contains(id), qPrintable(bill.out));

        // Asks for 3 of a line that has 2. It must change nothing, since the next run takes back
        // the full 2 and expects to succeed.
        const Run tooMany =
            cli(atServer({QStringLiteral("reverse"), QStringLiteral("001"), QStringLiteral("A06"),
                          ids.first(), QStringLiteral("3"), QStringLiteral("上错菜")}),
                pin);
        QCOMPARE(tooMany.code, 2);
        const Run reverse =
            cli(atServer({QStringLiteral("reverse"), QStringLiteral("001"), QStringLiteral("A06"),
                          ids.first(), QStringLiteral("2"), QStringLiteral("上错菜")}),
                pin);
        QVERIFY2(reverse.code == 0, qPrintable(reverse.err));

        const Run after = cli(atServer({QStringLiteral("--json"), QStringLiteral("bill"),
                                        QStringLiteral("001"), QStringLiteral("A06")}),
                              pin);
        QCOMPARE(after.code, 0);
        const QJsonObject shown = json(after);
        QCOMPARE(shown[u"register"][u"guest_quantity"].toInt(), 4);
        // Without this flag the loop would pass on a bill where the line is absent, as its checks
        // would not run at all.
        bool found = false;
        for (const QJsonValue &line : shown[u"register"][u"product_bill_items"].toArray()) {
            if (line[u"id"].toString() == ids.first()) {
                found = true;
                // A fully reversed line stays on the bill, marked and with quantity 0, instead of
                // disappearing from it.
                QVERIFY(line[u"is_reversed"].toBool());
                QCOMPARE(line[u"quantity"].toDouble(), 0.0);
            }
        }
        QVERIFY(found);
        // The 266 ordered less the 60 taken back leaves 206.
        QCOMPARE(shown[u"register"][u"total_consume"].toDouble(), 168.0 + 38);

        // A reversed line cannot be reversed again.
        QCOMPARE(
            cli(atServer({QStringLiteral("reverse"), QStringLiteral("001"), QStringLiteral("A06"),
                          ids.first(), QStringLiteral("1"), QStringLiteral("上错菜")}),
                pin)
                .code,
            2);
    }

    // The first run names the root RC and narrows by letters typed in lower case, the second names
    // 热菜 and narrows by sub type. In both, a section with nothing left to show is expected to be
    // left out.
    void menuNarrowsByLettersAndSubType()
    {
        const Run menu =
            cli(atServer({QStringLiteral("--json"), QStringLiteral("menu"), QStringLiteral("001"),
                          QStringLiteral("--root"), QStringLiteral("RC"),
                          QStringLiteral("--letters"), QStringLiteral("gb")}),
                QStringLiteral("1234\n"));
        QCOMPARE(menu.code, 0);
        const QJsonArray sections = json(menu)[u"sections"].toArray();
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections[0][u"title"].toString(), QStringLiteral("川菜"));
        QStringList codes;
        for (const QJsonValue &product : sections[0][u"products"].toArray())
            codes << product[u"code"].toString();
        // The comparison covers the order as well: the dishes must come in this sequence, not
        // merely be present.
        QCOMPARE(codes, (QStringList{QStringLiteral("2101"), QStringLiteral("2108")}));

        const Run filtered =
            cli(atServer({QStringLiteral("menu"), QStringLiteral("001"), QStringLiteral("--root"),
                          QStringLiteral("热菜"), QStringLiteral("--sub"), QStringLiteral("粤菜")}),
                QStringLiteral("1234\n"));
        QCOMPARE(filtered.code, 0);
        // The heading that must be there is checked along with the one that must not, since an
        // empty output would satisfy the second check alone.
        QVERIFY(filtered.out.contains(QStringLiteral("[粤菜]")));
        QVERIFY(!filtered.out.contains(QStringLiteral("[川菜]")));
    }

    // The other tests hand the input over as a string in memory; this one passes it through a real
    // pipe to a separate process.
    void executableReadsThePasswordFromStandardInput()
    {
        QProcess process;
        // The child keeps the surrounding environment and gets only its data folder replaced, so
        // that it works with the test's settings folder and not with the user's own.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folders.settingsFolder());
        process.setProcessEnvironment(environment);
        process.start(TestPaths::binaryDir() + QStringLiteral("/src/cli/orvanta-cli"),
                      atServer({QStringLiteral("login"), QStringLiteral("001")}));
        QVERIFY(process.waitForStarted());
        process.write("1234\n");
        // Closing the channel lets the child see the end of its input once the password line has
        // been written.
        process.closeWriteChannel();
        // The server answers from this thread's event loop, so wait without blocking it.
        QTRY_COMPARE_WITH_TIMEOUT(process.state(), QProcess::NotRunning, replyTimeout);
        // Checked before the exit code, which means nothing for a process that crashed.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(
            QString::fromUtf8(process.readAllStandardOutput()).contains(QStringLiteral("张伟")));
    }
};

// Gives the test a QCoreApplication, hence an event loop for the sockets, without needing a
// display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
