#pragma once
// CUndoRedoView: the list of the undo/redo history drop-down. Hovering selects every entry from
// the top down to the entry under the pointer and announces how many commands a click would undo
// or redo; a click moves the active stack there.

#include <QItemDelegate>
#include <QListView>

class CUndoRedoModel;
class QUndoGroup;

// Paints only an entry's text (with the selection highlight).
class CUndoViewDelegate : public QItemDelegate {
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class CUndoRedoView : public QListView {
    Q_OBJECT

public:
    // direction: 0 undo, 1 redo.
    CUndoRedoView(QWidget *parent, QUndoGroup *group, int direction);

    CUndoRedoModel *undoModel() const { return m_model; }
    // Selects rows 0..row and announces the count; nothing for an invalid index.
    void selectUpTo(const QModelIndex &index);

signals:
    void onSelectionMessage(const QString &text);
    void onCorrectViewGeometry(const QString &longestText, int rows);

public slots:
    void onAboutToShow();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_direction;
    CUndoRedoModel *m_model;  // owned (child)
};
