/*
 * Builds a graph of entries from the project's tasks and links, then shows one entry with its
 * direct neighbours and moves between entries on wheel, double click or setItem. rebuild discards
 * everything and fills the graph anew; each later move goes through switchTo, which hides the old
 * boxes, drops the connectors and has layoutEntry place the new ones. Boxes stay in the scene,
 * hidden, for reuse, while connectors are made afresh for each entry shown. Entry pointers, box
 * pointers and indexes held by callers are good only until the next rebuild.
 */
#include "views/network/RelationshipScene.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "model/TaskLink.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/IConfig.h"
#include "views/network/RelationshipItem.h"

#include <QGraphicsPathItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsSimpleTextItem>
#include <QPainterPath>

#include <algorithm>
#include <exception>

namespace {
constexpr int kRowHeight = 40;
constexpr int kSceneWidth = 1080;

// 0 gives 1, 3 stays 3 and 4 gives 5: an odd count has a true middle row for the shown task's box.
int oddAtLeastOne(int count) { return count % 2 == 0 ? count + 1 : count; }
}  // namespace

CRelationshipScene::CRelationshipScene(QObject *parent) : QGraphicsScene(parent) {
    setSceneRect(0, 0, m_width, m_height);
}

CRelationshipScene::~CRelationshipScene() { clearEntries(); }

void CRelationshipScene::setDocument(IDocument *document) {
    m_document = document;
    rebuild();
    if (IConfig *config = document ? document->GetConfig() : nullptr) {
        CConfigPropertyFilter *filter = ConnectProjectConfigProperties(config, this, SLOT(OnShowSummaryTask(QVariant)));
        filter->AddProperty(QStringLiteral("show_summary_task"));
        config->EnsureProperty(QStringLiteral("show_summary_task"), false);
    }
}

void CRelationshipScene::OnShowSummaryTask(QVariant) { rebuild(); }

bool CRelationshipScene::showSummaryTask() const {
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    return config && config->GetProperty(QStringLiteral("show_summary_task"), false).toBool();
}

const CRelationshipEntry *CRelationshipScene::entry(int index) const {
    return index >= 0 && index < entryCount() ? m_entries[size_t(index)].get() : nullptr;
}

int CRelationshipScene::indexOfTask(const DBOID &taskId) const {
    const auto it = m_indexByTask.find(taskId.value());
    return it == m_indexByTask.end() ? -1 : it->second;
}

int CRelationshipScene::indexOfTaskNumber(int number) const {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    const ITask *task = project ? project->GetTaskByNumber(number) : nullptr;
    return task ? indexOfTask(task->GetID()) : -1;
}

QString CRelationshipScene::linkLabel(int linkType) {
    switch (linkType) {
    case TaskLink::StartToStart:
        return QStringLiteral("SS");
    case TaskLink::FinishToFinish:
        return QStringLiteral("FF");
    case TaskLink::StartToFinish:
        return QStringLiteral("SF");
    default:
        return QStringLiteral("FS");
    }
}

// Also called from the destructor, while the scene can still serve removeItem. The selection is
// reset along with the boxes because m_selectedItem would otherwise point at a deleted one.
void CRelationshipScene::clearEntries() {
    removeConnectors();
    // The latest boxes first: the scene drops those fastest.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (CRelationshipItem *item = (*it)->item) {
            removeItem(item);
            delete item;
        }
    }
    m_entries.clear();
    m_indexByTask.clear();
    m_currentIndex = 0;
    m_selectedItem = nullptr;
}

void CRelationshipScene::rebuild() {
    clearEntries();
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (project) {
        const bool withSummary = showSummaryTask();
        const QList<ITask *> &tasks = project->GetTasks();
        for (ITask *task : tasks) {
            if (!task || (!withSummary && task->GetID() == CTask::ProjectSummaryTaskID))
                continue;
            auto entry = std::make_unique<CRelationshipEntry>();
            entry->taskId = task->GetID();
            // Taken before push_back, so the count equals the index the new entry is about to get.
            m_indexByTask[task->GetID().value()] = entryCount();
            m_entries.push_back(std::move(entry));
        }
        // Links need a second pass: a predecessor may come later in the task list than its
        // successor and must already have an entry. The raw pointers stored here stay valid
        // because the vector holds the entries by unique_ptr.
        for (ITask *task : tasks) {
            const int own = task ? indexOfTask(task->GetID()) : -1;
            if (own < 0)
                continue;
            for (const TaskLink *link : task->GetPredecessors()) {
                if (!link)
                    continue;
                const int other = indexOfTask(link->PredecessorID);
                if (other < 0)
                    continue;  // the other task is not in the diagram
                CRelationshipEntry *successor = m_entries[size_t(own)].get();
                CRelationshipEntry *predecessor = m_entries[size_t(other)].get();
                successor->predecessors.emplace_back(predecessor, link->LinkType);
                predecessor->successors.emplace_back(successor, link->LinkType);
            }
        }
    }
    updateSceneSize();
    if (!m_entries.empty()) {
        m_currentIndex = 0;
        layoutEntry(m_entries.front().get());
    }
}

// Sizes the scene for the longest column of any entry, so it keeps its size while the user moves
// between tasks, and must run before layoutEntry, which centres within m_rowCount. With 4
// neighbours at most on one side there are 5 rows and a height of 5 * 40 + 30 = 230.
void CRelationshipScene::updateSceneSize() {
    int longest = 0;
    for (const std::unique_ptr<CRelationshipEntry> &entry : m_entries)
        longest = std::max({longest, int(entry->successors.size()), int(entry->predecessors.size())});
    m_rowCount = oddAtLeastOne(longest);
    m_height = m_rowCount * kRowHeight + 30;
    m_width = kSceneWidth;
    setSceneRect(0, 0, m_width, m_height);
}

CRelationshipItem *CRelationshipScene::itemOf(CRelationshipEntry *entry) {
    if (!entry->item) {
        entry->item = new CRelationshipItem(m_document, entry->taskId);
        entry->item->setVisible(false);
        addItem(entry->item);
    }
    return entry->item;
}

// Uses n rows, centred among the scene's rows with a rows left free above; both counts are odd, so
// the halves come out even. In a scene of 5 rows, an entry with 2 predecessors and 1 successor has
// n = 3, a = 1 and centre = 3, which puts the middle box at y 80. The predecessors take rows 2 and
// 4 (y 40 and 120), the successor row 3.
void CRelationshipScene::layoutEntry(CRelationshipEntry *entry) {
    const int n = oddAtLeastOne(int(std::max(entry->successors.size(), entry->predecessors.size())));
    const int a = (m_rowCount - n) / 2;
    const int centre = n / 2 + a + 1;
    CRelationshipItem *middle = itemOf(entry);
    middle->setPos(350, (centre - 1) * kRowHeight);
    middle->setVisible(true);
    const QPoint middleLeft = middle->leftPoint().toPoint();
    const QPoint middleRight = middle->rightPoint().toPoint();
    auto placeColumn = [&](const std::vector<std::pair<CRelationshipEntry *, int>> &column, int x, bool left) {
        const int count = int(column.size());
        int row = (n - count) / 2 + a + 1;
        for (const auto &[neighbour, type] : column) {
            // An even column skips the centre row and so stays symmetric about the middle box.
            if (count % 2 == 0 && row == centre)
                ++row;
            CRelationshipItem *box = itemOf(neighbour);
            box->setPos(x, (row - 1) * kRowHeight);
            box->setVisible(true);
            if (left)
                addConnector(middleLeft, box->rightPoint().toPoint(), type);
            else
                addConnector(middleRight, box->leftPoint().toPoint(), type);
            ++row;
        }
    };
    placeColumn(entry->predecessors, 0, true);
    placeColumn(entry->successors, 700, false);
}

// Neighbours without a box are passed over; the others are only hidden, so itemOf finds them
// again.
void CRelationshipScene::hideEntry(CRelationshipEntry *entry) {
    auto hide = [](CRelationshipEntry *shown) {
        if (shown->item)
            shown->item->setVisible(false);
    };
    hide(entry);
    for (const auto &[neighbour, type] : entry->successors)
        hide(neighbour);
    for (const auto &[neighbour, type] : entry->predecessors)
        hide(neighbour);
}

// Runs from the middle box outwards, with d giving the side. A predecessor one row above a middle
// box at y 80 is joined from (450, 100) to (250, 60) through (400, 100) and (400, 60), and its
// label starts at x 260, just off the neighbour's edge.
void CRelationshipScene::addConnector(QPoint from, QPoint to, int linkType) {
    const int d = from.x() < to.x() ? 1 : -1;
    QPainterPath path(from);
    if (from.y() != to.y()) {
        path.lineTo(from.x() + 50 * d, from.y());
        path.lineTo(from.x() + 50 * d, to.y());
    }
    path.lineTo(to);
    QGraphicsPathItem *line =
        addPath(path, QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin), Qt::NoBrush);
    QGraphicsSimpleTextItem *label = addSimpleText(linkLabel(linkType));
    label->setPos(d == 1 ? QPointF(to.x() - 20, to.y()) : QPointF(to.x() + 10, to.y()));
    m_connectors.emplace_back(line, label);
}

void CRelationshipScene::removeConnectors() {
    for (auto it = m_connectors.rbegin(); it != m_connectors.rend(); ++it) {
        removeItem(it->second);
        removeItem(it->first);
        delete it->second;
        delete it->first;
    }
    m_connectors.clear();
}

// The old entry is hidden while m_currentIndex still names it. An index outside the entries is
// accepted and leaves the diagram empty.
void CRelationshipScene::switchTo(int index) {
    if (CRelationshipEntry *shown = m_currentIndex >= 0 && m_currentIndex < entryCount()
                                        ? m_entries[size_t(m_currentIndex)].get()
                                        : nullptr)
        hideEntry(shown);
    removeConnectors();
    m_currentIndex = index;
    if (index >= 0 && index < entryCount())
        layoutEntry(m_entries[size_t(index)].get());
}

// Emits no itemChanged. A listener that answers that signal by calling this with the same index
// stops at the first test, as m_currentIndex is set before the signal goes out.
void CRelationshipScene::setItem(int index) {
    if (index == m_currentIndex || index < 0 || index >= entryCount())
        return;
    switchTo(index);
}

void CRelationshipScene::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        // Lines and labels fail the cast, so pressing them or empty space keeps the earlier
        // selection. The selection is independent of the entry shown and survives switchTo.
        auto *item = dynamic_cast<CRelationshipItem *>(itemAt(event->scenePos(), QTransform()));
        if (item && item != m_selectedItem) {
            item->setItemSelected(true);
            if (m_selectedItem)
                m_selectedItem->setItemSelected(false);
            m_selectedItem = item;
        }
    }
    QGraphicsScene::mousePressEvent(event);
}

void CRelationshipScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) {
    if (auto *item = dynamic_cast<CRelationshipItem *>(itemAt(event->scenePos(), QTransform()))) {
        const int index = indexOfTask(item->taskId());
        switchTo(index < 0 ? entryCount() : index);
        emit itemChanged(m_currentIndex);
    }
    QGraphicsScene::mouseDoubleClickEvent(event);
}

// Moves one entry per event whatever the size of the delta, and stops at either end without
// wrapping. Accepting the event first keeps the view from scrolling on it, even when no move
// follows.
void CRelationshipScene::wheelEvent(QGraphicsSceneWheelEvent *event) {
    event->accept();
    if (m_entries.empty() || event->delta() == 0)
        return;
    if (event->delta() < 0 && m_currentIndex >= 1)
        switchTo(m_currentIndex - 1);
    else if (event->delta() > 0 && m_currentIndex < entryCount() - 1)
        switchTo(m_currentIndex + 1);
    else
        return;
    emit itemChanged(m_currentIndex);
}
