#pragma once

#include <QByteArray>
#include <QString>

class QDomDocument;

/// The print host: a separate program on the local network that prints documents prepared by
/// the POS server. It is reached over an XML socket (whole XML documents, each followed by a
/// zero byte) at the settings "printServerIP" and "printServerPort". Every exchange runs on a
/// connection of its own; failures are shown in the toast and nothing is retried.
class LocalPrinterController final
{
public:
    static constexpr int CONNECT_TIMEOUT = 5000;
    /// A reply from the host longer than this without its zero byte ends the exchange.
    static constexpr qsizetype MAX_REPLY_SIZE = 1024 * 1024;

    static inline const QString NOT_CONFIGURED = QStringLiteral("您没有配置打印接口!");
    static inline const QString CANNOT_CONNECT = QStringLiteral(
        "非常抱歉，无法连接上打印接口，请确认打印接口程序是否正确运行并配置，并且本机到打印接口所"
        "在机器的网络通畅！");
    static inline const QString PRINT_FAILED = QStringLiteral("打印失败: ");

    /// True when the setting "printServerIP" is not empty.
    static bool hasLocalPrint();
    /// Sends the document to the configured host; with no host or a port setting that is empty
    /// or blank the toast says "您没有配置打印接口!" and nothing is sent.
    static void sendLocalPrint(const QDomDocument &document);
    /// One exchange with the host: a copy of the document with its Key element is sent (the
    /// caller's document is not changed); every document the host sends back whose ResultCode
    /// is not "200" shows "打印失败: " and its ResultMessage. A connection failure (including a
    /// port outside 1..65535) shows the long "无法连接上打印接口" toast; the host closing the
    /// connection is ignored. A document without a root element is not sent.
    static void sendLocalPrintTo(const QDomDocument &document, const QString &host, int port);

    /// The copy that goes to the host: the document with a last child Key under its root
    /// element, holding keyOf(document).
    static QDomDocument withKey(const QDomDocument &document);
    /// The MD5 digest, as 32 lowercase hexadecimal digits, of the UTF-8 text of the first
    /// Template element followed by the decimal number of child elements of the first Table01
    /// element (elements found anywhere in the document, in document order; a missing one
    /// counts as an empty text or no children).
    static QString keyOf(const QDomDocument &document);

    /// Seam for tests: the connection time limit of exchanges started from now on.
    static void setConnectTimeout(int milliseconds);

private:
    LocalPrinterController() = delete;
};
