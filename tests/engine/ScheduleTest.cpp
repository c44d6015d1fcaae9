// The scheduling pass on small networks on the Standard calendar (weekdays 09:00-13:00 and
// 14:00-18:00; 2024-01-08 is a Monday). Every expected value is worked out by hand in the comments.

#include "ScheduleFixture.h"

#include "engine/TaskGraph.h"
#include "model/TasksLinksCache.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace kvt::test;

namespace {

struct Expect {
    const ITask *task;
    const char *start, *finish;          // scheduled = early dates here (no levelling)
    const char *lateStart, *lateFinish;
    double totalSlackHours, freeSlackHours;
    bool critical;
};

// Late dates that land on a shift boundary may be given as either side of the non-working gap:
// equal means no working time between them.
void expectMoment(const ICalendar &cal, const QDateTime &actual, const char *expected, const char *what) {
    ASSERT_TRUE(actual.isValid()) << what;
    EXPECT_EQ(cal.workTimeBetween(actual, at(expected)), Duration(0))
        << what << ": " << actual.toString(Qt::ISODate).toStdString() << " vs " << expected;
}

void check(ScheduleFixture &f, const std::vector<Expect> &table) {
    const ICalendar &cal = f.standard();
    for (const Expect &e : table) {
        SCOPED_TRACE(e.task->GetName().toStdString());
        EXPECT_EQ(e.task->GetStart(), at(e.start));
        EXPECT_EQ(e.task->GetFinish(), at(e.finish));
        EXPECT_EQ(e.task->GetEarlyStart(), at(e.start));
        EXPECT_EQ(e.task->GetEarlyFinish(), at(e.finish));
        expectMoment(cal, e.task->GetLateStart(), e.lateStart, "late start");
        expectMoment(cal, e.task->GetLateFinish(), e.lateFinish, "late finish");
        EXPECT_EQ(e.task->GetTotalSlack(), Duration(std::int64_t(e.totalSlackHours * H)));
        EXPECT_EQ(e.task->GetFreeSlack(), Duration(std::int64_t(e.freeSlackHours * H)));
        EXPECT_EQ(e.task->IsCritical(), e.critical);
        // The engine's accessor answers with the same computed values.
        const DBOID id = e.task->GetID();
        EXPECT_EQ(f.engine->getTaskEarlyStart(id), e.task->GetEarlyStart());
        EXPECT_EQ(f.engine->getTaskEarlyFinish(id), e.task->GetEarlyFinish());
        EXPECT_EQ(f.engine->getTaskLateStart(id), e.task->GetLateStart());
        EXPECT_EQ(f.engine->getTaskLateFinish(id), e.task->GetLateFinish());
        EXPECT_EQ(f.engine->getTaskStartSlack(id), e.task->GetStartSlack());
        EXPECT_EQ(f.engine->getTaskFinishSlack(id), e.task->GetFinishSlack());
        EXPECT_EQ(f.engine->getTaskFreeSlack(id), e.task->GetFreeSlack());
        EXPECT_EQ(f.engine->getTaskTotalSlack(id), e.task->GetTotalSlack());
        EXPECT_EQ(f.engine->isTaskCritical(id), e.task->IsCritical());
    }
    EXPECT_THROW(f.engine->getTaskTotalSlack(DBOID(987654)), std::logic_error);
}

}  // namespace

TEST(SchedulingPass, FinishToStartNetworkWithParallelBranch) {
    ScheduleFixture f;
    CTask *a = f.task(8, "2024-01-08 09:00");
    CTask *b = f.task(16);
    CTask *c = f.task(4);
    CTask *d = f.task(4);
    b->setConstraintType(ETaskConstraintType::AsLateAsPossible);  // ignored: it has predecessors
    f.link(a, b);
    f.link(a, c);
    f.link(b, d);
    f.link(c, d);
    f.schedule();
    // A Mon 09-18. B, C start at A's finish snapped to Tue 09:00; B ends Wed 18:00, C Tue 13:00.
    // D starts after B (Thu 09:00; C's Tue 13:00 snaps to 14:00, earlier) and ends Thu 13:00.
    // Backward from the project finish Thu 13:00: D late Thu 09-13; B must finish by D's late
    // start (Thu 09:00 = Wed 18:00): late Tue 09:00-Wed 18:00; C late Wed 14:00-18:00, 12 h of
    // slack (Tue 13-18 is 4 h, Wed 8 h), and 12 h free slack up to D's early start.
    // A must finish before B's late start: no slack.
    check(f, {{a, "2024-01-08 09:00", "2024-01-08 18:00", "2024-01-08 09:00", "2024-01-08 18:00", 0, 0, true},
              {b, "2024-01-09 09:00", "2024-01-10 18:00", "2024-01-09 09:00", "2024-01-10 18:00", 0, 0, true},
              {c, "2024-01-09 09:00", "2024-01-09 13:00", "2024-01-10 14:00", "2024-01-10 18:00", 12, 12, false},
              {d, "2024-01-11 09:00", "2024-01-11 13:00", "2024-01-11 09:00", "2024-01-11 13:00", 0, 0, true}});
}

TEST(SchedulingPass, StartAndFinishLinksWithPositiveAndNegativeLag) {
    ScheduleFixture f;
    CTask *p = f.task(16, "2024-01-08 09:00");
    CTask *q = f.task(8);
    CTask *r = f.task(8);
    CTask *s = f.task(4);
    f.link(p, q, TaskLink::StartToStart, 2);     // Q starts >= P start + 2 h
    f.link(p, r, TaskLink::FinishToFinish, -2);  // R finishes >= P finish - 2 h
    f.link(q, s, TaskLink::StartToFinish, 8);    // S finishes >= Q start + 8 h
    f.schedule();
    // P Mon 09:00-Tue 18:00. Q from Mon 11:00, 8 h: Mon 11-13, 14-18, Tue 09-11.
    // R: finish bound Tue 18:00 - 2 h = Tue 16:00, 8 h back: Mon 16:00.
    // S: finish bound Mon 11:00 + 8 h = Tue 11:00, 4 h back: Mon 16:00.
    // Backward from the project finish Tue 18:00:
    //  S late Tue 14-18: 6 h total slack (Mon 16-18 2 h, Tue 09-13 4 h), free = total.
    //  Q late start <= S late finish - 8 h = Tue 09:00, so late Tue 09-18: 6 h total slack; free
    //   slack: S's early finish Tue 11:00 - 8 h = Mon 11:00 = Q's early start, so 0.
    //  R late Tue 09-18 (project finish): 2 h slack, free = total.
    //  P: late start <= Q late start - 2 h = Mon 16:00, late finish <= R late finish + 2 h, and
    //   the project finish Tue 18:00: late Mon 09:00-Tue 18:00, critical.
    check(f, {{p, "2024-01-08 09:00", "2024-01-09 18:00", "2024-01-08 09:00", "2024-01-09 18:00", 0, 0, true},
              {q, "2024-01-08 11:00", "2024-01-09 11:00", "2024-01-09 09:00", "2024-01-09 18:00", 6, 0, false},
              {r, "2024-01-08 16:00", "2024-01-09 16:00", "2024-01-09 09:00", "2024-01-09 18:00", 2, 2, false},
              {s, "2024-01-08 16:00", "2024-01-09 11:00", "2024-01-09 14:00", "2024-01-09 18:00", 6, 6, false}});
}

TEST(SchedulingPass, MilestoneFollowsFinishWithoutSnapping) {
    ScheduleFixture f;
    CTask *a = f.task(8, "2024-01-08 09:00");
    CTask *m = f.task(0);
    CTask *b = f.task(8);
    m->setMilestone(true);
    f.link(a, m);
    f.link(m, b);
    f.schedule();
    // The milestone sits on A's finish itself (Mon 18:00); B's bound snaps to Tue 09:00.
    check(f, {{a, "2024-01-08 09:00", "2024-01-08 18:00", "2024-01-08 09:00", "2024-01-08 18:00", 0, 0, true},
              {m, "2024-01-08 18:00", "2024-01-08 18:00", "2024-01-08 18:00", "2024-01-08 18:00", 0, 0, true},
              {b, "2024-01-09 09:00", "2024-01-09 18:00", "2024-01-09 09:00", "2024-01-09 18:00", 0, 0, true}});
}

TEST(SchedulingPass, ConstraintsOfATaskWithoutLinks) {
    // An 8 h task alone: the constraint decides, Wednesday 11:00 as the date. Finish constraints
    // count the 8 h back from the date (Tue 11:00). Rigid constraints (4, 6, 7, 8) keep their late
    // dates on the scheduled ones; all are critical (the task makes the project finish).
    struct Row { ETaskConstraintType type; const char *date, *start, *finish; };
    const Row rows[] = {
        {ETaskConstraintType::StartNoEarlierThan, "2024-01-10 11:00", "2024-01-10 11:00", "2024-01-11 11:00"},
        {ETaskConstraintType::StartNoLaterThan, "2024-01-10 11:00", "2024-01-10 11:00", "2024-01-11 11:00"},
        {ETaskConstraintType::FinishNoEarlierThan, "2024-01-10 11:00", "2024-01-09 11:00", "2024-01-10 11:00"},
        {ETaskConstraintType::FinishNoLaterThan, "2024-01-10 11:00", "2024-01-09 11:00", "2024-01-10 11:00"},
        {ETaskConstraintType::MustStartOn, "2024-01-10 11:00", "2024-01-10 11:00", "2024-01-11 11:00"},
        {ETaskConstraintType::MustFinishOn, "2024-01-10 11:00", "2024-01-09 11:00", "2024-01-10 11:00"},
        // A Saturday date starts at the next working moment, Monday 09:00.
        {ETaskConstraintType::StartNoEarlierThan, "2024-01-13 10:00", "2024-01-15 09:00", "2024-01-15 18:00"},
    };
    for (const Row &row : rows) {
        ScheduleFixture f;
        CTask *t = f.task(8, row.date);
        t->setConstraintType(row.type);
        f.schedule();
        SCOPED_TRACE(int(row.type));
        check(f, {{t, row.start, row.finish, row.start, row.finish, 0, 0, true}});
    }
}

TEST(SchedulingPass, ConstraintDateInAnotherSpecIsReadOnItsWallClock) {
    // T2 (8 h) must start no later than Wed 11:00:00.500 at UTC-1 (12:00:00.5 UTC); the calendar
    // reads the date's own wall clock, Wed 11:00. T3 (4 h) follows T2; T4 (24 h from Wed 09:00)
    // sets the project finish, Fri 18:00. Forward: T2 Wed 11:00 - Thu 11:00, T3 Thu 11:00 - 16:00.
    // Backward: T3 late Fri 14:00 - 18:00 (10 h slack); T2's late finish is bounded by T3 (Fri
    // 14:00) and by the constraint: 8 h from Wed 11:00, Thu 11:00. Read as 12:00 UTC, T2 would
    // get an hour of slack.
    ScheduleFixture f;
    CTask *t2 = f.task(8, "2024-01-10 11:00");
    t2->setConstraintType(ETaskConstraintType::StartNoLaterThan);
    t2->setConstraintDate(QDateTime(QDate(2024, 1, 10), QTime(11, 0, 0, 500), Qt::OffsetFromUTC, -3600));
    CTask *t3 = f.task(4);
    CTask *t4 = f.task(24, "2024-01-10 09:00");
    f.link(t2, t3);
    f.schedule();
    check(f, {{t2, "2024-01-10 11:00", "2024-01-11 11:00", "2024-01-10 11:00", "2024-01-11 11:00", 0, 0, true},
              {t3, "2024-01-11 11:00", "2024-01-11 16:00", "2024-01-12 14:00", "2024-01-12 18:00", 10, 10, false},
              {t4, "2024-01-10 09:00", "2024-01-12 18:00", "2024-01-10 09:00", "2024-01-12 18:00", 0, 0, true}});
}

TEST(SchedulingPass, ActualStartInAnotherSpecIsFollowedOnItsWallClock) {
    // P (8 h done, 8 h to do) started Mon 4 March 09:00 at UTC-1 (10:00 UTC); the calendar reads
    // its wall clock: the work done fills Mon 09:00-18:00 and the work to do Tue. S (8 h) starts
    // with P: Mon 09:00 - 18:00 (read as 10:00 UTC it would end Tue 10:00).
    ScheduleFixture f;
    CTask *p = f.task(8, "2024-03-04 09:00");
    auto done = std::make_shared<TimePhase>();
    done->assignmentId = p->GetID();
    done->timeType = ETimePhaseType::ActualWork;
    done->duration = Duration(8 * H);
    done->load = done->duration.value();
    TimePhases &phases = p->GetAssignments().first()->GetTimePhases();
    phases.insert(phases.begin(), done);
    const QDateTime started(QDate(2024, 3, 4), QTime(9, 0), Qt::OffsetFromUTC, -3600);
    p->setActualStart(started);
    CTask *s = f.task(8);
    f.link(p, s, TaskLink::StartToStart);
    f.schedule();
    EXPECT_EQ(p->GetStart(), started);
    EXPECT_EQ(p->GetFinish(), at("2024-03-05 18:00"));
    EXPECT_EQ(s->GetStart(), at("2024-03-04 09:00"));
    EXPECT_EQ(s->GetFinish(), at("2024-03-04 18:00"));
}

TEST(SchedulingPass, ATaskWithoutWorkBoundsNothingThroughItsLinks) {
    // T3 has no assignment and so no dates. As the successor of T2 (8 h from Mon 09:00), with and
    // without a lag, it bounds nothing: T2 keeps Mon 09:00 - 18:00 as late dates (it makes the
    // project finish). As the predecessor of T4 (8 h) it bounds nothing either: T4 is scheduled.
    // The pass runs to its end both ways.
    for (const double lagHours : {0.0, 2.0}) {
        SCOPED_TRACE(lagHours);
        ScheduleFixture before;
        CTask *t2 = before.task(8, "2024-01-08 09:00");
        CTask *t3 = before.task(-1);
        before.link(t2, t3, TaskLink::FinishToStart, lagHours);
        ASSERT_NO_THROW(before.schedule());
        EXPECT_FALSE(t3->GetStart().isValid());
        check(before, {{t2, "2024-01-08 09:00", "2024-01-08 18:00", "2024-01-08 09:00", "2024-01-08 18:00", 0, 0, true}});

        ScheduleFixture after;
        CTask *first = after.task(-1);
        CTask *t4 = after.task(8);
        after.link(first, t4, TaskLink::FinishToStart, lagHours);
        ASSERT_NO_THROW(after.schedule());
        EXPECT_TRUE(t4->GetStart().isValid());
        EXPECT_EQ(after.standard().workTimeBetween(t4->GetStart(), t4->GetFinish()), Duration(8 * H));
    }
}

TEST(SchedulingPass, AsSoonAndAsLateAsPossibleStartAtTheCurrentDate) {
    for (ETaskConstraintType type : {ETaskConstraintType::AsSoonAsPossible, ETaskConstraintType::AsLateAsPossible}) {
        ScheduleFixture f;
        CTask *t = f.task(8);
        t->setConstraintType(type);
        f.schedule();
        EXPECT_EQ(t->GetStart(), f.standard().nearestFutureWorktime(f.project().GetCurrentDate()));
    }
}

TEST(SchedulingPass, LinksThatTouchSummaryTasksAndTheRollUp) {
    ScheduleFixture f;
    CTask *x = f.summary();
    CTask *a1 = f.task(8, "2024-01-08 09:00", x->GetID().value());
    CTask *a2 = f.task(16, "2024-01-08 09:00", x->GetID().value());
    CTask *y = f.summary();
    CTask *b1 = f.task(4, nullptr, y->GetID().value());
    CTask *b2 = f.task(8, nullptr, y->GetID().value());
    CTask *t = f.task(8);
    a1->setActualPhaseDuration(Duration(0));
    f.link(x, y);  // summary to summary: B1 and B2 after both A1 and A2
    f.link(y, t);  // summary to plain: T after B1 and B2
    f.schedule();
    // A1 Mon, A2 Mon-Tue; B1, B2 start Wed 09:00 (after A2): B1 Wed 09-13, B2 Wed 09-18;
    // T Thu 09-18. Backward: B1 must end by T's late start: 4 h + ... slack Wed 14-18 = 4 h.
    // A1 must end before B1/B2 late start (Wed 09:00): 8 h slack (Tue).
    check(f, {{a1, "2024-01-08 09:00", "2024-01-08 18:00", "2024-01-09 09:00", "2024-01-09 18:00", 8, 8, false},
              {a2, "2024-01-08 09:00", "2024-01-09 18:00", "2024-01-08 09:00", "2024-01-09 18:00", 0, 0, true},
              {b1, "2024-01-10 09:00", "2024-01-10 13:00", "2024-01-10 14:00", "2024-01-10 18:00", 4, 4, false},
              {b2, "2024-01-10 09:00", "2024-01-10 18:00", "2024-01-10 09:00", "2024-01-10 18:00", 0, 0, true},
              {t, "2024-01-11 09:00", "2024-01-11 18:00", "2024-01-11 09:00", "2024-01-11 18:00", 0, 0, true}});
    // Roll-up: the summaries span their subtasks, with no slack and "as soon as possible".
    EXPECT_EQ(x->GetStart(), at("2024-01-08 09:00"));
    EXPECT_EQ(x->GetFinish(), at("2024-01-09 18:00"));
    EXPECT_EQ(y->GetStart(), at("2024-01-10 09:00"));
    EXPECT_EQ(y->GetFinish(), at("2024-01-10 18:00"));
    EXPECT_EQ(y->GetLateStart(), b2->GetLateStart());
    EXPECT_EQ(y->GetTotalSlack(), Duration(0));
    EXPECT_EQ(x->GetConstraintType(), ETaskConstraintType::AsSoonAsPossible);
    // The project summary task spans everything.
    const ITask *root = f.project().GetTask(DBOID(1));
    EXPECT_EQ(root->GetStart(), at("2024-01-08 09:00"));
    EXPECT_EQ(root->GetFinish(), at("2024-01-11 18:00"));
}

TEST(SchedulingPass, UnknownLinkTypeIsSkippedAndThePassFinishes) {
    ScheduleFixture f;
    CTask *a = f.task(8, "2024-01-08 09:00");
    CTask *b = f.task(8, "2024-01-09 09:00");
    f.link(a, b, 5);
    f.schedule();
    // B has a predecessor, so its constraint is ignored; the skipped link gives no bound, so B
    // starts at the first working moment of the current date. The pass still reaches the roll-up.
    EXPECT_EQ(b->GetStart(), f.standard().nearestFutureWorktime(f.project().GetCurrentDate()));
    EXPECT_TRUE(b->GetLateFinish().isValid());
    EXPECT_EQ(f.project().GetTask(DBOID(1))->GetStart(), std::min(a->GetStart(), b->GetStart()));
}

TEST(TaskGraph, SummaryLinksExpandAndOrdersHold) {
    ScheduleFixture f;
    CTask *x = f.summary();
    CTask *y = f.summary();
    for (int i = 0; i < 2; ++i)
        f.task(1, nullptr, x->GetID().value());
    for (int i = 0; i < 3; ++i)
        f.task(1, nullptr, y->GetID().value());
    f.link(x, y, TaskLink::StartToStart, 1);
    f.engine->buildTaskGraph();
    const CTaskGraphCache &cache = f.engine->taskGraph();
    EXPECT_EQ(boost::num_edges(cache.dependencyGraph()), 6u);
    for (auto [e, end] = boost::edges(cache.dependencyGraph()); e != end; ++e) {
        EXPECT_EQ(cache.dependencyGraph()[*e].LinkType, TaskLink::StartToStart);
        EXPECT_EQ(cache.dependencyGraph()[*e].Lag, 3600);
    }
    // Every summary after all of its descendants.
    const auto &order = cache.hierarchyOrder();
    const auto &h = cache.hierarchyGraph();
    EXPECT_EQ(h[order.back()].task->GetID(), DBOID(1));
}

// The order the passes walk: among the tasks whose predecessors all came, the one first in the
// task list comes first; two links between the same tasks hold the successor back until both
// came, and a cycle leaves no order.
TEST(TaskGraph, ReadyOrderKeepsTheTaskListAmongReadyTasksAndRefusesACycle) {
    ScheduleFixture f;
    CTask *a = f.task(1), *b = f.task(1), *c = f.task(1), *d = f.task(1), *e = f.task(1);
    f.link(d, a);
    f.link(b, c);
    f.link(b, c, TaskLink::StartToStart);
    f.link(a, c);
    TaskGraph graph;
    ASSERT_TRUE(CTaskGraphCache::buildDependencyGraph(f.engine.get(), graph, true));
    TaskGraphOrder order;
    CTaskGraphCache::readyOrder(graph, order);
    std::vector<const ITask *> tasks;
    for (const TaskGraphVertexId v : order)
        tasks.push_back(graph[v].task);
    EXPECT_EQ(tasks, (std::vector<const ITask *>{b, d, e, a, c}));

    f.link(c, d);
    ASSERT_TRUE(CTaskGraphCache::buildDependencyGraph(f.engine.get(), graph, true));
    try {
        CTaskGraphCache::readyOrder(graph, order);
        FAIL();
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "The graph must be a DAG.");
    }
    EXPECT_TRUE(order.empty());
}

// Identifiers below zero or far beyond the number of tasks find their tasks as the usual small
// ones do: every link and every parent reaches the task it names, and each plain task's vertex is
// found by its identifier.
TEST(TaskGraph, IdentifiersFarApartOrNegativeReachTheirTasks) {
    ScheduleFixture f;
    CTask *a = f.task(1);
    f.nextId = -9;
    CTask *s = f.summary();
    CTask *negative = f.task(1);
    f.nextId = 2'000'000'000;
    CTask *x = f.summary();
    CTask *b = f.task(1, nullptr, x->GetID().value());
    CTask *c = f.task(1, nullptr, s->GetID().value());
    f.link(a, b);
    f.link(negative, a);
    f.link(c, x);  // reaches b
    f.engine->buildTaskGraph();
    const CTaskGraphCache &cache = f.engine->taskGraph();

    using Pair = std::pair<const ITask *, const ITask *>;
    const auto edgesOf = [](const TaskGraph &graph) {
        std::set<Pair> found;
        for (auto [e, end] = boost::edges(graph); e != end; ++e)
            found.emplace(graph[boost::source(*e, graph)].task, graph[boost::target(*e, graph)].task);
        return found;
    };
    EXPECT_EQ(edgesOf(cache.dependencyGraph()), (std::set<Pair>{{a, b}, {negative, a}, {c, b}}));
    const ITask *root = f.project().GetTask(DBOID(1));
    EXPECT_EQ(edgesOf(cache.hierarchyGraph()),
              (std::set<Pair>{{a, root}, {s, root}, {negative, root}, {x, root}, {b, x}, {c, s}}));
    for (const CTask *task : {a, negative, b, c}) {
        const std::uint32_t v = cache.dependencyVertices().find(task->GetID().value());
        ASSERT_NE(v, TaskVertexIndex::None);
        EXPECT_EQ(cache.dependencyGraph()[v].task, task);
    }
    for (const int id : {s->GetID().value(), x->GetID().value(), 12345})
        EXPECT_EQ(cache.dependencyVertices().find(id), TaskVertexIndex::None);
}

TEST(GuardedEdits, CyclesAreRefusedAndNothingIsStored) {
    ScheduleFixture f;
    CTask *x = f.summary();
    CTask *a = f.task(8, nullptr, x->GetID().value());
    CTask *b = f.task(8);
    f.link(a, b);
    const auto linksBefore = f.project().taskLinks().objects().size();
    TaskLink back(b->GetID(), x->GetID());  // b -> summary x closes a cycle through a
    try {
        f.engine->addTaskPredecessors(x->GetID(), {back});
        FAIL();
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "You have entered task predecessor(s) that create a cycle");
    }
    try {
        f.engine->addTaskSuccessors(b->GetID(), {back});
        FAIL();
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "You have entered task successor(s) that create a cycle");
    }
    EXPECT_THROW(f.engine->addTaskPredecessors(a->GetID(), {back}), std::logic_error);  // mismatch
    EXPECT_EQ(f.project().taskLinks().objects().size(), linksBefore);

    // Under itself or its own descendant: refused with the cycle message.
    try {
        f.engine->editTaskParent(x->GetID(), a->GetID());
        FAIL();
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "You have entered parent/child relationship that creates a cycle");
    }
    EXPECT_EQ(a->GetParentID(), x->GetID());
    // b under x: b would be a predecessor-linked child of its own predecessor's summary: a -> b
    // with b inside x is fine, no cycle.
    f.engine->editTaskParent(b->GetID(), x->GetID());
    EXPECT_EQ(b->GetParentID(), x->GetID());
}

TEST(GuardedEdits, AddedLinksAreStoredAndUndone) {
    ScheduleFixture f(true);
    CTask *a = f.task(8, "2024-01-08 09:00");
    CTask *b = f.task(8);
    // The tasks need rows for the link rows' triggers.
    f.storage->ExecuteScript(QStringLiteral("INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, "
                                            "Milestone_Flag) VALUES (2, 1, 1, 'a', 'false', 'false'), "
                                            "(3, 1, 2, 'b', 'false', 'false');"));
    TaskLink link(a->GetID(), b->GetID());
    f.engine->addTaskPredecessors(b->GetID(), {link});
    ASSERT_EQ(b->GetPredecessors().size(), 1);
    const DBOID id = b->GetPredecessors().first()->ID;
    EXPECT_TRUE(isValid(id));
    EXPECT_EQ(f.undoStack.undoText(), QStringLiteral("Add Task Predecessors"));
    f.undoStack.undo();
    EXPECT_TRUE(b->GetPredecessors().isEmpty());
    f.undoStack.redo();
    ASSERT_EQ(b->GetPredecessors().size(), 1);
    EXPECT_EQ(b->GetPredecessors().first()->ID, id);
    // The same link again stores nothing.
    const int count = f.undoStack.count();
    f.engine->addTaskPredecessors(b->GetID(), {link});
    EXPECT_EQ(f.undoStack.count(), count);
}

TEST(TaskAlignment, ConflictIsReportedOncePerPassWhileWarningsAreOn) {
    ScheduleFixture f;
    f.config->SetProperty(QStringLiteral("@show_schedule_warnings"), true);
    CTask *t = f.task(8, "2024-01-08 12:00");
    t->setConstraintType(ETaskConstraintType::FinishNoLaterThan);
    CTask *u = f.task(8, "2024-01-08 12:00");
    u->setConstraintType(ETaskConstraintType::MustStartOn);
    bool shown = false;
    QDateTime start, finish;
    // Finish no later than Mon 12:00 but bound to start Tue 09:00: the work still starts at the
    // bound, so the task finishes after its constraint date.
    f.engine->alignTask(t, at("2024-01-09 09:00"), QDateTime(), false, &start, &finish, &shown);
    EXPECT_EQ(start, at("2024-01-09 09:00"));
    EXPECT_EQ(finish, at("2024-01-09 18:00"));
    QDateTime s2, f2;
    f.engine->alignTask(u, at("2024-01-09 09:00"), QDateTime(), false, &s2, &f2, &shown);
    EXPECT_EQ(f.reporter->tasks, QStringList{t->GetName()});

    f.config->SetProperty(QStringLiteral("@show_schedule_warnings"), false);
    bool again = false;
    QDateTime s3, f3;
    f.engine->alignTask(t, at("2024-01-09 09:00"), QDateTime(), false, &s3, &f3, &again);
    EXPECT_FALSE(again);
    EXPECT_EQ(f.reporter->tasks.size(), 1);
}

TEST(TaskAlignment, LayoutRewritesChunksAndANegativeChunkIsEmpty) {
    ScheduleFixture f;
    CTask *t = f.task(6, "2024-01-08 11:00");
    IAssignment *a = t->GetAssignments().first();
    auto gap = std::make_shared<TimePhase>();
    gap->timeType = ETimePhaseType::Gap;
    gap->duration = Duration(-5);
    a->GetTimePhases().push_back(gap);
    f.schedule();
    const TimePhase &work = *a->GetTimePhases().front();
    // 6 h from Mon 11:00: 11-13 and 14-18.
    EXPECT_EQ(work.start, at("2024-01-08 11:00"));
    EXPECT_EQ(work.finish, at("2024-01-08 18:00"));
    ASSERT_EQ(work.intervals.size(), 2);
    EXPECT_EQ(work.intervals.at(1).first, at("2024-01-08 14:00"));
    EXPECT_EQ(gap->intervals.size(), 1);
    EXPECT_EQ(gap->start, gap->finish);

    // A pass that lays the chunk out where it was keeps its list (the task's segments share it);
    // a chunk that moves or grows gets the new intervals.
    const QList<QPair<QDateTime, QDateTime>> before = work.intervals;
    f.schedule();
    EXPECT_TRUE(work.intervals.isSharedWith(before));
    EXPECT_TRUE(t->GetWorkIntervals().isSharedWith(before));
    a->GetTimePhases().front()->duration = Duration(8 * H);
    f.schedule();
    ASSERT_EQ(work.intervals.size(), 3);  // 11-13, 14-18, Tue 09-11
    EXPECT_EQ(work.intervals.at(2).second, at("2024-01-09 11:00"));
    EXPECT_EQ(t->GetFinish(), at("2024-01-09 11:00"));
    EXPECT_EQ(t->GetWorkIntervals(), work.intervals);
}

TEST(SchedulingPass, CycleInStoredLinksResetsTheGraphAndThePassStops) {
    ScheduleFixture f;
    CTask *a = f.task(8, "2024-01-08 09:00");
    CTask *b = f.task(8);
    f.link(a, b);
    f.link(b, a);
    EXPECT_NO_THROW(f.schedule());
    EXPECT_TRUE(f.engine->taskGraph().isDirty());
    EXPECT_NO_THROW(f.schedule());  // reported once; the next pass tries again and stops again
    TaskGraph graph;
    ASSERT_TRUE(CTaskGraphCache::buildDependencyGraph(f.engine.get(), graph, true));
    TaskGraphOrder order;
    try {
        CTaskGraphCache::topologicalOrder(graph, order);
        FAIL();
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "The graph must be a DAG.");
    }
}
