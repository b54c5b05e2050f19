/*
 * Plays the client in tests: it writes request documents, exchanges them with a server over a
 * socket and takes the replies apart. RawRequest::call joins the pieces, with PosExchange sending
 * the bytes and collecting input up to the first zero byte, and RawReply::parse turning the result
 * into pairs of name and text. The socket handlers run as signals and only set flags and buffers,
 * so an exchange moves on only while an event loop runs, which wait() provides. start() has to
 * come before wait().
 */
#include "PosTestClient.h"

#include "amf/AmfReader.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>
#include <QXmlStreamReader>

PosExchange::PosExchange(quint16 port, QObject *parent) : QObject(parent), m_port(port)
{
    connect(&m_socket, &QTcpSocket::connected, this, [this] { m_socket.write(m_pending); });
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
        if (m_replied)
            return;
        // A reply may arrive in pieces, so the whole buffer is searched each time: "ab" followed
        // by "c", a zero and "d" gives the reply "abc". Later input is ignored once m_replied is
        // set.
        m_buffer += m_socket.readAll();
        const qsizetype zero = m_buffer.indexOf('\0');
        if (zero >= 0) {
            m_reply = m_buffer.left(zero);
            m_replied = true;
        }
    });
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] { m_closed = true; });
    // A refused connection was never open and so emits no disconnected signal; without this
    // handler wait() would run until its timeout.
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket.state() == QAbstractSocket::UnconnectedState)
            m_closed = true;
    });
}

void PosExchange::start(const QByteArray &bytes)
{
    // Stored before connecting, because the connected handler writes whatever is in m_pending.
    m_pending = bytes;
    m_socket.connectToHost(QHostAddress::LocalHost, m_port);
}

// Runs the event loop in slices of about 10 ms and checks the flags between them, so the timeout
// can be overrun by roughly one slice. A close without a reply also returns true, which is why
// callers check replied() as well.
bool PosExchange::wait(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!m_replied && !m_closed && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_replied || m_closed;
}

RawReply RawReply::parse(const QByteArray &document)
{
    RawReply reply;
    QXmlStreamReader reader(document);
    // Depth 1 is the root and depth 2 its direct children. Deeper text is skipped: in
    // <R><A>x<B>y</B></A></R> the child A gets "x", and B is not recorded.
    int depth = 0;
    QString name;
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 2) {
                name = reader.name().toString();
                text.clear();
            }
            break;
        case QXmlStreamReader::Characters:
            if (depth == 2)
                text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2)
                reply.m_children.append({name, text});
            --depth;
            break;
        default:
            break;
        }
    }
    // Children completed before the error stay in the reply, so a filled list does not mean that
    // the document parsed.
    if (reader.hasError())
        reply.parseError = reader.errorString();
    return reply;
}

// A child without text also gives a null string, so names() is what tells it from an absent one.
QString RawReply::text(const QString &name) const
{
    for (const auto &[childName, value] : m_children) {
        if (childName == name)
            return value;
    }
    return {};
}

QStringList RawReply::texts(const QString &name) const
{
    QStringList result;
    for (const auto &[childName, value] : m_children) {
        if (childName == name)
            result.append(value);
    }
    return result;
}

QStringList RawReply::names() const
{
    QStringList result;
    for (const auto &child : m_children)
        result.append(child.first);
    return result;
}

QVariantList RawReply::payloads(const QString &name) const
{
    QVariantList result;
    for (const QString &text : texts(name)) {
        const AmfDecodeResult decoded = AmfReader::read(QByteArray::fromBase64(text.toLatin1()));
        // A failed decode still takes its place in the list, which keeps the indexes in line with
        // those of texts().
        result.append(decoded.ok() ? decoded.value : QVariant());
    }
    return result;
}

namespace RawRequest {
QByteArray document(const QString &type, const QList<std::pair<QString, QString>> &children,
                    const QList<std::pair<QString, QString>> &attributes)
{
    auto escaped = [](const QString &text) { return text.toHtmlEscaped(); };
    QString xml = QStringLiteral("<PosRequest type=\"%1\" encoding=\"base64\"").arg(escaped(type));
    // Passing both values to one arg() call fills them in a single pass, so a value that contains
    // "%1" is not filled in again.
    for (const auto &[name, value] : attributes)
        xml += QStringLiteral(" %1=\"%2\"").arg(name, escaped(value));
    xml += QStringLiteral(">\n");
    for (const auto &[name, value] : children) {
        if (name.startsWith(QLatin1Char('<')))
            xml += name + QLatin1Char('\n');
        else
            xml += QStringLiteral("  <%1>%2</%1>\n").arg(name, escaped(value));
    }
    xml += QStringLiteral("</PosRequest>");
    return xml.toUtf8();
}

QString productItem(int productId, double quantity, double price, const QString &extraXml,
                    const QString &elementName)
{
    // Each arg() fills the lowest numbered place still open, so extraXml goes in last and a
    // percent sign inside it is left alone. It is inserted unescaped, which lets the result of
    // another call be nested here.
    return QStringLiteral("<%1><Name/><ProductId>%2</ProductId><ProductCode/>"
                          "<Quantity>%3</Quantity><Price>%4</Price><OrigPrice>%4</OrigPrice>"
                          "<TasteDemand/><Method/><SendStatus>1</SendStatus><Flag>0</Flag>"
                          "<Note/>%5</%1>")
        .arg(elementName)
        .arg(productId)
        .arg(quantity)
        .arg(price)
        .arg(extraXml);
}

RawReply call(quint16 port, const QByteArray &document)
{
    PosExchange exchange(port);
    exchange.start(document + QByteArray(1, '\0'));
    // A timeout and a close without a reply look the same to the caller. Such a reply has no
    // children, so failed() is false and only parseError shows the problem.
    if (!exchange.wait() || !exchange.replied()) {
        RawReply reply;
        reply.parseError = QStringLiteral("no reply");
        return reply;
    }
    return RawReply::parse(exchange.reply());
}
} // namespace RawRequest
