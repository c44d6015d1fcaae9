// Summary roll-up: a summary task takes its dates and sums from its direct subtasks after the
// passes; nested summaries come first (hierarchy order).

#include "engine/ScheduleEngine.h"
#include "engine/SchedulingPassDates.h"
#include "model/ITask.h"
#include "model/Task.h"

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
    parent->setStartSlack(Duration(0));
    parent->setFinishSlack(Duration(0));
    parent->setFreeSlack(Duration(0));
    parent->setTotalSlack(Duration(0));
    // Nothing marks a summary task critical: a mark from when it was a plain task goes.
    parent->setCritical(false);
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
    std::int64_t totalLoad = 0, actualLoad = 0;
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
    parent->setTotalLoad(int(totalLoad));
    parent->setActualLoad(int(actualLoad));
    if (totalPhase != Duration(0))
        parent->setPercentComplete(int(100.0 * double(actualPhase.value()) / double(totalPhase.value()) + 0.5));
    if (totalLoad != 0)
        parent->setPercentWorkComplete(
            int(100.0 * double(std::uint32_t(actualLoad)) / double(std::uint32_t(totalLoad)) + 0.5));
}
