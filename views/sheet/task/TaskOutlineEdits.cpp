#include "views/sheet/task/TaskOutlineEdits.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "ui/MessageBox.h"
#include "views/sheet/task/TaskLookup.h"

#include <QCoreApplication>
#include <QObject>

#include <vector>

namespace {

// Holds the engine's change signals back while it lives (after block() was called), then lets
// the engine report the whole edit at once.
class CEngineSignalsHold {
public:
    explicit CEngineSignalsHold(IScheduleEngine *engine) : m_engine(engine), m_object(dynamic_cast<QObject *>(engine)) {}
    ~CEngineSignalsHold() { release(); }

    void block() {
        if (m_object && !m_blocking) {
            m_wasBlocked = m_object->blockSignals(true);
            m_blocking = true;
        }
        m_changed = true;
    }
    void release() {
        if (m_blocking && m_object)
            m_object->blockSignals(m_wasBlocked);
        m_blocking = false;
    }
    // Unblocks and has the engine reschedule and report now, when anything changed.
    void flush() {
        release();
        if (m_changed)
            m_engine->markProjectModified(true);
        m_changed = false;
    }

private:
    IScheduleEngine *m_engine;
    QObject *m_object;  // the engine as a QObject; null for a plain interface
    bool m_blocking = false;
    bool m_wasBlocked = false;
    bool m_changed = false;
};

bool canEdit(IDocument *document, const std::set<int> &numbers) {
    return document && document->GetScheduleEngine() && document->GetProject() && document->GetUndoStack() &&
           !numbers.empty();
}

// The parent the lead task of a run gets when it is indented: walking up from the task above it,
// the first task at the lead task's level (or at the top); its own parent means no change. The
// invalid identifier when the walk finds no task.
DBOID indentParent(IProject &project, const ITask &lead) {
    const DBOID oldParent = lead.GetParentID();
    const ITask *candidate = project.GetPrevTaskByID(lead.GetID(), false);
    for (qsizetype steps = project.GetTasksList().size() + 1; candidate && steps > 0; --steps) {
        if (candidate->GetID() == oldParent)
            return oldParent;
        const DBOID parent = candidate->GetParentID();
        if (parent == oldParent || !isValid(parent))
            return candidate->GetID();
        candidate = findTaskById(&project, parent);
    }
    return DBOID();
}

}  // namespace

std::vector<std::vector<int>> taskNumberRuns(const std::set<int> &numbers) {
    std::vector<std::vector<int>> runs;
    for (int number : numbers) {
        if (runs.empty() || runs.back().back() + 1 != number)
            runs.emplace_back();
        runs.back().push_back(number);
    }
    return runs;
}

bool expandSummaryTasks(IProject *project, bool summaryShown, int level) {
    if (!project)
        return false;
    bool expanded = false;
    // A copy: expanding edits the project.
    const QList<ITask *> tasks = project->GetTasksList();
    for (ITask *task : tasks) {
        if (!task || !task->IsSummary() || task->IsExpanded())
            continue;
        if (task->GetID() == CTask::ProjectSummaryTaskID && !summaryShown)
            continue;
        if (level >= 0 && task->GetHierarchyLevel() != level)
            continue;
        task->SetExpanded(true);
        expanded = true;
    }
    return expanded;
}

void indentTasks(IDocument *document, const std::set<int> &numbers) {
    if (!canEdit(document, numbers))
        return;
    IProject &project = *document->GetProject();
    CUndoStackMacroGuard macro(document->GetUndoStack(), QCoreApplication::translate("CBaseTaskSheetView", "Indent"));
    CEngineSignalsHold hold(document->GetScheduleEngine());
    bool indented = false;
    for (const std::vector<int> &run : taskNumberRuns(numbers)) {
        ITask *lead = nullptr;
        for (int number : run)
            if ((lead = project.GetTaskByNumber(number)))
                break;
        if (!lead)
            continue;
        const DBOID oldParent = lead->GetParentID();
        const DBOID newParent = indentParent(project, *lead);
        // The first task at its level under its parent has nothing above it to go under.
        if (newParent == oldParent)
            continue;
        for (int number : run) {
            ITask *task = project.GetTaskByNumber(number);
            if (!task || task->GetParentID() != oldParent)
                continue;
            hold.block();
            task->SetParent(newParent);
            indented = true;
        }
        hold.release();
    }
    hold.flush();
    if (!indented)
        showInformationMessage(QCoreApplication::translate(
            "CBaseTaskSheetView",
            "Nothing was indented: the selected tasks have no task above them at their own level to go under."));
}

void outdentTasks(IDocument *document, const std::set<int> &numbers) {
    if (!canEdit(document, numbers))
        return;
    IProject &project = *document->GetProject();
    CUndoStackMacroGuard macro(document->GetUndoStack(), QCoreApplication::translate("CBaseTaskSheetView", "Outdent"));
    CEngineSignalsHold hold(document->GetScheduleEngine());
    for (int number : numbers) {
        ITask *task = project.GetTaskByNumber(number);
        if (!task || task->GetHierarchyLevel() == 0)
            continue;
        const ITask *parent = findTaskById(&project, task->GetParentID());
        if (!parent)
            continue;
        hold.block();
        task->SetParent(parent->GetParentID());
    }
    hold.flush();
}
