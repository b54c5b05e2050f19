/*
 * Sends one print document to the print host and shows an alert when that goes wrong.
 * sendLocalPrint takes the address from the settings, sendLocalPrintTo checks it, withKey adds the
 * digest to a copy, and a LocalPrintExchange carries the bytes and reports back through signals.
 * The only state kept between calls is the connection time limit.
 */
#include "LocalPrinterController.h"

#include "app/Dialog.h"
#include "app/LConsts.h"
#include "manager/LocalPrintExchange.h"
#include "service/PosReply.h"
#include "util/SysUtil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDomDocument>

namespace {
int &connectTimeout()
{
    static int milliseconds = LocalPrinterController::CONNECT_TIMEOUT;
    return milliseconds;
}

QDomElement firstElement(const QDomDocument &document, const QString &name)
{
    // A missing element comes back as a null element, which has empty text and no children; keyOf
    // relies on this.
    return document.elementsByTagName(name).item(0).toElement();
}

int childElementCount(const QDomElement &element)
{
    int count = 0;
    // Only direct child elements count: two rows with text between them give 2, and elements
    // inside the rows add nothing.
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        ++count;
    return count;
}

void showReply(const QByteArray &message)
{
    const PosReply reply = PosReply::parse(message);
    if (reply.text(QStringLiteral("ResultCode")) != QLatin1String("200"))
        Dialog::alert(LocalPrinterController::PRINT_FAILED + reply.resultMessage());
}
} // namespace

bool LocalPrinterController::hasLocalPrint()
{
    return !SysUtil::getCookieString(LConsts::C_PRINT_SERVER_IP).isEmpty();
}

void LocalPrinterController::sendLocalPrint(const QDomDocument &document)
{
    const QString host = SysUtil::getCookieString(LConsts::C_PRINT_SERVER_IP);
    const QString port = SysUtil::getCookieString(LConsts::C_PRINT_SERVER_PORT).trimmed();
    if (host.isEmpty() || port.isEmpty()) {
        Dialog::alert(NOT_CONFIGURED);
        return;
    }
    // toInt gives 0 for text that is no number, which the range check in sendLocalPrintTo then
    // turns away.
    sendLocalPrintTo(document, host, port.toInt());
}

void LocalPrinterController::sendLocalPrintTo(const QDomDocument &document, const QString &host,
                                              int port)
{
    if (document.documentElement().isNull())
        return;
    // Checked before the cast to quint16 below, which would wrap 65537 to port 1.
    if (port < 1 || port > 65535) {
        Dialog::alert(CANNOT_CONNECT);
        return;
    }
    // An indent of -1 adds no whitespace between elements, and the zero byte marks the end of the
    // document for the host.
    const QByteArray message = withKey(document).toString(-1).toUtf8() + QByteArray(1, '\0');
    // Parented to the application so an exchange the host never closes is still cleaned up
    // when the application ends.
    auto *exchange = new LocalPrintExchange(message, QCoreApplication::instance());
    // Connected before open, so no signal can be missed.
    QObject::connect(exchange, &LocalPrintExchange::replied, exchange, &showReply);
    QObject::connect(exchange, &LocalPrintExchange::failed, exchange,
                     [] { Dialog::alert(CANNOT_CONNECT); });
    exchange->open(host, quint16(port), connectTimeout(), MAX_REPLY_SIZE);
}

QDomDocument LocalPrinterController::withKey(const QDomDocument &document)
{
    // QDomDocument copies share their nodes; only a deep clone leaves the caller's alone.
    QDomDocument copy = document.cloneNode(true).toDocument();
    QDomElement key = copy.createElement(QStringLiteral("Key"));
    // The digest is taken before the Key joins the tree. If Table01 were the root element, an
    // attached Key would raise its child count by one.
    key.appendChild(copy.createTextNode(keyOf(copy)));
    copy.documentElement().appendChild(key);
    return copy;
}

QString LocalPrinterController::keyOf(const QDomDocument &document)
{
    // A Template text of "bill" and three children under Table01 hash the text "bill3"; with both
    // elements missing it is "0".
    const QString text = firstElement(document, QStringLiteral("Template")).text()
        + QString::number(childElementCount(firstElement(document, QStringLiteral("Table01"))));
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

void LocalPrinterController::setConnectTimeout(int milliseconds)
{
    connectTimeout() = milliseconds;
}
