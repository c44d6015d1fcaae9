// Painting one viewport of a task table through the task-table delegate: 60 rows of 20 columns
// (names with outline symbols and indentation, right-aligned numbers, dates, read-only cells,
// a selected block), rendered offscreen into an image. The table model answers from arrays, so
// the figure is the delegate's and the view's painting, not the cost of reading fields.

#include "fields/EditorData.h"
#include "views/sheet/editing/TableDelegate.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// Sets only the height of the painted area. The model reports 10,000 rows, so the table goes on
// below what is visible.
constexpr int Rows = 60;
constexpr int Columns = 20;

class TaskTableLikeModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 10000; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : Columns; }

    QVariant data(const QModelIndex &index, int role) const override {
        const int row = index.row();
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
            // Columns 0 and 1 must be tested before the remainders, which would otherwise claim
            // them: 0 % 3 is 0 and 1 % 3 is 1. From column 2 on, the three texts alternate: 2 an
            // amount, 3 a duration, 4 a date.
            if (column == 0)
                return row;
            if (column == 1)
                return QStringLiteral("Task number %1 with a long descriptive name").arg(row);
            if (column % 3 == 0)
                return QStringLiteral("%1 days").arg(row % 17 + 1);
            if (column % 3 == 1)
                return QStringLiteral("Mon %1.01.2027 08:00").arg(row % 28 + 1, 2, 10, QLatin1Char('0'));
            return QStringLiteral("%1.00 %2").arg(row * 125).arg(QStringLiteral("EUR"));
        case Qt::TextAlignmentRole:
            return column == 1 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
        case OutlineDataRole: {
            if (column != 1)
                return {};
            COutliningData outline;
            // The level cycles from 1 to 4 down the rows, and only the deepest has no children:
            // row 6 gets level 3 with 2 children, row 7 level 4 with none.
            outline.level = 1 + row % 4;
            outline.childCount = row % 4 == 3 ? 0 : 2;
            outline.expanded = true;
            return QVariant::fromValue(outline);
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Columns 4, 9, 14 and 19 stay read-only.
        if (index.column() % 5 != 4)
            flags |= Qt::ItemIsEditable;
        return flags;
    }
};

void BM_PaintTaskTableViewport(benchmark::State &state) {
    TaskTableLikeModel model;
    // Declared before the view, like the model: locals are destroyed in reverse order, so both
    // outlive the view that uses them.
    bool showSymbols = true;
    QTableView view;
    view.setItemDelegate(new CTableDelegate(nullptr, &showSymbols, &view));
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(24);
    view.horizontalHeader()->setDefaultSectionSize(90);
    // With 10,000 rows a vertical scroll bar would otherwise appear and take width from the cells.
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(view.verticalHeader()->width() + Columns * 90 + 2, view.horizontalHeader()->height() + Rows * 24 + 2);
    view.show();
    // Five rows by seven columns, 35 cells, with read-only column 4 among them.
    view.selectionModel()->select(QItemSelection(model.index(10, 2), model.index(14, 8)), QItemSelectionModel::Select);
    QWidget *viewport = view.viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    // Counted from the real geometry, partly visible cells included. rowAt and columnAt give the
    // last index, hence the + 1: 59 and 19 make 60 * 20 = 1200 cells.
    const int cells = (view.rowAt(viewport->height() - 1) + 1) * (view.columnAt(viewport->width() - 1) + 1);
    for (auto _ : state) {
        viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cells"] = cells;
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_PaintTaskTableViewport)->Unit(benchmark::kMillisecond);

}  // namespace
