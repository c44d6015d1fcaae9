#pragma once
// CBaseResourceModel: a sheet model with one resource per row; row r shows the resource numbered
// r + 1 (rows count from 0, resource numbers from 1), a row without a resource is empty. The name
// of a pool resource is drawn bold. What rows exist and how a typed cell is written is left to the
// concrete model.

#include "views/sheet/models/BaseResourceModelImpl.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/models/IResourceModel.h"

class CBaseResourceModel : public CBaseTableModel, public IResourceModel, public CBaseResourceModelImpl {
public:
    CBaseResourceModel(QObject *parent, IDocument *document);

    bool isCellEditable(const QModelIndex &index) const override;
    QVariant displayData(const QModelIndex &index) const override;
    QVariant editData(const QModelIndex &index) const override;
    QVariant toolTipData(const QModelIndex &index) const override;
    QVariant fontData(const QModelIndex &index) const override;
    QVariant userRoleData(const QModelIndex &index, int role) const override;
    QVariant decorationData(const QModelIndex &index) const override;

    IResource *resourceAtRow(int row) const override;

    QString getColumnName(e_ColumnType type, bool longForm) const override;
    IDocument *getDocument() const override { return document(); }

    // Whether the type is one the resource rows can edit (the rest never are).
    static bool isResourceEditColumn(int type);
};
