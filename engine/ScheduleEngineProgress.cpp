// The progress searches: the date at which a task reaches a percent complete (working time of its
// assignments) or a percent work complete (work of its work resources). Both move a candidate
// date in shrinking steps until the measure meets the target or stops changing; each keeps its
// round limit and also stops after a wall-clock bound, so no calendar shape can hang the edit.

#include "engine/ScheduleEngine.h"

#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <QElapsedTimer>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

// The longest a search may run.
constexpr qint64 SearchTimeLimitMs = 2000;
constexpr int PercentRounds = 1000;
constexpr long long WorkRounds = 8640000;
const double SqrtThree = std::sqrt(3.0);

std::int64_t workingTime(const ITask &task, const QDateTime &from, const QDateTime &to) {
    std::int64_t sum = 0;
    for (const IAssignment *a : task.GetAssignments())
        if (a)
            sum += a->GetDurationInRange(from, to).value();
    return sum;
}

double work(const ITask &task, const QDateTime &from, const QDateTime &to) {
    double sum = 0.0;
    for (const IAssignment *a : task.GetAssignments()) {
        const IResource *resource = a ? a->GetResource() : nullptr;
        if (resource && resource->GetType() != EResourceType::Material)
            sum += a->GetWorkInRange(from, to);
    }
    return sum;
}

const ICalendar &calendarOf(const ITask &task) {
    const ICalendar *calendar = task.GetCalendar();
    if (!calendar)
        throw std::logic_error("The task has no calendar.");
    return *calendar;
}

}  // namespace

QDateTime CScheduleEngine::progressDateForPercent(ITask *task, double percent) {
    const QDateTime s = task->GetStart();
    const QDateTime f = task->GetFinish();
    const std::int64_t target = std::int64_t(double(task->GetTotalDuration().value()) * percent / 100.0);
    const ICalendar &calendar = calendarOf(*task);
    QElapsedTimer clock;
    clock.start();

    QDateTime x = calendar.addWorkTimeSpan(s, Duration(std::int64_t(double(task->GetDuration().value()) * percent / 100.0)), true);
    std::int64_t measure = workingTime(*task, s, x);
    for (int round = 0; std::llabs(measure - target) > 1; ++round) {
        if (round >= PercentRounds || clock.elapsed() > SearchTimeLimitMs)
            break;
        x = calendar.addWorkTimeSpan(x, Duration((target - measure) / 2), true);
        const std::int64_t next = workingTime(*task, s, x);
        if (next == measure)
            return x;
        measure = next;
    }
    if (std::llabs(measure - target) <= 1)
        return x;

    // On elapsed time between start and finish, halving the bracket.
    QDateTime low = s;
    QDateTime high = f;
    x = s.addSecs(std::int64_t(double(s.secsTo(f)) * percent / 100.0));
    measure = workingTime(*task, s, x);
    for (int round = 0; std::llabs(measure - target) > 1 && round < PercentRounds; ++round) {
        if (clock.elapsed() > 2 * SearchTimeLimitMs)
            break;
        if (measure < target) {
            low = x;
            x = x.addSecs(low.secsTo(high) / 2);
        } else {
            high = x;
            x = x.addSecs(-(low.secsTo(high) / 2));
        }
        const std::int64_t next = workingTime(*task, s, x);
        if (next == measure)
            break;
        measure = next;
    }
    return x;
}

QDateTime CScheduleEngine::workProgressDateForPercent(ITask *task, double percent) {
    const QDateTime s = task->GetStart();
    const QDateTime f = task->GetFinish();
    const double total = work(*task, s, f);
    const double target = total * percent / 100.0;
    const ICalendar &calendar = calendarOf(*task);
    QElapsedTimer clock;
    clock.start();

    QDateTime x = calendar.addWorkTimeSpan(
        s, Duration(std::int64_t(double(calendar.workTimeBetween(s, f).value()) * percent / 100.0)), true);
    double measure = work(*task, s, x);
    for (long long round = 0; measure != target && round < WorkRounds; ++round) {
        if (clock.elapsed() > SearchTimeLimitMs)
            break;
        const std::int64_t step = std::int64_t(std::abs(target - measure) / SqrtThree);
        if (step == 0)
            break;
        x = calendar.addWorkTimeSpan(x, Duration(measure < target ? step : -step), true);
        const double next = work(*task, s, x);
        if (next == measure)
            break;
        measure = next;
    }
    return x;
}
