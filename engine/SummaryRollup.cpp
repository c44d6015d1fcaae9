// Summary roll-up: a summary task takes its dates and sums from its direct subtasks after the
// passes; nested summaries come first (hierarchy order). Its slack and critical flag follow from
// the rolled-up early and late dates.

#include "engine/ScheduleEngine.h"
#include "engine/SchedulingPassDates.h"
#include "model/ICalendar.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "model/Task.h"

#include <algorithm>
#include <cstdint>

namespace {

using kvt::scheduling::later;
// The earliest valid date of the subtasks.
const auto earliest = kvt::scheduling::earlierBound;

}  // namespace

void CScheduleEngine::layoutParentTask(ITask *summary) {
    auto *parent = dynamic_cast<CTask *>(summary);
    if (!parent)
        return;
    QDateTime start, finish, earlyStart, earlyFinish, lateStart, lateFinish;
    const QList<ITask *> subtasks = getSubTasks(parent->GetID());
    for (const ITask *sub : subtasks) {
        if (!sub)
            continue;
        start = earliest(start, sub->GetStart());
        earlyStart = earliest(earlyStart, sub->GetEarlyStart());
        lateStart = earliest(lateStart, sub->GetLateStart());
        finish = later(finish, sub->GetFinish());
        earlyFinish = later(earlyFinish, sub->GetEarlyFinish());
        lateFinish = later(lateFinish, sub->GetLateFinish());
    }
    // The slack of the rolled-up dates, in the project calendar; once a subtask has begun, the
    // summary's start is fixed and only the finish side counts, as for a plain task.
    const ICalendar *calendar = m_project ? m_project->GetProjectCalendar() : nullptr;
    const auto between = [calendar](const QDateTime &a, const QDateTime &b) {
        return calendar ? calendar->workTimeBetween(a, b) : Duration(0);
    };
    bool started = false;
    for (const ITask *sub : subtasks) {
        const auto *child = dynamic_cast<const CTask *>(sub);
        started = started || (child && child->GetActualPhaseDuration() > Duration(0));
    }
    const Duration startSlack = between(earlyStart, lateStart);
    const Duration finishSlack = between(earlyFinish, lateFinish);
    const Duration totalSlack = started ? finishSlack : std::min(startSlack, finishSlack);
    parent->setStartSlack(startSlack);
    parent->setFinishSlack(finishSlack);
    parent->setFreeSlack(Duration(0));
    parent->setTotalSlack(totalSlack);
    parent->setCritical(totalSlack <= Duration(0));
    if (parent->GetConstraintType() != ETaskConstraintType::AsSoonAsPossible)
        parent->setConstraintType(ETaskConstraintType::AsSoonAsPossible);  // in memory only

    bool ownConflict = false;
    alignTask(parent, start, QDateTime(), true, nullptr, nullptr, &ownConflict);

    parent->setStart(start);
    parent->setFinish(finish);
    parent->setEarlyStart(earlyStart);
    parent->setEarlyFinish(earlyFinish);
    parent->setLateStart(lateStart);
    parent->setLateFinish(lateFinish);
    parent->UpdateAfterScheduling();

    Duration actualPhase{0}, totalPhase{0};
    std::int64_t totalLoad = 0, actualLoad = 0;  // sums of many subtasks overflow 32 bits
    for (const ITask *sub : subtasks) {
        const auto *child = dynamic_cast<const CTask *>(sub);
        if (!child)
            continue;
        actualPhase += child->GetActualPhaseDuration();
        totalPhase += child->GetTotalDuration();
        totalLoad += child->GetTotalLoad();
        actualLoad += child->GetActualLoad();
    }
    parent->setActualPhaseDuration(actualPhase);
    parent->setTotalPhaseDuration(totalPhase);
    parent->setTotalLoad(totalLoad);
    parent->setActualLoad(actualLoad);
    if (totalPhase != Duration(0))
        parent->setPercentComplete(int(100.0 * double(actualPhase.value()) / double(totalPhase.value()) + 0.5));
    if (totalLoad != 0)
        parent->setPercentWorkComplete(
            int(100.0 * double(actualLoad) / double(totalLoad) + 0.5));
}
