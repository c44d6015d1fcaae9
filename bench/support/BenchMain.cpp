// Entry point of every benchmark: an application object (engines, documents and timers need one;
// benchmarks that draw get a GUI application on the offscreen platform, those with windows a
// widget application), then Google Benchmark's
// own flags and runs.

#include <benchmark/benchmark.h>

#if defined(KVT_BENCH_WIDGETS)
#include <QApplication>
#elif defined(KVT_BENCH_GUI)
#include <QGuiApplication>
#else
#include <QCoreApplication>
#endif

int main(int argc, char **argv) {
#if defined(KVT_BENCH_WIDGETS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#elif defined(KVT_BENCH_GUI)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
