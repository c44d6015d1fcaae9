#pragma once
// CBaseTaskFormsModel: the small grid of one task's resources, predecessor links or successor
// links, as the task forms and the Task Information dialog show it. Which of the three it shows
// follows the active column table ("Resources", "Resource Schedule", "Predecessors",
// "Successors"), and so does the editability rule; the mode (0 resources, 1 predecessors,
// 2 successors) chooses what a row removal removes.
//
// The model keeps no copy: every cell is read from the task at each request, every edit goes
// through the task's own setters. Each cell write and each removal is one undo step of its own
// ("Assign Resource(s)", "Edit Task Predecessors", ...); a refusal of the model or engine takes
// that step's own part back and passes on to the caller (the cell delegate shows it), also inside
// an open dialog transaction. After a write the engine is asked to reschedule at once, so that
// an open transaction's views hear of it.
//
// Rows: the data rows, then blank rows into which new links and assignments are typed; there are
// at least the project's last task number + 100 rows, and at least the data rows + 100 after each
// setTask.

#include "views/sheet/models/BaseTableModel.h"

#include <QString>

class IAssignment;
class IResource;
class ITask;
struct TaskLink;

class CBaseTaskFormsModel : public CBaseTableModel {
    Q_OBJECT

public:
    enum Mode { ResourcesMode = 0, PredecessorsMode = 1, SuccessorsMode = 2 };
    // The column types of the grids.
    enum Column {
        PredecessorIdColumn = 4139,
        PredecessorNameColumn = 4140,
        PredecessorTypeColumn = 4141,
        PredecessorLagColumn = 4142,
        SuccessorIdColumn = 4143,
        SuccessorNameColumn = 4144,
        SuccessorTypeColumn = 4145,
        SuccessorLagColumn = 4146,
        ResourceNumberColumn = 12292,
        ResourceNameColumn = 3,
        UnitsColumn = 12289,
        WorkColumn = 12,
        RequestDemandColumn = 12290,
    };
    static constexpr int ExtraRows = 100;

    CBaseTaskFormsModel(QObject *parent, IDocument *document);

    // The task shown (not owned; null: nothing shown, nothing accepted). Resets the model.
    void setTask(ITask *task);
    ITask *task() const { return m_task; }
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    void setViewName(const QString &name) { m_viewName = name; }
    // Switches the active column table by name.
    void setActiveTable(const QString &name);
    // Reads the task again: a reset, with rows for every data row.
    void reload();

    // The resource shown in a row (the placeholder resource's assignment skipped); null for none.
    IResource *resourceOfRow(int row) const;
    // The row's link in the list of the mode's kind (1 predecessors, 2 successors); null for none.
    const TaskLink *linkOfRow(int row, bool successors) const;
    // The kind of rows the active table shows: "Successors" 2, "Predecessors" 1, any other 0.
    int activeTableMode() const;
    // Stores the mode, then removes the rows.
    bool removeRowsInMode(int row, int count, int mode);

    // --- CBaseTableModel --------------------------------------------------------------------------
    QString modelName() const override { return m_viewName; }
    bool isCellEditable(const QModelIndex &index) const override;
    void attachToProject() override;
    void createDefaultTables(CTablesColumnContainerEx &columns) override;
    QVariant verticalHeaderData(int section) const override { return section + 1; }
    QVariant displayData(const QModelIndex &index) const override;
    QVariant editData(const QModelIndex &index) const override;
    QVariant toolTipData(const QModelIndex &) const override { return {}; }
    QVariant userRoleData(const QModelIndex &, int) const override { return {}; }
    void writeCell(const QModelIndex &index, const QVariant &value) override;
    bool insertRowsImpl(int, int) override { return true; }
    bool removeRowsImpl(int row, int count) override;
    QString getColumnName(e_ColumnType type, bool longForm) const override;

    // "Request", "Demand" for 1 and 2; empty otherwise.
    static QString requestDemandText(int code);

private:
    int dataRowCount() const;
    bool taskRule() const;
    IAssignment *assignmentOfRow(int row, IResource **resource = nullptr) const;
    void writeResourceName(int row, const QVariant &value);
    void writeLinkTask(int row, const QVariant &value, bool successors);
    void writeLinkType(int row, const QVariant &value, bool successors);
    void writeLag(int row, const QVariant &value, bool successors);
    void writeUnits(int row, const QVariant &value);
    void writeRequestDemand(int row, const QVariant &value);
    // The task a typed or chosen link cell names; null for none (or the own task).
    ITask *chosenLinkTask(const QVariant &value) const;
    void announceWrite();

    ITask *m_task = nullptr;  // not owned
    int m_mode = ResourcesMode;
    QString m_viewName;
};
