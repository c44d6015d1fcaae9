// CTask against a recording engine: defaults, edit rules, hierarchy, caches and notifications.

#include "TaskFakes.h"

#include "model/TaskSegments.h"
#include "storage/GlobalConfig.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for every test, so each one starts with its own engine and an
// empty call list.
class TaskTest : public ::testing::Test {
protected:
    CRecordingEngine engine;
};

// Runs an edit that must be refused with `message` and checks that the engine saw no edit.
template <class Edit>
void expectRefused(CRecordingEngine &engine, Edit edit, const std::string &message) {
    // Earlier calls are wiped here, so a test must check them before it gets to this helper. On a
    // correct refusal the list is empty afterwards too, and the next comparison sees only the
    // calls made since.
    engine.calls.clear();
    try {
        edit();
        ADD_FAILURE() << "not refused: " << message;
    } catch (const std::logic_error &error) {
        // Only logic errors are caught; an exception of another kind leaves the helper and fails
        // the test. Because the message is a std::string, this compares the text and not pointers.
        EXPECT_EQ(error.what(), message);
    }
    EXPECT_TRUE(engine.calls.isEmpty()) << engine.calls.join(u';').toStdString();
}

bool taskTestSameRecord(const TaskRecord &a, const TaskRecord &b) {
    // A stored text is written back as it was read: NULL and '' differ.
    const auto same = [](const QString &x, const QString &y) { return x == y && x.isNull() == y.isNull(); };
    // The name is compared by value alone, while the other texts must also agree on being null. Qt
    // treats a null and an empty string as equal, so == by itself would let a lost NULL pass.
    return a.name == b.name && same(a.notes, b.notes) && same(a.hyperlink, b.hyperlink) &&
           same(a.hyperlinkAddress, b.hyperlinkAddress) && same(a.hyperlinkSubAddress, b.hyperlinkSubAddress) &&
           same(a.externalPath, b.externalPath) &&
           a.constraintDate == b.constraintDate && a.actualStart == b.actualStart && a.actualFinish == b.actualFinish &&
           a.fixedCost == b.fixedCost && a.plannedOvertimeWork == b.plannedOvertimeWork && a.id == b.id &&
           a.number == b.number && a.parentId == b.parentId && a.calendarId == b.calendarId &&
           a.externalId == b.externalId && a.taskType == b.taskType && a.constraintType == b.constraintType &&
           a.priority == b.priority && a.fixedCostAccrual == b.fixedCostAccrual &&
           a.durationDisplayType == b.durationDisplayType && a.estimated == b.estimated &&
           a.milestone == b.milestone && a.expanded == b.expanded && a.rollup == b.rollup &&
           a.ignoreResourceCalendars == b.ignoreResourceCalendars;
}

// A new task has no ID yet but already has a parent ID of 1. The accrual is the one default here
// that is taken from the global configuration, so it is checked again under another setting.
TEST_F(TaskTest, NewTaskTakesTheDefaultsAndTheConfiguredAccrual) {
    CTask fresh(nullptr, &engine, 7);
    EXPECT_EQ(fresh.GetNumber(), 7);
    EXPECT_FALSE(isValid(fresh.GetID()));
    EXPECT_EQ(fresh.GetParentID(), DBOID(1));
    EXPECT_EQ(fresh.GetTaskType(), ETaskType::FixedUnits);
    EXPECT_EQ(fresh.GetConstraintType(), ETaskConstraintType::StartNoEarlierThan);
    EXPECT_EQ(fresh.GetPriority(), 500);
    EXPECT_TRUE(fresh.IsExpanded());
    EXPECT_FALSE(fresh.IsRollup());
    EXPECT_FALSE(fresh.IsMilestone());
    EXPECT_EQ(fresh.GetDurationFormat(), DurationType(EDurationType::Day));
    EXPECT_FALSE(isValid(fresh.GetCalendarID()));
    EXPECT_EQ(fresh.GetFixedCostAccrual(), EAccrueAtType::Prorated);
    EXPECT_TRUE(fresh.IsVisible());
    EXPECT_EQ(fresh.GetPercentComplete(), 0);

    // The configuration is one object for the whole process. The test therefore sets the property
    // to 3 at the end; left at 1, it would change the accrual of tasks created by later tests.
    CGlobalConfig::instance().SetProperty(QStringLiteral("@fixed_costs_accrual"), 1);
    EXPECT_EQ(CTask(nullptr, &engine, 8).GetFixedCostAccrual(), EAccrueAtType::Start);
    CGlobalConfig::instance().SetProperty(QStringLiteral("@fixed_costs_accrual"), 3);
}

TEST_F(TaskTest, LoadedTaskReadsItsRecordAndLeavesItsContainerWhenDestroyed) {
    TaskRecord record;
    record.id = DBOID(12);
    record.number = 4;
    record.name = QStringLiteral("Pour foundation");
    record.taskType = ETaskType::FixedWork;
    record.constraintDate = utc(2024, 3, 4, 8);
    record.fixedCost = 250.5;
    record.externalPath = QStringLiteral("/plans/other.kvt");
    record.ignoreResourceCalendars = true;
    record.parentId = DBOID(3);
    // The task is created with new because the test deletes it while the container is still alive,
    // to see that the container's lookup no longer finds it.
    auto *task = new CTask(&engine.container, &engine, record);
    engine.container.add(task);
    EXPECT_EQ(task->GetName(), QStringLiteral("Pour foundation"));
    EXPECT_TRUE(task->IsEffortDriven());
    EXPECT_EQ(task->GetConstraintDate(), utc(2024, 3, 4, 8));
    EXPECT_EQ(task->GetFixedCost(), 250.5);
    // Being external follows from the path having text; no flag is stored for it in the record.
    EXPECT_TRUE(task->IsExternal());
    EXPECT_TRUE(task->IsIgnoreResourceCalendar());
    EXPECT_EQ(task->GetParentID(), DBOID(3));
    // A cost of -1.0 stands for not yet calculated, which keeps it apart from a real cost of zero.
    EXPECT_EQ(task->GetActualRegularCost(), -1.0);  // never scheduled
    EXPECT_EQ(engine.container.findById(DBOID(12)), task);
    delete task;
    EXPECT_EQ(engine.container.findById(DBOID(12)), nullptr);
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST_F(TaskTest, StoredRecordGivesBackWhatWasLoadedAndEdited) {
    TaskRecord record;
    record.id = DBOID(5);
    record.number = 2;
    record.name = QStringLiteral("Frame walls");
    record.hyperlink = QStringLiteral("Drawings");
    record.hyperlinkAddress = QStringLiteral("https://example.org/walls");
    record.actualStart = utc(2024, 3, 4, 8);
    record.plannedOvertimeWork = Duration(3600);
    record.calendarId = DBOID(7);
    record.externalId = DBOID(9);
    record.constraintType = ETaskConstraintType::MustStartOn;
    record.priority = 800;
    record.fixedCostAccrual = EAccrueAtType::End;
    record.durationDisplayType = DurationType(EDurationType::Hour);
    record.estimated = false;
    record.milestone = true;
    record.expanded = false;
    record.rollup = true;
    CTask task(nullptr, &engine, record);
    EXPECT_EQ(task.storedRecord().hyperlink, record.hyperlink);
    EXPECT_TRUE(task.storedRecord().notes.isEmpty());

    // The rarely set texts: setting one, emptying all, and a stored '' against NULL.
    record.hyperlinkSubAddress = QStringLiteral("");
    // The first task was built before the record got its empty sub-address, so only this second
    // one carries it. That is also why the sub-address goes back to null further down, before the
    // record is compared with the first task again.
    CTask loaded(nullptr, &engine, record);
    EXPECT_TRUE(taskTestSameRecord(loaded.storedRecord(), record));
    task.setNotes(QStringLiteral("Check the anchors"));
    task.setHyperlink(QString());
    task.setHyperlinkAddress(QStringLiteral(""));
    record.notes = QStringLiteral("Check the anchors");
    record.hyperlink = QString();
    record.hyperlinkAddress = QStringLiteral("");
    record.hyperlinkSubAddress = QString();
    EXPECT_TRUE(taskTestSameRecord(task.storedRecord(), record));
    // This removes the last text that still had content. The address was set to an empty, non-null
    // string before, and it must keep that difference even when no text is left to hold.
    task.setNotes(QString());
    EXPECT_TRUE(task.GetNotes().isNull());
    EXPECT_FALSE(task.GetHyperlinkAddress().isNull());  // kept as '' once the block is gone
    EXPECT_TRUE(task.GetExternalPath().isNull());
    // An empty path is stored as such and differs from null, yet it does not make the task
    // external: that test looks at the content, not at nullness.
    task.setExternalPath(QStringLiteral(""));
    EXPECT_FALSE(task.GetExternalPath().isNull());
    EXPECT_FALSE(task.IsExternal());

    CTask copy(nullptr, &engine, 3);
    // The copy takes the empty path as it is, non-null. Changing the source afterwards must not
    // reach the copy, which would happen if both used the same block of texts.
    copy.CopyStoredAttributes(task);
    EXPECT_FALSE(copy.GetExternalPath().isNull());
    task.setExternalPath(QStringLiteral("/plans/other.kvt"));
    EXPECT_TRUE(copy.GetExternalPath().isEmpty());  // the copy's texts are its own
}

TEST_F(TaskTest, SummaryTaskRefusesTypeDateDurationAndMilestoneEditsBeforeAnyEngineCall) {
    // The child added next makes this a summary task. Without it there would be no reason to
    // refuse the edits below.
    CTask *summary = engine.addTask(2, 1);
    engine.addTask(3, 2, 2);
    expectRefused(engine, [&] { summary->SetTaskType(ETaskType::FixedWork); },
                  "You can not edit task type of parent task");
    expectRefused(engine, [&] { summary->SetStart(utc(2024, 1, 2, 8)); }, "You can not edit start date of parent task");
    expectRefused(engine, [&] { summary->SetFinish(utc(2024, 1, 2, 8)); }, "You can not edit finish date of parent task");
    expectRefused(engine, [&] { summary->SetDuration(Duration(3600), false); },
                  "You can not edit duration of parent task");
    expectRefused(engine, [&] { summary->SetMilestone(true); }, "You can not edit milestone flag of parent task");
    EXPECT_NO_THROW(summary->SetMilestone(false));  // unchanged: checked before the summary rule
    EXPECT_TRUE(engine.calls.isEmpty());
}

// The links used here run from task 2 to task 3. What counts is the progress of the successor,
// whichever end the edit is made from.
TEST_F(TaskTest, ProgressGuardsRefuseLinkEditsBeforeAnyEngineCall) {
    CTask *task = engine.addTask(2, 1);
    CTask *other = engine.addTask(3, 2);
    const std::vector<TaskLink> links{TaskLink(DBOID(2), DBOID(3))};

    task->AddPredecessors(links);  // 0 %: accepted
    // The lower-case setter writes the value straight into the task and leaves no engine call. One
    // percent is already enough for the guard to act.
    other->setPercentComplete(1);
    task->AddSuccessors({TaskLink(DBOID(2), DBOID(99))});  // unknown successor: no guard
    EXPECT_EQ(engine.calls, QStringList({"addTaskPredecessors 2", "addTaskSuccessors 2"}));

    // This task is still at 0 %. The edit is refused because task 3, the successor in the link,
    // has progress.
    expectRefused(engine, [&] { task->AddSuccessors(links); },
                  "This action will no take effect, because task already has actual work");
    expectRefused(engine, [&] { other->AddPredecessors(links); },
                  "This action will no take effect, because task already has actual work");
    other->RemoveAllPredecessors();  // progress but no predecessors: accepted
    EXPECT_EQ(engine.calls, QStringList({"deletePredecessorLinks 3"}));
    // From here task 3 has both progress and a predecessor. The removal that was accepted a moment
    // ago is now refused.
    engine.addPredecessor(3, 2);
    expectRefused(engine, [&] { other->RemovePredecessor(DBOID(2)); },
                  "You can't remove predecessor(s), because task already has actual work");
    expectRefused(engine, [&] { other->RemoveAllPredecessors(); },
                  "You can't remove predecessor(s), because task already has actual work");
}

TEST_F(TaskTest, StartAndConstraintDropSecondsFinishKeepsThem) {
    CTask *task = engine.addTask(2, 1);
    // These setters fix the dates that the edits are compared with. The recorded edits do not
    // change them, so the first start and finish still count as unchanged at the end of the test.
    task->setStart(utc(2024, 1, 2, 8));
    task->setFinish(utc(2024, 1, 2, 17));
    // Seconds and milliseconds are both cut, not rounded: 10:15:42.500 reaches the engine as
    // 10:15:00. The finish further down keeps its 42 seconds.
    task->SetStart(QDateTime(QDate(2024, 1, 3), QTime(10, 15, 42, 500), Qt::UTC));
    task->SetConstraintDate(utc(2024, 1, 3, 10, 15, 42));
    EXPECT_TRUE(task->SetFinish(utc(2024, 1, 4, 16, 30, 42)));
    EXPECT_FALSE(task->SetFinish(utc(2024, 1, 2, 17)));  // unchanged
    task->SetStart(utc(2024, 1, 2, 8));                   // unchanged
    EXPECT_EQ(engine.calls, QStringList({"editTaskStartDate 2 2024-01-03T10:15:00Z",
                                         "editTaskConstraintDate 2 2024-01-03T10:15:00Z",
                                         "editTaskFinishDate 2 2024-01-04T16:30:42Z"}));
}

// The tasks form the chain 1, 2, 3 from the project summary down. A link on task 2 blocks its
// child, whereas one on task 1 must not, or a single link there would freeze the dates of the
// whole project.
TEST_F(TaskTest, PredecessorsOfAnAncestorBlockDateEditsButThoseOfTheProjectSummaryDoNot) {
    engine.addTask(1, 0, 0);
    engine.addTask(2, 1, 1);
    CTask *child = engine.addTask(3, 2, 2);
    engine.addPredecessor(1, 9);  // links of the project summary task do not count
    EXPECT_FALSE(child->HasPredecessorsInHierarchy());
    child->SetStart(utc(2024, 1, 3, 8));
    EXPECT_EQ(engine.calls.size(), 1);

    engine.addPredecessor(2, 9);
    engine.calls.clear();
    EXPECT_TRUE(child->HasPredecessorsInHierarchy());
    // Blocked edits are dropped without an exception, unlike those on a summary task. SetFinish
    // still returns true, so its result does not tell whether the engine was called.
    child->SetStart(utc(2024, 1, 4, 8));
    child->SetConstraintDate(utc(2024, 1, 4, 8));
    EXPECT_TRUE(child->SetFinish(utc(2024, 1, 5, 8)));
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST_F(TaskTest, MilestoneFollowsZeroDurationAndZeroDurationFollowsMilestone) {
    CTask *task = engine.addTask(2, 1);
    task->setDuration(Duration(3600));
    // The flag goes to the engine before the duration, and the same order holds when a non-zero
    // duration clears the flag again.
    task->SetDuration(Duration(0), false);
    EXPECT_EQ(engine.calls, QStringList({"setTaskMilestone 2 1", "editTaskDuration 2 0"}));
    EXPECT_TRUE(task->IsMilestone());

    engine.calls.clear();
    task->SetDuration(Duration(7200), false);
    EXPECT_EQ(engine.calls, QStringList({"setTaskMilestone 2 0", "editTaskDuration 2 7200"}));

    // A duration that still shows after the flag was set is cleared, without calling back into
    // the milestone rule.
    engine.calls.clear();
    // Now the engine records edits without applying them to the task, which still shows 7200
    // seconds after the flag was set. That forces the second step, in which the milestone rule
    // clears the duration itself.
    engine.bindEdits = false;
    task->SetMilestone(true);
    EXPECT_EQ(engine.calls, QStringList({"setTaskMilestone 2 1", "editTaskDuration 2 0"}));
    // The flag is put back by hand so that the zero duration triggers the milestone rule again.
    // Three calls follow: the flag, the clearing done by the milestone rule as the old duration
    // still shows, and then the edit that was asked for.
    task->setMilestone(false);
    engine.calls.clear();
    task->SetDuration(Duration(0), false);
    EXPECT_EQ(engine.calls, QStringList({"setTaskMilestone 2 1", "editTaskDuration 2 0", "editTaskDuration 2 0"}));
}

// The outline number is built from positions among siblings, not from IDs. Task 6 is the third
// child of task 3, which is the second child of the project summary, hence 2.3; the project
// summary's own 0 is not part of it.
TEST_F(TaskTest, OutlineNumbersAndLevels) {
    CTask *root = engine.addTask(1, 0, 0);
    engine.addTask(2, 1);
    CTask *second = engine.addTask(3, 2);
    engine.addTask(4, 3, 3);
    engine.addTask(5, 4, 3);
    CTask *third = engine.addTask(6, 5, 3);
    EXPECT_EQ(root->GetOutlineNumber(), QStringLiteral("0"));
    EXPECT_EQ(engine.task(2)->GetOutlineNumber(), QStringLiteral("1"));
    EXPECT_EQ(second->GetOutlineNumber(), QStringLiteral("2"));
    EXPECT_EQ(third->GetOutlineNumber(), QStringLiteral("2.3"));
    EXPECT_EQ(root->GetOutlineLevel(), 0);
    EXPECT_EQ(third->GetOutlineLevel(), 2);
}

TEST_F(TaskTest, CyclicParentsInCorruptDataEndTheWalks) {
    // Tasks 2 and 3 name each other as parent, so a walk upwards never meets a root. A walk
    // without a stop for this would show up as a hanging test, not as a failed comparison.
    engine.addTask(2, 1, 3);
    CTask *task = engine.addTask(3, 2, 2);
    EXPECT_EQ(task->GetOutlineLevel(), 2);
    EXPECT_FALSE(task->HasPredecessorsInHierarchy());
    EXPECT_FALSE(task->GetOutlineNumber().isEmpty());
}

TEST_F(TaskTest, WorkIsCachedUntilReset) {
    // Only the work resource counts towards work. The material and the assignment without a
    // resource get durations too, so that including either by mistake would change the sums.
    CTestResource worker(5, EResourceType::Work), material(6, EResourceType::Material);
    CTestAssignment a(1, &worker, 50.0), b(2, &material), placeholder(3, nullptr);
    a.actual = Duration(3601);      // x 50 % -> 1800 (truncated)
    a.remaining = Duration(7200);   // -> 3600
    a.actualOvertime = Duration(600);
    b.actual = Duration(1000);      // material: no work
    placeholder.actual = Duration(1000);
    CTask *task = engine.addTask(2, 1);
    engine.assignments[2] = {&a, &b, &placeholder};

    EXPECT_EQ(task->GetActualWork(), Duration(1800));
    EXPECT_EQ(task->GetRemainingWork(), Duration(3600));
    // Regular work is 1800 + 3600 = 5400, and the total adds the 600 seconds of overtime, which
    // the units do not scale. The longest assignment duration ignores units as well: 3601 + 7200 =
    // 10801.
    EXPECT_EQ(task->GetRegularWork(), Duration(5400));
    EXPECT_EQ(task->GetWork(), Duration(6000));
    EXPECT_EQ(task->GetMaxAssignmentDuration(), Duration(10801));
    // The read counter shows that the second answer came from the cache. The value alone could
    // not, if the assignment had been read again with the same result.
    const int reads = a.reads;
    a.actual = Duration(0);
    EXPECT_EQ(task->GetActualWork(), Duration(1800));
    EXPECT_EQ(a.reads, reads);
    task->ResetCachedValues();
    EXPECT_EQ(task->GetActualWork(), Duration(0));
    // With the actual work gone, 3600 remaining and 600 overtime are left.
    EXPECT_EQ(task->GetWork(), Duration(4200));
}

TEST_F(TaskTest, CostsAreAskedOnceAfterSchedulingAndAgainAfterReset) {
    CTask *task = engine.addTask(2, 1);
    EXPECT_EQ(task->GetCost(), -2.0);  // -1.0 + -1.0 before the first pass
    EXPECT_TRUE(engine.calls.isEmpty());
    // Until the task has dates, the costs stay at their markers and the engine is not asked. Start
    // and late finish are set here to make it count as scheduled.
    task->setStart(utc(2024, 1, 2, 8));
    task->setLateFinish(utc(2024, 1, 2, 17));
    EXPECT_EQ(task->GetCost(), 35.0);
    EXPECT_EQ(task->GetCost(), 35.0);
    EXPECT_EQ(engine.calls, QStringList({"getTaskCost", "getTaskOvertimeCost"}));
    // A reset drops the cached costs, so the next two getters lead to two further engine calls,
    // four in all.
    task->ResetCachedValues();
    EXPECT_EQ(task->GetActualRegularCost(), 10.0);
    EXPECT_EQ(task->GetRegularCost(), 30.0);
    EXPECT_EQ(engine.calls.size(), 4);
}

TEST_F(TaskTest, SummaryCostsAndWorkAddTheChildren) {
    CTask *summary = engine.addTask(2, 1);
    CTask *child = engine.addTask(3, 2, 2);
    for (CTask *t : {summary, child}) {
        t->setStart(utc(2024, 1, 2, 8));
        t->setLateFinish(utc(2024, 1, 2, 17));
    }
    // The engine gives both tasks a regular cost of 30, so the summary shows its own 30 plus the
    // child's 30, while the child shows just its own.
    EXPECT_EQ(summary->GetRegularCostWithChildren(), 60.0);
    EXPECT_EQ(child->GetRegularCostWithChildren(), 30.0);
    CTestResource worker(5, EResourceType::Work);
    CTestAssignment a(1, &worker);
    a.actual = Duration(100);
    engine.assignments[3] = {&a};
    // The summary has no assignment of its own; all 100 seconds come from the child.
    EXPECT_EQ(summary->GetActualWork(), Duration(100));
}

TEST_F(TaskTest, DurationsWithoutPhasesAreAllRemaining) {
    CTask *task = engine.addTask(2, 1);
    task->setDuration(Duration(7200));
    EXPECT_EQ(task->GetActualDuration(), Duration(0));
    EXPECT_EQ(task->GetRemainingDuration(), Duration(7200));
    // The phase sums serve as a ratio applied to the task's duration: one third of 7200 is 2400
    // actual, and the other 4800 remain. The sums themselves need not match the duration.
    task->setTotalPhaseDuration(Duration(3));
    task->setActualPhaseDuration(Duration(1));
    EXPECT_EQ(task->GetActualDuration(), Duration(2400));
    EXPECT_EQ(task->GetRemainingDuration(), Duration(4800));
    // The duration is still 7200 at this point, but a milestone has nothing remaining whatever it
    // says.
    task->setMilestone(true);
    EXPECT_EQ(task->GetRemainingDuration(), Duration(0));
}

TEST_F(TaskTest, EffectiveCalendarOwnThenSingleResourceThenProject) {
    CFakeCalendar own(4, true), resourceCalendar(5, true), projectCalendar(6, true);
    engine.project.calendars.insert(4, &own);
    engine.project.projectCalendar = &projectCalendar;
    CTestResource worker(5, EResourceType::Work, &resourceCalendar);
    CTestAssignment a(1, &worker), placeholder(2, nullptr);
    CTask *task = engine.addTask(2, 1);
    EXPECT_EQ(task->GetCalendar(), &projectCalendar);
    // An assignment without a resource does not count: the task is still unassigned and falls back
    // to the project calendar. The calendar is asked for again after each change below with no
    // reset between, so the answer must not come from a stale cache.
    engine.assignments[2] = {&placeholder};
    EXPECT_TRUE(task->IsUnassigned());
    EXPECT_EQ(task->GetCalendar(), &projectCalendar);
    engine.assignments[2] = {&a};
    EXPECT_TRUE(task->HasSingleAssignment());
    EXPECT_TRUE(task->IsResourceAssigned(DBOID(5)));
    EXPECT_EQ(task->GetCalendar(), &resourceCalendar);
    task->setCalendarID(DBOID(4));
    EXPECT_EQ(task->GetCalendar(), &own);
}

TEST_F(TaskTest, AssignmentEditsCapUnitsAndReplacingAMissingResourceIsRefused) {
    CTask *task = engine.addTask(2, 1);
    CTestResource lead(5, EResourceType::Work), sand(6, EResourceType::Material);
    // The engine must know both resources, because the cap depends on the resource type.
    engine.resources = {{5, &lead}, {6, &sand}};
    EXPECT_EQ(task->AssignResource(DBOID(5), QStringLiteral("lead"), 2500.0), DBOID(99));
    // A work resource's percentage is capped at 1000; a material's quantity x 100 is not one.
    task->AssignResource(DBOID(6), QString(), 2500.0);
    // A material has a much higher ceiling: 2500 passes unchanged, but 1e9 is cut to 4e+06.
    task->AssignResource(DBOID(6), QString(), 1e9);
    EXPECT_EQ(engine.calls, QStringList({"assignResourceWithUnits 2 5 lead 1000", "assignResourceWithUnits 2 6  2500",
                                         "assignResourceWithUnits 2 6  4e+06"}));
    expectRefused(engine, [&] { task->ReplaceResource(DBOID(7), DBOID(8)); }, "Can`t find assignment");
    CTestResource worker(7, EResourceType::Work);
    CTestAssignment a(11, &worker);
    engine.assignments[2] = {&a};
    // The resource is exchanged on the existing assignment 11, without unassigning and assigning
    // anew. The results 98 and 99 are what the recording engine hands back, passed through by the
    // task.
    EXPECT_EQ(task->ReplaceResource(DBOID(7), DBOID(8)), DBOID(98));
    EXPECT_EQ(engine.calls, QStringList({"assignResource 11 8"}));
}

TEST_F(TaskTest, ReparentingMovesTheParentsAssignmentsAroundTheEdit) {
    engine.addTask(2, 1);
    engine.addTask(3, 2);
    CTask *task = engine.addTask(4, 3, 2);
    CTestResource worker(5, EResourceType::Work);
    CTestAssignment real(1, &worker, 50.0), placeholder(2, nullptr);
    real.notes = QStringLiteral("n");
    engine.assignments[2] = {&real, &placeholder};
    // Both the old and the new parent are cleared before the parent changes. Afterwards the old
    // parent gets its real assignment back with notes and units; the one without a resource is not
    // restored.
    task->SetParent(DBOID(3));
    EXPECT_EQ(engine.calls, QStringList({"unassignResources 2", "unassignResources 3", "editTaskParent 4 3",
                                         "assignResourceWithUnits 2 5 n 50"}));
}

TEST_F(TaskTest, SmallEditsAndNotifications) {
    CTask *task = engine.addTask(2, 1);
    task->setStart(utc(2024, 1, 2, 8));
    task->setFinish(utc(2024, 1, 4, 17));
    QSignalSpy visible(&engine, &CRecordingEngine::onTaskVisibleChanged);
    QSignalSpy expanded(&engine, &CRecordingEngine::onTaskExpandedCollapsed);
    QSignalSpy rolled(&engine, &CRecordingEngine::onTaskRolledUp);
    // A new task is already visible, so the first call changes nothing and must not signal. Only
    // the second one is counted.
    task->SetVisible(true);
    task->SetVisible(false);
    EXPECT_EQ(visible.count(), 1);
    EXPECT_FALSE(task->IsVisible());
    task->SetRollupFlag(true);
    EXPECT_TRUE(task->IsRollup());
    EXPECT_EQ(rolled.count(), 1);

    EXPECT_FALSE(task->SetActualStart(QDateTime()));  // unchanged
    // A split date before the finish is accepted, even one ahead of the start, but the finish
    // itself is not. Neither call shows up in the engine's list checked below.
    EXPECT_TRUE(task->SplitTask(utc(2024, 1, 1, 8), DurationType(EDurationType::Day)));
    EXPECT_FALSE(task->SplitTask(utc(2024, 1, 4, 17), DurationType(EDurationType::Day)));
    task->SetPercentComplete(0);
    task->SetPercentComplete(40);
    EXPECT_EQ(task->GetPercentComplete(), 40);
    EXPECT_EQ(engine.calls, QStringList({"editTaskPercentComplete 2 40"}));

    // Collapsing collapses the expanded summary children only.
    engine.calls.clear();
    // Task 3 has a child of its own and is expanded, so it is collapsed along with its parent.
    // Task 5 is a leaf and gets no call.
    engine.addTask(3, 2, 2);
    engine.addTask(4, 3, 3);
    engine.addTask(5, 4, 2);
    task->SetExpandedFlag(false);
    EXPECT_FALSE(task->IsExpanded());
    EXPECT_EQ(engine.calls, QStringList({"setTaskExpanded 3 0"}));
    // ASSERT stops the test here if no signal came, since reading the first entry of an empty spy
    // would be out of range. The second signal argument is the new expanded state.
    ASSERT_EQ(expanded.count(), 1);
    EXPECT_EQ(expanded.at(0).at(1).toBool(), false);
}

TEST_F(TaskTest, EqualityComparesAttributesAndResultsNotIdentity) {
    CTask *a = engine.addTask(2, 1);
    CTask *b = engine.addTask(3, 2);
    EXPECT_TRUE(a->IsEqual(b));
    b->setMilestone(true);  // not compared
    b->setExternalPath(QStringLiteral("x"));
    EXPECT_TRUE(a->IsEqual(b));
    b->setStart(utc(2024, 1, 2, 8));
    EXPECT_FALSE(a->IsEqual(b));
    // The copy brings the stored attributes but not the start, which is a scheduling result, so
    // that is set separately. The copy also leaves the ID alone: it stays 2 although the source
    // has 3.
    a->CopyStoredAttributes(*b);
    a->setStart(b->GetStart());
    EXPECT_TRUE(a->IsEqual(b));
    EXPECT_EQ(a->GetID(), DBOID(2));
    EXPECT_EQ(a->GetNumber(), 2);
    // A task of another class is never equal, even when it could be asked for the same values.
    CFakeTask fake(nullptr, 9, 9);
    EXPECT_FALSE(a->IsEqual(&fake));
}

TEST_F(TaskTest, UpdateAfterSchedulingRebuildsSegmentsSumsAndProgress) {
    CTask *task = engine.addTask(2, 1);
    task->setStart(utc(2024, 1, 8, 8));
    task->setFinish(utc(2024, 1, 8, 17));
    CTestResource worker(5, EResourceType::Work), other(6, EResourceType::Work);
    // Units of 50 make load and duration differ: 7 hours are 25200 seconds, and the load is 25200
    // x 100 / 50 = 50400. Both percentages are still 4 of 7 hours, 57.14 rounded to 57.
    CTestAssignment a(1, &worker, 50.0), b(2, &other, 50.0);
    using Span = QPair<QDateTime, QDateTime>;
    a.addPhase(ETimePhaseType::ActualWork, {Span(utc(2024, 1, 8, 8), utc(2024, 1, 8, 12))});
    a.addPhase(ETimePhaseType::Gap, {Span(utc(2024, 1, 8, 12), utc(2024, 1, 8, 14))});
    a.addPhase(ETimePhaseType::RemainingWork, {Span(utc(2024, 1, 8, 14), utc(2024, 1, 8, 17))});
    engine.assignments[2] = {&a};
    task->UpdateAfterScheduling();

    const DateTimeRanges split = {{utc(2024, 1, 8, 8), utc(2024, 1, 8, 12)}, {utc(2024, 1, 8, 14), utc(2024, 1, 8, 17)}};
    EXPECT_EQ(task->GetChunks(), split);  // no calendar: the gap stays
    EXPECT_EQ(task->GetWorkIntervals(), split);
    EXPECT_EQ(task->GetDuration(), Duration(7 * 3600));
    EXPECT_EQ(task->GetTotalDuration(), Duration(7 * 3600));  // gaps left out
    EXPECT_EQ(task->GetActualDuration(), Duration(4 * 3600));
    EXPECT_EQ(task->GetPercentComplete(), 57);
    EXPECT_EQ(task->GetTotalLoad(), 50400);
    EXPECT_EQ(task->GetPercentWorkComplete(), 57);
    EXPECT_EQ(task->GetProgressDate(), utc(2024, 1, 8, 12));
    EXPECT_FALSE(task->IsMilestone());

    // A second assignment with the same phase pattern is aligned; one phase longer is not.
    b.addPhase(ETimePhaseType::ActualWork, {Span(utc(2024, 1, 8, 8), utc(2024, 1, 8, 12))});
    b.addPhase(ETimePhaseType::Gap, {Span(utc(2024, 1, 8, 12), utc(2024, 1, 8, 14))});
    b.addPhase(ETimePhaseType::RemainingWork, {Span(utc(2024, 1, 8, 14), utc(2024, 1, 8, 17))});
    // This is the first time alignment is asked for, so the answer is worked out from both
    // assignments and then cached. The change of one duration below is seen only after the reset.
    engine.assignments[2] = {&a, &b};
    EXPECT_TRUE(task->HasAlignedAssignments());
    b.phases.back()->duration = Duration(1);
    EXPECT_TRUE(task->HasAlignedAssignments());  // cached
    task->ResetCachedValues();
    EXPECT_FALSE(task->HasAlignedAssignments());
}

// One assignment with one phase: whatever shortcut the update takes, the segments and intervals
// are what the general builders give, and a second update with the same layout changes nothing.
TEST_F(TaskTest, UpdateAfterSchedulingOfOnePhaseMatchesTheBuilders) {
    using Span = QPair<QDateTime, QDateTime>;
    // These layouts cover the cases where taking over a phase's intervals unchanged would go
    // wrong. The last pair shares 11:00-12:00: adding the lengths gives 3 + 4 = 7 hours, but the
    // union 09:00-15:00 has only 6.
    const QList<QList<Span>> layouts = {
        {Span(utc(2024, 1, 8, 9), utc(2024, 1, 8, 13))},                                  // one interval
        {Span(utc(2024, 1, 8, 9), utc(2024, 1, 8, 13)), Span(utc(2024, 1, 8, 14), utc(2024, 1, 8, 18))},
        {Span(utc(2024, 1, 8, 9), utc(2024, 1, 8, 13)), Span(utc(2024, 1, 8, 13), utc(2024, 1, 8, 18))},  // touching
        {Span(utc(2024, 1, 8, 9), utc(2024, 1, 8, 9))},                                   // no length
        {Span(utc(2024, 1, 8, 9), utc(2024, 1, 8, 9)), Span(utc(2024, 1, 8, 9), utc(2024, 1, 8, 12))},
        {Span(utc(2024, 1, 8, 9), utc(2024, 1, 8, 12)), Span(utc(2024, 1, 8, 11), utc(2024, 1, 8, 15))},  // overlapping
    };
    CTestResource worker(5, EResourceType::Work);
    for (qsizetype i = 0; i < layouts.size(); ++i) {
        SCOPED_TRACE(i);
        // Each layout gets a task with a new ID, so no lists or cached values carry over from the
        // previous round.
        CTask *task = engine.addTask(int(i) + 2, int(i) + 1);
        CTestAssignment a(int(i) + 1, &worker, 100.0);
        a.addPhase(ETimePhaseType::RemainingWork, layouts.at(i));
        engine.assignments[int(i) + 2] = {&a};
        // The views repeat by hand what the task should derive from its assignment: no calendar,
        // 100 units, and the phases as they are. The builders' results on them are the reference.
        const QList<AssignmentPhasesView> views = {{nullptr, taskPhaseViews(a), 100.0, true}};
        task->UpdateAfterScheduling();
        EXPECT_EQ(task->GetChunks(), buildTaskChunks(views));
        EXPECT_EQ(task->GetWorkIntervals(), buildTaskWorkIntervals(views));
        // The lists are kept by value before the second update, so that a change made by it would
        // show up in the comparison.
        const DateTimeRanges chunks = task->GetChunks(), intervals = task->GetWorkIntervals();
        task->UpdateAfterScheduling(views);
        EXPECT_EQ(task->GetChunks(), chunks);
        EXPECT_EQ(task->GetWorkIntervals(), intervals);
        std::int64_t seconds = 0;
        for (const DateTimeRange &interval : intervals)
            seconds += interval.first.secsTo(interval.second);
        EXPECT_EQ(task->GetDuration(), Duration(seconds));
        // The assignment is a local of this loop round, so the engine has to drop its pointer
        // before the object is destroyed.
        engine.assignments.remove(int(i) + 2);
    }
}

// None of the three tasks has an assignment, and start equals finish for each. Only the plain task
// becomes a milestone; the summary with a child and the project summary must not, even though
// their dates look the same.
TEST_F(TaskTest, UpdateAfterSchedulingWithoutWorkKeepsPercentagesAndMarksAMilestone) {
    CTask *task = engine.addTask(2, 1);
    CTask *summary = engine.addTask(3, 2);
    engine.addTask(4, 3, 3);
    CTask *root = engine.addTask(1, 0, 0);
    for (CTask *t : {task, summary, root}) {
        t->setStart(utc(2024, 1, 8, 8));
        t->setFinish(utc(2024, 1, 8, 8));
        t->setPercentComplete(40);
        t->UpdateAfterScheduling();
    }
    EXPECT_EQ(task->GetPercentComplete(), 40);  // zero denominator: the old value stays
    EXPECT_EQ(task->GetProgressDate(), utc(2024, 1, 8, 8));
    EXPECT_TRUE(task->IsMilestone());
    EXPECT_FALSE(summary->IsMilestone());
    EXPECT_FALSE(root->IsMilestone());
    EXPECT_TRUE(engine.calls.isEmpty());  // in memory only
}

}  // namespace
