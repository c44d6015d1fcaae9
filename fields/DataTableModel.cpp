/*
 * Presents an optional base table's rows followed by the model's own rows as one flat grid. Model
 * row numbers cover both parts, so code that touches m_rows first subtracts baseRows(). The reader
 * methods and setCellValue go through data and setData, which hold the range checks, and
 * structural changes are wrapped in Qt's begin and end calls so that attached views stay in step.
 * The base is asked for its counts on every call and nothing of it is cached here.
 */
#include "fields/DataTableModel.h"

#include "storage/ComObject.h"

CDataTableModel::CDataTableModel(QObject *parent) : QAbstractItemModel(parent) {}

IDataTablePtr CDataTableModel::create() {
    return CHeapComObject<CDataTableModel>::Create();
}

CDataTableModel *CDataTableModel::of(const IDataTablePtr &table) {
    return dynamic_cast<CDataTableModel *>(table.get());
}

int CDataTableModel::baseRows() const {
    return m_base ? m_base->getRowCount() : 0;
}

QModelIndex CDataTableModel::index(int row, int column, const QModelIndex &) const {
    // No range check is made here; data and setData check the position themselves, so an index
    // past the end reads as an invalid QVariant and cannot be written.
    return createIndex(row, column);
}

QModelIndex CDataTableModel::parent(const QModelIndex &) const {
    return {};
}

int CDataTableModel::rowCount(const QModelIndex &) const {
    return baseRows() + int(m_rows.size());
}

int CDataTableModel::columnCount(const QModelIndex &) const {
    if (m_base)
        return m_base->getColumnCount();
    if (!m_rows.empty())
        return int(m_rows.front().size());
    return m_emptyColumnCount;
}

QVariant CDataTableModel::data(const QModelIndex &index, int role) const {
    // The three accepted roles all return the same cell value.
    if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != Qt::EditRole)
        return {};
    const int row = index.row(), column = index.column();
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const int base = baseRows();
    if (row < base)
        return m_base->getData(row, column);
    // With 3 base rows, model row 5 is own row 2.
    const QList<QVariant> &cells = m_rows[std::size_t(row - base)];
    // An own row can be shorter than the column count, for example when the base has more columns
    // than the row was created with.
    return column < cells.size() ? cells[column] : QVariant();
}

bool CDataTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return false;
    const int row = index.row(), column = index.column(), base = baseRows();
    // Rows below base belong to the base table and are refused.
    if (row < base || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    QList<QVariant> &cells = m_rows[std::size_t(row - base)];
    if (column >= cells.size())
        return false;
    cells[column] = value;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CDataTableModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    // Adds editing to own rows only, matching the rows that setData accepts.
    if (index.isValid() && index.row() >= baseRows() && index.row() < rowCount())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CDataTableModel::insertRows(int row, int count, const QModelIndex &parent) {
    const int base = baseRows();
    // A row equal to rowCount() is allowed and appends; a row equal to base inserts ahead of the
    // first own row.
    if (count <= 0 || row < base || row > rowCount())
        return false;
    // Taken before the insertion, because the count may come from m_emptyColumnCount, which no
    // longer applies once a row exists. After resetSize(0, 2) the first row gets 2 cells this way.
    const int columns = columnCount();
    beginInsertRows(parent, row, row + count - 1);
    QList<QVariant> empty;
    empty.resize(columns);
    m_rows.insert(m_rows.begin() + (row - base), std::size_t(count), empty);
    endInsertRows();
    return true;
}

bool CDataTableModel::removeRows(int row, int count, const QModelIndex &parent) {
    const int base = baseRows();
    // The whole range must lie in the own rows; a range that runs past the end is refused, not
    // shortened.
    if (count <= 0 || row < base || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    auto first = m_rows.begin() + (row - base);
    m_rows.erase(first, first + count);
    endRemoveRows();
    return true;
}

bool CDataTableModel::insertColumns(int column, int count, const QModelIndex &parent) {
    // Columns are stored only as the length of the own rows, so there must be a row to widen, and
    // a base table fixes the count itself.
    if (m_base || m_rows.empty() || count <= 0 || column < 0 || column > columnCount())
        return false;
    beginInsertColumns(parent, column, column + count - 1);
    for (QList<QVariant> &cells : m_rows)
        cells.insert(column, count, QVariant());
    endInsertColumns();
    return true;
}

bool CDataTableModel::removeColumns(int column, int count, const QModelIndex &parent) {
    // Refused under the same conditions as inserting; the range must also fit completely, so every
    // row loses the same cells.
    if (m_base || m_rows.empty() || count <= 0 || column < 0 || column + count > columnCount())
        return false;
    beginRemoveColumns(parent, column, column + count - 1);
    for (QList<QVariant> &cells : m_rows)
        cells.remove(column, count);
    endRemoveColumns();
    return true;
}

QVariant CDataTableModel::getValue(int row, int key) const {
    if (!m_base)
        return {};
    // Keys are resolved by the base table even for own rows; a column of -1 fails the range check
    // in data and gives an invalid QVariant.
    return getData(row, getColumnIndex(key));
}

QVariant CDataTableModel::getData(int row, int column) const {
    return data(index(row, column), Qt::DisplayRole);
}

int CDataTableModel::getRowCount() const {
    return rowCount();
}

int CDataTableModel::getColumnCount() const {
    return columnCount();
}

int CDataTableModel::getColumnIndex(int key) const {
    return m_base ? m_base->getColumnIndex(key) : -1;
}

void CDataTableModel::setBaseTable(const IDataTablePtr &table) {
    if (table.get() == static_cast<IDataTable *>(this))
        return;  // a table cannot show itself first
    // Both the row and the column count can change with the base, so the swap and the loss of own
    // rows are announced as one reset.
    beginResetModel();
    m_rows.clear();
    m_base = table;
    endResetModel();
}

bool CDataTableModel::resetSize(int rows, int columns) {
    if (m_base)
        return false;
    beginResetModel();
    m_rows.clear();
    // Set to 0 when rows follow, so that insertRows creates rows without cells and insertColumns
    // then adds the full width. For 2 rows and 3 columns the rows start at length 0 and end at 3;
    // keeping 3 here would give 6.
    m_emptyColumnCount = rows > 0 ? 0 : qMax(columns, 0);
    endResetModel();
    if (rows > 0) {
        // Rows come first because insertColumns refuses an empty table. Both calls send their own
        // notifications, so they run after the reset has ended.
        insertRows(0, rows);
        insertColumns(0, columns);
    }
    return true;
}

int CDataTableModel::appendRow() {
    // Read before inserting, since the count grows with the new row; this old count is the new
    // row's index, base rows included.
    const int row = rowCount();
    return insertRows(row, 1) ? row : -1;
}

bool CDataTableModel::setCellValue(int row, int column, const QVariant &value) {
    return setData(index(row, column), value, Qt::EditRole);
}
