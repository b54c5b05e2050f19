#pragma once

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <type_traits>

/// The main of every benchmark program, run inside the Qt application its benchmarks need:
/// QCoreApplication (deleteLater, sockets) or, for widgets, QApplication on the offscreen
/// platform unless the environment names another.
///     int main(int argc, char **argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
template<class App> int runBenchmarks(int argc, char **argv)
{
    if constexpr (!std::is_same_v<App, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
