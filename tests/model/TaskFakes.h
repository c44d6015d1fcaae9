/*
 * Gives real CTask objects an engine whose answers a test controls. Tasks are created through
 * addTask and live in the container, which answers parent and child queries; links, assignments
 * and resources come from hashes that a test fills. When a task asks for an edit, the engine
 * appends one line of text to calls, and for duration and milestone it also sets the value on the
 * task unless bindEdits is off. The resource and assignment fakes return the plain values they
 * were given.
 */
#pragma once
// A recording engine for task tests: it answers the structure queries from the tasks it holds
// (children by parent identifier, links, assignments) and logs every edit it receives as text,
// binding a few edits back to the task like the real commands do.

#include "NotBuiltScheduleEngine.h"
#include "Fakes.h"

#include "engine/TimePhase.h"
#include "model/Task.h"
#include "model/TasksContainer.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

// Text without an offset is read as local time and then converted, so the result depends on the
// machine. With a final Z, as in 2024-01-08T09:00:00Z, it is 09:00 UTC everywhere.
inline QDateTime at(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC(); }
inline QDateTime utc(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// A resource with a type and a calendar.
class CTestResource : public CNotBuiltIResource {
public:
    // The calendar is not owned and has to outlive the resource.
    CTestResource(int id, EResourceType type, ICalendar *calendar = nullptr) : m_id(id), m_type(type), m_calendar(calendar) {}
    const DBOID &GetID() const override { return m_id; }
    EResourceType GetType() const override { return m_type; }
    ICalendar *GetCalendar() const override { return m_calendar; }

private:
    DBOID m_id;
    EResourceType m_type;
    ICalendar *m_calendar;
};

// An assignment with fixed work figures; counts how often its durations are read.
class CTestAssignment : public CNotBuiltIAssignment {
public:
    CTestAssignment(int id, IResource *resource, double units = 100.0) : m_id(id), m_resource(resource), m_units(units) {
        // Without a resource the identifier is 1 while GetResource gives null, so a lookup for
        // resource 1 still finds this assignment.
        m_resourceId = resource ? resource->GetID() : DBOID(1);
    }
    const DBOID &GetID() const override { return m_id; }
    const DBOID &GetResourceID() const override { return m_resourceId; }
    IResource *GetResource() const override { return m_resource; }
    double GetUnits() const override { return m_units; }
    const QString &GetNotes() const override { return notes; }
    ICalendar *GetCalendar() const override { return calendar; }
    // Reading the actual and the remaining duration once each makes reads 2. GetTotalDuration uses
    // the fields directly and is not counted, so a test can tell whether a caller went back to the
    // parts.
    Duration GetActualDuration() const override { ++reads; return actual; }
    Duration GetRemainingDuration() const override { ++reads; return remaining; }
    Duration GetTotalDuration() const override { return actual + remaining; }
    Duration GetActualOvertimeWork() const override { return actualOvertime; }
    Duration GetRemainingOvertimeWork() const override { return remainingOvertime; }
    const Duration &GetOvertimeWork() const override { return plannedOvertime; }
    const TimePhases &GetTimePhases() const override { return phases; }
    TimePhases &GetTimePhases() override { return phases; }

    // Appends a laid-out phase working through the given intervals.
    void addPhase(ETimePhaseType type, QList<QPair<QDateTime, QDateTime>> intervals) {
        // At least one interval is needed, and they must be in time order, because the first and
        // last give the phase its limits. The figures in actual and remaining are separate and do
        // not follow from the phases.
        auto phase = std::make_shared<TimePhase>();
        phase->timeType = type;
        phase->start = intervals.first().first;
        phase->finish = intervals.last().second;
        qint64 seconds = 0;
        for (const auto &interval : intervals)
            seconds += interval.first.secsTo(interval.second);
        // A gap lasts from start to finish, breaks included; other types count the time inside the
        // intervals. For 09:00-13:00 and 14:00-18:00 a gap gets 32400 seconds and work gets 28800.
        phase->duration = Duration(type == ETimePhaseType::Gap ? phase->start.secsTo(phase->finish) : seconds);
        // The list is moved away here, so its first and last entries have to be read before this
        // step.
        phase->intervals = std::move(intervals);
        phases.push_back(phase);
    }

    Duration actual{0}, remaining{0}, actualOvertime{0}, remainingOvertime{0}, plannedOvertime{0};
    QString notes;
    ICalendar *calendar = nullptr;
    TimePhases phases;
    mutable int reads = 0;

private:
    DBOID m_id, m_resourceId;
    IResource *m_resource;
    double m_units;
};

class CTestProject : public CNotBuiltIProject {
public:
    // An identifier that was not registered gives null.
    ICalendar *GetCalendar(const DBOID &id) const override { return calendars.value(id.value()); }
    ICalendar *GetProjectCalendar() const override { return projectCalendar; }

    QHash<int, ICalendar *> calendars;
    ICalendar *projectCalendar = nullptr;
};

// QObject has to stay the first base, as moc requires for a class with several bases.
class CRecordingEngine : public QObject, public CNotBuiltScheduleEngine {
    Q_OBJECT

public:
    CRecordingEngine() : container(nullptr, nullptr) {}
    // Clearing in the destructor body lets the container drop its tasks while the log, the links
    // and the lists still exist. Without it that would happen after those members are gone, since
    // container is declared first and destroyed last.
    ~CRecordingEngine() override { container.clear(); }

    // A loaded task under `parent`, owned by the container.
    CTask *addTask(int id, int number, int parent = 1) {
        // Fields not set here keep the defaults of TaskRecord.
        TaskRecord record;
        record.id = DBOID(id);
        record.number = number;
        record.parentId = DBOID(parent);
        auto *task = new CTask(&container, this, record);
        container.add(task);
        return task;
    }
    // Null when the identifier is not held or the object is not a CTask. The edits that write back
    // use the result directly, so their task must come from addTask.
    CTask *task(int id) const { return dynamic_cast<CTask *>(container.findById(DBOID(id))); }
    void addPredecessor(int task, int predecessor) {
        // Fills one side only: the successor list of the predecessor stays as it is, and a test
        // that needs it adds to successors itself. The link lives on the heap, so pointers to it
        // hold when the vector grows.
        links.push_back(std::make_unique<TaskLink>(DBOID(predecessor), DBOID(task)));
        predecessors[task].append(links.back().get());
    }

    // --- structure
    ITask *getTask(const DBOID &id) override { return isValid(id) ? container.findById(id) : nullptr; }
    const QList<ITask *> &getSubTasks(const DBOID &id) override { return container.GetChildTasks(id); }
    bool hasSubTasks(const DBOID &id) override { return !container.GetChildTasks(id).isEmpty(); }
    // The index operator stores an empty list for an unknown task, which gives the returned
    // reference something to refer to; value() would return a temporary.
    const QList<TaskLink *> &getPredecessorLinks(const DBOID &id) override { return predecessors[id.value()]; }
    const QList<TaskLink *> &getSuccessorLinks(const DBOID &id) override { return successors[id.value()]; }
    const QList<IAssignment *> &getTaskAssignments(const DBOID &id) override { return assignments[id.value()]; }
    IAssignment *getAssignment(const DBOID &task, const DBOID &resource) override {
        // The first match wins, so with two assignments of one resource the later one is not
        // reached.
        for (IAssignment *a : assignments[task.value()])
            if (a->GetResourceID() == resource)
                return a;
        return nullptr;
    }
    IProject *getProject() override { return &project; }
    IResource *getResource(const DBOID &id) override { return resources.value(id.value()); }
    // The comma logs first and then yields the fixed figure. The task is not part of the logged
    // text, so calls shows how often a cost was asked for, not for which task.
    double getTaskActualCost(const DBOID &) override { return log("getTaskActualCost"), 10.0; }
    double getTaskCost(const DBOID &) override { return log("getTaskCost"), 30.0; }
    double getTaskOvertimeCost(const DBOID &) override { return log("getTaskOvertimeCost"), 5.0; }

    // --- edits: logged, some bound back to the task
    void editTaskType(const DBOID &t, ETaskType v) override { log("editTaskType", t, toStored(v)); }
    void editTaskStartDate(const DBOID &t, const QDateTime &v) override { log("editTaskStartDate", t, v); }
    void editTaskFinishDate(const DBOID &t, const QDateTime &v) override { log("editTaskFinishDate", t, v); }
    void editTaskConstraintDate(const DBOID &t, const QDateTime &v) override { log("editTaskConstraintDate", t, v); }
    void editTaskDuration(const DBOID &t, const Duration &v, bool) override {
        // Logged before the task is changed. A duration of 28800 on task 3 gives "editTaskDuration
        // 3 28800"; the flag is left out of the text.
        log("editTaskDuration", t, qint64(v.value()));
        if (bindEdits)
            task(t.value())->setDuration(v);
    }
    void setTaskMilestone(const DBOID &t, bool v) override {
        log("setTaskMilestone", t, v);
        if (bindEdits)
            task(t.value())->setMilestone(v);
    }
    bool editTaskActualStart(const DBOID &t, const QDateTime &v) override { return log("editTaskActualStart", t, v), true; }
    void setTaskExpanded(const DBOID &t, bool v) override { log("setTaskExpanded", t, v); }
    // Just the task is logged here and in addTaskSuccessors; the links passed in are neither
    // logged nor stored.
    void addTaskPredecessors(const DBOID &t, const std::vector<TaskLink> &) override { log("addTaskPredecessors", t); }
    void addTaskSuccessors(const DBOID &t, const std::vector<TaskLink> &) override { log("addTaskSuccessors", t); }
    void deletePredecessorLink(const DBOID &t, const DBOID &p) override { log("deletePredecessorLink", t, p.value()); }
    void deletePredecessorLinks(const DBOID &t) override { log("deletePredecessorLinks", t); }
    void editTaskParent(const DBOID &t, const DBOID &p) override { log("editTaskParent", t, p.value()); }
    void unassignResources(const DBOID &t) override { log("unassignResources", t); }
    DBOID assignResourceWithUnits(const DBOID &t, const DBOID &r, const QString &notes, double units, bool) override {
        // Resource 5 with notes "x" and 50 units on task 3 ends in "3 5 x 50". Empty notes leave
        // two spaces in a row. No assignment is created, and the returned 99 differs from the 98
        // of assignResource, which shows the caller's path.
        log("assignResourceWithUnits", t, QStringLiteral("%1 %2 %3").arg(r.value()).arg(notes).arg(units));
        return DBOID(99);
    }
    DBOID assignResource(IAssignment *a, const DBOID &r) override {
        // A null assignment is accepted and logged with a default identifier.
        log("assignResource", a ? a->GetID() : DBOID(), r.value());
        return DBOID(98);
    }
    bool splitTask(const DBOID &t, const QDateTime &v, DurationType) override { return log("splitTask", t, v), true; }
    void editTaskPercentComplete(const DBOID &t, double v) override { log("editTaskPercentComplete", t, v); }

    template <class... Args>
    void log(const char *name, const Args &...args) {
        // The name comes first and the arguments follow from left to right, one space between
        // parts. A call without arguments, as for the costs, leaves just the name.
        QStringList parts{QString::fromLatin1(name)};
        (parts.append(text(args)), ...);
        calls.append(parts.join(QLatin1Char(' ')));
    }

    CTasksContainer container;                       // owns the tasks
    CTestProject project;                            // calendars
    std::vector<std::unique_ptr<TaskLink>> links;    // owns the links
    QHash<int, QList<TaskLink *>> predecessors, successors;
    QHash<int, QList<IAssignment *>> assignments;    // not owned
    QHash<int, IResource *> resources;               // not owned
    QStringList calls;                               // logged edits and cost queries
    bool bindEdits = true;                           // milestone and duration edits set the task

signals:
    void onTaskVisibleChanged(DBOID task);
    void onTaskRolledUp(DBOID task, bool rollup);
    void onTaskExpandedCollapsed(DBOID task, bool expanded);

private:
    static QString text(const DBOID &id) { return QString::number(id.value()); }
    // ISO text has whole seconds, so milliseconds are lost. A UTC time ends in Z, as in
    // 2024-01-08T09:00:00Z.
    static QString text(const QDateTime &date) { return date.toString(Qt::ISODate); }
    static QString text(const QString &value) { return value; }
    // A plain overload wins over the template below for an exact match, so flags are logged as 1
    // or 0 and the template is left with the numbers.
    static QString text(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
    template <class T>
    static QString text(T value) { return QString::number(value); }
};
