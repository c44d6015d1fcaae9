#pragma once
// CTaskUsageModel: the sheet model of the task usage view. Every task in number order, each
// followed by one row per resource assigned to it (the UNASSIGNED placeholder left out); below
// the last row come blank rows where typing adds a task ("Add Task", one undo step). Collapsing a
// summary task is the task's own (undoable) expanded flag; collapsing any other task only hides
// its assignment rows in this model. Rows are hidden and shown through ShowHideRow, which the
// sheet view follows.

#include "views/timephased/BaseUsageModel.h"

#include <unordered_map>
#include <vector>

class IProject;
class ITask;
class IAssignment;

struct TaskUsageRow {
    int isTaskRow = 0;    // 1: a task row, 0: an assignment row
    DBOID objectId;       // the task (task row) or the assigned resource (assignment row)
    DBOID assignmentId;   // the assignment; invalid on a task row
    bool expanded = false;
};

class CTaskUsageModel : public CBaseUsageModel {
    Q_OBJECT

public:
    CTaskUsageModel(QObject *parent, IDocument *document);

    QString modelName() const override { return m_viewName; }
    bool isCellEditable(const QModelIndex &index) const override;
    void attachToProject() override;
    void createDefaultTables(CTablesColumnContainerEx &columns) override;
    QVariant verticalHeaderData(int section) const override;
    QVariant displayData(const QModelIndex &index) const override;
    QVariant editData(const QModelIndex &index) const override;
    QVariant toolTipData(const QModelIndex &index) const override;
    QVariant textAlignment(const QModelIndex &index) const override;
    QVariant userRoleData(const QModelIndex &index, int role) const override;
    QVariant decorationData(const QModelIndex &index) const override;
    void writeCell(const QModelIndex &index, const QVariant &value) override;
    void setUserRoleData(const QModelIndex &index, const QVariant &value, int role) override;
    bool insertRowsImpl(int, int) override { return true; }
    bool removeRowsImpl(int, int) override { return true; }

    const DBOID &rowObjectId(int row) const override;
    int rowKind(int row) const override;

    // Lists the rows again from the project, applies the collapsed rows, emits layoutChanged.
    void rebuildRows();
    // Shows the listed rows again and hides those of collapsed tasks (ShowHideRow), the rows
    // themselves kept; rows gone stale are listed again first.
    void reapplyRowVisibility();
    bool rowsStale() const { return m_rowsStale; }
    void setRowsStale(bool stale) { m_rowsStale = stale; }
    int listedRowCount() const override { return int(m_rows.size()); }
    const TaskUsageRow *rowAt(int row) const;
    // While the project summary task's row is hidden its sub-tasks are shown, whatever its
    // expanded flag says; the flag is not written for it.
    void setSummaryRowHidden(bool hidden);
    // The row of the task; -1 when it has none.
    int rowOfTask(const DBOID &taskId) const;

signals:
    void ShowHideRow(int row, bool hidden);

public slots:
    void OnTaskExpandedCollapsed(const DBOID &task, bool expanded);

private:
    ITask *taskOfRow(int row) const;
    IAssignment *assignmentOfRow(int row) const;
    void applyRowVisibility(int previousRows);
    void hideAssignmentRows(int taskRow);
    void hideDescendantRows(const ITask *task, int depth);
    void addTask(const QModelIndex &index, const QVariant &value);

    std::vector<TaskUsageRow> m_rows;
    std::unordered_map<int, int> m_rowOfTask;  // task identifier -> row, built at each rebuild
    bool m_rowsStale = false;
    bool m_summaryRowHidden = false;
    QString m_viewName = QStringLiteral("TaskUsageView");
};
