#pragma once
// CBaseResourceFormsModelTasks: the task grid of the resource forms. For the form's resource a
// row shows the task of each of its assignments, in the resource's order, with the task sheets'
// cells, editors and field writes; the tables "Schedule", "Cost" and "Work" choose the columns.
// Removing rows unassigns the resource from the rows' tasks (one undo step). In a resource pool
// every cell is read-only. Rows: at least the project's last task number + 100, and at least the
// assignments + 100 after each setResource.

#include "views/sheet/models/BaseTaskModel.h"

class IResource;

class CBaseResourceFormsModelTasks : public CBaseTaskModel {
    Q_OBJECT

public:
    static constexpr int ExtraRows = 100;

    CBaseResourceFormsModelTasks(QObject *parent, IDocument *document);

    // The resource shown (not owned; null: an empty grid). Resets the model.
    void setResource(IResource *resource);
    IResource *resource() const { return m_resource; }
    void setViewName(const QString &name) { m_viewName = name; }
    void setActiveTable(const QString &name);
    // Reads the resource again: a reset, with rows for every assignment.
    void reload();

    QString modelName() const override { return m_viewName; }
    ITask *taskAtRow(int row) const override;
    QVariant verticalHeaderData(int section) const override;
    bool isCellEditable(const QModelIndex &index) const override;
    void attachToProject() override;
    void createDefaultTables(CTablesColumnContainerEx &columns) override;
    void writeCell(const QModelIndex &index, const QVariant &value) override;
    bool insertRowsImpl(int, int) override { return true; }
    bool removeRowsImpl(int row, int count) override;

private:
    IResource *m_resource = nullptr;  // not owned
    QString m_viewName;
};
