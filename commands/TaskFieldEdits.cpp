/*
 * Writes task flags as undoable commands and view settings as direct statements. A flag edit goes
 * through the undo stack and the task's setter, while a settings blob goes straight to its row and
 * touches no model object.
 */
#include "commands/TaskFieldEdits.h"

#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

void editTaskAttribute(const EditContext &context, const DBOID &task, ETaskAttribute attribute, bool value,
                       const QString &undoText) {
    // The lookup comes first because the old value is needed both for undo and to drop an edit
    // that changes nothing, which would leave an empty undo step.
    const ITask *object = context.project->GetTask(task);
    const bool expanded = attribute == ETaskAttribute::Expanded;
    const bool old = expanded ? object->IsExpanded() : object->IsRollup();
    if (old == value)
        return;
    const char *column = expanded ? "Expanded_Flag" : "Rollup_Flag";
    pushEditCommand(context.undoStack,
                    std::make_unique<CEditTaskAttributeCommandRawPtr<CTask>>(
                        context.engine, context.storage, context.project, task, old, value,
                        expanded ? &CTask::SetExpandedFlag : &CTask::SetRollupFlag, &IProject::GetTask,
                        EditTemplates::forColumn(EditTemplates::TasksAttributes, column)),
                    undoText);
}

void writeTaskViewSettings(ISqlStorage *storage, const DBOID &task, const QString &column, const QByteArray &settings) {
    if (!isValid(task) || !storage || column.isEmpty())
        return;
    // An unchanged value is not written again: views store these before every save, and each
    // write of a row is logged for undo whole.
    CSqlQueryPtr query = storage->GetQuery(
        QStringLiteral("UPDATE Tasks_Attributes SET %1 = :View_Settings WHERE (Task_ID = :Task_ID AND %1 IS NOT :View_Settings);")
            .arg(column));
    // IS NOT compares NULL as a value, so a first blob replaces a NULL column; with <> the
    // comparison would yield NULL and the row would be skipped.
    query->bindValue(QStringLiteral("Task_ID"), qlonglong(task.value()));
    query->bindValue(QStringLiteral("View_Settings"), settings);
    query->execute();
}

void readTaskViewSettings(ISqlStorage *storage, const DBOID &task, const QString &column, QByteArray &settings) {
    if (!isValid(task))
        return;
    // Cleared only after the identifier check and before the other exits, so a missing row or
    // column cannot leave the blob of a previously read task in the caller's array.
    settings.clear();
    if (!storage || column.isEmpty())
        return;
    CSqlQueryPtr query =
        storage->GetQuery(QStringLiteral("SELECT Tasks_Attributes.%1 FROM Tasks_Attributes WHERE (Task_ID = :Task_ID);")
                              .arg(column));
    query->bindValue(QStringLiteral("Task_ID"), qlonglong(task.value()));
    query->execute();
    if (query->next())
        settings = query->value(0).toByteArray();
}
