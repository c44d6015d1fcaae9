// The task sheet's rows as the outline shows them: a row is shown when every summary task above
// it is expanded. One pass in number order settles every row (parents come before their tasks).

#include "views/sheet/task/BaseTaskSheetView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/Task.h"
#include "views/sheet/models/TaskSheetProxyModel.h"

#include <QHeaderView>

#include <unordered_map>

namespace {
// Hiding or showing a row makes the header find that row's place in its viewport, a walk over
// every row before it once a row changed: thousands of rows one by one would take quadratic time.
// While the header's updates are off the places wait for the next layout, which finds them once.
class HeaderRowsBatch {
public:
    explicit HeaderRowsBatch(QHeaderView *header) : m_header(header), m_wasEnabled(header && header->updatesEnabled()) {
        if (m_wasEnabled)
            m_header->setUpdatesEnabled(false);
    }
    ~HeaderRowsBatch() {
        if (!m_wasEnabled)
            return;
        m_header->setUpdatesEnabled(true);
        m_header->viewport()->update();
    }
    HeaderRowsBatch(const HeaderRowsBatch &) = delete;
    HeaderRowsBatch &operator=(const HeaderRowsBatch &) = delete;

private:
    QHeaderView *m_header;
    bool m_wasEnabled;
};
}  // namespace

bool CBaseTaskSheetView::applyOutlineVisibility() {
    IProject *project = this->project();
    if (!project || !model())
        return false;
    QHeaderView *header = verticalHeader();
    const HeaderRowsBatch batch(header);
    const bool summaryRowShown = summaryShown();
    // Whether the children of a task are shown: its row is shown and it is expanded.
    std::unordered_map<qint64, bool> opened;
    bool changed = false;
    const auto place = [&](const ITask &task, bool shown) {
        const int row = m_proxy ? m_proxy->sourceToProxyRow(task.GetNumber()) : task.GetNumber();
        if (row >= 0 && header->isSectionHidden(row) == shown) {
            showTaskRow(task.GetNumber(), shown);
            changed = true;
        }
        opened[task.GetID().value()] = shown && task.IsExpanded();
    };
    // The tasks in number order, not every number up to the last: the numbers may be far apart.
    const QList<ITask *> tasks = project->GetTasks();
    for (const ITask *task : tasks) {
        if (!task)
            continue;
        if (task->GetID() == CTask::ProjectSummaryTaskID) {
            place(*task, summaryRowShown);
            // The hidden summary task hides nothing below it.
            opened[task->GetID().value()] = !summaryRowShown || task->IsExpanded();
            continue;
        }
        const auto parent = opened.find(task->GetParentID().value());
        place(*task, parent == opened.end() || parent->second);
    }
    return changed;
}

bool CBaseTaskSheetView::showSubtreeRows(const ITask &summary, bool expanded) {
    IDocument *document = rowsDocument();
    IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr;
    if (!engine)
        return false;
    const HeaderRowsBatch batch(verticalHeader());
    bool changed = false;
    for (const ITask *child : engine->getSubTasks(summary.GetID())) {
        showTaskRow(child->GetNumber(), expanded);
        changed = true;
        // A collapsed summary keeps its own children hidden.
        if (child->IsSummary() && (!expanded || child->IsExpanded()))
            changed = showSubtreeRows(*child, expanded) || changed;
    }
    return changed;
}
