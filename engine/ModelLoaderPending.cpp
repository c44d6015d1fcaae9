// Loaders of the model objects whose classes are not in this library yet: they read nothing, so
// an engine on an existing document shows its calendars and project row only.

#include "engine/ScheduleEngine.h"

void CScheduleEngine::LoadTasks() {}
void CScheduleEngine::LoadResources() {}
void CScheduleEngine::LoadRateGroups() {}
void CScheduleEngine::LoadResourceRates() {}
void CScheduleEngine::LoadAssignments() {}
void CScheduleEngine::LoadTimePhases() {}
void CScheduleEngine::LoadActualOvertimeWork() {}
