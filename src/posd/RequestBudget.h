#pragma once

#include <QtGlobal>

/// The bytes all unfinished requests of the server may hold together. A connection takes from
/// it as its request grows and gives everything back when the request is answered or dropped,
/// so many partial requests cannot take the server's memory, whatever each may hold alone.
class RequestBudget final
{
public:
    explicit RequestBudget(qsizetype maxBytes) : m_maxBytes(maxBytes) { }
    Q_DISABLE_COPY_MOVE(RequestBudget)

    /// False, taking nothing, when the bytes do not fit.
    bool take(qsizetype bytes)
    {
        if (bytes > m_maxBytes - m_held)
            return false;
        m_held += bytes;
        return true;
    }
    void give(qsizetype bytes) { m_held -= bytes; }
    qsizetype held() const { return m_held; }

private:
    qsizetype m_maxBytes;
    qsizetype m_held = 0;
};
