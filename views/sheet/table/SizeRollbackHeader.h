#pragma once
// CSizeRollbackHeader: a header whose user resizes of rows or columns and moves of columns become
// undo steps ("Row Height", "Column Width", "Column Position") on the undo stack its owner gives
// it. Without an undo stack it behaves as a plain QHeaderView. A section the user resized with the
// mouse is announced (sectionResizedByUser), undo stack or not.

#include <QHeaderView>

class QUndoStack;

class CSizeRollbackHeader : public QHeaderView {
    Q_OBJECT

public:
    CSizeRollbackHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    void setUndoStack(QUndoStack *stack) { m_undoStack = stack; }
    QUndoStack *undoStack() const { return m_undoStack; }

signals:
    // The user dragged the edge of the logical section to a new size (when the button went up).
    void sectionResizedByUser(int logicalIndex);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

    // The logical section the user is resizing now; -1 when none.
    int resizingSection() const;
    // The section Qt resizes when the left button goes down at pos; -1 when pos is on no edge.
    int sectionAtEdge(const QPoint &pos) const;

private:
    enum class Pending { None, Resize, Move };

    QUndoStack *m_undoStack = nullptr;  // not owned; null: nothing is recorded
    int m_pendingValue = -1;            // size of the section being resized, or the moved section
    int m_pendingSection = -1;          // logical section under the press
    Pending m_pending = Pending::None;
};
