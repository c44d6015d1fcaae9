#pragma once
// CBaseGanttSceneTracker: the Gantt action that is active while nothing is dragged. It sets the
// cursor that tells what a press would do, decides which edit a press starts (for a press on a bar
// body or a milestone it waits until the drag direction shows move or link), activates that
// action, and when the action has finished shows its message, flushes the project once after a
// committed edit and re-enables itself. It also shows the bars' tool tips, reports clicks on bars
// (tryToObjSelection with the task number) and opens the task or dependency dialog on a double
// click, on the next turn of the event loop.
//
// The tracker keeps one action per kind of its mask (new task 2, move 8, link 16, progress 32,
// segment resize 64), made by createGanttTrackerAction with the tracker as owner and parent.

#include "views/gantt/actions/GanttMouseAction.h"
#include "views/gantt/actions/GanttTaskAction.h"
#include "views/gantt/actions/GanttTrackerJobs.h"

#include <QMap>
#include <QPointer>

#include <memory>

class CBaseGanttAbstractItem;
class CGanttChartContentPEV2;
class CGanttChunkDragDetector;
class QGraphicsSceneMouseEvent;
class QHelpEvent;

class CBaseGanttSceneTracker : public CBaseGanttSceneMouseAction {
    Q_OBJECT

public:
    // The action set of the Gantt chart (every drag action) and of the task usage form's chart.
    static constexpr int kAllActions = 126;
    static constexpr int kUsageActions = 96;

    CBaseGanttSceneTracker(IBaseGanttScene *scene, CGanttChartContentPEV2 *contentPainter, QObject *parent, int mask);
    ~CBaseGanttSceneTracker() override;

    int getCursorShape() override { return GanttArrowCursor; }
    bool isCursorActive() override { return false; }
    bool isGlobalCursor() override { return false; }
    bool isToolTipEnabled() override { return false; }
    void setActive(bool on) override;
    void reset() override;
    // The base's, then every action (deleted later), the pending job and the detector go.
    void restoreCursor() override;
    void showToolTipAt(const QPointF &) override {}
    void paintFeedback(QPainter *painter) override;
    QRectF feedbackRect() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The action of a kind; null when the mask left it out.
    CBaseGanttSceneTaskAction *action(int kind) const { return m_actions.value(kind, nullptr); }
    // Installs the action of a kind (the tracker becomes its Qt parent), replacing and deleting
    // later the one it had; null leaves the kind without action.
    void setAction(int kind, CBaseGanttSceneTaskAction *action);
    CBaseGanttSceneTaskAction *currentAction() const { return m_current.data(); }
    bool isDetecting() const { return m_detector != nullptr; }
    CGanttTrackerJob *pendingJob() const { return m_pendingJob.data(); }
    CGanttChartContentPEV2 *contentPainter() const { return m_contentPainter; }

signals:
    void interrupt();
    void tryToObjSelection(int taskNumber);

private slots:
    void onFinalizationRequired();
    void onInterrupt();

private:
    // Cursor, item choice and action start for a scene mouse move (155) or press (156); true
    // consumes the event.
    bool trackPointer(int type);
    bool trackPress(CBaseGanttAbstractItem *item, const QPointF &point);
    bool handleToolTip(QHelpEvent *event);
    void handleRelease(QGraphicsSceneMouseEvent *event);
    void handleDoubleClick(QGraphicsSceneMouseEvent *event);
    void setCurrentAction(CBaseGanttSceneTaskAction *action);
    bool isOverEmptySpace(const QPointF &point, CBaseGanttAbstractItem *item);
    // Deletes the pending job at once, stores the new one and asks for it to run.
    void setPendingJob(CGanttTrackerJob *job);
    void deletePendingJob();
    void showCursor(int shape);
    QObject *documentObject() const;

    QPointer<CGanttTrackerJob> m_pendingJob;              // runs on the next turn of the event loop
    std::unique_ptr<CGanttChunkDragDetector> m_detector;  // pending press on a bar body
    QMap<int, CBaseGanttSceneTaskAction *> m_actions;     // one per kind; children of the tracker
    QPointer<CBaseGanttSceneTaskAction> m_current;        // the action now started
    CGanttChartContentPEV2 *m_contentPainter;             // handed to the new-task action; not owned
};
