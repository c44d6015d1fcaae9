#pragma once
// CInsertDeleteRowsCmd: adds empty rows to a sheet's model, or takes rows out of it, as an undo
// step. Insert mode inserts on redo and removes on undo; delete mode does the opposite; any other
// mode does nothing.

#include <QPointer>
#include <QUndoCommand>

class QAbstractItemModel;

class CInsertDeleteRowsCmd : public QUndoCommand {
public:
    enum Mode { InsertMode = 0, DeleteMode = 1 };

    // model: the view's model (not the source model); rows row .. row + count - 1.
    CInsertDeleteRowsCmd(int mode, QAbstractItemModel *model, int row, int count);

    void redo() override;
    void undo() override;

private:
    void insertRows();
    void removeRows();

    int m_mode;
    QPointer<QAbstractItemModel> m_model;  // may go before the stack
    int m_row;
    int m_count;
};
