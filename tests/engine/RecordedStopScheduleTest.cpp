// Work done of a task in progress laid out up to the stop written down for it: it fills the
// working time between its actual start and the stop whatever its length, the work to do resumes
// at the stop, and a gap after the work done (a delay of the work to do) stays with the work to do.
// Standard calendar: weekdays 09:00-13:00 and 14:00-18:00; Monday 4 March 2024.

#include "ScheduleFixture.h"

#include "model/IAssignment.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kvt::test;

namespace {

TimePhasePtr chunk(const ITask &task, ETimePhaseType type, double hours) {
    auto phase = std::make_shared<TimePhase>();
    phase->assignmentId = task.GetID();
    phase->timeType = type;
    phase->duration = Duration(std::int64_t(hours * H));
    phase->load = phase->duration.value();
    return phase;
}

}  // namespace

TEST(RecordedStop, WorkDoneFillsTheTimeUpToTheStopAndAGapAfterItDelaysTheWorkToDo) {
    struct Case {
        const char *name;
        bool gap;          // 8 h without work between the work done and the work to do
        const char *stop;  // written down; null: none
        const char *progress;
        const char *finish;
    };
    for (const Case &c : {
             Case{"as the calendar lays it", false, nullptr, "2024-03-05 18:00", "2024-03-07 18:00"},
             Case{"stretched to the stop", false, "2024-03-06 18:00", "2024-03-06 18:00", "2024-03-08 18:00"},
             Case{"squeezed into a day", false, "2024-03-04 18:00", "2024-03-04 18:00", "2024-03-06 18:00"},
             Case{"gap as the calendar lays it", true, nullptr, "2024-03-05 18:00", "2024-03-08 18:00"},
             Case{"gap after the stop", true, "2024-03-06 18:00", "2024-03-06 18:00", "2024-03-11 18:00"},
         }) {
        SCOPED_TRACE(c.name);
        ScheduleFixture f;
        CTask *task = f.task(16, "2024-03-04 09:00");
        TimePhases &phases = task->GetAssignments().first()->GetTimePhases();
        if (c.gap)
            phases.insert(phases.begin(), chunk(*task, ETimePhaseType::Gap, 8));
        phases.insert(phases.begin(), chunk(*task, ETimePhaseType::ActualWork, 16));
        task->setActualStart(at("2024-03-04 09:00"));
        if (c.stop)
            task->setActualStop(at(c.stop));
        f.schedule();
        EXPECT_EQ(task->GetStart(), at("2024-03-04 09:00"));
        EXPECT_EQ(task->GetProgressDate(), at(c.progress));
        EXPECT_EQ(task->GetFinish(), at(c.finish));
        EXPECT_EQ(task->GetPercentComplete(), 50);
    }
}
