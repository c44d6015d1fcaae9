#include "widgets/SecondClickWait.h"

#include <QApplication>
#include <QTimerEvent>

bool CSecondClickWait::isClick(EditTrigger trigger) {
    // Every request counts, a press's (no trigger) too: only the release that ends a double click
    // follows a double click; a click made later on the same cell is a click again.
    m_previous = m_last;
    m_last = trigger;
    if (trigger == QAbstractItemView::SelectedClicked)
        return true;
    // A second press within the wait starts a double click or another click, a key opens the
    // editor now: the first click's editor is not wanted then.
    stop();
    return false;
}

bool CSecondClickWait::start(QAbstractItemView &table, const QModelIndex &index) {
    if (!(table.editTriggers() & QAbstractItemView::SelectedClicked) ||
        m_previous == QAbstractItemView::DoubleClicked || !index.isValid() ||
        !(index.flags() & Qt::ItemIsEditable))
        return false;
    m_cell = index;
    m_timer.start(QApplication::doubleClickInterval(), &table);
    return true;
}

bool CSecondClickWait::owns(const QTimerEvent *event) const {
    return event && event->timerId() == m_timer.timerId();
}

QModelIndex CSecondClickWait::take() {
    const QModelIndex cell = m_cell;
    stop();
    return cell;
}

void CSecondClickWait::stop() {
    m_timer.stop();
    m_cell = QPersistentModelIndex();
}
