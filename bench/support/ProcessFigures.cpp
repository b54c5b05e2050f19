/*
 * Reads memory figures from Linux's /proc and processor time from the thread clock, and measures
 * event loop passes with the latter. idleUntil() takes threadCpuNs() at each announced sleep and
 * keeps the largest difference, so it must run on the thread being measured.
 */
#include "ProcessFigures.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <ctime>

ProcessFigures::ResidentMemory ProcessFigures::residentMemory()
{
    ResidentMemory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // Both labels are six characters long and the figure is in kB: "VmHWM: 20480 kB" gives 20.
        const double mb = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        if (line.startsWith("VmHWM:"))
            memory.peak = mb;
        else if (line.startsWith("VmRSS:"))
            memory.current = mb;
    }
    return memory;
}

bool ProcessFigures::restartMemoryPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 asks the kernel to set the peak back to the current resident size.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

qint64 ProcessFigures::threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

qint64 ProcessFigures::idleUntil(const QElapsedTimer &clock, qint64 deadline)
{
    qint64 longest = 0;
    qint64 mark = threadCpuNs();
    // The dispatcher does a pass's work after it has announced the last sleep, so a pass runs
    // from one announcement to the next.
    const auto asleep = QObject::connect(QAbstractEventDispatcher::instance(),
                                         &QAbstractEventDispatcher::aboutToBlock, [&] {
                                             const qint64 now = threadCpuNs();
                                             longest = std::max(longest, now - mark);
                                             mark = now;
                                         });
    QEventLoop loop;
    // A deadline already past gives a timer of 0 ms, so the loop still runs. Whole milliseconds
    // only: 16,700,000 ns left waits 16 ms.
    QTimer::singleShot(std::max<qint64>(0, (deadline - clock.nsecsElapsed()) / 1'000'000), &loop,
                       &QEventLoop::quit);
    loop.exec();
    // The lambda refers to locals of this call, so it must not outlive it.
    QObject::disconnect(asleep);
    // The pass that quits the loop has no announcement after it, so it is measured here.
    return std::max(longest, threadCpuNs() - mark);
}
