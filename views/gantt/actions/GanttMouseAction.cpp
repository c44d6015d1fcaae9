/*
 * Carries one mouse edit from its registration with the input pre-filter to its deferred commit
 * and result. setActive pairs that registration with the cursor; while active, mouse moves restart
 * a timer whose timeout shows the popup. requestFinalization stops input at once and queues
 * runFinalization, which blocks the engine's signals, drops edits that were no real drag or change
 * nothing, and otherwise runs commit with exceptions turned into a result message. A depth counter
 * shared by all actions keeps one commit from starting inside another.
 */
#include "views/gantt/actions/GanttMouseAction.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "print/HtmlTableGenerator.h"
#include "ui/DelayedCall.h"
#include "ui/MainFrame.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/actions/GanttActionSignalsUnblock.h"
#include "views/gantt/actions/GanttInputPreFilter.h"
#include "views/gantt/actions/GanttPointer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QMessageBox>
#include <QToolTip>

#include <exception>

namespace {
int ganttCommitDepth = 0;  // commits running now (nested ones are refused)

// Counts one running commit for the guard's life.
class CGanttCommitDepthGuard {
public:
    CGanttCommitDepthGuard() { ++ganttCommitDepth; }
    // Tied to scope so that the count also drops when commit() throws; a count left raised would
    // make isCommitRunning() refuse later edits.
    ~CGanttCommitDepthGuard() { --ganttCommitDepth; }
    // A copy would decrement without having incremented, so copying is barred.
    CGanttCommitDepthGuard(const CGanttCommitDepthGuard &) = delete;
    CGanttCommitDepthGuard &operator=(const CGanttCommitDepthGuard &) = delete;
};
}  // namespace

CBaseGanttSceneMouseAction::CBaseGanttSceneMouseAction(IBaseGanttScene *scene, int kind, QObject *owner, bool active,
                                                       QObject *parent)
    : CBaseGanttSceneCursorTrigger(scene, parent), m_owner(owner), m_kind(kind), m_table(new CHtmlTableGenerator) {
    // Repeating on purpose: a tick that finds the pointer outside the viewport hides the popup and
    // leaves the next tick to try again. onShowToolTip stops the timer once it has shown the
    // popup.
    m_toolTipTimer.setSingleShot(false);
    connect(&m_toolTipTimer, &QTimer::timeout, this, &CBaseGanttSceneMouseAction::onShowToolTip);
    if (active) {
        if (CInputEventPreFilter *filter = CInputEventPreFilter::instance(true))
            filter->add(this);
        // Set directly instead of through setActive, which would reach the pure virtual
        // getCursorShape and isCursorActive before the derived part of the object exists.
        m_active = true;
    }
}

CBaseGanttSceneMouseAction::~CBaseGanttSceneMouseAction() {
    m_toolTipTimer.stop();
    hidePopup();
    // Runs for inactive actions too, so remove can meet an action that was already taken out.
    if (CInputEventPreFilter *filter = CInputEventPreFilter::instance(false))
        filter->remove(this);
}

// --- pointer, view and lock ---------------------------------------------------------------------

QPoint CBaseGanttSceneMouseAction::pointerPos() { return ganttPointer().globalPos(); }

Qt::MouseButtons CBaseGanttSceneMouseAction::pointerButtons() { return ganttPointer().buttons(); }

Qt::KeyboardModifiers CBaseGanttSceneMouseAction::pointerModifiers() { return ganttPointer().modifiers(); }

bool CBaseGanttSceneMouseAction::isLocked() { return isUpdatesLocked(); }

bool CBaseGanttSceneMouseAction::isCommitRunning() { return ganttCommitDepth > 0; }

bool CBaseGanttSceneMouseAction::isPastDragDistance() {
    const CInputEventPreFilter *filter = CInputEventPreFilter::instance(false);
    // Without a filter no press was recorded, so the drag counts as real and the commit is not
    // held back.
    return !filter || filter->isPastDragDistance();
}

QGraphicsView *CBaseGanttSceneMouseAction::view() const {
    // Also null when the scene's view is not a QGraphicsView, so callers check the result.
    return scene() ? qobject_cast<QGraphicsView *>(scene()->getView()) : nullptr;
}

QWidget *CBaseGanttSceneMouseAction::viewport() const {
    QGraphicsView *chart = view();
    return chart ? chart->viewport() : nullptr;
}

// mapToScene expects viewport coordinates, hence the step through mapFromGlobal. Without a view
// the point passes through unchanged.
QPointF CBaseGanttSceneMouseAction::globalToScene(const QPoint &global) const {
    QGraphicsView *chart = view();
    return chart ? chart->mapToScene(chart->viewport()->mapFromGlobal(global)) : QPointF(global);
}

QPoint CBaseGanttSceneMouseAction::sceneToGlobal(const QPointF &scenePos) const {
    QGraphicsView *chart = view();
    return chart ? chart->viewport()->mapToGlobal(chart->mapFromScene(scenePos)) : scenePos.toPoint();
}

bool CBaseGanttSceneMouseAction::isInsideViewport(const QPoint &global) const {
    QWidget *area = viewport();
    return area && area->rect().contains(area->mapFromGlobal(global));
}

int CBaseGanttSceneMouseAction::textWidth(const QString &text) const {
    if (text.isEmpty())
        return 0;
    QGraphicsView *chart = view();
    return chart ? QFontMetrics(chart->font()).horizontalAdvance(text) : QFontMetrics(QApplication::font()).horizontalAdvance(text);
}

// The size grows by 10 because the origin has already moved back by 4: a rectangle from x 100 to
// 150 is repainted from 96 to 156.
void CBaseGanttSceneMouseAction::refresh(const QRectF &rect) {
    if (scene())
        scene()->updateRect(QRectF(rect.x() - 4, rect.y() - 4, rect.width() + 10, rect.height() + 10));
}

QObject *CBaseGanttSceneMouseAction::engineObject() const {
    IDocument *document = scene() ? scene()->getDocument() : nullptr;
    // An engine that is no QObject gives null here, and runFinalization then commits without
    // blocking any signals.
    return document ? dynamic_cast<QObject *>(document->GetScheduleEngine()) : nullptr;
}

// --- state --------------------------------------------------------------------------------------

void CBaseGanttSceneMouseAction::setResult(int result) {
    // The first final value wins until reset() restores Running. Code that must overrule an
    // earlier success writes m_result itself.
    if (m_result == GanttActionResult::Running && result != GanttActionResult::Running)
        m_result = result;
}

void CBaseGanttSceneMouseAction::setResultMessage(const QString &text, int kind) {
    m_resultText = text;
    m_resultKind = kind;
}

int CBaseGanttSceneMouseAction::resultMessage(QString &text) {
    text = m_resultText;
    return m_resultKind;
}

QString CBaseGanttSceneMouseAction::dateText(const QDateTime &dateTime) { return dateTime.date().toString(Qt::TextDate); }

void CBaseGanttSceneMouseAction::reset() {
    // This also cancels a finish that is already queued: runFinalization finds the flag false and
    // returns before the commit.
    m_finishing = false;
    m_result = GanttActionResult::Running;
    m_resultText.clear();
    m_resultKind = 0;
    m_toolTipTimer.stop();
    hidePopup();
}

void CBaseGanttSceneMouseAction::setActive(bool on) {
    // Repeated calls neither register twice nor touch the cursor.
    if (on == m_active)
        return;
    updateCursor(on);
    if (on) {
        if (CInputEventPreFilter *filter = CInputEventPreFilter::instance(true))
            filter->add(this);
    } else if (CInputEventPreFilter *filter = CInputEventPreFilter::instance(false)) {
        filter->remove(this);
    }
    m_active = on;
}

void CBaseGanttSceneMouseAction::updateCursor(bool on) {
    // Being switched on is not enough: a move action that holds no item yet still gets the arrow.
    const int shape = on && isCursorActive() ? getCursorShape() : GanttArrowCursor;
    cursors()->applyCursor(cursorShape(shape), view());
    if (isGlobalCursor())
        cursors()->applyCursor(cursorShape(shape), QApplication::activeWindow());
}

void CBaseGanttSceneMouseAction::restoreCursor() {
    cursors()->applyCursor(GanttArrowCursor, view());
    if (isGlobalCursor())
        cursors()->applyCursor(GanttArrowCursor, QApplication::activeWindow());
}

// --- input and popup ----------------------------------------------------------------------------

bool CBaseGanttSceneMouseAction::eventFilter(QObject *watched, QEvent *event) {
    if (!m_active || isLocked() || m_result != GanttActionResult::Running || event->type() != QEvent::MouseMove ||
        !isToolTipEnabled())
        return QObject::eventFilter(watched, event);
    event->accept();
    // Restarting gives each move a fresh full second. A popup already up stays while the pointer
    // is inside the viewport.
    m_toolTipTimer.stop();
    if (isInsideViewport(pointerPos()))
        m_toolTipTimer.start(1000);
    else
        hidePopup();
    return true;
}

void CBaseGanttSceneMouseAction::onShowToolTip() {
    const QPoint global = pointerPos();
    if (isInsideViewport(global)) {
        showToolTipAt(globalToScene(global));
        m_toolTipTimer.stop();
    } else {
        hidePopup();
    }
}

void CBaseGanttSceneMouseAction::showTable(const QPoint *global) {
    const QStringList &lines = m_table->htmlLines();
    if (lines.isEmpty())
        return;
    QPoint at;
    if (global) {
        at = *global;
    } else {
        // The popup goes one feedback height below the feedback: a bottom edge at screen y 300 and
        // a height of 20 give y 320.
        const QRectF rect = feedbackRect();
        at = QPoint(pointerPos().x(), sceneToGlobal(rect.bottomRight()).y() + int(rect.height()));
    }
    m_shownPopup = lines.join(QLatin1Char('\n'));
    // A tool-tip window: unlike a what's-this popup it grabs no input, so the press or release
    // that follows reaches the chart even while the popup is up.
    QToolTip::showText(at, m_shownPopup, viewport());
}

void CBaseGanttSceneMouseAction::hidePopup() {
    // Qt has one tool tip for the whole application, so hiding without this test could take down a
    // tip that someone else shows.
    if (!m_shownPopup.isEmpty())
        QToolTip::hideText();
    m_shownPopup.clear();
}

// --- finish protocol ----------------------------------------------------------------------------

void CBaseGanttSceneMouseAction::requestFinalization() {
    if (m_finishing)
        return;
    if (auto *ownerAction = dynamic_cast<IGanttSceneAction *>(m_owner.data()))
        ownerAction->setActive(false);
    // Input stops here and not in the posted part, so moves that arrive before the commit cannot
    // shift what was dropped.
    setActive(false);
    m_finishing = true;
    // The action may be destroyed before the job runs; the job then finds null and does nothing.
    const QPointer<CBaseGanttSceneMouseAction> self(this);
    const DelayedFunctionType job = [self] {
        if (self)
            self->runFinalization();
    };
    // Without the application's dispatcher (tools, tests) a queued call on the action does the same.
    if (!postDelayedCall(job))
        QMetaObject::invokeMethod(this, job, Qt::QueuedConnection);
}

void CBaseGanttSceneMouseAction::runFinalization() {
    m_toolTipTimer.stop();
    hidePopup();
    setActive(false);
    // This can happen when a commit runs a nested event loop that delivers the queued call.
    if (isCommitRunning()) {
        // Another action's commit is on the stack: its engine block stays, this edit is refused.
        qDebug() << "Gantt action" << m_kind << "refused: another commit is running";
        setResult(GanttActionResult::Refused);
        CBaseGanttSceneMouseActionSignalsUnblock guard(nullptr, this);
        return;
    }
    QObject *engine = engineObject();
    if (engine)
        engine->blockSignals(true);
    // Created right after the blocking and before the first return below, so every way out
    // unblocks the engine.
    CBaseGanttSceneMouseActionSignalsUnblock guard(engine, this);
    if (!m_finishing)
        return;
    // Kinds are bits: Drags is 2 + 8 + 16 + 32 + 64 = 122, which Split (4) and Tracker (1) do not
    // touch.
    if ((m_kind & GanttActionKind::Drags) && (!isPastDragDistance() || dropChangesNothing())) {
        // A click, or a drop that would store what is stored: whatever the action made of the
        // pointer, nothing is recorded. The feedback's area is drawn again once the owner has
        // reset the action.
        refresh(feedbackRect());
        // Assigned directly so that a success stored during the drag does not survive.
        m_result = GanttActionResult::Refused;
        return;
    }
    runCommitGuarded();
}

bool CBaseGanttSceneMouseAction::dropChangesNothing() {
    try {
        const QVariant dropped = dropValue();
        // storedValue is asked only when there is a valid drop to compare with.
        return dropped.isValid() && dropped == storedValue();
    } catch (...) {
        // Undecided: the commit makes the edit, or reports why it cannot.
        return false;
    }
}

void CBaseGanttSceneMouseAction::runCommitGuarded() {
    CGanttCommitDepthGuard depth;
    try {
        commit();
        return;
    } catch (const std::exception &error) {
        setResultMessage(QString::fromUtf8(error.what()), QMessageBox::Warning);
    } catch (const QString &text) {
        // QString is no std::exception and needs its own handler; the move action throws one to
        // refuse a linked task.
        setResultMessage(text, QMessageBox::Warning);
    } catch (...) {
        setResultMessage(QCoreApplication::translate("CBaseGanttSceneTaskAction", "Unknown error"), QMessageBox::Warning);
    }
    // A failed edit is refused even when the action had already counted on success: the project
    // is then not flushed.
    m_result = GanttActionResult::Refused;
}
