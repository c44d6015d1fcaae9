/*
 * Turns mouse, wheel and key input on the calendar into selections and task edits. A press runs
 * hitTest, keeps the zone in m_dragMode for the whole drag and shows the overlay; moves update the
 * pointer and the link target; the release ends the drag and releaseDrag carries out the edit.
 * Events reach these handlers from the view itself or through the overlay's signals, so both must
 * use the same coordinates. Selection is kept twice, in the model's flags and in
 * m_selectedTaskIds, and the gesture code changes the two together.
 */
#include "views/calendar/CalendarTableView.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "ui/SignalsUnBlock.h"
#include "views/calendar/CalendarDayLanes.h"
#include "views/calendar/CalendarModel.h"
#include "views/calendar/CalendarPointer.h"
#include "views/calendar/RenderArea.h"
#include "views/framework/TaskDialogLauncher.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// Gives null for an invalid id, a missing project and a lookup that throws alike, so callers have
// one case to test.
ITask *taskOf(IDocument *document, DBOID id) {
    IProject *project = document ? document->GetProject() : nullptr;
    if (!project || !isValid(id))
        return nullptr;
    try {
        return project->GetTask(id);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// Runs an edit; a refusal of the model or engine is shown instead of leaving the event handler.
template <class Edit>
void showingRefusals(Edit &&edit) {
    try {
        edit();
    } catch (const std::exception &error) {
        // toStdString writes UTF-8, so the translated text thrown in releaseDrag is read back
        // correctly here.
        showWarningMessage(QString::fromUtf8(error.what()));
    }
}

QCursor imageCursor(const char *path) {
    const QPixmap picture{QString::fromLatin1(path)};
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    // The hot spot is the middle of the picture. A picture that cannot be loaded falls back to the
    // arrow.
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

}  // namespace

CCalendarTableView::CCalendarTableView(QWidget *parent) : QTableView(parent) {
    horizontalHeader()->setMinimumSectionSize(84);
    verticalHeader()->setMinimumSectionSize(84);
    setShowGrid(false);
    // Without tracking, Qt sends moves only while a button is held, and the hover cursors and tool
    // tips in moveTo would not follow the pointer.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    setMidLineWidth(0);
    // The overlay is a child of the view and not of the viewport, which is why it has to be offset
    // by the headers later on.
    m_overlay = new RenderArea(this);
    m_overlay->hide();
    m_overlay->resize(size());
    // While it is shown the overlay lies over the cells, so the input it receives is handed to the
    // same handlers the view uses.
    connect(m_overlay, &RenderArea::mousePress, this, &CCalendarTableView::mousePress);
    connect(m_overlay, &RenderArea::mouseRelease, this, &CCalendarTableView::mouseRelease);
    connect(m_overlay, &RenderArea::mouseMove, this, &CCalendarTableView::mouseMove);
    connect(m_overlay, &RenderArea::wheel, this, &CCalendarTableView::wheel);
    connect(m_overlay, &RenderArea::keyPress, this, &CCalendarTableView::keyPress);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &CCalendarTableView::RowResized);
}

// The overlay holds its own document pointer, which has to change together with the view's.
void CCalendarTableView::setDocument(IDocument *document) {
    m_document = document;
    m_overlay->document = document;
}

CCalendarModel *CCalendarTableView::calendarModel() const { return qobject_cast<CCalendarModel *>(model()); }

QSize CCalendarTableView::minimumSizeHint() const { return QAbstractScrollArea::minimumSizeHint(); }

// The tests go from general to specific, and their order decides overlaps: outside the cells, date
// strip, hidden lanes, empty space, top edge of a bar, end of a bar, and the rest of the bar as
// the link zone.
CCalendarTableView::Hit CCalendarTableView::hitTest(int x, int y) const {
    Hit hit;
    CCalendarModel *calendar = calendarModel();
    const int row = rowAt(y);
    const int column = columnAt(x);
    if (!calendar || row < 0 || column < 0) {
        hit.zone = ZoneDateStrip;
        return hit;
    }
    const int inRow = y - rowViewportPosition(row);
    if (inRow <= 20) {
        hit.zone = ZoneDateStrip;
        return hit;
    }
    // The strip takes the first 20 pixels and each lane 20 more, so 65 pixels into the row is
    // level 45 / 20 = 2.
    const int level = (inRow - 20) / 20;
    const QDate day = calendar->dateAt(row, column);
    const int highest = calendar->highestLevelOn(day);
    const int shown = calendarShownLevels(rowHeight(row), highest);
    if (shown <= highest && level >= shown) {
        // The lanes the day has no room for: its "+N more" mark, which starts no drag.
        hit.zone = ZoneDateStrip;
        return hit;
    }
    hit.task = calendar->taskAt(row, column, x, level);
    if (!isValid(hit.task)) {
        hit.zone = ZoneAdd;
        return hit;
    }
    hit.level = level;
    // The top pixels of the lane move the task: on level 2 these are 60 to 63. This comes before
    // the resize test, so the upper corner at the bar's end moves too.
    if (20 * level + 20 <= inRow && inRow <= 20 * level + 23) {
        hit.zone = ZoneMove;
        return hit;
    }
    ITask *task = taskOf(m_document, hit.task);
    const int end = calendar->finishDayBarEnd(hit.task);
    // Only the finish day has the resize edge, less than 2 pixels from the recorded end. A bar
    // crossing into another cell cannot be resized there.
    if (task && calendar->dateAt(row, column) == task->GetFinish().date() && end - 2 < x && x < end + 2) {
        hit.zone = ZoneResize;
        return hit;
    }
    hit.zone = ZoneLink;
    return hit;
}

QList<DBOID> CCalendarTableView::hiddenTasksAt(const QPoint &point) const {
    QList<DBOID> hidden;
    CCalendarModel *calendar = calendarModel();
    const int row = rowAt(point.y());
    const int column = columnAt(point.x());
    if (!calendar || row < 0 || column < 0)
        return hidden;
    const int inRow = point.y() - rowViewportPosition(row);
    const QDate day = calendar->dateAt(row, column);
    const int shown = calendarShownLevels(rowHeight(row), calendar->highestLevelOn(day));
    // A point above the first lane that is not shown belongs to the visible bars and reports
    // nothing.
    if (inRow < calendarBarTop(shown) - 3)
        return hidden;
    for (const DBOID &id : calendar->tasksOn(day))
        if (calendar->taskLevel(id) >= shown)
            hidden.append(id);
    return hidden;
}

QString CCalendarTableView::hiddenTasksText(const QPoint &point) const {
    const QList<DBOID> hidden = hiddenTasksAt(point);
    if (hidden.isEmpty())
        return {};
    QStringList lines;
    lines << tr("%n more task(s) on this day:", "", int(hidden.size()));
    const int listed = 12;
    // At most 12 tasks are named: 15 hidden ones give a heading with 15, 12 lines and an ellipsis.
    // An id that no longer resolves is counted but not named.
    for (const DBOID &id : hidden.mid(0, listed))
        if (ITask *task = taskOf(m_document, id))
            lines << tr("ID %1: %2").arg(task->GetNumber()).arg(task->GetName());
    if (hidden.size() > listed)
        lines << QStringLiteral("…");
    lines << tr("Go To (Ctrl+G) with a task's ID shows the task in its week.");
    return lines.join(QLatin1Char('\n'));
}

// Hands out the task that the last move or resize left behind, and only once: the next call
// returns the invalid id.
DBOID CCalendarTableView::takeTaskToShow() {
    const DBOID id = m_taskToShow;
    m_taskToShow = INVALID_DBOID;
    return id;
}

// --- Qt handlers ----------------------------------------------------------------------------------------

void CCalendarTableView::mousePressEvent(QMouseEvent *event) {
    // While updates are locked the base class takes the event, so no gesture begins from here. The
    // release, move, wheel and key handlers branch the same way.
    if (isUpdatesLocked())
        QTableView::mousePressEvent(event);
    else
        mousePress(event);
}

void CCalendarTableView::mouseReleaseEvent(QMouseEvent *event) {
    if (isUpdatesLocked())
        QTableView::mouseReleaseEvent(event);
    else
        mouseRelease(event);
}

void CCalendarTableView::mouseMoveEvent(QMouseEvent *event) {
    if (isUpdatesLocked())
        QTableView::mouseMoveEvent(event);
    else
        mouseMove(event);
}

void CCalendarTableView::wheelEvent(QWheelEvent *event) {
    if (isUpdatesLocked())
        QTableView::wheelEvent(event);
    else
        wheel(event);
}

void CCalendarTableView::keyPressEvent(QKeyEvent *event) {
    if (isUpdatesLocked())
        QTableView::keyPressEvent(event);
    else
        keyPress(event);
}

void CCalendarTableView::mouseDoubleClickEvent(QMouseEvent *event) {
    const Hit hit = hitTest(event->position().toPoint().x(), event->position().toPoint().y());
    // m_pressedTask comes from the press that preceded the double click. If the release of that
    // press edited the task, the field was cleared and no dialog opens.
    if (!isValid(hit.task) || !isValid(m_pressedTask))
        return;
    ITask *task = taskOf(m_document, m_pressedTask);
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    if (!task || !launcher || !launcher->hasTaskInformation())
        return;
    showingRefusals([&] { launcher->runTaskInformation(m_document, task->GetNumber(), this, false); });
    // The dialog may have changed dates or levels, so the lists are rebuilt whatever its outcome.
    // This also drops the selection and returns to the earliest task's week.
    if (CCalendarModel *calendar = calendarModel())
        calendar->OnShowSummaryTask();
}

void CCalendarTableView::moveEvent(QMoveEvent *event) {
    QTableView::moveEvent(event);
    m_overlay->move(verticalHeader()->width(), horizontalHeader()->height());
}

void CCalendarTableView::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    // Placed exactly over the viewport, the overlay's points equal viewport points, which the hit
    // tests rely on. A hidden header takes no room.
    m_overlay->move(verticalHeader()->isVisible() ? verticalHeader()->width() : 0,
                    horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0);
    m_overlay->resize(viewport()->size());
    // A quarter of the height makes the four weeks fill the view: 600 gives rows of 150, while 300
    // would give 75 and is raised to 84.
    const int height = std::max(84, event->size().height() / 4);
    setVerticalScrollMode(ScrollPerItem);
    verticalHeader()->setMinimumSectionSize(height);
    setRowsTo(height);
}

// Dragging the border of one row gives all rows that height, so the weeks stay equal.
void CCalendarTableView::RowResized(int, int, int newSize) { setRowsTo(newSize); }

void CCalendarTableView::setRowsTo(int height) {
    if (!model())
        return;
    // Each setRowHeight would otherwise emit sectionResized, which leads back here through
    // RowResized.
    const QSignalBlocker block(verticalHeader());
    for (int row = 0; row < model()->rowCount(); ++row)
        if (rowHeight(row) != height)
            setRowHeight(row, height);
    // New row heights can bring a scroll bar in or out and so change the viewport's size.
    m_overlay->resize(viewport()->size());
}

// --- gestures -------------------------------------------------------------------------------------------

void CCalendarTableView::mousePress(QMouseEvent *event) {
    showingRefusals([&] { pressAt(event); });
}

void CCalendarTableView::pressAt(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractItemView::mousePressEvent(event);
        return;
    }
    CCalendarModel *calendar = calendarModel();
    if (!calendar)
        return;
    const QPoint at = event->position().toPoint();
    // Only Ctrl alone extends the selection. Any other combination, Ctrl+Shift included, starts it
    // afresh.
    if (event->modifiers() != Qt::ControlModifier) {
        calendar->clearTaskSelection();
        m_selectedTaskIds.clear();
    }
    calendar->selectedDay = calendarDateAt(this, at.x(), at.y());
    const Hit hit = hitTest(at.x(), at.y());
    // A press on the strip selects just the day. No overlay is shown, and this mode also stands
    // for no drag in progress, which keyPress checks.
    if (hit.zone == ZoneDateStrip) {
        m_dragMode = ZoneDateStrip;
        m_pressedTask = INVALID_DBOID;
        m_overlay->mode = RenderArea::None;
        viewport()->update();
        emit OnUpdateSelectedTasks();
        return;
    }
    if (isValid(hit.task)) {
        // A Ctrl press toggles the task. Without Ctrl the list was emptied above, so the task
        // always ends up selected.
        if (!m_selectedTaskIds.contains(hit.task)) {
            calendar->setTaskSelected(hit.task, true);
            m_selectedTaskIds.append(hit.task);
        } else {
            calendar->setTaskSelected(hit.task, false);
            m_selectedTaskIds.removeAll(hit.task);
        }
    }
    m_dragMode = hit.zone;
    m_pressedTask = hit.task;
    m_overlay->mode = hit.zone;
    // A point outside the viewport until the first move arrives.
    m_overlay->pointer = QPoint(-1, -1);
    if (hit.zone == ZoneAdd) {
        m_overlay->pressed = true;
        m_overlay->pressPoint = at;
        // The moment is taken at the press, because Ctrl and the wheel can bring other weeks under
        // the same point during the drag.
        m_overlay->m_startTime = calendarDateTimeAt(this, at, nullptr, CalendarStartEdge);
        m_overlay->sourceTask = INVALID_DBOID;
        m_overlay->targetTask = INVALID_DBOID;
    } else {
        // Source and target start out equal, so there is no second task to link yet.
        m_overlay->sourceTask = m_pressedTask;
        m_overlay->targetTask = m_pressedTask;
    }
    m_overlay->resize(viewport()->size());
    m_overlay->show();
    viewport()->update();
    emit OnUpdateSelectedTasks();
}

void CCalendarTableView::followPointer(const QPoint &position) {
    CCalendarModel *calendar = calendarModel();
    const Hit hit = hitTest(position.x(), position.y());
    m_overlay->pointer = position;
    m_overlay->targetTask = hit.task;
    if (m_dragMode == ZoneLink && calendar) {
        setCursor(imageCursor(":/GUI/Cursors/Link.png"));
        // The previous target loses its highlight before the next one gets it. The pressed task is
        // left out, since its selection belongs to the press.
        if (isValid(m_linkTarget) && m_linkTarget != m_pressedTask) {
            calendar->setTaskSelected(m_linkTarget, false);
            m_selectedTaskIds.removeAll(m_linkTarget);
        }
        // Over empty space this becomes the invalid id, so that nothing stays highlighted as a
        // target.
        m_linkTarget = hit.task;
        if (isValid(m_linkTarget)) {
            calendar->setTaskSelected(m_linkTarget, true);
            if (!m_selectedTaskIds.contains(m_linkTarget))
                m_selectedTaskIds.append(m_linkTarget);
        }
        viewport()->update();
    }
    m_overlay->update();
}

void CCalendarTableView::mouseMove(QMouseEvent *event) {
    showingRefusals([&] { moveTo(event); });
}

void CCalendarTableView::moveTo(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    const Hit hit = hitTest(at.x(), at.y());
    ITask *task = taskOf(m_document, hit.task);
    // A task name is shown as it is, never read as markup.
    QString name = task ? task->GetName() : QString();
    if (!task)
        name = hiddenTasksText(at);
    // Only text that Qt would take for rich text is escaped and wrapped. Escaping plain text would
    // show "A & B" as "A &amp; B".
    setToolTip(Qt::mightBeRichText(name) ? QStringLiteral("<qt>%1</qt>").arg(name.toHtmlEscaped()) : name);
    // During a drag the cursor belongs to the gesture, so the hover cursors below are skipped.
    if (event->buttons() & Qt::LeftButton) {
        followPointer(at);
        return;
    }
    switch (hit.zone) {
    case ZoneAdd:
        setCursor(imageCursor(":/GUI/Cursors/NewRight.png"));
        break;
    case ZoneMove:
        setCursor(Qt::SizeAllCursor);
        break;
    case ZoneResize:
        setCursor(imageCursor(":/GUI/Cursors/MoveLeftRight.png"));
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void CCalendarTableView::mouseRelease(QMouseEvent *event) {
    CCalendarModel *calendar = calendarModel();
    // The highlight of a link target was only a preview and is removed before the edit, also when
    // the drag is then dropped.
    if (calendar && m_linkTarget != m_pressedTask) {
        if (isValid(m_linkTarget)) {
            calendar->setTaskSelected(m_linkTarget, false);
            m_selectedTaskIds.removeAll(m_linkTarget);
        }
        m_linkTarget = INVALID_DBOID;
    }
    m_overlay->mode = RenderArea::None;
    m_overlay->hide();
    setCursor(Qt::ArrowCursor);
    const QPoint at = event->position().toPoint();
    // A release on or beyond the view's border cancels the gesture without an edit, as does one
    // that began on the date strip.
    if (at.x() <= 0 || at.y() <= 0 || at.x() >= width() - 1 || at.y() >= height() - 1 || m_dragMode == ZoneDateStrip)
        return;
    // The mode is copied and reset first, so the drag is already over if the edit calls back into
    // the view.
    const int mode = m_dragMode;
    m_dragMode = ZoneDateStrip;
    showingRefusals([&] { releaseDrag(at, mode); });
}

void CCalendarTableView::releaseDrag(const QPoint &at, int mode) {
    const Hit hit = hitTest(at.x(), at.y());
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (!engine)
        return;
    switch (mode) {
    case ZoneAdd: {
        // The drag must also end on empty space; ending it on a bar or a date strip adds nothing.
        if (hit.zone != ZoneAdd)
            return;
        const QDateTime start = truncateToHour(m_overlay->startTime());
        const QDateTime end = truncateToHour(calendarDateTimeAt(this, at, nullptr, CalendarFinishEdge));
        // Both ends are cut to the hour, so a drag from 9:10 to 9:50 has no length and adds
        // nothing, and neither does a backward one.
        if (!start.isValid() || !end.isValid() || !(start < end))
            return;
        // The guard lives until the case is left, so adding the task and setting its duration and
        // start form one undo step.
        CUndoStackMacroGuard macro(m_document->GetUndoStack(), tr("Add task"));
        ITask *task = engine->addTask(-1);
        if (!task)
            return;
        ICalendar *calendar = task->GetCalendar();
        if (!calendar && m_document->GetProject())
            calendar = m_document->GetProject()->GetProjectCalendar();
        // With a calendar only working time counts, so a drag across a night leaves the night out.
        // Without one it is the elapsed seconds.
        const Duration duration = calendar ? calendar->workTimeBetween(start, end) : Duration(start.secsTo(end));
        task->SetDuration(duration, true);
        task->SetStart(start);
        return;
    }
    case ZoneLink: {
        if (hit.zone != ZoneLink)
            return;
        ITask *pressed = taskOf(m_document, m_pressedTask);
        if (pressed && isValid(hit.task) && hit.task != m_pressedTask) {
            // The pressed task is the predecessor and the one under the release its successor,
            // which starts when the first finishes, with no lag.
            TaskLink link(m_pressedTask, hit.task);
            link.LinkType = TaskLink::FinishToStart;
            link.Lag = 0;
            // Cleared before the call, so it is cleared even if the link is refused with an
            // exception.
            m_pressedTask = INVALID_DBOID;
            pressed->AddSuccessors({link});
        }
        return;
    }
    case ZoneMove: {
        ITask *task = taskOf(m_document, m_pressedTask);
        if (!task)
            return;
        // A linked task's start is the plan's to give: the refusal says so instead of nothing.
        if (task->HasPredecessorsInHierarchy() && calendarDateAt(this, at.x(), at.y()) != task->GetStart().date())
            throw std::logic_error(
                tr("The start of this task follows its predecessors. To move it, change or remove its links.")
                    .toStdString());
        const QDateTime start = calendarMoveStart(this, at, task);
        if (start.isValid() && start != task->GetStart()) {
            m_pressedTask = INVALID_DBOID;
            const DBOID moved = task->GetID();
            task->SetStart(start);
            // Set after SetStart, so a refused move does not ask for the task to be shown.
            m_taskToShow = moved;
        }
        return;
    }
    case ZoneResize: {
        ITask *task = taskOf(m_document, m_pressedTask);
        if (!task)
            return;
        const QDateTime to = truncateToHour(calendarDateTimeAt(this, at, task, CalendarFinishEdge));
        const QDateTime finish = task->GetFinish();
        const QDateTime start = task->GetStart();
        if (!to.isValid())
            return;
        const DBOID resized = task->GetID();
        // The earlier moment is passed first in both calls. For a task from 9:00 to 17:00, a
        // release at 19:00 passes 17:00 to 19:00 and one at 14:00 passes 14:00 to 17:00. Before
        // the start nothing is changed.
        if (finish < to) {
            m_pressedTask = INVALID_DBOID;
            task->ResizeTask(finish, to, ETimePhaseType(2));
        } else if (to < start) {
            return;
        } else {
            m_pressedTask = INVALID_DBOID;
            task->ResizeTask(to, finish, ETimePhaseType(3));
        }
        m_taskToShow = resized;
        return;
    }
    default:
        return;
    }
}

void CCalendarTableView::wheel(QWheelEvent *event) {
    showingRefusals([&] { wheelBy(event); });
}

void CCalendarTableView::wheelBy(QWheelEvent *event) {
    CCalendarModel *calendar = calendarModel();
    if (!(event->modifiers() & Qt::ControlModifier) || !calendar) {
        QTableView::wheelEvent(event);
        return;
    }
    // One usual wheel notch is 120, positive away from the user: 120 goes one week back, -240 two
    // weeks on. A smaller turn divides to 0 and keeps the weeks.
    const int weeks = event->angleDelta().y() / -120;
    calendar->setStartDate(calendar->startDate().addDays(qint64(weeks) * 7));
    // setStartDate sends no signal, so the new weeks are announced here.
    emit calendar->layoutChanged();
    // With a drag in progress another cell now lies under the resting pointer, so the target is
    // worked out again.
    if (event->buttons() & Qt::LeftButton)
        followPointer(event->position().toPoint());
    m_overlay->update();
    event->accept();
}

void CCalendarTableView::keyPress(QKeyEvent *event) {
    // Delete works only between gestures, so a task cannot vanish in the middle of its own drag.
    if (event->key() != Qt::Key_Delete || m_dragMode != ZoneDateStrip)
        return;
    showingRefusals([&] { deleteSelectedTasks(); });
}

void CCalendarTableView::deleteSelectedTasks() {
    CCalendarModel *calendar = calendarModel();
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (!calendar || !engine)
        return;
    QList<DBOID> ids;
    // The ids are copied before the loop, so the deletions do not depend on the model's map while
    // it may change.
    calendar->selectedTasks(ids);
    if (ids.isEmpty())
        return;
    m_pressedTask = INVALID_DBOID;
    // The engine interface need not be a QObject. If the cast gives null, nothing is blocked, but
    // the tasks are still deleted and the change announced.
    auto *signalling = dynamic_cast<QObject *>(engine);
    // However the loop ends (a refusal included), the engine's signals come back and the change is
    // announced once, so that no view stays stale.
    struct Announce : CSignalsUnBlock {
        Announce(QObject *object, IScheduleEngine *engine) : CSignalsUnBlock(object), engine(engine) {}
        ~Announce() override {
            // Unblocking has to come first, or the announcement itself would be swallowed.
            unblock();
            try {
                engine->markProjectModified(false);
            } catch (...) {
            }
        }
        IScheduleEngine *engine;
    } guard(signalling, engine);
    // Blocked only once the guard exists, so there is no way out that leaves the engine silent.
    if (signalling)
        signalling->blockSignals(true);
    for (const DBOID &id : ids) {
        // A deleted summary task took its children with it.
        if (!taskOf(m_document, id))
            continue;
        engine->deleteTask(id, false);
    }
}
