/*
 * Tests the four print requests for a bill, as lines or as XML, and the tablet's print operations
 * built on them. The first half asks the server directly and checks the filled template, the
 * choice of lines, the refusals and the choice of template. The second half points the app's
 * settings at the test server and follows ServiceControl's output to a fake network printer or a
 * fake print host. The app's singletons are shared by these tests, so init() logs in afresh and
 * cleanup() waits until requests and print jobs are done.
 */
#include "PosDatabase.h"
#include "PosdTestServer.h"
#include "PrinterSink.h"
#include "ScriptedPeer.h"
#include "TempAppFolders.h"
#include "TestSupport.h"
#include "app/AppConfig.h"
#include "app/LConsts.h"
#include "app/ModelLocator.h"
#include "manager/PosPrinterController.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/ResWaiterModel.h"
#include "service/ServiceControl.h"
#include "util/SysUtil.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QTest>
#include <algorithm>
#include <optional>

using namespace PosdTest;

namespace {
using Elements = QList<std::pair<QString, QString>>;

const QString detailInfo = QStringLiteral("GetPrintRegisterDetailInfo");
const QString detailXml = QStringLiteral("GetPrintRegisterDetailXML");
const QString balanceInfo = QStringLiteral("GetPrintRegisterBalanceInfo");
const QString balanceXml = QStringLiteral("GetPrintRegisterBalanceXML");
// A03's open bill: 宫保鸡丁 38, 麻婆豆腐 22, 白米饭 4 × 2, 青岛啤酒 2 × 12.
const QString a03 = QStringLiteral("R000000000001");
const QByteArray cut("\x1d\x56\x01", 3);
// The length is given because the sequence holds a zero byte, at which a plain string constructor
// would stop.
const QByteArray drawer("\x10\x14\x01\x00\x02", 5);

// Builds the elements of any of the four print requests. The two balance types also carry the
// waiter, the balance number and an empty ArNo. PrintItemIds is sent even when empty, which asks
// for the open lines of the bill.
Elements printRequest(const QString &type, const QString &registerId,
                      const QString &itemIds = QString())
{
    Elements elements{{QStringLiteral("RequestId"), QStringLiteral("1")}};
    const bool balance = type == balanceInfo || type == balanceXml;
    if (balance)
        elements.append({QStringLiteral("Waiter"), QStringLiteral("001")});
    elements.append({QStringLiteral("RegisterId"), registerId});
    if (balance) {
        elements.append({QStringLiteral("BalanceNo"), QStringLiteral("JZ0007")});
        elements.append({QStringLiteral("ArNo"), QString()});
    }
    elements.append({QStringLiteral("PrintItemIds"), itemIds});
    return elements;
}

// A text that does not parse is only logged as a warning, so that it can be read in the output;
// failing the test is left to the caller's comparisons.
QDomDocument printDocument(const QString &text)
{
    QDomDocument document;
    if (!document.setContent(text))
        qWarning("not a document: %s", qPrintable(text));
    return document;
}

// A missing element gives an empty string, since a null QDomElement has empty text. A missing
// value and an empty one therefore look the same to the caller.
QString billValue(const QDomDocument &document, const QString &name)
{
    return document.documentElement()
        .firstChildElement(QStringLiteral("Bill"))
        .firstChildElement(name)
        .text();
}

// Takes one value from every row, an empty string where the row lacks that element. The lists for
// different names thus have the same length and can be read side by side by index.
QStringList rowValues(const QDomDocument &document, const QString &name)
{
    QStringList values;
    const QDomElement table =
        document.documentElement().firstChildElement(QStringLiteral("Table01"));
    for (QDomElement row = table.firstChildElement(); !row.isNull(); row = row.nextSiblingElement())
        values.append(row.firstChildElement(name).text());
    return values;
}

// Hashes the UTF-8 bytes and gives lower-case hex, the form in which the Key is compared.
QString md5(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Chooses where the app prints: with P3 among the codes the bill goes to the print host as XML,
// without it to the network printer as bytes.
void useSite(bool printInterface)
{
    auto *site = new PosSiteModel;
    site->special_codes = printInterface ? QStringLiteral("R,P3") : QStringLiteral("R");
    ModelLocator::i()->setPos(site);
}

// Both checks are needed: a job being printed has left the queue, and a queued one is not yet the
// current content.
bool printerIdle()
{
    const PosPrinterController *printer = PosPrinterController::i();
    return !printer->currentContent() && printer->queue().isEmpty();
}
} // namespace

class TestPrintHandlers : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_demo;
    // Optional so that init() can make new folders before each test row and cleanup() can drop
    // them after it.
    std::optional<TempAppFolders> m_folders;

    /// Applies SQL to the server's copy of the store before it starts.
    static void alter(Server &server, const QString &sql)
    {
        PosDatabase db;
        QVERIFY(db.open(server.config().databaseFile));
        QVERIFY2(db.execScript(sql), qPrintable(db.error()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
        // The drawer job waits behind the bill for the print queue's next tick.
        PosPrinterController::i()->setMonitorInterval(50);
    }

    // Runs before every data row, not just once per test function. Waiter 001 is the one the
    // balance bills are expected to name.
    void init()
    {
        m_folders.emplace();
        QVERIFY(m_folders->isValid());
        logIn(QStringLiteral("001"));
    }

    void cleanup()
    {
        // Requests and print jobs must be finished before the site and the folders are taken away,
        // because both may still use them and a late job would end up in the next test.
        QTRY_VERIFY(noRequestInFlight());
        QTRY_VERIFY(printerIdle());
        ModelLocator::i()->setPos(nullptr);
        m_folders.reset();
    }

    // The expected texts are beginnings of lines, so that a value that changes, such as the time,
    // can follow them.
    void linesAreTheFilledTemplate_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("detail bill")
            << detailInfo
            << QStringList{u"账单明细"_qs, u"服务员: 张伟    时间: "_qs, u"合计:    92.00"_qs};
        QTest::newRow("balance bill")
            << balanceInfo
            << QStringList{u"结账单"_qs, u"结账号: JZ0007    挂账号: "_qs, u"收银员: 张伟"_qs,
                           u"消费合计:    92.00"_qs, u"已收:     0.00"_qs};
    }

    void linesAreTheFilledTemplate()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, expected);
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = server.call(type, printRequest(type, a03));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QStringList lines = reply.texts(QStringLiteral("PrintLine"));
        // Both templates open with the same heading. Each template line comes back as its text
        // followed by a separate entry for the line break, while the size marks stand alone.
        QCOMPARE(lines.mid(0, 4),
                 QStringList({u"<big>"_qs, u"福满楼中餐厅"_qs, u"</big>"_qs, u"\n"_qs}));
        QVERIFY(lines.contains(u"桌号: A03    人数: 4"_qs));
        // Rank to 2, name to 14, quantity to 4, unit to 2 and the line's total to 8 characters.
        QVERIFY(lines.contains(u" 1 宫保鸡丁"_qs + QString(11, QLatin1Char(' '))
                               + u"   1份     38.00"_qs));
        // Widths count characters, not columns on paper. This name has three, so 11 blanks fill it
        // to 14 and one more separates it from the quantity: 12 in all. The four-character name
        // above gets 10 + 1 = 11.
        QVERIFY(lines.contains(u" 3 白米饭"_qs + QString(12, QLatin1Char(' '))
                               + u"   4碗      8.00"_qs));
        for (const QString &text : expected) {
            const bool found =
                std::any_of(lines.cbegin(), lines.cend(),
                            [&text](const QString &line) { return line.startsWith(text); });
            QVERIFY2(found, qPrintable(text));
        }
        QCOMPARE(lines.mid(lines.size() - 2), QStringList({u"EOF"_qs, u"\n"_qs}));
        // Neither bill as seeded may carry the line that opens the drawer.
        QVERIFY(!lines.contains(u"DRAWER_OPEN"_qs));
    }

    // Each expected row joins four values with bars, and the total is the text of the bill's
    // total, padded to 8 characters. The registers were chosen for what they hold: plain lines, a
    // package, modifiers with a surcharge, and a bill already settled.
    void printItemIdsChooseTheLines_data()
    {
        QTest::addColumn<QString>("registerId");
        QTest::addColumn<QString>("itemIds");
        QTest::addColumn<QStringList>("rows"); // rank|name|quantity|line total
        QTest::addColumn<QString>("total");
        QTest::newRow("no ids: the open lines")
            << a03 << QString()
            << QStringList{u"1|宫保鸡丁|1|   38.00"_qs, u"2|麻婆豆腐|1|   22.00"_qs,
                           u"3|白米饭|4|    8.00"_qs, u"4|青岛啤酒|2|   24.00"_qs}
            << u"   92.00"_qs;
        // The ids are given as 4, then 2, but the rows come as 2, then 4 and keep their ranks from
        // the whole bill. The total covers only what was chosen: 22 + 24 = 46.
        QTest::newRow("ids: those lines in the bill's order, totalled")
            << a03 << u"B000000000004,B000000000002"_qs
            << QStringList{u"2|麻婆豆腐|1|   22.00"_qs, u"4|青岛啤酒|2|   24.00"_qs}
            << u"   46.00"_qs;
        // The first piece is trimmed, the blank one is dropped and the repeat adds no second row,
        // so the total stays at 22.
        QTest::newRow("blanks, empty pieces and repeats ignored")
            << a03 << u" B000000000002 , ,B000000000002"_qs
            << QStringList{u"2|麻婆豆腐|1|   22.00"_qs} << u"   22.00"_qs;
        // The package costs 168 and the cola 12, which makes 180. The components take ranks 2 to 6
        // but show no money, as the package price already includes them.
        QTest::newRow("package components indented, without money, not counted twice")
            << u"R000000000002"_qs << QString()
            << QStringList{u"1|双人套餐|1|  168.00"_qs, u"2|  口水鸡|1|"_qs, u"3|  水煮鱼|1|"_qs,
                           u"4|  蚝油生菜|1|"_qs,       u"5|  白米饭|2|"_qs, u"6|  酸梅汤|2|"_qs,
                           u"7|可口可乐|2|   12.00"_qs}
            << u"  180.00"_qs;
        // Chosen without its package, a component keeps its rank and indent and adds nothing to
        // the total.
        QTest::newRow("a component alone") << u"R000000000002"_qs << u"B000000000006"_qs
                                           << QStringList{u"2|  口水鸡|1|"_qs} << u"    0.00"_qs;
        // A lone blank is the modifier entry's quantity; the document reader drops it.
        QTest::newRow("surcharged modifiers follow their line")
            << u"R000000000003"_qs << u"B000000000012,B000000000015"_qs
            << QStringList{u"1|清蒸鲈鱼|1|  103.00"_qs, u"| - 红烧 [5.00]||"_qs,
                           u"4|扬州炒饭|2|   60.00"_qs, u"| - 加蛋 [2.00]||"_qs}
            << u"  163.00"_qs;
        // Without ids only open lines count, so a settled bill prints with no rows and a zero
        // total, not as a failure. The next row shows that naming a settled line does print it.
        QTest::newRow("a settled bill: nothing open")
            << u"R000000000005"_qs << QString() << QStringList() << u"    0.00"_qs;
        QTest::newRow("a settled line when chosen")
            << u"R000000000005"_qs << u"B000000000021"_qs
            << QStringList{u"1|水煮牛肉|1|   58.00"_qs} << u"   58.00"_qs;
    }

    void printItemIdsChooseTheLines()
    {
        QFETCH(QString, registerId);
        QFETCH(QString, itemIds);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = server.call(detailXml, printRequest(detailXml, registerId, itemIds));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QDomDocument document = printDocument(reply.text(QStringLiteral("PrintXML")));
        const QStringList ranks = rowValues(document, QStringLiteral("item_rank"));
        const QStringList names = rowValues(document, QStringLiteral("product_name"));
        const QStringList quantities = rowValues(document, QStringLiteral("quantity"));
        const QStringList totals = rowValues(document, QStringLiteral("total_price"));
        QStringList actual;
        // Modifier entries are rows of their own, with an empty rank, quantity and total, which
        // leaves the bare bars in the expected text.
        for (qsizetype row = 0; row < names.size(); ++row)
            actual.append(
                QStringList{ranks.at(row), names.at(row), quantities.at(row), totals.at(row)}.join(
                    QLatin1Char('|')));
        QCOMPARE(actual, rows);
        // For the bill with modifiers 103 + 60 = 163: the 5.00 and 2.00 in brackets are not added
        // on top of the line totals.
        QCOMPARE(billValue(document, QStringLiteral("total_price")), total);
    }

    void reversedLinesNeverPrint()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // One of the two beers goes back, and all of the tofu.
        for (const auto &[item, quantity] :
             {std::pair{u"B000000000004"_qs, u"1"_qs}, std::pair{u"B000000000002"_qs, u"1"_qs}}) {
            const RawReply reversal =
                server.call(QStringLiteral("ReverseProduct"),
                            {{QStringLiteral("RequestId"), QStringLiteral("1")},
                             {QStringLiteral("Waiter"), QStringLiteral("001")},
                             {QStringLiteral("TableNo"), QStringLiteral("A03")},
                             {QStringLiteral("ProductBillItemId"), item},
                             {QStringLiteral("ReverseQuantity"), quantity},
                             {QStringLiteral("Reason"), QStringLiteral("客人退菜")}});
            QVERIFY2(!reversal.failed(), qPrintable(reversal.resultMessage()));
        }
        // Asks once for the open lines and once by id. Naming the fully reversed tofu must not
        // bring it back, nor make the request fail.
        for (const QString &ids : {QString(), u"B000000000002,B000000000004,B000000000023"_qs}) {
            const RawReply reply = server.call(detailXml, printRequest(detailXml, a03, ids));
            QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
            const QDomDocument document = printDocument(reply.text(QStringLiteral("PrintXML")));
            const QStringList names = rowValues(document, QStringLiteral("product_name"));
            QCOMPARE(names.contains(u"麻婆豆腐"_qs), false);
            // One row means that the beer sent back does not appear as a line of its own; the
            // quantity below is what remains, 2 - 1 = 1.
            QCOMPARE(names.count(u"青岛啤酒"_qs), 1);
            const int beer = int(names.indexOf(u"青岛啤酒"_qs));
            QCOMPARE(rowValues(document, QStringLiteral("quantity")).at(beer), u"1"_qs);
        }
    }

    void unknownRegistersAndLinesAreRefused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("registerId");
        QTest::addColumn<QString>("itemIds");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // The register is checked in the same way by all four types, so each gets a row, named
        // after its type.
        for (const QString &type : {detailInfo, detailXml, balanceInfo, balanceXml}) {
            QTest::addRow("%s: unknown register", qPrintable(type))
                << type << u"R999"_qs << QString() << u"404"_qs << u"账单不存在: R999"_qs;
        }
        QTest::newRow("no register")
            << detailInfo << QString() << QString() << u"400"_qs << u"缺少账单号"_qs;
        // The first id is on this bill, but the second belongs to A07's. One foreign id refuses
        // the whole request, and the message names that id.
        QTest::newRow("a line of another bill")
            << balanceInfo << a03 << u"B000000000002,B000000000005"_qs << u"404"_qs
            << u"账单 R000000000001 上没有这一项: B000000000005"_qs;
    }

    void unknownRegistersAndLinesAreRefused()
    {
        QFETCH(QString, type);
        QFETCH(QString, registerId);
        QFETCH(QString, itemIds);
        QFETCH(QString, code);
        QFETCH(QString, message);
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = server.call(type, printRequest(type, registerId, itemIds));
        QCOMPARE(reply.resultCode(), code);
        QCOMPARE(reply.resultMessage(), message);
        QVERIFY(reply.texts(QStringLiteral("PrintLine")).isEmpty());
        // isNull() is stricter than isEmpty(): an empty string that is not null would fail here.
        QVERIFY(reply.text(QStringLiteral("PrintXML")).isNull());
    }

    // Each SQL text changes the seeded templates, where id 1 serves the detail bill and id 2 the
    // balance bill. A row expects either lines or a failure message, never both.
    void theTemplateIsChosenAsTheTabletChoosesIt_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("failure");
        // The hotel-wide template has the lower id, 0, so a choice by id alone would print HOTEL.
        // The outlet's own template must win.
        QTest::newRow("the outlet's own ahead of a hotel-wide one")
            << u"UPDATE pos_template SET content = 'SITE {table_no}' WHERE id = 1;"
               "INSERT INTO pos_template (id, hotel_id, pos_site_id, msg_type, content) "
               "VALUES (0, 'H001', 0, 7, 'HOTEL');"_qs
            << detailInfo << QStringList{u"SITE A03"_qs, u"\n"_qs} << QString();
        // The wanted template has the highest id of the three. The other hotel's and the unlimited
        // one come before it, so taking the first match would give the wrong text.
        QTest::newRow("the hotel's own ahead of an unlimited one, another hotel's never")
            << u"DELETE FROM pos_template WHERE id = 1;"
               "INSERT INTO pos_template (id, hotel_id, pos_site_id, msg_type, content) VALUES "
               "(3, 'H002', 0, 7, 'OTHER'), (4, NULL, 0, 7, 'ANY'), (5, 'H001', 0, 7, 'HOTEL');"_qs
            << detailInfo << QStringList{u"HOTEL"_qs, u"\n"_qs} << QString();
        // Moving template 2 to another outlet leaves none for the balance bill, which must fail
        // rather than borrow it.
        QTest::newRow("another outlet's is not used")
            << u"UPDATE pos_template SET pos_site_id = 2 WHERE id = 2;"_qs << balanceInfo
            << QStringList() << u"没有可用的打印模板 (类型 8)"_qs;
        QTest::newRow("an empty one counts as none")
            << u"UPDATE pos_template SET content = '' WHERE id = 1;"_qs << detailXml
            << QStringList() << u"没有可用的打印模板 (类型 7)"_qs;
        // The marker disappears together with its line break, leaving four entries. The same text
        // in the detail bill below keeps it and gives six.
        QTest::newRow("the balance bill leaves the drawer to the tablet")
            << u"UPDATE pos_template SET content = 'A\nDRAWER_OPEN\nB' WHERE id = 2;"_qs
            << balanceInfo << QStringList{u"A"_qs, u"\n"_qs, u"B"_qs, u"\n"_qs} << QString();
        QTest::newRow("the detail bill keeps what its template says")
            << u"UPDATE pos_template SET content = 'A\nDRAWER_OPEN\nB' WHERE id = 1;"_qs
            << detailInfo
            << QStringList{u"A"_qs, u"\n"_qs, u"DRAWER_OPEN"_qs, u"\n"_qs, u"B"_qs, u"\n"_qs}
            << QString();
    }

    void theTemplateIsChosenAsTheTabletChoosesIt()
    {
        QFETCH(QString, sql);
        QFETCH(QString, type);
        QFETCH(QStringList, lines);
        QFETCH(QString, failure);
        Server server(m_demo);
        alter(server, sql);
        QVERIFY(server.start());
        const RawReply reply = server.call(type, printRequest(type, a03));
        // A row without a failure text also demands that a successful reply carries no message.
        QCOMPARE(reply.resultMessage(), failure.isEmpty() ? QString() : failure);
        QCOMPARE(reply.texts(QStringLiteral("PrintLine")), lines);
    }

    // The tablet's own print operations against the server, down to the printer and the host.

    void netPrintingReachesThePrinter_data()
    {
        QTest::addColumn<bool>("balance");
        QTest::newRow("detail bill") << false;
        QTest::newRow("balance bill, then the drawer") << true;
    }

    // Prints through the app and compares the bytes at the printer with what the server's lines
    // should become. The second request must match the app's own in waiter, balance number and
    // lines.
    void netPrintingReachesThePrinter()
    {
        QFETCH(bool, balance);
        Server server(m_demo);
        QVERIFY(server.start());
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        AppConfig::i()->port = server.port();
        PrinterSink printer;
        printer.configure();
        useSite(false);
        int results = 0;
        QStringList failures;
        // Counts its calls, so that a result reported twice would be noticed as well as one never
        // reported.
        const auto result = [&results] { ++results; };
        if (balance)
            ServiceControl::i()->printTableBalanceBill(a03, {}, u"JZ0007"_qs, QString(), result);
        else
            ServiceControl::i()->printTableDetail(
                a03, {}, result, [&failures](const QString &text) { failures << text; });
        // The balance bill makes two jobs, the bill and then the drawer; the detail bill makes
        // one.
        QTRY_COMPARE(printer.received.size(), balance ? 2 : 1);
        QCOMPARE(results, 1);
        QVERIFY(failures.isEmpty());

        const QString type = balance ? balanceInfo : detailInfo;
        const RawReply reply = server.call(type, printRequest(type, a03));
        QByteArray expected;
        // The app's own translation turns the lines into the expected bytes, so this comparison
        // does not depend on the template's layout. The checks after it pin down the end of the
        // bill.
        PosPrinterController::translate(reply.texts(QStringLiteral("PrintLine")), expected);
        QCOMPARE(printer.received.at(0), expected);
        // The lines end with EOF and a line break, which become the cut sequence and a newline.
        QVERIFY(expected.endsWith(QByteArray(cut + '\n')));
        // The drawer must not open from within the bill; it comes as a job of its own, checked
        // next.
        QVERIFY(!expected.contains(drawer));
        if (balance)
            QCOMPARE(printer.received.at(1), drawer);
    }

    void localPrintingReachesThePrintHost_data()
    {
        QTest::addColumn<bool>("balance");
        QTest::addColumn<QString>("title");
        // The register's waiter is not the one logged in, so the two rows can tell which of them a
        // bill names.
        QTest::addColumn<QString>("waiter");
        QTest::newRow("detail bill: the register's waiter")
            << false << u"账单明细"_qs << u"李娜"_qs;
        QTest::newRow("balance bill: the waiter settling") << true << u"结账单"_qs << u"张伟"_qs;
    }

    // Follows a bill from the server through the app to the print host. The host receives the
    // template unfilled, with the rows and bill values beside it as data.
    void localPrintingReachesThePrintHost()
    {
        QFETCH(bool, balance);
        QFETCH(QString, title);
        QFETCH(QString, waiter);
        Server server(m_demo);
        QVERIFY(server.start());
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        AppConfig::i()->port = server.port();
        ScriptedPeer host;
        // The answer is queued before printing starts, so that the host has it ready when the
        // request arrives.
        host.enqueue(ScriptedPeer::Answer::reply("<R><ResultCode>200</ResultCode></R>"));
        // The app reads the print host's address from these settings, which is how the bill
        // reaches the fake host.
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_IP, u"127.0.0.1"_qs);
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_PORT, int(host.port()));
        useSite(true);
        ToastRecorder toasts;
        int results = 0;
        const auto result = [&results] { ++results; };
        // A07's bill, opened by 李娜: the package and the cola, without the components.
        const QString a07 = u"R000000000002"_qs;
        const QStringList ids{u"B000000000005"_qs, u"B000000000011"_qs};
        if (balance)
            ServiceControl::i()->printTableBalanceBill(a07, ids, u"JZ0007"_qs, QString(), result);
        else
            ServiceControl::i()->printTableDetail(a07, ids, result);
        QTRY_COMPARE(host.requests().size(), 1);
        QCOMPARE(results, 1);

        const QDomDocument sent = printDocument(host.document(0));
        const QDomElement root = sent.documentElement();
        QCOMPARE(root.tagName(), u"PosPrint"_qs);
        const QString templateText = root.firstChildElement(QStringLiteral("Template")).text();
        QVERIFY(templateText.contains(u"<b>"_qs + title + u"</b>"_qs));
        // The loop mark is still in the text, on a line of its own, which shows that the server
        // did not fill the template for this kind of printing.
        QVERIFY(templateText.contains(u"\n<ItemsLoop>\n"_qs));
        QCOMPARE(rowValues(sent, QStringLiteral("product_name")),
                 QStringList({u"双人套餐"_qs, u"可口可乐"_qs}));
        QCOMPARE(rowValues(sent, QStringLiteral("unit")), QStringList({u"份"_qs, u"听"_qs}));
        QCOMPARE(billValue(sent, QStringLiteral("table_no")), u"A07"_qs);
        QCOMPARE(billValue(sent, QStringLiteral("waiter")), waiter);
        QCOMPARE(billValue(sent, QStringLiteral("guest_count")), u"2"_qs);
        QVERIFY(billValue(sent, QStringLiteral("bill_no")).endsWith(u"-0002"_qs));
        // The package and the cola: 168 + 12 = 180.
        QCOMPARE(billValue(sent, QStringLiteral("total_price")), u"  180.00"_qs);
        QCOMPARE(billValue(sent, QStringLiteral("balance_no")), balance ? u"JZ0007"_qs : QString());
        // The tablet's Key: the server sends none, the host gets exactly one, last.
        QCOMPARE(root.elementsByTagName(QStringLiteral("Key")).size(), 1);
        QCOMPARE(root.lastChildElement().tagName(), u"Key"_qs);
        // The digest is taken over the template text as read back from the document, so a change
        // to that text after the Key was made would show here.
        QCOMPARE(root.lastChildElement().text(), md5(templateText + u"2"_qs));
        // Gives a late toast time to appear before the check that there was none.
        QTest::qWait(50);
        QVERIFY(toasts.messages.isEmpty());
    }

    // Asks for one known and one unknown register through the app's calls. Each must end in
    // exactly one callback, and the lines received must not be sent to the printer.
    void detailInfoAnswersWithoutPrinting()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        AppConfig::i()->port = server.port();
        PrinterSink printer;
        printer.configure();
        ToastRecorder toasts;
        int successes = 0;
        QStringList failures;
        const auto failure = [&failures](const QString &text) { failures << text; };
        ServiceControl::i()->getPrintRegisterDetailInfo(
            a03, QString(), [&successes] { ++successes; }, failure);
        ServiceControl::i()->getPrintRegisterDetailInfo(
            u"R999"_qs, QString(), [&successes] { ++successes; }, failure);
        // The two answers may come in either order, so the test waits for their sum and then
        // checks each count.
        QTRY_COMPARE(successes + failures.size(), 2);
        QCOMPARE(successes, 1);
        QCOMPARE(failures, QStringList({u"账单不存在: R999"_qs}));
        // A failure goes to the callback and is also shown to the user, with the same text and
        // only once.
        QCOMPARE(toasts.messages, failures);
        // Waits a while, so that a bill wrongly sent to print could still reach the printer and be
        // caught.
        QTest::qWait(50);
        QVERIFY(printer.received.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPrintHandlers)
#include "tst_printhandlers.moc"
