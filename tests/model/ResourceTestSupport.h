/*
 * Builders put calendars, resources, rate groups and assignments into one project and tasks into a
 * map, and the lookups read them back from there. Edit calls go no further than a list of strings,
 * which a test can compare with what it expects. A calendar has to be added before a task that
 * uses it, because the task's pointer is looked up at once. Resources and rate groups are tied by
 * number: resource 5 has group 105.
 */
#pragma once
// A small world for the resource, rate-group and assignment tests: a real CProject with real
// calendars, resources, rate groups and assignments, tasks faked through ITask, and an engine
// that answers the lookups, records every edit it is asked for and owns the merged calendars.

#include "NotBuiltInterfaces.h"
#include "NotBuiltScheduleEngine.h"

#include "engine/Calendar.h"
#include "engine/IMergedCalendarSource.h"
#include "engine/MergedCalendarCache.h"
#include "model/Assignment.h"
#include "model/Project.h"
#include "model/Resource.h"
#include "model/ResourceRateGroup.h"

#include <QStringList>

#include <map>
#include <memory>
#include <stdexcept>

namespace kvt::test {

// UTC keeps the dates independent of the machine's time zone and of clock changes.
inline QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

constexpr std::int64_t Hour = 3600;

// A task as the assignment reads it.
class CStubTask : public CNotBuiltITask {
public:
    const DBOID &GetID() const override { return id; }
    ICalendar *GetCalendar() const override { return calendar; }
    const DBOID &GetCalendarID() const override { return calendarId; }
    bool IsIgnoreResourceCalendar() const override { return ignoreResourceCalendars; }
    bool IsMilestone() const override { return milestone; }
    const QDateTime &GetConstraintDate() const override { return constraintDate; }
    const QDateTime &GetStart() const override { return start; }
    const QDateTime &GetFinish() const override { return finish; }
    const QDateTime &GetProgressDate() const override { return progressDate; }

    DBOID id;
    // Not owned; it points into the project. Nothing keeps it in step with calendarId, so a test
    // that changes one sets the other too.
    ICalendar *calendar = nullptr;
    DBOID calendarId;
    bool ignoreResourceCalendars = false;
    bool milestone = false;
    QDateTime constraintDate, start, finish, progressDate;
};

class CTestEngine : public CNotBuiltScheduleEngine, public IMergedCalendarSource {
public:
    CTestEngine() {
        // Standard: weekdays 09:00-13:00 and 14:00-18:00; Early: weekdays 08:00-12:00 and 16:00-20:00.
        addCalendar(1, 0, {{9, 13}, {14, 18}});
        // Early and Standard both have eight hours on a weekday but share just 09:00-12:00 and
        // 16:00-18:00, five hours, so mixing them up shows in the results.
        addCalendar(3, 0, {{8, 12}, {16, 20}});
        addCalendar(4, 1, {{9, 13}, {14, 18}});  // based on Standard
    }

    // --- building the world ---------------------------------------------------------------
    Calendar &addCalendar(int id, int base, std::initializer_list<std::pair<int, int>> shifts) {
        auto *calendar = new Calendar([this](const DBOID &c) { return project.GetCalendar(c); });
        calendar->setID(DBOID(id));
        calendar->assignBaseCalendarID(DBOID(base));
        DayCalendar weekday, off;
        // Hours are whole. A shift up to midnight is given as 24, which the remainder turns into
        // 00:00, as QTime has no 24:00: {16, 24} becomes 16:00-00:00.
        for (const auto &[from, to] : shifts)
            weekday.shifts.append(TimeShift(QTime(from, 0), QTime(to % 24, 0)));
        WorkWeek week;
        for (int d = 1; d <= 5; ++d)
            week.setDayCalendar(d, weekday);
        week.setDayCalendar(6, off);
        week.setDayCalendar(7, off);
        calendar->assignStdWeek(week);
        project.calendars().add(calendar);
        return *calendar;
    }

    CStubTask &addTask(int id, int calendar = 1) {
        // An identifier used twice gives the same stub: dates and calendar are set again, while
        // the flags and the progress date keep their values. The map does not move its elements,
        // so the returned reference stays good as more tasks are added.
        auto &task = tasks[id];
        task.id = DBOID(id);
        task.calendarId = DBOID(calendar);
        task.calendar = project.GetCalendar(DBOID(calendar));
        task.start = at(2024, 1, 8, 9);
        task.finish = at(2024, 1, 12, 18);
        task.constraintDate = at(2024, 1, 8, 9);
        return task;
    }

    CResource &addResource(int id, EResourceType type = EResourceType::Work,
                           EAccrueAtType accrual = EAccrueAtType::Prorated, int calendar = 1) {
        CResource::Fields fields;
        fields.type = type;
        fields.accrueAt = accrual;
        auto *resource = new CResource(&project.resources(), this, DBOID(id), DBOID(calendar), id, fields);
        project.resources().add(resource);
        // Every resource gets a default group with identifier 100 + its own.
        auto *group = new CResourceRateGroup(&project.rateGroups(), this, DBOID(100 + id), DBOID(id), "A");
        project.rateGroups().add(group);
        resource->setDefaultRateGroupID(group->GetID());
        return *resource;
    }

    CResourceRateGroup &group(int resource) {
        return *static_cast<CResourceRateGroup *>(project.GetRateGroup(DBOID(100 + resource)));
    }

    CAssignment &addAssignment(int id, int task, int resource, double units = 100.0) {
        auto *assignment = new CAssignment(&project.assignments(), this);
        // The fields are filled in before the assignment joins the container, so the container
        // first sees it with its identifiers. The rate group follows the numbering of addResource:
        // resource 2 gets group 102.
        assignment->setID(DBOID(id));
        assignment->setTaskID(DBOID(task));
        assignment->setResourceID(DBOID(resource));
        assignment->setRateGroupID(DBOID(100 + resource));
        assignment->setUnitsField(units);
        project.assignments().add(assignment);
        return *assignment;
    }

    // --- the lookups ----------------------------------------------------------------------
    IProject *getProject() override { return &project; }
    IConfig *getConfig() override { return nullptr; }
    ITask *getTask(const DBOID &task) override {
        // A missing task throws instead of giving null, so a wrong identifier stops at the lookup.
        auto found = tasks.find(task.value());
        if (found == tasks.end())
            throw std::logic_error("Invalid task ID!");
        return &found->second;
    }
    IResource *getResource(const DBOID &resource) override { return project.GetResource(resource); }
    const QList<IAssignment *> &getResourceAssignments(const DBOID &resource) override {
        return project.assignments().GetResourceAssignments(resource);
    }
    IRateGroup *getResourceDefaultRateGroup(const DBOID &resource) override {
        // Goes through the identifier held by the resource, so a default set later by a test is
        // followed. The resource must exist.
        auto *r = static_cast<CResource *>(project.GetResource(resource));
        return project.rateGroups().findById(r->defaultRateGroupID());
    }
    IRateGroup *getResourceRateGroup(const DBOID &resource, const DBOID &group) override {
        if (IRateGroup *found = project.rateGroups().FindRateGroup(resource, group))
            return found;
        throw std::logic_error("Can`t find appropriate rate group");
    }
    ICalendar *mergedCalendar(const DBOID &task, const DBOID &resource) override {
        return merged.mergedCalendar(task, resource);
    }

    // --- recorded edits -------------------------------------------------------------------
    void editResourceMaterialLabel(const DBOID &, const QString &value) override { calls << "label " + value; }
    void editResourceMaxUnits(const DBOID &, double units) override { calls << QStringLiteral("maxunits %1").arg(units); }
    void editResourceOvertimeRate(const DBOID &, double rate) override { calls << QStringLiteral("otrate %1").arg(rate); }
    double getResourceOvertimeRate(const DBOID &) override { return 7.0; }
    void editAssignmentUnits(const DBOID &, double units) override {
        // Just the number, without a name. Twelve significant digits keep close fractions apart:
        // 200 / 3 is logged as 66.6666666667.
        calls << QString::number(units, 'g', 12);
    }
    void editAssignmentProgress(const DBOID &, const QDateTime &date) override {
        calls << "progress " + date.toString(Qt::ISODate);
    }

    // Members are destroyed in reverse order, so the merged calendars go before the project that
    // their getter reads.
    CProject project{nullptr};
    CMergedCalendarCache merged{[this](const DBOID &c) { return project.GetCalendar(c); }};
    std::map<int, CStubTask> tasks;
    QStringList calls;
};

// Appends a chunk to the assignment's chain.
inline TimePhase &addPhase(CAssignment &assignment, ETimePhaseType type, const QDateTime &start,
                           const QDateTime &finish, std::int64_t seconds, bool overtime = false) {
    // The caller gives the working time, as it is not derived from start and finish: 09:00 to
    // 18:00 on Standard takes 8 * Hour, not 9. Identifiers count up from 1 with the chain. The
    // chain holds pointers, so the returned reference survives later additions.
    auto phase = std::make_shared<TimePhase>();
    phase->id = DBOID(int(assignment.GetTimePhases().size()) + 1);
    phase->assignmentId = assignment.GetID();
    phase->timeType = type;
    phase->start = start;
    phase->finish = finish;
    phase->duration = Duration(seconds);
    phase->load = seconds;
    phase->loadUnits = 2;
    phase->overtime = overtime;
    assignment.GetTimePhases().push_back(phase);
    return *phase;
}

inline CResourceRate rate(int id, double standard, int period = CResourceRate::PerHour, QDateTime from = {},
                          QDateTime to = {}, double costPerUse = 0.0, double overtime = 0.0) {
    // The order changes here: overtime is last in the helper but comes before costPerUse in the
    // constructor. Dates left out are null.
    return CResourceRate(DBOID(id), 1, standard, overtime, costPerUse, period, from, to);
}

}  // namespace kvt::test
