#pragma once
// The cursors of the Gantt mouse actions. CCursorsStorage keeps the cursors of one shape type;
// one storage per shape type lives while anyone holds a reference (CKvtRefsSingleton), and the
// Gantt chart fills its storage from the pictures under ":/GUI/Cursors/" on first use.

#include "storage/Singleton.h"

#include <QCursor>
#include <QMap>
#include <QWidget>

#include <memory>

// The Gantt cursor shapes; 0 is the arrow and is never stored.
enum cursorShape : int {
    GanttArrowCursor = 0,
    GanttNewTaskCursor = 1,       // ":/GUI/Cursors/NewRight.png"
    GanttSplitCursor = 2,         // ":/GUI/Cursors/Split.png"
    GanttMoveCursor = 3,          // Qt's size-all cursor
    GanttMilestoneCursor = 4,     // ":/GUI/Cursors/MoveLeftRight.png"
    GanttProgressCursor = 5,      // ":/GUI/Cursors/ProgressRight.png"
    GanttResizeCursor = 6,        // ":/GUI/Cursors/MoveRight.png"
    GanttLinkCursor = 7,          // ":/GUI/Cursors/Link.png"
};

template <class Shape>
class CCursorsStorage {
public:
    virtual ~CCursorsStorage() = default;

    QMap<Shape, QCursor> &cursors() { return m_cursors; }
    // The cursor of a shape; the arrow for a shape not stored.
    QCursor cursor(Shape shape) const { return m_cursors.value(shape, QCursor()); }
    // Puts the shape's cursor on the widget unless it already shows it; nothing for null.
    void applyCursor(Shape shape, QWidget *widget) const {
        if (!widget)
            return;
        const QCursor wanted = cursor(shape);
        if (widget->cursor() != wanted)
            widget->setCursor(wanted);
    }

private:
    QMap<Shape, QCursor> m_cursors;  // shape -> cursor
};

using CGanttCursorsStorage = CCursorsStorage<cursorShape>;
// One reference to the process-wide Gantt cursor storage.
using GanttCursorsRef = std::shared_ptr<CGanttCursorsStorage>;

// Takes a reference to the storage and fills it with shapes 1 to 7 when it is empty.
GanttCursorsRef acquireGanttCursors();
// Shows the arrow on the active window, then drops the reference (the storage goes with the last
// one); the reference is null afterwards.
void releaseGanttCursors(GanttCursorsRef &ref);
