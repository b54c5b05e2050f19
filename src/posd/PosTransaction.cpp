#include "PosTransaction.h"

#include "PosDatabase.h"

namespace {
int g_savepointCounter = 0;
}

PosTransaction::PosTransaction(PosDatabase &db) : m_db(db)
{
    if (db.inTransaction()) {
        m_savepoint = QStringLiteral("posd_%1").arg(++g_savepointCounter);
        m_active = db.execScript(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        m_active = db.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

PosTransaction::~PosTransaction()
{
    rollback();
}

bool PosTransaction::commit()
{
    if (!m_active)
        return false;
    const bool ok = m_savepoint.isEmpty()
        ? m_db.execScript(QStringLiteral("COMMIT"))
        : m_db.execScript(QStringLiteral("RELEASE ") + m_savepoint);
    if (!ok) {
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void PosTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // The error that made us roll back is the one to report, so this script's own failure
    // (a transaction SQLite already ended) is not allowed to replace it.
    const QString pending = m_db.error();
    if (m_savepoint.isEmpty()) {
        if (m_db.inTransaction())
            m_db.execScript(QStringLiteral("ROLLBACK"));
    } else {
        m_db.execScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(m_savepoint));
    }
    if (!pending.isEmpty()) {
        m_db.clearError();
        m_db.setError(pending);
    }
}
