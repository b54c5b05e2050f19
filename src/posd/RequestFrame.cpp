/*
 * Gathers request bytes across reads until a zero byte arrives; a document of exactly the limit
 * still fits, while one byte more empties the buffer.
 */
#include "RequestFrame.h"

RequestFrame::State RequestFrame::feed(const QByteArray &bytes)
{
    if (m_state != State::Incomplete)
        return m_state;
    const qsizetype zero = bytes.indexOf('\0');
    const qsizetype take = zero < 0 ? bytes.size() : zero;
    if (m_buffer.size() + take > m_maxBytes) {
        m_buffer.clear();
        m_buffer.squeeze();
        m_state = State::TooLarge;
        return m_state;
    }
    m_buffer.append(bytes.constData(), take);
    if (zero >= 0)
        m_state = State::Complete;
    return m_state;
}
