#include "widgets/SecondClickWait.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <QTimerEvent>

bool CSecondClickWait::isClick(EditTrigger trigger) {
    // Every request counts, a press's (no trigger) too: only the release that ends a double click
    // follows a double click; a click made later on the same cell is a click again.
    m_previous = m_last;
    m_last = trigger;
    if (trigger == QAbstractItemView::SelectedClicked)
        return true;
    // A second press within the wait starts a double click or another click, a key opens the
    // editor now: the first click's editor is not wanted then.
    stop();
    return false;
}

namespace {

// Whether the cell is the table's whole selection: the cell alone (with the cells it spans), or
// its row or column where a click selects whole rows or columns. Called before the click's release
// changes the selection.
bool soleSelection(const QAbstractItemView &table, const QModelIndex &index) {
    const QItemSelectionModel *selection = table.selectionModel();
    if (!selection)
        return true;
    int lastRow = index.row();
    int lastColumn = index.column();
    if (const auto *grid = qobject_cast<const QTableView *>(&table)) {
        lastRow += std::max(1, grid->rowSpan(index.row(), index.column())) - 1;
        lastColumn += std::max(1, grid->columnSpan(index.row(), index.column())) - 1;
    }
    const QAbstractItemView::SelectionBehavior unit = table.selectionBehavior();
    for (const QItemSelectionRange &range : selection->selection()) {
        if (unit != QAbstractItemView::SelectColumns && (range.top() < index.row() || range.bottom() > lastRow))
            return false;
        if (unit != QAbstractItemView::SelectRows && (range.left() < index.column() || range.right() > lastColumn))
            return false;
    }
    return true;
}

}  // namespace

bool CSecondClickWait::start(QAbstractItemView &table, const QModelIndex &index) {
    // A click on one cell of a wider selection (the whole sheet, a range, rows) is a first click:
    // it selects that cell alone and opens no editor.
    if (!(table.editTriggers() & QAbstractItemView::SelectedClicked) ||
        m_previous == QAbstractItemView::DoubleClicked || !index.isValid() ||
        !(index.flags() & Qt::ItemIsEditable) || !soleSelection(table, index))
        return false;
    m_cell = index;
    m_timer.start(QApplication::doubleClickInterval(), &table);
    return true;
}

bool CSecondClickWait::owns(const QTimerEvent *event) const {
    return event && event->timerId() == m_timer.timerId();
}

QModelIndex CSecondClickWait::take() {
    const QModelIndex cell = m_cell;
    stop();
    return cell;
}

void CSecondClickWait::stop() {
    m_timer.stop();
    m_cell = QPersistentModelIndex();
}
