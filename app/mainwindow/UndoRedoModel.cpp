#include "app/mainwindow/UndoRedoModel.h"

#include "ui/ExceptionReport.h"

CUndoRedoModel::CUndoRedoModel(int direction, QObject *parent) : QAbstractItemModel(parent), m_direction(direction) {}

QModelIndex CUndoRedoModel::index(int row, int column, const QModelIndex &parent) const {
    if (parent.isValid() || column != 0 || row < 0 || row >= rowCount())
        return {};
    return createIndex(row, column);
}

QModelIndex CUndoRedoModel::parent(const QModelIndex &) const {
    return {};
}

int CUndoRedoModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() || !m_stack)
        return 0;
    return m_direction == Undo ? m_stack->index() : m_stack->count() - m_stack->index();
}

int CUndoRedoModel::columnCount(const QModelIndex &) const {
    return 1;
}

QVariant CUndoRedoModel::data(const QModelIndex &index, int role) const {
    if (!m_stack || role != Qt::DisplayRole || !index.isValid() || index.column() != 0 || index.row() >= rowCount())
        return {};
    const int command = m_direction == Undo ? m_stack->index() - index.row() - 1 : m_stack->index() + index.row();
    return m_stack->text(command);
}

void CUndoRedoModel::setStack(QUndoStack *stack) {
    if (stack == m_stackObject)
        return;
    if (m_stack) {
        disconnect(m_stack, &QUndoStack::cleanChanged, this, &CUndoRedoModel::stackChanged);
        disconnect(m_stack, &QUndoStack::indexChanged, this, &CUndoRedoModel::stackChanged);
        disconnect(m_stack, &QObject::destroyed, this, &CUndoRedoModel::stackDestroyed);
    }
    beginResetModel();
    m_stack = stack;
    m_stackObject = stack;
    if (stack) {
        connect(stack, &QUndoStack::cleanChanged, this, &CUndoRedoModel::stackChanged);
        connect(stack, &QUndoStack::indexChanged, this, &CUndoRedoModel::stackChanged);
        connect(stack, &QObject::destroyed, this, &CUndoRedoModel::stackDestroyed);
    }
    endResetModel();
}

void CUndoRedoModel::stackChanged() {
    beginResetModel();
    endResetModel();
}

void CUndoRedoModel::stackDestroyed(QObject *object) {
    if (object != m_stackObject)
        return;
    beginResetModel();
    m_stack = nullptr;
    m_stackObject = nullptr;
    endResetModel();
}

void CUndoRedoModel::setStackCurrentIndex(const QModelIndex &index) {
    runReportingExceptions([&] {
        if (!m_stack || index.column() != 0 || !index.isValid())
            return;
        const int target = m_direction == Undo ? m_stack->index() - index.row() - 1 : m_stack->index() + index.row() + 1;
        m_stack->setIndex(target);
    });
}
