#pragma once
// CNetworkTaskItemModelTemplate: a box template kept as a hash of cells and a hash of spans keyed
// by column x 65536 + row, two columns wide. The network views build their standard templates
// with cell(), setFullWidthRow() and setFirstCellBold() and hand them out by name.

#include "views/network/INetworkTaskItemModelTemplate.h"

#include <QHash>

class IModelColumnsTextData;

// One cell of a box template.
struct CNetworkTaskItemModelCell {
    QString title;              // shown before the value; empty: the field's column title
    int field = 0;              // task field identifier; 0: none
    int labelMode = 0;          // see INetworkTaskItemModelTemplate::cellLabelMode
    int alignment = 0x81;       // AlignLeft | AlignVCenter
    QFont font;                 // font of the text
    QVariant value;             // literal text or display format
    bool blankNegative = false; // a negative (unset) number shows as empty text
};

// A span starting at a cell.
struct CNetworkTaskItemModelSpan {
    int columnSpan = 1;
    int rowSpan = 1;
};

class CNetworkTaskItemModelTemplate : public INetworkTaskItemModelTemplate {
public:
    CNetworkTaskItemModelTemplate(IDocument *document, const QString &name, int rowCount);
    CNetworkTaskItemModelTemplate(const CNetworkTaskItemModelTemplate &) = delete;
    CNetworkTaskItemModelTemplate &operator=(const CNetworkTaskItemModelTemplate &) = delete;

    QString name() const override { return m_name; }
    int cellField(int row, int column) const override;
    QString cellTitle(int row, int column, bool longForm) const override;
    int cellLabelMode(int row, int column) const override;
    bool cellBlankNegative(int row, int column) const override;
    int cellAlignment(int row, int column) const override;
    const QFont &cellFont(int row, int column) const override;
    const QVariant &cellValue(int row, int column) const override;
    int rowCount() const override { return m_rowCount; }
    int columnCount() const override { return m_columnCount; }
    bool cellSpan(int row, int column, int &rowSpan, int &columnSpan) const override;
    IDocument *document() const override { return m_document; }
    INetworkTaskItemModelTemplate *clone(const QString &newName) const override;
    void setColumnTitles(const IModelColumnsTextData *source) override;

    // Empties the cells and makes a default cell for every row and column.
    void resetCells();
    // The cell for writing, inserted with the defaults when missing.
    CNetworkTaskItemModelCell &cell(int row, int column);
    // The cell at (row, 0) spans both columns and rowCount rows.
    void setFullWidthRow(int row, int rowCount);
    // Makes the font of cell (0, 0) bold.
    void setFirstCellBold();
    // The key of a cell: column in the upper 16 bits, row in the lower.
    static quint32 cellKey(int row, int column) { return (quint32(column) << 16) | (quint32(row) & 0xffffu); }

private:
    // The cell inside the grid; null outside it or when missing.
    const CNetworkTaskItemModelCell *findCell(int row, int column) const;

    QString m_name;
    int m_rowCount;
    int m_columnCount = 2;
    QHash<quint32, CNetworkTaskItemModelCell> m_cells;
    QHash<quint32, CNetworkTaskItemModelSpan> m_spans;
    IDocument *m_document;                       // not owned
    const IModelColumnsTextData *m_columnTitles; // not owned
};
