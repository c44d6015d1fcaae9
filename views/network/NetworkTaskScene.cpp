#include "views/network/NetworkTaskScene.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "model/TaskLink.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskLinking.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/IConfig.h"
#include "views/network/NetworkBoxTemplates.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkTaskBox.h"
#include "views/network/SceneNeedleEx.h"
#include "views/sheet/task/TaskOutlineEdits.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>

#include <set>

#include <algorithm>

CNetWorkTaskSceneEx::CNetWorkTaskSceneEx(QObject *parent)
    : QGraphicsScene(parent), m_chartStyle(std::make_unique<CNetworkDiagramChartRenderInfo>()) {
    setItemIndexMethod(QGraphicsScene::BspTreeIndex);
}

CNetWorkTaskSceneEx::~CNetWorkTaskSceneEx() { clearItems(); }

void CNetWorkTaskSceneEx::setDocument(IDocument *document) {
    clearItems();
    m_document = document;
    m_templates = createNetworkBoxTemplates(document);
    if (IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr)
        if (auto *source = dynamic_cast<QObject *>(engine))
            connect(source, SIGNAL(onTaskExpandedCollapsed(DBOID,bool)), this, SLOT(taskExpanded(DBOID)));
    if (IConfig *config = document ? document->GetConfig() : nullptr) {
        CConfigPropertyFilter *filter = ConnectProjectConfigProperties(config, this, SLOT(onShowSummaryTask()));
        filter->AddProperty(QStringLiteral("show_summary_task"));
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
    // Candidates from the scene index, topmost first.
    for (QGraphicsItem *item : items(point, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder))
        if (item->type() == CBaseNetworkGraphTaskItem::Type && item->isVisible()) {
            auto *box = static_cast<CBaseNetworkGraphTaskItem *>(item);
            if (box->containsScenePoint(point))
                return box;
        }
    return nullptr;
}

void CNetWorkTaskSceneEx::dropConnectors() {
    // Latest first: the scene drops its latest top-level items in constant time, any other one
    // in time that grows with the scene.
    while (!m_connectors.empty())
        m_connectors.pop_back();
}

void CNetWorkTaskSceneEx::clearItems() {
    dropConnectors();
    m_selection.clear();
    for (auto box = m_boxes.rbegin(); box != m_boxes.rend(); ++box) {
        removeItem(*box);
        delete *box;
    }
    m_boxes.clear();
    m_boxById.clear();
    m_boxByNumber.clear();
}

void CNetWorkTaskSceneEx::taskTreeModified() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return;
    // Without an index while every item goes and comes back: the index is built once at the end
    // instead of being updated for each item added, moved and removed.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    clearItems();
    IConfig *config = m_document->GetConfig();
    const bool showSummary = config && config->GetProperty(QStringLiteral("show_summary_task"), false).toBool();
    std::vector<CNetworkLayout::Task> tasks;
    const QList<ITask *> &list = project->GetTasks();
    tasks.reserve(size_t(list.size()));
    for (ITask *task : list) {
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
        CNetworkDiagramRenderInfo *style = m_styles.styleForTask(task);
        auto *box = new CNetworkGraphTaskItem(task, style, &m_showOutlineSymbols);
        for (const auto &cells : m_templates)
            if (style && cells->name() == style->templateName())
                box->setTemplate(cells.get());
        m_boxes.push_back(box);
        m_boxById.insert(plain.id, box);
        if (!m_boxByNumber.contains(task->GetNumber()))
            m_boxByNumber.insert(task->GetNumber(), box);
        addItem(box);
    }
    m_layout.build(tasks, showSummary);
    placeAndLink();
    setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    m_width = kColumnWidth * std::max(1, m_layout.maximumColumn()) + kBoxMargin;
    m_height = kRowHeight * std::max(1, m_layout.maximumRow()) + kBoxMargin;
    setSceneRect(0, 0, m_width, m_height);
    const int brushStyle = m_chartStyle->style();
    const bool gradient = brushStyle >= 15 && brushStyle <= 17;
    setBackgroundBrush(gradient ? m_chartStyle->getBrush(m_height, false) : m_chartStyle->getSolidBrush(false));
}

void CNetWorkTaskSceneEx::placeAndLink() {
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
    for (const CNetworkLayout::Link &link : m_layout.links()) {
        CBaseNetworkGraphTaskItem *from = m_boxById.value(link.predecessor, nullptr);
        CBaseNetworkGraphTaskItem *to = m_boxById.value(link.successor, nullptr);
        if (!from || !to)
            continue;
        const bool child = to->task()->GetParentID().value() == link.predecessor;
        auto needle = std::make_unique<CSceneNeedleEx>(this, m_chartStyle.get(), from, to, child);
        needle->route(from->pos() + from->rightAnchor(), to->pos() + to->leftAnchor(), kBoxMargin);
        needle->applyStyle();
        needle->setVisible(from->isVisible() && to->isVisible());
        m_connectors.push_back(std::move(needle));
    }
}

void CNetWorkTaskSceneEx::onShowSummaryTask() { taskTreeModified(); }

void CNetWorkTaskSceneEx::taskDataModified() {
    for (CBaseNetworkGraphTaskItem *box : m_boxes)
        box->relayout();
    invalidate(QRectF(0, 0, m_width, m_height));
}

void CNetWorkTaskSceneEx::taskExpanded(DBOID taskId) {
    if (!m_layout.toggle(taskId.value()))
        return;  // a task laid out only by the next rebuild
    placeAndLink();
    update();
}

void CNetWorkTaskSceneEx::selectBox(CBaseNetworkGraphTaskItem *box, bool add) {
    if (!add) {
        for (CBaseNetworkGraphTaskItem *selected : m_selection)
            selected->setSelectedState(false, false);
        m_selection.clear();
    }
    if (box && std::find(m_selection.begin(), m_selection.end(), box) == m_selection.end()) {
        box->setSelectedState(true, true);
        m_selection.push_back(box);
    }
    update();
    emit UpdateSelectedTasks();
}

void CNetWorkTaskSceneEx::selectAllItems() {
    selectBox(nullptr);
    for (CBaseNetworkGraphTaskItem *box : m_boxes)
        if (box->isVisible()) {
            box->setSelectedState(true, false);
            m_selection.push_back(box);
        }
    update();
    emit UpdateSelectedTasks();
}

void CNetWorkTaskSceneEx::deselectAllItems() { selectBox(nullptr); }

void CNetWorkTaskSceneEx::goToTask(int taskNum) {
    CBaseNetworkGraphTaskItem *box = findItemByNumber(taskNum);
    if (!box || !box->isVisible())
        return;
    selectBox(box);
    emit CenterOn(box->sceneBoundingRect().center());
}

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

void CNetWorkTaskSceneEx::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    CBaseNetworkGraphTaskItem *box = boxAt(event->scenePos());
    if (box && box->hitsOutlineButton(event->scenePos())) {
        // The model reports the change and the diagram lays itself out again.
        box->task()->SetExpanded(!box->task()->IsExpanded());
        event->accept();
        return;
    }
    selectBox(box, box && (event->modifiers() & Qt::ControlModifier));
    event->accept();
}

void CNetWorkTaskSceneEx::setFirstSelectedExpanded(bool expanded) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project || m_selection.empty())
        return;
    // Looked up again: the box may outlive an edit of its task.
    ITask *task = project->GetTask(m_selection.front()->task()->GetID());
    if (task && task->IsSummary() && task->IsExpanded() != expanded)
        task->SetExpanded(expanded);  // the model reports it and the layout follows
}

void CNetWorkTaskSceneEx::expandSelectedTask() { setFirstSelectedExpanded(true); }

void CNetWorkTaskSceneEx::collapseSelectedTask() { setFirstSelectedExpanded(false); }

void CNetWorkTaskSceneEx::onShowAllSubTasks() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    if (!project || !config)
        return;
    expandSummaryTasks(project, config->GetProperty(QStringLiteral("show_summary_task"), false).toBool(), -1);
}

QList<DBOID> CNetWorkTaskSceneEx::selectedTaskIds() const {
    QList<DBOID> ids;
    for (CBaseNetworkGraphTaskItem *box : m_selection)
        ids << box->task()->GetID();
    return ids;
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

void CNetWorkTaskSceneEx::onDeleteTask() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (!project || !engine || m_selection.empty())
        return;
    // Ids first: the boxes and their task pointers go with the rebuild the deletion causes.
    std::set<int> numbers;
    for (const DBOID &id : selectedTaskIds())
        if (ITask *task = project->GetTask(id); task && task->GetID() != CTask::ProjectSummaryTaskID)
            numbers.insert(task->GetNumber());
    if (numbers.empty())
        return;
    selectBox(nullptr);
    engine->deleteTasks(numbers, true);
}

void CNetWorkTaskSceneEx::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && !m_selection.empty()) {
        onDeleteTask();
        event->accept();
        return;
    }
    QGraphicsScene::keyPressEvent(event);
}
