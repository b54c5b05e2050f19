#pragma once

#include <QString>

class PosDatabase;

/// One atomic unit of work on the store: BEGIN IMMEDIATE when no transaction is open (so a
/// writer in another process makes us wait rather than fail half-way), a savepoint inside an
/// open one. Rolled back on destruction unless committed.
class PosTransaction final
{
public:
    explicit PosTransaction(PosDatabase &db);
    ~PosTransaction();
    Q_DISABLE_COPY_MOVE(PosTransaction)

    /// False when the transaction could not be started (the database error says why).
    bool isActive() const { return m_active; }
    /// Makes the work durable; false (and rolled back) when the commit fails.
    bool commit();
    void rollback();

private:
    PosDatabase &m_db;
    QString m_savepoint; ///< empty for a top-level transaction
    bool m_active = false;
};
