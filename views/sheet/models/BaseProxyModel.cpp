#include "views/sheet/models/BaseProxyModel.h"

#include "engine/IDocument.h"
#include "views/sheet/models/BaseTableModel.h"

#include <QDateTime>
#include <QUndoStack>

CBaseProxyModel::CBaseProxyModelUndoRedoStep::CBaseProxyModelUndoRedoStep(IProxyModelUndoRedoActionIf *action)
    : m_action(action) {
    setText(m_action->text());
}

void CBaseProxyModel::CBaseProxyModelUndoRedoStep::undo() { m_action->undo(); }
void CBaseProxyModel::CBaseProxyModelUndoRedoStep::redo() { m_action->redo(); }

CBaseProxyModel::CBaseProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {
    setSortRole(CBaseTableModel::SortRole);
    setSortCaseSensitivity(Qt::CaseSensitive);
    setSortLocaleAware(false);
    setFilterRole(Qt::DisplayRole);
    setFilterCaseSensitivity(Qt::CaseSensitive);
    setDynamicSortFilter(false);
}

void CBaseProxyModel::setSourceModel(QAbstractItemModel *model) {
    QSortFilterProxyModel::setSourceModel(model);
    resetSourceTarget();
    if (!model)
        return;
    auto *target = static_cast<ICmdUITarget *>(model->qt_metacast("KVT.ICmdUITarget/1.0"));
    if (!target)
        return;
    if (auto shared = std::dynamic_pointer_cast<ICmdUITarget>(target->GetSharedBase()))
        setSourceTarget(shared);
}

void CBaseProxyModel::restoreProxyState(QDataStream &) {}
void CBaseProxyModel::saveProxyState(QDataStream &) {}

int CBaseProxyModel::proxyToSourceRow(int proxyRow) const { return mapToSource(index(proxyRow, 0)).row(); }

int CBaseProxyModel::sourceToProxyRow(int sourceRow) const {
    if (!sourceModel())
        return -1;
    return mapFromSource(sourceModel()->index(sourceRow, 0)).row();
}

void CBaseProxyModel::pushUndoAction(IProxyModelUndoRedoActionIf *action) {
    if (!action)
        return;
    auto step = std::make_unique<CBaseProxyModelUndoRedoStep>(action);
    QUndoStack *stack = m_document ? m_document->GetUndoStack() : nullptr;
    if (stack)
        stack->push(step.release());
    else
        step->redo();
}

bool CBaseProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    if (!sourceModel())
        return false;
    const QVariant l = sourceModel()->data(left, Qt::DisplayRole);
    const QVariant r = sourceModel()->data(right, Qt::DisplayRole);
    if (!l.isValid() || !r.isValid())
        return false;
    switch (l.typeId()) {
    case QMetaType::Int:
        return l.toInt() < r.toInt();
    case QMetaType::UInt:
        return l.toUInt() < r.toUInt();
    case QMetaType::Double:
        return l.toDouble() < r.toDouble();
    case QMetaType::QString:
        return l.toString() < r.toString();
    case QMetaType::QDate:
        return l.toDate() < r.toDate();
    case QMetaType::QDateTime:
        return l.toDateTime() < r.toDateTime();
    default:
        return false;
    }
}
