/*
 * Walks the objects of one project, looks up the partner of each in the other by ID and reports
 * differences as gtest failures. The helpers that compare stored data assert equal list sizes
 * first, so with unique IDs a walk over the first project alone also shows that the second holds
 * nothing extra. A failed ASSERT leaves just the helper it stands in, and its caller goes on with
 * the next check. expectSameModel runs the checks of stored data together; the computed task
 * schedule is compared separately by expectSameSchedule, which a test has to call itself.
 */
#pragma once
// Field-by-field comparison of two loaded object models, for the load and reload tests.

#include "engine/Calendar.h"
#include "engine/TimePhase.h"
#include "model/Assignment.h"
#include "model/Project.h"
#include "model/Resource.h"
#include "model/Task.h"

#include <gtest/gtest.h>

namespace kvt::test {

// Two missing days count as equal. If just one is missing, the ASSERT returns before the
// dereference below; `where` names the week or exception in the message, since the day itself is
// not printed.
inline void expectSameDay(const DayCalendarPtr &a, const DayCalendarPtr &b, const QString &where) {
    ASSERT_EQ(bool(a), bool(b)) << where.toStdString();
    if (a) {
        EXPECT_TRUE(*a == *b) << where.toStdString();
    }
}

// `dated` is false for a calendar's standard week, whose start and finish are then left out of the
// comparison, and true for its listed work weeks.
inline void expectSameWeek(const WorkWeek &a, const WorkWeek &b, bool dated) {
    const QString where = QStringLiteral("week %1").arg(a.id.value());
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    if (dated) {
        EXPECT_EQ(a.start, b.start) << where.toStdString();
        EXPECT_EQ(a.finish, b.finish) << where.toStdString();
    }
    // Days are numbered from 1 to 7, not from 0. A difference on the second day of week 3 is
    // reported as "week 3 day 2".
    for (int day = 1; day <= 7; ++day)
        expectSameDay(a.dayCalendar(day), b.dayCalendar(day), where + QStringLiteral(" day %1").arg(day));
}

inline void expectSameCalendars(CProject &a, CProject &b) {
    ASSERT_EQ(a.calendars().objects().size(), b.calendars().objects().size());
    for (ICalendar *ca : a.calendars().objects()) {
        // The lookup by ID makes the order of the two calendar lists irrelevant; a difference in
        // order alone is no failure.
        ICalendar *cb = b.calendars().findById(ca->getID());
        ASSERT_NE(cb, nullptr) << "calendar " << ca->getID().value();
        EXPECT_EQ(ca->GetName(), cb->GetName());
        EXPECT_EQ(ca->baseCalendarID(), cb->baseCalendarID());
        // Comparing presence first means that one null test on the first calendar is enough before
        // both weeks are dereferenced.
        ASSERT_EQ(bool(ca->stdWeek()), bool(cb->stdWeek()));
        if (ca->stdWeek())
            expectSameWeek(*ca->stdWeek(), *cb->stdWeek(), false);
        // Equal counts are needed because the loop below searches in one direction: with weeks 1
        // and 2 here and 1, 2 and 3 there, each search would succeed and week 3 would go unseen.
        ASSERT_EQ(ca->workWeeks().size(), cb->workWeeks().size()) << "calendar " << ca->getID().value();
        for (const WorkWeekPtr &wa : ca->workWeeks()) {
            auto wb = std::find_if(cb->workWeeks().begin(), cb->workWeeks().end(),
                                   [&](const WorkWeekPtr &w) { return w->id == wa->id; });
            // This has to be an ASSERT: after a failed search `wb` is the end iterator, and the
            // next line dereferences it.
            ASSERT_NE(wb, cb->workWeeks().end());
            expectSameWeek(*wa, **wb, true);
        }
        ASSERT_EQ(ca->exceptions().size(), cb->exceptions().size()) << "calendar " << ca->getID().value();
        // Exceptions are paired by their ID like the work weeks, so their position in the list
        // does not matter.
        for (const CalendarExceptionPtr &ea : ca->exceptions()) {
            auto eb = std::find_if(cb->exceptions().begin(), cb->exceptions().end(),
                                   [&](const CalendarExceptionPtr &e) { return e->id == ea->id; });
            ASSERT_NE(eb, cb->exceptions().end());
            const CalendarException &x = *ea, &y = **eb;
            EXPECT_EQ(x.start, y.start);
            EXPECT_EQ(x.finish, y.finish);
            EXPECT_EQ(x.name, y.name);
            EXPECT_EQ(x.type, y.type);
            EXPECT_EQ(x.period, y.period);
            EXPECT_EQ(x.occurrences, y.occurrences);
            EXPECT_EQ(x.daysOfWeek, y.daysOfWeek);
            EXPECT_EQ(x.monthItem, y.monthItem);
            EXPECT_EQ(x.monthPosition, y.monthPosition);
            EXPECT_EQ(x.monthMonth, y.monthMonth);
            EXPECT_EQ(x.monthDay, y.monthDay);
            expectSameDay(x.dayCalendar(), y.dayCalendar(), QStringLiteral("exception %1").arg(x.id.value()));
        }
    }
}

// Links are paired by ID and then compared with TaskLink's own operator==, so what counts as equal
// is decided there and a failure names the link but not the differing member.
inline void expectSameLinks(CProject &a, CProject &b) {
    ASSERT_EQ(a.taskLinks().objects().size(), b.taskLinks().objects().size());
    for (TaskLink *la : a.taskLinks().objects()) {
        TaskLink *lb = b.taskLinks().findById(la->ID);
        ASSERT_NE(lb, nullptr) << "link " << la->ID.value();
        EXPECT_TRUE(*la == *lb) << "link " << la->ID.value();
    }
}

// Every stored column of two task records.
inline void expectSameTaskRecord(const TaskRecord &x, const TaskRecord &y) {
    // The checks below are all EXPECT, so one run lists each differing column of the task. A
    // column added to TaskRecord is compared once it gets a line here.
    const std::string where = "task " + std::to_string(x.id.value());
    EXPECT_EQ(x.id, y.id) << where;
    EXPECT_EQ(x.parentId, y.parentId) << where;
    EXPECT_EQ(x.number, y.number) << where;
    EXPECT_EQ(x.name, y.name) << where;
    EXPECT_EQ(x.notes, y.notes) << where;
    EXPECT_EQ(x.hyperlink, y.hyperlink) << where;
    EXPECT_EQ(x.hyperlinkAddress, y.hyperlinkAddress) << where;
    EXPECT_EQ(x.hyperlinkSubAddress, y.hyperlinkSubAddress) << where;
    EXPECT_EQ(x.taskType, y.taskType) << where;
    EXPECT_EQ(x.constraintType, y.constraintType) << where;
    EXPECT_EQ(x.constraintDate, y.constraintDate) << where;
    EXPECT_EQ(x.actualStart, y.actualStart) << where;
    EXPECT_EQ(x.actualFinish, y.actualFinish) << where;
    EXPECT_EQ(x.priority, y.priority) << where;
    EXPECT_EQ(x.estimated, y.estimated) << where;
    EXPECT_EQ(x.milestone, y.milestone) << where;
    EXPECT_EQ(x.fixedCostAccrual, y.fixedCostAccrual) << where;
    EXPECT_EQ(x.fixedCost, y.fixedCost) << where;
    EXPECT_EQ(x.plannedOvertimeWork, y.plannedOvertimeWork) << where;
    EXPECT_EQ(x.externalId, y.externalId) << where;
    EXPECT_EQ(x.externalPath, y.externalPath) << where;
    EXPECT_EQ(x.expanded, y.expanded) << where;
    EXPECT_EQ(x.rollup, y.rollup) << where;
    EXPECT_EQ(x.durationDisplayType, y.durationDisplayType) << where;
    EXPECT_EQ(x.calendarId, y.calendarId) << where;
    EXPECT_EQ(x.ignoreResourceCalendars, y.ignoreResourceCalendars) << where;
}

// The identifiers of a list of model objects, in list order.
template <class T>
std::vector<int> idsOf(const QList<T *> &objects) {
    std::vector<int> ids;
    // A null entry becomes 0 instead of being dereferenced, so it keeps its place: a list of task
    // 4, null, task 6 gives 4, 0, 6.
    for (const T *object : objects)
        ids.push_back(object ? object->GetID().value() : 0);
    return ids;
}

// Links need their own version of idsOf because TaskLink exposes its identifier as the member ID,
// not through GetID().
inline std::vector<int> linkIds(const QList<TaskLink *> &links) {
    std::vector<int> ids;
    for (const TaskLink *link : links)
        ids.push_back(link ? link->ID.value() : 0);
    return ids;
}

inline void expectSameTasks(CProject &a, CProject &b) {
    ASSERT_EQ(a.tasks().objects().size(), b.tasks().objects().size());
    // Task order, then per task: its stored columns, its children in order, its outline number.
    EXPECT_EQ(idsOf(a.tasks().getSortedObjects()), idsOf(b.tasks().getSortedObjects()));
    for (ITask *ta : a.tasks().objects()) {
        ITask *tb = b.tasks().findById(ta->GetID());
        ASSERT_NE(tb, nullptr) << "task " << ta->GetID().value();
        const std::string where = "task " + std::to_string(ta->GetID().value());
        // The stored record is reached through the concrete CTask, so the unchecked casts rely on
        // both projects holding CTask objects behind ITask.
        expectSameTaskRecord(static_cast<CTask *>(ta)->storedRecord(), static_cast<CTask *>(tb)->storedRecord());
        // The first project's task ID serves for both sides, as the partner was found by that ID.
        // Children are compared as ordered lists: 3, 5 against 5, 3 is a failure.
        EXPECT_EQ(idsOf(a.tasks().GetChildTasks(ta->GetID())), idsOf(b.tasks().GetChildTasks(ta->GetID()))) << where;
        EXPECT_EQ(ta->GetOutlineNumber(), tb->GetOutlineNumber()) << where;
        EXPECT_EQ(ta->IsSummary(), tb->IsSummary()) << where;
        // Order counts here as well, so the same predecessors in another sequence are reported as
        // a difference.
        EXPECT_EQ(linkIds(ta->GetPredecessors()), linkIds(tb->GetPredecessors())) << where;
        EXPECT_EQ(linkIds(ta->GetSuccessors()), linkIds(tb->GetSuccessors())) << where;
    }
}

// The computed schedule of every task: dates, late dates, slack and the critical flag.
inline void expectSameSchedule(CProject &a, CProject &b) {
    // Only the first project's tasks are walked and the counts are not compared here;
    // expectSameTasks does that.
    for (ITask *ta : a.tasks().objects()) {
        ITask *tb = b.tasks().findById(ta->GetID());
        ASSERT_NE(tb, nullptr) << "task " << ta->GetID().value();
        const std::string where = "task " + std::to_string(ta->GetID().value());
        EXPECT_EQ(ta->GetStart(), tb->GetStart()) << where;
        EXPECT_EQ(ta->GetFinish(), tb->GetFinish()) << where;
        EXPECT_EQ(ta->GetEarlyStart(), tb->GetEarlyStart()) << where;
        EXPECT_EQ(ta->GetEarlyFinish(), tb->GetEarlyFinish()) << where;
        EXPECT_EQ(ta->GetLateStart(), tb->GetLateStart()) << where;
        EXPECT_EQ(ta->GetLateFinish(), tb->GetLateFinish()) << where;
        EXPECT_EQ(ta->GetTotalSlack(), tb->GetTotalSlack()) << where;
        EXPECT_EQ(ta->GetFreeSlack(), tb->GetFreeSlack()) << where;
        EXPECT_EQ(ta->IsCritical(), tb->IsCritical()) << where;
    }
}

inline void expectSameResources(CProject &a, CProject &b) {
    ASSERT_EQ(a.resources().objects().size(), b.resources().objects().size());
    for (IResource *ia : a.resources().objects()) {
        // The casts give access to members of CResource such as fields(). `rb` may be null until
        // the ASSERT below has passed, so nothing reads it before then.
        auto *ra = static_cast<CResource *>(ia);
        auto *rb = static_cast<CResource *>(b.resources().findById(ia->GetID()));
        ASSERT_NE(rb, nullptr) << "resource " << ia->GetID().value();
        const std::string where = "resource " + std::to_string(ia->GetID().value());
        EXPECT_EQ(ra->GetNumber(), rb->GetNumber()) << where;
        EXPECT_EQ(ra->GetCalendarID(), rb->GetCalendarID()) << where;
        EXPECT_EQ(ra->defaultRateGroupID(), rb->defaultRateGroupID()) << where;
        const CResource::Fields &x = ra->fields(), &y = rb->fields();
        // The list holds pointers to members, which must all have one type for the braces to
        // deduce. A new field of that type can join the list, while fields of other types are
        // compared one by one below. A failure prints both values and the resource, but not which
        // field it was.
        for (auto field : {&CResource::Fields::name, &CResource::Fields::initials, &CResource::Fields::materialLabel,
                           &CResource::Fields::email, &CResource::Fields::department, &CResource::Fields::role,
                           &CResource::Fields::jobTitle, &CResource::Fields::group, &CResource::Fields::code,
                           &CResource::Fields::notes, &CResource::Fields::hyperlink,
                           &CResource::Fields::hyperlinkAddress, &CResource::Fields::hyperlinkSubAddress,
                           &CResource::Fields::externalPath})
            EXPECT_EQ(x.*field, y.*field) << where;
        EXPECT_EQ(x.type, y.type) << where;
        EXPECT_EQ(x.accrueAt, y.accrueAt) << where;
        EXPECT_EQ(x.maxUnits, y.maxUnits) << where;
        EXPECT_EQ(x.externalId, y.externalId) << where;
    }
}

inline void expectSameRateGroups(CProject &a, CProject &b) {
    ASSERT_EQ(a.rateGroups().objects().size(), b.rateGroups().objects().size());
    for (IRateGroup *ga : a.rateGroups().objects()) {
        IRateGroup *gb = b.rateGroups().findById(ga->GetID());
        ASSERT_NE(gb, nullptr) << "rate group " << ga->GetID().value();
        EXPECT_EQ(ga->GetResourceID(), gb->GetResourceID());
        EXPECT_EQ(ga->GetName(), gb->GetName());
        // The rates are compared as a whole inside EXPECT_TRUE, so the message gives the group and
        // not the rate that differs.
        EXPECT_TRUE(ga->GetRates() == gb->GetRates()) << "rates of group " << ga->GetID().value();
    }
}

// A time phase as text, for failure messages.
inline std::string describePhase(const TimePhase &phase) {
    return QStringLiteral("{id %1 previous %2 type %3 %4 - %5 duration %6 load %7}")
        .arg(phase.id.value())
        .arg(phase.previousId.value())
        .arg(int(phase.timeType))
        .arg(phase.start.toString(Qt::ISODate), phase.finish.toString(Qt::ISODate))
        .arg(phase.duration.value())
        .arg(phase.load)
        .toStdString();
}

// The stored fields of two time phases, and with laidOut also the dates the scheduling pass gave
// them.
inline bool samePhase(const TimePhase &x, const TimePhase &y, bool laidOut) {
    if (laidOut)
        return x == y;
    // A copy of `y` takes over the dates of `x`, so operator== can then fail only on the remaining
    // fields. Two phases that differ just in their start are the same with laidOut false and
    // different with it true. Neither argument is changed.
    TimePhase undated = y;
    undated.start = x.start;
    undated.finish = x.finish;
    return x == undated;
}

// laidOut: the time phases' dates are compared too (both models went through the scheduling pass).
inline void expectSameAssignments(CProject &a, CProject &b, bool laidOut = true) {
    ASSERT_EQ(a.assignments().objects().size(), b.assignments().objects().size());
    for (IAssignment *aa : a.assignments().objects()) {
        IAssignment *ab = b.assignments().findById(aa->GetID());
        ASSERT_NE(ab, nullptr) << "assignment " << aa->GetID().value();
        const std::string where = "assignment " + std::to_string(aa->GetID().value());
        EXPECT_EQ(aa->GetTaskID(), ab->GetTaskID()) << where;
        EXPECT_EQ(aa->GetResourceID(), ab->GetResourceID()) << where;
        EXPECT_EQ(aa->GetRateGroupID(), ab->GetRateGroupID()) << where;
        EXPECT_EQ(aa->GetNotes(), ab->GetNotes()) << where;
        EXPECT_EQ(aa->GetUnits(), ab->GetUnits()) << where;
        EXPECT_EQ(aa->GetRequestDemand(), ab->GetRequestDemand()) << where;
        EXPECT_EQ(aa->GetOvertimeWork(), ab->GetOvertimeWork()) << where;
        // The loop below indexes both lists with one counter, so unequal sizes must stop the
        // helper here or it would read past the end of the shorter list.
        ASSERT_EQ(aa->GetTimePhases().size(), ab->GetTimePhases().size()) << where;
        // Phases are paired by position, not by ID, so their order is part of what must match.
        for (std::size_t i = 0; i < aa->GetTimePhases().size(); ++i)
            EXPECT_TRUE(samePhase(*aa->GetTimePhases()[i], *ab->GetTimePhases()[i], laidOut))
                << where << " phase " << i << ": " << describePhase(*aa->GetTimePhases()[i]) << " against "
                << describePhase(*ab->GetTimePhases()[i]);
        EXPECT_TRUE(aa->GetActualOvertimeWorkData() == ab->GetActualOvertimeWorkData()) << where;
        // The per-key lists agree as well.
        EXPECT_EQ(a.assignments().GetTaskAssignments(aa->GetTaskID()).size(),
                  b.assignments().GetTaskAssignments(aa->GetTaskID()).size()) << where;
        // Finding an assignment by ID does not show that it is also listed under its task and
        // resource; comparing the lengths of those lists catches an entry absent from one of them.
        EXPECT_EQ(a.assignments().GetResourceAssignments(aa->GetResourceID()).size(),
                  b.assignments().GetResourceAssignments(aa->GetResourceID()).size()) << where;
    }
}

// Every object of the two models, compared field by field; see expectSameAssignments for laidOut.
inline void expectSameModel(CProject &a, CProject &b, bool laidOut = true) {
    EXPECT_EQ(a.GetID(), b.GetID());
    EXPECT_EQ(a.GetCalendarID(), b.GetCalendarID());
    // The order of these calls only sets the order of the messages, since each helper does its own
    // lookups and depends on no result of an earlier one.
    expectSameCalendars(a, b);
    expectSameTasks(a, b);
    expectSameLinks(a, b);
    expectSameResources(a, b);
    expectSameRateGroups(a, b);
    expectSameAssignments(a, b, laidOut);
}

}  // namespace kvt::test
