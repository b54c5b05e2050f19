#include "PosPrinterController.h"

#include "app/LConsts.h"
#include "util/SysUtil.h"

#include <QDebug>
#include <QHash>
#include <QIODevice>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iconv.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Text goes to the printer in GBK. A character GBK has no code for is written as one "?": the
// rest of the text still prints, and the reader sees that something stood there.
class GbkEncoder final
{
public:
    GbkEncoder() : m_cd(iconv_open("GBK", "UTF-8")) { }
    ~GbkEncoder()
    {
        if (m_cd != invalid())
            iconv_close(m_cd);
    }
    GbkEncoder(const GbkEncoder &) = delete;
    GbkEncoder &operator=(const GbkEncoder &) = delete;

    void append(const QString &text, QByteArray &out)
    {
        if (m_cd == invalid()) {
            appendAsciiOnly(text, out);
            return;
        }
        QByteArray utf8 = text.toUtf8();
        char *in = utf8.data();
        size_t inLeft = static_cast<size_t>(utf8.size());
        char buffer[512];
        while (inLeft > 0) {
            char *outPos = buffer;
            size_t outLeft = sizeof buffer;
            const size_t done = iconv(m_cd, &in, &inLeft, &outPos, &outLeft);
            out.append(buffer, outPos - buffer);
            if (done != static_cast<size_t>(-1) || errno == E2BIG)
                continue;
            // EILSEQ (no GBK code) or EINVAL (cut sequence): one "?" for the one character.
            out.append('?');
            const size_t length = std::min(sequenceLength(static_cast<uchar>(*in)), inLeft);
            in += length;
            inLeft -= length;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

    static size_t sequenceLength(uchar lead)
    {
        if (lead >= 0xF0)
            return 4;
        if (lead >= 0xE0)
            return 3;
        if (lead >= 0xC0)
            return 2;
        return 1;
    }

    // Without a GBK converter in the C library only ASCII is certain to print right.
    static void appendAsciiOnly(const QString &text, QByteArray &out)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            out.append(c < 0x80 ? static_cast<char>(c) : '?');
        }
    }

    iconv_t m_cd;
};

// A decimal number as the position and raw-bytes tags write it; blanks around it allowed.
std::optional<double> readNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The lowest 8 bits of the whole part, two's complement for negative numbers.
char lowByte(double value)
{
    if (!std::isfinite(value))
        return 0;
    double rest = std::fmod(std::trunc(value), 256.0);
    if (rest < 0)
        rest += 256.0;
    return static_cast<char>(static_cast<uchar>(rest));
}

// What lies between the tag's prefix and its last character (the closing ">").
QString tagArgument(const QString &token, qsizetype prefixLength)
{
    return token.mid(prefixLength, std::max<qsizetype>(0, token.size() - prefixLength - 1));
}

QByteArray command(std::initializer_list<uchar> bytes)
{
    QByteArray result;
    for (const uchar b : bytes)
        result.append(static_cast<char>(b));
    return result;
}
} // namespace

PosPrinterController::PosPrinterController()
{
    m_monitor.setInterval(MONITOR_INTERVAL);
    connect(&m_monitor, &QTimer::timeout, this, &PosPrinterController::onMonitorTick);
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(CONNECT_TIMEOUT);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("connect error the printer did not answer within %1 ms")
                 .arg(m_connectTimer.interval()));
    });
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(WRITE_TIMEOUT);
    connect(&m_writeTimer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("connect error the printer did not take the job within %1 ms")
                 .arg(m_writeTimer.interval()));
    });
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(CLOSE_TIMEOUT);
    connect(&m_closeTimer, &QTimer::timeout, this, &PosPrinterController::onCloseTimeout);
}

PosPrinterController::~PosPrinterController()
{
    closeClosing();
    if (m_socket) {
        m_socket->disconnect(this);
        delete m_socket;
    }
}

PosPrinterController *PosPrinterController::i()
{
    auto *instance = Singleton::getInstance<PosPrinterController>();
    instance->printIp = SysUtil::getCookieString(LConsts::C_PRINT_SERVER_IP, QString());
    instance->printPort = SysUtil::getCookieInt(LConsts::C_PRINT_SERVER_PORT, DEFAULT_PRINT_PORT);
    return instance;
}

void PosPrinterController::print(const QStringList &job)
{
    // A port outside the TCP range would otherwise wrap to some other port of the host.
    if (printIp.isEmpty() || printPort <= 0 || printPort > 65535)
        return;
    if (!m_currentContent) {
        m_currentContent = job;
        deliver();
        return;
    }
    m_queue.append(job);
    startMonitor();
}

void PosPrinterController::deliver()
{
    finishSocket();
    closeClosing();
    m_allWritten = false;
    auto *socket = new QTcpSocket(this);
    m_socket = socket;
    connect(socket, &QTcpSocket::connected, this, &PosPrinterController::onConnected);
    connect(socket, &QTcpSocket::bytesWritten, this, &PosPrinterController::onBytesWritten);
    connect(socket, &QTcpSocket::disconnected, this, &PosPrinterController::onDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError error) {
                const bool denied = error == QAbstractSocket::SocketAccessError;
                fail((denied ? QStringLiteral("security error ") : QStringLiteral("connect error "))
                     + socket->errorString());
            });
    m_connectTimer.start();
    socket->connectToHost(printIp, static_cast<quint16>(printPort));
}

void PosPrinterController::onConnected()
{
    m_connectTimer.stop();
    m_writeTimer.start();
    QByteArray bytes;
    translate(m_currentContent, bytes);
    if (bytes.isEmpty()) {
        beginClosing();
        return;
    }
    if (m_socket->write(bytes) != bytes.size())
        fail(QStringLiteral("connect error ") + m_socket->errorString());
}

void PosPrinterController::onBytesWritten()
{
    if (m_allWritten)
        return;
    // Qt's buffer is empty only once the operating system has taken every byte.
    if (m_socket->bytesToWrite() == 0)
        beginClosing();
    else
        m_writeTimer.start(); // the printer is still reading: only a pause counts
}

void PosPrinterController::onDisconnected()
{
    fail(QStringLiteral("connect error the printer closed the connection"));
}

void PosPrinterController::beginClosing()
{
    m_allWritten = true;
    m_writeTimer.stop(); // from here the close has its own deadline
    // Qt reports an orderly close and a reset alike, so the end of the connection is read
    // here, on a descriptor of our own; Qt lets go of its one (the connection stays open
    // while ours does).
    const int fd = ::dup(int(m_socket->socketDescriptor()));
    const QString error = QString::fromLocal8Bit(std::strerror(errno));
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
    if (fd < 0) {
        fail(QStringLiteral("connect error ") + error);
        return;
    }
    m_closingFd = fd;
    // Our FIN goes after the last byte; a printer answers it with its own once it has read
    // everything, and with a reset when it has not.
    ::shutdown(fd, SHUT_WR);
    m_closing = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_closing.get(), &QSocketNotifier::activated, this,
            &PosPrinterController::onClosingReadable);
    m_closeTimer.start();
}

void PosPrinterController::onClosingReadable()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::recv(m_closingFd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            continue; // what a printer says back (status bytes) is not ours to read
        if (n == 0) {
            // A printer that closes before it has acknowledged every byte closed early.
            if (!everyByteAcknowledged()) {
                fail(
                    QStringLiteral("connect error the printer closed before taking the whole job"));
                return;
            }
            printed();
            return;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return;
        fail(QStringLiteral("connect error the printer reset the connection: ")
             + QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
}

void PosPrinterController::onCloseTimeout()
{
    // A printer may keep its side open; it has the job when it has acknowledged every byte.
    if (everyByteAcknowledged()) {
        printed();
        return;
    }
    fail(QStringLiteral("connect error the printer did not take the whole job"));
}

bool PosPrinterController::everyByteAcknowledged() const
{
    // The kernel's count of what the printer has not acknowledged includes our FIN, and a
    // printer that closes once it has the last byte may do so before the FIN has reached it.
    int unacknowledged = 0;
    return ::ioctl(m_closingFd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged <= 1;
}

void PosPrinterController::printed()
{
    m_writeTimer.stop();
    m_closeTimer.stop();
    closeClosing();
    const QStringList job = m_currentContent.value_or(QStringList());
    m_currentContent.reset();
    Q_EMIT jobPrinted(job);
}

void PosPrinterController::closeClosing()
{
    m_closing.reset();
    if (m_closingFd >= 0) {
        ::close(m_closingFd);
        m_closingFd = -1;
    }
}

void PosPrinterController::fail(const QString &reason)
{
    qDebug().noquote() << reason;
    m_connectTimer.stop();
    m_writeTimer.stop();
    m_closeTimer.stop();
    closeClosing();
    finishSocket();
    if (m_currentContent) {
        m_queue.append(*m_currentContent);
        m_currentContent.reset();
    }
    startMonitor();
}

void PosPrinterController::finishSocket()
{
    if (!m_socket)
        return;
    // Called from the socket's own signals, so it may only go once control returns to the
    // event loop.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

void PosPrinterController::startMonitor()
{
    if (!m_monitor.isActive())
        m_monitor.start();
}

void PosPrinterController::onMonitorTick()
{
    if (m_currentContent)
        return;
    if (m_queue.isEmpty()) {
        m_monitor.stop();
        return;
    }
    m_currentContent = m_queue.takeFirst();
    deliver();
}

void PosPrinterController::translate(const std::optional<QStringList> &job, QByteArray &out)
{
    if (!job)
        return;
    static const QByteArray normal = command({0x1C, 0x21, 0x00, 0x1B, 0x21, 0x00});
    static const QHash<QString, QByteArray> tags{
        {QStringLiteral("\n"), command({0x0A})},
        {QStringLiteral("<br>"), command({0x0A})},
        {QStringLiteral("<big>"), command({0x1C, 0x21, 0x0C, 0x1B, 0x21, 0x38})},
        {QStringLiteral("</big>"), normal},
        {QStringLiteral("<tall>"), command({0x1C, 0x21, 0x08, 0x1B, 0x21, 0x10})},
        {QStringLiteral("</tall>"), normal},
        {QStringLiteral("<italic>"), command({0x1C, 0x21, 0x80, 0x1B, 0x21, 0x80})},
        {QStringLiteral("</italic>"), normal},
        {QStringLiteral("<b>"), command({0x1B, 0x21, 0x08})},
        {QStringLiteral("</b>"), command({0x1B, 0x21, 0x00})},
        {QStringLiteral("<red>"), command({0x1B, 0x72, 0x01})},
        {QStringLiteral("<black>"), command({0x1B, 0x72, 0x00})},
    };
    const QString left = QStringLiteral("<left");
    const QString pre = QStringLiteral("<pre_");

    GbkEncoder gbk;
    for (const QString &token : *job) {
        if (const auto tag = tags.constFind(token); tag != tags.cend()) {
            out.append(*tag);
        } else if (token.startsWith(left)) {
            const std::optional<double> column = readNumber(tagArgument(token, left.size()));
            if (!column)
                continue;
            const double dots = *column * 8;
            out.append(command({0x1B, 0x24}));
            out.append(lowByte(std::fmod(dots, 256.0)));
            out.append(lowByte(dots / 256.0));
        } else if (token.startsWith(pre)) {
            const QStringList pieces = tagArgument(token, pre.size()).split(u',');
            for (const QString &piece : pieces)
                out.append(lowByte(readNumber(piece).value_or(0.0)));
        } else if (token == u"DRAWER_OPEN") {
            out.append(command({0x10, 0x14, 0x01, 0x00, 0x02}));
        } else if (token == u"EOF") {
            out.append(command({0x1D, 0x56, 0x01}));
        } else {
            gbk.append(token, out);
        }
    }
}

bool PosPrinterController::translate(const std::optional<QStringList> &job, QIODevice &out)
{
    QByteArray bytes;
    translate(job, bytes);
    return out.write(bytes) == bytes.size();
}
