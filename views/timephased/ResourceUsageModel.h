#pragma once
// CResourceUsageModel: the sheet model of the resource usage view. At the top the "Unassigned"
// group lists the tasks without a real resource; then every resource (the UNASSIGNED placeholder
// left out) followed by one row per assignment. Below come blank rows where typing adds a
// resource ("Add Resource", one undo step). Collapsing a resource or the group hides its rows in
// this model only; every rebuild shows them again.

#include "views/timephased/BaseUsageModel.h"

#include <vector>

class IAssignment;
class IProject;
class IResource;
class ITask;

struct ResourceUsageRow {
    int isAssignmentRow = 0;  // 1: an assignment row or an unassigned task row
    DBOID firstId;            // the resource, the assignment's task or the unassigned task
    bool expanded = true;
    DBOID secondId;           // the assignment; invalid otherwise
};

class CResourceUsageModel : public CBaseUsageModel {
    Q_OBJECT

public:
    CResourceUsageModel(QObject *parent, IDocument *document);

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

    void rebuildRows();
    // Shows the rows of collapsed resources, then rebuilds.
    void resetRows();
    int listedRowCount() const override { return int(m_rows.size()); }
    const ResourceUsageRow *rowAt(int row) const;
    // The kind-2 rows directly below a group row.
    int childRowCount(int row) const;

signals:
    void ShowHideRow(int row, bool hidden);

private:
    IResource *resourceOfRow(int row) const;   // a resource row's resource
    ITask *unassignedTaskOfRow(int row) const; // an unassigned task row's task
    IAssignment *assignmentOfRow(int row) const;
    void showHideChildren(int row, bool hidden);
    void addResource(const QModelIndex &index, const QVariant &value);

    std::vector<ResourceUsageRow> m_rows;
    std::vector<int> m_headerNumbers;  // by row: the resource's position among the resources, or 0
    QString m_viewName = QStringLiteral("ResourceUsageView");
};
