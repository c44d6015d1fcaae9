#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/Calendar.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Task.h"

using namespace FPM;

namespace {

// Monday 2009-03-02 at the given hour.
TTime apAt(int hour) { return civil::MakeTime(2009, 3, 2, hour, 0); }

// A calendar whose working days run from `from` to `to` o'clock in one shift.
CCalendar *apCalendar(CProject &project, int uid, const std::wstring &name, int from, int to) {
    auto *calendar = new CCalendar;
    calendar->SetUID(uid);
    calendar->GetName() = name;
    for (int i = 0; i < 7; ++i) {
        CWeekDay *day = calendar->GetWeekDays()->GetAt(i);
        if (!day->GetWorking())
            continue;
        day->SetShift(1, CShift::TimeOfDay(from), CShift::TimeOfDay(to));
        day->SetShift(2, 0, 0);
        day->SetShiftCount(1);
    }
    project.GetCalendars()->Add(calendar);
    return calendar;
}

CPeriodList apHours(std::initializer_list<std::pair<int, int>> hours) {
    CPeriodList out;
    for (const auto &[from, to] : hours)
        out += CPeriod(apAt(from), apAt(to), 0);
    return out;
}

}  // namespace

TEST(ForeignAssignmentPeriods, TaskAndResourceCalendarsCombine) {
    CProject project;
    apCalendar(project, 1, L"Standard", 8, 17);
    apCalendar(project, 2, L"Late", 10, 14);
    apCalendar(project, 3, L"Night", 20, 23);
    CCalendar *allDay = apCalendar(project, 4, L"Around the clock", 0, 24);
    for (int i = 0; i < 7; ++i) {
        CWeekDay *day = allDay->GetWeekDays()->GetAt(i);
        day->SetWorking(true);
        day->SetShift(1, CShift::TimeOfDay(0), CShift::TimeOfDay(24));
        day->SetShiftCount(1);
    }
    project.GetDefaultCalendar() = L"Standard";

    const struct {
        const char *what;
        int taskCalendar;
        int resourceCalendar;  // -1: the resource has none
        bool ignoresResourceCalendars;
        CPeriodList expected;
    } cases[] = {
        {"task without calendar", -1, 2, false, apHours({{10, 14}})},
        {"intersection", 1, 2, false, apHours({{10, 14}})},
        {"no overlap falls back to the task", 1, 3, false, apHours({{8, 17}})},
        {"ignoring resource calendars", 2, 1, true, apHours({{10, 14}})},
        {"same calendar", 2, 2, false, apHours({{10, 14}})},
        {"flat task calendar takes the resource's", 4, 3, false, apHours({{20, 23}})},
        {"flat resource calendar takes the task's", 3, 4, false, apHours({{20, 23}})},
        {"task calendar naming nothing", 99, 3, false, apHours({{20, 23}})},
        {"resource without calendar works on the task's", 2, -1, false, apHours({{10, 14}})},
    };
    for (const auto &c : cases) {
        auto owned = std::make_unique<CTask>();
        CTask *task = owned.get();
        task->SetUID(1);
        task->SetCalendarUID(c.taskCalendar);
        if (c.ignoresResourceCalendars)
            task->SetTaskFlags(CTask::IgnoresResourceCalendarsFlag);
        project.GetTasks()->Add(task);
        CResource resource;
        resource.GetName() = L"Ann";
        if (c.resourceCalendar >= 0)
            resource.SetCalendar(project.GetCalendars()->GetItem(c.resourceCalendar));
        CAssignment a;
        a.SetTask(task);
        a.SetResource(&resource);
        a.SetStart(apAt(0));
        a.SetFinish(apAt(24));
        a.CalculatePeriodLists();
        EXPECT_EQ(a.GetWorkingPeriods(), c.expected) << c.what;
        project.GetTasks()->GetVector().clear();
    }
}
