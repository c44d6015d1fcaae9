#pragma once
// CProjectImport: the project-import library's handle on a second project document, and the
// operations that copy tasks and resources between such a document and any schedule engine.
//
//   CProjectImport file(path, false);          // never throws; GetProject() is null when it failed
//   if (IProject *project = file.GetProject())
//       file.InsertProjectInTo(hostEngine, firstNumber, parentId);
//
// The document has a storage, a configuration and an engine of its own and no undo stack: its
// edits run at once. With saveOnClose the destructor writes it back to the path (atomically,
// baselines included) when anything in it changed; a path that names no file starts a new empty
// document. GUI thread only.

#include "model/DBOID.h"

#include <QString>

#include <memory>

class CConfig;
class CScheduleEngine;
class CSqlStorage;
class IProject;
class IResource;
class IScheduleEngine;
class ITask;

class CProjectImport {
public:
    CProjectImport(const QString &path, bool saveOnClose);
    ~CProjectImport();
    CProjectImport(const CProjectImport &) = delete;
    CProjectImport &operator=(const CProjectImport &) = delete;

    // Null after a failed open.
    IProject *GetProject() const;
    // Throws std::runtime_error "Schedule engine does not exist" after a failed open.
    IScheduleEngine *GetScheduleEngine() const;
    const QString &GetPath() const { return m_path; }

    // True when the document's database changed since it was opened.
    bool IsChanged() const;
    // Writes the document to path (an empty path writes nothing); throws naming the reason.
    void SaveTo(const QString &path) const;

    // --- tasks (ProjectImportTasks.cpp) ---------------------------------------------------------
    // The whole project as a block at firstNumber under parentId (see IInsertableProject); the
    // numbers the block spans must be free. Does nothing after a failed open. The target's
    // signals are blocked meanwhile and unblocked on every exit; then the target reschedules.
    void InsertProjectInTo(IScheduleEngine *target, int firstNumber, int parentId) const;
    // A copy of source at number (-1: after the last task; a taken number moves the tasks from it
    // on up by one), external to the file path. A project summary task is named after the text
    // behind the last "/" of path.
    static ITask *AddTask(IScheduleEngine *engine, const ITask *source, int number, const QString &path);
    // The first task of the engine that is the copy of source from path (exact comparison).
    static ITask *GetTask(IScheduleEngine *engine, const ITask *source, const QString &path);
    // Gives task source's assignments: resources found or added by origin (AddResource), the
    // placeholder's assignment reused, notes, units and time phases copied.
    static void ReplaceAssignments(IScheduleEngine *engine, ITask *task, const ITask *source);
    // Copies the fixed fields of source into the opened document's task id unless they are equal.
    void UpdateFixedTaskFields(int taskId, const ITask *source) const;
    // Writes the fixed fields and links of the project's external tasks back into their files
    // (ExternalTasksWriteBack.cpp). Paths that name no regular file and documentPath itself are
    // skipped. Only the files that changed are written, each atomically, and none when any step
    // fails; the failure names the file.
    static void UpdateExternalTasks(const IProject *project, const QString &documentPath);
    // Re-reads the files the engine's tasks were inserted from (InsertedProjectsRefresh.cpp).
    static void RefreshInsertedProjects(IScheduleEngine *engine);

    // --- resources and pools (ProjectImportResources.cpp) ---------------------------------------
    IResource *AddResource(const IResource *source) const;
    // The engine's copy of source, found by origin: a resource shared through a pool by its pool
    // link (external identifier and path), any other by its identifier among the copies that are
    // not pool links; added (fixed fields copied, origin noted) when there is none. With update
    // the fixed fields of a found copy are copied again.
    static IResource *AddResource(IScheduleEngine *engine, const IResource *source, bool update);
    // Copies the fixed resource fields of source into the target engine's resource with that
    // identifier, each as an undoable edit of the target that does nothing when the value is
    // unchanged: name, type, accrual, notes, hyperlink with address and sub-address, group, code,
    // initials, then for a work resource its maximum units and overtime rate or for a material
    // resource its label, then cost per use, standard rate, department, role and job title.
    // A field the target refuses (a type change while assigned) is reported by the engine and
    // the others are still copied.
    static void UpdateFixedResourceFields(IScheduleEngine *target, int resourceId, const IResource *source);
    // Gives the target engine's resource with that identifier the working time of source (a
    // resource of sourceProject): its calendar's base calendar becomes the target's calendar of
    // the same name, copied over (standard week, dated work weeks, exceptions) when the target has
    // none, and a calendar of its own with no dated weeks or exceptions yet takes those of the
    // source's. Nothing for a material resource.
    static void CopyResourceCalendar(IScheduleEngine *target, const DBOID &resourceId, const IProject *sourceProject,
                                     const IResource *source);
    // Shares every unshared project resource: a new pool resource each (never matched to another
    // project's), linked from the project resource, and one pool task per assignment.
    static void AddMissingResources(IScheduleEngine *pool, const QString &poolPath, IScheduleEngine *project,
                                    const QString &projectPath);
    // Deletes the pool resources that no project resource links to, with the pool tasks of this
    // project that hold only their assignment; a pool resource that other projects' pool tasks
    // use stays.
    static void RemoveMissingResourcesFromPool(IScheduleEngine *pool, IScheduleEngine *project,
                                               const QString &projectPath);
    // Brings the pool resources and pool tasks of the project's shared resources up to date.
    static void UpdateTasksForSharedResources(IScheduleEngine *pool, const QString &poolPath,
                                              IScheduleEngine *project, const QString &projectPath);

private:
    std::shared_ptr<CSqlStorage> m_storage;   // null after a failed open
    std::shared_ptr<CScheduleEngine> m_engine;
    std::shared_ptr<CConfig> m_config;
    QString m_path;
    bool m_saveOnClose;
    qint64 m_openedChanges = 0;               // the connection's change count once opened
};
