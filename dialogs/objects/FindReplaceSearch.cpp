#include "dialogs/objects/FindReplaceSearch.h"

#include "dialogs/objects/FindCondition.h"
#include "ui/ExceptionReport.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursorGuard.h"
#include "views/framework/ITableInterfaces.h"

#include <QCoreApplication>
#include <QItemSelection>
#include <QTableView>

#include <algorithm>

namespace {

QString searchText(const char *text) { return QCoreApplication::translate("CFindReplaceDialog", text); }

// The question before wrapping around, by direction and by whether one column is searched.
QString wrapQuestion(bool backward, bool oneColumn) {
    if (backward)
        return oneColumn ? searchText("The specified text was not found.\nDo you want to search from the end of the column?")
                         : searchText("The specified text was not found.\nDo you want to search from the end of the table?");
    return oneColumn
               ? searchText("The specified text was not found.\nDo you want to search from the beginning of the column?")
               : searchText("The specified text was not found.\nDo you want to search from the beginning of the table?");
}

}  // namespace

CFindReplaceSearch::CFindReplaceSearch(QTableView *view, QWidget *cursorWidget)
    : m_view(view), m_rows(dynamic_cast<IBaseTableView *>(view)), m_cursorWidget(cursorWidget) {}

int CFindReplaceSearch::firstVisibleRow() const {
    QAbstractItemModel *model = m_view ? m_view->model() : nullptr;
    if (!model)
        return -1;
    for (int row = 0, rows = model->rowCount(); row < rows; ++row)
        if (!m_view->isRowHidden(row))
            return row;
    return -1;
}

int CFindReplaceSearch::lastVisibleRow() const {
    QAbstractItemModel *model = m_view ? m_view->model() : nullptr;
    if (!model)
        return -1;
    for (int row = model->rowCount() - 1; row >= 0; --row)
        if (!m_view->isRowHidden(row))
            return row;
    return -1;
}

QList<int> CFindReplaceSearch::searchedColumns(int whereColumn) const {
    QAbstractItemModel *model = m_view ? m_view->model() : nullptr;
    if (!model)
        return {};
    const int columns = model->columnCount();
    if (whereColumn >= 0 && whereColumn < columns && !m_view->isColumnHidden(whereColumn))
        return {whereColumn};
    QList<int> shown;
    for (int column = 0; column < columns; ++column)
        if (!m_view->isColumnHidden(column))
            shown << column;
    return shown;
}

bool CFindReplaceSearch::isEmptyRow(int row) const {
    return m_view && m_rows && m_rows->isEmptyRow(row);
}

bool CFindReplaceSearch::collectRowMatches(const CFindMatcher &matcher, int row, const QList<int> &columns,
                                           QModelIndexList &rowCells) const {
    rowCells.clear();
    if (!m_view || isEmptyRow(row))
        return false;
    const QAbstractItemModel *model = m_view->model();
    for (int column : columns) {
        const QModelIndex cell = model->index(row, column);
        if (cell.isValid() && matcher.matches(cell.data(Qt::DisplayRole).toString()))
            rowCells << cell;
    }
    return !rowCells.isEmpty();
}

QModelIndexList CFindReplaceSearch::searchRows(const CFindMatcher &matcher, int column, int startRow, int endRow,
                                               bool backward, bool all) {
    QModelIndexList found;
    if (!m_view || !m_view->model() || matcher.findText().isEmpty())
        return found;
    CWaitCursorGuard waiting(m_cursorWidget);
    if (startRow == -1)
        startRow = backward ? lastVisibleRow() : firstVisibleRow();
    if (endRow == -1)
        endRow = backward ? firstVisibleRow() : lastVisibleRow();
    if (startRow < 0 || endRow < 0)
        return found;
    const QList<int> columns = searchedColumns(column);
    const int step = backward ? -1 : 1;
    QModelIndexList rowCells;
    try {
        for (int row = startRow; backward ? row >= endRow : row <= endRow; row += step) {
            if (m_view->isRowHidden(row) || !collectRowMatches(matcher, row, columns, rowCells))
                continue;
            found << rowCells;
            if (!all)
                break;
        }
    } catch (...) {
        reportException(std::current_exception());
    }
    return found;
}

QModelIndexList CFindReplaceSearch::findEntries(int whereColumn, bool backward, int condition, const QString &findText,
                                                int startRow, bool all, bool select) {
    if (!m_view || !m_view->model() || !m_view->selectionModel())
        return {};
    const CFindMatcher matcher(condition, findText);
    if (!matcher.isValid()) {
        showWarningMessage(searchText("The regular expression is not valid: %1").arg(matcher.errorText()));
        return {};
    }
    int start = startRow;
    const QModelIndex current = m_view->currentIndex();
    if (start == -1 && current.isValid())
        start = backward ? current.row() - 1 : current.row() + 1;
    QModelIndexList found = searchRows(matcher, whereColumn, start, -1, backward, all);

    const int edge = backward ? lastVisibleRow() : firstVisibleRow();
    if (found.isEmpty() && start != -1 && start != edge &&
        showMessageBox(wrapQuestion(backward, whereColumn != -1), QMessageBox::Information,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes) {
        // The rest of the table: from the edge up to the row before the start.
        const int stop = backward ? start + 1 : start - 1;
        if (edge >= 0 && (backward ? stop <= edge : stop >= edge))
            found = searchRows(matcher, whereColumn, edge, stop, backward, all);
    }

    if (found.isEmpty()) {
        showWarningMessage(searchText("The specified text was not found."));
        return found;
    }
    if (select)
        selectRows(found);
    return found;
}

void CFindReplaceSearch::selectRow(int row) {
    if (m_view && m_view->model() && !m_view->isRowHidden(row))
        selectFoundIndex(m_view->model()->index(row, 0));
}

void CFindReplaceSearch::selectFoundIndex(const QModelIndex &index) {
    if (!index.isValid() || !m_view || !m_view->selectionModel() || m_view->isRowHidden(index.row()))
        return;
    m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_view->scrollTo(index);
}

void CFindReplaceSearch::selectRows(const QModelIndexList &cells) {
    if (!m_view || !m_view->model() || !m_view->selectionModel() || cells.isEmpty())
        return;
    QList<int> rows;
    rows.reserve(cells.size());
    for (const QModelIndex &cell : cells)
        rows << cell.row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.size() == 1) {
        selectRow(rows.first());
        return;
    }
    const QAbstractItemModel *model = m_view->model();
    QItemSelection selection;
    for (qsizetype at = 0; at < rows.size();) {
        qsizetype end = at;
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1)
            ++end;
        selection.append(QItemSelectionRange(model->index(rows[at], 0), model->index(rows[end], 0)));
        at = end + 1;
    }
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
