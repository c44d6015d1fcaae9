#pragma once
// CBaseTaskModel: a sheet model with one task per row; row r shows the task numbered r, a row
// without a task is empty. Parent (summary) tasks are drawn bold while boldParentTasks is on.

#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/models/BaseTaskModelImpl.h"

class ITask;

class CBaseTaskModel : public CBaseTableModel, public CBaseTaskModelImpl {
public:
    CBaseTaskModel(QObject *parent, IDocument *document);

    bool isCellEditable(const QModelIndex &index) const override;
    QVariant verticalHeaderData(int section) const override;
    QVariant displayData(const QModelIndex &index) const override;
    QVariant editData(const QModelIndex &index) const override;
    QVariant toolTipData(const QModelIndex &index) const override;
    QVariant fontData(const QModelIndex &index) const override;
    QVariant userRoleData(const QModelIndex &index, int role) const override;
    QVariant decorationData(const QModelIndex &index) const override;
    virtual ITask *taskAtRow(int row) const;

    QString getColumnName(e_ColumnType type, bool longForm) const override;
    IDocument *getDocument() const override { return document(); }

    bool boldParentTasks() const { return m_boldParentTasks; }
    void setBoldParentTasks(bool on) { m_boldParentTasks = on; }

private:
    bool m_boldParentTasks = true;
};
