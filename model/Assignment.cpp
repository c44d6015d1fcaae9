/*
 * Derives work, duration, overtime and cost on demand from a chain of time phases, keeping no
 * result, so an answer reflects the phases, units and rates at the moment of the call. Totals add
 * up stored phase durations and scale them by the units; range figures first clip each phase to
 * the range and measure it on the calendar. Costs gather their inputs once in a context and then
 * price phase by phase. Edits go to the engine by id and leave the fields alone here; loading a
 * record is what fills them. Task, resource and rate group are looked up through the engine by id,
 * so those ids must resolve before figures that need them are asked for.
 */
#include "model/Assignment.h"

#include "engine/IMergedCalendarSource.h"
#include "engine/IScheduleEngine.h"
#include "model/AssignmentsContainer.h"
#include "model/ICalendar.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/ResourceRateUnit.h"
#include "model/SqueezedPhaseShare.h"
#include "storage/SqlQuery.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace {

// Resource id of an assignment with nobody on it; such an assignment works on the task's calendar
// and has no overtime in a range.
const DBOID UnassignedResource(1);

// Gaps pass in neither mode, so they never add to the work or duration of a range.
bool typeAllowed(ETimePhaseType type, bool actualOnly) {
    return type == ETimePhaseType::ActualWork || (!actualOnly && type == ETimePhaseType::RemainingWork);
}

// Working time of the part of the phase inside [from, to]; 0 when they do not overlap. Work done
// squeezed into its recorded dates counts by the intervals it lies in.
Duration overlapInRange(const TimePhase &phase, const QDateTime &from, const QDateTime &to,
                        const ICalendar *calendar) {
    // Phases that only touch the range pass this test and then measure an empty span. Without a
    // calendar working time cannot be measured, so the answer is 0.
    if (!(phase.start <= to && phase.finish >= from) || !calendar)
        return Duration(0);
    // An empty result means the phase is not a squeezed one, and the calendar measures the clipped
    // span instead.
    if (const std::optional<std::int64_t> share = squeezedPhaseShare(phase, from, to))
        return Duration(*share);
    return calendar->workTimeBetween(std::max(from, phase.start), std::min(to, phase.finish));
}

// The span a dated rate covers: from its effective-from date at 00:00 to the day after its
// effective-to date at 00:00; open ends reach far into the past or future.
QDateTime rateBegin(const CResourceRate &rate) {
    const QDate date = rate.StartDate.date().isValid() ? rate.StartDate.date() : QDate(1900, 1, 1);
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

QDateTime rateEnd(const CResourceRate &rate) {
    // The end is exclusive: a rate valid to 31 March ends on 1 April at 00:00, exactly where a
    // rate from 1 April begins, so neither a gap nor an overlap arises.
    const QDate date = rate.FinishDate.date().isValid() ? rate.FinishDate.date().addDays(1) : QDate(2900, 1, 1);
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

// A whole of zero or less gives 0, so callers can pass the total of an assignment without phases.
double share(double part, double whole) { return whole > 0 ? part / whole : 0.0; }

std::runtime_error difference(const char *text) {
    return std::runtime_error(QCoreApplication::translate("CAssignment", text).toStdString());
}

}  // namespace

// What one cost computation reads once instead of per phase.
struct CAssignment::CostContext {
    bool material = false;
    EAccrueAtType accrual = EAccrueAtType::Prorated;
    // May stay null; phaseCost then treats each phase as having no working time.
    ICalendar *calendar = nullptr;
    IRateGroup *rateGroup = nullptr;
    WorkingTimeSettings settings;
    double a = 0, r = 0;  // actual and remaining regular duration
};

CAssignment::CAssignment(CAssignmentsContainer *container, IScheduleEngine *engine)
    : m_engine(engine), m_container(container) {}

CAssignment::~CAssignment() {
    // Removal goes by the current id, so it must be the id under which the container holds this
    // assignment.
    if (m_container)
        m_container->Remove(m_id);
}

void CAssignment::SetNotes(const QString &notes) { m_engine->editAssignmentNotes(m_id, notes); }

void CAssignment::SetUnits(double units) {
    // Only the upper end is capped; negative values pass through.
    units = std::min(units, MaxUnits);
    // Cut to thousandths; a value that is a multiple of 0.001 up to binary rounding stays as it is.
    double scaled = units * 1000.0;
    const double nearest = std::round(scaled);
    // Without this step a scaled value of 289.9999999999 would be cut to 289 instead of 290. A
    // real fraction is still cut: 12.3456 scales to 12345.6 and is stored as 12.345.
    if (std::abs(scaled - nearest) < 1e-6)
        scaled = nearest;
    m_engine->editAssignmentUnits(m_id, std::trunc(scaled) / 1000.0);
}

void CAssignment::SetRequestDemand(ERequestDemandType value) { m_engine->editAssignmentRequestDemand(m_id, value); }
void CAssignment::SetOvertimeWork(const Duration &work) { m_engine->editAssignmentOvertimeWork(m_id, work); }

QDateTime CAssignment::GetStart() const {
    // Relies on the chain being in order, so the first phase holds the earliest start. Before any
    // phase exists the task's constraint date stands in.
    if (!m_timePhases.empty())
        return m_timePhases.front()->start;
    return GetTask()->GetConstraintDate();
}

QDateTime CAssignment::GetFinish() const {
    const ITask *task = GetTask();
    // Checked before the phases, so a milestone answers with the task's finish even when it has
    // phases.
    if (task->IsMilestone())
        return task->GetFinish();
    if (!m_timePhases.empty())
        return m_timePhases.back()->finish;
    return task->GetConstraintDate();
}

bool CAssignment::isMaterial() const { return GetResource()->GetType() == EResourceType::Material; }
bool CAssignment::isMilestone() const { return GetTask()->IsMilestone(); }

// Sums the working time of the allowed phases inside the range and turns it into work through the
// units. The result is in seconds for a work resource and a quantity for a material; a milestone
// has none.
double CAssignment::workInRange(const QDateTime &from, const QDateTime &to, bool actualOnly) const {
    if (isMilestone())
        return 0.0;
    const ICalendar *calendar = GetCalendar();
    double sum = 0.0;
    for (const TimePhasePtr &phase : m_timePhases)
        if (typeAllowed(phase->timeType, actualOnly))
            sum += double(overlapInRange(*phase, from, to, calendar).value());
    // Units are a percentage: 28800 seconds in the range at 50 units are 14400 seconds of work.
    if (!isMaterial())
        return sum * m_units / 100.0;
    // A material's quantity is spread over its working time.
    const double total = double((GetActualDuration() + GetRemainingDuration()).value());
    // With 500 units and half of the working time in the range, this gives 0.5 * 500 / 100 = 2.5.
    return share(sum, total) * m_units / 100.0;
}

double CAssignment::GetWorkInRange(const QDateTime &from, const QDateTime &to) const { return workInRange(from, to, false); }
double CAssignment::GetActualWorkInRange(const QDateTime &from, const QDateTime &to) const {
    return workInRange(from, to, true);
}

Duration CAssignment::durationInRange(const QDateTime &from, const QDateTime &to, bool actualOnly) const {
    // Only the combined figure is zero outright for a milestone; the actual one is still taken
    // from its phases.
    if (!actualOnly && isMilestone())
        return Duration(0);
    const ICalendar *calendar = GetCalendar();
    Duration sum;
    for (const TimePhasePtr &phase : m_timePhases)
        if (typeAllowed(phase->timeType, actualOnly))
            sum += overlapInRange(*phase, from, to, calendar);
    return sum;
}

Duration CAssignment::GetDurationInRange(const QDateTime &from, const QDateTime &to) const {
    return durationInRange(from, to, false);
}
Duration CAssignment::GetActualDurationInRange(const QDateTime &from, const QDateTime &to) const {
    return durationInRange(from, to, true);
}

double CAssignment::costInRange(const QDateTime &from, const QDateTime &to, bool actualOnly) const {
    const ITask *task = GetTask();
    const IResource *resource = GetResource();
    const QDate day = from.date();
    // For these two accruals the whole cost falls on a single day, matched against the date of
    // `from`; the end of the range plays no part.
    switch (resource->GetAccrueAt()) {
    case EAccrueAtType::Start:
        return day == task->GetStart().date() ? GetCost() : 0.0;
    case EAccrueAtType::End:
        return day == task->GetFinish().date() ? GetCost() : 0.0;
    case EAccrueAtType::Prorated:
        break;
    }
    // One rate prices the whole range, the one found for its first day, so ranges of a day each
    // are needed to follow a rate change.
    const CResourceRate &rate = GetRateGroup()->GetRateAt(day);
    const double work = workInRange(from, to, actualOnly);
    // Work is a quantity for materials, priced per unit, and seconds for other resources, priced
    // per second.
    double cost = resource->GetType() == EResourceType::Material ? work * rate.StandardRate
                                                                  : work * GetRatePerSecond(false, rate);
    if (day == task->GetStart().date())
        cost += rate.CostPerUse;
    return cost;
}

double CAssignment::GetCostInRange(const QDateTime &from, const QDateTime &to) const { return costInRange(from, to, false); }
double CAssignment::GetActualCostInRange(const QDateTime &from, const QDateTime &to) const {
    return costInRange(from, to, true);
}

double CAssignment::GetActualOvertimeWorkInRange(const QDateTime &from, const QDateTime &to) const {
    if (m_resourceId == UnassignedResource || isMaterial())
        return 0.0;
    double sum = 0.0;
    for (const ActualOvertimeWork &interval : m_actualOvertime) {
        // Counts elapsed time, not calendar time. An interval from 17:00 to 20:00 asked for 18:00
        // to 19:30 gives 5400 seconds; one outside the range gives begin >= end and is skipped.
        const QDateTime begin = std::max(from, interval.start), end = std::min(to, interval.finish);
        if (begin < end)
            sum += double(begin.secsTo(end));
    }
    return sum;
}

double CAssignment::GetOvertimeWorkInRange(const QDateTime &from, const QDateTime &to) const {
    double overtime = GetActualOvertimeWorkInRange(from, to);
    const double total = double(GetWork().value());
    // Overtime not yet recorded as worked is spread in proportion to the work. With 40 h of work
    // in total, 8 h of it in the range, 10 h of overtime entered and 5 h recorded, the range gets
    // 8 / 40 * 5 = 1 h on top of its recorded part. The test on the total also prevents a division
    // by zero.
    if (total > 0 && m_resourceId != UnassignedResource && !isMaterial())
        overtime += GetWorkInRange(from, to) / total * double((m_overtimeWork - GetActualOvertimeWork()).value());
    return overtime;
}

// Spreads all the overtime entered over the work, whether recorded or not: 8 h out of 40 h in the
// range with 10 h entered gives 2 h.
double CAssignment::GetAssignedOvertimeWorkInRange(const QDateTime &from, const QDateTime &to) const {
    const double total = double(GetWork().value());
    if (!(total > 0) || m_resourceId == UnassignedResource || isMaterial())
        return 0.0;
    return GetWorkInRange(from, to) / total * double(m_overtimeWork.value());
}

ICalendar *CAssignment::GetCalendar() const {
    const ITask *task = GetTask();
    ICalendar *taskCalendar = task->GetCalendar();
    // The resource's calendar has no say here, so the task's is returned as it is, even when null.
    if (m_resourceId == UnassignedResource || task->IsIgnoreResourceCalendar())
        return taskCalendar;
    ICalendar *resourceCalendar = GetResource()->GetCalendar();
    // A task without a calendar of its own sets no limits, so the resource's calendar applies
    // alone.
    if (!isValid(task->GetCalendarID()) || !taskCalendar)
        return resourceCalendar;
    if (resourceCalendar == taskCalendar)
        return taskCalendar;
    // A resource calendar based directly on the task's calendar is used unmerged. Only the
    // immediate base is compared, so a more distant relation still goes to the merge.
    if (!resourceCalendar || resourceCalendar->baseCalendarID() == taskCalendar->getID())
        return resourceCalendar ? resourceCalendar : taskCalendar;
    auto *source = dynamic_cast<IMergedCalendarSource *>(m_engine);
    // Reached only when two different calendars have to be combined, so an engine without this
    // interface works for the simpler cases above.
    if (!source)
        throw std::logic_error("CAssignment::GetCalendar: the engine offers no merged calendars");
    ICalendar *merged = source->mergedCalendar(taskCalendar->getID(), resourceCalendar->getID());
    // When no merged calendar is available the task's calendar takes precedence over the
    // resource's.
    return merged ? merged : taskCalendar;
}

ITask *CAssignment::GetTask() const { return m_engine->getTask(m_taskId); }
IResource *CAssignment::GetResource() const { return m_engine->getResource(m_resourceId); }
// The group is found by resource and group id together, so changing the resource also changes
// where the group is looked up.
IRateGroup *CAssignment::GetRateGroup() const { return m_engine->getResourceRateGroup(m_resourceId, m_rateGroupId); }
void CAssignment::SetRateGroup(const DBOID &group) { m_engine->editAssignmentRateGroup(m_id, group); }

CAssignment::CostContext CAssignment::costContext() const {
    CostContext context;
    const IResource *resource = GetResource();
    context.material = resource->GetType() == EResourceType::Material;
    context.accrual = resource->GetAccrueAt();
    context.calendar = GetCalendar();
    context.rateGroup = GetRateGroup();
    context.settings = WorkingTimeSettings::read(m_engine->getConfig());
    // Regular phases only; these two durations are the base over which phaseCost spreads a
    // material's quantity.
    context.a = double(GetActualDuration().value());
    context.r = double(GetRemainingDuration().value());
    return context;
}

// For callers that need a single figure. The accrual-dependent getters build the context
// themselves, since they need its accrual as well, and pass it on so that it is read once.
double CAssignment::phaseCost(bool overtime, bool actual, bool remaining) const {
    return phaseCost(costContext(), overtime, actual, remaining);
}

// The cost of the phases of one kind (regular or overtime) and the chosen types, each phase
// apportioned over the dated rates by working time and the rest at the default rate; the cost
// per use goes once to the regular cost, actual when work was done.
double CAssignment::phaseCost(const CostContext &c, bool overtime, bool actual, bool remaining) const {
    // Both flags off stands for the whole cost, not for nothing. The Start and End accruals rely
    // on this to book everything on one side.
    if (!actual && !remaining)
        return phaseCost(c, overtime, false, true) + phaseCost(c, overtime, true, false);
    const RateGroupRates &rates = c.rateGroup->GetRates();
    // The cost of `fraction` of the phase at one rate.
    auto atRate = [&](const TimePhase &phase, const CResourceRate &rate, double fraction, double p) {
        // At 0.01 per second, a phase of 28800 seconds with 50 units and a fraction of 0.25 costs
        // 0.01 * 28800 * 0.5 * 0.25 = 36.
        if (!c.material)
            return ratePerSecond(overtime, rate, c.settings) * double(phase.duration.value()) * m_units / 100.0 *
                   fraction;
        // A material is priced by quantity, and the phase takes its part of the regular time: 300
        // units at a rate of 20, for a phase holding a quarter of that time, cost 3 * 20 * 0.25 =
        // 15.
        return fraction * m_units / 100.0 * rate.StandardRate * share(p, c.a + c.r);
    };
    double cost = 0.0;
    for (const TimePhasePtr &phase : m_timePhases) {
        if (phase->overtime != overtime)
            continue;
        if (!((actual && phase->timeType == ETimePhaseType::ActualWork) ||
              (remaining && phase->timeType == ETimePhaseType::RemainingWork)))
            continue;
        // A missing calendar gives 0 here and so takes the same path as a phase without working
        // time.
        const double p = c.calendar ? double(c.calendar->workTimeBetween(phase->start, phase->finish).value()) : 0.0;
        if (!(p > 0)) {
            // A phase without working time on the calendar (not laid out yet) cannot be
            // apportioned: it is costed whole at the rate in force on its start.
            const CResourceRate &rate =
                phase->start.isValid() ? c.rateGroup->GetRateAt(phase->start.date()) : rates.DefaultRate;
            cost += atRate(*phase, rate, 1.0, p);
            continue;
        }
        // Collects the part of the phase priced by dated rates. For a phase of 40 working hours
        // with 10 inside a dated rate, 0.25 is priced at that rate and the remaining 0.75 at the
        // default one. The sum assumes that dated rates do not overlap.
        double covered = 0.0;
        for (const CResourceRate &rate : rates.DatedRates) {
            const QDateTime begin = std::max(phase->start, rateBegin(rate));
            const QDateTime end = std::min(phase->finish, rateEnd(rate));
            if (!(begin < end))
                continue;
            const double v = double(c.calendar->workTimeBetween(begin, end).value());
            // The dates overlap but hold no working time, such as a weekend, so there is nothing
            // to price.
            if (v <= 0)
                continue;
            cost += atRate(*phase, rate, v / p, p);
            covered += v / p;
        }
        if (covered < 1.0)
            cost += atRate(*phase, rates.DefaultRate, 1.0 - covered, p);
    }
    // Exactly one of the actual and remaining sides meets this condition, so adding the two never
    // charges the use twice. It stands outside the loop, so an assignment without phases still
    // bears it.
    if (!overtime && ((actual && hasActualWork()) || (remaining && !hasActualWork())))
        cost += costPerUse(c);
    return cost;
}

double CAssignment::costPerUse(const CostContext &c) const {
    // The rate is picked by the start of the task, not of the assignment.
    const CResourceRate &rate = c.rateGroup->GetRateAt(GetTask()->GetStart().date());
    // A cost per use of 20 at 50 units comes to 10 for a work resource; a material pays the full
    // 20 whatever its quantity.
    return c.material ? rate.CostPerUse : rate.CostPerUse * m_units / 100.0;
}

// Overtime phases count as well, while an actual phase of zero length does not. The answer decides
// which side carries the cost per use.
bool CAssignment::hasActualWork() const {
    return std::any_of(m_timePhases.begin(), m_timePhases.end(), [](const TimePhasePtr &phase) {
        return phase->timeType == ETimePhaseType::ActualWork && phase->duration.value() > 0;
    });
}

// Accrual at the start books the whole regular cost as actual, whether or not work has been done;
// accrual at the end books none. Prorated cost follows the actual phases.
double CAssignment::GetActualCost() const {
    const CostContext c = costContext();
    switch (c.accrual) {
    case EAccrueAtType::Start:
        return phaseCost(c, false, false, false);
    case EAccrueAtType::Prorated:
        return phaseCost(c, false, true, false);
    case EAccrueAtType::End:
        break;
    }
    return 0.0;
}

// The mirror of GetActualCost: each accrual that books everything there books nothing here, and
// the reverse.
double CAssignment::GetRemainingCost() const {
    const CostContext c = costContext();
    switch (c.accrual) {
    case EAccrueAtType::End:
        return phaseCost(c, false, false, false);
    case EAccrueAtType::Prorated:
        return phaseCost(c, false, false, true);
    case EAccrueAtType::Start:
        break;
    }
    return 0.0;
}

// Holds regular cost only; overtime is reported separately by GetOvertimeCost.
double CAssignment::GetCost() const { return GetRemainingCost() + GetActualCost(); }

double CAssignment::GetActualOvertimeCost() const {
    // The phases must not be empty because the first one supplies the date of the rate below.
    if (m_timePhases.empty() || isMaterial() || GetResource()->GetAccrueAt() == EAccrueAtType::End)
        return 0.0;
    const CResourceRate &rate = GetRateGroup()->GetRateAt(m_timePhases.front()->start.date());
    // Based on the recorded overtime intervals, not on overtime phases, and priced throughout at
    // the single rate found for the assignment's first day.
    return GetRatePerSecond(true, rate) * double(GetActualOvertimeWork().value());
}

double CAssignment::GetRemainingOvertimeCost() const {
    if (isMaterial() || GetResource()->GetAccrueAt() == EAccrueAtType::Start)
        return 0.0;
    // With the overtime flag set phaseCost adds no cost per use, so that stays with the regular
    // cost alone.
    return phaseCost(true, false, true);
}

double CAssignment::GetOvertimeCost() const {
    if (isMaterial())
        return 0.0;
    return GetRemainingOvertimeCost() + GetActualOvertimeCost();
}

double CAssignment::GetRatePerSecond(bool overtime, const CResourceRate &rate) const {
    // Reads the working time settings on each call; phaseCost avoids this by keeping them in its
    // context.
    return ratePerSecond(overtime, rate, WorkingTimeSettings::read(m_engine->getConfig()));
}

Duration CAssignment::GetActualWork() const {
    const double a = double(GetActualDuration().value()), r = double(GetRemainingDuration().value());
    // The 0.5 is added before dividing by 100, so a product just under 300 still gives 3 after the
    // cut, while 250 gives 2. With no regular duration the quantity is 0, which also avoids
    // dividing by zero.
    if (isMaterial())
        return Duration(a + r > 0 ? std::int64_t((m_units * a / (a + r) + 0.5) / 100.0) : 0);
    // The fraction of a second is dropped: 28801 seconds at 50 units give 14400.
    return Duration(isMilestone() ? 0 : std::int64_t(m_units * a / 100.0));
}

Duration CAssignment::GetRemainingWork() const {
    const double a = double(GetActualDuration().value()), r = double(GetRemainingDuration().value());
    if (isMaterial())
        return Duration(a + r > 0 ? std::int64_t((m_units * r / (a + r) + 0.5) / 100.0) : 0);
    return Duration(isMilestone() ? 0 : std::int64_t(m_units * r / 100.0));
}

Duration CAssignment::GetWork() const { return GetRemainingWork() + GetActualWork(); }

Duration CAssignment::GetActualOvertimeWork() const {
    if (m_actualOvertime.empty())
        return Duration(0);
    // The intervals are clipped to the assignment's own span, so recorded time before its start or
    // after its finish is not counted.
    return Duration(std::int64_t(GetActualOvertimeWorkInRange(GetStart(), GetFinish())));
}

// With 10 h entered, 4 h recorded and no overtime phase, 6 h remain; when more is recorded than
// was entered, the result stays at 0. Once any overtime phase has a duration, the phases decide
// instead.
Duration CAssignment::GetRemainingOvertimeWork() const {
    const double overtime = double(GetRemainingOvertimeDuration().value());
    if (!isMaterial()) {
        // Overtime entered for a work resource and held in no overtime phase is still to do where
        // it is not recorded as worked, as the overtime in a range (GetOvertimeWorkInRange) counts it.
        if (m_resourceId != UnassignedResource && m_overtimeWork > Duration(0) &&
            GetTotalOvertimeDuration() == Duration(0))
            return std::max(Duration(0), m_overtimeWork - GetActualOvertimeWork());
        return Duration(std::int64_t(m_units * overtime / 100.0));
    }
    // A material's overtime is expressed as a part of its regular duration, which is why overtime
    // phases are not in this total.
    const double total = double((GetActualDuration() + GetRemainingDuration()).value());
    return Duration(total > 0 ? std::int64_t((m_units * overtime / total + 0.5) / 100.0) : 0);
}

Duration CAssignment::GetTotalOvertimeWork() const { return GetRemainingOvertimeWork() + GetActualOvertimeWork(); }

// Adds the durations stored in the phases without consulting the calendar, unlike the range
// methods.
Duration CAssignment::sumPhases(bool overtime, ETimePhaseType type) const {
    Duration sum;
    for (const TimePhasePtr &phase : m_timePhases)
        if (phase->overtime == overtime && phase->timeType == type)
            sum += phase->duration;
    return sum;
}

Duration CAssignment::GetActualDuration() const { return sumPhases(false, ETimePhaseType::ActualWork); }
Duration CAssignment::GetRemainingDuration() const { return sumPhases(false, ETimePhaseType::RemainingWork); }

Duration CAssignment::GetRemainingDurationWithGaps() const {
    Duration sum;
    // Gaps count only once remaining work has appeared, which relies on chain order. For actual 8
    // h, gap 4 h, remaining 8 h, gap 2 h, remaining 8 h the result is 18 h: the first gap is left
    // out.
    bool remainingSeen = false;
    for (const TimePhasePtr &phase : m_timePhases) {
        if (phase->overtime)
            continue;
        if (phase->timeType == ETimePhaseType::RemainingWork)
            remainingSeen = true;
        if (phase->timeType == ETimePhaseType::RemainingWork || (remainingSeen && phase->timeType == ETimePhaseType::Gap))
            sum += phase->duration;
    }
    return sum;
}

// Covers the regular chain including its gaps, so it can exceed the sum of actual and remaining
// duration.
Duration CAssignment::GetTotalDuration() const {
    Duration sum;
    for (const TimePhasePtr &phase : m_timePhases)
        if (!phase->overtime)
            sum += phase->duration;
    return sum;
}

Duration CAssignment::GetActualOvertimeDuration() const {
    Duration sum;
    for (const TimePhasePtr &phase : m_timePhases) {
        if (!phase->overtime)
            continue;
        // Sums only the leading run of actual overtime; regular phases in between are skipped, but
        // the first overtime phase of another type ends it.
        if (phase->timeType != ETimePhaseType::ActualWork)
            break;
        sum += phase->duration;
    }
    return sum;
}

Duration CAssignment::GetRemainingOvertimeDuration() const { return sumPhases(true, ETimePhaseType::RemainingWork); }

// Phases of every type count here. GetRemainingOvertimeWork uses a zero result as the sign that no
// phase holds the entered overtime.
Duration CAssignment::GetTotalOvertimeDuration() const {
    Duration sum;
    for (const TimePhasePtr &phase : m_timePhases)
        if (phase->overtime)
            sum += phase->duration;
    return sum;
}

void CAssignment::SetDuration(const Duration &duration) { m_engine->editAssignmentDuration(m_id, duration); }

void CAssignment::SetActualOvertimeWork(const QDateTime &from, const QDateTime &to, int seconds) {
    m_engine->setAssignmentActualOvertimeWork(m_id, from, to, seconds);
}

bool CAssignment::SetProgress(const QDateTime &date) {
    // The comparison is with the task's progress date. The result tells the caller whether an edit
    // was passed to the engine.
    if (date == GetTask()->GetProgressDate())
        return false;
    m_engine->editAssignmentProgress(m_id, date);
    return true;
}

void CAssignment::Split(const QDateTime &date, DurationType unit) { m_engine->splitAssignment(m_id, date, unit); }
void CAssignment::SplitAt(const QDateTime &from, const QDateTime &to) { m_engine->splitAssignmentAt(m_id, from, to); }

void CAssignment::Resize(const QDateTime &from, const QDateTime &to, const QDateTime &limit, ETimePhaseType mode) {
    // An edge that does not move causes no edit.
    if (from == to)
        return;
    m_engine->resizeAssignment(m_id, from, to, limit, mode);
}

void CAssignment::LoadFromRecord(const CSqlQuery &row) {
    const auto column = [&row](const char *name) { return row.columnIndex(QLatin1StringView(name)); };
    const DBOID id(row.intAt(column("ID")));
    const DBOID task(row.intAt(column("Task_ID")));
    const DBOID resource(row.intAt(column("Resource_ID")));
    const DBOID group(row.intAt(column("Rate_Group_ID")));
    const bool idChanged = id != m_id;
    const bool keysChanged = task != m_taskId || resource != m_resourceId || group != m_rateGroupId;
    // Kept before the fields are overwritten, because the container needs the old keys to find the
    // lists this assignment was in.
    const DBOID oldTask = m_taskId, oldResource = m_resourceId, oldGroup = m_rateGroupId;
    m_id = id;
    m_taskId = task;
    m_resourceId = resource;
    m_rateGroupId = group;
    m_notes = row.textAt(column("Assignment_Notes"));
    const double units = row.doubleAt(column("Units"));
    // Differences at the level of binary rounding keep the present value. When either value is 0
    // the tolerance is 0 too, so a change to or from 0 is taken over.
    if (std::abs(units - m_units) > 1e-12 * std::min(std::abs(units), std::abs(m_units)))
        m_units = units;
    m_requestDemand = fromStored<ERequestDemandType>(row.intAt(column("Request_Demand")));
    m_overtimeWork = Duration(row.int64At(column("Overtime_Work")));
    // The lookup uses the id just loaded. An assignment not held under it, such as one filled
    // before being added, leaves the container untouched.
    if ((idChanged || keysChanged) && m_container && m_container->findById(m_id) == this) {
        if (idChanged)
            m_container->Invalidate();
        else
            m_container->Rekeyed(this, oldTask, oldResource, oldGroup);
    }
}

void CAssignment::Compare(const CAssignment &other) const {
    // Must come before the loop, which uses one index for both chains.
    if (m_timePhases.size() != other.m_timePhases.size())
        throw difference("Assignment's timephases count are not the same");
    for (std::size_t i = 0; i < m_timePhases.size(); ++i)
        if (!(*m_timePhases[i] == *other.m_timePhases[i]))
            throw difference("Assignment's timephases are not the same");
    if (m_actualOvertime.size() != other.m_actualOvertime.size())
        throw difference("Assignment's overtime interval count are not the same");
    // Units are compared exactly here, without the tolerance used when loading. Engine and
    // container are left out, so assignments from two separate projects can compare as equal.
    if (m_id != other.m_id || m_notes != other.m_notes || m_units != other.m_units ||
        m_requestDemand != other.m_requestDemand || m_taskId != other.m_taskId ||
        m_resourceId != other.m_resourceId || m_rateGroupId != other.m_rateGroupId)
        throw difference("Two assignments are not the same");
}
