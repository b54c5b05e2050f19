#pragma once

#include <QByteArray>

/// Collects the bytes of one request up to its terminating zero byte. Bytes after the zero are
/// not part of the request; a request that reaches the size limit without its zero is refused
/// and its bytes are dropped.
class RequestFrame final
{
public:
    enum class State { Incomplete, Complete, TooLarge };

    explicit RequestFrame(qsizetype maxBytes) : m_maxBytes(maxBytes) { }

    /// Adds received bytes; once Complete or TooLarge, further bytes are ignored.
    State feed(const QByteArray &bytes);
    State state() const { return m_state; }
    /// The request document (without the zero byte) once Complete.
    const QByteArray &document() const { return m_buffer; }
    /// How many more bytes the frame may take before it is too large.
    qsizetype room() const { return m_maxBytes - m_buffer.size(); }

private:
    qsizetype m_maxBytes;
    QByteArray m_buffer;
    State m_state = State::Incomplete;
};
