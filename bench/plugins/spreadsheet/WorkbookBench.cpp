// Exporting a project tree to an .xlsx workbook and importing it back, at 10,000 tasks with 20,000
// assignments (goal: under 2 s each) and at 100,000 tasks (goal: under 20 s each); the export to an
// .xls workbook at 300 and 10,000 tasks. The peak heap of each run is reported as a counter
// (heap_peak_MB).

#include "HeapCounter.h"

#include "plugins/spreadsheet/XlsExporter.h"
#include "plugins/spreadsheet/XlsImporter.h"
#include "sdk/XmlNode.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Joins the whole project as text in three sections, in the order tasks, resources, assignments.
// Values go in without an escaping step, so any special character in them must already be written
// as an entity, as the note's ampersand is.
QByteArray projectXml(int tasks, int assignmentsPerTask) {
    QByteArray xml = "<?xml version=\"1.0\"?><Project><Tasks>";
    for (int i = 1; i <= tasks; ++i) {
        // The outline level is i % 3 + 1, so tasks 1, 2, 3 and 4 get levels 2, 3, 1 and 2.
        xml += "<Task><UID>" + QByteArray::number(i) + "</UID><ID>" + QByteArray::number(i) + "</ID><Name>Task " + QByteArray::number(i) +
               "</Name><DurationNumber>2.5</DurationNumber><DurationFormat>7</DurationFormat><Start>2010-05-03T08:00:00</Start>"
               "<Finish>2010-05-05T12:00:00</Finish><OutlineLevel>" + QByteArray::number(i % 3 + 1) + "</OutlineLevel><Notes>note &amp; more</Notes>";
        // Task 1 has no predecessor and each later task names the one before it, so the links form
        // a single chain of tasks - 1 links.
        if (i > 1)
            xml += "<PredecessorLink><TaskID>" + QByteArray::number(i - 1) + "</TaskID><Type>1</Type></PredecessorLink>";
        xml += "</Task>";
    }
    xml += "</Tasks><Resources>";
    for (int r = 1; r <= 50; ++r)
        xml += "<Resource><ID>" + QByteArray::number(r) + "</ID><Name>R" + QByteArray::number(r) +
               "</Name><Type>1</Type><MaxUnits>1</MaxUnits><StandardRate>10</StandardRate><CostPerUse>100</CostPerUse></Resource>";
    xml += "</Resources><Assignments>";
    for (int i = 1; i <= tasks; ++i) {
        // The resource name wraps around the 50 resources above: with two assignments, task 1 gets
        // R2 and R3, and task 49 gets R50 and R1. With zero assignments per task the section stays
        // empty.
        for (int k = 0; k < assignmentsPerTask; ++k)
            xml += "<Assignment><ResourceUID>1</ResourceUID><TaskName>Task " + QByteArray::number(i) + "</TaskName><ResourceName>R" +
                   QByteArray::number((i + k) % 50 + 1) + "</ResourceName><PercentWorkComplete>0</PercentWorkComplete><Work>PT20H0M0S</Work><Units>1</Units></Assignment>";
    }
    xml += "</Assignments></Project>";
    return xml;
}

// The XML and the tree are made before the loop, so the time covers only creating the exporter and
// writing the file. The two callers differ only in the extension of the file name.
void exportTo(benchmark::State &state, const QString &fileName) {
    const QByteArray xml = projectXml(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CXmlNode tree;
    tree.setXml(xml.constData(), static_cast<unsigned>(xml.size()));
    QTemporaryDir dir;
    // The baseline is taken once the tree exists, so the tree is not counted and the counter shows
    // what the export adds to it.
    kvt::bench::markHeapPeak();
    const std::size_t before = kvt::bench::heapBytesInUse();
    for (auto _ : state) {
        XlsExporter exporter(&tree);
        exporter.exportTo(dir.filePath(fileName));
    }
    state.counters["heap_peak_MB"] = double(kvt::bench::heapPeakBytes() - before) / (1 << 20);
}

void exportWorkbook(benchmark::State &state) { exportTo(state, QStringLiteral("bench.xlsx")); }
// The same plans as an Excel 97-2003 workbook (.xls).
void exportXlsWorkbook(benchmark::State &state) { exportTo(state, QStringLiteral("bench.xls")); }

// Importing needs a workbook, so one is exported first, outside the timed loop.
void importWorkbook(benchmark::State &state) {
    const QByteArray xml = projectXml(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
    {
        // The inner block destroys the tree and the exporter before the heap baseline is taken, so
        // that they do not count towards the import.
        CXmlNode tree;
        tree.setXml(xml.constData(), static_cast<unsigned>(xml.size()));
        XlsExporter exporter(&tree);
        exporter.exportTo(path);
    }
    kvt::bench::markHeapPeak();
    const std::size_t before = kvt::bench::heapBytesInUse();
    for (auto _ : state) {
        CXmlNode root;
        XlsImporter importer(&root);
        benchmark::DoNotOptimize(importer.importFrom(path));
    }
    state.counters["heap_peak_MB"] = double(kvt::bench::heapPeakBytes() - before) / (1 << 20);
}

}  // namespace

// The arguments are tasks and assignments per task: {10000, 2} makes 20,000 assignments and
// {100000, 0} makes none. With one iteration the time is a single run, not a mean.
BENCHMARK(exportWorkbook)->Args({10000, 2})->Args({100000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(exportXlsWorkbook)->Args({300, 1})->Args({10000, 2})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(importWorkbook)->Args({10000, 2})->Args({100000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
