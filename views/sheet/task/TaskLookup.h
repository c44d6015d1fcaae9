#pragma once
// The task with an identifier, or null when the project holds none (the project's own lookup
// throws for an unknown identifier).

#include "model/IProject.h"
#include "model/ITask.h"

#include <exception>

inline ITask *findTaskById(IProject *project, const DBOID &id) {
    if (!project || !isValid(id))
        return nullptr;
    try {
        return project->GetTask(id);
    } catch (const std::exception &) {
        return nullptr;
    }
}
