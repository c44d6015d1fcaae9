#pragma once
// TaskLink: one dependency between two tasks (a row of Tasks_Linkage). A plain value; the records
// held by the project are owned by its link cache (CTasksLinksCache).

#include "model/DBOID.h"

#include <cstdint>

struct TaskLink {
    // Link types: the first word names the predecessor's date, the second the successor's.
    enum : std::int32_t { FinishToStart = 1, StartToStart = 2, FinishToFinish = 3, StartToFinish = 4 };

    DBOID ID;                           // Tasks_Linkage.ID; invalid for a link not yet stored
    DBOID PredecessorID;                // Predecessor_Task_ID
    DBOID SuccessorID;                  // Successor_Task_ID
    std::int32_t LinkType = FinishToStart;  // Linkage_Type, 1 to 4
    std::int32_t Lag = 0;               // Lag: working time in seconds; negative is a lead

    TaskLink() = default;
    TaskLink(DBOID predecessor, DBOID successor) : PredecessorID(predecessor), SuccessorID(successor) {}
    // A copy of the source record, or the defaults when there is none.
    explicit TaskLink(const TaskLink *source) {
        if (source)
            *this = *source;
    }

    friend bool operator==(const TaskLink &, const TaskLink &) = default;
};
