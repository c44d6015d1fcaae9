// Project XML whose standard calendar holds N exceptions of three non-working days each, every one
// starting a day after the last: each overlaps the two before, so the calendar keeps every third
// one and the import names the others it left out. Every exception tried writes a line to the
// calendar trace log, which goes to a folder of the benchmark's own (XDG_DATA_HOME), on the disk
// of the temporary folder. Imported from its file as the window does (a new document each time,
// not timed) and by `kvt-tool import` as a process, at 200 and 2,000 exceptions (goal: about the
// time the import's own work takes, whatever its log).

#include "PlanDocuments.h"

#include "tests/pluginhost/OverlappingExceptionsXml.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


namespace {

// The lines of every trace log file under folder.
double traceLines(const QString &folder) {
    qsizetype lines = 0;
    QDir logs(folder);
    for (const QString &name : logs.entryList({QStringLiteral("log1_*.log")}, QDir::Files)) {
        QFile file(logs.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            lines += file.readAll().count('\n');
    }
    return double(lines);
}

void BM_ImportOverlappingExceptions(benchmark::State &state) {
    QTemporaryDir dir;
    const QByteArray bytes = kvt::test::overlappingExceptions(int(state.range(0)));
    const QString path = kvt::bench::writtenFile(dir, QStringLiteral("exceptions.xml"), bytes);
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    const qsizetype report = kvt::bench::timeFileImport(state, path);
    const QString logs = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/logs");
    state.counters["report_lines"] = double(report);
    state.counters["log_lines"] = traceLines(logs);
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
}
BENCHMARK(BM_ImportOverlappingExceptions)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ToolImportOverlappingExceptions(benchmark::State &state) {
    QTemporaryDir dir;
    const QByteArray bytes = kvt::test::overlappingExceptions(int(state.range(0)));
    const QString path = kvt::bench::writtenFile(dir, QStringLiteral("exceptions.xml"), bytes);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    for (auto _ : state) {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(KVT_TOOL_PATH),
                   {QStringLiteral("import"), path, dir.filePath(QStringLiteral("exceptions.kvt"))});
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0) {
            state.SkipWithError("kvt-tool import failed");
            return;
        }
    }
    state.counters["log_lines"] = traceLines(dir.filePath(QStringLiteral("data/Quorvel/Kavetra/logs")));
}
BENCHMARK(BM_ToolImportOverlappingExceptions)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
