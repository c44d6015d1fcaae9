#include "app/mainwindow/TableViewAttributesUndoAction.h"

#include "views/framework/ITableInterfaces.h"

#include <QAbstractItemModel>

namespace {
// A cell counts when its row and column are not negative and it has a model.
bool tableAttributesCellCounts(const QModelIndex &cell) {
    return cell.row() >= 0 && cell.column() >= 0 && cell.model();
}
}  // namespace

CTableViewAttributesUndoAction::CTableViewAttributesUndoAction(ITableCellFormatSupport *support,
                                                               const QList<QModelIndex> &cells, const QVariant &value,
                                                               int role, QObject *owner, Refresh refresh)
    : m_support(support),
      m_supportObject(dynamic_cast<QObject *>(support)),
      m_supportIsObject(m_supportObject != nullptr),
      m_value(value),
      m_role(role),
      m_owner(owner),
      m_refresh(std::move(refresh)) {
    QAbstractItemModel *model = support ? support->formatModel() : nullptr;
    m_model = model;
    if (!model)
        return;
    for (const QModelIndex &cell : cells) {
        if (!tableAttributesCellCounts(cell) || cell.model() != model)
            continue;
        m_cells.append(QPersistentModelIndex(cell));
        m_oldValues.append({QPersistentModelIndex(cell), model->data(cell, role)});
    }
}

QAbstractItemModel *CTableViewAttributesUndoAction::liveModel() const {
    if (!m_support || (m_supportIsObject && !m_supportObject) || !m_model)
        return nullptr;
    QAbstractItemModel *model = m_support->formatModel();
    return model == m_model ? model : nullptr;
}

void CTableViewAttributesUndoAction::redo() {
    QAbstractItemModel *model = liveModel();
    if (!model || m_cells.isEmpty())
        return;
    bool changed = false;
    for (const QPersistentModelIndex &cell : std::as_const(m_cells))
        if (cell.isValid() && model->setData(cell, m_value, m_role))
            changed = true;
    if (changed)
        refreshOwner();
}

void CTableViewAttributesUndoAction::undo() {
    QAbstractItemModel *model = liveModel();
    if (!model || m_oldValues.isEmpty())
        return;
    bool changed = false;
    for (const auto &[cell, old] : std::as_const(m_oldValues))
        if (cell.isValid() && model->setData(cell, old, m_role))
            changed = true;
    if (changed)
        refreshOwner();
}

void CTableViewAttributesUndoAction::refreshOwner() {
    if (m_owner && m_refresh && liveModel())
        m_refresh(m_support->selectedCells());
}
