#pragma once
// IGanttSceneAction: what the Gantt scene needs of its current mouse action (the tracker or the
// split action). An action is a QObject that may emit "finalizationRequired()" after its edit.

class IGanttSceneAction {
public:
    virtual ~IGanttSceneAction() = default;
    // 1 tracker, 4 split action.
    virtual int actionKind() const = 0;
    virtual void setActive(bool active) = 0;
    virtual bool isActive() const = 0;
    // Forgets any half-done gesture.
    virtual void reset() = 0;
};
