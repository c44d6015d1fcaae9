#pragma once
// Builders of a task's segments ("chunks"), working intervals and progress sums from its
// assignments' laid-out time phases. They read a small view of each phase (taskPhaseViews copies
// it from the assignment's TimePhase records), so tables of layouts can drive them in tests.
//
// Both builders fold the assignments in order into one list of (start, finish) pairs kept sorted
// by start: an interval that overlaps or touches a segment joins it, and a gap between two
// segments is bridged when the current assignment's gap test says it holds no working time.
// Chunks bridge a gap without working time on the assignment's calendar; work intervals bridge
// only an empty gap, so they come out as the sorted, disjoint union of the working intervals.

#include "model/DateTimeRange.h"
#include "model/Duration.h"
#include "model/ModelEnums.h"

#include <QList>

#include <cstdint>
#include <functional>

class IAssignment;
class ICalendar;

// One time phase as the builders see it.
struct TaskPhaseView {
    ETimePhaseType type = ETimePhaseType::RemainingWork;  // gaps (type 3) are left out
    QDateTime start;                                      // where the phase begins on the calendar
    QDateTime finish;                                     // where it ends
    Duration duration{0};                                 // working time of the phase
    DateTimeRanges intervals;                             // the working intervals it occupies
};

// One assignment: its working calendar (may be null: then only an empty gap is bridged), its
// phases in chain order, its units and whether its phases count as work (a real resource that
// is not material).
struct AssignmentPhasesView {
    const ICalendar *calendar = nullptr;
    QList<TaskPhaseView> phases;
    double units = 100.0;
    bool carriesWork = true;
};

// The progress figures of a task's phases (gaps left out).
struct TaskPhaseSums {
    Duration actual{0};       // durations of the actual phases
    Duration total{0};        // durations of all phases
    std::int64_t actualLoad = 0;  // actual phase duration x 100 / units, truncated per phase
    std::int64_t totalLoad = 0;   // phase duration x 100 / units, truncated per phase
    QDateTime progress;       // the latest finish of an actual phase; null without one
};

// True when the gap from the first date-time to the second can be bridged.
using GapTest = std::function<bool(const QDateTime &from, const QDateTime &to)>;

// Merges intervals of one source after another into a sorted list of segments.
class CSegmentMerger {
public:
    explicit CSegmentMerger(DateTimeRanges &segments) : m_segments(segments) {}

    // Starts the next source (an assignment): the walk begins again at the first segment.
    void beginSource(GapTest bridgeable);
    // Adds one interval of the current source; intervals of one source come in ascending order.
    void add(const QDateTime &start, const QDateTime &finish);

private:
    void extend(qsizetype target, const QDateTime &finish);

    DateTimeRanges &m_segments;  // the result; not owned
    GapTest m_bridgeable;        // gap test of the current source
    qsizetype m_position = 0;    // where the next interval's walk starts
    bool m_skipGapTest = false;  // the last interval lay inside the segment at m_position
};

// The phases of an assignment as the builders see them, in chain order.
QList<TaskPhaseView> taskPhaseViews(const IAssignment &assignment);
// The same into a list the caller keeps (its room is reused: a pass reads every task this way).
void readTaskPhaseViews(const IAssignment &assignment, QList<TaskPhaseView> &views);

TaskPhaseSums sumTaskPhases(const QList<AssignmentPhasesView> &assignments);
// The integer part of 100 x part / whole + 0.5 (whole not 0).
int roundedPercent(double part, double whole);

DateTimeRanges buildTaskChunks(const QList<AssignmentPhasesView> &assignments);
DateTimeRanges buildTaskWorkIntervals(const QList<AssignmentPhasesView> &assignments);
// Leaves no spare room in a task's two lists, and lets equal lists share one storage: the work
// intervals that of the task's only phase when they equal its intervals, the chunks that of the
// work intervals when they are the same. An open project holds these lists for every task.
void compactTaskRanges(DateTimeRanges &chunks, DateTimeRanges &workIntervals,
                       const QList<AssignmentPhasesView> &assignments);
