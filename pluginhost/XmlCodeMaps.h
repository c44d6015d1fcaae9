#pragma once
// The fixed code tables between project XML and the model: task types, constraint types, link
// types, duration formats, accrual, and the day and month-item codes of calendars. Reader maps
// give 0 for a code they do not hold (the constraint map gives "start no earlier than").

#include "model/ModelEnums.h"

namespace IETool::codes {

// XML task "Type" (0 fixed units, 1 fixed duration, 2 fixed work) and "EffortDriven" to the model.
int taskTypeFromXml(int type, bool effortDriven);
// The model's task type to XML "Type".
int taskTypeToXml(ETaskType type);
int constraintFromXml(int code);
int constraintToXml(ETaskConstraintType type);
int linkTypeFromXml(int code);
int linkTypeToXml(int modelType);
int durationFormatFromXml(int code);
int accrualFromXml(int code);
int accrualToXml(EAccrueAtType accrual);
// The duration unit of a lag as XML "LagFormat".
int lagFormatToXml(int unit);
// Duration unit to the unit code of time-phased elements.
int timePhasedUnit(int durationUnit);

// Calendar days: model 1 Monday .. 7 Sunday; XML DayType 1 Sunday .. 7 Saturday.
int dayTypeToXml(int modelDay);
// 0 stays 0; a code outside 0..7 gives -1.
int dayTypeFromXml(int dayType);
// Exception month items.
int monthItemToXml(int modelItem);
int monthItemFromXml(int code);
// Weekly exception days: model bit 6 (Sunday) is XML bit 0, model bits 0..5 XML bits 1..6.
int daysOfWeekToXml(int modelBits);
int daysOfWeekFromXml(int xmlBits);

}  // namespace IETool::codes
