/*
 * Stores the layout of a box as cells and spans keyed by row and column. The cell getters go
 * through findCell and fall back to a neutral result when it finds nothing, so callers need no
 * range check of their own. Titles come from the cell itself or from a replaceable title source. A
 * layout is built through cell, setFullWidthRow and setFirstCellBold, and clone copies it under a
 * new name.
 */
#include "views/network/NetworkTaskItemModelTemplate.h"

#include "fields/ColumnCatalogue.h"

namespace {
// Static, so the pointer that templates keep to it stays valid as long as they live.
const CModelColumnsTextData &defaultColumnTitles() {
    static const CModelColumnsTextData titles;
    return titles;
}

// cellFont returns a reference, so the fallback has to outlive the call; neutralValue does the
// same for cellValue.
const QFont &neutralFont() {
    static const QFont font;
    return font;
}

const QVariant &neutralValue() {
    static const QVariant value;
    return value;
}
}  // namespace

// The row count is clamped to 0 through 65535: -3 gives an empty template and 70000 gives 65535
// rows.
CNetworkTaskItemModelTemplate::CNetworkTaskItemModelTemplate(IDocument *document, const QString &name, int rowCount)
    : m_name(name), m_rowCount(qBound(0, rowCount, 0xffff)), m_document(document),
      m_columnTitles(&defaultColumnTitles()) {
    resetCells();
}

void CNetworkTaskItemModelTemplate::resetCells() {
    m_cells.clear();
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_columnCount; ++column)
            m_cells.insert(cellKey(row, column), CNetworkTaskItemModelCell());
}

const CNetworkTaskItemModelCell *CNetworkTaskItemModelTemplate::findCell(int row, int column) const {
    if (row < 0 || column < 0 || row >= m_rowCount || column >= m_columnCount)
        return nullptr;
    const auto it = m_cells.constFind(cellKey(row, column));
    return it == m_cells.constEnd() ? nullptr : &*it;
}

int CNetworkTaskItemModelTemplate::cellField(int row, int column) const {
    const CNetworkTaskItemModelCell *cell = findCell(row, column);
    return cell ? cell->field : 0;
}

// A title set on the cell wins and ignores longForm. Otherwise the title source names the cell's
// field.
QString CNetworkTaskItemModelTemplate::cellTitle(int row, int column, bool longForm) const {
    const CNetworkTaskItemModelCell *cell = findCell(row, column);
    if (!cell)
        return QString();
    if (!cell->title.isEmpty())
        return cell->title;
    return m_columnTitles ? m_columnTitles->getColumnName(e_ColumnType(cell->field), longForm) : QString();
}

int CNetworkTaskItemModelTemplate::cellLabelMode(int row, int column) const {
    const CNetworkTaskItemModelCell *cell = findCell(row, column);
    return cell ? cell->labelMode : 0;
}

bool CNetworkTaskItemModelTemplate::cellBlankNegative(int row, int column) const {
    const CNetworkTaskItemModelCell *cell = findCell(row, column);
    return cell && cell->blankNegative;
}

int CNetworkTaskItemModelTemplate::cellAlignment(int row, int column) const {
    const CNetworkTaskItemModelCell *cell = findCell(row, column);
    return cell ? cell->alignment : 0;
}

const QFont &CNetworkTaskItemModelTemplate::cellFont(int row, int column) const {
    const CNetworkTaskItemModelCell *cell = findCell(row, column);
    return cell ? cell->font : neutralFont();
}

const QVariant &CNetworkTaskItemModelTemplate::cellValue(int row, int column) const {
    const CNetworkTaskItemModelCell *cell = findCell(row, column);
    return cell ? cell->value : neutralValue();
}

// On false the two output arguments are left untouched, so callers must not read them then.
bool CNetworkTaskItemModelTemplate::cellSpan(int row, int column, int &rowSpan, int &columnSpan) const {
    if (row < 0 || column < 0)
        return false;
    const auto it = m_spans.constFind(cellKey(row, column));
    if (it == m_spans.constEnd())
        return false;
    rowSpan = it->rowSpan;
    columnSpan = it->columnSpan;
    return true;
}

// The caller owns the copy. Cells and spans are copied, but the title source is not: the copy
// starts with the default titles.
INetworkTaskItemModelTemplate *CNetworkTaskItemModelTemplate::clone(const QString &newName) const {
    auto *copy = new CNetworkTaskItemModelTemplate(m_document, newName, m_rowCount);
    copy->m_columnCount = m_columnCount;
    copy->resetCells();
    copy->m_cells = m_cells;
    copy->m_spans = m_spans;
    return copy;
}

// The source is not owned and must outlive its use here; null returns to the defaults.
void CNetworkTaskItemModelTemplate::setColumnTitles(const IModelColumnsTextData *source) {
    m_columnTitles = source ? source : &defaultColumnTitles();
}

// Unlike findCell this checks no range, and operator[] creates a missing entry. A cell written
// outside the table would stay invisible to the getters.
CNetworkTaskItemModelCell &CNetworkTaskItemModelTemplate::cell(int row, int column) {
    return m_cells[cellKey(row, column)];
}

// The span starts in column 0 and covers two columns; rowCount is how many rows it takes.
// setFullWidthRow(3, 2) covers rows 3 and 4, and cellSpan reports it only for cell (3, 0).
void CNetworkTaskItemModelTemplate::setFullWidthRow(int row, int rowCount) {
    CNetworkTaskItemModelSpan span;
    span.columnSpan = 2;
    span.rowSpan = rowCount;
    m_spans.insert(cellKey(row, 0), span);
}

void CNetworkTaskItemModelTemplate::setFirstCellBold() {
    // Without this check, cell(0, 0) would add an entry to an empty template.
    if (m_rowCount == 0 || m_columnCount == 0)
        return;
    cell(0, 0).font.setBold(true);
}
