// Opening a document whose project row is stored on another row than its own: the row without a
// parent that holds the tasks is not row 1. The program knows the project row by its row (the
// project summary task, the exports' project, the sheets' row 0), so such a plan opened as it
// stands had no project: its row was read as a task, and every export failed. The row is moved to
// its own place in the document's database before the model is read, the tasks below it, its
// assignments, links, values and baseline values with it, without an undo step (opening is no
// edit); the file changes when the document is saved, and the opening warning says so. Which row
// is the project's is said by the rule the stored counts follow (StoredProjectRow.h).

#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"
#include "engine/StoredTaskRowMove.h"
#include "engine/WriteWithoutUndoStep.h"

#include "model/Project.h"
#include "model/Task.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "storage/StoredProjectRow.h"

#include <QCoreApplication>
#include <QVariant>

#include <optional>

using namespace kvt::load;

void CScheduleEngine::moveProjectRowHome() {
    const qint64 home = CTask::ProjectSummaryTaskID.value();
    std::optional<qint64> stored;
    forEachRow(m_storage, QStringLiteral("SELECT (%1);").arg(storedProjectRowSql(QStringLiteral("Tasks"))),
               [&](const CSqlQuery &row) {
                   if (!row.value(0).isNull())
                       stored = row.int64At(0);
               });
    // On its own row already, or none is the project's: nothing says which row to move.
    if (!stored || *stored == home)
        return;
    const qint64 from = *stored;
    QString name;
    forEachRow(m_storage, QStringLiteral("SELECT Task_Name FROM Tasks WHERE ID = :ID;"), QStringLiteral(":ID"),
               QVariant(from), [&](const CSqlQuery &row) { name = row.value(0).toString(); });
    writeWithoutUndoStep(m_storage, [&] { moveStoredTaskRow(m_storage, *m_project, from, home); });
    m_openingRepairs << QCoreApplication::translate("CScheduleEngine",
                                                    "The project summary task \"%1\": the file stored it on row %2, not "
                                                    "on the project's own row; it is on its own row again.")
                            .arg(name)
                            .arg(from);
}
