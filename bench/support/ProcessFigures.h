#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

/// Figures of this process that benchmarks report beside their times: resident memory, the
/// processor time of the calling thread, and the passes of its event loop.
class ProcessFigures final
{
public:
    /// The peak (VmHWM) and the current (VmRSS) resident memory, in megabytes.
    struct ResidentMemory
    {
        double peak = 0;
        double current = 0;
    };
    /// From /proc/self/status; zeros where it cannot be read.
    static ResidentMemory residentMemory();
    /// Starts the peak of resident memory again from the current figure; false where the
    /// kernel does not allow it.
    static bool restartMemoryPeak();

    /// The processor time the calling thread has used, in nanoseconds.
    static qint64 threadCpuNs();

    /// Runs the event loop until `deadline` nanoseconds on `clock`, as the interface thread
    /// does while it waits for the display's next frame, and returns the longest pass of the
    /// loop in nanoseconds: the processor time the thread spent between two moments it was
    /// about to sleep. Processor time, because a pass's wall time also holds the sleep.
    static qint64 idleUntil(const QElapsedTimer &clock, qint64 deadline);

private:
    ProcessFigures() = delete;
};
