#pragma once
// TaskRecord: the stored attributes of one task, one field per column of its Tasks row (and of
// its Tasks_Attributes row where marked). The member initialisers are the values of a new task.
//
// The model loader reads a row into a TaskRecord and hands it to CTask's loading constructor:
// NULL columns read as the invalid DBOID, a null QDateTime or an empty text.

#include "model/DBOID.h"
#include "model/Duration.h"
#include "model/ModelEnums.h"

#include <QDateTime>
#include <QString>

struct TaskRecord {
    // Grouped by size so that no padding sits between the fields.
    QString name;                                   // Task_Name
    QString notes;                                  // Task_Notes
    QString hyperlink;                              // Task_Hyperlink
    QString hyperlinkAddress;                       // Task_Address
    QString hyperlinkSubAddress;                    // Task_Subaddress
    QString externalPath;                           // External_Path
    QDateTime constraintDate;                       // Constraint_Date
    QDateTime actualStart;                          // Actual_Start
    QDateTime actualFinish;                         // Actual_Finish
    QDateTime actualStop;                           // Actual_Stop: where the work done of a task in progress ends
    double fixedCost = 0.0;                         // Fixed_Cost
    Duration plannedOvertimeWork{0};                // Overtime_Work
    DBOID id;                                       // ID; invalid until the add-task command stores the row
    int number = 0;                                 // Task_Number
    DBOID parentId{1};                              // Parent_ID; NULL (invalid) for the project summary task
    DBOID calendarId;                               // Calendar_ID; invalid: no calendar of its own
    DBOID externalId;                               // External_ID
    ETaskType taskType = ETaskType::FixedUnits;     // Task_Type
    ETaskConstraintType constraintType = ETaskConstraintType::StartNoEarlierThan;  // Constraint_Type
    int priority = 500;                             // Priority
    EAccrueAtType fixedCostAccrual = EAccrueAtType::Prorated;  // Task_Accrue_Type
    DurationType durationDisplayType{EDurationType::Day};  // Duration_Display_Type
    bool estimated = true;                          // Estimated_Flag
    bool milestone = false;                         // Milestone_Flag
    bool expanded = true;                           // Tasks_Attributes.Expanded_Flag
    bool rollup = false;                            // Tasks_Attributes.Rollup_Flag
    bool ignoreResourceCalendars = false;           // Ignore_Resource_Calendars
};
