/*
 * Builds the bars of one chosen task and its assignments. A full update empties the scene, finds
 * the task by its identifier in the project, adds the bars and then fits the scene rectangle to
 * them; a partial update is left to the base class. The bar list points at items in the scene, so
 * the two must be emptied together.
 */
#include "views/timephased/graph/TaskUsageFormChartScene.h"

#include "engine/IDocument.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IRenderInfoContainer.h"
#include "views/timephased/graph/TaskUsageFormAssignmentItem.h"
#include "views/timephased/graph/TaskUsageFormAssignmentUnit.h"
#include "views/timephased/graph/TaskUsageFormTaskItem.h"

CTaskUsageFormChartScene::CTaskUsageFormChartScene(QObject *view) : CBaseGanttScene(view) {}

const DBOID &CTaskUsageFormChartScene::taskIdOfRow(int) {
    static const DBOID none;
    return none;
}

// The requested mask is ignored, so a caller cannot switch on other actions: 32 + 64 = 96 is
// passed whatever it asks for.
QObject *CTaskUsageFormChartScene::createTracker(int) { return CBaseGanttScene::createTracker(kFormTrackerActions); }

// Has to run before clear(), which deletes the items still in the scene and would leave dangling
// pointers in m_bars. removeItem() gives ownership back to the caller, so the delete here is the
// only one.
void CTaskUsageFormChartScene::dropBars() {
    for (CBaseGanttTaskItemEx *bar : std::as_const(m_bars)) {
        bar->releaseChildren();
        removeItem(bar);
        delete bar;
    }
    m_bars.clear();
}

void CTaskUsageFormChartScene::rebuildItems() {
    dropBars();
    clear();
    IDocument *document = getDocument();
    IProject *project = document ? document->GetProject() : nullptr;
    if (project && isValid(m_shownTaskId))
        for (ITask *task : project->GetTasksList())
            if (task && task->GetID() == m_shownTaskId) {
                addTaskItems(task);
                break;
            }
    const QRectF items = itemsBoundingRect();
    const QRectF current = sceneRect();
    QRectF rect;
    // The width never drops below the current one: bars 300 wide in a scene 4000 wide keep 4000,
    // while bars 5000 wide give 5100. The bottom edge stays in place. Without bars or a usable
    // size, a fixed area starting just left of the present time is used.
    if (!m_bars.isEmpty() && items.width() > 0 && items.height() > 0 && current.width() > 0 && current.height() > 0) {
        rect.setLeft(items.left() - kMargin);
        rect.setTop(items.top());
        rect.setWidth(std::max(items.width() + 2 * kMargin, current.width()));
        rect.setHeight(current.bottom() - items.top());
    } else {
        rect = QRectF(dateTimeToX(now()) - kMargin, -19, 4000, 10000);
    }
    applySceneRect(rect);
}

void CTaskUsageFormChartScene::addTaskItems(ITask *task) {
    IRenderInfoContainer *styles = renderInfoContainer();
    if (!task || !styles || !getContentPainter())
        return;
    CGanttBarRenderInfo_X16 *style = styles->getRenderInfo(task->GetID(), nullptr);
    auto *bar = new CTaskUsageFormTaskItem(task, getContentPainter(), getDocument(), style);
    addItem(bar);
    m_bars.append(bar);
    bar->rebuildChildren();
    bar->updateGeometry();
    bar->update();
    int row = 1;
    for (IAssignment *assignment : task->GetAssignments()) {
        // A skipped assignment takes no row, since row++ runs only for those kept: of three with
        // the second skipped, the others get rows 1 and 2.
        if (!assignment || assignment->GetResourceID() == DBOID(1))
            continue;
        auto unit = std::make_shared<CTaskUsageFormAssignmentUnit>(assignment);
        auto *item = new CTaskUsageFormAssignmentItem(unit, row++, getContentPainter(), getDocument(), style);
        addItem(item);
        m_bars.append(item);
        item->rebuildChildren();
        item->updateGeometry();
        item->update();
    }
}

void CTaskUsageFormChartScene::updateSceneContentImpl(bool full) {
    if (full)
        rebuildItems();
    else
        CBaseGanttScene::updateSceneContentImpl(false);
}
