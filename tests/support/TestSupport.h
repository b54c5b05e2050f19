#pragma once

#include "app/Clock.h"
#include "app/Dialog.h"

#include <QStringList>
#include <functional>

/// Records every toast shown while it lives, and restores the previous presenter afterwards.
class ToastRecorder final
{
public:
    ToastRecorder();
    ~ToastRecorder();
    ToastRecorder(const ToastRecorder &) = delete;
    ToastRecorder &operator=(const ToastRecorder &) = delete;

    QStringList messages;

private:
    Dialog::Presenter m_previous;
};

/// Fixes Clock::now() at an instant while it lives.
class FixedClock final
{
public:
    explicit FixedClock(const QDateTime &instant);
    ~FixedClock();
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;
    void set(const QDateTime &instant);

private:
    Clock::Source m_previous;
};

/// No request of ServiceControl is pending: every one sent has ended and its callbacks ran.
bool noRequestInFlight();

/// Makes a waiter with the code the logged-in user of ModelLocator (replacing the user).
void logIn(const QString &waiterCode);

/// Leaves exactly these bytes at the path, or no file at all for empty bytes; false when the
/// file cannot be written.
bool placeFile(const QString &path, const QByteArray &bytes);

/// Runs the event loop, waiting for each next event, until done() holds. No time limit of its
/// own (ctest's ends a test that never gets there), so a slow machine cannot fail the test.
void runEventsUntil(const std::function<bool()> &done);
