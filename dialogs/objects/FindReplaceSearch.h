#pragma once
// CFindReplaceSearch: the search of the Find and Replace dialog over one table view. It reads the
// display text of the cells through the view's model, skips the rows and columns the view hides
// and the rows the view reports empty (IBaseTableView::isEmptyRow; a view without that interface
// has no empty rows), walks the rows from a start row up or down, offers to wrap around, and
// selects the rows found or hands the found cells to the replace action.
//
// The searched columns: the where column alone when it is shown, otherwise (-1, or hidden) every
// shown column in logical order. A walk compiles a regular expression once and processes no
// events; an exception thrown by the model during a walk is reported (reportException) and the
// cells found before it stay found.

#include <QList>
#include <QModelIndexList>
#include <QPointer>
#include <QString>

class CFindMatcher;
class IBaseTableView;
class QTableView;
class QWidget;

class CFindReplaceSearch {
public:
    // The view to search (not owned; null: every operation does nothing) and the widget that
    // shows the wait cursor during a walk (the dialog; may be null).
    CFindReplaceSearch(QTableView *view, QWidget *cursorWidget);

    QTableView *view() const { return m_view; }

    // One find action. startRow -1 continues from the view's current row (the row past it in the
    // direction). With all false the walk stops at the first row that matches. When nothing is
    // found and the walk did not start at the edge, the user is asked whether to wrap around;
    // then, still with nothing found, the warning "The specified text was not found." is shown.
    // An expression that does not compile shows its error instead and finds nothing. With select
    // the rows found are selected (one row also becomes current). Returns the found cells.
    QModelIndexList findEntries(int whereColumn, bool backward, int condition, const QString &findText, int startRow,
                                bool all, bool select);

    // One walk from startRow to endRow, both included (-1: the edge row in that direction).
    QModelIndexList searchRows(const CFindMatcher &matcher, int column, int startRow, int endRow, bool backward,
                               bool all);

    // The matching cells of one row in searched-column order; false when none matched.
    bool collectRowMatches(const CFindMatcher &matcher, int row, const QList<int> &columns,
                           QModelIndexList &rowCells) const;
    QList<int> searchedColumns(int whereColumn) const;

    // The lowest and highest row the view shows; -1 when none.
    int firstVisibleRow() const;
    int lastVisibleRow() const;

    // Selects the row (and makes its first cell current) when it is shown.
    void selectRow(int row);
    // Replaces the selection by the index's row and makes the index current.
    void selectFoundIndex(const QModelIndex &index);
    // Selects exactly the rows of the cells, as ranges of consecutive rows; the current index
    // stays.
    void selectRows(const QModelIndexList &cells);

private:
    bool isEmptyRow(int row) const;

    QPointer<QTableView> m_view;
    IBaseTableView *m_rows = nullptr;  // the view's empty-row answer; null: no empty rows
    QPointer<QWidget> m_cursorWidget;
};
