#pragma once
// CBaseGanttSceneMouseAction: one mouse edit on the Gantt chart (the tracker, drawing a new task,
// moving, linking, splitting, resizing a segment, dragging progress). While active it sees the
// application's input events through the process-wide pre-filter, shows its cursor, draws its
// feedback in the scene's foreground and shows a live popup (a tool-tip window, which takes no
// input) 1000 ms after the last pointer move.
//
// The finish protocol: when its drag ends an action calls requestFinalization, which deactivates
// its owner (the tracker that started it) and itself and posts the commit to a later turn of the
// event loop. There the schedule engine's signals are blocked, commit() makes the one edit, and a
// guard unblocks the signals, restores the cursor, makes the result 0 when the commit set none and
// emits finalizationRequired(). The receiver (the tracker, or the scene for the tracker and the
// split action) shows resultMessage and calls IScheduleEngine::markProjectModified(true) once after
// a committed edit. An exception out of commit() becomes the result message and makes the result 0
// whatever was set before; nothing is thrown out of the protocol. A commit that would start while another action's commit runs is refused.
//
// The drag actions (GanttActionKind::Drags: new task, move, link, progress, segment resize) edit
// only after a drag: when the pointer never went past the desktop's drag distance between the left
// press and its release, the finish protocol runs no commit and the result is 0, so a click on a
// bar records nothing (no step, no change, the document not marked changed). The split action
// is exempt: a click is how it splits. Likewise a drag action whose drop would store what the plan
// holds already (dropValue() equal to storedValue(), say a bar dropped where it lands on the
// start it has) runs no commit: no step, no change, nothing to save.
//
// Every action ignores input while the main window's editing lock (isUpdatesLocked) is on.
// Pointer position, buttons and modifiers are read through ganttPointer() (GanttPointer.h).

#include "views/gantt/IGanttSceneAction.h"
#include "views/gantt/actions/GanttCursorTrigger.h"

#include <QDateTime>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <memory>

class CHtmlTableGenerator;
class QGraphicsView;
class QPainter;
class QWidget;

namespace GanttActionKind {
constexpr int Tracker = 1;
constexpr int NewTask = 2;
constexpr int Split = 4;
constexpr int Move = 8;
constexpr int Link = 16;
constexpr int Progress = 32;
constexpr int SegmentResize = 64;
// The kinds that edit only what a drag shows.
constexpr int Drags = NewTask | Move | Link | Progress | SegmentResize;
}  // namespace GanttActionKind

namespace GanttActionResult {
constexpr int Running = -1;
constexpr int Refused = 0;  // refused or cancelled
constexpr int Committed = 1;
}  // namespace GanttActionResult

class CBaseGanttSceneMouseAction : public CBaseGanttSceneCursorTrigger, public IGanttSceneAction {
    Q_OBJECT

public:
    class CInputEventPreFilter;

    // owner: the action deactivated when this one finishes (the tracker for the actions it
    // starts), or null. active: registered with the pre-filter at once.
    CBaseGanttSceneMouseAction(IBaseGanttScene *scene, int kind, QObject *owner, bool active, QObject *parent);
    ~CBaseGanttSceneMouseAction() override;

    // Called by the pre-filter for every input event while the action is registered; true
    // consumes the event. The base handles the popup delay of mouse moves.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The shape shown while the action has its cursor, whether it should be shown now, and
    // whether it also goes on the active window.
    virtual int getCursorShape() = 0;
    virtual bool isCursorActive() = 0;
    virtual bool isGlobalCursor() = 0;
    // Stores the result when none is stored yet and the value is not -1.
    virtual void setResult(int result);
    // The arrow on the view (and on the active window for a global cursor).
    virtual void restoreCursor();
    // Mouse moves start the popup delay.
    virtual bool isToolTipEnabled() { return true; }
    // The date part of a date-time as every popup shows it.
    virtual QString dateText(const QDateTime &dateTime);
    // Makes the edit; runs inside the finish protocol.
    virtual void commit() {}
    // IGanttSceneAction: back to the idle state (no finish pending, no result, no popup).
    int actionKind() const override { return m_kind; }
    void reset() override;
    void setActive(bool on) override;
    bool isActive() const override { return m_active; }
    // Fills the table for a scene point and shows the popup.
    virtual void showToolTipAt(const QPointF &scenePos) = 0;
    // IGanttSceneAction: the feedback drawn in the scene's foreground and its scene area.
    void paintFeedback(QPainter *) override {}
    QRectF feedbackRect() override { return QRectF(); }
    // Copies the result text and answers its icon (0 none, 2 warning).
    virtual int resultMessage(QString &text);
    // What the drop would store now and what the plan stores, in the same terms (dates, the work
    // done...); an invalid value when the action cannot tell, and then the drop is made.
    virtual QVariant dropValue() { return {}; }
    virtual QVariant storedValue() { return {}; }
    // The drop would store what the plan holds already.
    bool dropChangesNothing();

    int kind() const { return m_kind; }
    int result() const { return m_result; }
    bool isFinishing() const { return m_finishing; }
    QObject *owner() const { return m_owner.data(); }
    // The text of the popup now shown by this action; empty while none is shown.
    const QString &shownPopup() const { return m_shownPopup; }
    QTimer &toolTipTimer() { return m_toolTipTimer; }

    // Puts the action's cursor (on) or the arrow on the view, and on the active window for a
    // global cursor.
    void updateCursor(bool on);
    // Ends the drag: the finish protocol above. A second call before the commit ran does nothing.
    void requestFinalization();

    // The chart view and its viewport; null when the scene has no view.
    QGraphicsView *view() const;
    QWidget *viewport() const;
    // Between global screen points and scene points, through the view.
    QPointF globalToScene(const QPoint &global) const;
    QPoint sceneToGlobal(const QPointF &scenePos) const;
    // The mapped point lies inside the viewport's rectangle.
    bool isInsideViewport(const QPoint &global) const;
    // The pointer through ganttPointer().
    static QPoint pointerPos();
    static Qt::MouseButtons pointerButtons();
    static Qt::KeyboardModifiers pointerModifiers();
    static bool isLeftButtonDown() { return pointerButtons() & Qt::LeftButton; }
    // The main window's editing lock.
    static bool isLocked();
    // True while some action's commit runs.
    static bool isCommitRunning();
    // The pointer went past the desktop's drag distance between the last left press and its
    // release (true when no press was seen).
    static bool isPastDragDistance();

    // Width of the text in the view's font; 0 for an empty text.
    int textWidth(const QString &text) const;
    // Repaints the rectangle grown by 4 px left and top and 6 px right and bottom.
    void refresh(const QRectF &rect);

signals:
    void finalizationRequired();

protected:
    CHtmlTableGenerator &table() { return *m_table; }
    // Shows the table's lines as the popup at the global point, or below the feedback rectangle
    // at the pointer's x when none is given; nothing when the table is empty.
    void showTable(const QPoint *global = nullptr);
    void hidePopup();
    void setResultMessage(const QString &text, int kind);
    // The engine's QObject of the scene's document; null when there is none.
    QObject *engineObject() const;

private slots:
    void onShowToolTip();

private:
    friend class CBaseGanttSceneMouseActionSignalsUnblock;
    // The deferred part of the finish protocol.
    void runFinalization();
    void runCommitGuarded();

    QPointer<QObject> m_owner;                   // deactivated when this action finishes
    bool m_finishing = false;                    // a finish was requested; the commit runs only while set
    QString m_resultText;                        // message for the user after the action
    int m_resultKind = 0;                        // its icon: 0 none, 2 warning
    bool m_active = false;                       // registered with the pre-filter
    int m_kind;                                  // GanttActionKind
    QTimer m_toolTipTimer;                       // popup delay
    int m_result = GanttActionResult::Running;   // set once
    std::unique_ptr<CHtmlTableGenerator> m_table;  // popup content
    QString m_shownPopup;                        // text of the popup shown; empty: none
};
