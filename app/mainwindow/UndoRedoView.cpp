#include "app/mainwindow/UndoRedoView.h"

#include "app/mainwindow/UndoRedoModel.h"
#include "ui/ExceptionReport.h"

#include <QMouseEvent>
#include <QPainter>
#include <QUndoGroup>
#include <QWheelEvent>

void CUndoViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    runReportingExceptions([&] {
        painter->save();
        painter->setClipRect(option.rect, Qt::ReplaceClip);
        drawDisplay(painter, option, option.rect, index.data(Qt::DisplayRole).toString());
        painter->restore();
    });
}

CUndoRedoView::CUndoRedoView(QWidget *parent, QUndoGroup *group, int direction)
    : QListView(parent), m_direction(direction), m_model(new CUndoRedoModel(direction, this)) {
    setModel(m_model);
    connect(this, &QAbstractItemView::clicked, m_model, &CUndoRedoModel::setStackCurrentIndex);
    if (group) {
        connect(group, &QUndoGroup::activeStackChanged, m_model, &CUndoRedoModel::setStack);
        m_model->setStack(group->activeStack());
    }
    setSelectionMode(QAbstractItemView::MultiSelection);
    setAttribute(Qt::WA_MouseTracking);
    setItemDelegate(new CUndoViewDelegate(this));
}

void CUndoRedoView::selectUpTo(const QModelIndex &index) {
    if (!index.isValid())
        return;
    selectionModel()->select(QItemSelection(m_model->index(0, 0), index), QItemSelectionModel::ClearAndSelect);
    const QString text = m_direction == CUndoRedoModel::Undo ? QStringLiteral("Undo %1 action(s)")
                                                               : QStringLiteral("Redo %1 action(s)");
    emit onSelectionMessage(text.arg(index.row() + 1));
}

void CUndoRedoView::onAboutToShow() {
    runReportingExceptions([&] {
        setFocus(Qt::ActiveWindowFocusReason);
        QString longest;
        const int rows = m_model->rowCount();
        for (int row = 0; row < rows; ++row) {
            const QString text = m_model->index(row, 0).data().toString();
            if (text.size() > longest.size())
                longest = text;
        }
        emit onCorrectViewGeometry(longest, std::min(rows, 10));
        scrollToTop();
        selectUpTo(m_model->index(0, 0));
    });
}

void CUndoRedoView::mouseMoveEvent(QMouseEvent *event) {
    QListView::mouseMoveEvent(event);
    selectUpTo(indexAt(event->position().toPoint()));
}

void CUndoRedoView::mousePressEvent(QMouseEvent *event) {
    QListView::mousePressEvent(event);
    selectUpTo(indexAt(event->position().toPoint()));
}

void CUndoRedoView::wheelEvent(QWheelEvent *event) {
    QListView::wheelEvent(event);
    selectUpTo(indexAt(event->position().toPoint()));
}
