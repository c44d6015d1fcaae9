// Summary roll-up: a summary task takes its dates and sums from its direct subtasks after the
// passes; nested summaries come first (hierarchy order). Its slack and critical flag follow from
// the rolled-up early and late dates. Its percent complete weighs the subtasks by their durations,
// each subtask once. The aggregate of each summary is kept in the schedule state,
// so that the incremental pass can update it from the subtasks that changed (CSummaryAggregate).

#include "engine/ScheduleEngine.h"
#include "engine/ScheduleState.h"
#include "engine/SchedulingPassDates.h"
#include "model/ICalendar.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "model/Task.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace {

using kvt::scheduling::keepLater;
// The earliest valid date of the subtasks.
const auto keepEarliest = kvt::scheduling::keepEarlierBound;

}  // namespace

void CScheduleEngine::addToSummaryAggregate(CSummaryAggregate &aggregate, const ITask &sub) {
    keepEarliest(aggregate.start, sub.GetStart());
    keepEarliest(aggregate.earlyStart, sub.GetEarlyStart());
    keepEarliest(aggregate.lateStart, sub.GetLateStart());
    keepLater(aggregate.finish, sub.GetFinish());
    keepLater(aggregate.earlyFinish, sub.GetEarlyFinish());
    keepLater(aggregate.lateFinish, sub.GetLateFinish());
    // CTask is final: the type test finds it without the cast's search.
    if (typeid(sub) != typeid(CTask))
        return;
    const auto *child = static_cast<const CTask *>(&sub);
    if (child->GetActualPhaseDuration() > Duration(0))
        ++aggregate.startedSubtasks;
    if (child->IsSummary()) {
        // A nested summary brings the sums of its own subtasks, each of them counted once.
        aggregate.actualPhase += child->GetActualPhaseDuration();
        aggregate.totalPhase += child->GetTotalDuration();
    } else {
        // A plain task counts once, with its duration, however many assignments share it: its
        // phases sum over each assignment. The part done is its actual duration; with one
        // assignment the phases are the duration and are taken as they are.
        const Duration duration = child->GetDuration();
        aggregate.actualPhase +=
            child->GetTotalDuration() == duration ? child->GetActualPhaseDuration() : child->GetActualDuration();
        aggregate.totalPhase += duration;
    }
    aggregate.totalLoad += child->GetTotalLoad();
    aggregate.actualLoad += child->GetActualLoad();
}

void CScheduleEngine::layoutParentTask(ITask *summary) {
    auto *parent = dynamic_cast<CTask *>(summary);
    if (!parent)
        return;
    CSummaryAggregate aggregate;
    const QList<ITask *> &subtasks = getSubTasks(parent->GetID());
    // The subtasks lie apart in memory: the processor is asked for a few ahead of the one added,
    // so a summary of many tasks does not wait on each (changes no result).
    constexpr qsizetype kAhead = 8;
    for (qsizetype i = 0; i < subtasks.size(); ++i) {
        if (i + kAhead < subtasks.size()) {
            const char *object = reinterpret_cast<const char *>(subtasks[i + kAhead]);
            for (std::size_t offset = 0; object && offset < sizeof(CTask); offset += 64)
                __builtin_prefetch(object + offset);
        }
        if (const ITask *sub = subtasks[i])
            addToSummaryAggregate(aggregate, *sub);
    }
    applySummaryAggregate(parent, aggregate);
}

void CScheduleEngine::applySummaryAggregate(CTask *parent, const CSummaryAggregate &aggregate) {
    m_scheduleState->summaries[parent->GetID().value()] = aggregate;
    // The slack of the rolled-up dates, in the project calendar; once a subtask has begun, the
    // summary's start is fixed and only the finish side counts, as for a plain task.
    const ICalendar *calendar = m_project ? m_project->GetProjectCalendar() : nullptr;
    const auto between = [calendar](const QDateTime &a, const QDateTime &b) {
        return calendar ? calendar->workTimeBetween(a, b) : Duration(0);
    };
    const bool started = aggregate.startedSubtasks > 0;
    const Duration startSlack = between(aggregate.earlyStart, aggregate.lateStart);
    const Duration finishSlack = between(aggregate.earlyFinish, aggregate.lateFinish);
    const Duration totalSlack = started ? finishSlack : std::min(startSlack, finishSlack);
    parent->setStartSlack(startSlack);
    parent->setFinishSlack(finishSlack);
    parent->setFreeSlack(Duration(0));
    parent->setTotalSlack(totalSlack);
    parent->setCritical(totalSlack <= Duration(0));
    if (parent->GetConstraintType() != ETaskConstraintType::AsSoonAsPossible)
        parent->setConstraintType(ETaskConstraintType::AsSoonAsPossible);  // in memory only

    bool ownConflict = false;
    alignTask(parent, aggregate.start, QDateTime(), true, nullptr, nullptr, &ownConflict);

    parent->setStart(aggregate.start);
    parent->setFinish(aggregate.finish);
    parent->setEarlyStart(aggregate.earlyStart);
    parent->setEarlyFinish(aggregate.earlyFinish);
    parent->setLateStart(aggregate.lateStart);
    parent->setLateFinish(aggregate.lateFinish);
    parent->UpdateAfterScheduling();

    parent->setActualPhaseDuration(aggregate.actualPhase);
    parent->setTotalPhaseDuration(aggregate.totalPhase);
    parent->setTotalLoad(aggregate.totalLoad);
    parent->setActualLoad(aggregate.actualLoad);
    if (aggregate.totalPhase != Duration(0))
        parent->setPercentComplete(
            int(100.0 * double(aggregate.actualPhase.value()) / double(aggregate.totalPhase.value()) + 0.5));
    if (aggregate.totalLoad != 0)
        parent->setPercentWorkComplete(
            int(100.0 * double(aggregate.actualLoad) / double(aggregate.totalLoad) + 0.5));
}
