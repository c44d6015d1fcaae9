#pragma once
// The links of the scheduling pass: the link types the pass knows, and the way a link reaches
// its successor's date (SchedulingPass.cpp describes the arithmetic).

#include "model/Duration.h"
#include "model/TaskLink.h"

#include <QDebug>

#include <cstdint>

namespace kvt::scheduling {

inline bool schedulingValidLinkType(std::int32_t type) { return type >= 1 && type <= 4; }

inline void schedulingWarnLinkType(std::int32_t linkId, std::int32_t type) {
    qWarning() << "Scheduling skips link" << linkId << "with unknown type" << type;
}

// The date a link reaches on its successor's side, from the predecessor's date. A start reached
// through a lag lies at a working moment: a lag that ends where a working period ends reaches the
// start of the next one, for a milestone too. Without a lag a milestone stays on the date it
// follows (a finish at the end of a day stays there), while work after a finish starts at the
// next working moment. A finish is reached as it is, and a task of elapsed duration, which runs
// around the clock, starts at the very date it follows.
struct LinkReach {
    bool snap = false;   // the lag is added with the snap to working time
    bool ahead = false;  // the result moves on to the next working moment
};

inline LinkReach schedulingLinkReach(std::int32_t type, const Duration &lag, bool milestone, bool elapsed) {
    const bool fromFinish = type == TaskLink::FinishToStart || type == TaskLink::FinishToFinish;
    const bool boundsStart = type == TaskLink::FinishToStart || type == TaskLink::StartToStart;
    if (!boundsStart || elapsed)
        return {};
    if (lag != Duration(0))
        return {false, true};
    return {fromFinish && !milestone, false};
}

}  // namespace kvt::scheduling
