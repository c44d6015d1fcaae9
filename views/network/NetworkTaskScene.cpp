#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkIndexDepth.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskLinking.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "model/TaskLink.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/IConfig.h"
#include "ui/ExceptionReport.h"
#include "ui/MainFrame.h"
#include "ui/WaitCursorGuard.h"
#include "views/framework/ShowHideOutlineSymbolsUndoCmd.h"
#include "views/framework/TasksViewWithMultiSel.h"
#include "views/network/NetworkBoxTable.h"
#include "views/network/NetworkBoxTemplates.h"
#include "views/network/NetworkBuildProgress.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkTaskBox.h"
#include "views/network/SceneNeedleEx.h"
#include "views/network/TaskSelectionAccessor.h"
#include "views/sheet/task/TaskLookup.h"
#include "views/sheet/task/TaskOutlineEdits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QScopeGuard>
#include <QSet>
#include <QUndoStack>

#include <algorithm>

CNetWorkTaskSceneEx::CNetWorkTaskSceneEx(QObject *parent)
    : CBaseGraphicsScene(parent), m_chartStyle(std::make_unique<CNetworkDiagramChartRenderInfo>()),
      m_boxTable(std::make_unique<CNetworkBoxTable>()) {
    setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    // The scene is active for as long as it lives, whether its window is or not. Qt activates and
    // deactivates a scene (its view shown or hidden, its window activated or left) by sending the
    // event to every top-level item, all of them sorted by stacking order first: at 100,000 boxes
    // with their connectors that took seconds at every switch to the diagram and back. No item of
    // the diagram reacts to it; activated while empty, the scene never walks its items for it.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(this, &activate);
}

CNetWorkTaskSceneEx::~CNetWorkTaskSceneEx() { clearItems(); }

QWidget *CNetWorkTaskSceneEx::cursorWidget() const {
    const QList<QGraphicsView *> shownIn = views();
    return shownIn.isEmpty() ? nullptr : shownIn.first()->viewport();
}

void CNetWorkTaskSceneEx::setDocument(IDocument *document) {
    clearItems();
    m_document = document;
    m_templates = createTemplates(document);
    if (IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr)
        if (auto *source = dynamic_cast<QObject *>(engine))
            connect(source, SIGNAL(onTaskExpandedCollapsed(DBOID,bool)), this, SLOT(taskExpanded(DBOID)));
    // "show_summary_task" is the view's to watch: it rebuilds at once only while it is shown.
    if (IConfig *config = document ? document->GetConfig() : nullptr) {
        CConfigPropertyFilter *symbols =
            ConnectProjectConfigProperties(config, this, SLOT(onShowHideOutlineSymsChanged(QVariant,QString)));
        symbols->AddProperty(QStringLiteral("show_outline_syms"));
        m_showOutlineSymbols = config->GetProperty(QStringLiteral("show_outline_syms"), true).toBool();
    }
    taskTreeModified();
}

CBaseNetworkGraphTaskItem *CNetWorkTaskSceneEx::findItemById(const DBOID &id) const {
    return m_boxById.value(id.value(), nullptr);
}

CBaseNetworkGraphTaskItem *CNetWorkTaskSceneEx::findItemByNumber(int number) const {
    return m_boxByNumber.value(number, nullptr);
}

CBaseNetworkGraphTaskItem *CNetWorkTaskSceneEx::boxAt(const QPointF &point) const {
    // Candidates from the scene index; the first in box-list order wins.
    CBaseNetworkGraphTaskItem *found = nullptr;
    int foundIndex = 0;
    for (QGraphicsItem *item : items(point, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder)) {
        if (item->type() != CBaseNetworkGraphTaskItem::Type || !item->isVisible())
            continue;
        auto *box = static_cast<CBaseNetworkGraphTaskItem *>(item);
        const int index = box->listIndex();
        if (index < 0 || (found && index >= foundIndex) || !box->containsScenePoint(point))
            continue;
        found = box;
        foundIndex = index;
    }
    return found;
}

CSceneNeedleEx *CNetWorkTaskSceneEx::connectorAt(const QPointF &point) const {
    // The connectors carry their place in the list; the first in list order wins.
    CSceneNeedleEx *found = nullptr;
    qsizetype foundIndex = 0;
    const QRectF probe(point - QPointF(0.5, 0.5), QSizeF(1, 1));
    for (QGraphicsItem *item : items(probe, Qt::IntersectsItemBoundingRect)) {
        if (item->type() != CSceneNeedleEx::Type)
            continue;
        auto *needle = static_cast<CSceneNeedleEx *>(item);
        const qsizetype index = needle->listIndex();
        if (index < 0 || (found && index >= foundIndex))
            continue;
        if (!needle->hits(point))
            continue;
        found = needle;
        foundIndex = index;
    }
    return found;
}

CBaseNetworkGraphTaskItem *CNetWorkTaskSceneEx::nearestBox(const CBaseNetworkGraphTaskItem *current, int key) const {
    if (!current)
        return nullptr;
    const QPointF p = current->pos();
    const QSizeF size = current->boundingRect().size();
    QRectF region = sceneRect();
    switch (key) {
    case Qt::Key_Up:
        region.setHeight(p.y() - 1 - region.top());
        break;
    case Qt::Key_Down:
        region.setTop(p.y() + size.height() + 1);
        break;
    case Qt::Key_Left:
        region.setWidth(p.x() - 1 - region.left());
        break;
    case Qt::Key_Right:
        region.setLeft(p.x() + size.width() + 1);
        break;
    default:
        return nullptr;
    }
    if (region.width() <= 0 || region.height() <= 0)
        return nullptr;
    const QPointF centre = p + QPointF(size.width() / 2, size.height() / 2);
    CBaseNetworkGraphTaskItem *best = nullptr;
    double bestDistance = 0;
    for (QGraphicsItem *item : items(region, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder)) {
        if (item->type() != CBaseNetworkGraphTaskItem::Type || !item->isVisible())
            continue;
        auto *box = static_cast<CBaseNetworkGraphTaskItem *>(item);
        const QSizeF boxSize = box->boundingRect().size();
        const QPointF d = box->pos() + QPointF(boxSize.width() / 2, boxSize.height() / 2) - centre;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (!best || distance < bestDistance) {
            best = box;
            bestDistance = distance;
        }
    }
    return best;
}

// --- box styles -------------------------------------------------------------------------------

CNetworkDiagramRenderInfo *CNetWorkTaskSceneEx::renderInfo(const ITask *task) const {
    if (!task)
        return nullptr;
    const auto own = m_taskStyles.find(task->GetID().value());
    return own != m_taskStyles.end() ? own->second.get() : defaultStyleForTask(task);
}

void CNetWorkTaskSceneEx::setRenderInfo(const ITask *task, const CNetworkDiagramRenderInfo &style) {
    if (!task)
        return;
    auto &own = m_taskStyles[task->GetID().value()];
    if (own)
        own->copyFrom(&style);
    else
        own.reset(static_cast<CNetworkDiagramRenderInfo *>(style.clone()));
}

void CNetWorkTaskSceneEx::replaceTaskStyles(std::map<int, std::unique_ptr<CNetworkDiagramRenderInfo>> styles) {
    // The boxes leave the old styles before they go.
    for (CBaseNetworkGraphTaskItem *box : m_boxes) {
        CNetworkDiagramRenderInfo *kind = defaultStyleForTask(box->task());
        const auto own = styles.find(box->task()->GetID().value());
        box->setStyle(own != styles.end() ? own->second.get() : kind);
    }
    m_taskStyles = std::move(styles);
    const CBaseNetworkGraphTaskItem::SharedLayoutScope sharedLayouts;
    for (CBaseNetworkGraphTaskItem *box : m_boxes) {
        applyTemplate(box);
        box->relayout();
        m_shapeById[box->task()->GetID().value()].style = box->style();
    }
    update();
}

std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> CNetWorkTaskSceneEx::createTemplates(IDocument *document) const {
    return createNetworkBoxTemplates(document);
}

CNetworkDiagramRenderInfo *CNetWorkTaskSceneEx::defaultStyleForTask(const ITask *task) const {
    return m_styles.styleForTask(task);
}

QList<CNetworkDiagramRenderInfo *> CNetWorkTaskSceneEx::legendStyles() const { return m_styles.legendStyles(); }

CBaseNetworkGraphTaskItem *CNetWorkTaskSceneEx::createTaskItem(ITask *task, CNetworkDiagramRenderInfo *style) {
    if (!task || !style)
        return nullptr;
    return new CNetworkGraphTaskItem(task, style, &m_showOutlineSymbols);
}

CNetworkTaskItemModelTemplate *CNetWorkTaskSceneEx::findTemplate(const QString &name) const {
    for (const auto &cells : m_templates)
        if (cells->name() == name)
            return cells.get();
    for (const auto &cells : m_templates)
        if (cells->name().compare(name, Qt::CaseInsensitive) == 0)
            return cells.get();
    return nullptr;
}

void CNetWorkTaskSceneEx::applyTemplate(CBaseNetworkGraphTaskItem *box) const {
    if (box && box->style())
        if (CNetworkTaskItemModelTemplate *cells = findTemplate(box->style()->templateName()))
            box->setTemplate(cells);
}

void CNetWorkTaskSceneEx::restyleBox(const ITask *task) {
    CBaseNetworkGraphTaskItem *box = task ? findItemById(task->GetID()) : nullptr;
    if (!box)
        return;
    box->setStyle(renderInfo(task));
    applyTemplate(box);
    box->relayout();
    relinkTask(task->GetID());
    m_shapeById[task->GetID().value()].style = box->style();
    box->update();
}

void CNetWorkTaskSceneEx::relinkTask(const DBOID &id) {
    const CBaseNetworkGraphTaskItem *box = isValid(id) ? findItemById(id) : nullptr;
    if (!box)
        return;
    for (const auto &needle : m_connectors) {
        if (needle->predecessor() != box && needle->successor() != box)
            continue;
        auto *from = static_cast<CBaseNetworkGraphTaskItem *>(needle->predecessor());
        auto *to = static_cast<CBaseNetworkGraphTaskItem *>(needle->successor());
        needle->route(from->pos() + from->rightAnchor(), to->pos() + to->leftAnchor(), boxMargin());
    }
}

// --- rebuild ----------------------------------------------------------------------------------

void CNetWorkTaskSceneEx::dropConnectors() {
    // Latest first: the scene drops its latest top-level items in constant time, any other one
    // in time that grows with the scene.
    while (!m_connectors.empty())
        m_connectors.pop_back();
}

void CNetWorkTaskSceneEx::clearItems() {
    dropConnectors();
    m_selection.clear();
    m_rubberBand.reset();
    m_linkDrag.reset();
    m_inplaceEdit = false;
    // Latest first, each deleted without a separate removeItem: the scene drops its latest items
    // from its lists in constant time, and its tree index marks a deleted item and sweeps them all
    // out at once. (Without a tree index Qt keeps the items sorted by address and closes the gap
    // each removal leaves, which made clearing a large diagram quadratic.)
    for (auto box = m_boxes.rbegin(); box != m_boxes.rend(); ++box)
        delete *box;
    m_boxes.clear();
    m_boxById.clear();
    m_boxByNumber.clear();
    m_shapeById.clear();
}

CNetWorkTaskSceneEx::BoxShape CNetWorkTaskSceneEx::shapeOf(const ITask *task) const {
    return shapeOf(task, renderInfo(task));
}

CNetWorkTaskSceneEx::BoxShape CNetWorkTaskSceneEx::shapeOf(const ITask *task, const CNetworkDiagramRenderInfo *style) {
    BoxShape shape;
    shape.number = task->GetNumber();
    shape.parentId = task->GetParentID().value();
    shape.summary = task->IsSummary();
    shape.milestone = task->IsMilestone();
    shape.expanded = task->IsExpanded();
    shape.style = style;
    return shape;
}

void CNetWorkTaskSceneEx::taskTreeModified() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return;
    if (m_building) {
        m_buildAgain = true;  // reported from within the progress dialog's event loop
        return;
    }
    ++m_rebuilds;
    CWaitCursorGuard waitCursor(cursorWidget());
    QWidget *window = cursorWidget() ? cursorWidget()->window() : QApplication::activeWindow();
    bool cancelled = false;
    {
        m_building = true;
        setViewsPainting(false);
        // Also when an exception leaves the rebuild.
        const auto restore = qScopeGuard([this] {
            setViewsPainting(true);
            m_building = false;
        });
        bool built = false;
        {
            // Boxes, then links: the two loops report their steps.
            CNetworkBuildProgress progress(window, 2 * project->GetTasks().size() + 1);
            do {
                m_buildAgain = false;
                // A change reported while the dialog took the last input builds again.
                built = buildItems(progress) && progress.finish() && !m_buildAgain;
            } while (!built && m_buildAgain && !progress.cancelled());
            cancelled = !built;
        }
        if (cancelled) {
            setItemIndexMethod(QGraphicsScene::BspTreeIndex);  // before the items go (see clearItems)
            clearItems();
            m_layout = CNetworkLayout();
            m_width = m_height = 0;
            setSceneRect(0, 0, 0, 0);
        }
    }
    if (cancelled) {
        emit buildCancelled();
        return;
    }
    if (m_accessor)
        m_accessor->syncSelection();
    m_currentTaskNumber = -1;
    // The commands that need boxes (the zoom pair) are available now.
    emit OnUpdateUIState();
    const QList<QGraphicsView *> shownIn = views();
    if (!shownIn.isEmpty() && shownIn.first()->isVisible())
        shownIn.first()->setFocus(Qt::OtherFocusReason);
}

bool CNetWorkTaskSceneEx::buildItems(CNetworkBuildProgress &progress) {
    // The old items go while the scene still has its tree index (see clearItems); then, without an
    // index while the new items come and take their places, the index is built once at the end
    // instead of being updated for each item added and moved. Switching the index while the old
    // items were still there would sort them all by stacking order first; that is paid only when
    // a pass was cut short and its items are still there without an index.
    setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    clearItems();
    setItemIndexMethod(QGraphicsScene::NoIndex);
    // A rectangle of its own from the start: without one, the scene works out the rectangle of all
    // its items each time the progress dialog lets the event loop run.
    setSceneRect(0, 0, std::max(1.0, m_width), std::max(1.0, m_height));
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return true;
    IConfig *config = m_document->GetConfig();
    const bool showSummary = config && config->GetProperty(QStringLiteral("show_summary_task"), false).toBool();
    std::vector<CNetworkLayout::Task> tasks;
    // A copy: the list may change while the progress dialog lets the event loop run, and such a
    // change ends this pass before the next task is read.
    const QList<ITask *> list = project->GetTasks();
    tasks.reserve(size_t(list.size()));
    m_boxes.reserve(size_t(list.size()));
    m_boxById.reserve(list.size());
    m_shapeById.reserve(list.size());
    m_boxByNumber.reserve(list.size());
    qsizetype done = 0;
    const CBaseNetworkGraphTaskItem::SharedLayoutScope sharedLayouts;
    for (ITask *task : list) {
        if (!progress.advance(++done) || m_buildAgain)
            return false;
        if (!task)
            continue;
        CNetworkLayout::Task plain;
        plain.id = task->GetID().value();
        plain.parentId = task->GetParentID().value();
        plain.summary = task->IsSummary();
        plain.expanded = task->IsExpanded();
        for (const TaskLink *link : task->GetPredecessors())
            if (link) {
                // A link from a summary task draws a connector but does not fold the chain: the
                // layout learns that from the predecessor's own summary flag.
                plain.predecessors.push_back(link->PredecessorID.value());
            }
        tasks.push_back(std::move(plain));
        if (!showSummary && task->GetID() == CTask::ProjectSummaryTaskID)
            continue;
        CNetworkDiagramRenderInfo *style = renderInfo(task);
        CBaseNetworkGraphTaskItem *box = createTaskItem(task, style);
        if (!box)
            continue;
        applyTemplate(box);
        box->setTable(m_boxTable.get());
        box->setListIndex(int(m_boxes.size()));
        m_boxes.push_back(box);
        m_boxById.insert(tasks.back().id, box);
        m_shapeById.insert(tasks.back().id, shapeOf(task, style));
        if (!m_boxByNumber.contains(task->GetNumber()))
            m_boxByNumber.insert(task->GetNumber(), box);
        addItem(box);
        box->connectEditSignals();
    }
    m_layout.build(tasks, showSummary);
    if (!placeAndLink(progress, done))
        return false;
    setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    m_width = columnWidth() * std::max(1, m_layout.maximumColumn()) + boxMargin();
    m_height = rowHeight() * std::max(1, m_layout.maximumRow()) + boxMargin();
    setSceneRect(0, 0, m_width, m_height);
    {
        // Long connectors across the diagram (a plan dense in links) would each fill many cells
        // of an index as deep as Qt picks for their count.
        std::vector<QRectF> rects;
        rects.reserve(m_boxes.size() + m_connectors.size());
        for (const CBaseNetworkGraphTaskItem *box : m_boxes)
            rects.push_back(box->sceneBoundingRect());
        for (const auto &needle : m_connectors)
            rects.push_back(needle->sceneBoundingRect());
        kvt::network::chooseIndexDepth(*this, rects);
    }
    updateBackground();
    return true;
}

bool CNetWorkTaskSceneEx::placeAndLink(CNetworkBuildProgress &progress, qsizetype done) {
    dropConnectors();
    for (CBaseNetworkGraphTaskItem *box : m_boxes) {
        const std::optional<CNetworkLayout::Place> place = m_layout.place(box->task()->GetID().value());
        if (!place || place->column <= 0 || place->row <= 0) {
            box->setVisible(false);
            continue;
        }
        box->setVisible(place->visible);
        box->setGridPosition(place->column, place->row);
    }
    // The links count as many steps as the boxes did, whatever their number.
    const qsizetype links = qsizetype(m_layout.links().size());
    const qsizetype boxSteps = done;
    m_connectors.reserve(size_t(links));
    // Two styles for all connectors: each takes a shared copy.
    const CSceneNeedleEx::LinkStyle childStyle = CSceneNeedleEx::linkStyle(*m_chartStyle, true);
    const CSceneNeedleEx::LinkStyle successorStyle = CSceneNeedleEx::linkStyle(*m_chartStyle, false);
    qsizetype linked = 0;
    for (const CNetworkLayout::Link &link : m_layout.links()) {
        ++linked;
        if (!progress.advance(boxSteps + (links > 0 ? linked * boxSteps / links : 0)) || m_buildAgain)
            return false;
        CBaseNetworkGraphTaskItem *from = m_boxById.value(link.predecessor, nullptr);
        CBaseNetworkGraphTaskItem *to = m_boxById.value(link.successor, nullptr);
        if (!from || !to)
            continue;
        const bool child = to->task()->GetParentID().value() == link.predecessor;
        auto needle = std::make_unique<CSceneNeedleEx>(this, m_chartStyle.get(), from, to, child);
        needle->setVisible(from->isVisible() && to->isVisible());
        needle->route(from->pos() + from->rightAnchor(), to->pos() + to->leftAnchor(), boxMargin(),
                      child ? childStyle : successorStyle);
        // The first in list order wins a hit test.
        needle->setListIndex(qsizetype(m_connectors.size()));
        m_connectors.push_back(std::move(needle));
    }
    return true;
}

bool CNetWorkTaskSceneEx::deferredToRebuild() {
    if (!m_building)
        return false;
    m_buildAgain = true;
    return true;
}

void CNetWorkTaskSceneEx::setViewsPainting(bool on) {
    for (QGraphicsView *view : views())
        if (view && view->viewport())
            view->viewport()->setUpdatesEnabled(on);
}

void CNetWorkTaskSceneEx::updateBackground() {
    const int brushStyle = m_chartStyle->style();
    const bool gradient = brushStyle >= 15 && brushStyle <= 17;
    setBackgroundBrush(gradient ? m_chartStyle->getBrush(m_height, false) : m_chartStyle->getSolidBrush(false));
}

void CNetWorkTaskSceneEx::updateLinkStyles() {
    const CSceneNeedleEx::LinkStyle childStyle = CSceneNeedleEx::linkStyle(*m_chartStyle, true);
    const CSceneNeedleEx::LinkStyle successorStyle = CSceneNeedleEx::linkStyle(*m_chartStyle, false);
    for (const auto &needle : m_connectors)
        needle->setLinkStyle(needle->isChildLink() ? childStyle : successorStyle);
}

void CNetWorkTaskSceneEx::onShowHideOutlineSymsChanged(const QVariant &value, const QString &property) {
    if (property != QLatin1String("show_outline_syms") || value.toBool() == m_showOutlineSymbols)
        return;
    m_showOutlineSymbols = value.toBool();
    update();
}

void CNetWorkTaskSceneEx::taskDataModified() {
    if (deferredToRebuild())
        return;
    CWaitCursorGuard waitCursor(cursorWidget());
    const CBaseNetworkGraphTaskItem::SharedLayoutScope sharedLayouts;
    for (CBaseNetworkGraphTaskItem *box : m_boxes)
        box->relayout();
    invalidate(QRectF(0, 0, m_width, m_height));
}

bool CNetWorkTaskSceneEx::refreshChangedTasks(const ChangedTablesMap &tables) {
    if (deferredToRebuild())
        return true;
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    const auto changed = tables.constFind(QStringLiteral("Tasks"));
    if (!project || tables.size() != 1 || changed == tables.cend() || changed->bits != SQL_MODIFICATION_UPDATE)
        return false;
    std::vector<CBaseNetworkGraphTaskItem *> refresh;
    for (const auto &[id, kinds] : changed->rows) {
        if (kinds != SQL_MODIFICATION_UPDATE)
            return false;
        CBaseNetworkGraphTaskItem *box = m_boxById.value(int(id), nullptr);
        const ITask *task = findTaskById(project, DBOID(int(id)));
        if (!box) {
            // A task without a box: the hidden project summary task stays hidden whatever changes.
            if (task && task->GetID() == CTask::ProjectSummaryTaskID)
                continue;
            return false;
        }
        if (!task || box->task() != task)
            return false;
        const BoxShape was = m_shapeById.value(int(id));
        const BoxShape now = shapeOf(task);
        if (was.number != now.number || was.parentId != now.parentId || was.summary != now.summary ||
            was.milestone != now.milestone || was.expanded != now.expanded || was.style != now.style)
            return false;
        refresh.push_back(box);
    }
    for (CBaseNetworkGraphTaskItem *box : refresh) {
        box->relayout();
        box->update();
    }
    return true;
}

void CNetWorkTaskSceneEx::taskExpanded(DBOID taskId) {
    if (deferredToRebuild())
        return;
    if (!m_layout.toggle(taskId.value()))
        return;  // a task laid out only by the next rebuild
    // The links stay those of the last layout: only boxes that moved take their connectors along,
    // and every connector shows when both of its boxes do.
    QSet<const CBaseNetworkGraphTaskItem *> moved;
    for (CBaseNetworkGraphTaskItem *box : m_boxes) {
        const std::optional<CNetworkLayout::Place> place = m_layout.place(box->task()->GetID().value());
        if (!place || place->column <= 0 || place->row <= 0) {
            box->setVisible(false);
            continue;
        }
        box->setVisible(place->visible);
        const QPointF was = box->pos();
        box->setGridPosition(place->column, place->row);
        if (box->pos() != was)
            moved.insert(box);
    }
    for (const auto &needle : m_connectors) {
        auto *from = static_cast<CBaseNetworkGraphTaskItem *>(needle->predecessor());
        auto *to = static_cast<CBaseNetworkGraphTaskItem *>(needle->successor());
        if (moved.contains(from) || moved.contains(to))
            needle->route(from->pos() + from->rightAnchor(), to->pos() + to->leftAnchor(), boxMargin());
        needle->setVisible(from->isVisible() && to->isVisible());
    }
    if (CBaseNetworkGraphTaskItem *box = findItemById(taskId))
        m_shapeById[taskId.value()].expanded = box->task()->IsExpanded();
    update();
}

// --- selection --------------------------------------------------------------------------------

void CNetWorkTaskSceneEx::publishSelection() {
    if (m_accessor)
        m_accessor->activate();
}

void CNetWorkTaskSceneEx::clearSelectionQuietly() {
    for (CBaseNetworkGraphTaskItem *selected : m_selection)
        selected->setSelectedState(false, false);
    m_selection.clear();
}

void CNetWorkTaskSceneEx::selectBox(CBaseNetworkGraphTaskItem *box, bool add) {
    if (!add) {
        clearSelectionQuietly();
        if (m_accessor)
            m_accessor->clearSelection();
    }
    if (box && std::find(m_selection.begin(), m_selection.end(), box) == m_selection.end()) {
        box->setSelectedState(true, true);
        m_selection.push_back(box);
        if (m_accessor)
            m_accessor->selectTask(box->task()->GetNumber());
    }
    update();
    publishSelection();
    emit OnUpdateUIState();
    emit UpdateSelectedTasks();
}

void CNetWorkTaskSceneEx::applySelection(const std::vector<int> &numbers) {
    clearSelectionQuietly();
    if (m_accessor)
        m_accessor->clearSelection();
    // The view comes to the first box of the selection: a run of tasks selected in the sheet
    // shows from its start, not scrolled on to its last box with the first ones cut.
    CBaseNetworkGraphTaskItem *first = nullptr;
    for (int number : numbers) {
        CBaseNetworkGraphTaskItem *box = findItemByNumber(number);
        if (!box)
            continue;
        box->setSelectedState(true, false);
        m_selection.push_back(box);
        if (m_accessor)
            m_accessor->selectTask(number);
        if (!first)
            first = box;
    }
    if (first)
        emit CenterOn(first->sceneBoundingRect().center());
    update();
    emit OnUpdateUIState();
}

void CNetWorkTaskSceneEx::selectAllItems() {
    CWaitCursorGuard waitCursor(cursorWidget());
    clearSelectionQuietly();
    if (m_accessor)
        m_accessor->clearSelection();
    for (CBaseNetworkGraphTaskItem *box : m_boxes)
        if (box->isVisible()) {
            box->setSelectedState(true, false);
            m_selection.push_back(box);
            if (m_accessor)
                m_accessor->selectTask(box->task()->GetNumber());
        }
    update();
    publishSelection();
    emit OnUpdateUIState();
    emit UpdateSelectedTasks();
}

void CNetWorkTaskSceneEx::deselectAllItems() { selectBox(nullptr); }

void CNetWorkTaskSceneEx::goToTask(int taskNum) {
    CBaseNetworkGraphTaskItem *box = findItemByNumber(taskNum);
    if (!box || !box->isVisible())
        return;
    if (m_selection.size() != 1 || m_selection.front() != box)
        selectBox(box);
    emit CenterOn(box->sceneBoundingRect().center());
}

// --- zoom -------------------------------------------------------------------------------------

void CNetWorkTaskSceneEx::zoomIn() {
    if (views().isEmpty())
        return;
    m_zoom = std::clamp(m_zoom - 20, 40, 300);
    applyZoom();
}

void CNetWorkTaskSceneEx::zoomOut() {
    if (views().isEmpty())
        return;
    m_zoom = std::clamp(m_zoom + 20, 40, 300);
    applyZoom();
}

void CNetWorkTaskSceneEx::applyZoom() {
    const double factor = m_zoom / 100.0;
    for (QGraphicsView *view : views())
        view->setTransform(QTransform::fromScale(factor, factor));
}

// --- plan commands ----------------------------------------------------------------------------

void CNetWorkTaskSceneEx::setFirstSelectedExpanded(bool expanded) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project || m_selection.empty())
        return;
    // Looked up again: the box may outlive an edit of its task.
    ITask *task = findTaskById(project, m_selection.front()->task()->GetID());
    if (task && task->IsSummary() && task->IsExpanded() != expanded)
        task->SetExpanded(expanded);  // the model reports it and the layout follows
}

void CNetWorkTaskSceneEx::expandSelectedTask() { setFirstSelectedExpanded(true); }

void CNetWorkTaskSceneEx::collapseSelectedTask() { setFirstSelectedExpanded(false); }

void CNetWorkTaskSceneEx::expandOutlineLevel(int level) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    if (!project || !config)
        return;
    expandSummaryTasks(project, config->GetProperty(QStringLiteral("show_summary_task"), false).toBool(), level);
}

void CNetWorkTaskSceneEx::onShowAllSubTasks() { expandOutlineLevel(-1); }
void CNetWorkTaskSceneEx::onExpandOutlineLevel1() { expandOutlineLevel(0); }
void CNetWorkTaskSceneEx::onExpandOutlineLevel2() { expandOutlineLevel(1); }
void CNetWorkTaskSceneEx::onExpandOutlineLevel3() { expandOutlineLevel(2); }
void CNetWorkTaskSceneEx::onExpandOutlineLevel4() { expandOutlineLevel(3); }
void CNetWorkTaskSceneEx::onExpandOutlineLevel5() { expandOutlineLevel(4); }
void CNetWorkTaskSceneEx::onExpandOutlineLevel6() { expandOutlineLevel(5); }
void CNetWorkTaskSceneEx::onExpandOutlineLevel7() { expandOutlineLevel(6); }
void CNetWorkTaskSceneEx::onExpandOutlineLevel8() { expandOutlineLevel(7); }
void CNetWorkTaskSceneEx::onExpandOutlineLevel9() { expandOutlineLevel(8); }

void CNetWorkTaskSceneEx::onShowHideOutlineSyms() {
    QUndoStack *stack = m_document ? m_document->GetUndoStack() : nullptr;
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    if (stack && config)
        stack->push(new CShowHideOutlineSymbolsUndoCmd(!m_showOutlineSymbols, config));
}

QList<DBOID> CNetWorkTaskSceneEx::selectedTaskIds() const {
    QList<DBOID> ids;
    for (CBaseNetworkGraphTaskItem *box : m_selection)
        ids << box->task()->GetID();
    return ids;
}

std::set<int> CNetWorkTaskSceneEx::selectedTaskNumbers() const {
    std::set<int> numbers;
    for (CBaseNetworkGraphTaskItem *box : m_selection)
        numbers.insert(box->task()->GetNumber());
    return numbers;
}

void CNetWorkTaskSceneEx::linkTasks() {
    if (!m_document || m_selection.size() < 2)
        return;
    CFieldDocumentAdapter fields(m_document);
    ::linkTasks(&fields, selectedTaskIds());
}

void CNetWorkTaskSceneEx::unLinkTasks() {
    if (!m_document || m_selection.empty())
        return;
    CFieldDocumentAdapter fields(m_document);
    ::unlinkTasks(&fields, selectedTaskIds());
}

void CNetWorkTaskSceneEx::onIndent() {
    if (!m_document || m_selection.empty())
        return;
    CWaitCursorGuard waitCursor(cursorWidget());
    indentTasks(m_document, selectedTaskNumbers());
}

void CNetWorkTaskSceneEx::onOutdent() {
    if (!m_document || m_selection.empty())
        return;
    CWaitCursorGuard waitCursor(cursorWidget());
    outdentTasks(m_document, selectedTaskNumbers());
}

void CNetWorkTaskSceneEx::onDeleteTask() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (!project || !engine || m_selection.empty() || isUpdatesLocked())
        return;
    // Ids first: the boxes and their task pointers go with the rebuild the deletion causes.
    std::set<int> numbers;
    for (const DBOID &id : selectedTaskIds())
        if (ITask *task = findTaskById(project, id); task && task->GetID() != CTask::ProjectSummaryTaskID)
            numbers.insert(task->GetNumber());
    if (numbers.empty())
        return;
    if (numbers.count(m_currentTaskNumber))
        m_currentTaskNumber = -1;
    CWaitCursorGuard waitCursor(cursorWidget());
    selectBox(nullptr);
    // Also reached from the context menu: a refusal shows the model's message.
    runReportingExceptions([&] { engine->deleteTasks(numbers, true); });
}

ITask *CNetWorkTaskSceneEx::insertTaskAfter(int number, const DBOID &parent, bool notify) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (!project || !engine || number < 0 || number > project->GetLastTaskNumber())
        return nullptr;
    const QDateTime now = CTasksViewWithMultiSel::currentTime();
    ITask *task = nullptr;
    {
        // One step: the engine makes room behind the number (the tasks behind it move up by
        // one) and adds the task there.
        CUndoStackMacroGuard macro(m_document->GetUndoStack(), tr("Add Task"));
        task = engine->insertTask(number + 1);
        if (task) {
            task->SetParent(parent);
            task->ResizeTask(now, now, ETimePhaseType::RemainingWork);
            IConfig *config = m_document->GetConfig();
            const qint64 hours = config ? config->GetProperty(QStringLiteral("@hours_per_day"), 8).toLongLong() : 8;
            task->SetDuration(Duration(hours * 3600), true);
        }
    }
    if (task && notify)
        engine->markProjectModified(true);
    return task;
}
