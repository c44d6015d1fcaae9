// Project XML whose standard calendar holds N exceptions of three non-working days each, every one
// starting a day after the last: each overlaps the two before, so the calendar keeps every third
// one and the import names the others it left out. Every exception tried writes a line to the
// calendar trace log, which goes to a folder of the benchmark's own (XDG_DATA_HOME), on the disk
// of the temporary folder. Imported from its file as the window does (a new document each time,
// not timed) and by `kvt-tool import` as a process, at 200 and 2,000 exceptions (goal: about the
// time the import's own work takes, whatever its log).

#include "PlanDocuments.h"

#include "pluginhost/ProjectXmlTool.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

QByteArray overlappingExceptions(int count) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><CalendarUID>1</CalendarUID><Calendars>"
                     "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><Exceptions>";
    const QDate first(2030, 1, 1);
    for (int i = 0; i < count; ++i)
        xml += "<Exception><EnteredByOccurrences>0</EnteredByOccurrences><TimePeriod><FromDate>" +
               first.addDays(i).toString(Qt::ISODate).toLatin1() + "T00:00:00</FromDate><ToDate>" +
               first.addDays(i + 2).toString(Qt::ISODate).toLatin1() +
               "T23:59:00</ToDate></TimePeriod><Occurrences>1</Occurrences><Name>Off " + QByteArray::number(i) +
               "</Name><Type>1</Type><DayWorking>0</DayWorking></Exception>";
    return xml + "</Exceptions></Calendar></Calendars><Tasks><Task><UID>1</UID><ID>1</ID><Name>T1</Name>"
                 "<Start>2030-01-07T08:00:00</Start><Finish>2030-01-07T17:00:00</Finish>"
                 "<Duration>PT8H0M0S</Duration></Task></Tasks></Project>\n";
}

QString writtenFile(const QTemporaryDir &dir, const QByteArray &bytes) {
    const QString path = dir.filePath(QStringLiteral("exceptions.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the file");
    return path;
}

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
    const QByteArray bytes = overlappingExceptions(int(state.range(0)));
    const QString path = writtenFile(dir, bytes);
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qsizetype report = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = kvt::bench::newDocument();
        state.ResumeTiming();
        IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
        tool.importFromFile(path);
        state.PauseTiming();
        report = tool.warnings().size();
        document.reset();
        state.ResumeTiming();
    }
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
    const QByteArray bytes = overlappingExceptions(int(state.range(0)));
    const QString path = writtenFile(dir, bytes);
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
