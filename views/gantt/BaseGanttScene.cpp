/*
 * Turns the rows of a task sheet and the dates of a project into chart items: bars, links and
 * baseline marks, placed through the conversions between time and x and between row and y. Only
 * rows about the view get items; ensureRowsBuilt asks for others by running modelUpdated with a
 * requested range, and rebuildItems then clears the scene and builds that window. updateTaskItems
 * is the cheaper path for changes that leave rows and outline as they were. The item list, its
 * place map and the per-task maps of bars and links must change together. One mouse action,
 * tracker or split, is held at a time and is suspended while items are replaced.
 */
#include "views/gantt/BaseGanttScene.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/BaseLine.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "storage/IConfig.h"
#include "ui/ExceptionReport.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "views/framework/ITableView.h"
#include "views/gantt/GanttChartContentPE.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttLinkItem.h"
#include "views/gantt/GanttLinkLayer.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/IGanttSceneAction.h"
#include "views/gantt/actions/GanttSplitAction.h"
#include "views/gantt/actions/GanttTracker.h"
#include "views/sheet/resource/ResourceDragMimeData.h"

#include <QGraphicsSceneDragDropEvent>

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QGraphicsSceneContextMenuEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDefaultRowHeight = 25.0;
constexpr int kDefaultHeaderHeight = 28;
// The task with this id takes a row only when the show_summary_task setting is on, and it is left
// out of the date span.
const DBOID kProjectSummaryId(1);

// One clock for all scenes; while it is empty, now() uses the system time.
CBaseGanttScene::Clock &clockFunction() {
    static CBaseGanttScene::Clock clock;
    return clock;
}

// The same wall-clock value with the UTC spec, so that no time zone takes part in the arithmetic.
QDateTime wallClock(const QDateTime &t) {
    if (!t.isValid() || t.timeSpec() == Qt::UTC)
        return t;
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

// Working seconds between the moments; elapsed seconds without a calendar or when the calendar
// cannot answer.
double workBetween(ICalendar *calendar, const QDateTime &from, const QDateTime &to) {
    // A throwing calendar is handled like a missing one: control falls through to the elapsed
    // seconds.
    if (calendar) {
        try {
            return double(calendar->workTimeBetween(from, to).value());
        } catch (...) {
        }
    }
    return double(from.secsTo(to));
}
// The task of a sheet row, or null when the project no longer knows it (a stale row).
ITask *findTask(IProject *project, const DBOID &id) {
    try {
        return project->GetTask(id);
    } catch (...) {
        return nullptr;
    }
}
}  // namespace

// m_viewInfo is null when the view does not implement IGanttChartViewInfo. The scale and header
// height then come from fallbacks, and links and scene rectangle changes are skipped.
CBaseGanttScene::CBaseGanttScene(QObject *view)
    : CBaseChartScene(view), m_currentDateTime(now()), m_view(view),
      m_viewInfo(dynamic_cast<IGanttChartViewInfo *>(view)) {}

// The action goes first, since a tracker may point at items. The lists are emptied before clear()
// deletes what they point to, and the painter goes last because link items were given it.
CBaseGanttScene::~CBaseGanttScene() {
    delete m_action;
    m_action = nullptr;
    clearRegisteredItems();
    m_barsByTask.clear();
    m_baseLineItems.clear();
    polishPendingItems();
    clear();
    delete m_painter;
}

void CBaseGanttScene::setClock(Clock clock) { clockFunction() = std::move(clock); }

QDateTime CBaseGanttScene::now() {
    const Clock &clock = clockFunction();
    return wallClock(clock ? clock() : QDateTime::currentDateTime());
}

// The moment at x = 0. dateTimeToX and xToDateTime count seconds from here, and applySceneRect
// cuts the scene off at it.
QDateTime CBaseGanttScene::origin() { return QDateTime(QDate(1984, 1, 1), QTime(0, 0), Qt::UTC); }

// The latest moment the scene rectangle may reach; applySceneRect clips the right edge there.
QDateTime CBaseGanttScene::rightLimit() { return QDateTime(QDate(2048, 1, 1), QTime(0, 0), Qt::UTC); }

const TimeScaleLevel &CBaseGanttScene::timeScaleLevel() const {
    static const TimeScaleLevel fallback = defaultTimeScaleLevels().front();
    return m_viewInfo ? m_viewInfo->currentTimeScaleLevel() : fallback;
}

int CBaseGanttScene::timeScaleHeight() const { return m_viewInfo ? m_viewInfo->timeScaleHeight() : kDefaultHeaderHeight; }

ICalendar *CBaseGanttScene::projectCalendar() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    return project ? project->GetProjectCalendar() : nullptr;
}

// --- time and x -------------------------------------------------------------------------------

int CBaseGanttScene::timeUnitSeconds() { return timeScaleLevel().minor.unitSeconds; }

// Gives the period of the current minor unit that holds t, with periods counted from origin().
// Both conversions rely on the same bounds, which keeps them inverse to one another.
void CBaseGanttScene::unitBounds(const QDateTime &t, QDateTime &start, QDateTime &end) {
    timeScalePeriodBounds(timeUnitSeconds(), origin(), t, start, end);
}

// Finds the unit holding the moment, then places the moment inside it by its share of the unit's
// working time. With a day 24 pixels wide and work from 8 to 12 and 13 to 17, 13:00 has 4 of 8
// hours behind it and lies 12 pixels into the day; 12:00 lies there too. An invalid date gives 0.
double CBaseGanttScene::dateTimeToX(const QDateTime &dateTime) {
    const QDateTime t = wallClock(dateTime);
    if (!t.isValid())
        return 0.0;
    const TimeScaleLevel &level = timeScaleLevel();
    const double scale = level.minorUnitWidth / level.minor.unitSeconds;
    QDateTime start;
    QDateTime end;
    unitBounds(t, start, end);
    const double x0 = double(origin().secsTo(start)) * scale;
    const double length = double(start.secsTo(end));
    ICalendar *calendar = projectCalendar();
    const double before = workBetween(calendar, start, t);
    const double after = workBetween(calendar, t, end);
    // A unit without working time, such as a free day, would divide by zero; its moments go to the
    // unit's start.
    const double fraction = before + after < 0.1 ? 0.0 : before / (before + after);
    // The offset inside the unit is cut to whole seconds before it is scaled to pixels.
    return x0 + std::trunc(fraction * length) * scale;
}

// The reverse of dateTimeToX: a first guess at constant scale finds the unit, then x's share of
// the unit's width is taken as the same share of its working time. In a day 24 pixels wide with 8
// working hours, 12 pixels in means 4 hours of work after the day's start.
QDateTime CBaseGanttScene::xToDateTime(double x) {
    const TimeScaleLevel &level = timeScaleLevel();
    const double unit = level.minor.unitSeconds;
    const double width = level.minorUnitWidth;
    const QDateTime t0 = origin().addSecs(qint64(std::trunc(unit * x / width)));
    QDateTime start;
    QDateTime end;
    unitBounds(t0, start, end);
    const double xs = double(origin().secsTo(start)) * width / unit;
    const double xe = double(origin().secsTo(end)) * width / unit;
    // An empty unit would divide by zero, so it counts as being at its start.
    const double fraction = xe > xs ? (x - xs) / (xe - xs) : 0.0;
    ICalendar *calendar = projectCalendar();
    if (calendar) {
        try {
            const double work = double(calendar->workTimeBetween(start, end).value());
            return calendar->addWorkTimeSpan(start, Duration(qint64(std::trunc(work * fraction))), false);
        } catch (...) {
        }
    }
    // Reached without a calendar or after it threw: the share is taken of elapsed time instead.
    return start.addSecs(qint64(std::trunc(double(start.secsTo(end)) * fraction)));
}

// --- rows -------------------------------------------------------------------------------------

void CBaseGanttScene::setTable(IGanttAccTableView *table) {
    // Must precede the change of m_table, because the old header is reached through it. Otherwise
    // that header would go on resetting the row positions of a scene it no longer serves.
    if (QHeaderView *old = m_table ? m_table->verticalHeader() : nullptr)
        disconnect(old, nullptr, this, nullptr);
    m_table = table;
    invalidateRowPositions();
    if (QHeaderView *header = m_table ? m_table->verticalHeader() : nullptr) {
        // Resizing, adding, removing or moving rows makes the cached tops wrong, so each of these
        // signals drops them.
        connect(header, &QHeaderView::sectionResized, this, [this] { invalidateRowPositions(); });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { invalidateRowPositions(); });
        connect(header, &QHeaderView::sectionMoved, this, [this] { invalidateRowPositions(); });
    }
}

double CBaseGanttScene::getRowHeight(int row) {
    return m_table ? double(m_table->rowHeight(row, false)) : kDefaultRowHeight;
}

// Fills m_rowTops with running sums, one more entry than rows: heights 20 and 30 give 0, 20, 50,
// the last being the bottom of the table. A cache whose size fits the row count is kept, so a
// changed height needs invalidateRowPositions. m_table must be set.
void CBaseGanttScene::ensureRowPositions() {
    const int count = std::max(0, m_table->rowCount());
    if (m_rowTops.size() == size_t(count) + 1)
        return;
    m_rowTops.assign(size_t(count) + 1, 0.0);
    for (int row = 0; row < count; ++row)
        m_rowTops[size_t(row) + 1] = m_rowTops[size_t(row)] + getRowHeight(row);
}

// Top of a row, measured from the top of the first one. Rows past the table's end continue at the
// height of row `count`: with tops 0, 20, 50 and a height of 25 there, row 3 starts at 75.
double CBaseGanttScene::rowToY(int row) {
    if (!m_table || row <= 0)
        return row * kDefaultRowHeight;
    ensureRowPositions();
    const int count = int(m_rowTops.size()) - 1;
    if (row <= count)
        return m_rowTops[size_t(row)];
    return m_rowTops.back() + (row - count) * getRowHeight(count);
}

// Row under a scene y, or -1 over the time scale, above the rows or when the row would start below
// the scene. It may return rows past the table's end; rowAtSceneY is the variant that clamps.
int CBaseGanttScene::yToRow(double y) {
    if (!m_table)
        return int(std::floor(y / kDefaultRowHeight));
    const QRectF rect = sceneRect();
    // applySceneRect puts the scene's top one header height above zero, so this sum is normally 0:
    // a 28 pixel header and a top of -28.
    const double sceneTop = timeScaleHeight() + rect.top();
    if (sceneTop > rect.bottom() || y < sceneTop)
        return -1;
    ensureRowPositions();
    const double local = y - sceneTop;
    const int count = int(m_rowTops.size()) - 1;
    int row = 0;
    double rowTop = 0.0;
    if (local <= m_rowTops.back()) {
        // The first boundary at or below y ends the row holding y (a boundary belongs to the upper row).
        const auto bottom = std::lower_bound(m_rowTops.begin() + 1, m_rowTops.end(), local);
        // With tops 0, 20, 50, a local y of 20 finds the boundary at index 1 and gives row 0,
        // while 21 finds index 2 and gives row 1.
        row = count > 0 ? int(bottom - m_rowTops.begin()) - 1 : 0;
        rowTop = m_rowTops[size_t(row)];
    } else {
        const double height = getRowHeight(count);
        // Same boundary rule past the table: with rows 25 high, 25 pixels beyond the end is still
        // the first extra row (1 - 1 = 0) and 26 pixels is the second (2 - 1 = 1).
        const int extra = std::max(0, int(std::ceil((local - m_rowTops.back()) / height)) - 1);
        row = count + extra;
        rowTop = m_rowTops.back() + extra * height;
    }
    return sceneTop + rowTop > rect.bottom() ? -1 : row;
}

double CBaseGanttScene::minimumRowHeight() {
    QHeaderView *header = m_table ? m_table->verticalHeader() : nullptr;
    return header ? header->minimumSectionSize() : kDefaultRowHeight;
}

double CBaseGanttScene::maximumRowHeight() {
    QHeaderView *header = m_table ? m_table->verticalHeader() : nullptr;
    return header ? header->maximumSectionSize() : kDefaultRowHeight;
}

int CBaseGanttScene::rowOfTaskId(const DBOID &taskId) {
    return m_table && isValid(taskId) ? m_table->rowOfTask(taskId) : -1;
}

// A drop is possible only while updates are not locked, for resources dragged from this same
// document, and over a row that has a task.
bool CBaseGanttScene::canDropMimeData(const QMimeData *data, const QPointF &position) {
    if (isUpdatesLocked() || !CResourceDragMimeData::isResourceDragFrom(data, m_document))
        return false;
    return getTask(taskIdOfRow(yToRow(position.y()))) != nullptr;
}

void CBaseGanttScene::dropMimeData(const QMimeData *data, const QPointF &scenePosition) {
    if (!canDropMimeData(data, scenePosition))
        return;
    // The static_cast rests on the isResourceDragFrom test inside canDropMimeData, so the check
    // above must stay in front of it.
    if (ITask *task = getTask(taskIdOfRow(yToRow(scenePosition.y()))))
        static_cast<const CResourceDragMimeData *>(data)->assignResourcesTo(task);
}

// Shared by the three drag handlers. On false the event is left untouched, and the caller passes
// it to the base class.
bool CBaseGanttScene::acceptResourceDrag(QGraphicsSceneDragDropEvent *event) {
    if (!event || !canDropMimeData(event->mimeData(), event->scenePos()))
        return false;
    event->setDropAction(Qt::LinkAction);
    event->accept();
    return true;
}

void CBaseGanttScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event) {
    if (!acceptResourceDrag(event))
        CBaseGraphicsScene::dragEnterEvent(event);
}

void CBaseGanttScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event) {
    if (!acceptResourceDrag(event))
        CBaseGraphicsScene::dragMoveEvent(event);
}

void CBaseGanttScene::dropEvent(QGraphicsSceneDragDropEvent *event) {
    if (!acceptResourceDrag(event)) {
        CBaseGraphicsScene::dropEvent(event);
        return;
    }
    // An assignment that throws is reported here, so the exception does not travel on through Qt's
    // event delivery.
    runReportingExceptions([&] { dropMimeData(event->mimeData(), event->scenePos()); });
}

const DBOID &CBaseGanttScene::taskIdOfRow(int row) { return m_table ? m_table->objectIdOfRow(row) : INVALID_DBOID; }

int CBaseGanttScene::taskNumberForRow(int row) { return m_table ? m_table->sourceRow(row) : -1; }

// Null both without a project and for an id the project cannot find, since findTask turns the
// exception into null.
ITask *CBaseGanttScene::getTask(const DBOID &taskId) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    return project ? findTask(project, taskId) : nullptr;
}

void CBaseGanttScene::showTaskInformation(int taskNumber) {
    if (m_table)
        m_table->showTaskInformationOfNumber(taskNumber);
}

void CBaseGanttScene::showLinkDialog(const DBOID &predecessor, const DBOID &successor) {
    if (m_table)
        m_table->showLinkDialog(predecessor, successor);
}

// --- items ------------------------------------------------------------------------------------

void CBaseGanttScene::addItem(CBaseGanttAbstractItem *item) {
    // Puts the graphics into the scene and registers the item. The two steps are tested
    // separately, so a second call with the same item adds nothing twice.
    if (!item)
        return;
    QGraphicsItem *graphics = item->graphicsItem();
    if (graphics && graphics->scene() != this) {
        // Links become children of the link layer instead of top-level items, and the layer has to
        // cover their area.
        if (item->type() == GanttItemType::Link) {
            CGanttLinkLayer *layer = linkLayer();
            graphics->setParentItem(layer);
            // A new link has no route yet: its first geometry update covers it.
            if (!item->getSceneRect().isEmpty())
                layer->cover(graphics->boundingRect());
        } else {
            QGraphicsScene::addItem(graphics);
        }
    }
    // A negative serial marks an unregistered item. Serials grow in the order of adding, which
    // itemAt uses to settle ties.
    if (item->registrationSerial() < 0) {
        item->setRegistrationSerial(m_nextSerial++);
        // The place is the index that the append on the next line fills; holes left by removals
        // still count in size(), so it is right even before they are closed.
        m_itemPlaces.insert(item, m_items.size());
        m_items.append(item);
        if (item->type() == GanttItemType::TaskBar) {
            auto *bar = static_cast<CBaseGanttTaskItemEx *>(item);
            m_barsByTask[bar->unit()->GetID().value()].append(bar);
        } else if (item->type() == GanttItemType::Link) {
            auto *link = static_cast<CBaseGanttLinkItem *>(item);
            // A link is listed under both of its ends, so a change to either task finds it.
            for (const GanttUnitPtr &unit : {link->predecessorUnit(), link->successorUnit()})
                if (unit)
                    m_linksByTask[unit->GetID().value()].append(link);
        }
    }
}

// Takes the item and its children of kinds 1 to 4 out of the scene and the lists without deleting
// them; as with QGraphicsScene::removeItem, the caller then owns them.
void CBaseGanttScene::removeItem(CBaseGanttAbstractItem *item) {
    if (!item)
        return;
    for (int kind = 1; kind <= 4; ++kind)
        removeItem(item->getChild(kind));
    if (QGraphicsItem *graphics = item->graphicsItem(); graphics && graphics->scene() == this)
        QGraphicsScene::removeItem(graphics);
    // Removal leaves a hole that the next reader closes: removing every child of a large chart one
    // by one stays linear.
    if (const auto place = m_itemPlaces.constFind(item); place != m_itemPlaces.constEnd()) {
        m_items[*place] = nullptr;
        m_itemPlaces.erase(place);
        ++m_removedPlaces;
    }
    // The serial tells whether the item was in the per-task lists, so it may be reset only after
    // this block.
    if (item->type() == GanttItemType::TaskBar && item->registrationSerial() >= 0) {
        auto *bar = static_cast<CBaseGanttTaskItemEx *>(item);
        m_barsByTask[bar->unit()->GetID().value()].removeAll(bar);
    } else if (item->type() == GanttItemType::Link && item->registrationSerial() >= 0) {
        auto *link = static_cast<CBaseGanttLinkItem *>(item);
        for (const GanttUnitPtr &unit : {link->predecessorUnit(), link->successorUnit()})
            if (unit)
                m_linksByTask[unit->GetID().value()].removeAll(link);
    }
    item->setRegistrationSerial(-1);
}

// Items added since the last event-loop turn wait in the scene's polish queue, and deleting such an
// item searches that queue from its start: deleting the items of a large chart right after making
// them would take quadratic time (minutes at 100,000 tasks). Polishing them now, as the next turn
// would, empties the queue.
void CBaseGanttScene::polishPendingItems() {
    // The slot is private to Qt, so it is looked up by name; where it does not exist, polishing is
    // skipped and deletion is slower but still correct.
    static const bool available = QGraphicsScene::staticMetaObject.indexOfMethod("_q_polishItems()") >= 0;
    if (available)
        QMetaObject::invokeMethod(this, "_q_polishItems", Qt::DirectConnection);
}

// Closes the holes that removeItem left and renumbers the places. Loops should go through this
// method: m_items itself may hold null entries.
QList<CBaseGanttAbstractItem *> &CBaseGanttScene::registeredItems() {
    if (m_removedPlaces > 0) {
        m_items.removeAll(nullptr);
        m_itemPlaces.clear();
        for (qsizetype index = 0; index < m_items.size(); ++index)
            m_itemPlaces.insert(m_items.at(index), index);
        m_removedPlaces = 0;
    }
    return m_items;
}

// Made on first use, since clearing the scene deletes the layer and clearRegisteredItems forgets
// it.
CGanttLinkLayer *CBaseGanttScene::linkLayer() {
    if (!m_linkLayer) {
        m_linkLayer = new CGanttLinkLayer;
        QGraphicsScene::addItem(m_linkLayer);
    }
    return m_linkLayer;
}

void CBaseGanttScene::clearRegisteredItems() {
    // Every caller clears the scene next, which deletes the layer with the links in it.
    m_linkLayer = nullptr;
    // m_barsByTask and m_baseLineItems are not emptied here; both callers do that themselves
    // before clear().
    m_items.clear();
    m_itemPlaces.clear();
    m_removedPlaces = 0;
    m_linksByTask.clear();
}

// Candidates are found by bounding rectangle and then tested with the item's own contains(). The
// highest z value wins, and among equals the item registered first. Unregistered items and
// graphics that are no chart items, such as baseline marks, are passed over.
CBaseGanttAbstractItem *CBaseGanttScene::itemAt(const QPointF &scenePos) {
    CBaseGanttAbstractItem *best = nullptr;
    const QList<QGraphicsItem *> candidates = items(scenePos, Qt::IntersectsItemBoundingRect);
    for (QGraphicsItem *candidate : candidates) {
        auto *item = dynamic_cast<CBaseGanttAbstractItem *>(candidate);
        if (!item || item->registrationSerial() < 0 || !item->contains(scenePos))
            continue;
        if (!best || item->getZValue() > best->getZValue() ||
            (item->getZValue() == best->getZValue() && item->registrationSerial() < best->registrationSerial()))
            best = item;
    }
    return best;
}

CBaseGanttTaskItemEx *CBaseGanttScene::getTaskItemByTaskId(const DBOID &taskId) {
    const auto found = m_barsByTask.constFind(taskId.value());
    // removeItem can leave an empty list behind, so a found key alone does not mean there is a
    // bar.
    if (found == m_barsByTask.constEnd() || found->isEmpty())
        return nullptr;
    return found->first();
}

QList<CBaseGanttAbstractItem *> CBaseGanttScene::itemsAtTime(const QDateTime &t) {
    QList<CBaseGanttAbstractItem *> found;
    if (!t.isValid())
        return found;
    const double x = dateTimeToX(t);
    for (CBaseGanttAbstractItem *item : std::as_const(registeredItems())) {
        const QRectF &rect = item->getSceneRect();
        // The item's own middle height is used, so the test is about x alone.
        if (rect.contains(QPointF(x, rect.center().y())))
            found.append(item);
    }
    return found;
}

// A rectangle without area means the whole chart; callers pass QRectF() for that.
void CBaseGanttScene::refreshItemsIn(const QRectF &rect) {
    const bool all = rect.width() <= 0 || rect.height() <= 0;
    const QList<CBaseGanttAbstractItem *> items = registeredItems();
    for (CBaseGanttAbstractItem *item : items)
        if (all || item->getPaintRect().intersects(rect))
            item->updateGeometry();
}

void CBaseGanttScene::addLinkItemFor(const DBOID &predecessor, const DBOID &successor, int linkType) {
    if (!m_viewInfo)
        return;
    CBaseGanttTaskItemEx *from = getTaskItemByTaskId(predecessor);
    // Without a predecessor bar the successor is not looked up; addLinkItem returns on a null end.
    addLinkItem(from, from ? getTaskItemByTaskId(successor) : nullptr, linkType);
}

void CBaseGanttScene::addLinkItem(CBaseGanttTaskItemEx *from, CBaseGanttTaskItemEx *to, int linkType) {
    if (!from || !to || !m_viewInfo)
        return;
    auto *link = new CBaseGanttLinkItem(&m_viewInfo->chartLinkPen(), m_painter, m_document, from, to, linkType);
    // The link is added to the scene before it has children or a route; addItem allows for the
    // empty rectangle, and the geometry update at the end gives it its course.
    addItem(link);
    link->rebuildChildren();
    link->updateGeometry();
}

// Puts the scene's top one header height above zero and keeps the given bottom. For a rectangle
// from y 5 to 500 and a header of 28, the result runs from -28 with height 528, so again to 500.
// Left and right are held between origin() and rightLimit().
void CBaseGanttScene::applySceneRect(const QRectF &rect) {
    if (!m_viewInfo)
        return;
    const double height = timeScaleHeight();
    QRectF result(rect.left(), -height, rect.width(), rect.height() + rect.top() + height);
    if (result.left() < 0)
        result.setLeft(0);
    const double limit = dateTimeToX(rightLimit());
    if (result.right() > limit)
        result.setRight(limit);
    // A view that shows the chart's start keeps showing it when the chart widens to the left (a
    // label that appears before the first bars, a bar moved earlier): what came in is in sight, as
    // in the chart of the plan opened again. The scroll value alone would keep the old start.
    QList<QScrollBar *> atStart;
    // Collected before setSceneRect, because the new rectangle changes the scroll ranges and the
    // old position could no longer be recognised.
    if (m_sceneRectSet && result.left() < sceneRect().left())
        for (QGraphicsView *view : views())
            if (QScrollBar *bar = view->horizontalScrollBar(); bar && bar->value() <= bar->minimum())
                atStart.append(bar);
    setSceneRect(result);
    m_sceneRectSet = true;
    for (QScrollBar *bar : std::as_const(atStart))
        bar->setValue(bar->minimum());
}

// --- the rows with items ---------------------------------------------------------------------

bool CBaseGanttScene::isRowHidden(int visualRow) {
    QHeaderView *header = m_table ? m_table->verticalHeader() : nullptr;
    if (!header)
        return false;
    // Hiding is kept by logical section, so the visual row is translated first. A row the header
    // does not know counts as not hidden.
    const int logical = header->logicalIndex(visualRow);
    return logical >= 0 && header->isSectionHidden(logical);
}

// The one test of whether a row carries a task in the chart; building, link ends and rowsDatesIn
// use it. m_table must be set, and m_showSummary holds the setting read at the last rebuild.
ITask *CBaseGanttScene::taskOfShownRow(IProject *project, int visualRow) {
    const DBOID id = m_table->objectIdOfRow(visualRow);
    if (!isValid(id) || isRowHidden(visualRow))
        return nullptr;
    ITask *task = findTask(project, id);
    if (!task || !task->IsVisible())
        return nullptr;  // a stale sheet row or a hidden task takes no chart row
    if (id == kProjectSummaryId && !m_showSummary)
        return nullptr;
    return task;
}

// Like yToRow but clamped to the table's rows and counted from y = 0, so it does not return -1.
// With tops 0, 20, 50, a y of 60 gives row 1, the last one.
int CBaseGanttScene::rowAtSceneY(double y) {
    if (!m_table)
        return std::max(0, int(std::floor(y / kDefaultRowHeight)));
    ensureRowPositions();
    if (m_rowTops.size() < 2 || y <= 0)
        return 0;
    const auto bottom = std::lower_bound(m_rowTops.begin() + 1, m_rowTops.end(), y);
    if (bottom == m_rowTops.end())
        return int(m_rowTops.size()) - 2;
    return int(bottom - m_rowTops.begin()) - 1;
}

// Rows in sight of the view. While the view has no height yet, the range is 0 to
// kFallbackViewRows.
void CBaseGanttScene::viewRowRange(int &first, int &last) {
    const int rows = m_table ? m_table->rowCount() : 0;
    auto *view = qobject_cast<QGraphicsView *>(m_view);
    if (view && view->viewport() && view->viewport()->height() > 0) {
        const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
        first = rowAtSceneY(visible.top());
        last = rowAtSceneY(visible.bottom());
    } else {
        first = 0;
        last = kFallbackViewRows;
    }
    // Without rows last becomes -1 and first 0, an empty range for the loops that use it.
    last = std::min(last, rows - 1);
    first = std::clamp(first, 0, std::max(0, last));
}

void CBaseGanttScene::widenRowRange(int &first, int &last) {
    const int rows = m_table ? m_table->rowCount() : 0;
    // Shown rows are counted: the rows of a collapsed summary take no room.
    for (int shown = 0; first > 0 && shown < kRowMargin; --first)
        if (!isRowHidden(first - 1))
            ++shown;
    for (int shown = 0; last < rows - 1 && shown < kRowMargin; ++last)
        if (!isRowHidden(last + 1))
            ++shown;
}

// Returns the bar at the far end of a link, building it when its row lies outside the window. Null
// means the link is not drawn: the task has no shown row or no bar.
CBaseGanttTaskItemEx *CBaseGanttScene::linkEndBar(IProject *project, const DBOID &taskId, const QSet<qint64> &inWindow) {
    if (CBaseGanttTaskItemEx *bar = getTaskItemByTaskId(taskId))
        return bar;
    // The window's bars were made before any links, so a task in the window without a bar by now
    // gets none.
    if (inWindow.contains(taskId.value()))
        return nullptr;
    // The model's last row never gets items (as in the window).
    const int row = m_table->visualRowOfTask(taskId);
    ITask *task = row >= 0 && row < m_table->rowCount() - 1 ? taskOfShownRow(project, row) : nullptr;
    if (!task || task->GetID() != taskId)
        return nullptr;
    // Recorded as for a row in the window, so that taskItemsUpdatableInPlace sees that this task
    // has been built.
    m_parentAtBuild.insert(taskId.value(), task->GetParentID().value());
    createTaskItem(row, task);
    return getTaskItemByTaskId(taskId);
}

// Horizontal span from the earliest start to the latest finish of the visible tasks, built or not.
// The height of 1 merely keeps the rectangle from being empty; rebuildItems reads its left and
// width. Null when there are no dates or no width.
QRectF CBaseGanttScene::taskSpanRect(IProject *project) {
    QDateTime first;
    QDateTime last;
    for (const ITask *task : project->GetTasksList()) {
        if (task->GetID() == kProjectSummaryId || !task->IsVisible())
            continue;
        const QDateTime &start = task->GetStart();
        const QDateTime &finish = task->GetFinish();
        if (start.isValid() && (!first.isValid() || start < first))
            first = start;
        if (finish.isValid() && (!last.isValid() || last < finish))
            last = finish;
    }
    if (!first.isValid() || !last.isValid())
        return {};
    const double left = dateTimeToX(first);
    const double right = dateTimeToX(last);
    return right > left ? QRectF(left, 0, right - left, 1) : QRectF();
}

QList<qint64> CBaseGanttScene::builtTaskIds() const {
    QList<qint64> ids;
    ids.reserve(m_barsByTask.size());
    // Lists emptied by removeItem stay in the map and are skipped.
    for (auto it = m_barsByTask.cbegin(); it != m_barsByTask.cend(); ++it)
        if (!it->isEmpty())
            ids.append(it.key());
    return ids;
}

// Makes sure the rows have items and returns true if that took a rebuild. The new window replaces
// the old one: rows outside it and its margin lose their items, except bars kept for links.
bool CBaseGanttScene::ensureRowsBuilt(int first, int last) {
    if (!m_table || (first >= m_builtFirst && last <= m_builtLast))
        return false;
    // While updates are locked or one is pending, a rebuild is left to that later update.
    if (!m_updatesEnabled || m_updatePending || !m_document)
        return false;
    // Not while a bar is dragged: its items must stay.
    if (QGuiApplication::mouseButtons() != Qt::NoButton && mouseGrabberItem())
        return false;
    // Handed to rebuildItems through members, because modelUpdated takes no range. They must go
    // back to -1 afterwards, or later updates would build these rows instead of those in view.
    m_requestedFirst = first;
    m_requestedLast = last;
    modelUpdated();
    m_requestedFirst = -1;
    m_requestedLast = -1;
    return true;
}

bool CBaseGanttScene::ensureViewRowsBuilt() {
    if (!m_table || m_table->rowCount() == 0)
        return false;
    int first = 0;
    int last = 0;
    viewRowRange(first, last);
    return ensureRowsBuilt(first, last);
}

bool CBaseGanttScene::ensureItemsIn(const QRectF &rect) {
    if (!m_table || m_table->rowCount() == 0 || rect.height() <= 0)
        return false;
    const int last = std::min(rowAtSceneY(rect.bottom()), m_table->rowCount() - 1);
    return ensureRowsBuilt(std::clamp(rowAtSceneY(rect.top()), 0, std::max(0, last)), last);
}

// True when some task in the rows overlaps the span from left to right, or when no task is found
// to judge by. On false, `earliest` holds the smallest start x found, which tells the caller where
// bars lie.
bool CBaseGanttScene::rowsDatesIn(int first, int last, double left, double right, double &earliest) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    earliest = 0;
    if (!project || !m_table)
        return true;
    const int rows = m_table->rowCount();
    bool found = false;
    for (int row = std::max(0, first); row <= last && row < rows; ++row) {
        ITask *task = taskOfShownRow(project, row);
        if (!task || !task->GetStart().isValid())
            continue;
        const double start = dateTimeToX(task->GetStart());
        // A missing finish converts to 0, so the start is taken as the least value for the end.
        const double finish = std::max(start, dateTimeToX(task->GetFinish()));
        if (finish >= left && start <= right)
            return true;
        earliest = found ? std::min(earliest, start) : start;
        found = true;
    }
    // Only rows without tasks in view (the empty rows after the last task): the dates of the
    // nearest task above them.
    for (int row = std::min(first, rows) - 1, seen = 0; !found && row >= 0 && seen < kRowsSearchedAbove; --row, ++seen)
        if (ITask *task = taskOfShownRow(project, row); task && task->GetFinish().isValid()) {
            const double start = dateTimeToX(task->GetStart());
            const double finish = dateTimeToX(task->GetFinish());
            if (finish >= left && start <= right)
                return true;
            earliest = start;
            found = true;
        }
    return !found;
}

// Discards the items and builds the window of rows, their links and the scene rectangle anew.
// Pointers to items held from before are invalid afterwards.
void CBaseGanttScene::rebuildItems() {
    if (!m_table)
        return;
    IGanttSceneAction *action = currentGanttAction();
    // Stopped before the items go, as it may refer to some of them.
    if (action)
        action->setActive(false);
    ++m_rebuildCount;
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    m_showSummary = config && config->GetProperty(QStringLiteral("show_summary_task"), false).toBool();
    // The lists are emptied first because clear() deletes the objects they point to; polishing in
    // between keeps those deletions fast.
    clearRegisteredItems();
    m_barsByTask.clear();
    m_baseLineItems.clear();
    polishPendingItems();
    clear();
    m_nextSerial = 0;
    m_parentAtBuild.clear();
    invalidateRowPositions();
    // An empty window, so if the method returns early, a later request for rows is not taken as
    // already met.
    m_builtFirst = 0;
    m_builtLast = -1;
    const int rows = m_table->rowCount();
    if (rows == 0)
        return;
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    QRectF taskSpan;
    if (project && !project->GetTasksList().isEmpty()) {
        // Only the rows about the view get items (the view asks for more as it scrolls), and the
        // bars at the other end of their links.
        int first = 0;
        int last = -1;
        viewRowRange(first, last);
        // A requested range replaces the one in view, cut to the rows that exist.
        if (m_requestedFirst >= 0) {
            first = std::min(m_requestedFirst, rows - 1);
            last = std::min(m_requestedLast, rows - 1);
        }
        widenRowRange(first, last);
        m_builtFirst = first;
        m_builtLast = last;
        QList<ITask *> built;
        // The table's last row gets no items, hence rows - 1.
        for (int row = first; row <= last && row < rows - 1; ++row) {
            ITask *task = taskOfShownRow(project, row);
            if (!task)
                continue;
            // Noted even if createTaskItem makes no bar, since the map records which tasks had a
            // row and not which have a bar.
            m_parentAtBuild.insert(task->GetID().value(), task->GetParentID().value());
            createTaskItem(row, task);
            built.append(task);
        }
        // A link is drawn only when both of its tasks have shown rows: a link of a hidden task
        // (in a collapsed summary) would be drawn into the row of another task.
        QSet<qint64> inWindow;
        for (const ITask *task : std::as_const(built))
            inWindow.insert(task->GetID().value());
        for (ITask *task : std::as_const(built)) {
            CBaseGanttTaskItemEx *bar = getTaskItemByTaskId(task->GetID());
            if (!bar)
                continue;
            // Predecessor links are made at the later task, and successor links just where the
            // successor is outside the window, so no link is made twice. With A and B inside and C
            // outside, A to B is made at B from its predecessors and B to C at B from its
            // successors.
            for (const TaskLink *link : task->GetPredecessors())
                if (CBaseGanttTaskItemEx *from = linkEndBar(project, link->PredecessorID, inWindow))
                    addLinkItem(from, bar, link->LinkType);
            for (const TaskLink *link : task->GetSuccessors())
                if (!inWindow.contains(link->SuccessorID.value()))
                    if (CBaseGanttTaskItemEx *to = linkEndBar(project, link->SuccessorID, inWindow))
                        addLinkItem(bar, to, link->LinkType);
        }
        // Scrolling to other rows changes no dates: the span of the last full build stands.
        if (m_requestedFirst < 0 || m_taskDates.isNull())
            m_taskDates = taskSpanRect(project);
        taskSpan = m_taskDates;
    }
    // What itemsBoundingRect() gives, without sorting every item of the scene by stacking order.
    QRectF bounds;
    for (CBaseGanttAbstractItem *item : std::as_const(registeredItems()))
        if (const QGraphicsItem *graphics = item->graphicsItem())
            bounds |= graphics->sceneBoundingRect();
    // The rows without items yet count as well: the scene spans every task's dates and rows.
    // (Also when the rows about the view have no items: the empty rows after the last task.)
    if (taskSpan.width() > 0) {
        // Extends the bounds down to the top of the last row, at least one pixel, so that the
        // vertical scroll range fits rows that have no items yet.
        const double top = bounds.isNull() ? 0.0 : bounds.top();
        bounds |= QRectF(taskSpan.left(), top, taskSpan.width(), std::max(1.0, rowToY(rows - 1) - top));
    }
    m_taskSpan = bounds;
    // Until a rectangle is set, the scene's own is the bounds of its items, which it would find
    // by asking every item again; the view is shown that rectangle first, as before.
    if (!m_sceneRectSet && !bounds.isNull()) {
        setSceneRect(bounds);
        m_sceneRectSet = true;
    }
    const QRectF current = m_sceneRectSet ? sceneRect() : bounds;
    const double unitWidth = timeScaleLevel().minorUnitWidth;
    QRectF target;
    if (bounds.width() <= 0 || bounds.height() <= 0 || current.width() <= 0 || current.height() <= 0)
        target = QRectF(dateTimeToX(m_currentDateTime) - unitWidth, -timeScaleHeight(), 4000, 10000);
    else
        target = QRectF(bounds.left() - unitWidth, bounds.top(), std::max(bounds.width() + 2 * unitWidth, current.width()),
                        current.bottom() - bounds.top());
    applySceneRect(target);
    if (action)
        action->setActive(true);
}

// A task gets a bar item if it is a milestone, a summary or has chunks; taskItemsUpdatableInPlace
// compares this with what was built.
bool CBaseGanttScene::wantsTaskItem(ITask *task) {
    return task && (task->IsMilestone() || task->IsSummary() || !task->GetChunks().isEmpty());
}

// True if the tasks' changes leave rows, outline and the presence of bars as built. One task that
// fails sends the whole batch to a full update.
bool CBaseGanttScene::taskItemsUpdatableInPlace(const QList<qint64> &taskIds) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return false;
    IConfig *config = m_document->GetConfig();
    // Read afresh and not from m_showSummary, so a setting changed since the build shows up as a
    // difference below.
    const bool showSummary = config && config->GetProperty(QStringLiteral("show_summary_task"), false).toBool();
    for (const qint64 id : taskIds) {
        ITask *task = findTask(project, DBOID(id));
        if (!task)
            return false;
        const auto parent = m_parentAtBuild.constFind(id);
        const bool hadRow = parent != m_parentAtBuild.cend();
        const bool wantsRow = task->IsVisible() && (DBOID(id) != kProjectSummaryId || showSummary);
        // A task whose row lies outside the rows with items has nothing to update.
        if (!hadRow && wantsRow && m_table) {
            const int row = m_table->visualRowOfTask(DBOID(id));
            if (row >= 0 && (row < m_builtFirst || row > m_builtLast))
                continue;
        }
        // A task that moved in the outline or was shown or hidden changes other rows and bars.
        if (hadRow != wantsRow || (hadRow && *parent != task->GetParentID().value()))
            return false;
        // A bar that should appear or vanish needs a rebuild, because updating in place can alter
        // bars but not create or drop them.
        if (hadRow && (getTaskItemByTaskId(DBOID(id)) != nullptr) != wantsTaskItem(task))
            return false;
    }
    return true;
}

// Widens the scene for bars and labels that now reach past its sides; it does not shrink it. A
// right edge at 1010 in a scene ending at 1000 with units of 24 moves the end to 1034.
void CBaseGanttScene::growSceneRectFor(const QList<CBaseGanttTaskItemEx *> &bars) {
    QRectF bounds;
    for (CBaseGanttTaskItemEx *bar : bars) {
        bounds |= bar->graphicsItem()->sceneBoundingRect();
        for (int kind = GanttChildKind::Before; kind <= GanttChildKind::Bottom; ++kind)
            if (CBaseGanttAbstractItem *child = bar->getChild(kind); child && child->graphicsItem())
                bounds |= child->graphicsItem()->sceneBoundingRect();
    }
    const QRectF current = sceneRect();
    if (bounds.isEmpty() || current.contains(bounds))
        return;
    const double unitWidth = timeScaleLevel().minorUnitWidth;
    QRectF grown = current;
    if (bounds.left() < current.left())
        grown.setLeft(bounds.left() - unitWidth);
    if (bounds.right() > current.right())
        grown.setRight(bounds.right() + unitWidth);
    // applySceneRect adds the header above zero itself, so the rectangle is passed from 0 to the
    // current bottom, which stays unchanged.
    applySceneRect(QRectF(grown.left(), 0, grown.width(), current.bottom()));
}

// Updates bars and links of the given tasks without a rebuild. On false nothing was touched and
// the caller has to take another way, such as modelUpdated.
bool CBaseGanttScene::updateTaskItems(const QList<qint64> &taskIds) {
    if (!m_taskItemsUpdatable || !m_table || !m_updatesEnabled || m_updatePending || !taskItemsUpdatableInPlace(taskIds))
        return false;
    // The tracker may point at a label or segment that is about to go.
    IGanttSceneAction *action = currentGanttAction();
    // Kind 1 is the tracker made by createMouseAction(1); a split action is left running.
    const bool suspend = action && action->actionKind() == 1;
    if (suspend) {
        action->setActive(false);
        action->reset();
    }
    QList<CBaseGanttTaskItemEx *> bars;
    QList<CBaseGanttLinkItem *> links;
    QSet<CBaseGanttLinkItem *> linksSeen;
    for (const qint64 id : taskIds) {
        if (const auto found = m_barsByTask.constFind(int(id)); found != m_barsByTask.cend())
            bars.append(*found);
        // A link between two changed tasks is listed under both, so the set keeps it from being
        // updated twice.
        for (CBaseGanttLinkItem *link : m_linksByTask.value(id))
            if (!linksSeen.contains(link)) {
                linksSeen.insert(link);
                links.append(link);
            }
    }
    // Bars whose pieces and labels still fit are moved in place: deleting an item costs the
    // scene's index a sweep over all items. The others lose every old child before the first new
    // one comes, as in a content update.
    QList<CBaseGanttTaskItemEx *> remade;
    for (CBaseGanttTaskItemEx *bar : std::as_const(bars))
        if (!bar->childrenFitTask())
            remade.append(bar);
    if (!remade.isEmpty())
        polishPendingItems();
    for (CBaseGanttTaskItemEx *bar : std::as_const(remade))
        bar->releaseChildren();
    for (CBaseGanttTaskItemEx *bar : std::as_const(remade))
        bar->rebuildChildren();
    for (CBaseGanttTaskItemEx *bar : std::as_const(bars))
        bar->updateGeometry();
    // Links follow the bars they join, so that they are laid out against the bars' new positions.
    for (CBaseGanttLinkItem *link : std::as_const(links))
        link->updateGeometry();
    growSceneRectFor(bars);
    if (suspend)
        action->setActive(true);
    return true;
}

// --- updates ----------------------------------------------------------------------------------

void CBaseGanttScene::modelUpdated() { modelUpdatedImpl(); }

void CBaseGanttScene::updateSceneContent(bool full) { updateSceneContentImpl(full); }

void CBaseGanttScene::modelUpdatedImpl() {
    // While updates are off the call is only remembered, so many changes cost one rebuild later.
    if (!m_updatesEnabled) {
        m_updatePending = true;
        return;
    }
    IGanttSceneAction *action = currentGanttAction();
    if (action && action->actionKind() == 1) {
        // Keeps event() from switching the tracker on again at a mouse move while the items are
        // being replaced.
        m_actionSuspended = true;
        action->setActive(false);
        action->reset();
    }
    m_baseLineItems.clear();
    rebuildItems();
    action = currentGanttAction();
    // After a model update the tracker is the current action; a split action in progress is
    // replaced by a new tracker.
    if (!m_action || !action || action->actionKind() != 1)
        replaceAction(createMouseAction(1), false);
    // Comes after rebuildItems, whose clear() removed the old marks, and because a mark is placed
    // under the new bar of its task.
    if (IProject *project = m_document ? m_document->GetProject() : nullptr)
        drawBaseLine(project->GetCurrentBaseLine());
    if ((action = currentGanttAction()) && m_actionSuspended) {
        action->setActive(true);
        m_actionSuspended = false;
    }
    m_updatePending = false;
}

// Without `full`, just the geometry of the existing items is renewed; with it, bars and links also
// get new children.
void CBaseGanttScene::updateSceneContentImpl(bool full) {
    if (!full) {
        for (CBaseGanttAbstractItem *item : std::as_const(registeredItems()))
            item->updateGeometry();
        return;
    }
    // Bars and links only: rebuilding a bar deletes its old children, which are in the list too.
    // Every old child goes before the first new one is added: the scene's index then drops the
    // deleted items in one sweep instead of one sweep per bar.
    polishPendingItems();
    // Gathered in a list of its own, because releasing and rebuilding children changes the
    // registered list during the loops below.
    QList<CBaseGanttAbstractItem *> owners;
    for (CBaseGanttAbstractItem *item : std::as_const(registeredItems()))
        if (item->type() == GanttItemType::TaskBar || item->type() == GanttItemType::Link)
            owners.append(item);
    for (CBaseGanttAbstractItem *item : std::as_const(owners))
        item->releaseChildren();
    for (CBaseGanttAbstractItem *item : std::as_const(owners)) {
        item->rebuildChildren();
        item->updateGeometry();
    }
}

// Walks the rows in visual order and adds marks for tasks inside the built window. `remaining`
// ends the walk once all tasks have been met, so trailing empty rows cost nothing.
void CBaseGanttScene::drawBaseLine(const CBaseLine *baseline) {
    if (!baseline || !m_table)
        return;
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    QHeaderView *header = m_table->verticalHeader();
    if (!project || !header)
        return;
    int remaining = int(project->GetTasksList().size());
    const int last = header->visualIndex(m_table->rowCount() - 1);
    // Counts rows as drawn: empty rows and visible tasks count, hidden sections and invisible
    // tasks do not. It therefore runs on even for rows outside the window.
    int chartRow = 0;
    for (int visual = 0; visual != last && visual < m_table->rowCount() && remaining > 0; ++visual) {
        const int logical = header->logicalIndex(visual);
        ITask *task = project->GetTaskByNumber(m_table->sourceRow(logical));
        if (task)
            --remaining;
        if (header->isSectionHidden(logical))
            continue;
        if (!task) {
            ++chartRow;
        } else if (task->IsVisible()) {
            if (visual >= m_builtFirst && visual <= m_builtLast)
                addBaseLineItem(chartRow, task->GetID(), baseline);
            ++chartRow;
        }
    }
}

void CBaseGanttScene::addBaseLineItem(int row, DBOID taskId, const IBaseLine *baseline) {
    if (!baseline)
        return;
    const QDateTime &start = baseline->GetStart(taskId);
    const QDateTime &finish = baseline->GetFinish(taskId);
    if (!start.isValid() || !finish.isValid())
        return;
    const double x = dateTimeToX(start);
    const double width = dateTimeToX(finish) - x;
    // Without a bar the mark lies 10 pixels below the row's top: row 3 at height 25 gives y = 85.
    // With a bar it moves to the bar's lower edge.
    QRectF rect(x, row * getRowHeight(row) + 10, width, 4);
    if (CBaseGanttTaskItemEx *bar = getTaskItemByTaskId(taskId))
        rect.moveTop(bar->getSceneRect().bottom());
    auto *item = new QGraphicsRectItem(rect);
    item->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    item->setToolTip(QCoreApplication::translate("CBaseGanttScene", "BaseLine for task %1").arg(row));
    m_baseLineItems.append(item);
    // Not registered as a chart item; it belongs to the scene and goes with clear(), so
    // m_baseLineItems must be emptied whenever the scene is.
    QGraphicsScene::addItem(item);
}

void CBaseGanttScene::onZoomLevelChanged() {
    // An empty chart has nothing to place at the new scale.
    if (!registeredItems().isEmpty())
        rebuildItems();
}

void CBaseGanttScene::setDocument(IDocument *document) {
    m_document = document;
    if (m_document && !m_painter)
        m_painter = new CGanttChartContentPEV2(m_document, this);
}

// --- mouse actions ----------------------------------------------------------------------------

IGanttSceneAction *CBaseGanttScene::currentGanttAction() const { return dynamic_cast<IGanttSceneAction *>(m_action); }

QObject *CBaseGanttScene::createTracker(int actionMask) {
    return new CBaseGanttSceneTracker(this, getContentPainter(), this, actionMask);
}

QObject *CBaseGanttScene::createSplitAction() { return new CBaseGanttSceneMouseSplitAction(this, this); }

// Kind 1 makes the tracker and kind 4 the split action; other kinds give null. The signals are
// looked up first because an action may lack them, and connecting by name would then fail with a
// warning.
QObject *CBaseGanttScene::createMouseAction(int kind) {
    QObject *action = nullptr;
    if (kind == 1) {
        action = createTracker(kAllTrackerActions);
        if (action && action->metaObject()->indexOfSignal("tryToObjSelection(int)") >= 0)
            connect(action, SIGNAL(tryToObjSelection(int)), this, SIGNAL(tryToObjSelection(int)));
    } else if (kind == 4) {
        action = createSplitAction();
    }
    if (action && action->metaObject()->indexOfSignal("finalizationRequired()") >= 0)
        connect(action, SIGNAL(finalizationRequired()), this, SLOT(onActionFinalization()));
    return action;
}

// `later` is needed when the old action may be the one whose signal is being handled, as in
// onActionFinalization: deleting it at once would destroy the object in the middle of its own
// call.
void CBaseGanttScene::replaceAction(QObject *action, bool later) {
    if (m_action) {
        if (later)
            m_action->deleteLater();
        else
            delete m_action;
    }
    m_action = action;
}

// Switching on twice keeps the running split action; switching off installs a new tracker.
void CBaseGanttScene::setSplitMode(bool on) {
    if (on && isSplitMode())
        return;
    replaceAction(createMouseAction(on ? 4 : 1), true);
}

bool CBaseGanttScene::isSplitMode() const {
    const IGanttSceneAction *action = currentGanttAction();
    return action && action->actionKind() == 4;
}

void CBaseGanttScene::onActionFinalization() {
    // The tracker reports the refusals of the actions it starts; the split action's come here.
    if (auto *finished = qobject_cast<CBaseGanttSceneMouseAction *>(sender())) {
        QString text;
        const int icon = finished->resultMessage(text);
        if (!text.isEmpty())
            QMetaObject::invokeMethod(
                this, [text, icon] { showMessageBox(text, QMessageBox::Icon(icon), QMessageBox::Ok, QMessageBox::NoButton); },
                Qt::QueuedConnection);
    }
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    // Signals are let through again before the project is marked modified, so that what this call
    // emits is heard. The cast is needed because the engine is held by its interface.
    if (auto *engineObject = dynamic_cast<QObject *>(engine))
        engineObject->blockSignals(false);
    replaceAction(createMouseAction(1), true);
    if (engine)
        engine->markProjectModified(true);
}

void CBaseGanttScene::endOfRowResizing(int, int row) {
    if (row == -1)
        return;
    // Has to come before rowToY, which would otherwise answer from the old tops. The rows below
    // the resized one shift too, so the repaint reaches to the scene's bottom and all items are
    // placed again.
    invalidateRowPositions();
    const QRectF rect = sceneRect();
    const double top = rowToY(row);
    updateRect(QRectF(rect.left(), top, rect.width(), rect.bottom() - top));
    refreshItemsIn(QRectF());
}

bool CBaseGanttScene::event(QEvent *event) {
    const bool handled = QGraphicsScene::event(event);
    // The base class handles the move first; after that an inactive tracker is switched on again,
    // unless modelUpdatedImpl has suspended it.
    if (event->type() == QEvent::GraphicsSceneMouseMove && !m_actionSuspended) {
        IGanttSceneAction *action = currentGanttAction();
        if (action && action->actionKind() == 1 && !action->isActive())
            action->setActive(true);
    }
    return handled;
}

void CBaseGanttScene::drawForeground(QPainter *painter, const QRectF &rect) {
    QGraphicsScene::drawForeground(painter, rect);
    IGanttSceneAction *action = currentGanttAction();
    if (!painter || !action)
        return;
    // An action without feedback to show returns a rectangle without area. Painter state is saved
    // because paintFeedback may change pens or transforms.
    const QRectF area = action->feedbackRect();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    painter->save();
    action->paintFeedback(painter);
    painter->restore();
}

// The base handler is not called, so items get no context menu event of their own; the receiver of
// the signal decides what the menu shows.
void CBaseGanttScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event) { emit contextMenuRequired(event); }
