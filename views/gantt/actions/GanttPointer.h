#pragma once
// IGanttPointer: where the Gantt mouse actions read the pointer's global position, the mouse
// buttons held and the keyboard modifiers. The system pointer (QCursor and QGuiApplication) is
// used unless another one is installed; headless tests install a scripted pointer and then send
// their mouse events, so an action sees the same state it would see under a real pointer.

#include <QPoint>
#include <Qt>

class IGanttPointer {
public:
    virtual ~IGanttPointer() = default;
    virtual QPoint globalPos() const = 0;
    virtual Qt::MouseButtons buttons() const = 0;
    virtual Qt::KeyboardModifiers modifiers() const = 0;
};

// The pointer in use.
IGanttPointer &ganttPointer();
// Installs a pointer (not owned; null restores the system pointer) and returns the one it
// replaces (null for the system pointer).
IGanttPointer *setGanttPointer(IGanttPointer *pointer);
