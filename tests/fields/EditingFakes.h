/*
 * The fakes here let a test run field-editing code and then read back, in order, which setters it
 * called. A setter turns its arguments into a line of text and hands it to the shared log, which
 * appends it and may push a command. Task, assignment and calendar setters leave the object's own
 * data alone, while four resource setters also store the value. The engine fake creates resources,
 * owns them and lists them in the project fake, where lookups can find them. The fakes hold plain
 * pointers to the log and to each other, so a test must keep the log alive longer than the objects
 * writing to it.
 */
#pragma once
// Recording stand-ins for the field-editing tests: a task, resources, assignments, a project, an
// engine and a document that write every setter call into one shared log. When the log has an
// undo stack, each call is also pushed as a command named after the call, so a test sees
// which calls an undo macro grouped. Warnings and keyboard modifiers come from a registered
// recording IFieldServices.

#include "FieldFakes.h"

#include "engine/ScheduleEngineStubs.h"
#include "engine/TimePhase.h"
#include "fields/FieldServices.h"
#include "fields/IFieldEditDocument.h"
#include "model/TaskErrors.h"
#include "storage/KvtUndoStack.h"

#include <QUndoCommand>

#include <memory>
#include <vector>

namespace kvt::test {

// A recorded call on the undo stack: a command of its own class, as every real edit is (a plain
// QUndoCommand is what an undo macro is made of, and a macro of nothing else changed nothing).
class CRecordedCallCommand : public QUndoCommand {
public:
    // The call text becomes the command's text, which is what a test compares. Redo and undo are
    // not overridden, so undoing moves the stack but takes nothing out of the log and changes no
    // fake.
    explicit CRecordedCallCommand(const QString &call) : QUndoCommand(call) {}
};

// Calls arrive here from every fake built on the same log, so the list shows their order across
// objects, such as a resource being added before a task is assigned to it.
struct CallLog {
    QStringList calls;
    // Not owned. While it is null only the list grows, and calls made before it is set are not
    // pushed afterwards.
    QUndoStack *stack = nullptr;

    void add(const QString &call) {
        // The list keeps a call even if the stack later undoes or drops its command, so the two
        // can differ in length.
        calls << call;
        // The stack takes ownership of the pushed command. Between beginMacro and endMacro the
        // command becomes a child of the macro, which is how a test can tell grouped calls from
        // single ones.
        if (stack)
            stack->push(new CRecordedCallCommand(call));
    }
};

// An invalid date has to be visible in the log, since clearing a date is an edit too: SetStart
// with an empty QDateTime logs "SetStart(null)". Valid dates are written to the second, without
// milliseconds.
inline QString dateArg(const QDateTime &date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("null");
}

// No setter of this task stores its value. After SetName the task still reads as the test prepared
// it, so code that sets a field and reads it back sees the old value.
class CEditTask : public CFieldTask {
public:
    // The id and the number are inherited members, so they are assigned in the body and not in the
    // initializer list. They may differ, which lets a test notice code that mixes them up.
    CEditTask(CallLog *log, int taskId, int taskNumber) : m_log(log) {
        id = DBOID(taskId);
        number = taskNumber;
    }

    // Const, because only the log behind the pointer changes and not the task.
    void log(const QString &call) const { m_log->add(call); }
    QString tag() const { return QString::number(number); }

    void SetName(const QString &v) override { log(QStringLiteral("SetName(%1)").arg(v)); }
    void SetNotes(const QString &v) override { log(QStringLiteral("SetNotes(%1)").arg(v)); }
    void SetHyperlink(const QString &v) override { log(QStringLiteral("SetHyperlink(%1)").arg(v)); }
    void SetHyperlinkAddress(const QString &v) override { log(QStringLiteral("SetHyperlinkAddress(%1)").arg(v)); }
    void SetHyperlinkSubAddress(const QString &v) override { log(QStringLiteral("SetHyperlinkSubAddress(%1)").arg(v)); }
    // Enum values are logged as the number toStored gives, so expectations must use that number
    // and not the enumerator's name.
    void SetConstraintType(ETaskConstraintType v) override { log(QStringLiteral("SetConstraintType(%1)").arg(toStored(v))); }
    void SetConstraintDate(const QDateTime &v) override { log(QStringLiteral("SetConstraintDate(%1)").arg(dateArg(v))); }
    // The comma expression logs first and then yields true, so the caller is told that the date
    // was accepted. No setting makes this setter report failure.
    bool SetActualStart(const QDateTime &v) override { return log(QStringLiteral("SetActualStart(%1)").arg(dateArg(v))), true; }
    bool SetActualFinish(const QDateTime &v) override { return log(QStringLiteral("SetActualFinish(%1)").arg(dateArg(v))), true; }
    void SetPriority(int v) override { log(QStringLiteral("SetPriority(%1)").arg(v)); }
    // A bool is formatted as a number: true logs "SetEstimated(1)" and false logs
    // "SetEstimated(0)".
    void SetEstimated(bool v) override { log(QStringLiteral("SetEstimated(%1)").arg(v)); }
    void SetMilestone(bool v) override { log(QStringLiteral("SetMilestone(%1)").arg(v)); }
    void SetRollup(bool v) override { log(QStringLiteral("SetRollup(%1)").arg(v)); }
    void SetIgnoreResourceCalendar(bool v) override { log(QStringLiteral("SetIgnoreResourceCalendar(%1)").arg(v)); }
    void SetFixedCostAccrual(EAccrueAtType v) override { log(QStringLiteral("SetFixedCostAccrual(%1)").arg(toStored(v))); }
    // QString::arg writes a double with up to six significant digits, so 12.5 stays "12.5" but
    // 1234567 becomes "1.23457e+06". Expected strings must follow that form.
    void SetFixedCost(double v) override { log(QStringLiteral("SetFixedCost(%1)").arg(v)); }
    void SetStart(const QDateTime &v) override { log(QStringLiteral("SetStart(%1)").arg(dateArg(v))); }
    bool SetFinish(const QDateTime &v) override { return log(QStringLiteral("SetFinish(%1)").arg(dateArg(v))), true; }
    // Both arguments are logged because the flag matters as much as the length: a value of 3600
    // with adjust set gives "SetDuration(3600,1)".
    void SetDuration(const Duration &v, bool adjust) override {
        log(QStringLiteral("SetDuration(%1,%2)").arg(v.value()).arg(adjust));
    }
    void SetDurationFormat(DurationType v) override { log(QStringLiteral("SetDurationFormat(%1)").arg(int(v.value()))); }
    void SetActualDuration(Duration v) override { log(QStringLiteral("SetActualDuration(%1)").arg(v.value())); }
    void SetRemainingDuration(Duration v) override { log(QStringLiteral("SetRemainingDuration(%1)").arg(v.value())); }
    void SetTotalDuration(Duration v) override { log(QStringLiteral("SetTotalDuration(%1)").arg(v.value())); }
    void SetActualWork(Duration v) override { log(QStringLiteral("SetActualWork(%1)").arg(v.value())); }
    void SetRemainingWork(Duration v) override { log(QStringLiteral("SetRemainingWork(%1)").arg(v.value())); }
    void SetWork(Duration v) override { log(QStringLiteral("SetWork(%1)").arg(v.value())); }
    void SetPlannedOvertimeWork(Duration v) override { log(QStringLiteral("SetPlannedOvertimeWork(%1)").arg(v.value())); }
    void SetPercentComplete(int v) override { log(QStringLiteral("SetPercentComplete(%1)").arg(v)); }
    void SetPercentWorkComplete(int v) override { log(QStringLiteral("SetPercentWorkComplete(%1)").arg(v)); }
    void SetPhysicalPercentComplete(int v) override { log(QStringLiteral("SetPhysicalPercentComplete(%1)").arg(v)); }
    void ResizeTask(const QDateTime &from, const QDateTime &to, ETimePhaseType mode) override {
        // The two dates are filled in by one arg call, and the mode then takes the remaining place
        // marker as a plain integer.
        log(QStringLiteral("ResizeTask(%1,%2,%3)").arg(dateArg(from), dateArg(to)).arg(int(mode)));
    }
    void ResizeTaskProgress(const QDateTime &v) override { log(QStringLiteral("ResizeTaskProgress(%1)").arg(dateArg(v))); }

    // Links: written as "t<this>.Op(other numbers)".
    static QString linksArg(const std::vector<TaskLink> &links) {
        // Each link becomes "predecessor>successor/type/lag" and links are joined by spaces. A
        // link from 1 to 2 with type 1 and lag 0 reads "1>2/1/0"; an empty list leaves the
        // parentheses empty.
        QStringList parts;
        for (const TaskLink &link : links)
            parts << QStringLiteral("%1>%2/%3/%4").arg(link.PredecessorID.value()).arg(link.SuccessorID.value())
                         .arg(link.LinkType).arg(link.Lag);
        return parts.join(QLatin1Char(' '));
    }
    // The refusal comes before the log line, so a refused addition leaves no entry and no command.
    // The "t" prefix and both link ends are id values, not task numbers.
    void AddPredecessors(const std::vector<TaskLink> &links) override {
        if (refuseLinks)
            throw std::logic_error("refused");
        log(QStringLiteral("t%1.AddPredecessors(%2)").arg(id.value()).arg(linksArg(links)));
    }
    void AddSuccessors(const std::vector<TaskLink> &links) override {
        if (refuseLinks)
            throw std::logic_error("refused");
        log(QStringLiteral("t%1.AddSuccessors(%2)").arg(id.value()).arg(linksArg(links)));
    }
    // Here the attempt is logged, and pushed when there is a stack, before the throw. A test can
    // therefore see that a removal was tried even though the caller got an exception.
    void RemovePredecessor(const DBOID &other) override {
        log(QStringLiteral("t%1.RemovePredecessor(%2)").arg(id.value()).arg(other.value()));
        if (refuseRemoval)
            throw std::logic_error("no such link");
    }
    void RemoveSuccessor(const DBOID &other) override {
        log(QStringLiteral("t%1.RemoveSuccessor(%2)").arg(id.value()).arg(other.value()));
        if (refuseRemoval)
            throw std::logic_error("no such link");
    }
    // The two remove-all calls ignore refuseRemoval and do not throw on their own account.
    void RemoveAllPredecessors() override { log(QStringLiteral("t%1.RemoveAllPredecessors").arg(id.value())); }
    void RemoveAllSuccessors() override { log(QStringLiteral("t%1.RemoveAllSuccessors").arg(id.value())); }

    // Assignments
    DBOID AssignResource(const DBOID &resource, const QString &notes, double units) override {
        log(QStringLiteral("AssignResource(%1,%2,%3)").arg(resource.value()).arg(notes).arg(units));
        // The returned id is derived from the resource so a test can predict it: resource 7 gives
        // 1007. No assignment object is made, so GetAssignment finds nothing new afterwards.
        return DBOID(1000 + resource.value());
    }
    void UnassignAllResources() override { log(QStringLiteral("UnassignAllResources")); }
    void UnassignResource(const DBOID &resource) override { log(QStringLiteral("UnassignResource(%1)").arg(resource.value())); }
    IAssignment *GetAssignment(const DBOID &resource) const override;

    bool refuseLinks = false;    // link additions throw
    bool refuseRemoval = false;  // link removals throw after logging

private:
    // Not owned and used without a null check, so a task needs a log from construction on.
    CallLog *m_log;
};

// The getters read public fields that a test fills in directly, without leaving log entries. Of
// the setters, only those for name, initials, material label and type write back to these fields.
class CEditResource : public CNotBuiltIResource {
public:
    CEditResource(CallLog *log, int resourceId, const QString &resourceName, EResourceType resourceType)
        : id(resourceId), name(resourceName), type(resourceType), m_log(log) {}
    // The id prefix tells apart resources that share a log: SetCode("X") on resource 7 logs
    // "r7.SetCode(X)".
    void log(const QString &call) const { m_log->add(QStringLiteral("r%1.%2").arg(id.value()).arg(call)); }

    const DBOID &GetID() const override { return id; }
    int GetNumber() const override { return number; }
    const QString &GetName() const override { return name; }
    const QString &GetInitials() const override { return initials; }
    QString GetMaterialLabel() const override { return materialLabel; }
    const QString &GetEmail() const override { return email; }
    const QString &GetDepartment() const override { return department; }
    const QString &GetRole() const override { return role; }
    const QString &GetJobTitle() const override { return jobTitle; }
    const QString &GetGroup() const override { return group; }
    const QString &GetCode() const override { return code; }
    const QString &GetNotes() const override { return notes; }
    const QString &GetHyperlink() const override { return hyperlink; }
    const QString &GetHyperlinkAddress() const override { return address; }
    const QString &GetHyperlinkSubAddress() const override { return subAddress; }
    EResourceType GetType() const override { return type; }
    EAccrueAtType GetAccrueAt() const override { return accrual; }
    double GetMaxUnits() const override { return maxUnits; }
    double GetPeakUnits() const override { return peakUnits; }
    ICalendar *GetCalendar() const override { return calendar; }
    const DBOID &GetCalendarID() const override { return calendarId; }
    double GetStandardRate() const override { return standardRate; }
    double GetOvertimeRate() const override { return overtimeRate; }
    double GetCostPerUse() const override { return costPerUse; }
    double GetActualCost() const override { return 0; }
    double GetRemainingCost() const override { return 0; }
    double GetTotalCost() const override { return totalCost; }
    double GetActualOvertimeCost() const override { return 0; }
    double GetRemainingOvertimeCost() const override { return 0; }
    double GetOvertimeCost() const override { return overtimeCost; }
    // One field serves total, regular and remaining regular work, and actual work is fixed at
    // zero, so the resource always looks like one on which nothing has been done. Overtime work
    // follows the same scheme.
    Duration GetWork() const override { return work; }
    Duration GetRegularWork() const override { return work; }
    Duration GetRemainingRegularWork() const override { return work; }
    Duration GetActualWork() const override { return Duration(0); }
    Duration GetOvertimeWork() const override { return overtimeWork; }
    Duration GetAssignedOvertimeWork() const override { return overtimeWork; }
    Duration GetRemainingOvertimeWork() const override { return overtimeWork; }
    Duration GetActualOvertimeWork() const override { return Duration(0); }
    const QList<IAssignment *> &GetAssignments() const override { return assignments; }
    IRateGroup *GetDefaultRateGroup() const override { return nullptr; }

    // The name is stored as well as logged, because a resource made by the engine fake starts with
    // an empty name. Once it is set here, the project's FindResourceByName can find the new
    // resource.
    void SetName(const QString &v) override { name = v, log(QStringLiteral("SetName(%1)").arg(v)); }
    void SetInitials(const QString &v) override { initials = v, log(QStringLiteral("SetInitials(%1)").arg(v)); }
    bool SetMaterialLabel(const QString &v) override {
        materialLabel = v;
        log(QStringLiteral("SetMaterialLabel(%1)").arg(v));
        return true;
    }
    // From here on the text setters only log, so GetEmail and its neighbours go on returning what
    // the test put into the fields.
    void SetEmail(const QString &v) override { log(QStringLiteral("SetEmail(%1)").arg(v)); }
    void SetDepartment(const QString &v) override { log(QStringLiteral("SetDepartment(%1)").arg(v)); }
    void SetRole(const QString &v) override { log(QStringLiteral("SetRole(%1)").arg(v)); }
    void SetJobTitle(const QString &v) override { log(QStringLiteral("SetJobTitle(%1)").arg(v)); }
    void SetGroup(const QString &v) override { log(QStringLiteral("SetGroup(%1)").arg(v)); }
    void SetCode(const QString &v) override { log(QStringLiteral("SetCode(%1)").arg(v)); }
    void SetNotes(const QString &v) override { log(QStringLiteral("SetNotes(%1)").arg(v)); }
    void SetHyperlink(const QString &v) override { log(QStringLiteral("SetHyperlink(%1)").arg(v)); }
    void SetHyperlinkAddress(const QString &v) override { log(QStringLiteral("SetHyperlinkAddress(%1)").arg(v)); }
    void SetHyperlinkSubAddress(const QString &v) override { log(QStringLiteral("SetHyperlinkSubAddress(%1)").arg(v)); }
    void SetType(EResourceType v) override { type = v, log(QStringLiteral("SetType(%1)").arg(toStored(v))); }
    void SetAccrueAt(EAccrueAtType v) override { log(QStringLiteral("SetAccrueAt(%1)").arg(toStored(v))); }
    void SetMaxUnits(double v) override { log(QStringLiteral("SetMaxUnits(%1)").arg(v)); }
    void SetStandardRate(double v) override { log(QStringLiteral("SetStandardRate(%1)").arg(v)); }
    void SetOvertimeRate(double v) override { log(QStringLiteral("SetOvertimeRate(%1)").arg(v)); }
    void SetCostPerUse(double v) override { log(QStringLiteral("SetCostPerUse(%1)").arg(v)); }

    DBOID id;
    int number = 1;
    QString name, initials, materialLabel, email, department, role, jobTitle, group, code, notes;
    QString hyperlink, address, subAddress;
    EResourceType type;
    EAccrueAtType accrual = EAccrueAtType::Prorated;
    double maxUnits = 100, peakUnits = 0, standardRate = 0, overtimeRate = 0, costPerUse = 0;
    double totalCost = 0, overtimeCost = 0;
    Duration work{0}, overtimeWork{0};
    ICalendar *calendar = nullptr;
    // Separate from the calendar pointer above, with nothing keeping the two in step. A test that
    // needs both must set both.
    DBOID calendarId;
    QList<IAssignment *> assignments;

private:
    CallLog *m_log;
};

class CEditAssignment : public CNotBuiltIAssignment {
public:
    // The resource must not be null, since the assignment takes its id from it, and it must
    // outlive the assignment.
    CEditAssignment(CallLog *log, IResource *resource, double assignedUnits)
        : units(assignedUnits), m_resource(resource), m_log(log) {}
    IResource *GetResource() const override { return m_resource; }
    const DBOID &GetResourceID() const override { return m_resource->GetID(); }
    double GetUnits() const override { return units; }
    // The "a" prefix carries the resource's id, as the assignment has none of its own here:
    // setting 50 for resource 7 logs "a7.SetUnits(50)". GetUnits still returns the old figure.
    void SetUnits(double v) override { m_log->add(QStringLiteral("a%1.SetUnits(%2)").arg(m_resource->GetID().value()).arg(v)); }
    const TimePhases &GetTimePhases() const override { return phases; }
    // This overload hands out the list itself, so phases can be changed through it without a log
    // entry.
    TimePhases &GetTimePhases() override { return phases; }

    // Phases are kept in the order they are added, with no sorting or merging. Only type, length
    // and overtime flag are set; the rest of the phase stays as constructed.
    void addPhase(ETimePhaseType type, qint64 seconds, bool overtime = false) {
        auto phase = std::make_shared<TimePhase>();
        phase->timeType = type;
        phase->duration = Duration(seconds);
        phase->overtime = overtime;
        phases.push_back(phase);
    }

    double units;
    TimePhases phases;

private:
    IResource *m_resource;
    CallLog *m_log;
};

// Defined outside its class in a header, so it needs inline to be included by several test files
// without duplicate definitions. The first assignment for the resource wins, and null means the
// resource is not assigned.
inline IAssignment *CEditTask::GetAssignment(const DBOID &resource) const {
    for (IAssignment *assignment : assignments)
        if (assignment->GetResourceID() == resource)
            return assignment;
    return nullptr;
}

class CEditCalendar : public CNotBuiltICalendar {
public:
    CEditCalendar(CallLog *log, int calendarId, const QString &calendarName, int base = 0)
        : id(calendarId), name(calendarName), baseId(base), m_log(log) {}
    // Follows from baseId alone. As setBaseCalendarID only logs, the answer does not change after
    // an edit.
    bool isBaseCalendar() const override { return !isValid(baseId); }
    const DBOID &baseCalendarID() const override { return baseId; }
    void setBaseCalendarID(const DBOID &v) override { m_log->add(QStringLiteral("c%1.setBaseCalendarID(%2)").arg(id.value()).arg(v.value())); }
    const DBOID &getID() const override { return id; }
    const QString &GetName() const override { return name; }
    // Working time: every second between the two moments counts.
    Duration workTimeBetween(const QDateTime &from, const QDateTime &to) const override { return Duration(from.secsTo(to)); }

    DBOID id;
    QString name;
    DBOID baseId;

private:
    CallLog *m_log;
};

class CEditProject : public CNotBuiltIProject {
public:
    ITask *GetTask(const DBOID &id) const override {
        for (ITask *task : tasks)
            if (task->GetID() == id)
                return task;
        // An unknown id throws, whereas an unknown number, resource name or calendar id gives
        // null. Code under test has to cope with both styles.
        throw std::logic_error("Invalid task ID!");
    }
    ITask *GetTaskByNumber(int number) const override {
        for (ITask *task : tasks)
            if (task->GetNumber() == number)
                return task;
        return nullptr;
    }
    const QList<IResource *> &GetResourcesList() const override { return resources; }
    // The match is exact and case-sensitive, and the first of several equal names is returned.
    IResource *FindResourceByName(const QString &name) const override {
        for (IResource *resource : resources)
            if (resource->GetName() == name)
                return resource;
        return nullptr;
    }
    std::pair<CalendarIterator, CalendarIterator> GetCalendars() const override {
        // The iterators point into the live list, so adding a calendar while they are in use can
        // invalidate them.
        return {calendars.cbegin(), calendars.cend()};
    }
    ICalendar *GetCalendar(const DBOID &id) const override {
        for (ICalendar *calendar : calendars)
            if (calendar->getID() == id)
                return calendar;
        return nullptr;
    }
    ICalendar *GetProjectCalendar() const override { return GetCalendar(calendarId); }
    const DBOID &GetCalendarID() const override { return calendarId; }

    // These lists hold plain pointers and delete nothing; whoever fills them keeps the objects
    // alive.
    QList<ITask *> tasks;
    QList<IResource *> resources;
    QList<ICalendar *> calendars;
    // The project calendar is looked up by this id, so GetProjectCalendar returns null until a
    // calendar with id 1 is in the list, or another id is set.
    DBOID calendarId{1};
};

class CEditEngine : public CScheduleEngineStubs {
public:
    CEditEngine(CallLog *log, CEditProject *project) : m_log(log), m_project(project) {}
    IResource *addResource(int number) override {
        // Ids count up from 100, so the first added resource is r100 and the second r101.
        // Resources a test makes itself should keep clear of that range, or lookups by id become
        // ambiguous.
        const int id = 100 + int(added.size());
        // The requested number appears only in the log; the new resource keeps its default number
        // of 1.
        m_log->add(QStringLiteral("addResource(%1)->r%2").arg(number).arg(id));
        added.push_back(std::make_unique<CEditResource>(m_log, id, QString(), EResourceType::Work));
        m_project->resources.append(added.back().get());
        return added.back().get();
    }
    // Nothing is computed. The entry lets a test check that a recalculation was asked for, and at
    // which point among the setter calls.
    void recalculate() override { m_log->add(QStringLiteral("recalculate")); }
    void markProjectModified(bool now) override { m_log->add(QStringLiteral("markProjectModified(%1)").arg(now)); }

    // Owns the resources while the project lists bare pointers to them, so the engine must live as
    // long as that list is used. Holding them by unique_ptr keeps their addresses fixed when the
    // vector grows.
    std::vector<std::unique_ptr<CEditResource>> added;

private:
    CallLog *m_log;
    CEditProject *m_project;
};

class CEditDocument : public IFieldEditDocument {
public:
    IProject *GetProject() const override { return project; }
    IConfig *GetConfig() const override { return config; }
    QString GetName() const override { return QStringLiteral("Plan"); }
    QUndoStack *GetUndoStack() const override { return stack; }
    IScheduleEngine *GetScheduleEngine() const override { return engine; }
    IDocument *GetDocument() const override { return nullptr; }

    IProject *project = nullptr;
    IConfig *config = nullptr;
    // Separate from the log's own stack pointer. For a macro opened through the document to group
    // the recorded calls, both must point at the same stack.
    QUndoStack *stack = nullptr;
    IScheduleEngine *engine = nullptr;
};

// Registered for its lifetime.
class CRecordingFieldServices : public IFieldServices {
public:
    // The registration is global and the destructor sets it to null instead of bringing back an
    // earlier one, so keep one instance alive at a time.
    CRecordingFieldServices() { setFieldServices(this); }
    ~CRecordingFieldServices() override { setFieldServices(nullptr); }
    void showWarningMessage(const QString &text) override { warnings << text; }
    Qt::KeyboardModifiers keyboardModifiers() const override { return modifiers; }

    QStringList warnings;
    // Set by the test to imitate a key held down during an edit; no real keyboard state is read.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

}  // namespace kvt::test
