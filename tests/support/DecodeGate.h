#pragma once

#include "util/ImagePool.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <memory>

/// A decoder for ImagePool::setDecoder that decodes with the real decoder and then holds the
/// picture until the test opens the gate, so a test can act while a decode is in progress
/// without waiting for time. The gate may go before the pool: the decoder shares its state.
/// Given a folder, it holds only the files inside it and lets others (interface assets that
/// widgets ask for meanwhile) through at once.
class DecodeGate final
{
public:
    explicit DecodeGate(const QString &folder = QString()) { m_state->folder = folder; }
    ~DecodeGate() { m_state->open.release(1 << 20); }
    DecodeGate(const DecodeGate &) = delete;
    DecodeGate &operator=(const DecodeGate &) = delete;

    ImagePool::Decoder decoder() const
    {
        return [state = m_state](const QString &file, const QSize &size) {
            const QImage image = ImagePool::decodeFile(file, size);
            if (!file.startsWith(state->folder))
                return image;
            state->started.release();
            // Wakes the interface thread's loop in waitStarted().
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
            state->open.acquire();
            return image;
        };
    }
    /// Runs the event loop until one more decode has reached the gate (the pool starts the
    /// next decode only when the last one's result has been handled on this thread).
    void waitStarted()
    {
        while (!m_state->started.tryAcquire())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    /// Lets that many decodes through.
    void open(int decodes = 1) { m_state->open.release(decodes); }

private:
    struct State
    {
        QSemaphore started;
        QSemaphore open;
        QString folder; ///< read by the worker, written only before
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
