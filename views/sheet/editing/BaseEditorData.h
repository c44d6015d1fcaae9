#pragma once
// CBaseEditorData: the cell an open cell editor follows. Every editor widget carries one as a
// second base: writing its editorData first drops the previous cell, then follows the cell named
// by the record, so that the editor takes the cell's font, colours and alignment and keeps them
// while the model changes.

#include <QMetaObject>
#include <QModelIndex>
#include <Qt>

#include <functional>

class QAbstractItemModel;
class QWidget;

class CBaseEditorData {
protected:
    // Disconnects the previous model and clears the reference.
    void dropCell();
    // Takes the reference; with a model, runs onChanged on every dataChanged of it (whatever
    // cells changed, for as long as editor lives) and once at once.
    void followCell(QWidget *editor, QAbstractItemModel *cellModel, int cellRow, int cellColumn,
                    const std::function<void()> &onChanged);
    // The cell's alignment when the editor follows a cell whose alignment data is valid.
    bool cellAlignment(Qt::Alignment &alignment) const;
    // applyCellStyle on the editor, then the cell's alignment (setAlignment) when it has one.
    template <class Editor>
    void applyCellLook(Editor *editor) const;

    QAbstractItemModel *m_cellModel = nullptr;  // not owned; null: no cell
    int m_cellRow = -1;
    int m_cellColumn = -1;

private:
    QMetaObject::Connection m_connection;  // model dataChanged -> onChanged
};

// The cell's font and colours on the editor: the cell's Qt::FontRole font, and a style sheet
// "<super class> { background: rgb(r,g,b); color: rgb(r,g,b) }" with the parts whose roles hold
// colours (none: the style sheet is left as it is). Nothing without a model or for a negative
// row or column.
void applyCellStyle(QWidget *editor, QAbstractItemModel *model, int row, int column);

template <class Editor>
void CBaseEditorData::applyCellLook(Editor *editor) const {
    applyCellStyle(editor, m_cellModel, m_cellRow, m_cellColumn);
    Qt::Alignment alignment;
    if (cellAlignment(alignment))
        editor->setAlignment(alignment);
}
