// CResourceLeveler: building the load profile and reading it (queries and the text report).

#include "engine/ResourceLeveler.h"

#include "engine/IScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Task.h"

#include <algorithm>

namespace {

constexpr int MaterialResourceType = 2;

bool containsTask(const std::vector<LoadedTask> &list, int taskId) {
    return std::any_of(list.begin(), list.end(), [taskId](const LoadedTask &t) { return t.taskId == taskId; });
}

bool sharesTask(const std::vector<LoadedTask> &list, const std::vector<LoadedTask> &tasks) {
    return std::any_of(tasks.begin(), tasks.end(), [&](const LoadedTask &t) { return containsTask(list, t.taskId); });
}

// The peak is only ever raised. That suffices because units are never taken off a period, and the
// remainders cut from one keep a load the peak has already seen.
void addTo(ResourceLoad &load, LoadPeriod &period, double units, const std::vector<LoadedTask> &tasks) {
    period.units += units;
    for (const LoadedTask &task : tasks)
        if (!containsTask(period.tasks, task.taskId))
            period.tasks.push_back(task);
    if (period.units > load.peakUnits)
        load.peakUnits = period.units;
}

// Date and key change together, since insertInterval compares only the keys while the report
// prints the dates.
void setStart(LoadPeriod &period, const QDateTime &start) {
    period.start = start;
    period.startKey = start.toMSecsSinceEpoch();
}

void setFinish(LoadPeriod &period, const QDateTime &finish) {
    period.finish = finish;
    period.finishKey = finish.toMSecsSinceEpoch();
}

// The 'g' format drops trailing zeros and keeps six significant digits: 1.0 prints as 1, 1.5 as
// 1.5.
QString formatUnits(double units) { return QString::number(units, 'g'); }

}  // namespace

// Without a project the exception map is null and collect() adds nothing.
CResourceLeveler::CResourceLeveler(IProject *project, IScheduleEngine *engine)
    : m_project(project), m_engine(engine), m_exceptions(project ? project->GetObjectsMap() : nullptr) {}

void CResourceLeveler::clear() {
    m_resources.clear();
    m_allocations.clear();
}

// Each remaining time phase becomes an allocation of its own, so an assignment interrupted by a
// gap loads the resource on both sides of the gap but not within it. Call clear() before
// collecting again, or the same allocations are added to the list twice.
void CResourceLeveler::collect() {
    if (!m_project)
        return;
    for (const IResource *resource : m_project->GetResourcesList()) {
        if (!resource || resource->GetID() == CTask::UnassignedResourceID ||
            int(resource->GetType()) == MaterialResourceType)
            continue;
        for (const IAssignment *assignment : resource->GetAssignments()) {
            if (!assignment)
                continue;
            const ITask *task = assignment->GetTask();
            if (!task || task->IsMilestone())
                continue;
            for (const TimePhasePtr &phase : assignment->GetTimePhases()) {
                // Only the work still to do can be levelled: work done is recorded and stays.
                if (!phase || phase->isOfType(ETimePhaseType::Gap) || phase->isOfType(ETimePhaseType::ActualWork))
                    continue;
                // The units come from the assignment, so every phase of it loads the resource
                // equally.
                addAllocation(resource->GetID().value(), phase->start, phase->finish, assignment->GetUnits(),
                              assignment->GetTaskID().value());
            }
        }
    }
}

bool CResourceLeveler::isMovable(const ITask &task) {
    return !(task.GetPercentComplete() > 0 || task.GetPercentWorkComplete() > 0 || task.IsSummary() ||
             task.HasPredecessorsInHierarchy() || task.HasSSOrFFSuccessor());
}

// Takes a copy of the task's values; later edits of the task show only after the profile is
// collected again. The units stay 0 here because they belong to an assignment, and addAllocation
// fills them in.
LoadedTask CResourceLeveler::loadedTask(int taskId) const {
    const ITask *task = m_project->GetTask(DBOID(taskId));
    LoadedTask loaded;
    loaded.taskId = taskId;
    loaded.name = task->GetName().isEmpty() ? QStringLiteral("TaskID: %1").arg(task->GetNumber()) : task->GetName();
    loaded.movable = isMovable(*task);
    loaded.startSlack = int(task->GetStartSlack().value());
    loaded.finishSlack = int(task->GetFinishSlack().value());
    loaded.start = task->GetStart();
    loaded.finish = task->GetFinish();
    loaded.priority = task->GetPriority();
    return loaded;
}

void CResourceLeveler::addAllocation(int resourceId, const QDateTime &start, const QDateTime &finish, double units,
                                     int taskId) {
    std::vector<LoadedTask> tasks{loadedTask(taskId)};
    tasks.front().units = units;
    auto found = m_resources.find(resourceId);
    // The resource gets its entry before the dates are looked at, so one whose allocations all
    // have invalid dates still reports its real max units, with no periods.
    if (found == m_resources.end()) {
        const IResource *resource = m_project->GetResource(DBOID(resourceId));
        ResourceLoad load;
        load.maxUnits = resource->GetMaxUnits();
        load.name = resource->GetName().isEmpty() ? QStringLiteral("ResourceID:%1").arg(resource->GetNumber())
                                                  : resource->GetName();
        found = m_resources.emplace(resourceId, std::move(load)).first;
    }
    if (!start.isValid() || !finish.isValid())
        return;
    // Detection lays these allocations out again, so they are kept whole here, while
    // insertInterval cuts the periods up.
    if (start != finish)
        m_allocations.push_back({resourceId, start, finish, units, tasks.front()});
    insertInterval(found->second, start, finish, units, tasks);
}

// The cases below follow one rule: the part of the interval inside a period adds to that period,
// the parts of the period outside the interval keep the period's previous load, and the parts of
// the interval outside the period are inserted again (from the first period on). Periods already
// holding one of the tasks are passed over, so one task never adds to a period twice.
void CResourceLeveler::insertInterval(ResourceLoad &load, const QDateTime &start, const QDateTime &finish,
                                      double units, const std::vector<LoadedTask> &tasks) {
    const std::int64_t s = start.toMSecsSinceEpoch();
    const std::int64_t f = finish.toMSecsSinceEpoch();
    // An empty interval would otherwise be appended as a period without length and could raise the
    // peak.
    if (s == f)
        return;
    for (std::size_t i = 0; i < load.periods.size(); ++i) {
        // p points into load.periods, and a recursive insert may append to that vector and move
        // it. Each case therefore copies the dates, units and tasks it still needs, finishes
        // changing p, and only then recurses; p must not be touched after that.
        LoadPeriod &p = load.periods[i];
        const std::int64_t ps = p.startKey;
        const std::int64_t pf = p.finishKey;
        // Apart or merely touching: no case applies.
        if (pf <= s || f <= ps)
            continue;
        // A task whose own allocations overlap on this resource ends up in separate overlapping
        // periods instead of being summed: two at 0.6 leave a peak of 0.6, not 1.2.
        if (sharesTask(p.tasks, tasks))
            continue;
        if (ps == s && pf == f) {
            addTo(load, p, units, tasks);
        } else if (ps == s && pf < f) {
            // Period 8-12 at 0.5 and interval 8-17 at 1.0: 8-12 rises to 1.5, and 12-17 is
            // inserted again at 1.0, as it may meet further periods.
            const QDateTime rest = p.finish;
            addTo(load, p, units, tasks);
            insertInterval(load, rest, finish, units, tasks);
        } else if (ps == s && f < pf) {
            // Units and tasks are noted before addTo changes them. Period 8-17 at 0.5 with
            // interval 8-12 at 1.0 becomes 8-12 at 1.5, and 12-17 returns with the old 0.5 and the
            // old tasks.
            const double noted = p.units;
            const std::vector<LoadedTask> notedTasks = p.tasks;
            const QDateTime oldFinish = p.finish;
            addTo(load, p, units, tasks);
            setFinish(p, finish);
            insertInterval(load, finish, oldFinish, noted, notedTasks);
        } else if (pf == f && s < ps) {
            const QDateTime oldStart = p.start;
            addTo(load, p, units, tasks);
            insertInterval(load, start, oldStart, units, tasks);
        } else if (pf == f && ps < s) {
            const double noted = p.units;
            const std::vector<LoadedTask> notedTasks = p.tasks;
            const QDateTime oldStart = p.start;
            addTo(load, p, units, tasks);
            setStart(p, start);
            insertInterval(load, oldStart, start, noted, notedTasks);
        } else if (ps < s && f < pf) {
            // Period 8-17 at 0.5 with interval 10-12 at 1.0: p shrinks to 10-12 at 1.5, and 8-10
            // and 12-17 go back in at 0.5. Shrinking p first matters, because the two remainders
            // then merely touch it and are not added to it.
            const double noted = p.units;
            const std::vector<LoadedTask> notedTasks = p.tasks;
            const QDateTime oldStart = p.start;
            const QDateTime oldFinish = p.finish;
            addTo(load, p, units, tasks);
            setStart(p, start);
            setFinish(p, finish);
            insertInterval(load, oldStart, start, noted, notedTasks);
            insertInterval(load, finish, oldFinish, noted, notedTasks);
        } else if (s < ps && pf < f) {
            // Interval 8-17 around period 10-12: the period keeps its bounds and gains the units,
            // while 8-10 and 12-17 look for other periods on their own.
            const QDateTime oldStart = p.start;
            const QDateTime oldFinish = p.finish;
            addTo(load, p, units, tasks);
            insertInterval(load, start, oldStart, units, tasks);
            insertInterval(load, oldFinish, finish, units, tasks);
        } else if (ps < s && pf < f) {  // overlaps the period's end
            // Period 8-12 at 0.5 with interval 10-17 at 1.0 gives 10-12 at 1.5, then 8-10 with the
            // old load and 12-17 with the new one.
            const double noted = p.units;
            const std::vector<LoadedTask> notedTasks = p.tasks;
            const QDateTime oldStart = p.start;
            const QDateTime oldFinish = p.finish;
            addTo(load, p, units, tasks);
            setStart(p, start);
            insertInterval(load, oldStart, start, noted, notedTasks);
            insertInterval(load, oldFinish, finish, units, tasks);
        } else {  // s < ps && f < pf: overlaps the period's start
            // The mirror case: period 12-17 at 0.5 with interval 8-14 at 1.0 gives 12-14 at 1.5,
            // 8-12 at 1.0 and 14-17 at 0.5.
            const double noted = p.units;
            const std::vector<LoadedTask> notedTasks = p.tasks;
            const QDateTime oldStart = p.start;
            const QDateTime oldFinish = p.finish;
            addTo(load, p, units, tasks);
            setFinish(p, finish);
            insertInterval(load, start, oldStart, units, tasks);
            insertInterval(load, finish, oldFinish, noted, notedTasks);
        }
        // The recursive calls have placed all that was left over, so going on with the loop would
        // add the same interval again.
        return;
    }
    // Reached when no period overlaps the interval, or only ones that already hold one of its
    // tasks.
    LoadPeriod period;
    period.start = start;
    period.finish = finish;
    period.startKey = s;
    period.finishKey = f;
    period.units = units;
    period.tasks = tasks;
    load.periods.push_back(std::move(period));
    if (units > load.peakUnits)
        load.peakUnits = units;
}

bool CResourceLeveler::hasOverallocation() const {
    // A load equal to the max units is not an over-allocation; the other queries and the report
    // draw the line at the same place.
    return std::any_of(m_resources.begin(), m_resources.end(),
                       [](const auto &entry) { return entry.second.maxUnits < entry.second.peakUnits; });
}

QList<QPair<int, QString>> CResourceLeveler::overallocatedResources() const {
    QList<QPair<int, QString>> result;
    for (const auto &[id, load] : m_resources)
        if (load.peakUnits > load.maxUnits)
            result.append({id, load.name});
    return result;
}

double CResourceLeveler::resourceMaxUnits(int resourceId) const {
    const auto found = m_resources.find(resourceId);
    return found == m_resources.end() ? -1.0 : found->second.maxUnits;
}

const ResourceLoad &CResourceLeveler::resourceTasks(int resourceId) const {
    // The static empty load lets a reference be returned for an unknown resource. A reference to a
    // real profile ends with clear().
    static const ResourceLoad empty;
    const auto found = m_resources.find(resourceId);
    return found == m_resources.end() ? empty : found->second;
}

QString CResourceLeveler::overallocationReport() const {
    static const QString datePattern = QStringLiteral("dd.MM.yyyy hh:mm");
    QString report;
    for (const auto &[id, load] : m_resources) {
        if (!(load.peakUnits > load.maxUnits))
            continue;
        // Passing both texts to one arg() call fills them in a single pass, so a name that
        // contains %2 is not filled in a second time.
        report += QStringLiteral("%1 (max unit - %2)\n").arg(load.name, formatUnits(load.maxUnits));
        for (const LoadPeriod &period : load.periods) {
            if (!(period.units > load.maxUnits))
                continue;
            report += QStringLiteral("\t%1 - %2 allocated at %3 units. Assigned tasks:\n")
                          .arg(period.start.toString(datePattern), period.finish.toString(datePattern),
                               formatUnits(period.units));
            // Slack is cut to whole hours: 5,400 seconds print as 1h, and anything under an hour
            // as 0h.
            for (const LoadedTask &task : period.tasks)
                report += QStringLiteral("%1 (moveable:%2, start slack %3h, finish slack %4h)\n")
                              .arg(task.name, QString::number(task.movable ? 1 : 0),
                                   QString::number(task.startSlack / 3600), QString::number(task.finishSlack / 3600));
        }
    }
    return report;
}
