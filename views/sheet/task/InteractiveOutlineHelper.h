#pragma once
// CInteractiveOutlineHelper: changing a task's outline level with the mouse, for every sheet with
// an outline. The user presses where a task's name begins in its Name cell (the handle: at most
// 40 pixels from the left of the name area), drags sideways and releases at the level wanted;
// a vertical line shows the level meanwhile. On release the task gets the parent of that level,
// on the next turn of the event loop.
//
// The levels on offer are those of the tasks from the dragged one up to the top (each stands for
// its parent), and, when there are at least two, one level below the sibling just above (20
// pixels right of that sibling's name), which makes the task its subtask. Nothing starts while
// the application's updates lock is on.
//
// Base is a table view of the chain (it offers cursorForIndex); the sheet supplies the hooks.

#include "engine/IDocument.h"
#include "fields/EditorData.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/MainFrame.h"
#include "views/sheet/editing/TableDelegate.h"
#include "views/sheet/task/OutlineDrag.h"
#include "views/sheet/task/TaskLookup.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <memory>
#include <vector>


template <class Base>
class CInteractiveOutlineHelper : public Base {
public:
    using Base::Base;

    // The drag now under way (tests): its candidates, and the chosen one (-1 for none).
    struct DragState {
        QModelIndex pressed;                             // the pressed Name cell
        QPoint pressPosition;                            // viewport coordinates
        std::vector<COutlineDragCandidate> candidates;   // in the order found
        int current = -1;                                // the chosen candidate
        DBOID taskId;                                    // the dragged task
        bool dragging = false;                           // moved beyond the drag distance
        int largestRight = -1;                           // right edge of the widest handle
    };
    const DragState *outlineDrag() const { return m_drag.get(); }

    // Where the task name begins in a Name cell, at most 40 pixels wide; empty without outline
    // data or without the outline delegate.
    QRect outlineHandleRect(const QModelIndex &index) const {
        const QVariant data = index.data(OutlineDataRole);
        auto *delegate = qobject_cast<CTableDelegate *>(this->itemDelegate());
        if (!delegate || data.metaType() != QMetaType::fromType<COutliningData>())
            return {};
        QRect rect = delegate->outlineTextRect(this->visualRect(index), data.value<COutliningData>());
        if (rect.width() > MaxHandleWidth)
            rect.setWidth(MaxHandleWidth);
        return rect;
    }

protected:
    static constexpr int MaxHandleWidth = 40;
    static constexpr int SubtaskIndent = 20;

    // The sheet's document; null when it has none.
    virtual IDocument *outlineDocument() = 0;
    // The task of a row of the view's model; the invalid identifier when the row shows none.
    virtual DBOID taskIdOfModelRow(int row) = 0;
    // Whether a column of the view's model is the Name column.
    virtual bool isNameColumn(int column) = 0;
    // The Name cell of the task number in the view's model; invalid when the view has no such row.
    virtual QModelIndex nameIndexOfTaskNumber(int number) = 0;

    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton && !m_drag && !isUpdatesLocked())
            startOutlineDrag(event->position().toPoint());
        Base::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override {
        if (m_drag && (event->buttons() & Qt::LeftButton) && !isUpdatesLocked()) {
            const QPoint position = event->position().toPoint();
            if (!m_drag->dragging && (position - m_drag->pressPosition).manhattanLength() > QApplication::startDragDistance())
                m_drag->dragging = true;
            if (m_drag->dragging) {
                const int chosen = chooseOutlineCandidate(m_drag->candidates, position.x(), m_drag->largestRight);
                if (chosen != m_drag->current) {
                    m_drag->current = chosen;
                    this->viewport()->update();
                }
                // The table's own move handling (which picks the cursor) is skipped while dragging.
                const QCursor cursor = cursorForIndex(this->indexAt(position), position);
                if (this->viewport()->cursor().shape() != cursor.shape())
                    this->viewport()->setCursor(cursor);
                return;
            }
        }
        Base::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override {
        if (m_drag && !isUpdatesLocked()) {
            const bool handled = finishOutlineDrag();
            m_drag.reset();
            this->viewport()->update();
            if (handled)
                return;
        }
        Base::mouseReleaseEvent(event);
    }

    void paintEvent(QPaintEvent *event) override {
        Base::paintEvent(event);
        if (!m_drag || !m_drag->dragging || m_drag->current < 0 || isUpdatesLocked())
            return;
        QPainter painter(this->viewport());
        const int x = m_drag->candidates[m_drag->current].x;
        painter.drawLine(x, 0, x, this->viewport()->height());
    }

    QCursor cursorForIndex(const QModelIndex &index, const QPoint &position) override {
        if (!isUpdatesLocked() && index.isValid() && this->model() && project() && isNameColumn(index.column())) {
            const bool onHandle = outlineHandleRect(index).contains(position) && isValid(taskIdOfModelRow(index.row()));
            if (onHandle || (m_drag && m_drag->dragging && m_drag->current >= 0))
                return QCursor(Qt::SizeHorCursor);
        }
        return Base::cursorForIndex(index, position);
    }

private:
    IProject *project() {
        IDocument *document = outlineDocument();
        return document && document->GetScheduleEngine() ? document->GetProject() : nullptr;
    }

    void startOutlineDrag(const QPoint &position) {
        const QModelIndex index = this->indexAt(position);
        IProject *project = this->project();
        if (!project || !index.isValid() || !isNameColumn(index.column()))
            return;
        const DBOID taskId = taskIdOfModelRow(index.row());
        const ITask *dragged = findTaskById(project, taskId);
        if (!dragged || !outlineHandleRect(index).contains(position))
            return;
        auto drag = std::make_unique<DragState>();
        drag->pressed = index;
        drag->pressPosition = position;
        drag->taskId = taskId;
        const auto offer = [&](const DBOID &parent, const QRect &handle, int shift) {
            drag->candidates.push_back({parent, handle.left() + shift});
            drag->largestRight = std::max(drag->largestRight, handle.right());
        };
        for (int number = dragged->GetNumber(); number > 0; --number) {
            const ITask *above = project->GetTaskByNumber(number);
            if (!above)
                continue;
            const QRect handle = outlineHandleRect(nameIndexOfTaskNumber(number));
            if (!handle.isEmpty())
                offer(above->GetParentID(), handle, 0);
        }
        if (drag->candidates.size() >= 2) {
            const ITask *sibling = project->GetPrevTask(dragged->GetNumber(), false);
            if (sibling && sibling->GetParentID() == dragged->GetParentID()) {
                const QRect handle = outlineHandleRect(nameIndexOfTaskNumber(sibling->GetNumber()));
                if (!handle.isEmpty())
                    offer(sibling->GetID(), handle, SubtaskIndent);
            }
        }
        m_drag = std::move(drag);
    }

    // Posts the re-parenting for the chosen level; whether the release was handled.
    bool finishOutlineDrag() {
        IProject *project = this->project();
        if (!project || !m_drag->dragging || m_drag->current < 0)
            return false;
        const ITask *task = findTaskById(project, m_drag->taskId);
        const DBOID parent = m_drag->candidates[m_drag->current].parent;
        if (task && parent != task->GetParentID())
            postTaskReparent(outlineDocument(), m_drag->taskId, parent);
        return true;
    }

    std::unique_ptr<DragState> m_drag;  // while the left button is down after a press on a handle
};
