// The network scene's mouse, keyboard, wheel and drop handling and the feedback it draws.

#include "views/network/NetworkTaskScene.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "model/TaskLink.h"
#include "ui/ExceptionReport.h"
#include "ui/MainFrame.h"
#include "views/framework/LinkDialogRunner.h"
#include "views/framework/ScenePointer.h"
#include "views/network/NetworkBoxTable.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/SceneNeedleEx.h"
#include "views/network/TaskSelectionAccessor.h"
#include "views/sheet/resource/ResourceDragMimeData.h"
#include "views/sheet/task/TaskLookup.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionFocusRect>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

enum class NetworkCursor { Link, Normal, Cross };

// Sets the cursor on the first view and on its viewport; a scene that is shown nowhere is left
// alone.
void showNetworkCursor(const QGraphicsScene *scene, NetworkCursor kind) {
    const QList<QGraphicsView *> shownIn = scene->views();
    if (shownIn.isEmpty())
        return;
    QGraphicsView *view = shownIn.first();
    QCursor cursor;
    switch (kind) {
    case NetworkCursor::Link: {
        static const QPixmap link(QStringLiteral(":/GUI/Cursors/Link.png"));
        // The hot spot -1, -1 is the middle of the pixmap; if the resource cannot be loaded, Qt's
        // own link cursor stands in.
        cursor = link.isNull() ? QCursor(Qt::DragLinkCursor) : QCursor(link, -1, -1);
        break;
    }
    case NetworkCursor::Cross:
        cursor = QCursor(Qt::CrossCursor);
        break;
    case NetworkCursor::Normal:
        // Unsetting lets the widgets inherit their cursor again. Falling through to the setCursor
        // calls would pin the default arrow on them instead.
        view->unsetCursor();
        view->viewport()->unsetCursor();
        return;
    }
    view->setCursor(cursor);
    view->viewport()->setCursor(cursor);
}

}  // namespace

std::optional<QPointF> CNetWorkTaskSceneEx::pointerScenePos() const {
    const QList<QGraphicsView *> shownIn = views();
    if (shownIn.isEmpty())
        return std::nullopt;
    // Only while the button is held: the pointer then drags what the scene draws.
    const IScenePointer &pointer = scenePointer();
    if (!(pointer.buttons() & Qt::LeftButton))
        return std::nullopt;
    QGraphicsView *view = shownIn.first();
    // mapToScene expects viewport coordinates, hence the step through the viewport rather than the
    // view.
    return view->mapToScene(view->viewport()->mapFromGlobal(pointer.globalPos()));
}

bool CNetWorkTaskSceneEx::isPastDragDistance(const QPointF &press, const QPointF &at) const {
    // Measured on the screen: at 40 % a scene pixel is less than half a screen pixel, at 300 % three.
    QPointF way = at - press;
    const QList<QGraphicsView *> shownIn = views();
    if (!shownIn.isEmpty()) {
        const QTransform zoom = shownIn.first()->transform();
        // Subtracting two mapped points cancels the translation in the transform and leaves the
        // zoom: 10 scene units at 40 % are 4 pixels on the screen.
        way = zoom.map(at) - zoom.map(press);
    }
    // The longer axis counts, not the diagonal: a move of (3, 4) measures 4. A move of exactly the
    // drag distance still passes for a click.
    return std::max(std::abs(way.x()), std::abs(way.y())) > QApplication::startDragDistance();
}

// --- mouse ------------------------------------------------------------------------------------

void CNetWorkTaskSceneEx::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    // The items see the press first, so m_inplaceEdit is read as they leave it.
    CBaseGraphicsScene::mousePressEvent(event);
    runReportingExceptions([&] {
        if (!m_inplaceEdit && event->button() == Qt::LeftButton) {
            pressLeft(event);
            event->accept();
        }
        // Also reached for other buttons and during an in-place edit.
        publishSelection();
        emit UpdateSelectedTasks();
    });
}

void CNetWorkTaskSceneEx::pressLeft(QGraphicsSceneMouseEvent *event) {
    const QPointF p = event->scenePos();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    CBaseNetworkGraphTaskItem *box = boxAt(p);
    if (box && box->hitsOutlineButton(p)) {
        // The model reports the change and the diagram lays itself out again.
        IProject *project = m_document ? m_document->GetProject() : nullptr;
        if (ITask *task = findTaskById(project, box->task()->GetID()))
            task->SetExpanded(!task->IsExpanded());
        // The new layout may replace the boxes, so box is not used after the change.
        return;
    }
    if (!box) {
        // The selection is left as it is here; releaseRubberBand decides whether this was a click
        // or a band, and a band over empty ground still needs it.
        if (!m_rubberBand && !ctrl) {
            m_rubberBand = QRectF(p, QSizeF(0, 0));
            showNetworkCursor(this, NetworkCursor::Cross);
            update();
        }
        return;
    }
    const int number = box->task()->GetNumber();
    if (ctrl) {
        const bool selected = !box->itemSelected();
        // The box's own flag, m_selection and the accessor hold the same selection and have to
        // change together.
        box->setSelectedState(selected, true);
        if (selected) {
            m_selection.push_back(box);
            if (m_accessor)
                m_accessor->selectTask(number);
        } else {
            m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), box), m_selection.end());
            if (m_accessor)
                m_accessor->deselectTask(number);
        }
    } else if (m_selection.size() != 1 || m_selection.front() != box) {
        // The old boxes are unmarked before the new one goes in, so it becomes the front of
        // m_selection, from which the arrow keys and Insert start.
        clearSelectionQuietly();
        if (m_accessor) {
            m_accessor->clearSelection();
            m_accessor->selectTask(number);
        }
        m_selection.push_back(box);
        box->setSelectedState(true, true);
    } else if (!box->carriesTable()) {
        // Selected from another view, without the focus: the click brings the cells to it.
        m_boxTable->attachTo(box);
        setFocusItem(box, Qt::OtherFocusReason);
        m_boxTable->takeFocus();
    }
    update();
    emit OnUpdateUIState();
    // A press on a box just prepares the drag; until the pointer has passed the drag distance,
    // started stays false and the release counts as a click.
    if (!m_linkDrag && !m_boxes.empty() && !isUpdatesLocked())
        m_linkDrag = LinkDrag{p, p, false, box, nullptr};
}

void CNetWorkTaskSceneEx::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
    bool feedback = false;
    runReportingExceptions([&] {
        if (!m_inplaceEdit && (event->buttons() & Qt::LeftButton)) {
            const QPointF p = event->scenePos();
            if (m_linkDrag && !isUpdatesLocked()) {
                m_linkDrag->current = p;
                // Once started, the drag stays started even when the pointer comes back to where
                // it was pressed.
                if (!m_linkDrag->started && isPastDragDistance(m_linkDrag->press, p))
                    m_linkDrag->started = true;
                if (m_linkDrag->started) {
                    // This may be null or the source itself; the release and the drawing sort
                    // those cases out.
                    m_linkDrag->target = boxAt(p);
                    showNetworkCursor(this, NetworkCursor::Link);
                }
            } else if (m_rubberBand) {
                // The corner stays at the press point, so dragging left or up makes the size
                // negative: from (100, 100) to (60, 130) gives -40 by 30. Whoever uses the band
                // normalises it, here to 40 by 30 at (60, 100).
                m_rubberBand->setWidth(p.x() - m_rubberBand->left());
                m_rubberBand->setHeight(p.y() - m_rubberBand->top());
                showNetworkCursor(this, NetworkCursor::Cross);
            }
        }
        feedback = isLinkDragStarted() || m_rubberBand;
        if (feedback)
            update();
    });
    // The base class does not see moves that belong to a link drag or a band.
    if (!feedback)
        CBaseGraphicsScene::mouseMoveEvent(event);
}

void CNetWorkTaskSceneEx::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
    bool consumed = false;
    runReportingExceptions([&] {
        if (m_inplaceEdit || event->button() != Qt::LeftButton)
            return;
        if (m_linkDrag && !isUpdatesLocked())
            consumed = releaseLinkDrag(event);
        else if (m_rubberBand)
            consumed = releaseRubberBand();
        m_linkDrag.reset();  // a drag the lock kept from starting ends with the button
    });
    // A release that made a link or a task is not passed on, since the edit may have rebuilt the
    // scene.
    if (!consumed)
        QGraphicsScene::mouseReleaseEvent(event);
}

// The link is stored with the successor: target may start when source has finished, with no lag.
void CNetWorkTaskSceneEx::addLink(ITask *source, ITask *target) {
    TaskLink link(source->GetID(), target->GetID());
    link.LinkType = TaskLink::FinishToStart;
    link.Lag = 0;
    target->AddPredecessors({link});  // the model checks and reports refusals
}

bool CNetWorkTaskSceneEx::releaseLinkDrag(QGraphicsSceneMouseEvent *event) {
    showNetworkCursor(this, NetworkCursor::Normal);
    // Copied and cleared before the project is edited, so that a repaint or rebuild during the
    // edit finds no drag with pointers to old boxes.
    const LinkDrag drag = *m_linkDrag;
    m_linkDrag.reset();
    update();
    CBaseNetworkGraphTaskItem *source = drag.started ? drag.source : nullptr;
    // A drop on the source becomes null, just like a drop on empty ground; the check of the
    // release position further down tells the two apart.
    CBaseNetworkGraphTaskItem *target = drag.started && drag.target != drag.source ? drag.target : nullptr;
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!source || !project)
        return false;
    // Ids first: an edit rebuilds the scene and takes the boxes with it.
    const DBOID sourceId = source->task()->GetID();
    const int sourceNumber = source->task()->GetNumber();
    if (target) {
        const DBOID targetId = target->task()->GetID();
        m_currentTaskNumber = sourceNumber;
        ITask *from = findTaskById(project, sourceId);
        ITask *to = findTaskById(project, targetId);
        if (from && to)
            addLink(from, to);
        // The release counts as used even when the model refused the link.
        return true;
    }
    // Back on its own box, the drag does nothing; anywhere else without a target it goes on to add
    // a task.
    if (boxAt(event->scenePos()) == source)
        return false;
    ITask *from = findTaskById(project, sourceId);
    if (!from)
        return false;
    int addedNumber = -1;
    {
        // The new task and its link are one step: undone, neither stays; a refused link takes the
        // task back with it.
        CUndoStackMacroGuard macro(m_document->GetUndoStack(), tr("Add Task"));
        // The new task goes after the source and under the same parent, so the two are siblings.
        ITask *added = insertTaskAfter(sourceNumber, from->GetParentID(), false);
        if (!added)
            return false;
        addedNumber = added->GetNumber();
        // Looked up again, because the insertion may have changed what the earlier pointer refers
        // to.
        if ((from = findTaskById(project, sourceId)))
            addLink(from, added);
    }
    // An exception from addLink leaves the block before this line, so the current task number then
    // stays as it was.
    m_currentTaskNumber = addedNumber;
    return true;
}

bool CNetWorkTaskSceneEx::releaseRubberBand() {
    const QRectF band = m_rubberBand->normalized();
    m_rubberBand.reset();
    showNetworkCursor(this, NetworkCursor::Normal);
    update();
    if (!isPastDragDistance(band.topLeft(), band.bottomRight())) {
        // A click on empty ground, however the hand shook: it ends the selection and adds nothing.
        if (!m_selection.empty())
            selectBox(nullptr);
        return false;
    }
    std::vector<CBaseNetworkGraphTaskItem *> found;
    // The bounding rectangles give the candidates, and intersectsSceneRect has the last word on
    // each. The type check is what allows the static_cast.
    for (QGraphicsItem *item : items(band, Qt::IntersectsItemBoundingRect)) {
        if (item->type() != CBaseNetworkGraphTaskItem::Type || !item->isVisible())
            continue;
        auto *box = static_cast<CBaseNetworkGraphTaskItem *>(item);
        if (box->intersectsSceneRect(band))
            found.push_back(box);
    }
    if (!found.empty()) {
        // The band replaces the selection, with or without Ctrl at the release.
        clearSelectionQuietly();
        if (m_accessor)
            m_accessor->clearSelection();
        for (CBaseNetworkGraphTaskItem *box : found) {
            box->setSelectedState(true, true);
            m_selection.push_back(box);
            if (m_accessor)
                m_accessor->selectTask(box->task()->GetNumber());
        }
        update();
        publishSelection();
        emit OnUpdateUIState();
        return false;
    }
    // A band that caught no box adds a task, placed by the selection, which is still untouched at
    // this point.
    if (!isUpdatesLocked())
        return insertTaskFromSelection(true);
    return false;
}

void CNetWorkTaskSceneEx::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) {
    bool handled = false;
    runReportingExceptions([&] {
        if (m_inplaceEdit || !(event->buttons() & Qt::LeftButton))
            return;
        // The place of the press counts, not where the pointer has moved to since.
        const QPointF p = event->buttonDownScenePos(Qt::LeftButton);
        if (CBaseNetworkGraphTaskItem *box = boxAt(p)) {
            if (box->hitsOutlineButton(p) || !m_accessor)
                return;
            // Read before the event goes to the items, after which box is not used again.
            const int number = box->task()->GetNumber();
            QGraphicsScene::mouseDoubleClickEvent(event);
            // Set between the base call and the dialog, so that the call at the end does not
            // deliver the event a second time.
            handled = true;
            m_accessor->openTaskInformation(number);
            return;
        }
        // The lock keeps the link dialog shut, while task information opens above regardless of
        // it.
        if (isUpdatesLocked())
            return;
        const CSceneNeedleEx *connector = connectorAt(p);
        if (!connector || !connector->predecessor() || !connector->successor())
            return;
        QGraphicsScene::mouseDoubleClickEvent(event);
        handled = true;
        showLinkDialog(connector);
    });
    if (!handled)
        QGraphicsScene::mouseDoubleClickEvent(event);
}

void CNetWorkTaskSceneEx::showLinkDialog(const CSceneNeedleEx *connector) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    // An empty runner means there is no dialog to show, so the double click has no effect on the
    // link.
    const LinkDialogRunner &runner = linkDialogRunner();
    if (!project || !runner)
        return;
    const DBOID predecessor = static_cast<CBaseNetworkGraphTaskItem *>(connector->predecessor())->task()->GetID();
    const DBOID successor = static_cast<CBaseNetworkGraphTaskItem *>(connector->successor())->task()->GetID();
    // The connector may outlast its link, so the project is asked before the dialog opens.
    if (project->FindTaskLink(predecessor, successor))
        runner(m_document, predecessor, successor, nullptr);
}

// --- keys and wheel ---------------------------------------------------------------------------

bool CNetWorkTaskSceneEx::insertTaskFromSelection(bool notify) {
    // Without a selection the task is inserted with number 0 and a default-constructed parent id.
    int number = 0;
    DBOID parent;
    if (!m_boxes.empty() && !m_selection.empty() && m_selection.front()) {
        const ITask *first = m_selection.front()->task();
        number = first->GetNumber();
        // After a selected summary task the new one becomes its child, after another task its
        // sibling.
        parent = first->IsSummary() ? first->GetID() : first->GetParentID();
        if (number == -1)
            return false;
    }
    ITask *added = insertTaskAfter(number, parent, notify);
    if (added)
        m_currentTaskNumber = added->GetNumber();
    return added != nullptr;
}

void CNetWorkTaskSceneEx::keyPressEvent(QKeyEvent *event) {
    bool consumed = false;
    runReportingExceptions([&] {
        if (m_inplaceEdit)
            return;
        switch (event->key()) {
        case Qt::Key_Insert:
            // When the scene is locked or nothing was added, the key goes on to the base class.
            consumed = !isUpdatesLocked() && insertTaskFromSelection(true);
            break;
        case Qt::Key_Delete:
            if (!isUpdatesLocked() && !m_selection.empty()) {
                onDeleteTask();
                consumed = true;
            }
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // The lock is not asked, as the arrows move the selection and leave the project alone.
            // With several boxes selected the move starts from the first.
            if (!m_selection.empty() && m_selection.front()) {
                CBaseNetworkGraphTaskItem *next = nearestBox(m_selection.front(), event->key());
                // No box in that direction leaves the selection where it is.
                if (next && next != m_selection.front()) {
                    selectBox(next);
                    emit CenterOn(next->pos());
                }
            }
            break;
        default:
            break;
        }
    });
    if (consumed)
        event->accept();
    else
        QGraphicsScene::keyPressEvent(event);
}

void CNetWorkTaskSceneEx::wheelEvent(QGraphicsSceneWheelEvent *event) {
    // Only Ctrl+wheel zooms; a wheel without a turn (a touchpad's end of scroll) does nothing.
    if (m_inplaceEdit || !(event->modifiers() & Qt::ControlModifier) || event->delta() == 0) {
        // Ignored, the event goes back to the view, which scrolls.
        event->ignore();
        return;
    }
    // Away from the user the boxes grow (the view's Zoom In, which is the scene's zoomOut), as the
    // other views zoom in.
    runReportingExceptions([&] {
        if (event->delta() > 0)
            zoomOut();
        else
            zoomIn();
    });
    // Accepted, so that the view does not scroll on top of the zoom.
    event->accept();
}

// --- feedback ---------------------------------------------------------------------------------

void CNetWorkTaskSceneEx::drawBackground(QPainter *painter, const QRectF &rect) {
    QGraphicsScene::drawBackground(painter, rect);
    const QList<QGraphicsView *> shownIn = views();
    // The highlight belongs to the screen and is left out of printed pages.
    if (shownIn.isEmpty() || m_selection.empty() || m_printing)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(shownIn.first()->palette().brush(QPalette::Highlight));
    for (CBaseNetworkGraphTaskItem *box : m_selection) {
        // Drawn in the background, the mark lies behind the box. It starts at the box's position;
        // an offset inside the bounding rectangle is not added.
        const QRectF mark(box->pos(), box->boundingRect().size());
        if (box->isVisible() && mark.intersects(rect))
            painter->drawRect(mark);
    }
    painter->restore();
}

void CNetWorkTaskSceneEx::drawForeground(QPainter *painter, const QRectF &rect) {
    QGraphicsScene::drawForeground(painter, rect);
    if (m_printing)
        return;
    painter->save();
    painter->setPen(QPen(Qt::black));
    if (isLinkDragStarted()) {
        painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
        if (const std::optional<QPointF> pointer = pointerScenePos())
            m_linkDrag->current = *pointer;  // the view may have scrolled under a still pointer
        painter->drawLine(m_linkDrag->press, m_linkDrag->current);
        painter->drawEllipse(m_linkDrag->press, 2, 2);
        // The second dot appears under the same condition that makes the release add a link to a
        // box.
        if (m_linkDrag->target && m_linkDrag->target != m_linkDrag->source)
            painter->drawEllipse(m_linkDrag->current, 2, 2);
    } else if (m_rubberBand && !views().isEmpty()) {
        // With the button up there is no pointer position, and the band keeps its last size.
        if (const std::optional<QPointF> pointer = pointerScenePos()) {
            m_rubberBand->setWidth(pointer->x() - m_rubberBand->left());
            m_rubberBand->setHeight(pointer->y() - m_rubberBand->top());
        }
        QGraphicsView *view = views().first();
        QStyleOptionFocusRect option;
        option.initFrom(view);
        option.backgroundColor = palette().color(QPalette::Window);
        // Some styles draw no focus frame without this state.
        option.state |= QStyle::State_KeyboardFocusChange;
        // Normalised because the band's size may be negative, and rounded because the style works
        // in whole pixels.
        option.rect = m_rubberBand->normalized().toRect();
        view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, painter, view);
    }
    painter->restore();
}

// --- drops ------------------------------------------------------------------------------------

bool CNetWorkTaskSceneEx::canDropMimeData(const QMimeData *data, const QPointF &) {
    // The position is not looked at, so a drag is accepted over empty ground too; dropMimeData
    // then finds no box and does nothing.
    return m_document && !isUpdatesLocked() && CResourceDragMimeData::isResourceDragFrom(data, m_document);
}

void CNetWorkTaskSceneEx::dropMimeData(const QMimeData *data, const QPointF &scenePosition) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    CBaseNetworkGraphTaskItem *box = boxAt(scenePosition);
    // The static_cast below relies on isResourceDragFrom having recognised the data, so this check
    // has to stay in front of it.
    if (!project || !box || !box->task() || !CResourceDragMimeData::isResourceDragFrom(data, m_document))
        return;
    if (ITask *task = findTaskById(project, box->task()->GetID()))
        static_cast<const CResourceDragMimeData *>(data)->assignResourcesTo(task);
}
