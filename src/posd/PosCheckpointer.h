#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

/// Copies the write-ahead log into the database file now and then, on a thread and a
/// connection of its own, and keeps the log small. SQLite would otherwise do the copy inside
/// whichever commit passes the log's size limit, and that commit (with the replies of every
/// request it carries) would wait for the copy and its syncs. Commits still sync the log
/// themselves, so what is booked stays booked; the copy only moves it.
///
/// A copy that runs beside the writer never catches up with a steady stream of commits, and
/// the log only starts again from its beginning once everything in it has been copied. So
/// when the log has grown past restartBytes, the copy ends by holding the writer back for the
/// few pages written meanwhile (the next commit then starts the log again, which the main
/// connection's journal size limit cuts back to size); and when nothing was written between
/// two ticks, the log is emptied to nothing.
class PosCheckpointer final : public QObject
{
    Q_OBJECT
public:
    /// Starts copying every intervalMs; the main connection's own copying must be off (PRAGMA
    /// wal_autocheckpoint = 0) for this to be the one that does it.
    PosCheckpointer(const QString &databaseFile, int intervalMs, qint64 restartBytes,
                    QObject *parent = nullptr);
    ~PosCheckpointer() override;
    Q_DISABLE_COPY_MOVE(PosCheckpointer)

private:
    void checkpoint();

    QString m_file;
    qint64 m_restartBytes;
    QTimer m_timer;
    QThreadPool m_pool;
    /// Frames in the log at the tick before; only the pool's one thread touches it.
    int m_framesBefore = -1;
};
