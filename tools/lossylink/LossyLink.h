#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QTimer>

/// A go-between on 127.0.0.1 in front of a POS server on 127.0.0.1 that loses what a poor
/// restaurant network loses, once per request, so that a client's retries can be watched. Each
/// connection carries one zero-terminated request document and one answer; the link reads the
/// request whole, takes its type (the root's attribute "type") and its RequestId (the root's
/// first child), and treats the first try of each RequestId of the chosen type by its mode:
/// - LoseFirstAnswer: the request goes to the server, the server's answer is read and thrown
///   away, and the client's connection is closed without an answer (the server has booked it);
/// - CloseFirst: the client's connection is closed unanswered before anything reaches the
///   server, and every connection that comes in the next refuseForMs is closed at once.
/// Every other request, and every later try, passes through unchanged.
class LossyLink final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LossyLink)
public:
    enum class Mode { PassThrough, LoseFirstAnswer, CloseFirst };
    /// What happens to one request.
    enum class Fate { Pass, LoseAnswer, Close };

    struct Options
    {
        quint16 serverPort = 0;
        Mode mode = Mode::PassThrough;
        QString requestType; ///< the request type whose first tries are lost
        int refuseForMs = 0; ///< CloseFirst: how long new connections are refused afterwards
    };

    /// A request longer than this without its zero byte is not a request of the protocol: the
    /// connection is closed.
    static constexpr qsizetype MAX_REQUEST_SIZE = 16 * 1024 * 1024;
    /// The RequestIds remembered; a link that has seen more forgets them all and starts again.
    static constexpr qsizetype MAX_REMEMBERED = 100'000;

    explicit LossyLink(const Options &options, QObject *parent = nullptr);

    /// Listens on 127.0.0.1 at the port (0: any free one); false with the reason otherwise.
    bool listen(quint16 port, QString *error);
    quint16 port() const { return m_listener.serverPort(); }
    quint16 serverPort() const { return m_options.serverPort; }
    bool isRefusing() const { return m_refusal.isActive(); }

    /// Decides the fate of a request read whole, and remembers a first try.
    Fate fateOf(const QString &type, const QString &requestId);

Q_SIGNALS:
    /// One line on what the link did to a connection that was not simply passed through.
    void note(const QString &line);
    /// New connections are being refused from now on, or are taken again.
    void refusingChanged(bool refusing);

private:
    void onNewConnection();

    Options m_options;
    QTcpServer m_listener;
    QTimer m_refusal;
    QSet<QString> m_seen;
};
