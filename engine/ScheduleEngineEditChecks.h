#pragma once
// Checks shared by the engine's task, link, work and assignment edits. Header-only, engine-internal.

#include "engine/ScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <stdexcept>

namespace engineedit {

// The task of `id`; an unknown ID is a caller's fault.
inline ITask *existingTask(CScheduleEngine &engine, const DBOID &id) {
    ITask *task = engine.getTask(id);
    if (!task)
        throw std::logic_error("Invalid task ID!");
    return task;
}

// Whether the assignment's resource does work in time (a work or cost resource, not a material).
inline bool isWorkResource(const IAssignment *assignment) {
    const IResource *resource = assignment ? assignment->GetResource() : nullptr;
    return resource && resource->GetType() != EResourceType::Material;
}

}  // namespace engineedit
