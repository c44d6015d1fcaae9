#include "views/framework/InsertDeleteRowsCmd.h"

#include <QAbstractItemModel>

CInsertDeleteRowsCmd::CInsertDeleteRowsCmd(int mode, QAbstractItemModel *model, int row, int count)
    : m_mode(mode), m_model(model), m_row(row), m_count(count) {}

void CInsertDeleteRowsCmd::insertRows() {
    if (m_model)
        m_model->insertRows(m_row, m_count, QModelIndex());
}

void CInsertDeleteRowsCmd::removeRows() {
    if (m_model)
        m_model->removeRows(m_row, m_count, QModelIndex());
}

void CInsertDeleteRowsCmd::redo() {
    if (m_mode == InsertMode)
        insertRows();
    else if (m_mode == DeleteMode)
        removeRows();
}

void CInsertDeleteRowsCmd::undo() {
    if (m_mode == InsertMode)
        removeRows();
    else if (m_mode == DeleteMode)
        insertRows();
}
