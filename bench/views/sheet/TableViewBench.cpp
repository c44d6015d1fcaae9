// The table view base on an array model (so the figures are the view's, not the field reads'):
// the row header fitting every row of 10,000 x 8 cells to its texts, and building the print cache
// of 10,000 rows x 20 columns on A4 pages at screen resolution (the pages' rows, columns and
// recorded grid pictures), with the heap memory the cache holds.

#include "ui/MainFrame.h"
#include "views/sheet/table/BaseTableViewWithExtVHdr.h"
#include "views/sheet/table/BaseViewVerticalHeader.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QPageLayout>
#include <QPageSize>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

class ArrayModel : public QAbstractTableModel {
public:
    ArrayModel(int rows, int columns) : m_rows(rows), m_columns(columns) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (index.column() == 1)
            return QStringLiteral("Task number %1 with a descriptive name").arg(index.row());
        return QStringLiteral("%1 days").arg(index.row() % 17 + index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return orientation == Qt::Vertical ? QVariant(section + 1) : QVariant(QStringLiteral("Column %1").arg(section));
    }

private:
    int m_rows, m_columns;
};

class Frame : public QWidget, public IMainFrame {
public:
    QAction *createAction(const QString &) override { return nullptr; }
    void setUpdatesLocked(bool) override {}
};

// Every row holds an object.
class FullView : public CBaseTableViewWithExtVHdr {
public:
    bool isEmptyRow(int) override { return false; }
};

struct Sheet {
    Sheet(int rows, int columns) : model(rows, columns) {
        view.setModel(&model);
        view.installExtendedVerticalHeader(&frame, nullptr);
        view.resize(1000, 700);
        view.show();
        QCoreApplication::processEvents();
    }
    Frame frame;
    ArrayModel model;
    FullView view;
};

// Bytes the heap has handed out (glibc); a freed cache's memory is reused by the next one, so
// the process's resident size would not show it.
qint64 heapBytesInUse() { return qint64(mallinfo2().uordblks); }

void BM_FitRows10000x8(benchmark::State &state) {
    Sheet sheet(10000, 8);
    auto *rows = static_cast<CBaseViewVerticalHeader *>(sheet.view.verticalHeader());
    for (auto _ : state) {
        rows->setMaxRowHeight(-1);
        for (int row = 0; row < 10000; ++row)
            rows->resizeSection(row, 25);
        rows->fitRows();
    }
    state.counters["rows"] = 10000;
}
BENCHMARK(BM_FitRows10000x8)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintCache10000x20A4(benchmark::State &state) {
    Sheet sheet(10000, 20);
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    sheet.view.setPageRect(a4.paintRectPixels(96));
    qint64 added = 0;
    int pages = 0;
    for (auto _ : state) {
        sheet.view.releasePrintCache();
        const qint64 before = heapBytesInUse();
        sheet.view.createPrintCache(nullptr);
        added = heapBytesInUse() - before;
        pages = int(sheet.view.printCache() ? sheet.view.printCache()->pages.size() : 0);
    }
    state.counters["pages"] = pages;
    state.counters["cache_MiB"] = double(added) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PrintCache10000x20A4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
