// CScheduleEngine::LoadModel and the project row.

#include "engine/MergedCalendarCache.h"
#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"

#include "model/Project.h"
#include "platform/ProgressReport.h"
#include "storage/NotSupportedException.h"
#include "storage/SqlException.h"

#include <QCoreApplication>
#include <QDebug>

using namespace kvt::load;

namespace {

QString loadFailure(const QString &reason) {
    return QCoreApplication::translate("CScheduleEngine", "The project could not be loaded: %1").arg(reason);
}

}  // namespace

void CScheduleEngine::LoadModel() {
    m_taskNumberWrites.clear();
    try {
        // Refusals name the tasks and resources by the IDs the sheets show.
        const LoadWordsScope named(m_project->tasks(), m_project->resources());
        // The tasks and their links are most of the work in a large plan.
        LoadCalendars();
        LoadProject();
        LoadTasks();
        // The outline must be sound before a task takes an ID from its place in it.
        checkTaskParents(*m_project);
        renumberDamagedTasks();
        kvt::platform::reportProgress(5, 10);
        LoadTaskLinks();
        kvt::platform::reportProgress(7, 10);
        LoadResources();
        LoadRateGroups();
        LoadResourceRates();
        LoadAssignments();
        kvt::platform::reportProgress(9, 10);
        LoadTimePhases();
        LoadActualOvertimeWork();
        checkProjectCalendar(*m_project);
        checkAssignmentReferences(*m_project);
        checkResourceCalendars(*m_project);
        return;
    } catch (const CModelLoadError &error) {
        clearModel();
        throw CModelLoadError(loadFailure(error.words()), error.details());
    } catch (const CSqlException &error) {
        qDebug() << "SQL exception: " << error.message() << " in query " << error.script();
        clearModel();
        throw CModelLoadError(loadFailure(QCoreApplication::translate("CScheduleEngine", "its data cannot be read.")),
                              error.message());
    } catch (const std::exception &error) {
        clearModel();
        throw CModelLoadError(loadFailure(QCoreApplication::translate("CScheduleEngine", "a part of it is not valid.")),
                              QString::fromUtf8(error.what()));
    }
}

void CScheduleEngine::clearModel() {
    // Merged calendars point at the calendars: they go first.
    m_mergedCalendars->clear();
    m_project->retireAll();
    m_project->setCalendarID(DBOID());
}

void CScheduleEngine::LoadProject() {
    m_project->setCalendarID(DBOID());
    bool found = false;
    forEachRow(m_storage, QStringLiteral("SELECT * FROM Projects;"), [&](const CSqlQuery &row) {
        m_project->setCalendarID(DBOID(toInt(row.value(QStringLiteral("Calendar_ID")))));
        m_project->setID(DBOID(toInt(row.value(QStringLiteral("ID")))));
        found = true;
    });
    if (!found)
        throw CModelLoadError(QCoreApplication::translate("CScheduleEngine", "the file holds no project."),
                              QStringLiteral("the Projects table holds no project row."));
}
