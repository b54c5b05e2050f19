#include "PosCheckpointer.h"

#include <sqlite3.h>

PosCheckpointer::PosCheckpointer(const QString &databaseFile, int intervalMs, QObject *parent)
    : QObject(parent), m_file(databaseFile)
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
    m_pool.start([file] {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr)
            == SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            // PASSIVE: copies what it can without waiting for, or holding up, the writer.
            sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA wal_checkpoint(PASSIVE);", nullptr,
                         nullptr, nullptr);
        }
        sqlite3_close(db);
    });
}
