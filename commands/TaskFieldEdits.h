#pragma once
// The single-field edits of a task: one column of its Tasks row, or one flag of its
// Tasks_Attributes row, each one undo step; and the per-view settings blob, which is not undoable.
// An identifier that names no task throws "Invalid task ID!" (the project's lookup) before
// anything changes; a refused value (CHECK range, unknown calendar) throws CSqlException and
// leaves database, task and undo stack as they were.

#include "commands/FieldEdit.h"
#include "model/Task.h"

#include <QByteArray>

// A Tasks column. field is the TaskRecord member that holds the column's value. True when the
// value changed.
template <class T, class Arg>
bool editTaskField(const EditContext &context, const DBOID &task, const char *column, const T &value,
                   T TaskRecord::*field, void (CTask::*setter)(Arg), const QString &undoText, bool recalc) {
    return editObjectField<CTask>(context, &IProject::GetTask, task, EditTemplates::Tasks, column, value,
                           [field](const CTask &object) { return object.storedRecord().*field; }, setter, undoText,
                           recalc);
}

// Which Tasks_Attributes flag an attribute edit writes.
enum class ETaskAttribute { Expanded, Rollup };

// A Tasks_Attributes flag (Expanded_Flag, Rollup_Flag). The command sets the task's flag through
// CTask::SetExpandedFlag / SetRollupFlag, which tell the engine's listeners; collapsing also
// collapses the task's expanded summary subtasks, each as an undo step of its own recorded before
// the step of the task that started it. Never asks for rescheduling.
void editTaskAttribute(const EditContext &context, const DBOID &task, ETaskAttribute attribute, bool value,
                       const QString &undoText);

// Writes a view's settings blob of a task into the Tasks_Attributes column given; an empty column
// (a view that keeps none) or the invalid task changes nothing. No undo step, no change report.
void writeTaskViewSettings(ISqlStorage *storage, const DBOID &task, const QString &column, const QByteArray &settings);
// Reads it back: empty when the column is empty, the task has no Tasks_Attributes row or the value
// is NULL. The invalid task leaves settings untouched.
void readTaskViewSettings(ISqlStorage *storage, const DBOID &task, const QString &column, QByteArray &settings);
