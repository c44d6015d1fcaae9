/*
 * Fills the shared cursor map for its first holder and puts the arrow back when a holder lets go.
 */
#include "views/gantt/actions/GanttCursors.h"

#include <QApplication>
#include <QPixmap>

namespace {
// A hot spot of -1, -1 makes Qt use the centre of the picture.
QCursor ganttPictureCursor(const char *path) { return QCursor(QPixmap(QString::fromLatin1(path)), -1, -1); }
}  // namespace

GanttCursorsRef acquireGanttCursors() {
    GanttCursorsRef ref = CKvtRefsSingleton<CGanttCursorsStorage>::instance();
    QMap<cursorShape, QCursor> &cursors = ref->cursors();
    // A later holder finds the map filled and loads no pictures.
    if (cursors.isEmpty()) {
        cursors.insert(GanttNewTaskCursor, ganttPictureCursor(":/GUI/Cursors/NewRight.png"));
        cursors.insert(GanttSplitCursor, ganttPictureCursor(":/GUI/Cursors/Split.png"));
        cursors.insert(GanttMoveCursor, QCursor(Qt::SizeAllCursor));
        cursors.insert(GanttMilestoneCursor, ganttPictureCursor(":/GUI/Cursors/MoveLeftRight.png"));
        cursors.insert(GanttProgressCursor, ganttPictureCursor(":/GUI/Cursors/ProgressRight.png"));
        cursors.insert(GanttResizeCursor, ganttPictureCursor(":/GUI/Cursors/MoveRight.png"));
        cursors.insert(GanttLinkCursor, ganttPictureCursor(":/GUI/Cursors/Link.png"));
    }
    return ref;
}

void releaseGanttCursors(GanttCursorsRef &ref) {
    if (!ref)
        return;
    // This must come before the reset, which empties ref. The arrow is not in the map, so the
    // default QCursor stands in.
    if (QWidget *window = QApplication::activeWindow())
        ref->applyCursor(GanttArrowCursor, window);
    ref.reset();
}
