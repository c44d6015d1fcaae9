#pragma once
// CBlankRowsTableModel: a table model over a list of items followed by blank rows, so that there
// are at least MinimumRows rows to type into. Derived models give the number of items and change
// their list only through the helpers below, which announce the change to the views and keep the
// blank rows after the items: inserting items uses up blank rows, removing them adds some back.

#include <QAbstractTableModel>

#include <functional>

class CBlankRowsTableModel : public QAbstractTableModel {
public:
    static constexpr int MinimumRows = 200;

    explicit CBlankRowsTableModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    virtual int itemCount() const = 0;

protected:
    // Call once the items exist (in the derived constructor).
    void initRows() { m_rows = std::max(itemCount(), MinimumRows); }
    // Runs insert, which adds count items before row, or after the last item when row is a blank
    // row (the new items then fill blank rows and no row moves). False (nothing run) for a count
    // below 1.
    bool insertItemRows(int row, int count, const std::function<void()> &insert);
    // Runs remove, which removes up to count items from row. False (nothing run) when row is not
    // an item.
    bool removeItemRows(int row, int count, const std::function<void()> &remove);
    // Runs swap, which exchanges the item at row with the one before (up) or after it.
    void moveItemRow(int row, bool up, const std::function<void()> &swap);
    // Runs change inside a model reset.
    void resetItems(const std::function<void()> &change);
    // Runs change inside a layout change (fonts, colours, the same rows).
    void changeLayout(const std::function<void()> &change);

private:
    // Removes or adds blank rows at the end so that the rows fit the items again.
    void fitBlankRows();

    int m_rows = MinimumRows;  // rows the views know of
};
