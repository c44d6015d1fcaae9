// CBaseTableView: which column widths are the user's. A column the user sized by dragging its
// header's edge keeps that width; every other column starts at the sheet's default and widens to
// its texts (fitColumnsToTexts) when the sheet is made, restored, filled or shows the column.

#include "views/sheet/table/BaseTableView.h"

#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/table/BaseTableViewHeader.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTimer>

void CBaseTableView::initColumnWidths() {
    initDefaultColumnWidths();
    QHeaderView *header = horizontalHeader();
    m_defaultColumnWidths.clear();
    if (m_tableModel) {
        for (int column = 0; column < header->count(); ++column)
            if (!isColumnHidden(column))
                m_defaultColumnWidths.insert(m_tableModel->columnType(sourceColumn(column)), columnWidth(column));
    }
    fitColumnsToTexts();

    if (CBaseTableViewHeader *columns = columnHeader())
        connect(columns, &CSizeRollbackHeader::sectionResizedByUser, this, &CBaseTableView::onColumnSizedByUser,
                Qt::UniqueConnection);
    connect(header, &QHeaderView::sectionResized, this, &CBaseTableView::onColumnResized, Qt::UniqueConnection);
    if (QAbstractItemModel *shown = model()) {
        connect(shown, &QAbstractItemModel::modelReset, this, &CBaseTableView::scheduleFitColumnsToTexts,
                Qt::UniqueConnection);
        connect(shown, &QAbstractItemModel::rowsInserted, this, &CBaseTableView::scheduleFitColumnsToTexts,
                Qt::UniqueConnection);
        connect(shown, &QAbstractItemModel::dataChanged, this, &CBaseTableView::scheduleFitColumnsToTexts,
                Qt::UniqueConnection);
        connect(shown, &QAbstractItemModel::layoutChanged, this, &CBaseTableView::scheduleFitColumnsToTexts,
                Qt::UniqueConnection);
    }
}

bool CBaseTableView::isColumnSizedByUser(int column) const {
    return m_tableModel && m_userSizedColumns.contains(m_tableModel->columnType(sourceColumn(column)));
}

void CBaseTableView::onColumnSizedByUser(int column) {
    if (m_tableModel && column >= 0 && column < m_tableModel->columnCount())
        m_userSizedColumns.insert(m_tableModel->columnType(sourceColumn(column)));
}

void CBaseTableView::onColumnResized(int column, int oldWidth, int newWidth) {
    Q_UNUSED(column);
    // A hidden column coming into view (another table, Show Column) fits its texts too.
    if (oldWidth == 0 && newWidth > 0)
        scheduleFitColumnsToTexts();
}

void CBaseTableView::scheduleFitColumnsToTexts() {
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        fitColumnsToTexts();
    });
}

void CBaseTableView::takeRestoredWidthsAsSized() {
    if (!m_tableModel)
        return;
    const int fallback = horizontalHeader()->defaultSectionSize();
    for (int column = 0; column < horizontalHeader()->count(); ++column) {
        if (isColumnHidden(column) || isIndicatorsColumn(column))
            continue;
        const int type = m_tableModel->columnType(sourceColumn(column));
        if (columnWidth(column) != m_defaultColumnWidths.value(type, fallback))
            m_userSizedColumns.insert(type);
    }
}
