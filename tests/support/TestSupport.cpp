/*
 * Replaces process-wide hooks and state for tests. The two guard types install their own toast
 * presenter or clock source and move the previous one back on destruction, so nested guards must
 * end in reverse order. The free functions deal with the session's user, pending requests, files
 * and the event loop.
 */
#include "TestSupport.h"

#include "app/ModelLocator.h"
#include "resmodel/ResWaiterModel.h"
#include "service/ServiceControl.h"

#include <QCoreApplication>
#include <QFile>

ToastRecorder::ToastRecorder()
{
    m_previous = Dialog::setPresenter([this](const QString &message) { messages << message; });
}

ToastRecorder::~ToastRecorder()
{
    Dialog::setPresenter(std::move(m_previous));
}

FixedClock::FixedClock(const QDateTime &instant)
{
    m_previous = Clock::setSource([instant] { return instant; });
}

FixedClock::~FixedClock()
{
    Clock::setSource(std::move(m_previous));
}

void FixedClock::set(const QDateTime &instant)
{
    // Leaves m_previous alone, so the destructor still restores the source from before
    // construction.
    Clock::fixAt(instant);
}

bool noRequestInFlight()
{
    return ServiceControl::i()->requestsInFlight() == 0;
}

void logIn(const QString &waiterCode)
{
    auto *waiter = new ResWaiterModel();
    waiter->waiter_code = waiterCode;
    ModelLocator::i()->setUser(waiter);
}

bool placeFile(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    // Empty bytes ask for absence, so success means the removal left no file.
    if (bytes.isEmpty())
        return !QFile::exists(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each pass blocks until an event arrives, so whatever makes done() true must also wake this
// thread's loop.
void runEventsUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
