// Inserting another project file and keeping the tasks that came from other files in step, through
// the registered project-import library.
#include "engine/ScheduleEngine.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/BulkEditScope.h"
#include "engine/IProjectImportLibrary.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "storage/IConfig.h"
#include "storage/ISqlStorage.h"
#include "storage/MessageError.h"
#include "storage/NotSupportedException.h"

#include <QDebug>

namespace {

IProjectImportLibrary &library(const char *operation) {
    IProjectImportLibrary *registered = projectImportLibrary();
    if (!registered)
        throw CNotSupportedException(QStringLiteral("IScheduleEngine::%1").arg(QLatin1String(operation)));
    return *registered;
}

}  // namespace

void CScheduleEngine::InsertProject(const QString &path, int position) {
    IProjectImportLibrary &importLibrary = library("InsertProject");
    IProject *host = getProject();

    // The block goes under the parent of the task just above it.
    DBOID parent = CTask::ProjectSummaryTaskID;
    if (const ITask *above = host->GetTaskByNumber(position - 1); above && isValid(above->GetParentID()))
        parent = above->GetParentID();

    std::unique_ptr<IInsertableProject> source = importLibrary.openForInsertion(path);
    IProject *inserted = source->project();
    if (!inserted)
        throw CMessageError(tr("The file is impossible to open as its format is unsupported"));

    // The block spans the file's numbers 0..N from the first number on. Number 0 belongs to the
    // project summary task: a block asked for there starts at 1 (with the summary task shown,
    // the block comes first below it).
    const int span = inserted->GetLastTaskNumber() + 1;
    const int first = position < 1 ? 1 : position;

    // One undo step, renumbering included; the guard takes the partial macro back when anything
    // throws. An engine without undo stack does the same in one storage transaction.
    CUndoStackMacroGuard macro(m_undoStack, tr("InsertProject"));
    const bool transaction = !m_undoStack && m_storage;
    if (transaction)
        m_storage->BeginTransaction();
    try {
        if (host->GetLastTaskNumber() >= first)
            shiftTaskNumbers(first, span);
        // The copied tasks, links and assignments are one command over the rows they wrote: its
        // undo deletes those rows at once instead of taking back every field edit one by one.
        CBulkEditScope bulk(this, tr("InsertProject"));
        source->insertInto(this, first, parent.value());
        bulk.commit();
        if (transaction)
            m_storage->EndTransaction(true, false);
    } catch (...) {
        if (transaction) {
            try {
                m_storage->EndTransaction(false, true);  // the reload puts the model back as well
            } catch (const std::exception &e) {
                qWarning() << "InsertProject: rollback failed:" << e.what();
            }
        }
        throw;
    }
}

void CScheduleEngine::updateExternalTasks(const QString &documentPath) {
    library("updateExternalTasks").updateExternalTasks(getProject(), documentPath);
}

void CScheduleEngine::refreshInsertedProjects() {
    library("refreshInsertedProjects").refreshInsertedProjects(this);
}
