#pragma once
// CBaseGanttSceneLinkAction: links two tasks finish-to-start by dragging from one bar to another.
// A line runs from the press point to the pointer, red frames mark the source and the target, and
// the popup names both tasks and says in red why the link would be refused: a link between the
// two already exists in either direction (code 1), or a summary task and its own direct subtask
// (code 2). The engine's own refusals come back as the result message.

#include "views/gantt/actions/GanttTaskAction.h"

#include <QLineF>

class CBaseGanttTaskItemEx;

class CBaseGanttSceneLinkAction : public CBaseGanttSceneTaskAction {
    Q_OBJECT

public:
    enum Refusal { NotRefused = 0, DuplicateLink = 1, SummaryAndSubtask = 2 };

    // tracker: owner and Qt parent.
    CBaseGanttSceneLinkAction(IBaseGanttScene *scene, QObject *tracker);

    int getCursorShape() override { return GanttLinkCursor; }
    bool isCursorActive() override { return m_source != nullptr; }
    bool isGlobalCursor() override { return false; }
    void restoreCursor() override;
    void commit() override;
    void reset() override;
    void showToolTipAt(const QPointF &scenePos) override;
    void paintFeedback(QPainter *painter) override;
    QRectF feedbackRect() override;
    void onAutoScrolled() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Starts a link from the bar pressed at the scene point.
    void begin(CBaseGanttAbstractItem *item, const QPointF &scenePos) override;

    // Whether a link from the source to the target would be refused, and why.
    Refusal checkLink() const;
    // The message of a refusal; empty for NotRefused.
    static QString refusalText(Refusal code);

    CBaseGanttTaskItemEx *source() const { return m_source; }
    CBaseGanttTaskItemEx *target() const { return m_target; }
    const QLineF &line() const { return m_line; }

private:
    // The bar at a scene point: a bar itself or the bar of a segment.
    CBaseGanttTaskItemEx *targetAt(const QPointF &scenePos) const;
    void updateAt(const QPointF &scenePos);

    CBaseGanttTaskItemEx *m_source = nullptr;  // the predecessor-to-be; null while idle
    CBaseGanttTaskItemEx *m_target = nullptr;  // the bar under the pointer, never the source
    QLineF m_line;                             // press point to pointer (scene)
};
