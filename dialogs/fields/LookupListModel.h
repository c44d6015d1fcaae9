#pragma once
// CLookupListModel: the grid of the lookup table dialog over its own copy of a lookup table: one
// row per entry (value, description), then blank rows up to 200 that a typed cell turns into
// entries. The default entry is bold blue, an entry without a value bold red.

#include "fields/CustomFieldLookupTable.h"

#include "dialogs/fields/BlankRowsTableModel.h"

class CLookupListModel : public CBlankRowsTableModel {
    Q_OBJECT

public:
    // Works on a copy of the table (entries without a value dropped).
    explicit CLookupListModel(const CustomFieldLookupTable &table, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Edit role, columns 0 and 1; a blank row first gets the entries up to it.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Empty entries before row, or appended when row is past the last entry.
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    // False when row is not an entry.
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // Move one entry a place up (0 < row < entries) or down (0 <= row < entries - 1).
    bool moveRowUp(int row);
    bool moveRowDown(int row);
    // Sorts the entries (0 ascending, 1 descending) inside a model reset.
    void sortEntries(int order);
    // Makes the entry the default; false for a blank row or the default itself.
    bool setDefaultRow(int row);
    // Leaves the table without a default.
    void clearDefault();

    int itemCount() const override { return int(m_table.entries.size()); }
    int entryCount() const { return itemCount(); }
    const CustomFieldLookupTable &table() const { return m_table; }

private:
    CustomFieldLookupTable m_table;  // the dialog's working copy
};
