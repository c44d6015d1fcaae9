// CTask: values computed from the calendar, the baseline, the children and the assignments, and
// the caches that keep them between two batches of edits.

#include "model/Task.h"

#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"

#include <algorithm>

namespace {

// An assignment that carries work: a real resource (not the placeholder) that is not material.
bool carriesWork(const IAssignment *assignment) {
    if (!assignment || assignment->GetResourceID() == CTask::UnassignedResourceID)
        return false;
    const IResource *resource = assignment->GetResource();
    // An assignment whose resource cannot be found still counts as work; only a resource known to
    // be material is ruled out.
    return !resource || resource->GetType() != EResourceType::Material;
}

// The calendar a task and its resources are compared by: the calendar itself when it is a base
// calendar, else its base calendar.
DBOID calendarKey(const ICalendar *calendar) {
    // Two missing calendars get the same key and so compare as equal.
    if (!calendar)
        return INVALID_DBOID;
    return calendar->isBaseCalendar() ? calendar->getID() : calendar->baseCalendarID();
}

}  // namespace

// A summary's own stored flag is ignored: it is estimated as soon as one child is, down through
// nested summaries, and not estimated without children.
bool CTask::IsEstimated() const {
    if (!IsSummary())
        return m_stored.estimated;
    const QList<ITask *> &children = GetChildren();
    return std::any_of(children.begin(), children.end(), [](const ITask *child) { return child && child->IsEstimated(); });
}

// The task's own calendar wins, then that of the resource on a sole assignment, then the
// project's. The result can be null, so callers check it.
ICalendar *CTask::GetCalendar() const {
    IProject *project = m_engine->getProject();
    if (!project)
        return nullptr;
    // Once an id is set, the lookup result is returned as it comes, without falling back to the
    // resource or project calendar.
    if (isValid(m_stored.calendarId))
        return project->GetCalendar(m_stored.calendarId);
    if (HasSingleAssignment()) {
        const IResource *resource = GetAssignments().first()->GetResource();
        if (resource)
            return resource->GetCalendar();
    }
    return project->GetProjectCalendar();
}

const QDateTime &CTask::GetBaselineStart() const { return m_engine->getTaskBaselineStart(GetID()); }
const QDateTime &CTask::GetBaselineFinish() const { return m_engine->getTaskBaselineFinish(GetID()); }
const Duration &CTask::GetBaselineWork() const { return m_engine->getTaskBaselineDuration(GetID()); }
double CTask::GetBaselineCost() const { return m_engine->getTaskBaselineCost(GetID()); }

Duration CTask::GetStartVariance() const {
    const QDateTime &baseline = GetBaselineStart();
    // The calendar is looked up only for a valid baseline, so the one null test below covers a
    // missing baseline and a missing calendar alike. Both give a variance of zero.
    const ICalendar *calendar = baseline.isValid() ? GetCalendar() : nullptr;
    return calendar ? calendar->workTimeBetween(baseline, m_start) : Duration(0);
}

Duration CTask::GetFinishVariance() const {
    const QDateTime &baseline = GetBaselineFinish();
    const ICalendar *calendar = baseline.isValid() ? GetCalendar() : nullptr;
    return calendar ? calendar->workTimeBetween(baseline, m_finish) : Duration(0);
}

Duration CTask::GetWorkVariance() { return GetWork() - GetBaselineWork(); }

double CTask::GetCostVariance() {
    const double baseline = GetBaselineCost();
    // A negative baseline cost stands for no baseline and gives no variance. A baseline of 0 is a
    // real one: the whole cost is then the variance.
    return baseline < 0.0 ? 0.0 : GetCost() - baseline;
}

// Summaries are measured from start to finish in working time, not by adding up children. The
// project summary is tested first because it uses the project calendar rather than the one
// GetCalendar() would choose.
Duration CTask::GetDuration() const {
    if (GetID() == ProjectSummaryTaskID) {
        IProject *project = m_engine->getProject();
        const ICalendar *calendar = project ? project->GetProjectCalendar() : nullptr;
        return calendar ? calendar->workTimeBetween(m_start, m_finish) : Duration(0);
    }
    if (IsSummary()) {
        const ICalendar *calendar = GetCalendar();
        return calendar ? calendar->workTimeBetween(m_start, m_finish) : Duration(0);
    }
    // A milestone reports zero even when m_duration holds something else.
    return IsMilestone() ? Duration(0) : m_duration;
}

// Without any phase the task has done nothing yet: all of its duration remains.
Duration CTask::GetActualDuration() const {
    // The second test also keeps the division below defined.
    if (IsMilestone() || m_totalPhaseDuration == Duration(0))
        return Duration(0);
    // The phase sums run over all assignments, so parallel ones count more than once; only their
    // ratio is used. Two assignments of 8 hours, each half done, on an 8-hour task give 8 / 16,
    // hence 4 hours.
    const double share = double(m_actualPhaseDuration.value()) / double(m_totalPhaseDuration.value());
    return Duration(std::int64_t(double(GetDuration().value()) * share));
}

Duration CTask::GetRemainingDuration() const {
    if (IsMilestone())
        return Duration(0);
    if (m_totalPhaseDuration == Duration(0))
        return GetDuration();
    const double share = double((m_totalPhaseDuration - m_actualPhaseDuration).value()) /
                         double(m_totalPhaseDuration.value());
    // This share and the actual one are truncated separately, so the two can fall one unit short
    // of the duration: 10 units with 1 of 3 done give 3 and 6.
    return Duration(std::int64_t(double(GetDuration().value()) * share));
}

// The member pointer selects which duration is summed, so actual and remaining work share one
// rule. Each assignment is scaled by its units and truncated by itself: 28800 at 50 units adds
// 14400.
Duration CTask::assignmentWork(Duration (IAssignment::*phaseDuration)() const) const {
    std::int64_t sum = 0;
    for (const IAssignment *assignment : GetAssignments())
        if (carriesWork(assignment))
            sum += std::int64_t(double((assignment->*phaseDuration)().value()) * assignment->GetUnits() / 100.0);
    return Duration(sum);
}

const Duration &CTask::cachedWork(Duration &cache, const Duration &(ITask::*childWork)(),
                                  Duration (IAssignment::*phaseDuration)() const) {
    // -1 marks a value not yet computed, so a true result of 0 is kept and not worked out again.
    if (cache.value() != -1)
        return cache;
    if (IsSummary()) {
        Duration sum{0};
        // Children are asked through the same getter, which fills their own caches on the way
        // down.
        for (ITask *child : GetChildren())
            if (child)
                sum += (child->*childWork)();
        cache = sum;
    } else {
        cache = IsMilestone() ? Duration(0) : assignmentWork(phaseDuration);
    }
    return cache;
}

const Duration &CTask::GetActualWork() {
    return cachedWork(cached().actualWork, &ITask::GetActualWork, &IAssignment::GetActualDuration);
}

const Duration &CTask::GetRemainingWork() {
    return cachedWork(cached().remainingWork, &ITask::GetRemainingWork, &IAssignment::GetRemainingDuration);
}

const Duration &CTask::GetRegularWork() {
    Duration &regularWork = cached().regularWork;
    // No branch for summaries is needed, since actual and remaining work already include the
    // children. The reference stays good across those calls because cached() makes its block only
    // once.
    if (regularWork.value() == -1)
        regularWork = IsMilestone() ? Duration(0) : GetActualWork() + GetRemainingWork();
    return regularWork;
}

const Duration &CTask::GetWork() {
    Duration &work = cached().work;
    // Overtime is read only when this value is missing, so a later change in overtime shows here
    // after ResetCachedValues().
    if (work.value() == -1)
        work = IsMilestone() ? Duration(0) : GetOvertimeWork() + GetRegularWork();
    return work;
}

const Duration &CTask::GetMaxAssignmentDuration() {
    Duration &maxAssignmentDuration = cached().maxAssignmentDuration;
    if (maxAssignmentDuration.value() == -1) {
        // Starting from zero gives zero for a task without assignments. Unlike in the work sums,
        // the placeholder and material resources count here.
        Duration longest{0};
        for (const IAssignment *assignment : GetAssignments())
            if (assignment)
                longest = std::max(longest, assignment->GetTotalDuration());
        maxAssignmentDuration = longest;
    }
    return maxAssignmentDuration;
}

const Duration &CTask::GetOvertimeWork() {
    Duration sum{0};
    for (const IAssignment *assignment : GetAssignments())
        if (assignment && assignment->GetResourceID() != UnassignedResourceID)
            sum += assignment->GetActualOvertimeWork() + assignment->GetRemainingOvertimeWork();
    // Summed again on every call. The slot exists so that a reference can be returned, which is
    // why ResetCachedValues() need not clear it.
    cached().overtimeWork = sum;
    return cached().overtimeWork;
}

const Duration &CTask::GetPlannedOvertimeWork() {
    Duration sum{0};
    for (const IAssignment *assignment : GetAssignments())
        if (assignment && assignment->GetResourceID() != UnassignedResourceID)
            sum += assignment->GetOvertimeWork();
    // This also recomputes every time, and overwrites the stored value with the sum.
    m_stored.plannedOvertimeWork = sum;
    return m_stored.plannedOvertimeWork;
}

double CTask::cachedCost(double &cache, CostQuery query) {
    // The cost is asked for only once both dates are valid. Until then -1.0 itself is returned and
    // nothing is stored, so the next call tries again. The cast reaches the base interface whose
    // member functions the query points to.
    if (cache == -1.0 && m_start.isValid() && m_lateFinish.isValid())
        cache = (static_cast<ITaskAccessor *>(m_engine)->*query)(GetID());
    return cache;
}

double CTask::GetActualRegularCost() { return cachedCost(cached().actualRegularCost, &ITaskAccessor::getTaskActualCost); }
double CTask::GetRemainingCost() { return cachedCost(cached().remainingCost, &ITaskAccessor::getTaskRemainingCost); }
double CTask::GetRegularCost() { return cachedCost(cached().regularCost, &ITaskAccessor::getTaskCost); }
double CTask::GetActualOvertimeCost() {
    return cachedCost(cached().actualOvertimeCost, &ITaskAccessor::getTaskActualOvertimeCost);
}
double CTask::GetRemainingOvertimeCost() {
    return cachedCost(cached().remainingOvertimeCost, &ITaskAccessor::getTaskRemainingOvertimeCost);
}
double CTask::GetOvertimeCost() { return cachedCost(cached().overtimeCost, &ITaskAccessor::getTaskOvertimeCost); }
double CTask::GetActualFixedCost() { return cachedCost(cached().actualFixedCost, &ITaskAccessor::getTaskActualFixedCost); }

// A summary's own cost is added to its children's, not replaced by it: own 10 with children of 20
// and 5 gives 35. Each child gets the same getter, so nested summaries bring in their whole
// branch.
double CTask::costWithChildren(double own, double (ITask::*withChildren)()) {
    if (!IsSummary())
        return own;
    double sum = own;
    for (ITask *child : GetChildren())
        if (child)
            sum += (child->*withChildren)();
    return sum;
}

double CTask::GetActualCostWithChildren() {
    return costWithChildren(GetActualRegularCost(), &ITask::GetActualCostWithChildren);
}
double CTask::GetRemainingCostWithChildren() {
    return costWithChildren(GetRemainingCost(), &ITask::GetRemainingCostWithChildren);
}
double CTask::GetRegularCostWithChildren() {
    return costWithChildren(GetRegularCost(), &ITask::GetRegularCostWithChildren);
}
double CTask::GetCostWithChildren() { return costWithChildren(GetCost(), &ITask::GetCostWithChildren); }

bool CTask::HasCommonCalendarWithResources() {
    if (m_commonCalendarComputed)
        return m_commonCalendar;
    // True until one assignment differs, so a task without assignments counts as sharing its
    // calendar.
    m_commonCalendar = true;
    m_commonCalendarComputed = true;
    const DBOID taskKey = calendarKey(GetCalendar());
    for (const IAssignment *assignment : GetAssignments()) {
        const IResource *resource = assignment ? assignment->GetResource() : nullptr;
        // Calendars match through their base: a resource calendar derived from the base calendar
        // the task uses counts as common. An assignment without a resource gets the invalid key
        // and matches only a task that has no calendar key either.
        if (calendarKey(resource ? resource->GetCalendar() : nullptr) != taskKey) {
            m_commonCalendar = false;
            break;
        }
    }
    return m_commonCalendar;
}

// The block is made on first use, so a task never asked for these values holds just a pointer.
CTask::CachedValues &CTask::cached() {
    if (!m_cached)
        m_cached = std::make_unique<CachedValues>();
    return *m_cached;
}

// Must run after edits that change these inputs, or the getters go on returning the old figures.
// The block itself is kept, so references handed out earlier stay valid but then read -1.
void CTask::ResetCachedValues() {
    if (m_cached) {
        CachedValues &values = *m_cached;
        values.maxAssignmentDuration = values.actualWork = values.remainingWork = values.regularWork = values.work =
            Duration(-1);
        values.actualRegularCost = values.remainingCost = values.regularCost = -1.0;
        values.actualOvertimeCost = values.remainingOvertimeCost = values.overtimeCost = values.actualFixedCost = -1.0;
    }
    // These two flags live outside the block and are cleared even when no block was ever made.
    m_alignedAssignmentsComputed = false;
    m_commonCalendarComputed = false;
}
