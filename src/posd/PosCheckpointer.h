#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

/// Copies the write-ahead log into the database file now and then, on a thread and a
/// connection of its own. SQLite would otherwise do it inside whichever commit passes the
/// log's size limit, and that commit (with the replies of every request it carries) would wait
/// for the copy and its syncs. Commits still sync the log themselves, so what is booked stays
/// booked; the copy only moves it.
class PosCheckpointer final : public QObject
{
    Q_OBJECT
public:
    /// Starts copying every intervalMs; the main connection's own copying must be off (PRAGMA
    /// wal_autocheckpoint = 0) for this to be the one that does it.
    PosCheckpointer(const QString &databaseFile, int intervalMs, QObject *parent = nullptr);
    ~PosCheckpointer() override;
    Q_DISABLE_COPY_MOVE(PosCheckpointer)

private:
    void checkpoint();

    QString m_file;
    QTimer m_timer;
    QThreadPool m_pool;
};
