#pragma once
// CBaseTaskSheetView: the table view of tasks. One row per task number (row 0 the project summary
// task, blank rows after the last task for typing new ones), edited in place, with an outline that
// expands and collapses, the task commands (insert, delete, indent, outdent, insert project, link,
// unlink, progress, forms, go to), outline dragging, resource drops and the notes for printing.
// CTaskSheetView is the stand-alone "Task Sheet"; the Gantt and roll-up sheets derive from this
// class too.
//
// The view is its own objects view (the selected task numbers, shared with the document's other
// task views); its CSheetSelectionHelper keeps that selection and the table's item selection in
// step. While the application's updates lock is on at construction, the editing commands are not
// registered.

#include "views/framework/TasksViewWithMultiSel.h"
#include "views/sheet/table/BaseTableViewWithOutline.h"
#include "views/sheet/task/InteractiveOutlineHelper.h"
#include "views/sheet/task/TaskSheetRows.h"

#include <QItemSelection>
#include <QPointer>

#include <memory>
#include <set>
#include <vector>

class CTaskSheetModel;
class CTaskSheetProxyModel;

class CBaseTaskSheetView : public CInteractiveOutlineHelper<CBaseTableViewWithOutline>,
                           public CTasksViewWithMultiSel,
                           public ITaskSheetRows {
    Q_OBJECT

public:
    explicit CBaseTaskSheetView(QWidget *parent = nullptr);
    ~CBaseTaskSheetView() override;

    // The task of a view row; the invalid identifier when the row has none.
    DBOID taskIdOfRow(int viewRow);
    int lastTaskNumber();
    CTaskSheetProxyModel *taskProxyModel() const { return m_proxy; }
    CTaskSheetModel *taskModel() const { return m_model; }
    // The proxy row of the task; -1 without model, proxy, project or task.
    int modelRowOfTaskId(const DBOID &taskId) override;
    // The chart beside the sheet; null in the stand-alone sheet.
    QWidget *companionChart() const { return m_companionChart; }
    // Sets the selected tasks' percent complete.
    void setProgress(int percent);
    // The selected task numbers.
    std::set<int> selectedTaskNumbers() const;

    // IView
    void selectObject(int objectId) override;
    void restoreViewState() override;
    bool linkScrollable(IScrollable *other, int orientation) override;
    // IBaseTableView: rows without a task (or hidden) print as empty.
    bool isEmptyRow(int row) override;
    // ITableRowInsert
    bool insertRows(int firstRow, int count) override;

    // CObjectsView
    bool isViewVisible() override { return isVisible(); }
    void setSelection(const ObjectsSelection &selection) override;

    // ITaskSheetRows
    IDocument *rowsDocument() override;
    QAbstractItemModel *rowsSourceModel() override;
    int shownRowCount() override;
    int sourceRowOfModelRow(int modelRow) override;
    int sourceRowOfIndex(const QModelIndex &index) override;
    void deselectTaskNumber(int number) override;
    void shownRowsMoved() override;
    void rehideSummaryRow() override;

signals:
    void OnUpdateSelectedTasks();

public slots:
    void OnInsertProject();
    void onSelectTasks(const QItemSelection &selected, const QItemSelection &deselected);
    void OnBeforeViewDestroy();
    void OuntlineIndentAction();
    void OuntlineOutdentAction();
    void OnShowAllSubTasks();
    void ExpandAction();
    void CollapseAction();
    void onGoTo();
    void onGoToTask(int number);
    void OnTaskExpandedCollapsed(const DBOID &taskId, bool expanded);
    void onProjectPropertyChanged(const QVariant &value, const QString &name);
    void onLinkTasks();
    void onUnLinkTasks();
    void onShowEntryForm();
    void onShowCostForm();
    void onShowWorkForm();
    void onShowTrakingForm();
    void onShowLinkForm();
    void onSetProgresToCurrent();
    void onSetProgressTo0() { setProgress(0); }
    void onSetProgressTo25() { setProgress(25); }
    void onSetProgressTo50() { setProgress(50); }
    void onSetProgressTo75() { setProgress(75); }
    void onSetProgressTo100() { setProgress(100); }
    void onExpandOutlineLevel1() { expandOutlineLevel(0); }
    void onExpandOutlineLevel2() { expandOutlineLevel(1); }
    void onExpandOutlineLevel3() { expandOutlineLevel(2); }
    void onExpandOutlineLevel4() { expandOutlineLevel(3); }
    void onExpandOutlineLevel5() { expandOutlineLevel(4); }
    void onExpandOutlineLevel6() { expandOutlineLevel(5); }
    void onExpandOutlineLevel7() { expandOutlineLevel(6); }
    void onExpandOutlineLevel8() { expandOutlineLevel(7); }
    void onExpandOutlineLevel9() { expandOutlineLevel(8); }

protected slots:
    void onTaskInformation();
    void onTaskNotes();
    bool isTaskDialogAvailable();
    bool isTaskInformationAvailable();
    bool isGoToAvailable();
    bool isCustomFieldsAvailable();
    // Custom Fields: the dialog over the task fields; the sheet shows the new settings after OK.
    void onTaskCustomFields();

protected:
    // Expands the summary tasks of the level (-1: all); the routine the filters use too.
    void expandOutlineLevel(int level);
    // Whether the project summary task is shown ("show_summary_task").
    bool summaryShown();
    IProject *project();

    // CBaseTableView hooks
    void showEvent(QShowEvent *event) override;
    void showVerticalScrollBar(bool show) override;
    void initDefaultColumnWidths() override;
    QStringList getContextMenuCommands() override;
    void onInitView() override;
    void onProjectTablesModified(const ChangedTablesMap &tables) override;
    bool sourceRowsOfCellChanges(const ChangedTablesMap &changes, QList<int> &rows) override;
    // A task's expanded or roll-up flag (the attributes table alone, rows updated): the outline
    // shows or hides rows itself, nothing is sorted or filtered again.
    bool changesKeepRowOrder(const ChangedTablesMap &changes) override;
    void onRowDoubleClicked(const QModelIndex &index) override;
    void deleteRows(const QModelIndexList &indexes) override;
    QString currentHyperlink() override;
    void setCurrentHyperlink(const QString &link) override;
    bool canStartDrag() override { return false; }
    bool acceptsDrops() override { return true; }
    bool canDropData(const QMimeData *data, const QPoint &position) override;
    void dropData(const QMimeData *data, const QPoint &position) override;
    CBaseTableModel *createModel() override;
    // The sheet's table model (a child of the view); Gantt sheets make a CGantSheetModel.
    virtual CTaskSheetModel *newTaskModel();
    CBaseProxyModel *createProxyModel() override;
    // Printing: (name, notes) of the task of every row up to the last printed one.
    void collectNotes(NotesList &notes) override;

    // The outline drag's hooks
    IDocument *outlineDocument() override { return rowsDocument(); }
    DBOID taskIdOfModelRow(int row) override;
    bool isNameColumn(int column) override;
    QModelIndex nameIndexOfTaskNumber(int number) override;

    QWidget *m_companionChart = nullptr;  // the chart beside a Gantt sheet; not owned

private:
    class CSelection;

    // The task of a source row (task number); null when none.
    ITask *taskOfSourceRow(int row);
    // The source rows (task numbers) of the selected cells that hold a task, in selection order,
    // each once.
    QList<int> selectedTaskRows();
    // Shows or hides the view row of the task number.
    void showTaskRow(int number, bool show);
    // Shows the rows of the tasks whose ancestors are all expanded and hides the others (the
    // project summary task's row only while it is shown); whether any row changed.
    bool applyOutlineVisibility();
    // Shows (expanded) or hides the rows below the summary task, down to the collapsed summary
    // tasks; whether any row changed.
    bool showSubtreeRows(const ITask &summary, bool expanded);
    void registerCommands(bool locked);

    CTaskSheetModel *m_model = nullptr;          // a child of the view
    CTaskSheetProxyModel *m_proxy = nullptr;     // a child of the view
    std::unique_ptr<CSelection> m_selection;     // the sheet selection helper
    bool m_objectsRegistered = false;            // registered with the project as an objects view
    QPointer<QObject> m_documentAlive;           // the document, to know whether it is still there
};
