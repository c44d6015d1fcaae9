#pragma once
// IGanttSceneAction: what the Gantt scene needs of its current mouse action (the tracker or the
// split action). An action is a QObject that may emit "finalizationRequired()" after its edit.

#include <QRectF>

class QPainter;

class IGanttSceneAction {
public:
    virtual ~IGanttSceneAction() = default;
    // 1 tracker, 4 split action.
    virtual int actionKind() const = 0;
    virtual void setActive(bool active) = 0;
    virtual bool isActive() const = 0;
    // Forgets any half-done gesture.
    virtual void reset() = 0;
    // The drag feedback, drawn in the scene's foreground when its scene area is not empty.
    virtual void paintFeedback(QPainter *painter) = 0;
    virtual QRectF feedbackRect() = 0;
};
