// orvanta-cli's register, table, settlement and discount commands against the reference
// server with the demo restaurant, in-process: what each prints (text and JSON), the state the
// server then shows, and the exit statuses of refusals and usage errors.

#include "../posd/PosdTestServer.h"
#include "CliRun.h"
#include "TempAppFolders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {
using CliTest::cli;
using CliTest::json;
using CliTest::Run;

// The input line that logs in waiter 001, ending in the newline that finishes the password. Runs
// as another waiter must pass their own line instead, such as "5678\n" for 002 or "3333\n" for
// 003.
const QString pin = QStringLiteral("1234\n");

// Gives an empty object when the table is not listed. Its fields then read as an empty string, 0
// or false, so a check that expects a real value fails in its own comparison.
QJsonObject tableIn(const QJsonObject &tables, const QString &tableNo)
{
    for (const QJsonValue &table : tables[u"tables"].toArray()) {
        if (table[u"table_no"].toString() == tableNo)
            return table.toObject();
    }
    return {};
}

// Keeps the order of the document, which matters where the result is compared with a whole list.
QStringList registerIds(const QJsonObject &registers)
{
    QStringList ids;
    for (const QJsonValue &reg : registers[u"registers"].toArray())
        ids << reg[u"id"].toString();
    return ids;
}
} // namespace

// The slots share one server, and Qt Test runs them in the order they are declared, so what one
// changes the next one sees. They stay apart by table: the refusals work around A03's open bill,
// the party's evening uses A01 and A02, and the lock uses A04. A new test that changes the server
// should take a table none of these needs.
class TestCliRegisters : public QObject
{
    Q_OBJECT

    TempAppFolders m_folders;
    // Declared after the folders, so it is constructed after them and destroyed before them.
    PosdTest::DemoServer m_server;

    // Returns the outcome unjudged, so that a test can expect a failure; the port is asked of the
    // server at every call.
    Run run(const QStringList &arguments, const QString &input = pin) const
    {
        return cli(CliTest::at(m_server->port(), arguments), input);
    }

    /// The JSON of a run that must succeed.
    QJsonObject document(const QStringList &arguments, const QString &input = pin) const
    {
        const Run done = run(QStringList{QStringLiteral("--json")} + arguments, input);
        // A function that returns a value cannot use QVERIFY, which returns nothing. The warning
        // puts the command and its error text in the log, ahead of the caller's comparison that
        // then fails on the missing fields.
        if (done.code != 0)
            qWarning("%s exited %d: %s", qPrintable(arguments.join(u' ')), done.code,
                     qPrintable(done.err));
        return json(done);
    }

    // Asks the server afresh with a separate command, so a check on the result tests the state the
    // server holds and not merely the answer of the command that changed it.
    QJsonObject tables() const
    {
        return document({QStringLiteral("tables"), QStringLiteral("001")});
    }

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(m_server.start()); }

    // Nothing here changes the demo restaurant: every row is refused before or by the server.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        // In these rows 2 goes with the English messages about the arguments, 1 with the Chinese
        // refusals and 0 with the help text.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");

        const QString bill = QStringLiteral("R000000000001"); // A03's open bill, 92 due
        QTest::newRow("registers without waiter")
            << QStringList{"registers"} << pin << 2 << "registers needs WAITER";
        QTest::newRow("wrong password") << QStringList{"registers", "001"} << "4321\n"
                                        << 1 << "用户名或密码不正确";
        QTest::newRow("detail of an unknown register")
            << QStringList{"register-detail", "001", "R999"} << pin << 1 << "账单不存在: R999";
        // The id is a single space: an argument is present, yet it counts as empty.
        QTest::newRow("detail of an empty id")
            << QStringList{"register-detail", "001", " "} << pin << 2 << "register id is empty";
        QTest::newRow("open with negative guests")
            << QStringList{"open-table", "001", "A01", "-1"} << pin << 2 << "GUESTS";
        QTest::newRow("open an unknown table")
            << QStringList{"open-table", "001", "Z99", "2"} << pin << 2 << "no table Z99";
        QTest::newRow("move onto a table with a bill")
            << QStringList{"move-register", "001", bill, "A07"} << pin << 1 << "已有账单";
        QTest::newRow("move to an unknown table")
            << QStringList{"move-register", "001", bill, "Z99"} << pin << 2 << "no table Z99";
        QTest::newRow("clear a table with a bill to settle")
            << QStringList{"clear-table", "001", "A03"} << pin << 1 << "还有未结账单";
        QTest::newRow("lock an unknown table")
            << QStringList{"lock-table", "001", "Z99"} << pin << 2 << "no table Z99";
        // 10 is offered against the 92 due.
        QTest::newRow("settle too little") << QStringList{"settle", "001", bill, "10", "1"} << pin
                                           << 1 << "付款金额与应付金额不符";
        // Pays exactly the 92 due, so the amount cannot be the reason for the refusal; payment
        // method 99 is.
        QTest::newRow("settle by an unknown payment method")
            << QStringList{"settle", "001", bill, "92", "99"} << pin << 1 << "付款方式不存在";
        QTest::newRow("settle an amount that is no number")
            << QStringList{"settle", "001", bill, "lots", "1"} << pin << 2 << "MONEY";
        QTest::newRow("settle a negative amount")
            << QStringList{"settle", "001", bill, "-5", "1"} << pin << 2 << "MONEY";
        // Waiter 003 sends the same 90 and 0 that 001 later has accepted on another bill, so the
        // refusal turns on the waiter's right and not on the numbers.
        QTest::newRow("discount without the right")
            << QStringList{"discount", "003", bill, "90", "0"} << "3333\n"
            << 1 << "没有打折权限";
        QTest::newRow("discount beyond the server's range")
            << QStringList{"discount", "001", bill, "150", "0"} << pin << 1 << "折扣比例不正确";
        QTest::newRow("discount by a bias that is no number")
            << QStringList{"discount", "001", bill, "90", "some"} << pin << 2 << "RATIO and BIAS";
        // The input is empty because help must come without a password.
        QTest::newRow("help of a new command")
            << QStringList{"settle", "--help"} << "" << 0 << "PAYMENT_METHOD";
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(int, code);
        QFETCH(QString, says);
        const Run done = run(arguments, input);
        // QVERIFY2 instead of QCOMPARE, so that a wrong exit status shows the error text of the
        // run.
        QVERIFY2(done.code == code, qPrintable(done.err));
        // Help is expected output while refusals are errors; joining both streams lets one column
        // of expected text serve every row.
        const QString said = done.out + done.err;
        QVERIFY2(said.contains(says), qPrintable(said));
    }

    void noServerIsNoConnection()
    {
        const Run refused = cli(CliTest::at(CliTest::closedPort(),
                                            {QStringLiteral("registers"), QStringLiteral("001")}),
                                pin);
        // A status of its own: the refusals above use 1 and 2.
        QCOMPARE(refused.code, 3);
    }

    void registersAndDetailShowTheOpenBills()
    {
        const QJsonObject registers =
            document({QStringLiteral("registers"), QStringLiteral("001")});
        // The comparison is exact, so both the order and the absence of any other open bill count.
        QCOMPARE(registerIds(registers),
                 (QStringList{"R000000000001", "R000000000002", "R000000000003", "R000000000004"}));
        const Run text = run({QStringLiteral("registers"), QStringLiteral("001")});
        QCOMPARE(text.code, 0);
        // The catalogue names each register's table.
        QVERIFY2(text.out.contains(QStringLiteral("A03")) && text.out.contains("V01"),
                 qPrintable(text.out));

        const QJsonObject detail =
            document({QStringLiteral("register-detail"), QStringLiteral("001"), "R000000000001"});
        QCOMPARE(detail[u"register"][u"product_bill_items"].toArray().size(), 4);
        // The same 92 that the settlement rows among the refusals rely on.
        QCOMPARE(detail[u"totals"][u"total_price"].toDouble(), 92.0);
        const Run lines =
            run({QStringLiteral("register-detail"), QStringLiteral("001"), "R000000000001"});
        QVERIFY2(lines.out.contains(QStringLiteral("宫保鸡丁")), qPrintable(lines.out));
    }

    // One party's evening on A01, command by command: the server's tables and registers follow.
    void aTableOpenedMovedDiscountedSettledAndCleared()
    {
        const QJsonObject opened =
            document({QStringLiteral("open-table"), QStringLiteral("001"), "A01", "4"});
        // The server chooses the id, so it is read here and carried through the later steps.
        const QString id = opened[u"register"][u"id"].toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(opened[u"register"][u"guest_quantity"].toInt(), 4);
        QCOMPARE(tableIn(tables(), "A01")[u"res_register_id"].toString(), id);

        // Two of product 2101 at 38 each, ordered by table number; the bill below must therefore
        // total 76.
        QCOMPARE(run({QStringLiteral("order"), QStringLiteral("001"), "A01", "2101x2"}).code, 0);
        const Run moved = run({QStringLiteral("move-register"), QStringLiteral("001"), id, "A02"});
        QCOMPARE(moved.code, 0);
        QCOMPARE(moved.out, QStringLiteral("Moved register %1 to table A02\n").arg(id));
        QVERIFY(tableIn(tables(), "A01")[u"res_register_id"].toString().isEmpty());
        // Asking by the new table and finding the old id shows that the move took the register
        // along with its lines.
        const QJsonObject bill = document({QStringLiteral("bill"), QStringLiteral("001"), "A02"});
        QCOMPARE(bill[u"register"][u"id"].toString(), id);
        QCOMPARE(bill[u"totals"][u"total_price"].toDouble(), 2 * 38.0);

        const QJsonObject discounted =
            document({QStringLiteral("discount"), QStringLiteral("001"), id, "90", "0"});
        // 90 percent of 76 is 68.4, and the discount is the difference as a negative amount: 68.4
        // - 76 = -7.6. The bias of 0 adds nothing. QCOMPARE compares doubles with a small
        // tolerance, so rounding does not matter.
        QCOMPARE(discounted[u"totals"][u"total_price"].toDouble(), 68.4);
        QCOMPARE(discounted[u"totals"][u"total_discount"].toDouble(), -7.6);

        // 70 is 1.6 more than the 68.4 due and is accepted, unlike an amount that falls short.
        const Run settled = run({QStringLiteral("settle"), QStringLiteral("001"), id, "70", "1"});
        QVERIFY2(settled.code == 0, qPrintable(settled.err));
        QVERIFY(settled.out.startsWith(QStringLiteral("Settled register %1").arg(id)));
        QVERIFY(!registerIds(document({QStringLiteral("registers"), QStringLiteral("001")}))
                     .contains(id));
        // A settled register is no longer open: another settlement is refused. (The same
        // settlement sent again within its second carries the same request number, and the
        // server answers it with the bill it made.)
        const Run again = run({QStringLiteral("settle"), QStringLiteral("001"), id, "80", "1"});
        QCOMPARE(again.code, 1);

        // Has to follow the settlement: a table whose bill is still open is refused, as the A03
        // row among the refusals shows.
        const QJsonObject cleared =
            document({QStringLiteral("clear-table"), QStringLiteral("001"), "A02"});
        QCOMPARE(cleared[u"table_no"].toString(), QStringLiteral("A02"));
        const QJsonObject a02 = tableIn(tables(), "A02");
        QVERIFY(a02[u"res_register_id"].toString().isEmpty());
        QCOMPARE(a02[u"is_dirty"].toBool(), false);
    }

    // The same command toggles: the first run by 001 locks A04 and the last one unlocks it, which
    // leaves the table as it was found.
    void lockTableLocksThenUnlocks()
    {
        const QJsonObject locked =
            document({QStringLiteral("lock-table"), QStringLiteral("001"), "A04"});
        QCOMPARE(locked[u"locked"].toBool(), true);
        // The table carries the id of the waiter who holds the lock, 1 for 001; 0 means that
        // nobody does.
        QCOMPARE(tableIn(tables(), "A04")[u"lock_waiter_id"].toInt(), 1);

        // The lock keeps the table for 001: 002 can neither unlock it nor open a bill on it.
        const Run unlockByOther = run({QStringLiteral("lock-table"), QStringLiteral("002"), "A04"},
                                      QStringLiteral("5678\n"));
        QCOMPARE(unlockByOther.code, 1);
        QVERIFY2(unlockByOther.err.contains(QStringLiteral("不能解锁")),
                 qPrintable(unlockByOther.err));
        QCOMPARE(run({QStringLiteral("open-table"), QStringLiteral("002"), "A04", "2"},
                     QStringLiteral("5678\n"))
                     .code,
                 1);

        const Run unlocked = run({QStringLiteral("lock-table"), QStringLiteral("001"), "A04"});
        QCOMPARE(unlocked.code, 0);
        QVERIFY2(unlocked.out.startsWith(QStringLiteral("Unlocked table A04")),
                 qPrintable(unlocked.out));
        QCOMPARE(tableIn(tables(), "A04")[u"lock_waiter_id"].toInt(), 0);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCliRegisters)
#include "tst_cli_registers.moc"
