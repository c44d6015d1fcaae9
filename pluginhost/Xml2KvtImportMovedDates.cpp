// The tasks whose dates the schedule moved from the file's Start and Finish, named once the
// imported plan is scheduled.

#include "pluginhost/Xml2KvtImportImpl.h"

#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace IETool {

namespace {

// A minute of rounding in the file is no move.
constexpr qint64 kMoveTolerance = 60;

bool movedFrom(const QDateTime &file, const QDateTime &scheduled) {
    return file.isValid() && scheduled.isValid() && std::llabs(file.secsTo(scheduled)) >= kMoveTolerance;
}

}  // namespace

void Xml2KvtImportImpl::reportMovedDates() {
    QHash<DBOID, int> uids;
    uids.reserve(m_taskUids.size());
    for (auto it = m_taskUids.cbegin(); it != m_taskUids.cend(); ++it)
        uids.insert(it.value(), it.key());
    // In the file's order of tasks, as the other lines are.
    std::vector<std::pair<int, DBOID>> tasks;
    tasks.reserve(m_taskDates.size());
    for (auto it = m_taskDates.cbegin(); it != m_taskDates.cend(); ++it)
        tasks.emplace_back(uids.value(it.key()), it.key());
    std::sort(tasks.begin(), tasks.end());
    const ICalendar *projectCalendar = m_project ? m_project->GetProjectCalendar() : nullptr;
    for (const auto &[uid, id] : tasks) {
        const ITask *task = m_engine->getTask(id);
        // A summary task's dates are its subtasks'.
        if (!task || !task->GetChildren().isEmpty())
            continue;
        const auto &[start, finish] = m_taskDates.value(id);
        const bool startMoved = movedFrom(start, task->GetStart());
        const bool finishMoved = movedFrom(finish, task->GetFinish());
        if (!startMoved && !finishMoved)
            continue;
        QStringList moves;
        if (startMoved)
            moves << QStringLiteral("Start %1 to %2").arg(QString::fromLatin1(formatDateTime(start)),
                                                           QString::fromLatin1(formatDateTime(task->GetStart())));
        if (finishMoved)
            moves << QStringLiteral("Finish %1 to %2").arg(QString::fromLatin1(formatDateTime(finish)),
                                                            QString::fromLatin1(formatDateTime(task->GetFinish())));
        // Why, where the file's own dates say it: a date outside the calendar's working time.
        const ICalendar *calendar = task->GetCalendar() ? task->GetCalendar() : projectCalendar;
        QStringList outside;
        if (calendar && start.isValid() && calendar->nearestFutureWorktime(start) != start)
            outside << QStringLiteral("Start");
        if (calendar && finish.isValid() && calendar->nearestPastWorktime(finish) != finish)
            outside << QStringLiteral("Finish");
        QString why;
        if (!outside.isEmpty()) {
            // A resource's own calendar has no name: it is named by its resource.
            QString named = QStringLiteral("calendar \"%1\"").arg(reportedName(calendar->GetName()));
            const QList<IAssignment *> assignments = task->GetAssignments();
            if (calendar->GetName().isEmpty() && assignments.size() == 1 && assignments.front() &&
                assignments.front()->GetResource())
                named = QStringLiteral("the calendar of resource \"%1\"")
                            .arg(reportedName(assignments.front()->GetResource()->GetName()));
            why = QStringLiteral(": the file's %1 %2 outside the working time of %3")
                      .arg(outside.join(QStringLiteral(" and ")),
                           outside.size() > 1 ? QStringLiteral("lie") : QStringLiteral("lies"), named);
        }
        reportTask(task->GetName(), uid,
                   QStringLiteral("the schedule moved its %1%2").arg(moves.join(QStringLiteral(" and its ")), why));
    }
}

}  // namespace IETool
