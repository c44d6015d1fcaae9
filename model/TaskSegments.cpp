/*
 * Folds the laid-out phases of a task's assignments into merged time ranges and adds up their
 * progress figures. The merger edits the caller's list in place: beginSource() sends the walk back
 * to the first segment, add() resumes from m_position, and extend() takes over when a segment has
 * to grow. The two builders differ in what they feed it, whole phase spans or single working
 * intervals, and in the gap test they pass. Compaction is meant for the finished lists, while the
 * sums read the phases directly and need neither list.
 */
#include "model/TaskSegments.h"

#include "model/ICalendar.h"

#include <algorithm>

void CSegmentMerger::beginSource(GapTest bridgeable) {
    m_bridgeable = std::move(bridgeable);
    m_position = 0;
    m_skipGapTest = false;
}

void CSegmentMerger::add(const QDateTime &start, const QDateTime &finish) {
    DateTimeRanges &list = m_segments;
    // Walk to the segment that contains the start, joining bridgeable gaps on the way.
    while (m_position < list.size() && list.at(m_position).first <= start) {
        // The flag means the previous add() ended inside this segment, so the gap before it is
        // already settled for this source. Example with a bridgeable gap: segments 8-10 and 13-15,
        // adding 14-16. The walk passes 8-10, joins the two into 8-15, steps back onto the joined
        // segment, and extend() then stretches it to 16.
        if (!m_skipGapTest && m_position > 0 && m_bridgeable(list.at(m_position - 1).second, list.at(m_position).first)) {
            list[m_position - 1].second = list.at(m_position).second;
            list.removeAt(m_position);
            --m_position;
        }
        m_skipGapTest = false;
        // A segment ending exactly at the start is passed as well. Touching is settled by the gap
        // test after the loop: with 8-10 in the list, adding 10-12 tests 10 against 10 and gives
        // 8-12.
        if (list.at(m_position).second <= start) {
            ++m_position;
            continue;
        }
        // The interval starts inside this segment.
        if (list.at(m_position).second > finish) {
            m_skipGapTest = true;  // covered: the next interval continues here
            return;
        }
        extend(m_position, finish);
        return;
    }
    m_skipGapTest = false;
    // The interval starts in a gap (or after the last segment).
    if (m_position > 0 && m_bridgeable(list.at(m_position - 1).second, start)) {
        extend(m_position - 1, finish);
    } else {
        // The new pair may overlap the segments after it, so extend() runs at once to restore
        // disjoint order. With 8-9 and 13-15 and no bridging, adding 12-14 inserts 12-14 and then
        // swallows 13-15, leaving 8-9 and 12-15.
        list.insert(m_position, DateTimeRange(start, finish));
        extend(m_position, finish);
    }
}

// Stretches the segment at `target` to `finish`, swallowing the following segments it overlaps.
void CSegmentMerger::extend(qsizetype target, const QDateTime &finish) {
    DateTimeRanges &list = m_segments;
    while (target + 1 < list.size() && list.at(target + 1).first < finish) {
        list[target].second = std::max(list.at(target).second, list.at(target + 1).second);
        list.removeAt(target + 1);
        // The swallowed segment reaches past the new interval, so nothing further can overlap it.
        // The source's next interval may start inside it, hence the skipped gap test.
        if (list.at(target).second > finish) {
            m_position = target;
            m_skipGapTest = true;
            return;
        }
    }
    list[target].second = std::max(list.at(target).second, finish);
    m_position = target;
}

DateTimeRanges buildTaskChunks(const QList<AssignmentPhasesView> &assignments) {
    DateTimeRanges chunks;
    CSegmentMerger merger(chunks);
    for (const AssignmentPhasesView &assignment : assignments) {
        const ICalendar *calendar = assignment.calendar;
        merger.beginSource([calendar](const QDateTime &from, const QDateTime &to) {
            // With a calendar free at weekends, phases ending Friday evening and resuming Monday
            // at opening time become one chunk. Equality is tested first, so touching phases need
            // no calendar.
            return from == to || (calendar && calendar->workTimeBetween(from, to) == Duration(0));
        });
        for (const TaskPhaseView &phase : assignment.phases)
            if (phase.type != ETimePhaseType::Gap)
                merger.add(phase.start, phase.finish);
    }
    return chunks;
}

DateTimeRanges buildTaskWorkIntervals(const QList<AssignmentPhasesView> &assignments) {
    DateTimeRanges intervals;
    CSegmentMerger merger(intervals);
    for (const AssignmentPhasesView &assignment : assignments) {
        // A break keeps the intervals apart here: 8-12 and 13-17 stay two entries even though the
        // chunk spans both.
        merger.beginSource([](const QDateTime &from, const QDateTime &to) { return from == to; });
        for (const TaskPhaseView &phase : assignment.phases)
            if (phase.type != ETimePhaseType::Gap)
                for (const DateTimeRange &interval : phase.intervals)
                    merger.add(interval.first, interval.second);
    }
    return intervals;
}

void compactTaskRanges(DateTimeRanges &chunks, DateTimeRanges &workIntervals,
                       const QList<AssignmentPhasesView> &assignments) {
    const DateTimeRanges *onlyPhase = nullptr;
    int phases = 0;
    // The pointer stays on the first phase that is not a gap, while the count runs on so that a
    // second one rules out sharing.
    for (const AssignmentPhasesView &assignment : assignments)
        for (const TaskPhaseView &phase : assignment.phases)
            if (phase.type != ETimePhaseType::Gap && ++phases == 1)
                onlyPhase = &phase.intervals;
    // The count is tested first because the pointer is null when there are no such phases.
    // Assigning an equal list changes no value, only which storage is held.
    if (phases == 1 && *onlyPhase == workIntervals)
        workIntervals = *onlyPhase;
    else
        workIntervals.squeeze();
    // Compared after the work intervals have settled, so that all three lists can end up on one
    // storage.
    if (chunks == workIntervals)
        chunks = workIntervals;
    else
        chunks.squeeze();
}

TaskPhaseSums sumTaskPhases(const QList<AssignmentPhasesView> &assignments) {
    TaskPhaseSums sums;
    for (const AssignmentPhasesView &assignment : assignments) {
        for (const TaskPhaseView &phase : assignment.phases) {
            if (phase.type == ETimePhaseType::Gap)
                continue;
            // Zero units give no load, which also keeps the division defined. The phase's duration
            // still counts in the totals below.
            const std::int64_t load = assignment.carriesWork && assignment.units != 0.0
                                          ? std::int64_t(double(phase.duration.value()) * 100.0 / assignment.units)
                                          : 0;
            sums.totalLoad += load;
            sums.total += phase.duration;
            // Every phase type other than a gap or remaining work counts as actual. An actual
            // phase of 6 hours and a remaining one of 2 give actual 6 and total 8, which
            // roundedPercent() turns into 75.
            if (phase.type != ETimePhaseType::RemainingWork) {
                sums.actual += phase.duration;
                sums.actualLoad += load;
                if (!sums.progress.isValid() || phase.finish > sums.progress)
                    sums.progress = phase.finish;
            }
        }
    }
    return sums;
}

// Adding 0.5 before the cut rounds shares that are not negative to the nearest percent: 1 of 3
// gives 33, 2 of 3 gives 67.
int roundedPercent(double part, double whole) { return int(100.0 * part / whole + 0.5); }
