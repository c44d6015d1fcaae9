// The one place that reads an assignment's time-phase records for the task builders.

#include "model/TaskSegments.h"

#include "model/IAssignment.h"

// The time-phase record is not part of the model yet: until it is, an assignment shows the task
// builders no phases.
QList<TaskPhaseView> taskPhaseViews(const IAssignment &) { return {}; }
