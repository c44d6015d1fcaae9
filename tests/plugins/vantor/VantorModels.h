/*
 * Builds a model in memory from the application downwards: a project goes into an application, and
 * calendars, tasks, links, resources and assignments go into that project. Most helpers create an
 * object, fill it with defaults, put it into the list that holds it and return the pointer, so
 * that a test can change single values afterwards. Order matters in two places: an assignment
 * copies its task's dates when it is made, and one without a resource needs a resource already in
 * the project.
 */
#pragma once
// Hand-built foreign project models for the Vantor converter's tests and benchmarks: small
// helpers that add calendars, tasks, links, resources and assignments to a project the way the
// file readers fill them.

#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Task.h"
#include "plugins/vantor/MppXmlFormat.h"

#include <string>

namespace vantor_test {

inline FPM::TTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return mppxml::makeTime(year, month, day, hour, minute, 0);
}

// A time of day as shifts and the project header store it.
inline FPM::TTime clock(int hour, int minute = 0) { return FPM::CShift::TimeOfDay(hour, minute); }

// The returned pointer is also held by the application's list. Callers use it but do not delete
// it.
inline FPM::CProject *addProject(FPM::CApplication &application) {
    auto *project = new FPM::CProject;
    application.GetProjects()->Add(project);
    return project;
}

// For both base and resource, -1 stands for none.
inline FPM::CCalendar *addCalendar(FPM::CProject &project, int uid, const std::wstring &name, int base,
                                   int resource = -1) {
    auto *calendar = new FPM::CCalendar;
    calendar->SetUID(uid);
    calendar->GetName() = name;
    calendar->SetUIDBaseCalendar(base);
    calendar->SetUIDResource(resource);
    project.GetCalendars()->Add(calendar);
    return calendar;
}

// The UID also decides the outline: 0 becomes the summary at level 0, any other value a task at
// level 1. Each task starts on 4 March 2024 at 8:00 and finishes the next day at 17:00 until the
// caller changes it.
inline FPM::CTask *addTask(FPM::CProject &project, int uid, const std::wstring &name, int type = 0) {
    auto *task = new FPM::CTask;
    project.GetTasks()->Add(task);
    task->SetUID(uid);
    task->SetTaskUID(uid);
    task->GetName() = name;
    task->SetType(type);
    task->SetOutlineLevel(uid == 0 ? 0 : 1);
    task->GetOutlineNumber() = std::to_wstring(uid);
    task->SetStart(at(2024, 3, 4, 8));
    task->SetFinish(at(2024, 3, 5, 17));
    return task;
}

// A link from one task to another, listed among the predecessors of `listedUnder`.
inline FPM::CTaskDependency *addLink(FPM::CProject &project, FPM::CTask &from, FPM::CTask &to, FPM::CTask &listedUnder,
                                     int type, double lagMinutes) {
    auto *link = new FPM::CTaskDependency;
    link->SetFrom(&from);
    link->SetTo(&to);
    link->SetType(type);
    *link->GetDuration() = FPM::CDuration(lagMinutes, FPM::CTimeUnit(FPM::CTimeUnit::eMinutes), &project);
    // The same link object is held by the project's list and by the predecessor list of one task.
    // Calling this twice for the same pair makes two separate links.
    project.GetTasks()->GetDependencies()->Add(link);
    listedUnder.GetPredecessorTasks()->GetVector().push_back(link);
    return link;
}

inline FPM::CResource *addResource(FPM::CProject &project, long uid, const std::wstring &name,
                                   int type = FPM::CResource::eWork) {
    auto *resource = new FPM::CResource;
    resource->SetUID(uid);
    // Both UIDs start equal; a test that has to tell them apart sets the global one itself.
    resource->SetGlobalUID(uid);
    resource->GetName() = name;
    resource->SetType(type);
    project.GetResources()->Add(resource);
    return resource;
}

// The rates are given per hour whatever fileUnit says. That unit goes to the standard rate alone;
// the overtime rate is passed with the unit 2, which is also the default of fileUnit.
inline FPM::CPayRate *addPayRate(FPM::CResource &resource, const std::wstring &table, FPM::TTime effective,
                                 double standardPerHour, double overtimePerHour, double costPerUse,
                                 short fileUnit = 2) {
    FPM::CCostRateTables *tables = resource.GetCostRateTables();
    FPM::CCostRateTable *found = nullptr;
    for (FPM::CCostRateTable *t : tables->GetVector())
        if (t->GetName() == table)
            found = t;
    // The table is made on its first use, so several calls with the same name collect their rates
    // in one table, in the order of the calls.
    if (!found) {
        found = new FPM::CCostRateTable(table);
        tables->Add(found);
    }
    auto *rate = new FPM::CPayRate(effective);
    rate->GetStandardRate()->SetRateMPP12(standardPerHour, fileUnit);
    rate->GetOvertimeRate()->SetRateMPP12(overtimePerHour, 2);
    rate->SetCostPerUse(costPerUse);
    found->Add(rate);
    return rate;
}

// An assignment of the resource (null: none) to the task; the resource owns it.
inline FPM::CAssignment *addAssignment(FPM::CProject &project, int uid, FPM::CTask &task, FPM::CResource *resource,
                                       double units, double workMinutes) {
    auto *assignment = new FPM::CAssignment;
    assignment->SetUID(uid);
    assignment->SetTask(&task);
    assignment->SetResource(resource);
    assignment->SetUnits(units);
    // The dates are copied once: moving the task later leaves the assignment where it was.
    assignment->SetStart(task.GetStart());
    assignment->SetFinish(task.GetFinish());
    *assignment->GetWork() = FPM::CDuration(workMinutes, FPM::CTimeUnit(FPM::CTimeUnit::eMinutes), &project);
    // An assignment without a resource still needs a list to hold it, so it goes to the first
    // resource of the project, while its own resource stays null. The project must have a resource
    // by then.
    if (resource)
        resource->GetAssignments()->Add(assignment);
    else
        project.GetResources()->GetAt(0)->GetAssignments()->Add(assignment);
    task.GetAssignments()->Add(assignment);
    return assignment;
}

// The duration gets no project, as minutes need no calendar settings to be converted.
inline FPM::CAssignInterval interval(FPM::TSpan to, double workMinutes, double value) {
    return FPM::CAssignInterval(to, FPM::CDuration(workMinutes, FPM::CTimeUnit(FPM::CTimeUnit::eMinutes), nullptr),
                                value);
}

}  // namespace vantor_test
