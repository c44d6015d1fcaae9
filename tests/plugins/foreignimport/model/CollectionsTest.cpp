#include <gtest/gtest.h>

#include <string>

#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"

using namespace FPM;

namespace {

CTask *addTask(CProject &project, int uid, const std::wstring &name) {
    auto *task = new CTask;
    task->SetUID(uid);
    task->GetName() = name;
    project.GetTasks()->Add(task);
    return task;
}

}  // namespace

TEST(ForeignCollections, PositionsOutOfRangeGiveNull) {
    CProject project;
    CTasks &tasks = *project.GetTasks();
    EXPECT_EQ(tasks.GetAt(0), nullptr);
    CTask *first = addTask(project, 1, L"a");
    CTask *second = addTask(project, 2, L"b");
    EXPECT_EQ(tasks.GetCount(), 2);
    EXPECT_EQ(tasks.GetAt(-1), nullptr);
    EXPECT_EQ(tasks.GetAt(0), first);
    EXPECT_EQ(tasks.GetAt(1), second);
    EXPECT_EQ(tasks.GetAt(2), nullptr);
    EXPECT_EQ(project.GetCalendars()->GetAt(-1), nullptr);
    EXPECT_EQ(project.GetResources()->GetAt(0), nullptr);
}

TEST(ForeignCollections, LookupsGiveTheFirstMatchAndRemoveTakesTheGivenTask) {
    CProject project;
    CTasks &tasks = *project.GetTasks();
    CTask *early = addTask(project, 7, L"Design");
    CTask *other = addTask(project, 8, L"design");
    CTask *late = addTask(project, 7, L"Design");
    EXPECT_EQ(tasks.GetItem(7), early);
    EXPECT_EQ(tasks.GetItem(8), other);
    EXPECT_EQ(tasks.GetItem(9), nullptr);
    EXPECT_EQ(tasks.GetItem(std::wstring(L"Design")), early);
    EXPECT_EQ(tasks.GetItem(std::wstring(L"design")), other);  // names compare exactly
    EXPECT_EQ(tasks.GetItem(std::wstring(L"Design ")), nullptr);

    // Removing the later of two same-named tasks removes that one, not the first of the name.
    tasks.Remove(late);
    ASSERT_EQ(tasks.GetCount(), 2);
    EXPECT_EQ(tasks.GetAt(0), early);
    EXPECT_EQ(tasks.GetAt(1), other);
    tasks.Remove(late);  // not in the list: nothing happens
    EXPECT_EQ(tasks.GetCount(), 2);
    delete late;

    // The unique-id index follows removals, appends and changed ids.
    tasks.Remove(early);
    EXPECT_EQ(tasks.GetItem(7), nullptr);
    tasks.Add(early);
    EXPECT_EQ(tasks.GetItem(7), early);
    other->SetUID(7);
    EXPECT_EQ(tasks.GetItem(7), other);
    EXPECT_EQ(tasks.GetItem(8), nullptr);
    early->SetUID(3);
    EXPECT_EQ(tasks.GetItem(3), early);
    EXPECT_EQ(tasks.GetItem(7), other);

    CResources &resources = *project.GetResources();
    auto *r1 = new CResource;
    r1->SetGlobalUID(5);
    r1->GetName() = L"Ann";
    auto *r2 = new CResource;
    r2->SetGlobalUID(5);
    r2->GetName() = L"Ann";
    resources.Add(r1);
    resources.Add(r2);
    EXPECT_EQ(resources.GetItem(5L), r1);
    EXPECT_EQ(resources.GetItem(std::wstring(L"Ann")), r1);
    r1->SetGlobalUID(6);
    EXPECT_EQ(resources.GetItem(5L), r2);
}

TEST(ForeignCollections, AddSetsParentAndApplication) {
    CApplication application;
    auto *project = new CProject;
    application.GetProjects()->Add(project);
    EXPECT_EQ(project->GetParent(), application.GetProjects());
    EXPECT_EQ(project->GetApplication(), &application);
    EXPECT_EQ(project->GetTasks()->GetApplication(), &application);
    EXPECT_EQ(project->GetTasks()->GetParent(), project);
    EXPECT_EQ(project->GetTasks()->GetDependencies()->GetApplication(), &application);

    CTask *task = addTask(*project, 1, L"t");
    EXPECT_EQ(task->GetParent(), project->GetTasks());
    EXPECT_EQ(task->GetApplication(), &application);
    EXPECT_EQ(task->GetAssignments()->GetApplication(), &application);
    EXPECT_EQ(task->GetPredecessorTasks()->GetApplication(), &application);
    EXPECT_EQ(task->GetPredecessorTasks()->GetParent(), nullptr);

    auto *calendar = new CCalendar;
    project->GetCalendars()->Add(calendar);
    auto *day = new CWeekDay;
    calendar->GetWeekDays()->Add(day);
    EXPECT_EQ(day->GetParent(), calendar->GetWeekDays());
    EXPECT_EQ(day->GetShift(1)->GetApplication(), &application);
    EXPECT_EQ(day->GetShift(5)->GetParentWeekDay(), day);
    EXPECT_EQ(day->GetShift(0), nullptr);
    EXPECT_EQ(day->GetShift(6), nullptr);

    auto *table = new CCostRateTable;
    auto *resource = new CResource;
    project->GetResources()->Add(resource);
    resource->GetCostRateTables()->Add(table);
    EXPECT_EQ(table->GetPayRates()->GetApplication(), &application);
}

TEST(ForeignCollections, SetApplicationSkipsTheListsThatOnlyStore) {
    CApplication first;
    CApplication second;
    CProject project;
    project.SetApplication(&first);
    CTask *task = addTask(project, 1, L"t");
    auto *field = new CCustomField;
    project.GetCustomFields()->Add(field);
    auto *group = new CGroup;
    project.GetResourceGroups()->Add(group);
    auto *criterion = new CGroupCriterion;
    group->GetGroupCriteria()->Add(criterion);
    auto *resource = new CResource;
    project.GetResources()->Add(resource);
    auto *table = new CTableObj;
    project.GetTaskTables()->Add(table);
    auto *column = new CTableField;
    table->GetTableFields()->Add(column);
    EXPECT_EQ(group->GetParentResGroups(), project.GetResourceGroups());
    EXPECT_EQ(criterion->GetApplication(), &first);

    project.SetApplication(&second);
    EXPECT_EQ(project.GetTasks()->GetApplication(), &second);
    EXPECT_EQ(project.GetTasks()->GetDependencies()->GetApplication(), &second);
    EXPECT_EQ(task->GetApplication(), &first);  // tasks keep theirs
    EXPECT_EQ(project.GetCustomFields()->GetApplication(), &second);
    EXPECT_EQ(field->GetApplication(), &first);
    EXPECT_EQ(group->GetApplication(), &first);
    EXPECT_EQ(resource->GetApplication(), &second);  // resources take it on
    EXPECT_EQ(resource->GetAssignments()->GetApplication(), &second);
    EXPECT_EQ(table->GetApplication(), &second);
    EXPECT_EQ(column->GetApplication(), nullptr);  // a table stores only, its columns have none

    group->SetApplication(&second);
    EXPECT_EQ(group->GetGroupCriteria()->GetApplication(), &second);
    EXPECT_EQ(criterion->GetApplication(), &first);
}

TEST(ForeignCollections, PayRateIndexIsItsPosition) {
    CCostRateTable table;
    for (int i = 0; i < 3; ++i)
        table.GetPayRates()->Add(new CPayRate);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table.GetPayRates()->GetAt(i)->GetIndex(), i);
        EXPECT_EQ(table.GetPayRates()->GetAt(i)->GetParent(), table.GetPayRates());
    }
    table.GetPayRates()->DeletePayrates();
    EXPECT_EQ(table.GetPayRates()->GetCount(), 0);
    table.GetPayRates()->Add(new CPayRate);
    EXPECT_EQ(table.GetPayRates()->GetAt(0)->GetIndex(), 0);
}

TEST(ForeignCollections, CustomDaysKeepTheFirstDayOfADate) {
    CCalendar calendar;
    CCustomDays &days = *calendar.GetCustomDays();
    auto *first = new CWeekDay;
    auto *second = new CWeekDay;
    EXPECT_TRUE(days.Add({86400, first}));
    EXPECT_FALSE(days.Add({86400, second}));
    EXPECT_EQ(days.GetItem(86400), first);
    EXPECT_EQ(days.GetItem(0), nullptr);
    EXPECT_EQ(days.GetCount(), 1);
    delete second;  // not taken: still the caller's
}  // the calendar deletes its custom days

TEST(ForeignCollections, ExceptionLookupIncludesBothEnds) {
    CCalendarExceptions exceptions;
    auto *holiday = new CCalendarException;
    holiday->SetStart(1000);
    holiday->SetFinish(2000);
    holiday->GetName() = L"Holiday";
    auto *later = new CCalendarException;
    later->SetStart(1500);
    later->SetFinish(3000);
    exceptions.Add(holiday);
    exceptions.Add(later);
    EXPECT_EQ(exceptions.GetItem(FPM::TTime(1000)), holiday);
    EXPECT_EQ(exceptions.GetItem(FPM::TTime(2000)), holiday);
    EXPECT_EQ(exceptions.GetItem(FPM::TTime(2001)), later);
    EXPECT_EQ(exceptions.GetItem(FPM::TTime(999)), nullptr);
    EXPECT_EQ(exceptions.GetItem(std::wstring(L"Holiday")), holiday);
    exceptions.FindAndDeleteIfExists(1500);
    EXPECT_EQ(exceptions.GetCount(), 2);

    // The bulk add takes the other list's exceptions over; only one list deletes them.
    CCalendarExceptions target;
    target.Add(exceptions);
    EXPECT_EQ(target.GetCount(), 2);
    EXPECT_EQ(exceptions.GetCount(), 0);
    EXPECT_EQ(holiday->GetParent(), &target);
}

// Ownership, best watched under AddressSanitizer: every object is deleted exactly once.
TEST(ForeignCollections, DestroyingTheApplicationFreesTheModelOnce) {
    auto *inserted = CApplication::CreateInstance();
    auto *subproject = new CProject;
    inserted->GetProjects()->Add(subproject);
    CProject *keptSubproject = nullptr;
    bool managerGone = false;
    {
        CApplication application;
        auto *project = new CProject;
        application.GetProjects()->Add(project);
        application.SetActiveProject(project);

        CTask *a = addTask(*project, 1, L"a");
        CTask *b = addTask(*project, 2, L"b");
        auto *resource = new CResource;
        project->GetResources()->Add(resource);

        // An assignment sits in its task's list and in its resource's list; the later list is
        // its parent, and only the resource's list deletes it.
        auto *assignment = new CAssignment;
        a->GetAssignments()->Add(assignment);
        EXPECT_EQ(assignment->GetParent(), a->GetAssignments());
        resource->GetAssignments()->Add(assignment);
        EXPECT_EQ(assignment->GetParent(), resource->GetAssignments());
        EXPECT_EQ(a->GetAssignments()->GetParentTask(), a);
        EXPECT_EQ(resource->GetAssignments()->GetParentResource(), resource);
        EXPECT_EQ(resource->GetAssignments()->GetParentTask(), nullptr);

        // A link is owned by the project-wide list and referred to by both tasks.
        auto *link = new CTaskDependency;
        project->GetTasks()->GetDependencies()->Add(link);
        a->GetSuccessorTasks()->Add(link);
        b->GetPredecessorTasks()->Add(link);
        a->GetRelations()->Add(link);

        // An inserted project: the task owns the other application object; the subproject list
        // only refers to its project.
        b->SetApplicationExternal(inserted);
        project->GetSubprojects()->Add(subproject);
        EXPECT_EQ(subproject->GetParent(), inserted->GetProjects());
        EXPECT_EQ(subproject->GetApplication(), inserted);
        EXPECT_EQ(project->GetSubprojects()->GetItem(std::wstring()), subproject);
        keptSubproject = project->GetSubprojects()->GetAt(0);

        auto *calendar = new CCalendar;
        project->GetCalendars()->Add(calendar);
        calendar->GetWeekDays()->Add(new CWeekDay);
        calendar->GetCustomDays()->Add({0, new CWeekDay});
        auto *week = new CWorkWeek;
        calendar->GetWorkWeeks()->Add(week);
        week->GetWorkWeekDays()->Add(new CWorkWeekDay);
        week->GetCustomDays()->Add({0, new CWeekDay});
        auto *exception = new CCalendarException;
        calendar->GetCalendarExceptions()->Add(exception);
        exception->GetCustomDays()->Add({0, new CWeekDay});
        project->GetCalendarsTemplates()->Add(new CCalendar);
        auto *table = new CCostRateTable;
        resource->GetCostRateTables()->Add(table);
        table->GetPayRates()->Add(new CPayRate);
        resource->GetAvailabilities()->Add(new CAvailability);
        project->GetFilters()->Add(new CFilter);
        auto *group = new CGroup;
        project->GetResourceGroups()->Add(group);
        group->GetGroupCriteria()->Add(new CGroupCriterion);
        project->GetCustomFields()->Add(new CCustomField);
        project->GetExternalRelations()->Add(new CExternalRelation);
        auto *view = new CTableObj;
        project->GetResourceTables()->Add(view);
        view->GetTableFields()->Add(new CTableField);

        struct Manager : CExtProjManagerBase {
            explicit Manager(bool &gone) : m_gone(gone) {}
            ~Manager() override { m_gone = true; }
            bool &m_gone;
        };
        project->SetExtProjManager(std::make_unique<Manager>(managerGone));
        application.GetProjects()->Add(new CProject);
        EXPECT_EQ(application.GetProjects()->GetCount(), 2);
    }
    EXPECT_TRUE(managerGone);
    // The subproject was owned by the other application object, which the task deleted with
    // itself; the list that referred to it did not delete it a second time.
    EXPECT_NE(keptSubproject, nullptr);
}

TEST(ForeignCollections, SubprojectsOutliveTheListThatNamesThem) {
    CApplication owner;
    auto *project = new CProject;
    project->GetProjectName() = L"Sub";
    owner.GetProjects()->Add(project);
    {
        CProject master;
        master.GetSubprojects()->Add(project);
        EXPECT_EQ(master.GetSubprojects()->GetItem(std::wstring(L"Sub")), project);
        EXPECT_EQ(master.GetSubprojects()->GetItem(std::wstring(L"sub")), nullptr);
    }
    EXPECT_EQ(owner.GetProjects()->GetItem(std::wstring(L"Sub")), project);
    EXPECT_EQ(project->GetProjectName(), L"Sub");
}
