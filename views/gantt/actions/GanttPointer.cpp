/*
 * Single access point for the pointer's position, buttons and modifier keys, read from Qt unless
 * another source is installed.
 */
#include "views/gantt/actions/GanttPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
class CGanttSystemPointer : public IGanttPointer {
public:
    QPoint globalPos() const override { return QCursor::pos(); }
    Qt::MouseButtons buttons() const override { return QGuiApplication::mouseButtons(); }
    Qt::KeyboardModifiers modifiers() const override { return QGuiApplication::keyboardModifiers(); }
};

CGanttSystemPointer ganttSystemPointer;
IGanttPointer *ganttInstalledPointer = nullptr;
}  // namespace

IGanttPointer &ganttPointer() { return ganttInstalledPointer ? *ganttInstalledPointer : ganttSystemPointer; }

// Returns the former source so that a caller can put it back; null selects the Qt one again.
// Neither is deleted here.
IGanttPointer *setGanttPointer(IGanttPointer *pointer) {
    IGanttPointer *previous = ganttInstalledPointer;
    ganttInstalledPointer = pointer;
    return previous;
}
