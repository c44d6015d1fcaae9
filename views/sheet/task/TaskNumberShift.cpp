#include "views/sheet/task/TaskNumberShift.h"

#include "commands/EditCommandPush.h"
#include "commands/ShiftTaskNumbersCmd.h"
#include "engine/IDocument.h"
#include "engine/ScheduleEngine.h"
#include "model/ITask.h"
#include "model/Project.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Tasks numbered from or higher, ascending.
std::vector<ITask *> tasksFrom(IProject &project, int from) {
    std::vector<ITask *> found;
    for (int number = from, last = project.GetLastTaskNumber(); number <= last; ++number)
        if (ITask *task = project.GetTaskByNumber(number))
            found.push_back(task);
    return found;
}

}  // namespace

void shiftTaskNumbers(IDocument *document, int from, int delta) {
    IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr;
    IProject *project = engine ? document->GetProject() : nullptr;
    if (!project || delta == 0 || project->GetLastTaskNumber() < from)
        return;
    auto *engineObject = dynamic_cast<CScheduleEngine *>(engine);
    auto *concrete = dynamic_cast<CProject *>(project);
    if (engineObject && concrete && document->GetStorage()) {
        pushEditCommand(document->GetUndoStack(),
                        std::make_unique<CShiftTaskNumbersCmd>(engineObject, document->GetStorage(),
                                                               &concrete->tasks(), from, delta),
                        QCoreApplication::translate("CScheduleEngine", "Move Task"));
        return;
    }
    // Another engine: task by task, each into a free number.
    std::vector<ITask *> tasks = tasksFrom(*project, from);
    if (delta > 0)
        std::reverse(tasks.begin(), tasks.end());
    for (ITask *task : tasks)
        engine->moveTask(task->GetID(), task->GetNumber() + delta);
}
