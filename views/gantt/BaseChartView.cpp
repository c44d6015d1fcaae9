/*
 * Gives the time-scaled charts their zooming, scrolling, bar styles and refreshing. The scene
 * turns dates into x positions and back, and m_zoomIndex is the chosen entry of m_zoomLevels: code
 * that changes it calls onZoomLevelChanged, lets pending events run so that the scroll bar takes
 * the new width, and then scrolls. Project changes come in through onProjectChanged, which picks
 * the refresh by the tables that changed. While the view is hidden, rebuilds and content updates
 * only set a flag, and showEvent catches up.
 */
#include "views/gantt/BaseChartView.h"
#include "views/gantt/ScheduleDependants.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngine.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/GlobalConfig.h"
#include "views/framework/TaskCellChanges.h"
#include "views/framework/ViewStream.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/GanttTaskTextItem.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTimeZone>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
const QString kShowScrollBars = QStringLiteral("@show_scroll_bars");

QDateTime atMidnight(const QDate &date) { return QDateTime(date, QTime(0, 0), Qt::UTC); }
}  // namespace

CBaseChartView::CBaseChartView(QWidget *parent)
    : QGraphicsView(parent),
      m_zoomLevels(defaultTimeScaleLevels()),
      m_chartStyle(std::make_unique<CGanttChartRenderInfo>()),
      m_taskBarStyles(std::make_unique<TaskBarStyleTable>()) {
    // No anchor: Qt must not move the contents by itself on a resize or a transformation, since
    // the zoom methods place the scroll bar themselves.
    setResizeAnchor(QGraphicsView::NoAnchor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setCacheMode(QGraphicsView::CacheNone);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // The slot is given as text, so renaming onShowHideScrollBars or changing its parameter still
    // compiles but breaks the connection.
    CConfigPropertyFilter *filter = ConnectGlobalConfigProperties(this, SLOT(onShowHideScrollBars(QVariant)));
    filter->AddProperty(kShowScrollBars);
    // actionTriggered also comes when the bar is already at its end, where valueChanged stays
    // silent; growing the scene past its edge depends on that.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            &CBaseChartView::myHorizontalScrollBarActionTriggered);
    setAttribute(Qt::WA_MouseTracking);
}

CBaseChartView::~CBaseChartView() = default;

// --- settings ---------------------------------------------------------------------------------

void CBaseChartView::applyScrollBarSettings() {
    const bool shown = CGlobalConfig::instance().GetProperty(kShowScrollBars, true).toBool();
    setHorizontalScrollBarShown(shown);
    setVerticalScrollBarShown(shown);
}

void CBaseChartView::onShowHideScrollBars(const QVariant &value) {
    setHorizontalScrollBarShown(value.toBool());
    setVerticalScrollBarShown(value.toBool());
}

void CBaseChartView::setHorizontalScrollBarShown(bool shown) {
    setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void CBaseChartView::setVerticalScrollBarShown(bool shown) {
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void CBaseChartView::setTimeScaleHeight(int height) {
    if (height == m_timeScaleHeight)
        return;
    m_timeScaleHeight = height;
    viewport()->update();
}

const QPen &CBaseChartView::currentTimePen() const {
    static const QPen pen(QBrush(Qt::blue), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

// --- bar styles -------------------------------------------------------------------------------

CGanttBarRenderInfo_X16 *CBaseChartView::getRenderInfo(const DBOID &taskId, bool *isDefault) {
    // An invalid identifier gives null and leaves isDefault untouched. For a task without its own
    // style the result is the shared default: a change made through that pointer shows on every
    // such task, so getOrCreateRenderInfo is the way to edit one.
    if (!isValid(taskId))
        return nullptr;
    const auto found = m_taskBarStyles->styles.find(taskId.value());
    const bool useDefault = found == m_taskBarStyles->styles.end();
    if (isDefault)
        *isDefault = useDefault;
    return useDefault ? &m_taskBarStyles->defaultStyles : found->second.get();
}

CGanttBarRenderInfo_X16 *CBaseChartView::getOrCreateRenderInfo(const DBOID &taskId) {
    if (!isValid(taskId))
        return nullptr;
    // operator[] adds an empty entry for a task met the first time, and it is filled at once with
    // a clone of the defaults. Later changes to the defaults do not reach it.
    auto &entry = m_taskBarStyles->styles[taskId.value()];
    if (!entry)
        entry.reset(m_taskBarStyles->defaultStyles.clone());
    return entry.get();
}

void CBaseChartView::removeRenderInfo(const DBOID &taskId) { m_taskBarStyles->styles.erase(taskId.value()); }

void CBaseChartView::saveTaskBarStyles(const QUuid &viewId) {
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (viewId.isNull() || m_taskBarStyles->styles.empty() || !engine)
        return;
    QList<DBOID> ids;
    collectTaskIds(ids);
    for (const DBOID &id : std::as_const(ids)) {
        const auto found = m_taskBarStyles->styles.find(id.value());
        if (found == m_taskBarStyles->styles.end())
            continue;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The version is set before writing, and loadTaskBarStyles makes the same call before
        // reading, so that both ends agree on the format of the bytes.
        setViewStreamVersion(out);
        found->second->write(out);
        engine->setTaskViewSettings(id, viewId, bytes);
    }
}

void CBaseChartView::loadTaskBarStyles(const QUuid &viewId) {
    m_taskBarStyles->styles.clear();
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (viewId.isNull() || !engine)
        return;
    QList<DBOID> ids;
    collectTaskIds(ids);
    // Shared by both ways of loading below. Empty bytes make no entry, so such a task keeps
    // following the defaults.
    const auto read = [this](const DBOID &id, const QByteArray &bytes) {
        if (bytes.isEmpty())
            return;
        QDataStream in(bytes);
        setViewStreamVersion(in);
        getOrCreateRenderInfo(id)->read(in);
    };
    // The document's own engine keeps the styles in one column of the task attributes: one query
    // reads the few tasks that have any (a query per task costs seconds in a large plan).
    const QString column = CScheduleEngine::taskViewSettingsColumn(viewId);
    ISqlStorage *storage = m_document->GetStorage();
    // The single query applies only when the engine is a CScheduleEngine and both the storage and
    // the view's column are there; otherwise the engine is asked task by task below.
    if (dynamic_cast<CScheduleEngine *>(engine) && storage && !column.isEmpty()) {
        QSet<qint64> wanted;
        wanted.reserve(ids.size());
        for (const DBOID &id : std::as_const(ids))
            wanted.insert(id.value());
        // The column name comes from the fixed table of views, never from input.
        CSqlQueryPtr query = storage->GetQuery(
            QStringLiteral("SELECT Task_ID, %1 FROM Tasks_Attributes WHERE %1 IS NOT NULL;").arg(column));
        query->execute();
        while (query->next()) {
            const qint64 task = query->value(0).toLongLong();
            if (wanted.contains(task))
                read(DBOID(int(task)), query->value(1).toByteArray());
        }
        return;
    }
    for (const DBOID &id : std::as_const(ids)) {
        QByteArray bytes;
        engine->getTaskViewSettings(id, viewId, bytes);
        read(id, bytes);
    }
}

// --- zoom and split ---------------------------------------------------------------------------

void CBaseChartView::setZoomLevel(int index) {
    // A larger index means longer periods. Going that way, the date at the left edge is noted in
    // the old scale and scrolled back to; going to a smaller index, the scroll value is not set
    // here.
    if (index == m_zoomIndex)
        return;
    QDateTime anchor;
    if (index > m_zoomIndex && horizontalScrollBar() && m_scene)
        anchor = m_scene->xToDateTime(horizontalScrollBar()->value());
    m_zoomIndex = index;
    if (m_scene)
        m_scene->onZoomLevelChanged();
    // The scroll bar gets its new range in these events; a setValue before them would be clipped
    // to the old one.
    QCoreApplication::processEvents();
    if (m_scene && anchor.isValid())
        horizontalScrollBar()->setValue(int(std::ceil(m_scene->dateTimeToX(anchor))));
}

void CBaseChartView::ZoomOut() {
    setZoomLevel(std::clamp(m_zoomIndex + 1, 0, int(m_zoomLevels.size()) - 1));
    afterZoomOut();
}

void CBaseChartView::ZoomIn() {
    setZoomLevel(std::clamp(m_zoomIndex - 1, 0, int(m_zoomLevels.size()) - 1));
    afterZoomIn();
}

bool CBaseChartView::hasTasks() const {
    IDocument *document = m_scene ? m_scene->getDocument() : nullptr;
    IProject *project = document ? document->GetProject() : nullptr;
    return project && project->GetLastTaskNumber() > 0;
}

bool CBaseChartView::OnZoomIn() { return hasTasks() && !m_zoomLevels.empty() && m_zoomIndex > 0; }

bool CBaseChartView::OnZoomOut() {
    return hasTasks() && !m_zoomLevels.empty() && m_zoomIndex < int(m_zoomLevels.size()) - 1;
}

void CBaseChartView::SplitTask() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (m_scene && project && project->GetLastTaskNumber() >= 1)
        m_scene->setSplitMode(!m_scene->isSplitMode());
}

bool CBaseChartView::OnSplitTask() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    return m_scene && project && project->GetLastTaskNumber() > 0;
}

bool CBaseChartView::IsActiveSplitTask() { return m_scene && m_scene->isSplitMode(); }

void CBaseChartView::OnGoToDate(QDate date) {
    if (m_scene)
        horizontalScrollBar()->setValue(int(m_scene->dateTimeToX(atMidnight(date))));
}

void CBaseChartView::OnGoToDates(QDateTime start, QDateTime finish) {
    if (!m_scene || !start.isValid())
        return;
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    const double left = m_scene->dateTimeToX(start);
    const double right = finish.isValid() ? m_scene->dateTimeToX(finish) : left;
    // Room for the bar's end cap before its start.
    constexpr double kMargin = 12.0;
    // Stays put when the bar and its margin are already in view: with 480 to 900 shown, a task
    // from 500 to 620 passes, as 480 is not above 488 and 620 is not above 900. An invalid finish
    // counts as the start.
    if (shown.left() <= left - kMargin && right <= shown.right())
        return;
    OnGoToDate(start.date());
    const double shownLeft = mapToScene(viewport()->rect()).boundingRect().left();
    // OnGoToDate aims the left edge at the midnight of the start day. A task starting at that
    // midnight, say at x 500, then lacks its margin: 488 is left of 500, so the bar goes back by
    // 12.
    if (left - kMargin < shownLeft)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(std::ceil(shownLeft - (left - kMargin))));
}

void CBaseChartView::wheelEvent(QWheelEvent *event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // Turning the wheel away from the user zooms in (shorter periods), as in the other views.
    const int index = std::clamp(m_zoomIndex - event->angleDelta().y() / 120, 0, int(m_zoomLevels.size()) - 1);
    // A usual wheel notch is 120: +120 at level 3 gives level 2, while a delta of 60 divides to 0
    // and changes nothing. At either end the clamped index stays the same and the scene is left
    // alone.
    if (index != m_zoomIndex) {
        // The date under the pointer stays under it.
        const QPoint at = event->position().toPoint();
        const QDateTime anchor = m_scene ? m_scene->xToDateTime(mapToScene(at).x()) : QDateTime();
        m_zoomIndex = index;
        if (m_scene)
            m_scene->onZoomLevelChanged();
        // The scroll bar takes the scene's new width first.
        QCoreApplication::processEvents();
        if (m_scene && anchor.isValid()) {
            QScrollBar *bar = horizontalScrollBar();
            // How far the date moved from the pointer: now at 900 with the pointer over 700, the
            // shift is 200, and a bar at 400 wants 600. With a maximum of 550 the scene is widened
            // by 50.
            const double shift = m_scene->dateTimeToX(anchor) - mapToScene(at).x();
            const int wanted = bar->value() + int(std::lround(shift));
            // The scene grows where the kept date needs room, as scrolling past its edge does.
            QRectF rect = m_scene->sceneRect();
            if (wanted < bar->minimum())
                rect.setLeft(rect.left() - (bar->minimum() - wanted));
            else if (wanted > bar->maximum())
                rect.setWidth(rect.width() + (wanted - bar->maximum()));
            if (rect != m_scene->sceneRect()) {
                m_scene->applySceneRect(rect);
                QCoreApplication::processEvents();
            }
            // Measured afresh rather than set to wanted, because applying a larger rectangle may
            // have changed the bar's range and position.
            bar->setValue(bar->value() + int(std::lround(m_scene->dateTimeToX(anchor) - mapToScene(at).x())));
        }
    }
    event->accept();
}

void CBaseChartView::myHorizontalScrollBarActionTriggered(int action) {
    if (!m_scene)
        return;
    QScrollBar *bar = horizontalScrollBar();
    const double step = 7 * currentTimeScaleLevel().minorUnitWidth;
    QRectF rect = m_scene->sceneRect();
    // Only single steps, as from the arrows, extend the scene, and only at the very end; page
    // steps and dragging stop there.
    if (action == QAbstractSlider::SliderSingleStepAdd && bar->value() >= bar->maximum()) {
        rect.setWidth(rect.width() + step);
        m_scene->applySceneRect(rect);
        // This emits actionTriggered again, but SliderToMaximum matches neither branch, so the
        // slot does not loop.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    } else if (action == QAbstractSlider::SliderSingleStepSub && bar->value() <= bar->minimum()) {
        rect.setLeft(rect.left() - step);
        m_scene->applySceneRect(rect);
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    }
}

// --- refresh ----------------------------------------------------------------------------------

void CBaseChartView::rebuildOrFlag() {
    // Visible, the scene is rebuilt and painted at once; hidden, the work waits for showEvent, so
    // several changes cost one rebuild.
    if (isVisible() && m_scene) {
        m_scene->modelUpdated();
        m_needsRebuild = false;
        repaint();
    } else if (!isVisible()) {
        m_needsRebuild = true;
    }
}

void CBaseChartView::contentUpdateOrFlag(bool full) {
    if (isVisible() && m_scene) {
        m_scene->updateSceneContent(full);
        m_needsRebuild = false;
        repaint();
    } else if (!isVisible()) {
        (full ? m_needsPhasedUpdate : m_needsContentUpdate) = true;
    }
}

void CBaseChartView::onTaskVisibleChanged(DBOID) { rebuildOrFlag(); }

void CBaseChartView::onCurrentBaseLineChanged() { rebuildOrFlag(); }

QList<qint64> CBaseChartView::withBuiltTasks(const IProject &project, const QList<qint64> &taskIds) {
    // Following every dependant through a large plan costs more than refreshing every task with
    // items (the rows about the view): past that many dependants, those are refreshed instead.
    const QList<qint64> built = m_scene->builtTaskIds();
    const qsizetype limit = std::max<qsizetype>(kDependantsFollowedAtLeast, built.size());
    QList<qint64> all = withScheduleDependants(project, taskIds, limit);
    // With a limit of 300, 301 ids are already too many, and the list is given up for the named
    // tasks plus those with items.
    if (all.size() <= limit)
        return all;
    QSet<qint64> seen(taskIds.cbegin(), taskIds.cend());
    // The named tasks come first and are kept even without items; built ones are added once. Named
    // 7 and 9 with 9 and 12 built give 7, 9, 12.
    all = taskIds;
    for (const qint64 id : built)
        if (!seen.contains(id)) {
            seen.insert(id);
            all.append(id);
        }
    return all;
}

void CBaseChartView::onProjectChanged(const ChangedTablesMap &changes) {
    // Fields of a few tasks changed: their items are made again, the others stay.
    // The pass may have moved tasks the change does not name: successors, summaries, subtasks.
    QList<qint64> taskIds;
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    // The order counts: taskCellChangesOnly fills taskIds before they are used, and a pending
    // rebuild rules the shortcut out because the items are stale. When updateTaskItems returns
    // false, the change falls through to the table checks below.
    if (isVisible() && m_scene && !m_needsRebuild && project && taskCellChangesOnly(changes, taskIds) &&
        m_scene->updateTaskItems(withBuiltTasks(*project, taskIds))) {
        repaint();
        return;
    }
    // An empty map names no table, so it is treated as a change to anything.
    if (changes.isEmpty() || changes.contains(QStringLiteral("Tasks")) || changes.contains(QStringLiteral("Assignments"))) {
        rebuildOrFlag();
        return;
    }
    if (const auto links = changes.constFind(QStringLiteral("Tasks_Linkage")); links != changes.constEnd()) {
        // Only new links can be met by adding items; one changed or deleted link, marked on the
        // table or on a row, needs a rebuild.
        bool changedOrDeleted = (links->bits & (SQL_MODIFICATION_UPDATE | SQL_MODIFICATION_DELETE)) != 0;
        for (const auto &[row, kinds] : links->rows)
            changedOrDeleted = changedOrDeleted || (kinds & (SQL_MODIFICATION_UPDATE | SQL_MODIFICATION_DELETE));
        if (changedOrDeleted) {
            rebuildOrFlag();
            return;
        }
        IProject *project = m_document ? m_document->GetProject() : nullptr;
        if (project && m_scene)
            for (const auto &[row, kinds] : links->rows)
                if (const TaskLink *link = project->GetTaskLink(DBOID(row)))
                    m_scene->addLinkItemFor(link->PredecessorID, link->SuccessorID, link->LinkType);
        if (isVisible() && m_scene) {
            m_scene->updateSceneContent(true);
            m_needsRebuild = false;
            repaint();
        }
        return;
    }
    if (changes.contains(QStringLiteral("Time_Phased")) || changes.contains(QStringLiteral("Calendar_Exceptions"))) {
        contentUpdateOrFlag(true);
        return;
    }
    // One light update serves however many of these tables changed; a table not named in this
    // method leaves the chart alone.
    for (const char *table : {"Work_Weeks", "Day_Calendars", "Projects", "Calendars", "Time_Shifts", "Resources"})
        if (changes.contains(QLatin1String(table))) {
            contentUpdateOrFlag(false);
            return;
        }
}

// Runs the heaviest pending work before the base class handles the event, so that the first paint
// shows current items. A rebuild goes before a full update, and that before a light one.
void CBaseChartView::showEvent(QShowEvent *event) {
    if (m_scene) {
        if (m_needsRebuild) {
            m_scene->modelUpdated();
            m_needsRebuild = false;
        } else if (m_needsPhasedUpdate) {
            m_scene->updateSceneContent(true);
            m_needsPhasedUpdate = false;
        } else if (m_needsContentUpdate) {
            m_scene->updateSceneContent(false);
            m_needsContentUpdate = false;
        }
    }
    QGraphicsView::showEvent(event);
}
