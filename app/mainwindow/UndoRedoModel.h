#pragma once
// CUndoRedoModel: one column listing the commands of an undo stack in one direction: for undo
// the commands that can be undone, the last one done first; for redo those that can be redone,
// the next one first. Clicking row r undoes or redoes r + 1 commands.

#include <QAbstractItemModel>
#include <QPointer>
#include <QUndoStack>

class CUndoRedoModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Direction { Undo = 0, Redo = 1 };

    CUndoRedoModel(int direction, QObject *parent = nullptr);

    int direction() const { return m_direction; }
    QUndoStack *stack() const { return m_stack; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

public slots:
    void setStack(QUndoStack *stack);
    void stackChanged();
    void stackDestroyed(QObject *object);
    void setStackCurrentIndex(const QModelIndex &index);

private:
    int m_direction;                  // Undo or Redo
    QPointer<QUndoStack> m_stack;     // not owned; null without an active stack
    QObject *m_stackObject = nullptr; // the stack as a plain object, to recognise its destruction
};
