/*
 * Checks the way of a print document from PrintManager or LocalPrinterController to the print
 * host, and what the user is told about it. The settings give host and port, the controller adds a
 * key to a copy of the document, and a LocalPrintExchange carries it over a socket, where the host
 * may answer with several documents. ScriptedPeer and SilentListener play the host, while
 * ToastRecorder collects the messages. Outcomes of a connection arrive through the event loop, so
 * the tests wait for them.
 */
#include "ScriptedPeer.h"
#include "SilentListener.h"
#include "TempAppFolders.h"
#include "TestSupport.h"
#include "app/LConsts.h"
#include "manager/LocalPrintExchange.h"
#include "manager/LocalPrinterController.h"
#include "manager/PrintManager.h"
#include "util/SysUtil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <optional>

namespace {
using Answer = ScriptedPeer::Answer;

QDomDocument documentOf(const QString &xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document;
}

QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Three rows, of which two are empty, and braces in the template. Empty rows count, so the key
// digests T{x}3.
const QString BILL = u"<PrintDocument><Template>T{x}</Template><Table01><Row/><Row>a</Row>"
                     "<Row/></Table01></PrintDocument>"_qs;

// The message is inserted as it is, so it must be valid XML text. No NUL is added: the rows sent
// with Answer::raw append the one that ends a document.
QByteArray result(const QByteArray &code, const QByteArray &message = {})
{
    return "<PrintResult><ResultCode>" + code + "</ResultCode><ResultMessage>" + message
        + "</ResultMessage></PrintResult>";
}
} // namespace

class TestLocalPrinter : public QObject
{
    Q_OBJECT
private:
    // Made anew for each test row, since init and cleanup run around every row. needsHostAndPort
    // needs a clean start: a setting it does not write must be absent, although other tests write
    // it.
    std::optional<TempAppFolders> m_folders;

    void configure(const QString &host, const QVariant &port)
    {
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_IP, host);
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_PORT, port);
    }

private Q_SLOTS:
    void init()
    {
        m_folders.emplace();
        QVERIFY(m_folders->isValid());
    }
    void cleanup() { m_folders.reset(); }

    void keyIsTheDigestOfTemplateAndRowCount_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QByteArray>("digested");
        QTest::newRow("three rows") << BILL << QByteArray("T{x}3");
        // A missing part adds nothing or counts as 0: without Table01 the digest covers T0,
        // without a Template it covers 1 alone.
        QTest::newRow("no Table01") << u"<D><Template>T</Template></D>"_qs << QByteArray("T0");
        QTest::newRow("no Template") << u"<D><Table01><R/></Table01></D>"_qs << QByteArray("1");
        // The first Template in document order is nested and yields a plus c from its child. The
        // first Table01 has one child R, and the R inside that is not counted, which gives ac1;
        // the second Template and Table01 play no part.
        QTest::newRow("first of each, nested, text of descendants")
            << u"<D><X><Template>a<b>c</b></Template></X><Template>no</Template>"
               "<Table01><R><R/></R></Table01><Table01><R/><R/></Table01></D>"_qs
            << QByteArray("ac1");
        QTest::newRow("Chinese text digested as UTF-8")
            << u"<D><Template>桌号</Template><Table01/></D>"_qs << u"桌号0"_qs.toUtf8();
    }

    void keyIsTheDigestOfTemplateAndRowCount()
    {
        QFETCH(QString, xml);
        QFETCH(QByteArray, digested);
        QCOMPARE(LocalPrinterController::keyOf(documentOf(xml)), md5(digested));
    }

    void sendsACopyWithTheKey()
    {
        ToastRecorder toasts;
        ScriptedPeer host;
        host.enqueue(Answer::reply(result("200")));
        configure(u"127.0.0.1"_qs, int(host.port()));
        const QDomDocument document = documentOf(BILL);
        // Taken before printing to show that the caller's document stays untouched; -1 writes it
        // without added line breaks.
        const QString before = document.toString(-1);

        PrintManager::localPrint(document);
        QTRY_COMPARE(host.requests().size(), 1);
        QVERIFY(host.requests().at(0).endsWith('\0'));

        const QDomDocument sent = documentOf(host.document(0));
        const QDomElement key = sent.documentElement().lastChildElement();
        QCOMPARE(key.tagName(), u"Key"_qs);
        QCOMPARE(key.text(), md5("T{x}3"));
        QCOMPARE(sent.documentElement().elementsByTagName(u"Row"_qs).size(), 3);
        QCOMPARE(document.toString(-1), before);
        QVERIFY(document.elementsByTagName(u"Key"_qs).isEmpty());
        QTest::qWait(50); // the "200" reply is accepted without a toast
        QCOMPARE(toasts.messages, QStringList());
    }

    void toastsEveryReplyThatIsNot200_data()
    {
        QTest::addColumn<QByteArray>("replies"); // sent as they are, then the host closes
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("200 is accepted") << result("200") + '\0' << QStringList();
        QTest::newRow("another code shows the host's message")
            << result("500", "缺纸") + '\0' << QStringList({u"打印失败: 缺纸"_qs});
        QTest::newRow("0 is not 200")
            << result("0", "x") + '\0' << QStringList({u"打印失败: x"_qs});
        QTest::newRow("no code at all")
            << QByteArray("<R/>") + '\0' << QStringList({u"打印失败: "_qs});
        // Three documents in one stream, told apart by the NUL: 200 stays silent, 404 and 500 give
        // a toast each, in order.
        QTest::newRow("each document of the host")
            << result("200") + '\0' + result("404", "a") + '\0' + result("500", "b") + '\0'
            << QStringList({u"打印失败: a"_qs, u"打印失败: b"_qs});
        QTest::newRow("closed without a reply") << QByteArray() << QStringList();
    }

    void toastsEveryReplyThatIsNot200()
    {
        QFETCH(QByteArray, replies);
        QFETCH(QStringList, toasts);
        ToastRecorder recorder;
        ScriptedPeer host;
        // Sends the bytes and leaves the connection open, so replies must be judged as they arrive
        // and not on close.
        host.enqueue(Answer::raw(replies));
        LocalPrinterController::sendLocalPrintTo(documentOf(BILL), u"127.0.0.1"_qs, host.port());
        QTRY_COMPARE(host.requests().size(), 1);
        if (!toasts.isEmpty())
            QTRY_COMPARE(recorder.messages.size(), toasts.size());
        host.answer(0, Answer::close());
        // Gives a surplus toast time to appear, for example one for the close itself, which must
        // stay silent.
        QTest::qWait(50);
        QCOMPARE(recorder.messages, toasts);
    }

    void toastsAnUnreachableHost_data()
    {
        QTest::addColumn<int>("port");
        QTest::newRow("nothing listens") << int(unusedLocalPort());
        QTest::newRow("port 0") << 0;
        QTest::newRow("port beyond 65535") << 70000;
    }

    void toastsAnUnreachableHost()
    {
        QFETCH(int, port);
        ToastRecorder toasts;
        configure(u"127.0.0.1"_qs, port);
        LocalPrinterController::sendLocalPrint(documentOf(BILL));
        QTRY_COMPARE(toasts.messages, QStringList({LocalPrinterController::CANNOT_CONNECT}));
    }

    void securityErrorEndsTheExchangeQuietly_data()
    {
        QTest::addColumn<QAbstractSocket::SocketError>("error");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("security error") << QAbstractSocket::SocketAccessError << QStringList();
        QTest::newRow("host closed") << QAbstractSocket::RemoteHostClosedError << QStringList();
        QTest::newRow("network error") << QAbstractSocket::NetworkError
                                       << QStringList({LocalPrinterController::CANNOT_CONNECT});
    }

    void securityErrorEndsTheExchangeQuietly()
    {
        QFETCH(QAbstractSocket::SocketError, error);
        QFETCH(QStringList, toasts);
        ToastRecorder recorder;
        // The system refuses connections on security grounds only to privileged code paths
        // a test cannot reach on the loopback; the exchange's own socket reports the error
        // while its connection attempt hangs.
        SilentListener silent;
        QVERIFY(silent.isSilent());
        LocalPrinterController::sendLocalPrintTo(documentOf(BILL), u"127.0.0.1"_qs, silent.port());
        // The exchange is found as a child of the application, with no owner in the caller.
        // Exactly one also means that those of earlier tests are gone.
        const auto exchanges = QCoreApplication::instance()->findChildren<LocalPrintExchange *>();
        QCOMPARE(exchanges.size(), 1);
        // Turns null when the exchange is deleted, which is how the test sees below that it ended
        // by itself.
        const QPointer<LocalPrintExchange> exchange = exchanges.first();
        QTcpSocket *socket = exchange->findChild<QTcpSocket *>();
        QVERIFY(socket);
        Q_EMIT socket->errorOccurred(error);
        QTRY_VERIFY(!exchange);
        QCOMPARE(recorder.messages, toasts);
    }

    void needsHostAndPort_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QVariant>("port");
        QTest::addColumn<bool>("hasLocalPrint");
        QTest::newRow("no host") << QString() << QVariant(u"9100"_qs) << false;
        // A host alone makes hasLocalPrint true. The missing port shows up when something is
        // printed.
        QTest::newRow("no port") << u"127.0.0.1"_qs << QVariant() << true;
        QTest::newRow("port of blanks only") << u"127.0.0.1"_qs << QVariant(u"  "_qs) << true;
    }

    void needsHostAndPort()
    {
        QFETCH(QString, host);
        QFETCH(QVariant, port);
        QFETCH(bool, hasLocalPrint);
        ToastRecorder toasts;
        if (!host.isNull())
            SysUtil::setCookie(LConsts::C_PRINT_SERVER_IP, host);
        if (port.isValid())
            SysUtil::setCookie(LConsts::C_PRINT_SERVER_PORT, port);
        QCOMPARE(LocalPrinterController::hasLocalPrint(), hasLocalPrint);
        LocalPrinterController::sendLocalPrint(documentOf(BILL));
        // Compared without waiting: the toast must already be there when the call returns, unlike
        // the one for an unreachable host.
        QCOMPARE(toasts.messages, QStringList({LocalPrinterController::NOT_CONFIGURED}));
    }

    void trimsThePortSetting()
    {
        ScriptedPeer host;
        host.enqueue(Answer::reply(result("200")));
        // The request that arrives proves that the blank and the tab around the stored text do not
        // spoil the port number.
        configure(u"127.0.0.1"_qs, QString(u" "_qs + QString::number(host.port()) + u"\t"_qs));
        QVERIFY(LocalPrinterController::hasLocalPrint());
        LocalPrinterController::sendLocalPrint(documentOf(BILL));
        QTRY_COMPARE(host.requests().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLocalPrinter)
#include "tst_localprinter.moc"
