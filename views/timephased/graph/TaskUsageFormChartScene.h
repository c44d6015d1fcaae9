#pragma once
// CTaskUsageFormChartScene: the scene of the task usage form chart. It has no sheet beside it and
// holds only the chosen task: its bar on the first row and one bar per assignment (the placeholder
// resource left out) on the rows below. Its mouse actions only move progress and resize segments
// (and split through the base); bars are never created, moved or linked here.

#include "model/DBOID.h"
#include "views/gantt/BaseGanttScene.h"

#include <QList>

class CBaseGanttTaskItemEx;

class CTaskUsageFormChartScene : public CBaseGanttScene {
    Q_OBJECT

public:
    // The tracker's actions: progress (32) and segment resize (64).
    static constexpr int kFormTrackerActions = 96;
    // The margin kept left and right of the bars.
    static constexpr double kMargin = 50.0;

    explicit CTaskUsageFormChartScene(QObject *view);

    void setShownTaskId(const DBOID &id) { m_shownTaskId = id; }
    const DBOID &shownTaskId() const { return m_shownTaskId; }
    const QList<CBaseGanttTaskItemEx *> &bars() const { return m_bars; }

    void createTaskItem(int, ITask *) override {}
    void rebuildItems() override;
    // The task's bar, then a bar for each of its assignments.
    virtual void addTaskItems(ITask *task);
    QObject *createTracker(int actionMask) override;
    const DBOID &taskIdOfRow(int) override;

protected:
    void updateSceneContentImpl(bool full) override;

private:
    void dropBars();

    DBOID m_shownTaskId = INVALID_DBOID;
    QList<CBaseGanttTaskItemEx *> m_bars;  // the task's bar first; owned through the scene
};
