#pragma once
// TimePhase: one chunk of an assignment's work, a row of Time_Phased, always held through a
// shared pointer (TimePhasePtr). An assignment's chunks form a chain through previousId: the first
// chunk has none, every other names the chunk before it; the assignment's list follows that chain.
// start, finish and intervals are not stored: the scheduling pass lays them out on the
// assignment's calendar.
//
// ActualOvertimeWork: one row of Actual_Overtime_Work, overtime that really was worked.
//
// Plain records shared by the loader, the assignment object and the time-phase writers; the model
// includes this header (it has no implementation).

#include "model/DBOID.h"
#include "model/Duration.h"
#include "model/IAssignment.h"
#include "model/ModelEnums.h"

#include <QDateTime>
#include <QList>
#include <QPair>

#include <cstdint>

struct TimePhase {
    DBOID id;                                       // ID
    DBOID assignmentId;                             // Assignment_ID
    DBOID previousId;                               // Previous_ID; invalid (NULL) for the first chunk
    ETimePhaseType timeType = ETimePhaseType{0};    // Time_Type: actual work, remaining work or gap
    QDateTime start;                                // laid out by the scheduling pass, not stored
    QDateTime finish;                               // laid out by the scheduling pass, not stored
    Duration duration;                              // Duration: working time of the chunk
    std::int64_t load = 0;                          // Load: the chunk's work (Duration at 100 %)
    std::int32_t loadUnits = 0;                     // Load_Units: 2 for every row written here
    QList<QPair<QDateTime, QDateTime>> intervals;   // working intervals occupied; not stored
    bool overtime = false;                          // Overtime_Flag

    bool isOfType(ETimePhaseType type) const { return timeType == type; }

    // Every field but the interval list.
    friend bool operator==(const TimePhase &a, const TimePhase &b) {
        return a.id == b.id && a.assignmentId == b.assignmentId && a.previousId == b.previousId &&
               a.timeType == b.timeType && a.start == b.start && a.finish == b.finish &&
               a.duration == b.duration && a.load == b.load && a.loadUnits == b.loadUnits &&
               a.overtime == b.overtime;
    }
};

struct ActualOvertimeWork {
    DBOID id;            // ID
    DBOID assignmentId;  // Assignment_ID
    QDateTime start;     // start
    QDateTime finish;    // finish
    double units = 0.0;  // Units
    int load = 0;        // Load

    friend bool operator==(const ActualOvertimeWork &, const ActualOvertimeWork &) = default;
};
