// Workbooks that hold one number on each of 100,000 or 1,000,000 rows, in column IV of the task
// sheet, imported by the import wizard's worker as Finish runs it. Cells are held only where a
// sheet has them, so memory follows the cells, not the 256 columns before them; the rows have
// no ID and are left out with one message. Counters: heap_peak_MB (the most the heap held while
// importing), xlsx_KB (the file) and unpacked_MB (its parts unpacked).

#include "HeapCounter.h"

#include "plugins/spreadsheet/QExportWizard.h"
#include "plugins/spreadsheet/Workbook.h"
#include "plugins/spreadsheet/XlsxWriter.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <stdexcept>

namespace {

double unpackedMegabytes(const QString &path) {
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return 0;
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0, n = zip_get_num_entries(zip, 0); i < n; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) == 0)
            total += stat.size;
    }
    zip_discard(zip);
    return double(total) / (1 << 20);
}

void BM_WizardImportsSparseRows(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.xlsx"));
    {
        Workbook book;
        Worksheet &sheet = book.addSheet(QStringLiteral("Task_Table"));
        for (int row = 1; row <= state.range(0); ++row)
            sheet.setFormulaR1C1(row, 256, row);
        XlsxWriter::save(book, path);
    }
    QString message;
    double peak = 0;
    for (auto _ : state) {
        QExportWizard wizard(CPluginString(path.toUtf8().constData()), CXmlNode());
        wizard.setImportMode(true);
        kvt::bench::markHeapPeak();
        const double before = double(kvt::bench::heapBytesInUse());
        try {
            wizard.importWorkbook(true);
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
        }
        peak = std::max(peak, double(kvt::bench::heapPeakBytes()) - before);
    }
    if (message.isEmpty())
        state.SkipWithError("the rows without ID were imported");
    state.counters["heap_peak_MB"] = peak / (1 << 20);
    state.counters["xlsx_KB"] = double(QFileInfo(path).size()) / 1024;
    state.counters["unpacked_MB"] = unpackedMegabytes(path);
}
BENCHMARK(BM_WizardImportsSparseRows)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
