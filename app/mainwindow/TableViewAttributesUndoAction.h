#pragma once
// CTableViewAttributesUndoAction: one format change (font, alignment, background or foreground)
// of a table's selected cells, as one undo step. It remembers each cell's own value of the role
// when it is made, so undo gives every cell back what it had (an invalid value where it had none).
//
// The cells are kept as persistent indexes, so they follow rows inserted or removed later; a cell
// whose row went away is skipped. The table and its model are watched: once either is gone, or
// the table formats another model, the command does nothing.

#include <QList>
#include <QPair>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QUndoCommand>
#include <QVariant>

#include <functional>

class ITableCellFormatSupport;
class QAbstractItemModel;

class CTableViewAttributesUndoAction : public QUndoCommand {
public:
    // Runs after a change with the table's current selection (the owner's control refresh).
    using Refresh = std::function<void(const QList<QModelIndex> &cells)>;

    // support: the table (not owned; watched when it is a QObject). owner: the refresh's object,
    // watched; the refresh is skipped once it is gone.
    CTableViewAttributesUndoAction(ITableCellFormatSupport *support, const QList<QModelIndex> &cells,
                                   const QVariant &value, int role, QObject *owner, Refresh refresh);

    void undo() override;
    void redo() override;

    int role() const { return m_role; }
    const QVariant &value() const { return m_value; }

private:
    // The table's model while the table and the model of the creation both exist, else null.
    QAbstractItemModel *liveModel() const;
    void refreshOwner();

    ITableCellFormatSupport *m_support;                       // not owned
    QPointer<QObject> m_supportObject;                        // the support as an object, for the guard
    bool m_supportIsObject;                                   // false: the support cannot be watched
    QPointer<QAbstractItemModel> m_model;                     // the model of the creation
    QList<QPersistentModelIndex> m_cells;                     // valid cells of the selection
    QList<QPair<QPersistentModelIndex, QVariant>> m_oldValues;  // each cell's value at creation
    QVariant m_value;                                         // the value redo writes
    int m_role;                                               // Qt::FontRole, TextAlignmentRole, ...
    QPointer<QObject> m_owner;
    Refresh m_refresh;
};
