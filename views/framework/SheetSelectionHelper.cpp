#include "views/framework/SheetSelectionHelper.h"

#include "model/IProject.h"
#include "views/framework/Scrollable.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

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
    if (!isSelectionEmpty()) {
        QItemSelectionModel *model = table->selectionModel();
        for (const QModelIndex &index : deselected.indexes()) {
            // A row that keeps a selected cell stays selected: Shift+Down from a row chosen by its
            // number leaves that row's first cell selected and drops the others.
            if (model && model->rowIntersectsSelection(index.row(), index.parent()))
                continue;
            const DBOID id = objectIdAtRow(header->visualIndex(index.row()));
            if (id.value() >= 0)
                deselectObject(id);
        }
    }
    for (const QModelIndex &index : selected.indexes()) {
        const DBOID id = objectIdAtRow(header->visualIndex(index.row()));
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
