#pragma once
// The unit of the rates a resource shows. IResource::GetStandardRate and GetOvertimeRate give the
// amounts of the default rate group's rate in force now, each held in that rate's unit (its
// Period): a text that shows them names this unit.

class IResource;

// The Period (CResourceRate) of the resource's default-group rate in force at the wall-clock time
// now, chosen as the engine chooses it; per hour for a resource without a default group.
int resourceRatePeriodNow(const IResource &resource);
