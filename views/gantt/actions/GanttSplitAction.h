#pragma once
// CBaseGanttSceneMouseSplitAction: inserts a split (an interruption of the work) into a task. A
// click on a segment splits the task at that day; a press followed by a drag of at least the drag
// threshold to the right splits out the range from the press day to the release day, and the
// part right of the press point continues after it. The scene makes it in place of the tracker
// when the split command is invoked; it shows the split cursor over the whole window until the
// release, a double click or Escape ends it.

#include "views/gantt/actions/GanttMoveBaseAction.h"

class CBaseGanttChunkItemEx;

class CBaseGanttSceneMouseSplitAction : public CBaseGanttSceneMouseMoveBaseAction {
    Q_OBJECT

public:
    // Kind 4, no owner, active at once; parent is the scene.
    CBaseGanttSceneMouseSplitAction(IBaseGanttScene *scene, QObject *parent);
    ~CBaseGanttSceneMouseSplitAction() override;

    int getCursorShape() override;
    bool isCursorActive() override { return true; }
    bool isGlobalCursor() override { return true; }
    void restoreCursor() override;
    void commit() override;
    void reset() override;
    void showToolTipAt(const QPointF &scenePos) override;
    void paintFeedback(QPainter *painter) override;
    void onAutoScrolled() override {}
    bool canScrollHorizontally() override { return m_segment != nullptr; }
    bool canScrollVertically() override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

    CBaseGanttChunkItemEx *segment() const { return m_segment; }
    // From the press x to the right edge of the task's last segment; 0 before a range drag.
    double spanWidth() const { return m_spanWidth; }

private:
    // The segment item at the scene point, or null.
    CBaseGanttChunkItemEx *segmentAt(const QPointF &scenePos);
    // The rectangles of a range drag: the pressed segment from the press x, then the later ones.
    void buildRects();
    bool isPointerOnSegment();
    // Splits the task at the working start of d's day, when that lies inside the task.
    void splitAt(const QDateTime &d);

    CBaseGanttChunkItemEx *m_segment = nullptr;  // the segment pressed; none before the press
    double m_spanWidth = 0.0;                    // press x to the right edge of the last segment
};
