#pragma once
// IScheduleEngine: the schedule engine of one document as the model, the edit commands and the
// views see it. It is the document's edit interface (the task part ITaskAccessor and the five
// accessors) plus the engine services at the end of its table. The engine owns the project and
// through it every model object.
//
// Change notification is not part of the interface: edit commands report their changed tables by
// invoking the engine's slot emitOnProjectModified(bool,ChangedTablesMap) by name.

#include "engine/IAssignmentAccessor.h"
#include "engine/ICalendarAccessor.h"
#include "engine/IIssueAccessor.h"
#include "engine/IRateGroupAccessor.h"
#include "engine/IResourceAccessor.h"
#include "engine/ITaskAccessor.h"
#include "storage/IBase.h"

#include <QString>

class IConfig;
class IProject;

class IScheduleEngine : public ITaskAccessor,
                        public IResourceAccessor,
                        public IAssignmentAccessor,
                        public IRateGroupAccessor,
                        public ICalendarAccessor,
                        public IIssueAccessor {
public:
    // Both bases have a getAssignment: (task, resource) and (assignment identifier).
    using ITaskAccessor::getAssignment;
    using IAssignmentAccessor::getAssignment;

    // Null when the engine holds no project.
    virtual IProject *getProject() = 0;
    virtual IConfig *getConfig() = 0;
    // Marks the project modified and for recalculation; with now the pass and the change
    // notification run before the call returns, otherwise on a later turn of the event loop.
    virtual void markProjectModified(bool now) = 0;
    // Runs the scheduling pass at once and emits nothing.
    virtual void recalculate() = 0;
    virtual void runManualLeveling() = 0;
    virtual void InsertProject(const QString &path, int position) = 0;
    virtual void updateExternalTasks(const QString &documentPath) = 0;
    virtual void refreshInsertedProjects() = 0;
};

Q_DECLARE_INTERFACE(IScheduleEngine, "KVT.IScheduleEngine/1.0")
