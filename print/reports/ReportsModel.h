#pragma once
// CReportsModel: the task model behind the reports. It supplies the column titles of the report
// tables and the field texts of their cells, as the task sheets show them. It has a fixed list of
// 44 columns and nine named tables ("Entry" active) but no rows: the reports walk the project
// themselves. Column titles are the catalogue's long titles ("Name", not the sheet's "Task Name").

#include "views/sheet/models/BaseTaskModel.h"

class CReportsModel : public CBaseTaskModel {
    Q_OBJECT

public:
    CReportsModel(QObject *parent, IDocument *document);

    QString modelName() const override { return QString(); }
    void attachToProject() override {}
    void createDefaultTables(CTablesColumnContainerEx &columns) override;
    void writeCell(const QModelIndex &, const QVariant &) override {}
    bool insertRowsImpl(int, int) override { return true; }
    bool removeRowsImpl(int, int) override { return true; }
    bool isCellEditable(const QModelIndex &) const override { return false; }
    QString getColumnName(e_ColumnType type, bool longForm) const override;
};
