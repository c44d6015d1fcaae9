/*
 * Turns mouse drags on a header into undo steps by comparing the state at the press with the state
 * at the release. The press notes which section is resized or moved and its size or visual index.
 * QHeaderView does the dragging itself; the release reads the new value and pushes a command only
 * when it differs.
 */
#include "views/sheet/table/SizeRollbackHeader.h"

#include "views/sheet/table/HeaderSectionCommands.h"

#include <QMouseEvent>
#include <QUndoStack>

CSizeRollbackHeader::CSizeRollbackHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent) {}

int CSizeRollbackHeader::sectionAtEdge(const QPoint &pos) const {
    // Qt resizes the section before (left of or above) the edge under the press.
    const int along = orientation() == Qt::Horizontal ? pos.x() : pos.y();
    const int visual = visualIndexAt(along);
    if (visual == -1)
        return -1;
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int section = logicalIndex(visual);
    const int start = sectionViewportPosition(section);
    int resized = -1;
    // With a grip of 4 and a section from 100 to 150, a press at 102 resizes the nearest visible
    // section before it, one at 148 this section, and one at 120 none.
    if (along < start + grip) {
        int previous = visual - 1;
        while (previous >= 0 && isSectionHidden(logicalIndex(previous)))
            --previous;
        if (previous >= 0)
            resized = logicalIndex(previous);
    } else if (along > start + sectionSize(section) - grip) {
        resized = section;
    }
    // Sections with a fixed or stretched size do not follow the mouse, so they are not noted.
    if (resized != -1 && sectionResizeMode(resized) != QHeaderView::Interactive)
        return -1;
    return resized;
}

void CSizeRollbackHeader::mousePressEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    const int resized = event->button() == Qt::LeftButton ? sectionAtEdge(pos) : -1;
    const int visual = visualIndexAt(orientation() == Qt::Horizontal ? pos.x() : pos.y());
    QHeaderView::mousePressEvent(event);
    // Whatever an unfinished earlier drag left is dropped before the new press is judged.
    m_pending = Pending::None;
    m_pendingValue = -1;
    m_pendingSection = -1;
    if (event->button() != Qt::LeftButton || visual == -1)
        return;
    if (resized != -1) {
        m_pending = Pending::Resize;
        m_pendingSection = resized;
        m_pendingValue = sectionSize(resized);
    } else if (orientation() == Qt::Horizontal && sectionsMovable()) {
        m_pending = Pending::Move;
        m_pendingSection = logicalIndex(visual);
        m_pendingValue = visual;
    }
}

void CSizeRollbackHeader::mouseReleaseEvent(QMouseEvent *event) {
    QHeaderView::mouseReleaseEvent(event);
    const Pending pending = m_pending;
    const int section = m_pendingSection;
    const int value = m_pendingValue;
    // Cleared before the push and the signal, so code they call sees no resize under way in
    // resizingSection().
    m_pending = Pending::None;
    m_pendingValue = -1;
    m_pendingSection = -1;
    // The section may have been removed during the drag.
    if (section < 0 || section >= count() || value < 0)
        return;
    if (pending == Pending::Resize) {
        const int size = sectionSize(section);
        if (size == value)
            return;
        if (m_undoStack)
            m_undoStack->push(new CHdrSectionSizeCmd(this, section, value, size));
        emit sectionResizedByUser(section);
    } else if (pending == Pending::Move && m_undoStack) {
        // A section dropped back in its old place makes no step.
        const int to = visualIndex(section);
        if (to != value && to != -1)
            m_undoStack->push(new CHdrSectionMoveCmd(this, value, to));
    }
}

void CSizeRollbackHeader::enterEvent(QEnterEvent *event) {
    QHeaderView::enterEvent(event);
    // Hyperlink cursors of the table never stay on the header.
    unsetCursor();
    if (parentWidget())
        parentWidget()->setCursor(Qt::ArrowCursor);
}

int CSizeRollbackHeader::resizingSection() const { return m_pending == Pending::Resize ? m_pendingSection : -1; }
