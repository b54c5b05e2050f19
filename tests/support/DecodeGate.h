#pragma once

#include "util/ImagePool.h"

#include <QSemaphore>
#include <memory>

/// A decoder for ImagePool::setDecoder that decodes with the real decoder and then holds the
/// picture until the test opens the gate, so a test can act while a decode is in progress
/// without waiting for time. The gate may go before the pool: the decoder shares its state.
class DecodeGate final
{
public:
    DecodeGate() = default;
    ~DecodeGate() { m_state->open.release(1 << 20); }
    DecodeGate(const DecodeGate &) = delete;
    DecodeGate &operator=(const DecodeGate &) = delete;

    ImagePool::Decoder decoder() const
    {
        return [state = m_state](const QString &file, const QSize &size) {
            const QImage image = ImagePool::decodeFile(file, size);
            state->started.release();
            state->open.acquire();
            return image;
        };
    }
    /// Blocks until one more decode has reached the gate.
    void waitStarted() { m_state->started.acquire(); }
    /// Lets that many decodes through.
    void open(int decodes = 1) { m_state->open.release(decodes); }

private:
    struct State
    {
        QSemaphore started;
        QSemaphore open;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
