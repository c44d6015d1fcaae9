#pragma once
// CDataTableModel: the generic table of QVariant cells, as an item model for views and behind
// IDataTable for readers. Rows have equal length. A shared base table may be shown ahead of the
// model's own rows: its rows come first and are read-only, the own rows follow and are editable.
//
//   IDataTablePtr items = CDataTableModel::create();        // empty, on the heap
//   auto *model = CDataTableModel::of(items);               // the model behind it
//   model->resetSize(0, 2);
//   int row = model->appendRow();
//   model->setCellValue(row, 0, QStringLiteral("Start"));
//
// Counts: rows = base rows + own rows; columns = the base table's columns when there is one, else
// the length of the first own row, else the empty column count. setBaseTable and resetSize drop
// the own rows inside a model reset. Core type: no widgets; GUI thread.

#include "fields/IDataTable.h"

#include <QAbstractItemModel>
#include <QList>

#include <vector>

class CDataTableModel : public QAbstractItemModel, public IDataTable {
    Q_OBJECT
    Q_INTERFACES(IBase IDataTable)

public:
    explicit CDataTableModel(QObject *parent = nullptr);

    // A new empty model on the heap (CHeapComObject), handed out behind IDataTable.
    static IDataTablePtr create();
    // The model behind a table made by create(); null for any other table.
    static CDataTableModel *of(const IDataTablePtr &table);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    bool insertColumns(int column, int count, const QModelIndex &parent = {}) override;
    bool removeColumns(int column, int count, const QModelIndex &parent = {}) override;

    // IDataTable
    QVariant getValue(int row, int key) const override;
    QVariant getData(int row, int column) const override;
    int getRowCount() const override;
    int getColumnCount() const override;
    int getColumnIndex(int key) const override;

    // Drops the own rows and shows the given table first (an empty pointer removes it).
    void setBaseTable(const IDataTablePtr &table);
    // Refused with a base table. Drops the own rows; rows > 0: that many rows of `columns` invalid
    // cells; rows == 0: no rows, `columns` columns.
    bool resetSize(int rows, int columns);
    // Appends an empty own row; its model row, or -1 when refused.
    int appendRow();
    // setData in the edit role on one cell.
    bool setCellValue(int row, int column, const QVariant &value);

private:
    int baseRows() const;

    std::vector<QList<QVariant>> m_rows;  // own rows, each of the column count
    int m_emptyColumnCount = 0;           // column count while there are no rows and no base
    IDataTablePtr m_base;                 // rows shown first, read-only; may be empty
};
