// An .xls workbook whose global records list the task sheet ("Task_Table", one place) N times,
// the sheet holding 100,000 records that are not cells before its one task row. Imported as the
// wizard does (XlsImporter) and by `kvt-tool import` as a process, at 20,000 and 200,000 entries
// (goal: 200,000 under 2 s each).

#include "XlsWriter.h"

#include "plugins/spreadsheet/XlsImporter.h"
#include "sdk/XmlNode.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

QString repeatedSheetFile(const QTemporaryDir &dir, int entries, qint64 *size) {
    kvt::test::XlsSheet tasks{QStringLiteral("Task_Table"),
                              {{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Duration"),
                                QStringLiteral("Start"), QStringLiteral("Finish"), QStringLiteral("Predecessors"),
                                QStringLiteral("Outline Level")},
                               {QStringLiteral("1"), QStringLiteral("Survey"), QStringLiteral("1d"),
                                QStringLiteral("@date:2031-01-06T08:00:00"), QStringLiteral("@date:2031-01-06T17:00:00"),
                                QString(), QStringLiteral("1")}}};
    tasks.entries = entries;
    tasks.fillerRecords = 100000;
    const QByteArray bytes = kvt::test::xlsWorkbook({tasks});
    const QString path = dir.filePath(QStringLiteral("repeated.xls"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the file");
    *size = bytes.size();
    return path;
}

void BM_ImportRepeatedSheetEntries(benchmark::State &state) {
    QTemporaryDir dir;
    qint64 size = 0;
    const QString path = repeatedSheetFile(dir, int(state.range(0)), &size);
    for (auto _ : state) {
        CXmlNode root;
        XlsImporter importer(&root);
        importer.setStartTime(QStringLiteral("08:00:00"));
        importer.setEndTime(QStringLiteral("17:00:00"));
        benchmark::DoNotOptimize(importer.importFrom(path));
    }
    state.counters["file_MB"] = double(size) / (1 << 20);
}
BENCHMARK(BM_ImportRepeatedSheetEntries)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ToolImportRepeatedSheetEntries(benchmark::State &state) {
    QTemporaryDir dir;
    qint64 size = 0;
    const QString path = repeatedSheetFile(dir, int(state.range(0)), &size);
    for (auto _ : state) {
        QProcess tool;
        tool.start(QStringLiteral(KVT_TOOL_PATH), {QStringLiteral("import"), path, dir.filePath(QStringLiteral("repeated.kvt"))});
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0) {
            state.SkipWithError("kvt-tool import failed");
            return;
        }
    }
    state.counters["file_MB"] = double(size) / (1 << 20);
}
BENCHMARK(BM_ToolImportRepeatedSheetEntries)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
