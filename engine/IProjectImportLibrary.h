#pragma once
// IProjectImportLibrary: how the engine reaches the project-import library, which opens another
// project file with a storage and an engine of its own. The engine only declares what it needs;
// the program (and the tests) register the library's implementation at start-up. With none
// registered, inserting a project and the external-task operations throw CNotSupportedException.
//
//   registerProjectImportLibrary();                 // importlib: once, at start-up
//   engine->InsertProject(path, number);            // then reaches the library through here

#include <QString>

#include <memory>

class IProject;
class IScheduleEngine;

// One project file opened for insertion; nothing of it is ever written back.
class IInsertableProject {
public:
    virtual ~IInsertableProject() = default;
    // Null when the file could not be opened (unreadable, damaged, another format).
    virtual IProject *project() const = 0;
    // Copies every task (the file's summary task included), their parents, assignments and links
    // into target as a block starting at firstNumber under the task parentId. The numbers from
    // firstNumber on must be free for the block (the source's last number + 1 of them).
    virtual void insertInto(IScheduleEngine *target, int firstNumber, int parentId) = 0;
};

class IProjectImportLibrary {
public:
    virtual ~IProjectImportLibrary() = default;
    virtual std::unique_ptr<IInsertableProject> openForInsertion(const QString &path) = 0;
    // Writes the fixed fields and links of the project's external tasks back into their files.
    virtual void updateExternalTasks(IProject *project, const QString &documentPath) = 0;
    // Adds the tasks added to the inserted files since and deletes those that are gone there.
    virtual void refreshInsertedProjects(IScheduleEngine *engine) = 0;
};

// The registered library; null when none is.
IProjectImportLibrary *projectImportLibrary();
// Not owned; the library must outlive every engine that uses it. Null unregisters.
void setProjectImportLibrary(IProjectImportLibrary *library);
