// The tasks whose dates the schedule moved from the file's Start and Finish, named once the
// imported plan is scheduled; a long run of them is summed up, one line a kind of move.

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
#include <QLocale>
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

// More moved tasks than this are summed up in the report, one line a kind of move.
constexpr size_t kMovedTasksNamed = 20;

bool movedFrom(const QDateTime &file, const QDateTime &scheduled) {
    return file.isValid() && scheduled.isValid() && std::llabs(file.secsTo(scheduled)) >= kMoveTolerance;
}

}  // namespace

void Xml2KvtImportImpl::reportMovedDates() {
    QHash<DBOID, int> uids;
    uids.reserve(m_taskUids.size());
    for (auto it = m_taskUids.cbegin(); it != m_taskUids.cend(); ++it)
        uids.insert(it.value(), it.key());
    const ICalendar *projectCalendar = m_project ? m_project->GetProjectCalendar() : nullptr;
    std::vector<MovedTask> moved;
    for (auto it = m_taskDates.cbegin(); it != m_taskDates.cend(); ++it) {
        const ITask *task = m_engine->getTask(it.key());
        // A summary task's dates are its subtasks'.
        if (!task || !task->GetChildren().isEmpty())
            continue;
        const auto &[start, finish] = it.value();
        MovedTask one;
        one.startMoved = movedFrom(start, task->GetStart());
        one.finishMoved = movedFrom(finish, task->GetFinish());
        if (!one.startMoved && !one.finishMoved)
            continue;
        one.uid = uids.value(it.key());
        one.number = task->GetNumber();
        one.name = task->GetName();
        one.fileStart = start;
        one.fileFinish = finish;
        one.start = task->GetStart();
        one.finish = task->GetFinish();
        // Why, where the file's own dates say it: a date outside the calendar's working time.
        const ICalendar *calendar = task->GetCalendar() ? task->GetCalendar() : projectCalendar;
        QStringList outside;
        if (calendar && start.isValid() && calendar->nearestFutureWorktime(start) != start)
            outside << QStringLiteral("Start");
        if (calendar && finish.isValid() && calendar->nearestPastWorktime(finish) != finish)
            outside << QStringLiteral("Finish");
        if (!outside.isEmpty()) {
            // A resource's own calendar has no name: it is named by its resource.
            QString named = QStringLiteral("calendar \"%1\"").arg(reportedName(calendar->GetName()));
            const QList<IAssignment *> assignments = task->GetAssignments();
            if (calendar->GetName().isEmpty() && assignments.size() == 1 && assignments.front() &&
                assignments.front()->GetResource())
                named = QStringLiteral("the calendar of resource \"%1\"")
                            .arg(reportedName(assignments.front()->GetResource()->GetName()));
            one.why = QStringLiteral(": the file's %1 %2 outside the working time of %3")
                          .arg(outside.join(QStringLiteral(" and ")),
                               outside.size() > 1 ? QStringLiteral("lie") : QStringLiteral("lies"), named);
        }
        moved.push_back(std::move(one));
    }
    // In the order of the tasks' IDs, as the other lines about tasks are.
    std::sort(moved.begin(), moved.end(), [](const MovedTask &a, const MovedTask &b) {
        return a.number != b.number ? a.number < b.number : a.uid < b.uid;
    });
    if (moved.size() <= kMovedTasksNamed) {
        for (const MovedTask &one : moved)
            reportTask(one.name, one.uid, movedText(one));
        return;
    }
    // A long run is one line a kind of move; the tasks are named one by one when asked for.
    qsizetype starts = 0, finishes = 0, both = 0;
    for (const MovedTask &one : moved)
        ++(one.startMoved && one.finishMoved ? both : one.startMoved ? starts : finishes);
    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    const auto summed = [&numbers, this](qsizetype count, const char *what) {
        if (count > 0)
            reportSkipped(QStringLiteral("The schedule moved the %1 of %2 %3")
                              .arg(QLatin1String(what), numbers.toString(count),
                                   count == 1 ? QStringLiteral("task") : QStringLiteral("tasks")));
    };
    summed(starts, "Start");
    summed(finishes, "Finish");
    summed(both, "Start and the Finish");
    m_movedTasks = std::move(moved);
}

QString Xml2KvtImportImpl::movedText(const MovedTask &moved) const {
    QStringList moves;
    if (moved.startMoved)
        moves << QStringLiteral("Start %1 to %2").arg(reportDate(moved.fileStart), reportDate(moved.start));
    if (moved.finishMoved)
        moves << QStringLiteral("Finish %1 to %2").arg(reportDate(moved.fileFinish), reportDate(moved.finish));
    return QStringLiteral("the schedule moved its %1%2").arg(moves.join(QStringLiteral(" and its ")), moved.why);
}

QStringList Xml2KvtImportImpl::movedDates() const {
    QStringList lines;
    lines.reserve(qsizetype(m_movedTasks.size()));
    for (const MovedTask &moved : m_movedTasks)
        lines << QStringLiteral("Task \"%1\" (UID %2): %3").arg(reportedName(moved.name)).arg(moved.uid).arg(movedText(moved));
    return lines;
}

}  // namespace IETool
