#pragma once
// The single-field edits of an issue (a row of Issues), each one undo step that never asks for
// rescheduling. The issue is looked up by identifier through IProject::GetIssue: an identifier
// without an issue (every identifier, on a project that keeps none) changes nothing and builds no
// command. At every apply the command looks the issue up again and exchanges the issue's field with
// its own copy of the value; an issue that vanished since is refused ("Invalid issue ID!") before
// anything is written. Without an undo stack the edit runs once and cannot be undone.

#include "commands/EditErrors.h"
#include "commands/FieldEdit.h"
#include "model/Issue.h"

#include <QCoreApplication>

template <class T>
void editIssueField(const EditContext &context, const DBOID &id, const char *column, const T &value,
                    T CIssue::*member, const QString &undoText) {
    auto issue = std::dynamic_pointer_cast<CIssue>(context.project->GetIssue(id));
    if (!issue)
        return;
    const T old = (*issue).*member;
    if (old == value)
        return;
    auto missing = [] {
        throw CEditRefused(QCoreApplication::translate("CScheduleEngine", "Invalid issue ID!"));
    };
    pushEditCommand(context.undoStack,
                    std::make_unique<CEditSharedPtrObjCommand<T>>(
                        context.engine, context.storage, context.project, id, value, old, member, &IProject::GetIssue,
                        EditTemplates::forColumn(EditTemplates::Issues, column), false, missing),
                    undoText);
}
