/*
 * Keeps a time-scaled chart, the sheet beside it and any linked charts in step, and stores the
 * chart's style per view. setDocument comes first, because settings, commands and tooltips read
 * the document it attaches; setCompanionView then gives the view and its scene the sheet that
 * supplies row heights and hidden rows. A vertical move is turned from pixels into a row, snapped
 * to that row's top and sent on as a count of shown rows; moves coming from the sheet take the
 * reverse path. Values that arrive from a linked view are set without notifying back, which keeps
 * two scroll bars from driving each other endlessly. While the view is hidden its scene has
 * updates switched off, and showing it catches up.
 */
#include "views/gantt/BaseGanttChartView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/IConfig.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlException.h"
#include "storage/SqlQuery.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "ui/ViewIds.h"
#include "views/framework/ITableView.h"
#include "views/framework/ViewStream.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/IGanttSceneAction.h"

#include <QCoreApplication>
#include <QCursor>
#include <QIODevice>
#include <QDataStream>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QScrollBar>

#include <algorithm>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolTip>

Q_LOGGING_CATEGORY(lcGanttChart, "kvt.views.gantt.chart")

namespace {
// Serves two purposes: ensureSettingsRow checks with it whether the row exists, and
// restoreViewState reads the stored style from it.
const QString kSelectSettings =
    QStringLiteral("SELECT Vertical_Header, Horizontal_Header, Hidden_Objects FROM View_Settings WHERE (View_ID = :View_ID);");
// Names the view alone, so the other columns take the table's defaults until the first save.
const QString kInsertSettings = QStringLiteral("INSERT INTO View_Settings (View_ID) VALUES (:View_ID);");
// Settings stored as they are now are not written again: the window stores them before every
// save and auto-save, and each write is logged for undo.
const QString kUpdateSettings = QStringLiteral(
    "UPDATE View_Settings SET Vertical_Header = :Vertical_Header, Horizontal_Header = :Horizontal_Header, "
    "Hidden_Objects = :Hidden_Objects WHERE View_ID = :View_ID AND (Vertical_Header IS NOT :Vertical_Header OR "
    "Horizontal_Header IS NOT :Horizontal_Header OR Hidden_Objects IS NOT :Hidden_Objects);");

// Folds a missing document and a missing storage into one null pointer, so callers need a single
// test.
ISqlStorage *storageOf(IDocument *document) { return document ? document->GetStorage() : nullptr; }
}  // namespace

CBaseGanttChartView::CBaseGanttChartView(QWidget *parent) : CBaseChartView(parent) {
    setObjectName(QStringLiteral("GanttChart"));
    connect(horizontalScrollBar(), SIGNAL(sliderMoved(int)), this, SLOT(onHorizontalScrollBarSliderMoved(int)));
    connect(verticalScrollBar(), SIGNAL(sliderMoved(int)), this, SLOT(onVerticalScrollBarSliderMoved(int)));
    registerCommand(QString::fromLatin1(CommandId::Zoom_In), SLOT(ZoomIn()), SLOT(OnZoomIn()), nullptr, this);
    registerCommand(QString::fromLatin1(CommandId::Zoom_Out), SLOT(ZoomOut()), SLOT(OnZoomOut()), nullptr, this);
    registerCommand(QString::fromLatin1(CommandId::Edit_Split_Task), SLOT(SplitTask()), SLOT(OnSplitTask()),
                    SLOT(IsActiveSplitTask()), this);
    registerCommand(QString::fromLatin1(CommandId::Task_Information), SLOT(onTaskInformation()),
                    SLOT(isTaskDialogAvailable()), nullptr, this);
    registerCommand(QString::fromLatin1(CommandId::show_Task_Notes), SLOT(onTaskNotes()), SLOT(isTaskDialogAvailable()),
                    nullptr, this);
    // With tracking off, valueChanged arrives when the slider is released, while sliderMoved fires
    // throughout the drag. The tooltips therefore follow the drag, and snapping, notifying linked
    // views and building row items wait for its end.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CBaseGanttChartView::myVerticalScrollBarValueChanged);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &CBaseGanttChartView::myHorizontalScrollBarValueChanged);
    // Every vertical move, also those the sheet makes: the rows now in view get items.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CBaseGanttChartView::onRowsScrolled);
    verticalScrollBar()->setTracking(false);
    horizontalScrollBar()->setTracking(false);
    setProperty("Focused_Item", 0);
}

CBaseGanttChartView::~CBaseGanttChartView() = default;

// --- document and sheet -----------------------------------------------------------------------

void CBaseGanttChartView::setDocument(IMainFrame *mainFrame, IDocument *document) {
    // The document is attached before anything else because ensureSettingsRow, further down,
    // reaches the storage through document().
    m_mainFrame = mainFrame;
    setViewDocument(document);
    CBaseGanttScene *scene = ganttScene();
    if (scene)
        scene->setDocument(document);
    // A hidden chart makes its items when it is shown, once, not for every step of setting up the
    // window (the sheet's restored state, the first schedule): at 100,000 tasks each build takes
    // seconds.
    if (scene && !isVisible())
        scene->setUpdatesEnabled(false);
    if (document) {
        // The engine and the project are reached through interfaces, so a cross-cast finds the
        // QObject behind them. String-based connections are used because the interface types give
        // no signal pointers; an object that is no QObject is skipped.
        if (auto *engine = dynamic_cast<QObject *>(document->GetScheduleEngine()))
            connect(engine, SIGNAL(onTaskVisibleChanged(DBOID)), this, SLOT(onTaskVisibleChanged(DBOID)));
        if (auto *project = dynamic_cast<QObject *>(document->GetProject()))
            connect(project, SIGNAL(CurrentBaseLineChanged()), this, SLOT(onCurrentBaseLineChanged()));
        if (scene && document->GetConfig())
            ConnectProjectConfigProperties(document->GetConfig(), scene, SLOT(modelUpdated()))
                ->AddProperty(QStringLiteral("show_critical_path"));
    }
    ensureSettingsRow();
    applyScrollBarSettings();
    if (scene) {
        // UniqueConnection keeps a second setDocument call from doubling these two connections,
        // which would open the menu or request a selection twice for one event.
        connect(scene, &CBaseGanttScene::contextMenuRequired, this, &CBaseGanttChartView::OnContextMenuRequired,
                Qt::UniqueConnection);
        scene->setRenderInfoContainer(this);
        connect(scene, &CBaseGanttScene::tryToObjSelection, this, &CBaseGanttChartView::tryToTaskSelection,
                Qt::UniqueConnection);
    }
}

// Makes sure the view has its settings row, since saveViewState issues an UPDATE and would change
// nothing without one. The flag is reset first, so it stays false without storage, with a null
// view id or after an SQL error. The id comes from a pure virtual method, so this must not be
// called from the constructor.
void CBaseGanttChartView::ensureSettingsRow() {
    m_settingsRowReady = false;
    ISqlStorage *storage = storageOf(document());
    const QUuid id = getViewClassId();
    if (!storage || id.isNull())
        return;
    try {
        CSqlQueryPtr query = storage->GetQuery();
        query->prepare(kSelectSettings);
        query->bindValue(QStringLiteral(":View_ID"), id.toString());
        query->execute();
        // No result means this view has no row in the project yet. The same query object is
        // prepared again for the insert, which ends its use for the select.
        if (!query->next()) {
            query->prepare(kInsertSettings);
            query->bindValue(QStringLiteral(":View_ID"), id.toString());
            query->execute();
        }
        m_settingsRowReady = true;
    } catch (const CSqlException &error) {
        // The chart works with its defaults; a later save updates nothing.
        qCWarning(lcGanttChart) << "View settings row of" << id.toString() << "not available:" << error.what();
    }
}

void CBaseGanttChartView::setCompanionView(QWidget *companion) {
    CBaseGanttScene *scene = ganttScene();
    // qobject_cast finds the interface if the widget's class declares it to the meta-object
    // system; the dynamic_cast below also accepts a class that merely inherits it. A null
    // companion leaves m_sheet null and the scene without a table.
    m_sheet = companion ? qobject_cast<IGanttAccTableView *>(companion) : nullptr;
    if (!m_sheet)
        m_sheet = dynamic_cast<IGanttAccTableView *>(companion);
    if (m_sheet && scene) {
        // Companions differ in the signals they offer. Asking the meta-object first avoids the
        // runtime warning that a string-based connect gives for an unknown signal.
        if (companion->metaObject()->indexOfSignal("OnUpdateAccompanyView()") >= 0)
            connect(companion, SIGNAL(OnUpdateAccompanyView()), scene, SLOT(modelUpdated()), Qt::UniqueConnection);
        scene->setTable(m_sheet);
        QHeaderView *header = m_sheet->verticalHeader();
        if (header && header->metaObject()->indexOfSignal("endOfSectionResizing(int,int)") >= 0)
            connect(header, SIGNAL(endOfSectionResizing(int,int)), scene, SLOT(endOfRowResizing(int,int)),
                    Qt::UniqueConnection);
    } else if (scene) {
        scene->setTable(nullptr);
    }
    setZoomLevelDirectly(1);
    if (scene)
        scene->onZoomLevelChanged();
    if (m_sheet) {
        QSortFilterProxyModel *proxy = m_sheet->proxyModel();
        if (proxy && scene && proxy->metaObject()->indexOfSignal("sortByGroupChanged()") >= 0)
            connect(proxy, SIGNAL(sortByGroupChanged()), scene, SLOT(modelUpdated()), Qt::UniqueConnection);
        // Aligns the time-scale band with the sheet's header so that rows start at the same height
        // on both sides. The larger of actual height and size hint counts: a header 30 high with a
        // hint of 48 gives 48. Without a positive hint the present band height is kept.
        if (auto *table = qobject_cast<QTableView *>(companion); table && table->horizontalHeader())
            setTimeScaleHeight(table->horizontalHeader()->sizeHint().height() > 0
                                   ? std::max(table->horizontalHeader()->height(), table->horizontalHeader()->sizeHint().height())
                                   : timeScaleHeight());
    }
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

// Without a sheet each row counts as 25 pixels high.
int CBaseGanttChartView::rowHeight(int row) { return m_sheet ? m_sheet->rowHeight(row, false) : 25; }

// Returns the ids in the order of the project's task list. The list is cleared before the project
// is tested, so without a project the caller gets an empty list and no leftovers.
void CBaseGanttChartView::collectTaskIds(QList<DBOID> &ids) {
    ids.clear();
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project)
        return;
    for (ITask *task : project->GetTasksList())
        ids.append(task->GetID());
}

QWidget *CBaseGanttChartView::getFocusWidget() { return viewport(); }

// Selects nothing itself: the request goes out as a signal, the same one the scene's own selection
// requests are forwarded to.
void CBaseGanttChartView::selectObject(int taskNumber) { emit tryToTaskSelection(taskNumber); }

QString CBaseGanttChartView::title() { return CViewsDispatcher::instance().getViewName(getViewClassId()); }

// --- view state -------------------------------------------------------------------------------

void CBaseGanttChartView::saveViewState() {
    if (ISqlStorage *storage = storageOf(document())) {
        QByteArray bytes;
        {
            // The inner block ends the stream before the bytes are bound. The stream version must
            // be set before the style is written, and restoreViewState must set the same one or
            // the bytes would be read differently.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            setViewStreamVersion(out);
            chartStyle()->save(out);
        }
        CSqlQueryPtr query = storage->GetQuery();
        query->prepare(kUpdateSettings);
        query->bindValue(QStringLiteral(":View_ID"), getViewClassId().toString());
        // The chart has no header states of its own and stores NULL in both header columns. IS NOT
        // in the statement treats two NULLs as equal, so these columns alone cause no write, yet a
        // Hidden_Objects still NULL differs from the new bytes and is replaced.
        query->bindValue(QStringLiteral(":Vertical_Header"), QVariant());
        query->bindValue(QStringLiteral(":Horizontal_Header"), QVariant());
        query->bindValue(QStringLiteral(":Hidden_Objects"), bytes);
        query->execute();
    }
    // Bar styles are saved separately, also when there is no storage for the settings row.
    saveTaskBarStyles(getViewClassId());
}

void CBaseGanttChartView::restoreViewState() {
    if (ISqlStorage *storage = storageOf(document())) {
        CSqlQueryPtr query = storage->GetQuery();
        query->prepare(kSelectSettings);
        query->bindValue(QStringLiteral(":View_ID"), getViewClassId().toString());
        query->execute();
        if (query->next()) {
            const QByteArray bytes = query->value(QStringLiteral("Hidden_Objects")).toByteArray();
            // A NULL column, as in a row without a stored style, yields a null array, and the
            // chart style then stays as it is instead of being loaded from an empty stream.
            if (!bytes.isNull()) {
                QDataStream in(bytes);
                setViewStreamVersion(in);
                chartStyle()->load(in);
            }
        }
    }
    loadTaskBarStyles(getViewClassId());
}

// --- scrolling --------------------------------------------------------------------------------

int CBaseGanttChartView::rowAt(int value) {
    // The time-scale band covers the top of the viewport, so the first row in sight lies one band
    // height below the scroll value. With a band of 50, rows of 25 and the first row at y 50,
    // value 100 looks at y 150, which is row 4.
    CBaseGanttScene *scene = ganttScene();
    return scene ? scene->yToRow(value + timeScaleHeight()) : value;
}

int CBaseGanttChartView::valueFor(int row) {
    // Inverse of rowAt for row tops: in the same example row 4 starts at y 150 and gives value
    // 100. A value inside a row does not survive the round trip; it comes back as that row's top,
    // which is what snapping relies on.
    CBaseGanttScene *scene = ganttScene();
    return scene ? int(scene->rowToY(row)) - timeScaleHeight() : verticalScrollBar()->minimum();
}

void CBaseGanttChartView::setVerticalValueQuietly(int value) {
    QScrollBar *bar = verticalScrollBar();
    // Just the handler that notifies linked views is taken off. Blocking the bar's signals would
    // also stop the viewport from scrolling and onRowsScrolled from making items for the new rows.
    disconnect(bar, &QScrollBar::valueChanged, this, &CBaseGanttChartView::myVerticalScrollBarValueChanged);
    bar->setValue(value);
    connect(bar, &QScrollBar::valueChanged, this, &CBaseGanttChartView::myVerticalScrollBarValueChanged);
}

void CBaseGanttChartView::setHorizontalValueQuietly(int value) {
    QScrollBar *bar = horizontalScrollBar();
    // Same scheme as for the vertical bar: the viewport still follows, but linked views hear
    // nothing.
    disconnect(bar, &QScrollBar::valueChanged, this, &CBaseGanttChartView::myHorizontalScrollBarValueChanged);
    bar->setValue(value);
    connect(bar, &QScrollBar::valueChanged, this, &CBaseGanttChartView::myHorizontalScrollBarValueChanged);
}

void CBaseGanttChartView::myVerticalScrollBarValueChanged(int value) {
    if (!ganttScene())
        return;
    QScrollBar *bar = verticalScrollBar();
    // At the very end there is no snapping. The last position seldom falls on a row top, and
    // snapping back would make the end of the chart unreachable; linked views are told to go to
    // their end instead.
    if (value >= bar->maximum()) {
        notifyLinkedScrollEnd();
        return;
    }
    const int row = rowAt(value);
    const int snapped = valueFor(row);
    // Puts the row under the band in full: with the figures used for rowAt, value 110 still
    // belongs to row 4 and is moved to 100. The quiet setter prevents this handler from running
    // again for the corrected value.
    if (snapped != value && snapped != bar->value())
        setVerticalValueQuietly(snapped);
    // Linked views receive a count of shown rows, not the pixel value.
    notifyLinkedScrollables(Qt::Vertical, sheetValueOfRow(row));
}

// The sheet scrolls by items: its value counts the shown rows above the top one, the rows of
// collapsed summaries left out.
int CBaseGanttChartView::rowOfSheetValue(int value) {
    QHeaderView *header = m_sheet ? m_sheet->verticalHeader() : nullptr;
    // With nothing hidden, value and row are the same number, and the walk over the sections is
    // avoided.
    if (!header || header->hiddenSectionCount() == 0 || value <= 0)
        return value;
    int shown = 0;
    // Counts shown sections until value of them lie above. With six rows of which 2 and 3 are
    // hidden, value 2 passes rows 0 and 1, skips the hidden ones and returns row 4. The increment
    // sits behind the hidden test, so hidden rows are not counted.
    for (int visual = 0; visual < header->count(); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)) && shown++ == value)
            return visual;
    // Values beyond the last shown row continue past the end of the sheet: in the same example
    // value 6 gives 6 + 6 - 4 = 8, two rows past the first empty one.
    return header->count() + value - shown;
}

int CBaseGanttChartView::sheetValueOfRow(int row) {
    QHeaderView *header = m_sheet ? m_sheet->verticalHeader() : nullptr;
    if (!header || header->hiddenSectionCount() == 0 || row <= 0)
        return row;
    int shown = 0;
    // Counts the shown rows above the given one: with rows 2 and 3 of six hidden, row 4 gives 2.
    // Rows past the sheet's end count as shown, so row 8 gives 4 + 2 = 6, matching
    // rowOfSheetValue. A hidden row gives the value of the next shown one.
    for (int visual = 0; visual < std::min(row, header->count()); ++visual)
        shown += !header->isSectionHidden(header->logicalIndex(visual));
    return shown + std::max(0, row - header->count());
}

void CBaseGanttChartView::onRowsScrolled() {
    CBaseGanttScene *scene = ganttScene();
    // Moves of a hidden chart build nothing, in line with the scene's updates being off at that
    // time.
    if (!scene || !isVisible())
        return;
    scene->ensureViewRowsBuilt();
    if (showTimeScaleBand())
        showDatesOfRowsInView();
}

void CBaseGanttChartView::showDatesOfRowsInView() {
    CBaseGanttScene *scene = ganttScene();
    if (!scene || !viewport() || viewport()->width() <= 0)
        return;
    // When no task of the rows in view has dates in the visible period (after a jump to far rows),
    // the time scale moves to the earliest start among them, as scrolling to a task does.
    int first = 0;
    int last = 0;
    scene->viewRowRange(first, last);
    // The viewport is mapped to scene coordinates because task dates are compared as scene x
    // positions.
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    double earliest = 0;
    if (scene->rowsDatesIn(first, last, visible.left(), visible.right(), earliest))
        return;
    QScrollBar *bar = horizontalScrollBar();
    const int unit = int(scene->timeScaleLevel().minorUnitWidth);
    // Leaves one minor unit of the time scale free to the left, so the bar does not begin at the
    // very edge: a start at 1200 with units of 40 scrolls to 1160. The value is not set quietly,
    // so horizontally linked views move along.
    bar->setValue(std::clamp(int(earliest) - unit, bar->minimum(), bar->maximum()));
}

void CBaseGanttChartView::myHorizontalScrollBarValueChanged(int value) {
    if (ganttScene())
        notifyLinkedScrollables(Qt::Horizontal, value);
}

void CBaseGanttChartView::onLinkedScroll(IScrollable *source, int orientation, int value) {
    CBaseGanttScene *scene = ganttScene();
    // Calls from views that are not linked in this orientation are ignored.
    if (!scene || !hasLinkedScrollable(orientation, source))
        return;
    if (orientation != Qt::Vertical) {
        setHorizontalValueQuietly(value);
    } else {
        // The unit depends on the source: the sheet sends a count of shown rows, which becomes a
        // row and then that row's pixel value, while other views' values are taken as pixels.
        // Setting the result quietly keeps it from being echoed to the source.
        const bool fromSheet = source->getViewClassId() == getCompanionViewId();
        const int target = fromSheet ? valueFor(rowOfSheetValue(value)) : value;
        if (target != verticalScrollBar()->value())
            setVerticalValueQuietly(target);
    }
    scene->updateAll();
}

void CBaseGanttChartView::onLinkedRangeChanged(IScrollable *source, int orientation, int minimum, int maximum) {
    CBaseGanttScene *scene = ganttScene();
    if (!scene || !hasLinkedScrollable(orientation, source))
        return;
    // Horizontally both sides share pixels, so the range is taken over as it is. Vertically the
    // sheet counts items, so minimum and maximum are of no use here and the scene's height is
    // measured from the sheet's header instead.
    if (orientation != Qt::Vertical) {
        horizontalScrollBar()->setRange(minimum, maximum);
        return;
    }
    if (source->getViewClassId() != getCompanionViewId() || !m_sheet)
        return;
    QRectF rect = scene->sceneRect();
    // The header length leaves out hidden rows, and the band is added on top: 100 shown rows of 25
    // with a band of 50 make 2550.
    if (QHeaderView *header = m_sheet->verticalHeader())
        rect.setHeight(header->length() + timeScaleHeight());
    // The new extent goes in before the position is set, since a scroll bar clamps setValue to the
    // range it has at that moment.
    scene->applySceneRect(rect);
    const QScrollBar *sheetBar = m_sheet->verticalScrollBar();
    const int target = valueFor(rowOfSheetValue(sheetBar ? sheetBar->value() : 0));
    if (target != verticalScrollBar()->value())
        setVerticalValueQuietly(target);
}

int CBaseGanttChartView::scrollValue(int orientation) {
    const QScrollBar *bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    return bar ? bar->value() : 0;
}

// Asking again for an existing link succeeds without adding it twice. A new one needs its view id
// in the list for its orientation, and a null view is refused.
bool CBaseGanttChartView::acceptLink(IScrollable *other, int orientation, const QList<QUuid> &vertical,
                                     const QList<QUuid> &horizontal) {
    if (!other)
        return false;
    if (hasLinkedScrollable(orientation, other))
        return true;
    const QUuid id = other->getViewClassId();
    const bool allowed = orientation == Qt::Vertical ? vertical.contains(id) : horizontal.contains(id);
    return allowed && addLinkedScrollable(orientation, other);
}

void CBaseGanttChartView::onVerticalScrollBarSliderMoved(int value) {
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!m_sheet || !project)
        return;
    // The row is derived from the slider's position, because the bar's own value does not change
    // until release. The ID shown is the row number plus one, not the database id; a row without a
    // task shows an empty name.
    const int row = rowAt(value);
    const DBOID id = m_sheet->objectIdOfRow(row);
    ITask *task = isValid(id) ? project->GetTask(id) : nullptr;
    const QString name = task ? task->GetName() : QString();
    const QString text = QCoreApplication::translate("CBaseTableView", "ID: %1").arg(row + 1) + QLatin1Char('\n') +
                         QCoreApplication::translate("CBaseTableView", "Name: %1").arg(name);
    // The tip stays at the viewport's right edge and follows the cursor's height.
    const QPoint at(viewport()->mapToGlobal(QPoint(viewport()->width(), 0)).x(), QCursor::pos().y());
    QToolTip::showText(at, text, viewport());
}

void CBaseGanttChartView::onHorizontalScrollBarSliderMoved(int value) {
    CBaseGanttScene *scene = ganttScene();
    IConfig *config = document() ? document()->GetConfig() : nullptr;
    if (!scene || !config)
        return;
    // Shows the date at the chart's left edge for the dragged position, in the project's date
    // format or the fallback given here.
    const QString format =
        config->GetProperty(QStringLiteral("date_time_format"), QStringLiteral("dd.MM.yyyy h:mm:ss")).toString();
    const QPoint at(QCursor::pos().x(), viewport()->mapToGlobal(QPoint(0, viewport()->height())).y());
    QToolTip::showText(at, scene->xToDateTime(value).toString(format), viewport());
}

// --- zoom -------------------------------------------------------------------------------------

void CBaseGanttChartView::propagateZoom(const char *slot) {
    // Limits zooming to the Gantt-like charts among the linked views, so a linked sheet is
    // skipped. The walk ends at the first index without a view.
    static const QList<QUuid> charts{ViewId::GanttChartView, ViewId::DateRollUpChartView, ViewId::RollUpChartView};
    for (int index = 0; IScrollable *linked = linkedScrollableAt(index); ++index) {
        if (!charts.contains(linked->getViewClassId()))
            continue;
        // The slot is called by name because the linked view is known here just as IScrollable.
        // The direct connection makes it finish zooming before the next view is handled.
        if (auto *object = dynamic_cast<QObject *>(linked))
            QMetaObject::invokeMethod(object, slot, Qt::DirectConnection);
    }
}

void CBaseGanttChartView::afterZoomOut() {
    // sender() is null unless a signal started the slot. invokeMethod in propagateZoom sets no
    // sender, so a chart zoomed by its neighbour stops here and two charts linked to each other do
    // not zoom back and forth. A plain call from code is not passed on either.
    if (!sender())
        return;
    propagateZoom("ZoomOut");
    emit OnUpdateUIState();
}

void CBaseGanttChartView::afterZoomIn() {
    // The same guard as in afterZoomOut ends the chain at the chart that was zoomed by another.
    if (!sender())
        return;
    propagateZoom("ZoomIn");
    emit OnUpdateUIState();
}

// --- show and hide ----------------------------------------------------------------------------

void CBaseGanttChartView::showEvent(QShowEvent *event) {
    if (CBaseGanttScene *scene = ganttScene()) {
        // Updates must be on before modelUpdated is called for changes that came in while the
        // chart was hidden. That call is left out when needsRebuild() holds, to avoid building the
        // items twice.
        scene->setUpdatesEnabled(true);
        if (scene->isUpdatePending() && !needsRebuild())
            scene->modelUpdated();
        if (auto *action = dynamic_cast<IGanttSceneAction *>(scene->currentAction()))
            action->setActive(true);
    }
    // Each showing starts at the first row. The value is set with the usual handler connected, so
    // the sheet returns to its top as well.
    if (verticalScrollBar()->value() != verticalScrollBar()->minimum())
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    CBaseChartView::showEvent(event);
}

void CBaseGanttChartView::hideEvent(QHideEvent *event) {
    if (CBaseGanttScene *scene = ganttScene()) {
        // From here on model changes stay pending until showEvent, and the current scene action,
        // if it supports it, is paused along with them.
        scene->setUpdatesEnabled(false);
        if (auto *action = dynamic_cast<IGanttSceneAction *>(scene->currentAction()))
            action->setActive(false);
    }
    QWidget::hideEvent(event);
}
