#pragma once
// Task creation for the task forms, and the holder that closes a conditionally opened undo macro.
// Neither creation opens a macro of its own: the engine's "Add Task" is the undo step.

#include "model/Duration.h"

#include <QDateTime>

#include <memory>

class CUndoStackMacroGuard;
class IDocument;
class ITask;

// A task at the number with the duration (adjusting units), its display type and the start, then
// a recalculation. Null for an invalid start or without a document.
ITask *createTaskWithStart(const QDateTime &start, IDocument *document, const Duration &duration,
                           DurationType displayType, int number);

// A task at the number, then a recalculation. Null without a document.
ITask *createTask(IDocument *document, int number);

// Holds a heap-allocated macro guard that an operation opened only under a condition; ending the
// holder ends the macro and frees the guard.
class DeleteUndoStackMacroGuard {
public:
    explicit DeleteUndoStackMacroGuard(std::unique_ptr<CUndoStackMacroGuard> guard = {});
    ~DeleteUndoStackMacroGuard();
    DeleteUndoStackMacroGuard(const DeleteUndoStackMacroGuard &) = delete;
    DeleteUndoStackMacroGuard &operator=(const DeleteUndoStackMacroGuard &) = delete;

    // Takes a guard over (ending the one held before).
    void reset(std::unique_ptr<CUndoStackMacroGuard> guard);

private:
    std::unique_ptr<CUndoStackMacroGuard> m_guard;
};
