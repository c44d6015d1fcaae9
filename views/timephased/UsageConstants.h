#pragma once
// The fixed identifiers the usage views know: the project summary task and the placeholder
// resource UNASSIGNED, whose assignments stand for "no resource"; lookups that skip removed objects.

namespace kvt::usage {
inline constexpr int ProjectSummaryTaskId = 1;
inline constexpr int UnassignedResourceId = 1;
}  // namespace kvt::usage

#include "model/DBOID.h"
#include "model/IProject.h"

#include <exception>

namespace kvt::usage {
// The project's object of an identifier, or null: a row may still name an object that an edit
// removed until its sheet lists its rows again, and the project's lookups throw for those.
template <class Object>
Object *findObject(const IProject *project, const DBOID &id, Object *(IProject::*lookup)(const DBOID &) const) {
    if (!project || !isValid(id))
        return nullptr;
    try {
        return (project->*lookup)(id);
    } catch (const std::exception &) {
        return nullptr;
    }
}
inline ITask *findTask(const IProject *project, const DBOID &id) { return findObject(project, id, &IProject::GetTask); }
inline IResource *findResource(const IProject *project, const DBOID &id) {
    return findObject(project, id, &IProject::GetResource);
}
inline IAssignment *findAssignment(const IProject *project, const DBOID &id) {
    return findObject(project, id, &IProject::GetAssignment);
}
}  // namespace kvt::usage
