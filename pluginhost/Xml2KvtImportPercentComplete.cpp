// The reader's percent complete of tasks: a task whose element holds a PercentComplete keeps it.
// This program counts a task's percent complete from its assignments' work done, as the share of
// their working time that is done; a file may record a percent complete that its assignments'
// work done does not give (the program that wrote it keeps the two apart). The recorded percent
// is what the user entered for the task, so it is kept: the work done of the task's assignments
// is laid out again to a common point from the task's start, as a percent complete typed into a
// sheet places it, and the report names the task, both percents and the work done that moved.

#include "pluginhost/Xml2KvtImportImpl.h"

#include "engine/IScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskSegments.h"
#include "sdk/XmlNode.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace IETool {

namespace {

bool holdsTime(const TimePhase &phase) { return phase.timeType != ETimePhaseType::Gap && phase.duration > Duration(0); }

// The working time of the assignment's phases that lies within the first `point` seconds of its
// chain (phases follow one another from the task's start, gaps included).
std::int64_t doneBy(const TimePhases &phases, std::int64_t point) {
    std::int64_t offset = 0;
    std::int64_t done = 0;
    for (const TimePhasePtr &phase : phases) {
        if (!phase)
            continue;
        const std::int64_t length = std::max<std::int64_t>(phase->duration.value(), 0);
        if (offset >= point)
            break;
        if (holdsTime(*phase))
            done += std::min(length, point - offset);
        offset += length;
    }
    return done;
}

// The phases with the work before `point` done and the rest to do; a phase across the point is
// split, its load shared in proportion.
TimePhases progressedAt(const TimePhases &phases, std::int64_t point, const DBOID &assignment) {
    TimePhases result;
    std::int64_t offset = 0;
    const auto add = [&](const TimePhase &from, ETimePhaseType type, std::int64_t length, std::int64_t load) {
        if (length <= 0)
            return;
        // Each phase stays one (or two, split at the point): a stretch keeps its own load.
        auto phase = std::make_shared<TimePhase>();
        phase->assignmentId = assignment;
        phase->timeType = type;
        phase->duration = Duration(length);
        phase->load = load;
        phase->loadUnits = from.loadUnits;
        result.push_back(std::move(phase));
    };
    for (const TimePhasePtr &phase : phases) {
        if (!phase)
            continue;
        const std::int64_t length = std::max<std::int64_t>(phase->duration.value(), 0);
        if (!holdsTime(*phase)) {
            add(*phase, ETimePhaseType::Gap, length, phase->load);
        } else {
            const std::int64_t before = std::clamp<std::int64_t>(point - offset, 0, length);
            const std::int64_t loadBefore =
                before == length ? phase->load : std::llround(double(phase->load) * double(before) / double(length));
            add(*phase, ETimePhaseType::ActualWork, before, loadBefore);
            add(*phase, ETimePhaseType::RemainingWork, length - before, phase->load - loadBefore);
        }
        offset += length;
    }
    return result;
}

std::int64_t chainLength(const TimePhases &phases) {
    std::int64_t length = 0;
    for (const TimePhasePtr &phase : phases)
        if (phase)
            length += std::max<std::int64_t>(phase->duration.value(), 0);
    return length;
}

}  // namespace

void Xml2KvtImportImpl::keepPercentComplete(CXmlNode *tasks) {
    // The new phases are worked out before the first edit: an edit may make the tasks' child and
    // assignment lists stale, and asking for them then would rebuild them once per task.
    std::vector<std::pair<DBOID, TimePhases>> relaid;
    for (CXmlNode *element : childNodes(tasks, "Task")) {
        if (!childNode(element, "PercentComplete") || boolValue(element, "IsNull"))
            continue;
        const int uid = intValue(element, "UID");
        const auto id = m_taskUids.constFind(uid);
        if (id == m_taskUids.cend())
            continue;
        ITask *task = m_engine->getTask(*id);
        if (!task)
            continue;
        const int stored = intValue(element, "PercentComplete", -1);
        if (stored < 0 || stored > 100) {
            // A percent no task can have is named, whatever text it came as.
            const QString shown = text(element, "PercentComplete").trimmed();
            bool number = false;
            shown.toLongLong(&number);
            if (number)
                reportTask(task->GetName(), uid,
                           QStringLiteral("PercentComplete %1 % is outside 0-100 %; it was not kept").arg(shown.left(64)));
            continue;
        }
        // A summary task's progress is its subtasks'.
        if (!task->GetChildren().isEmpty())
            continue;
        std::vector<IAssignment *> assignments;
        std::int64_t total = 0;
        std::int64_t done = 0;
        std::int64_t longest = 0;
        for (IAssignment *assignment : task->GetAssignments()) {
            if (!assignment)
                continue;
            assignments.push_back(assignment);
            const TimePhases &phases = assignment->GetTimePhases();
            for (const TimePhasePtr &phase : phases) {
                if (phase && holdsTime(*phase)) {
                    total += phase->duration.value();
                    if (phase->timeType != ETimePhaseType::RemainingWork)
                        done += phase->duration.value();
                }
            }
            longest = std::max(longest, chainLength(phases));
        }
        // As the task's percent complete is counted once it is laid out.
        if (total <= 0 || roundedPercent(double(done), double(total)) == stored)
            continue;
        // The share to reach: the file's ActualDuration of its Duration where that is the percent
        // recorded (it carries the fraction the whole percent drops), else the percent.
        const auto [duration, actual] = m_taskDurations.value(*id);
        double share = stored / 100.0;
        if (duration > Duration(0) && roundedPercent(double(actual.value()), double(duration.value())) == stored)
            share = std::min(double(actual.value()) / double(duration.value()), 1.0);
        const std::int64_t target = std::llround(share * double(total));
        // The first point of the chains by which that much is done: the work done grows with the
        // point, so halving the range finds it.
        const auto reachedBy = [&](std::int64_t point) {
            std::int64_t reached = 0;
            for (const IAssignment *assignment : assignments)
                reached += doneBy(assignment->GetTimePhases(), point);
            return reached;
        };
        std::int64_t low = 0;
        std::int64_t high = longest;
        while (low < high) {
            const std::int64_t middle = low + (high - low) / 2;
            if (reachedBy(middle) < target)
                low = middle + 1;
            else
                high = middle;
        }
        // Dates are whole minutes: so is the point the work done reaches, where the whole minute
        // still gives the percent kept (a short task may need the second).
        const std::int64_t minute = std::min((low + 30) / 60 * 60, longest);
        if (roundedPercent(double(reachedBy(minute)), double(total)) == stored)
            low = minute;
        QStringList moved;
        for (IAssignment *assignment : assignments) {
            std::int64_t was = 0;
            for (const TimePhasePtr &phase : assignment->GetTimePhases())
                if (phase && holdsTime(*phase) && phase->timeType != ETimePhaseType::RemainingWork)
                    was += phase->duration.value();
            const std::int64_t now = doneBy(assignment->GetTimePhases(), low);
            if (was == now)
                continue;
            // Work at the assignment's units, as its work done is shown.
            const double units = assignment->GetUnits() / 100.0;
            const IResource *resource = assignment->GetResource();
            moved << QStringLiteral("\"%1\" %2 h became %3 h")
                         .arg(reportedName(resource ? resource->GetName() : QString()),
                              hoursText(std::llround(double(was) * units)), hoursText(std::llround(double(now) * units)));
            relaid.emplace_back(assignment->GetID(), progressedAt(assignment->GetTimePhases(), low, assignment->GetID()));
        }
        reportTask(task->GetName(), uid,
                   QStringLiteral("PercentComplete %1 % was kept; the work done of its assignments gave %2 %, so it "
                                  "was laid out again to the percent kept (work done: %3)")
                       .arg(stored)
                       .arg(roundedPercent(double(done), double(total)))
                       .arg(moved.join(QStringLiteral(", "))));
    }
    for (const auto &[assignment, phases] : relaid)
        m_engine->setAssignmentTimePhases(assignment, phases);
}

}  // namespace IETool
