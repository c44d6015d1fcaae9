#pragma once
// IScenePointer: where the charts and diagrams read the pointer's global position, the mouse
// buttons held and the keyboard modifiers when an event does not carry them (drag feedback drawn
// after the view scrolled, auto-scrolling, Ctrl-panning). The system pointer (QCursor and
// QGuiApplication) is used unless another one is installed; headless tests install a scripted
// pointer and then send their mouse events, so a scene sees the same state it would see under a
// real pointer.

#include <QPoint>
#include <Qt>

class IScenePointer {
public:
    virtual ~IScenePointer() = default;
    virtual QPoint globalPos() const = 0;
    virtual Qt::MouseButtons buttons() const = 0;
    virtual Qt::KeyboardModifiers modifiers() const = 0;
};

// The pointer in use.
IScenePointer &scenePointer();
// Installs a pointer (not owned; null restores the system pointer) and returns the one it
// replaces (null for the system pointer).
IScenePointer *setScenePointer(IScenePointer *pointer);
