/*
 * Drives the print requests of ServiceControl against a scripted local server and checks both the
 * request bytes and what happens to the reply. A reply takes one of three ways: print lines go to
 * the printer queue, print lines go to the native extension as a signal, or a print document goes
 * on to a second server, the print host. The site's special codes and the useANE flag choose the
 * way, so a test sets them before it makes the call. The service, the printer controller and the
 * model locator are shared by the tests, which is why cleanup waits for them to settle and then
 * resets them.
 */
#include "PrinterSink.h"
#include "ScriptedPeer.h"
#include "TempAppFolders.h"
#include "TestSupport.h"
#include "app/LConsts.h"
#include "app/ModelLocator.h"
#include "manager/PosPrinterController.h"
#include "resmodel/PosSiteModel.h"
#include "service/ServiceControl.h"
#include "util/SysUtil.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QSignalSpy>
#include <QTest>
#include <optional>

namespace {
using Answer = ScriptedPeer::Answer;

const QByteArray CUT("\x1d\x56\x01", 3);
// The length has to be given: the fourth byte is zero, and a QByteArray built from the literal
// alone would stop there with three bytes.
const QByteArray DRAWER("\x10\x14\x01\x00\x02", 5);
const QByteArray LINES_REPLY = "<PosResponse><ResultCode/><PrintLine>Table 8</PrintLine>"
                               "<PrintLine>\n</PrintLine><PrintLine>EOF</PrintLine></PosResponse>";
// The three print lines of LINES_REPLY come out as one line of text with a single line feed. The
// EOF line is not printed as text; the cut bytes take its place.
const QByteArray LINES_BYTES = "Table 8\n" + CUT;
const QString BAD_DOCUMENT = u"服务器返回的打印文档不正确!"_qs;

// The two code lists differ in P3 alone. With it the tests expect the requests that end in XML,
// without it those that end in Info.
void useSite(bool printInterface)
{
    auto *site = new PosSiteModel;
    site->special_codes = printInterface ? u"R,P3"_qs : u"R"_qs;
    ModelLocator::i()->setPos(site);
}

// A job may be held as the current content or still wait in the queue, so looking at one of the
// two would not be enough.
bool printerIdle()
{
    const PosPrinterController *printer = PosPrinterController::i();
    return !printer->currentContent() && printer->queue().isEmpty();
}

/// What one print request saw.
struct Outcome
{
    int results = 0;
    QStringList failures;
    // The returned callbacks keep the address of this object. It must therefore stay where it is,
    // neither copied nor destroyed, until the request has ended.
    ServiceControl::Callback result()
    {
        return [this] { ++results; };
    }
    ServiceControl::Failure failure()
    {
        return [this](const QString &text) { failures << text; };
    }
};

/// A reply carrying the print document as the text of PrintXML (escaped by the writer).
QByteArray printXmlReply(const QString &document)
{
    QDomDocument reply;
    QDomElement root = reply.createElement(u"PosResponse"_qs);
    reply.appendChild(root);
    QDomElement element = reply.createElement(u"PrintXML"_qs);
    element.appendChild(reply.createTextNode(document));
    root.appendChild(element);
    // With an indent of -1 Qt adds no whitespace, so the PrintXML text arrives exactly as it was
    // given.
    return reply.toByteArray(-1);
}
} // namespace

class TestPrintRequests : public QObject
{
    Q_OBJECT
private:
    // An optional, so that init can build a new set of folders for a test and cleanup can remove
    // it at a chosen moment.
    std::optional<TempAppFolders> m_folders;

private Q_SLOTS:
    // The drawer job waits behind the bill's lines for the queue's next tick.
    void initTestCase() { PosPrinterController::i()->setMonitorInterval(50); }

    // The user logged in here is the W9 that the balance requests carry in their Waiter element.
    void init()
    {
        m_folders.emplace();
        QVERIFY(m_folders->isValid());
        logIn(u"W9"_qs);
    }

    // The order matters. A reply or a print job still under way could use the site and the
    // folders, so both waits come before these are taken away. The flag is static and would
    // otherwise carry over into the next test.
    void cleanup()
    {
        ServiceControl::useANE = false;
        QTRY_VERIFY(noRequestInFlight());
        QTRY_VERIFY(printerIdle());
        ModelLocator::i()->setPos(nullptr);
        m_folders.reset();
    }

    // The operation number picks the call in the switch of sendsTheRequests: 0 is the detail bill
    // with ids, 1 the same without ids, 2 the balance bill, and 3 reaches the default branch.
    void sendsTheRequests_data()
    {
        QTest::addColumn<bool>("printInterface");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("elements");
        QTest::newRow("detail to the print host, ids joined")
            << true << 0 << QByteArray("GetPrintRegisterDetailXML")
            << QByteArray("  <RegisterId>R1</RegisterId>\n  <PrintItemIds>11,12</PrintItemIds>\n");
        QTest::newRow("detail as print lines, no ids")
            << false << 1 << QByteArray("GetPrintRegisterDetailInfo")
            << QByteArray("  <RegisterId>R1</RegisterId>\n  <PrintItemIds/>\n");
        // Shared by both balance rows: the site setting changes the type of the request but none
        // of its elements.
        const QByteArray balance = "  <Waiter>W9</Waiter>\n  <RegisterId>R1</RegisterId>\n"
                                   "  <BalanceNo>B2</BalanceNo>\n  <ArNo>A3</ArNo>\n"
                                   "  <PrintItemIds>11,12</PrintItemIds>\n";
        QTest::newRow("balance bill to the print host")
            << true << 2 << QByteArray("GetPrintRegisterBalanceXML") << balance;
        QTest::newRow("balance bill as print lines")
            << false << 2 << QByteArray("GetPrintRegisterBalanceInfo") << balance;
        QTest::newRow("detail info with the ids as given")
            << true << 3 << QByteArray("GetPrintRegisterDetailInfo")
            << QByteArray("  <RegisterId>R1</RegisterId>\n  <PrintItemIds>a, b</PrintItemIds>\n");
    }

    void sendsTheRequests()
    {
        QFETCH(bool, printInterface);
        QFETCH(int, operation);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, elements);
        // The request id is the frozen time written as two digits per part: 2026-01-02 03:04:05
        // becomes 260102030405. Without the fixed clock the bytes could not be compared.
        FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        ScriptedPeer peer;
        peer.serve();
        // This test looks at the request alone, so the peer hangs up instead of replying.
        peer.enqueue(Answer::close());
        useSite(printInterface);
        const QStringList ids{u"11"_qs, u"12"_qs};
        ServiceControl *service = ServiceControl::i();
        switch (operation) {
        case 0:
            service->printTableDetail(u"R1"_qs, ids);
            break;
        case 1:
            service->printTableDetail(u"R1"_qs);
            break;
        case 2:
            service->printTableBalanceBill(u"R1"_qs, ids, u"B2"_qs, u"A3"_qs);
            break;
        default:
            service->getPrintRegisterDetailInfo(u"R1"_qs, u"a, b"_qs, [] {});
        }
        QTRY_COMPARE(peer.requests().size(), 1);
        // The request ends in a zero byte. It is added as an array of one byte because a "\0"
        // literal would be taken as an empty string.
        QCOMPARE(peer.requests().at(0),
                 "<PosRequest type=\"" + type + "\" encoding=\"base64\">\n"
                     + "  <RequestId>260102030405</RequestId>\n" + elements + "</PosRequest>"
                     + QByteArray(1, '\0'));
    }

    // Each list entry is one piece the printer receives, so the drawer command must come as a
    // piece of its own after the lines.
    void printsTheLinesAndOpensTheDrawerAfterABalanceBill_data()
    {
        QTest::addColumn<bool>("balance");
        QTest::addColumn<QList<QByteArray>>("printed");
        QTest::newRow("detail bill: the lines only") << false << QList<QByteArray>{LINES_BYTES};
        QTest::newRow("balance bill: the lines, then the drawer")
            << true << QList<QByteArray>{LINES_BYTES, DRAWER};
    }

    void printsTheLinesAndOpensTheDrawerAfterABalanceBill()
    {
        QFETCH(bool, balance);
        QFETCH(QList<QByteArray>, printed);
        PrinterSink printer;
        printer.configure();
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(Answer::reply(LINES_REPLY));
        useSite(false);
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        Outcome outcome;
        // The drawer opens after the caller has heard of the bill: nothing waits yet then.
        std::optional<bool> queueEmptyAtResult;
        // Takes the place of outcome.result() because it must also look at the queue at the very
        // moment of the callback. The optional stays empty if the callback does not run, and the
        // later comparison with true then fails.
        auto result = [&] {
            ++outcome.results;
            queueEmptyAtResult = PosPrinterController::i()->queue().isEmpty();
        };
        if (balance)
            ServiceControl::i()->printTableBalanceBill(u"R1"_qs, {}, u"B"_qs, u"A"_qs, result);
        else
            ServiceControl::i()->printTableDetail(u"R1"_qs, {}, result, outcome.failure());
        QTRY_COMPARE(printer.received, printed);
        QCOMPARE(outcome.results, 1);
        QCOMPARE(queueEmptyAtResult, true);
        QCOMPARE(completed.size(), 1);
        // Says something about the detail bill only, since the balance call above is given no
        // failure callback.
        QVERIFY(outcome.failures.isEmpty());
    }

    void handsTheLinesToTheNativeExtension_data()
    {
        QTest::addColumn<bool>("balance");
        QTest::newRow("detail bill") << false;
        QTest::newRow("balance bill") << true;
    }

    void handsTheLinesToTheNativeExtension()
    {
        QFETCH(bool, balance);
        PrinterSink printer;
        printer.configure();
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(Answer::reply(LINES_REPLY));
        useSite(false);
        // The site setting is the same as in the printing test. This flag alone turns the lines
        // away from the configured printer and towards the anePrint signal.
        ServiceControl::useANE = true;
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        QSignalSpy announced(ServiceControl::i(), &ServiceControl::anePrint);
        Outcome outcome;
        if (balance)
            ServiceControl::i()->printTableBalanceBill(u"R1"_qs, {}, u"B"_qs, u"A"_qs,
                                                       outcome.result());
        else
            ServiceControl::i()->printTableDetail(u"R1"_qs, {}, outcome.result());
        QTRY_COMPARE(announced.size(), 1);
        const auto event = announced.at(0).at(0).value<ANEPrintEvent>();
        QCOMPARE(event.type, ANEPrintEvent::ANE_PRINT);
        // The extension gets the lines as the server sent them: the lone line feed and the EOF
        // mark are still there, not yet turned into printer bytes.
        QCOMPARE(event.data, QStringList({u"Table 8"_qs, u"\n"_qs, u"EOF"_qs}));
        QCOMPARE(completed.size(), 1);
        // On this way the service emits completed but does not run the caller's result callback,
        // unlike the two other ways of printing.
        QCOMPARE(outcome.results, 0);
        QVERIFY(printerIdle()); // neither the lines nor the drawer went to the print queue
    }

    void handsThePrintDocumentToThePrintHost_data()
    {
        QTest::addColumn<bool>("balance");
        QTest::newRow("detail bill") << false;
        QTest::newRow("balance bill") << true;
    }

    void handsThePrintDocumentToThePrintHost()
    {
        QFETCH(bool, balance);
        ScriptedPeer host;
        host.enqueue(Answer::reply("<R><ResultCode>200</ResultCode></R>"));
        // The host does not call serve() as the peer does. The service finds it through these two
        // cookies, which keeps the two servers apart.
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_IP, u"127.0.0.1"_qs);
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_PORT, int(host.port()));
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(Answer::reply(printXmlReply(
            u"<Bill><Template>T</Template><Table01><Row/><Row/></Table01></Bill>"_qs)));
        useSite(true);
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        Outcome outcome;
        if (balance)
            ServiceControl::i()->printTableBalanceBill(u"R1"_qs, {}, u"B"_qs, u"A"_qs,
                                                       outcome.result());
        else
            ServiceControl::i()->printTableDetail(u"R1"_qs, {}, outcome.result(),
                                                  outcome.failure());
        QTRY_COMPARE(host.requests().size(), 1);
        QDomDocument sent;
        QVERIFY(sent.setContent(host.document(0)));
        QCOMPARE(sent.documentElement().tagName(), u"Bill"_qs);
        // The service is expected to append Key behind the elements the document already had,
        // hence the look at the last child.
        const QDomElement key = sent.documentElement().lastChildElement();
        QCOMPARE(key.tagName(), u"Key"_qs);
        // The hashed text T2 matches the document sent above: the Template text T followed by 2,
        // the number of its Row elements.
        QCOMPARE(
            key.text(),
            QString::fromLatin1(QCryptographicHash::hash("T2", QCryptographicHash::Md5).toHex()));
        QCOMPARE(outcome.results, 1);
        QCOMPARE(completed.size(), 1);
    }

    // Covers a missing element, an empty one, badly nested tags and text without a root element.
    // They must all end in the same message.
    void reportsALocalReplyWithoutAPrintDocument_data()
    {
        QTest::addColumn<bool>("balance");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no PrintXML") << false << QByteArray("<PosResponse/>");
        QTest::newRow("empty PrintXML") << false << printXmlReply(QString());
        QTest::newRow("PrintXML that is no document") << false << printXmlReply(u"<a><b></a>"_qs);
        QTest::newRow("PrintXML of plain text") << false << printXmlReply(u"hello"_qs);
        QTest::newRow("balance bill without PrintXML") << true << QByteArray("<PosResponse/>");
    }

    void reportsALocalReplyWithoutAPrintDocument()
    {
        QFETCH(bool, balance);
        QFETCH(QByteArray, reply);
        ToastRecorder toasts;
        // No answer is queued for the host, because a reply without a usable document must not
        // lead to a request there.
        ScriptedPeer host;
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_IP, u"127.0.0.1"_qs);
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_PORT, int(host.port()));
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(Answer::reply(reply));
        useSite(true);
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        QSignalSpy failed(ServiceControl::i(), &ServiceControl::failed);
        Outcome outcome;
        if (balance)
            ServiceControl::i()->printTableBalanceBill(u"R1"_qs, {}, u"B"_qs, u"A"_qs,
                                                       outcome.result());
        else
            ServiceControl::i()->printTableDetail(u"R1"_qs, {}, outcome.result(),
                                                  outcome.failure());
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).value<ServiceEvent>().data, BAD_DOCUMENT);
        QCOMPARE(toasts.messages, QStringList({BAD_DOCUMENT}));
        // The balance call takes no failure callback here, so its error shows in the failed signal
        // and the toast alone. The detail call reports it in the callback as well.
        QCOMPARE(outcome.failures, balance ? QStringList() : QStringList({BAD_DOCUMENT}));
        QCOMPARE(outcome.results, 0);
        QCOMPARE(completed.size(), 0);
        // That nothing arrives cannot be polled for, so the test gives a wrong request 50 ms to
        // show up before it looks.
        QTest::qWait(50);
        QVERIFY(host.requests().isEmpty());
    }

    // Uses the same reply that the detail and balance bills print. Here the caller is told of
    // success while the printer, although configured, gets nothing.
    void detailInfoPrintsNothing()
    {
        PrinterSink printer;
        printer.configure();
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(Answer::reply(LINES_REPLY));
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        int successes = 0;
        ServiceControl::i()->getPrintRegisterDetailInfo(u"R1"_qs, u"1"_qs,
                                                        [&successes] { ++successes; });
        QTRY_COMPARE(successes, 1);
        QCOMPARE(completed.size(), 1);
        QVERIFY(printerIdle());
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPrintRequests)
#include "tst_printrequests.moc"
