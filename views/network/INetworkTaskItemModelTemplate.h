#pragma once
// INetworkTaskItemModelTemplate: a box template, the named grid of cells a network box shows.
// Each cell names a task field (0: none), a label mode, an alignment, a font and a display value;
// cells may span several rows and columns. Questions outside the grid get neutral answers.

#include <QFont>
#include <QString>
#include <QVariant>

class IDocument;
class IModelColumnsTextData;

class INetworkTaskItemModelTemplate {
public:
    virtual ~INetworkTaskItemModelTemplate() = default;
    virtual QString name() const = 0;
    // The cell's field identifier; 0 outside the grid.
    virtual int cellField(int row, int column) const = 0;
    // The cell's title, or the column title of its field (long or short form).
    virtual QString cellTitle(int row, int column, bool longForm) const = 0;
    // 0 the value only; 1 title, ": " and value; 2 as 1 unless the value text is empty.
    virtual int cellLabelMode(int row, int column) const = 0;
    virtual bool cellBlankNegative(int row, int column) const = 0;
    // Qt alignment flags.
    virtual int cellAlignment(int row, int column) const = 0;
    virtual const QFont &cellFont(int row, int column) const = 0;
    // A cell without field: its literal text; with a field: the display format.
    virtual const QVariant &cellValue(int row, int column) const = 0;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    // Whether the cell starts a span; fills the spans only then.
    virtual bool cellSpan(int row, int column, int &rowSpan, int &columnSpan) const = 0;
    virtual IDocument *document() const = 0;
    // A new template with the same grid under the new name; the caller owns it.
    virtual INetworkTaskItemModelTemplate *clone(const QString &newName) const = 0;
    // Where the column titles come from; null: the program's column catalogue.
    virtual void setColumnTitles(const IModelColumnsTextData *source) = 0;
};
