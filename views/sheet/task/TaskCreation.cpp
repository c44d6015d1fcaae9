#include "views/sheet/task/TaskCreation.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"

namespace {

// The engine's new task, looked up again by number: an edit may replace the model's objects.
ITask *addTaskAt(IScheduleEngine &engine, IDocument &document, int number) {
    ITask *task = engine.addTask(number);
    return task ? document.GetProject()->GetTaskByNumber(task->GetNumber()) : nullptr;
}

}  // namespace

ITask *createTaskWithStart(const QDateTime &start, IDocument *document, const Duration &duration,
                           DurationType displayType, int number) {
    IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr;
    if (!start.isValid() || !engine)
        return nullptr;
    ITask *task = addTaskAt(*engine, *document, number);
    if (!task)
        return nullptr;
    const int created = task->GetNumber();
    task->SetDuration(duration, true);
    document->GetProject()->GetTaskByNumber(created)->SetDurationFormat(displayType);
    document->GetProject()->GetTaskByNumber(created)->SetStart(start);
    engine->recalculate();
    return document->GetProject()->GetTaskByNumber(created);
}

ITask *createTask(IDocument *document, int number) {
    IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr;
    if (!engine)
        return nullptr;
    ITask *task = addTaskAt(*engine, *document, number);
    if (!task)
        return nullptr;
    const int created = task->GetNumber();
    engine->recalculate();
    return document->GetProject()->GetTaskByNumber(created);
}

DeleteUndoStackMacroGuard::DeleteUndoStackMacroGuard(std::unique_ptr<CUndoStackMacroGuard> guard)
    : m_guard(std::move(guard)) {}

// The guard itself ends the macro (and writes the debug line) when it is destroyed.
DeleteUndoStackMacroGuard::~DeleteUndoStackMacroGuard() = default;

void DeleteUndoStackMacroGuard::reset(std::unique_ptr<CUndoStackMacroGuard> guard) { m_guard = std::move(guard); }
