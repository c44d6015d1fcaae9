#include "views/framework/SheetSelectionHelper.h"

#include "model/IProject.h"
#include "views/framework/Scrollable.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The rows that hold a selectable cell of the selection, each once, in order.
std::vector<std::pair<int, QModelIndex>> rowsOfSelection(const QItemSelection &selection) {
    std::vector<std::pair<int, QModelIndex>> rows;
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid())
            continue;
        const QAbstractItemModel *model = range.model();
        const QModelIndex parent = range.parent();
        for (int row = range.top(); row <= range.bottom(); ++row)
            for (int column = range.left(); column <= range.right(); ++column) {
                const Qt::ItemFlags flags = model->flags(model->index(row, column, parent));
                if ((flags & Qt::ItemIsSelectable) && (flags & Qt::ItemIsEnabled)) {
                    rows.emplace_back(row, parent);
                    break;
                }
            }
    }
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

CSheetSelectionHelper::~CSheetSelectionHelper() = default;

DBOID CSheetSelectionHelper::objectIdAtRow(int visualRow) {
    QTableView *table = tableView();
    if (!table || !table->model() || visualRow < 0)
        return DBOID(-1);
    const int logical = table->verticalHeader()->logicalIndex(visualRow);
    return logical == -1 ? DBOID(-1) : objectIdOfLogicalRow(logical);
}

void CSheetSelectionHelper::onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected) {
    QTableView *table = tableView();
    if (!table || !isSelectionActive())
        return;
    QHeaderView *header = table->verticalHeader();
    // Row by row, not cell by cell: a whole sheet selected or let go costs its rows.
    if (!isSelectionEmpty()) {
        QItemSelectionModel *model = table->selectionModel();
        for (const auto &[row, parent] : rowsOfSelection(deselected)) {
            // A row that keeps a selected cell stays selected: Shift+Down from a row chosen by its
            // number leaves that row's first cell selected and drops the others.
            if (model && model->rowIntersectsSelection(row, parent))
                continue;
            const DBOID id = objectIdAtRow(header->visualIndex(row));
            if (id.value() >= 0)
                deselectObject(id);
        }
    }
    for (const auto &[row, parent] : rowsOfSelection(selected)) {
        const DBOID id = objectIdAtRow(header->visualIndex(row));
        if (id.value() >= 0)
            selectObject(id);
    }
    if (IProject *project = selectionProject())
        project->synchronizeSelectedObjects(objectsView());
    if (table->metaObject()->indexOfMethod("OnUpdateUIState()") >= 0)
        QMetaObject::invokeMethod(table, "OnUpdateUIState", Qt::QueuedConnection);
    table->setFocus(Qt::MouseFocusReason);
}

void CSheetSelectionHelper::applySelection(const ObjectsSelection &set) {
    QTableView *table = tableView();
    QItemSelectionModel *selection = table ? table->selectionModel() : nullptr;
    QAbstractItemModel *model = table ? table->model() : nullptr;
    if (!selection || !model || isSameSelection(set))
        return;
    clearObjects();
    QHeaderView *header = table->verticalHeader();
    QModelIndex last;
    {
        const QSignalBlocker blocker(selection);
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        selection->clearSelection();
        for (const DBOID id : set) {
            const int row = rowOfObject(id);
            if (row == -1)
                continue;
            const int logical = header->logicalIndex(row);
            if (logical < 0 || header->isSectionHidden(logical))
                continue;
            last = model->index(logical, 0);
            selection->select(last, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            selectObject(id);
        }
    }
    if (last.isValid())
        table->scrollTo(last);
    if (CScrollable *scrollable = sheetView())
        scrollable->notifyLinkedScrollables(Qt::Vertical, table->verticalScrollBar()->value());
    header->viewport()->update();
    table->viewport()->update();
}
