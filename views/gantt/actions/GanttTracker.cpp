/*
 * Chooses which Gantt drag action the pointer starts and cleans up when that action ends. While no
 * button is down trackPointer sets the cursor from the item under the pointer; a press starts an
 * action directly or creates m_detector, which waits until the drag shows whether it is a move or
 * a link. The chosen action becomes m_current and works through its own event filter until it asks
 * for finalization. Dialog-like work is put into a single pending job that a queued signal runs
 * later, and tracking pauses while that job waits.
 */
#include "views/gantt/actions/GanttTracker.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttLinkItem.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/actions/GanttActionFactory.h"
#include "views/gantt/actions/GanttChunkDragDetector.h"
#include "views/gantt/actions/GanttTaskAction.h"
#include "views/gantt/actions/GanttTrackerJobs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QToolTip>

#include <exception>

namespace {
// Callers rely on this test before casting an item to CBaseGanttChunkPrimitive.
bool isGanttTrackerChunkType(int type) {
    return type == GanttItemType::ChunkFinish || type == GanttItemType::ChunksSpacer || type == GanttItemType::Chunk;
}

// Cursor of a segment hit zone: resize handle, progress handle, body.
int ganttTrackerZoneCursor(int zone) {
    switch (zone) {
    case GanttHitZone::Resize:
        return GanttResizeCursor;
    case GanttHitZone::Progress:
        return GanttProgressCursor;
    case GanttHitZone::Move:
        return GanttMoveCursor;
    default:
        return GanttArrowCursor;
    }
}
}  // namespace

CBaseGanttSceneTracker::CBaseGanttSceneTracker(IBaseGanttScene *scene, CGanttChartContentPEV2 *contentPainter,
                                               QObject *parent, int mask)
    : CBaseGanttSceneMouseAction(scene, GanttActionKind::Tracker, nullptr, true, parent),
      m_contentPainter(contentPainter) {
    for (int kind : {GanttActionKind::NewTask, GanttActionKind::Move, GanttActionKind::Link, GanttActionKind::Progress,
                     GanttActionKind::SegmentResize}) {
        // Kinds are used as bits of the mask. A kind left out gets no action, so code that asks
        // for one has to handle null.
        if (!(mask & kind))
            continue;
        setAction(kind, createGanttTrackerAction(kind, scene, contentPainter, this));
    }
    // The queued connection makes setPendingJob return before the job runs; the event loop calls
    // onInterrupt afterwards.
    connect(this, &CBaseGanttSceneTracker::interrupt, this, &CBaseGanttSceneTracker::onInterrupt, Qt::QueuedConnection);
}

CBaseGanttSceneTracker::~CBaseGanttSceneTracker() {
    deletePendingJob();
    m_detector.reset();
}

QObject *CBaseGanttSceneTracker::documentObject() const {
    // This casts across from the document interface, so it gives null for a document that is not
    // also a QObject.
    return scene() ? dynamic_cast<QObject *>(scene()->getDocument()) : nullptr;
}

void CBaseGanttSceneTracker::showCursor(int shape) { cursors()->applyCursor(cursorShape(shape), view()); }

// --- state --------------------------------------------------------------------------------------

void CBaseGanttSceneTracker::setActive(bool on) {
    // Locked counts as off: switching off a locked tracker returns at once, while switching it on
    // goes ahead.
    if (on == (isActive() && !isLocked()))
        return;
    CBaseGanttSceneMouseAction::setActive(on);
    if (on) {
        if (m_current)
            m_current->setActive(true);
        // Acts as if the mouse had moved, so the cursor and the current action fit what lies under
        // a pointer at rest.
        trackPointer(QEvent::GraphicsSceneMouseMove);
    } else {
        // Every action is switched off, not just the current one. m_current itself is kept, so
        // switching on again resumes it.
        for (CBaseGanttSceneTaskAction *action : std::as_const(m_actions))
            action->setActive(false);
    }
}

void CBaseGanttSceneTracker::reset() {
    CBaseGanttSceneMouseAction::reset();
    for (CBaseGanttSceneTaskAction *action : std::as_const(m_actions))
        action->reset();
    m_current = nullptr;
    if (m_pendingJob)
        m_pendingJob->deleteLater();
    // A queued interrupt may still arrive after this; with the pointer cleared, onInterrupt finds
    // no job and returns.
    m_pendingJob = nullptr;
    m_detector.reset();
}

void CBaseGanttSceneTracker::restoreCursor() {
    CBaseGanttSceneMouseAction::restoreCursor();
    // Unlike reset, which keeps the actions for the next drag, this gives them up. deleteLater
    // frees them from the event loop, so an action whose call led here is not destroyed under it.
    for (CBaseGanttSceneTaskAction *action : std::as_const(m_actions))
        action->deleteLater();
    m_actions.clear();
    m_current = nullptr;
    deletePendingJob();
    m_detector.reset();
}

void CBaseGanttSceneTracker::paintFeedback(QPainter *painter) {
    if (m_current)
        m_current->paintFeedback(painter);
}

QRectF CBaseGanttSceneTracker::feedbackRect() { return m_current ? m_current->feedbackRect() : QRectF(); }

void CBaseGanttSceneTracker::setAction(int kind, CBaseGanttSceneTaskAction *action) {
    if (CBaseGanttSceneTaskAction *old = m_actions.take(kind)) {
        // The current action must not stay set to one that is about to be deleted.
        if (old == m_current.data())
            m_current = nullptr;
        old->setActive(false);
        old->deleteLater();
    }
    if (!action)
        return;
    // The tracker becomes the Qt parent and so the owner, whoever created the action. Passing null
    // just removes the kind.
    action->setParent(this);
    m_actions.insert(kind, action);
    connect(action, &CBaseGanttSceneMouseAction::finalizationRequired, this, &CBaseGanttSceneTracker::onFinalizationRequired);
}

void CBaseGanttSceneTracker::setCurrentAction(CBaseGanttSceneTaskAction *action) {
    // The old action goes off before the new one comes on, so two actions do not handle the same
    // event during the change.
    if (m_current)
        m_current->setActive(false);
    m_current = action;
    if (action)
        action->setActive(true);
}

// --- jobs ---------------------------------------------------------------------------------------

void CBaseGanttSceneTracker::deletePendingJob() {
    delete m_pendingJob.data();
    m_pendingJob = nullptr;
}

void CBaseGanttSceneTracker::setPendingJob(CGanttTrackerJob *job) {
    // One job waits at a time, and a newer one replaces it. If two are set before the event loop
    // runs, the first interrupt runs the second job and the second interrupt finds none.
    deletePendingJob();
    m_pendingJob = job;
    emit interrupt();
}

void CBaseGanttSceneTracker::onInterrupt() {
    if (!m_pendingJob)
        return;
    CGanttTrackerJob *job = m_pendingJob.data();
    // The job is taken out before it runs, since trackPointer refuses to work while one is pending
    // and the job may set another. The local pointer then has to free it on both the normal and
    // the exception path.
    m_pendingJob = nullptr;
    try {
        job->run();
    } catch (...) {
        job->deleteLater();
        throw;  // the application reports it
    }
    job->deleteLater();
}

// --- input --------------------------------------------------------------------------------------

bool CBaseGanttSceneTracker::eventFilter(QObject *watched, QEvent *event) {
    // An inactive or locked tracker does no tracking of its own and leaves the event to the base
    // class.
    if (!isActive() || isLocked())
        return CBaseGanttSceneMouseAction::eventFilter(watched, event);
    QObject *sceneObject = scene() ? scene()->getScene() : nullptr;
    QGraphicsView *chart = view();
    switch (event->type()) {
    case QEvent::MouseMove:
        if (!chart || watched != chart->viewport()) {
            showCursor(GanttArrowCursor);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        break;
    case QEvent::ToolTip:
        if (watched && (watched == sceneObject || watched == chart || (chart && watched == chart->viewport())))
            return handleToolTip(static_cast<QHelpEvent *>(event));
        break;
    case QEvent::GraphicsSceneMouseMove:
    case QEvent::GraphicsSceneMousePress:
        // Returning true keeps the event from the scene, which happens when a press was taken or a
        // drag is still undecided. Releases and double clicks below are passed on.
        if (watched == sceneObject && trackPointer(int(event->type())))
            return true;
        break;
    case QEvent::GraphicsSceneMouseRelease:
        if (watched == sceneObject)
            handleRelease(static_cast<QGraphicsSceneMouseEvent *>(event));
        break;
    case QEvent::GraphicsSceneMouseDoubleClick:
        if (watched == sceneObject)
            handleDoubleClick(static_cast<QGraphicsSceneMouseEvent *>(event));
        break;
    default:
        break;
    }
    return CBaseGanttSceneMouseAction::eventFilter(watched, event);
}

bool CBaseGanttSceneTracker::handleToolTip(QHelpEvent *event) {
    // No tip appears during an action or with a button down. The new-task action is current over
    // empty space, so there is none there either.
    if (m_current || !scene() || scene()->getItems().isEmpty() || pointerButtons() != Qt::NoButton) {
        event->ignore();
        return false;
    }
    const QPointF point = globalToScene(event->globalPos());
    CBaseGanttAbstractItem *item = scene()->itemAt(point);
    QString text;
    if (item) {
        const int type = item->type();
        if (isGanttTrackerChunkType(type)) {
            // The parts of a task bar show the tip of the whole bar.
            if (CBaseGanttTaskItemEx *bar = static_cast<CBaseGanttChunkPrimitive *>(item)->taskBar())
                text = bar->toolTipText();
        } else if (type == GanttItemType::TaskBar) {
            text = item->toolTipText();
        } else if (type == GanttItemType::Link && item->contains(point)) {
            text = item->toolTipText();
        }
    }
    if (text.isEmpty()) {
        event->ignore();
        return false;
    }
    QToolTip::showText(event->globalPos(), text, view());
    event->accept();
    return true;
}

void CBaseGanttSceneTracker::handleRelease(QGraphicsSceneMouseEvent *event) {
    const QPointF point = event->scenePos();
    // A detector still undecided at the release means a click, not a drag. It has to go, because
    // trackPress starts no new detector while one exists.
    if (m_detector && m_detector->detect(point) == CGanttChunkDragDetector::Undecided)
        m_detector.reset();
    if (event->button() != Qt::LeftButton || !scene())
        return;
    if (auto *item = dynamic_cast<CBaseGanttTaskItemBase *>(scene()->itemAt(point)); item && item->unit())
        emit tryToObjSelection(item->unit()->GetNumber());
}

void CBaseGanttSceneTracker::handleDoubleClick(QGraphicsSceneMouseEvent *event) {
    CBaseGanttAbstractItem *item = scene() ? scene()->itemAt(event->scenePos()) : nullptr;
    if (!item)
        return;
    const int type = item->type();
    if (type == GanttItemType::TaskBar || type == GanttItemType::Chunk) {
        const GanttUnitPtr &unit = static_cast<CBaseGanttTaskItemBase *>(static_cast<CBaseGanttTaskComponentItem *>(item))->unit();
        // Opening the task information is left to a job, so it does not run inside the
        // double-click handling.
        if (unit)
            setPendingJob(new CGanttTrackerTaskInfoJob(scene(), unit->GetNumber(), documentObject()));
    } else if (type == GanttItemType::Link) {
        auto *link = static_cast<CBaseGanttLinkItem *>(item);
        const GanttUnitPtr predecessor = link->predecessorUnit();
        const GanttUnitPtr successor = link->successorUnit();
        // Both ends are needed, because the job is given the IDs of the two tasks.
        if (predecessor && successor)
            setPendingJob(
                new CGanttTrackerLinkInfoJob(scene(), predecessor->GetID(), successor->GetID(), documentObject()));
    }
}

// Tells where a new task may be drawn. Finish parts and spacers count as empty outside their hit
// zones, a link counts as empty off its own shape, and item types not listed here are empty too.
bool CBaseGanttSceneTracker::isOverEmptySpace(const QPointF &point, CBaseGanttAbstractItem *item) {
    if (!item)
        return true;
    switch (item->type()) {
    case GanttItemType::ChunkFinish:
    case GanttItemType::ChunksSpacer:
        return static_cast<CBaseGanttChunkPrimitive *>(item)->hitZone(point) == GanttHitZone::None;
    case GanttItemType::Link:
        return !item->contains(point);
    case GanttItemType::TaskBar:
    case GanttItemType::RolledUpMilestone:
    case GanttItemType::Chunk:
        return false;
    default:
        return true;
    }
}

bool CBaseGanttSceneTracker::trackPointer(int type) {
    // Until the pending job has been taken out, the pointer starts nothing and shows the arrow.
    if (m_pendingJob || !isActive() || isLocked()) {
        showCursor(GanttArrowCursor);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return false;
    }
    if (!scene())
        return false;
    const QPointF point = globalToScene(pointerPos());
    CBaseGanttAbstractItem *item = scene()->itemAt(point);
    const Qt::MouseButtons buttons = pointerButtons();
    if (type == QEvent::GraphicsSceneMouseMove && buttons == Qt::NoButton) {
        if (isOverEmptySpace(point, item)) {
            showCursor(GanttArrowCursor);
            CBaseGanttSceneTaskAction *newTask = action(GanttActionKind::NewTask);
            // The new-task action is made current while hovering, because a press over no item is
            // not handled further down and that action must already be active by then.
            if (newTask && m_current != newTask)
                setCurrentAction(newTask);
            return false;
        }
        // Leaving empty space switches the hover action off, so that a press on an item does not
        // also reach it.
        if (m_current)
            m_current->setActive(false);
        m_current = nullptr;
        // The item cannot be null here, since isOverEmptySpace returns true for null.
        const int itemType = item->type();
        if (itemType == GanttItemType::TaskBar) {
            const GanttUnitPtr &unit = static_cast<CBaseGanttTaskItemEx *>(item)->unit();
            // A summary is ruled out first, as in trackPress, where it starts a link and not the
            // milestone drag.
            showCursor(unit && !unit->IsSummary() && unit->IsMilestone() ? GanttMilestoneCursor : GanttArrowCursor);
        } else if (itemType == GanttItemType::RolledUpMilestone) {
            showCursor(GanttMoveCursor);
        } else if (isGanttTrackerChunkType(itemType)) {
            showCursor(ganttTrackerZoneCursor(static_cast<CBaseGanttChunkPrimitive *>(item)->hitZone(point)));
        }
        return false;
    }
    if (type == QEvent::GraphicsSceneMouseMove && (buttons & Qt::LeftButton)) {
        // Without a detector the action is already chosen and follows the move through its own
        // filter.
        if (!m_detector)
            return false;
        const CGanttChunkDragDetector::Choice choice = m_detector->detect(point);
        // The event is consumed until the detector decides, so the scene does not react to a drag
        // that has no action yet.
        if (choice == CGanttChunkDragDetector::Undecided)
            return true;
        CBaseGanttSceneTaskAction *chosen =
            action(choice == CGanttChunkDragDetector::Move ? GanttActionKind::Move : GanttActionKind::Link);
        if (chosen) {
            // The item and the press point must be read before the detector is destroyed. The
            // action begins at the press point, not the present one: for a press at x 100 decided
            // at 106 it gets 100, so the distance already dragged is not lost.
            CBaseGanttTaskItemEx *pressed = m_detector->item();
            const QPointF pressPoint = m_detector->pressPoint();
            m_detector.reset();
            // begin comes before setCurrentAction, so the action has its item by the time it is
            // switched on.
            chosen->begin(pressed, pressPoint);
            setCurrentAction(chosen);
        }
        return true;
    }
    if (type == QEvent::GraphicsSceneMousePress && item && (buttons & Qt::LeftButton))
        return trackPress(item, point);
    return false;
}

// Starts what the pressed spot stands for and returns true when the press was taken. Fixed cases
// start their action at once; where the same spot can mean a move or a link, a detector is created
// and trackPointer decides later.
bool CBaseGanttSceneTracker::trackPress(CBaseGanttAbstractItem *item, const QPointF &point) {
    const int type = item->type();
    CBaseGanttSceneTaskAction *move = action(GanttActionKind::Move);
    CBaseGanttSceneTaskAction *link = action(GanttActionKind::Link);
    if (type == GanttItemType::TaskBar) {
        if (m_detector || !link || !move)
            return false;
        auto *bar = static_cast<CBaseGanttTaskItemEx *>(item);
        const GanttUnitPtr &unit = bar->unit();
        // A summary bar can start a link but not a move, so no detector is needed. A milestone may
        // do either. For other bars the press is consumed and nothing starts.
        if (unit && unit->IsSummary()) {
            link->begin(bar, point);
            setCurrentAction(link);
        } else if (unit && unit->IsMilestone()) {
            m_detector = std::make_unique<CGanttChunkDragDetector>(scene(), bar, point, view());
        }
        return true;
    }
    if (type == GanttItemType::RolledUpMilestone) {
        if (!move)
            return false;
        move->beginRolledUp(item, point);
        setCurrentAction(move);
        return true;
    }
    if (!isGanttTrackerChunkType(type))
        return false;
    auto *primitive = static_cast<CBaseGanttChunkPrimitive *>(item);
    CBaseGanttTaskItemEx *bar = primitive->taskBar();
    switch (primitive->hitZone(point)) {
    case GanttHitZone::Resize: {
        CBaseGanttSceneTaskAction *resize = action(GanttActionKind::SegmentResize);
        // The resize action works on a segment, so finish parts and spacers are turned down even
        // in a resize zone.
        if (!resize || type != GanttItemType::Chunk)
            return false;
        resize->begin(item, point);
        setCurrentAction(resize);
        return true;
    }
    case GanttHitZone::Progress: {
        CBaseGanttSceneTaskAction *progress = action(GanttActionKind::Progress);
        if (!progress)
            return false;
        progress->begin(bar, point);
        setCurrentAction(progress);
        return true;
    }
    case GanttHitZone::Move:
        // Both actions must exist, because the detector may choose either of them.
        if (m_detector || !link || !move || !bar)
            return false;
        m_detector = std::make_unique<CGanttChunkDragDetector>(scene(), bar, point, view());
        return true;
    default:
        return false;
    }
}

// --- end of a started action --------------------------------------------------------------------

void CBaseGanttSceneTracker::onFinalizationRequired() {
    // sender() is set while a signal calls this slot; a direct call gives null and does nothing.
    auto *finished = qobject_cast<CBaseGanttSceneMouseAction *>(sender());
    if (!finished)
        return;
    // Tracking is off until the end of this method, so events handled on the way cannot start
    // another drag.
    setActive(false);
    // The result and the message are read before reset puts the action back into its idle state.
    const int result = finished->result();
    deletePendingJob();
    QString text;
    const int icon = finished->resultMessage(text);
    if (!text.isEmpty())
        setPendingJob(new CGanttTrackerWarningJob(text, icon, this));
    // An action whose kind is no longer registered here is not reset for another use.
    if (m_actions.contains(finished->kind()))
        finished->reset();
    if (finished == m_current.data())
        m_current = nullptr;
    showCursor(GanttArrowCursor);
    IDocument *document = scene() ? scene()->getDocument() : nullptr;
    IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr;
    // A commit that another commit's processing let in leaves the outer block alone.
    if (engine && !isCommitRunning()) {
        // Signals are let through again before the project is marked as modified, so that what the
        // engine emits for it reaches its listeners. This is done for a refused action too.
        if (auto *engineObject = dynamic_cast<QObject *>(engine))
            engineObject->blockSignals(false);
        if (result == GanttActionResult::Committed) {
            try {
                engine->markProjectModified(true);
            } catch (const std::exception &error) {
                // The text of a failure becomes a warning job and replaces a message job that is
                // still waiting, since one job is held at a time.
                setPendingJob(new CGanttTrackerWarningJob(QString::fromUtf8(error.what()), QMessageBox::Warning, this));
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // Switching on again runs trackPointer, which picks the cursor for the item now under the
    // pointer, or keeps the arrow while a warning job is pending.
    setActive(true);
}
