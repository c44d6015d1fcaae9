// Project XML with one resource whose cost rate table A holds N dated rows, each starting a minute
// after the last and all running to the writers' open end (2049): every row overlaps every other.
// Imported from its file as the window does (a new document each time, not timed) and by
// `kvt-tool import` as a process, at 4,000 and 40,000 rows (goal: 40,000 under 2 s each).

#include "PlanDocuments.h"


#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


namespace {

QByteArray overlappingRates(int rows) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Tasks><Task><UID>1</UID><ID>1</ID><Name>T1"
                     "</Name></Task></Tasks><Resources><Resource><UID>1</UID><ID>1</ID><Name>R1</Name><Type>1</Type>"
                     "<Rates>";
    const QDateTime first(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < rows; ++i)
        xml += "<Rate><RatesFrom>" + first.addSecs(60ll * i).toString(Qt::ISODate).chopped(1).toLatin1() +
               "</RatesFrom><RatesTo>2049-12-31T23:59:06</RatesTo><RateTable>0</RateTable><StandardRate>" +
               QByteArray::number(10 + i % 7) + "</StandardRate><StandardRateFormat>2</StandardRateFormat></Rate>";
    return xml + "</Rates></Resource></Resources></Project>\n";
}

void BM_ImportOverlappingRates(benchmark::State &state) {
    QTemporaryDir dir;
    const QByteArray bytes = overlappingRates(int(state.range(0)));
    const QString path = kvt::bench::writtenFile(dir, QStringLiteral("rates.xml"), bytes);
    const qsizetype lines = kvt::bench::timeFileImport(state, path);
    state.counters["report_lines"] = double(lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ImportOverlappingRates)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ToolImportOverlappingRates(benchmark::State &state) {
    QTemporaryDir dir;
    const QByteArray bytes = overlappingRates(int(state.range(0)));
    const QString path = kvt::bench::writtenFile(dir, QStringLiteral("rates.xml"), bytes);
    for (auto _ : state) {
        QProcess tool;
        tool.start(QStringLiteral(KVT_TOOL_PATH), {QStringLiteral("import"), path, dir.filePath(QStringLiteral("rates.kvt"))});
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0) {
            state.SkipWithError("kvt-tool import failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ToolImportOverlappingRates)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
