#include "PosCheckpointer.h"

#include <sqlite3.h>

PosCheckpointer::PosCheckpointer(const QString &databaseFile, int intervalMs, qint64 restartBytes,
                                 QObject *parent)
    : QObject(parent), m_file(databaseFile), m_restartBytes(restartBytes)
{
    m_pool.setMaxThreadCount(1);
    connect(&m_timer, &QTimer::timeout, this, &PosCheckpointer::checkpoint);
    m_timer.start(intervalMs);
}

PosCheckpointer::~PosCheckpointer()
{
    m_timer.stop();
    m_pool.clear();
    m_pool.waitForDone();
}

void PosCheckpointer::checkpoint()
{
    // One copy at a time; a tick while one runs is skipped.
    if (m_pool.activeThreadCount() > 0)
        return;
    const QByteArray file = m_file.toUtf8();
    m_pool.start([this, file] {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr)
            != SQLITE_OK) {
            sqlite3_close(db);
            return;
        }
        sqlite3_busy_timeout(db, 1000);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        int frames = 0;
        int copied = 0;
        // PASSIVE: copies what it can without waiting for, or holding up, the writer.
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied)
            == SQLITE_OK) {
            sqlite3_stmt *statement = nullptr;
            qint64 pageSize = 4096;
            if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr) == SQLITE_OK
                && sqlite3_step(statement) == SQLITE_ROW)
                pageSize = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
            if (frames > 0 && frames == m_framesBefore) {
                // Idle: nothing written since the tick before.
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &frames,
                                          &copied);
            } else if (qint64(frames) * pageSize > m_restartBytes) {
                // The rest is what was written while the passive copy ran: a short hold.
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &frames, &copied);
            }
            m_framesBefore = frames;
        }
        sqlite3_close(db);
    });
}
