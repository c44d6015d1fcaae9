// CTask: construction, stored attributes and the edits that forward unchanged to the engine.

#include "model/Task.h"

#include "engine/IScheduleEngine.h"
#include "model/TasksContainer.h"
#include "storage/GlobalConfig.h"

#include <QMetaObject>

#include <utility>

namespace {

// The fixed cost accrual of a new task: the global setting, 3 (prorated) when absent.
EAccrueAtType defaultFixedCostAccrual() {
    // A setting whose text is no number becomes 0 in toInt before fromStored sees it; the fallback
    // 3 covers only an absent setting.
    const QVariant value = CGlobalConfig::instance().GetProperty(QStringLiteral("@fixed_costs_accrual"), 3);
    return fromStored<EAccrueAtType>(value.toInt());
}

}  // namespace

// Only the name is moved out of the record; everything else is copied. The loading constructor
// depends on this, because it reads the record's texts after this constructor has run. The
// initialisers follow the order in which the members are declared, which is the order C++ runs
// them in.
CTask::StoredFields::StoredFields(TaskRecord &&record)
    : name(std::move(record.name)), constraintDate(record.constraintDate), actualStart(record.actualStart),
      actualFinish(record.actualFinish), actualStop(record.actualStop), fixedCost(record.fixedCost),
      plannedOvertimeWork(record.plannedOvertimeWork),
      id(record.id), number(record.number), parentId(record.parentId), calendarId(record.calendarId),
      externalId(record.externalId), taskType(record.taskType), constraintType(record.constraintType),
      priority(record.priority), fixedCostAccrual(record.fixedCostAccrual),
      durationDisplayType(record.durationDisplayType), estimated(record.estimated), milestone(record.milestone),
      expanded(record.expanded), rollup(record.rollup), ignoreResourceCalendars(record.ignoreResourceCalendars) {}

CTask::CTask(CTasksContainer *container, IScheduleEngine *engine, TaskRecord stored)
    : m_container(container), m_engine(engine), m_stored(std::move(stored)) {
    // The record was handed over with std::move above, but its five texts are still whole, since
    // StoredFields takes none of them. Moving them there would leave these lines reading emptied
    // strings.
    m_texts.set(CTaskTexts::Notes, stored.notes);
    m_texts.set(CTaskTexts::Hyperlink, stored.hyperlink);
    m_texts.set(CTaskTexts::HyperlinkAddress, stored.hyperlinkAddress);
    m_texts.set(CTaskTexts::HyperlinkSubAddress, stored.hyperlinkSubAddress);
    m_texts.set(CTaskTexts::ExternalPath, stored.externalPath);
}

// Delegates to the loading constructor with a default record and then replaces the two values that
// differ for a new task. The identifier stays at the record's default until setID gives the task
// one.
CTask::CTask(CTasksContainer *container, IScheduleEngine *engine, int number)
    : CTask(container, engine, TaskRecord{}) {
    m_stored.number = number;
    m_stored.fixedCostAccrual = defaultFixedCostAccrual();
}

// The reverse of the loading constructor: it joins m_stored and the texts back into one record.
// Scheduling results, percentages and visibility are not part of it. Fields are copied one by one,
// so a new stored field has to be added here as well as in StoredFields, its constructor and,
// where it applies, CopyStoredAttributes and IsEqual; the compiler reports none of these
// omissions.
TaskRecord CTask::storedRecord() const {
    TaskRecord record;
    record.name = m_stored.name;
    record.notes = GetNotes();
    record.hyperlink = GetHyperlink();
    record.hyperlinkAddress = GetHyperlinkAddress();
    record.hyperlinkSubAddress = GetHyperlinkSubAddress();
    record.externalPath = GetExternalPath();
    record.constraintDate = m_stored.constraintDate;
    record.actualStart = m_stored.actualStart;
    record.actualFinish = m_stored.actualFinish;
    record.actualStop = m_stored.actualStop;
    record.fixedCost = m_stored.fixedCost;
    record.plannedOvertimeWork = m_stored.plannedOvertimeWork;
    record.id = m_stored.id;
    record.number = m_stored.number;
    record.parentId = m_stored.parentId;
    record.calendarId = m_stored.calendarId;
    record.externalId = m_stored.externalId;
    record.taskType = m_stored.taskType;
    record.constraintType = m_stored.constraintType;
    record.priority = m_stored.priority;
    record.fixedCostAccrual = m_stored.fixedCostAccrual;
    record.durationDisplayType = m_stored.durationDisplayType;
    record.estimated = m_stored.estimated;
    record.milestone = m_stored.milestone;
    record.expanded = m_stored.expanded;
    record.rollup = m_stored.rollup;
    record.ignoreResourceCalendars = m_stored.ignoreResourceCalendars;
    return record;
}

CTask::~CTask() {
    // Removal goes by identifier, so m_stored.id must still be the one the container files the
    // task under. A task built without a container skips this.
    if (m_container)
        m_container->Remove(m_stored.id);
}

// These one-line setters do not compare with the present value, so setting an equal value still
// reaches the engine. An exception from the engine passes straight to the caller.
void CTask::SetName(const QString &name) { m_engine->editTaskName(GetID(), name); }
void CTask::SetNotes(const QString &notes) { m_engine->editTaskNotes(GetID(), notes); }
void CTask::SetHyperlink(const QString &hyperlink) { m_engine->editTaskHyperlink(GetID(), hyperlink); }
void CTask::SetHyperlinkAddress(const QString &address) { m_engine->editTaskAddress(GetID(), address); }
void CTask::SetHyperlinkSubAddress(const QString &subAddress) { m_engine->editTaskSubaddress(GetID(), subAddress); }
void CTask::CheckNewConstraintType(ETaskConstraintType type) { m_engine->checkTaskForNewConstraintType(GetID(), type); }
void CTask::SetConstraintType(ETaskConstraintType type) { m_engine->editTaskConstraintType(GetID(), type); }
void CTask::SetPriority(int priority) { m_engine->editTaskPriority(GetID(), priority); }
void CTask::SetEstimated(bool estimated) { m_engine->setTaskEstimated(GetID(), estimated); }
void CTask::SetExpanded(bool expanded) { m_engine->setTaskExpanded(GetID(), expanded); }
void CTask::SetRollup(bool rollup) { m_engine->setTaskRollup(GetID(), rollup); }
void CTask::SetDurationFormat(DurationType format) { m_engine->editTaskDurationDisplayType(GetID(), format); }
void CTask::SetIgnoreResourceCalendar(bool ignore) { m_engine->setTaskIgnoreResourceCalendars(GetID(), ignore); }
void CTask::SetFixedCostAccrual(EAccrueAtType accrual) { m_engine->editTaskAccrueType(GetID(), accrual); }
void CTask::SetFixedCost(double cost) { m_engine->editTaskFixedCost(GetID(), cost); }
void CTask::SetExternalID(DBOID id) { m_engine->setTaskExternalId(GetID(), id); }
void CTask::SetExternalPath(const QString &path) { m_engine->setTaskExternalPath(GetID(), path); }
void CTask::SetCalendarID(DBOID calendar) { m_engine->editTaskCalendar(GetID(), calendar); }
// Nothing is built here despite the name: the pointer is whatever the engine returns for this
// task.
ICalendar *CTask::CreateSummaryCalendar() const { return m_engine->getTaskCalendar(GetID()); }

bool CTask::SetActualStart(const QDateTime &date) {
    // Compares with the recorded date, not with GetActualStart, which may fall back to the
    // scheduled start. Typing a date equal to that fallback is therefore still an edit and pins
    // it. False here means that nothing changed.
    if (date == m_stored.actualStart)
        return false;
    return m_engine->editTaskActualStart(GetID(), date);
}

bool CTask::SetActualFinish(const QDateTime &date) {
    // As for the actual start, the recorded date decides, not the scheduled finish that
    // GetActualFinish may show for a completed task.
    if (date == m_stored.actualFinish)
        return false;
    return m_engine->editTaskActualFinish(GetID(), date);
}

void CTask::SetVisible(bool visible) {
    // Stops repeated calls from sending signals when nothing changed.
    if (visible == m_visible)
        return;
    m_visible = visible;
    emitEngineSignal("onTaskVisibleChanged", false, false);
}

void CTask::SetRollupFlag(bool rollup) {
    // Writes the flag itself, where SetRollup asks the engine for an edit. The write comes before
    // the signal because listeners can run during the emit and must read the new value from
    // IsRollup.
    m_stored.rollup = rollup;
    emitEngineSignal("onTaskRolledUp", true, rollup);
}

void CTask::SetExpandedFlag(bool expanded) {
    // Set before the children are walked, so that code reached through their edits already sees
    // this task as collapsed.
    m_stored.expanded = expanded;
    if (!expanded) {
        // Copy: each collapse is an engine edit that may touch the child lists.
        const QList<ITask *> children = GetChildren();
        // Only expanded summary children need an edit. Expanding a task skips this block, so
        // children collapsed earlier stay collapsed.
        for (ITask *child : children)
            if (child && child->IsSummary() && child->IsExpanded())
                child->SetExpanded(false);
    }
    // Sent last, so listeners hear of this task after its children have been dealt with.
    emitEngineSignal("onTaskExpandedCollapsed", true, expanded);
}

void CTask::emitEngineSignal(const char *name, bool withFlag, bool flag) const {
    // The engine interface is not known here to be a QObject, so a run-time cast finds the QObject
    // side of the same object.
    auto *engine = dynamic_cast<QObject *>(m_engine);
    if (!engine)
        return;
    // The signal is looked up by name and argument types at run time. Renaming it in the engine,
    // or changing its parameters, still compiles here but the listeners are no longer reached. The
    // flag variant must be chosen to match the signal's signature.
    if (withFlag)
        QMetaObject::invokeMethod(engine, name, Qt::DirectConnection, Q_ARG(DBOID, GetID()), Q_ARG(bool, flag));
    else
        QMetaObject::invokeMethod(engine, name, Qt::DirectConnection, Q_ARG(DBOID, GetID()));
}

// These edits leave the cached work values and the percentages alone; the caches last until
// ResetCachedValues, and the scheduling pass works the percentages out again.
void CTask::SetActualDuration(Duration duration) { m_engine->setTaskActualDuration(GetID(), duration); }
void CTask::SetRemainingDuration(Duration duration) { m_engine->setTaskRemainingDuration(GetID(), duration); }
void CTask::SetActualWork(Duration work) { m_engine->setTaskActualWork(GetID(), work); }
void CTask::SetRemainingWork(Duration work) { m_engine->setTaskRemainingWork(GetID(), work); }
void CTask::SetWork(Duration work) { m_engine->setTaskWork(GetID(), work); }
void CTask::SetPlannedOvertimeWork(Duration work) { m_engine->setTaskOvertimeWork(GetID(), work); }

void CTask::SetPercentComplete(int percent) {
    if (percent == m_percentComplete)
        return;
    // The engine goes first: if it throws, the old percentage stays and the same value can be
    // tried again. Storing it first would make that second call return early as unchanged.
    m_engine->editTaskPercentComplete(GetID(), double(percent));
    m_percentComplete = percent;
}

void CTask::SetPercentWorkComplete(int percent) {
    // A task without work has nothing to take a percentage of, so the request is dropped without
    // an edit. GetWork may compute and cache the work on the way.
    if (GetWork() == Duration(0) || percent == m_percentWorkComplete)
        return;
    m_engine->editTaskPercentWorkComplete(GetID(), double(percent));
    m_percentWorkComplete = percent;
}

void CTask::SetPhysicalPercentComplete(int percent) { m_engine->editTaskPhysicalPercentComplete(GetID(), percent); }

// The link and child getters hand on references obtained from the engine. Code that edits links or
// tasks while walking such a list should take a copy first, as SetExpandedFlag does.
const QList<TaskLink *> &CTask::GetPredecessors() const { return m_engine->getPredecessorLinks(GetID()); }
const QList<TaskLink *> &CTask::GetSuccessors() const { return m_engine->getSuccessorLinks(GetID()); }
void CTask::RemoveSuccessor(const DBOID &successor) { m_engine->deleteSuccessorLink(GetID(), successor); }
void CTask::RemoveAllSuccessors() { m_engine->deleteSuccessorLinks(GetID()); }
void CTask::EditLink(const TaskLink &link) { m_engine->editTaskLink(GetID(), link); }
const QList<ITask *> &CTask::GetChildren() const { return m_engine->getSubTasks(GetID()); }
bool CTask::IsSummary() const { return m_engine->hasSubTasks(GetID()); }
int CTask::GetHierarchyLevel() const { return m_engine->getTaskOutlineLevel(GetID()); }

bool CTask::HasSSOrFFSuccessor() const {
    // Null entries are skipped, and one matching link is enough. A task whose successors are all
    // of other link types, or that has none, gives false.
    for (const TaskLink *link : GetSuccessors())
        if (link && (link->LinkType == TaskLink::StartToStart || link->LinkType == TaskLink::FinishToFinish))
            return true;
    return false;
}

void CTask::ShiftTaskChunk(const QDateTime &oldStart, const QDateTime &oldFinish, const QDateTime &newStart,
                           const QDateTime &newFinish) {
    m_engine->shiftTaskWorkTimePhase(GetID(), oldStart, oldFinish, newStart, newFinish);
}

bool CTask::SplitTask(const QDateTime &date, DurationType unit) {
    // A date at or after the finish leaves nothing to split off. For a task from Monday to Friday,
    // the exact finish on Friday gives false, the Sunday before gives true without any engine
    // call, and the exact start goes to the engine.
    if (!(date < m_finish))
        return false;
    if (date < m_start)
        return true;
    return m_engine->splitTask(GetID(), date, unit);
}

void CTask::ResizeTaskChunk(int chunkIndex, const QDateTime &newFinish) {
    m_engine->resizeTaskChunk(GetID(), chunkIndex, newFinish);
}

void CTask::ResizeTask(const QDateTime &from, const QDateTime &to, ETimePhaseType mode) {
    // The fourth argument is a null date, since this method has no further date to pass.
    m_engine->resizeTask(GetID(), from, to, QDateTime(), mode);
}

void CTask::ResizeTaskProgress(const QDateTime &progressDate) { m_engine->resizeTaskProgress(GetID(), progressDate); }

// Writes the fields directly, with no engine edit, so nothing reaches the database or the undo
// history from here. The number and parent are copied too: until they are set again, both tasks
// claim the same place.
void CTask::CopyStoredAttributes(const CTask &other) {
    const StoredFields &from = other.m_stored;
    StoredFields &to = m_stored;
    to.parentId = from.parentId;
    to.number = from.number;
    to.name = from.name;
    m_texts = other.m_texts;  // notes, hyperlink and its addresses, external path
    to.taskType = from.taskType;
    to.constraintType = from.constraintType;
    to.constraintDate = from.constraintDate;
    to.priority = from.priority;
    to.estimated = from.estimated;
    to.milestone = from.milestone;
    to.expanded = from.expanded;
    to.durationDisplayType = from.durationDisplayType;
    to.fixedCostAccrual = from.fixedCostAccrual;
    to.fixedCost = from.fixedCost;
    to.ignoreResourceCalendars = from.ignoreResourceCalendars;
    to.calendarId = from.calendarId;
    to.externalId = from.externalId;
}

// Compares content and scheduling results, not identity: ID, number and parent are left out, so
// tasks in different places can be equal. A null pointer or another ITask type fails the cast and
// gives false. Because dates, slacks, chunks and percentages count, a task just filled by
// CopyStoredAttributes need not equal its source until it has been scheduled the same way.
bool CTask::IsEqual(const ITask *other) const {
    const auto *task = dynamic_cast<const CTask *>(other);
    if (!task)
        return false;
    const StoredFields &a = m_stored;
    const StoredFields &b = task->m_stored;
    // The fixed cost is compared exactly, without a tolerance, so amounts that differ only by
    // rounding make the tasks unequal. The texts are read through their getters because they live
    // in m_texts, outside StoredFields.
    return a.name == b.name && GetNotes() == task->GetNotes() && GetHyperlink() == task->GetHyperlink() &&
           GetHyperlinkAddress() == task->GetHyperlinkAddress() &&
           GetHyperlinkSubAddress() == task->GetHyperlinkSubAddress() && a.taskType == b.taskType && a.constraintType == b.constraintType && a.constraintDate == b.constraintDate &&
           a.actualStart == b.actualStart && a.actualFinish == b.actualFinish && a.priority == b.priority &&
           a.estimated == b.estimated && a.expanded == b.expanded && a.rollup == b.rollup &&
           a.durationDisplayType == b.durationDisplayType && a.fixedCostAccrual == b.fixedCostAccrual &&
           a.fixedCost == b.fixedCost && a.ignoreResourceCalendars == b.ignoreResourceCalendars &&
           a.calendarId == b.calendarId && m_start == task->m_start && m_finish == task->m_finish &&
           m_startSlack == task->m_startSlack && m_finishSlack == task->m_finishSlack &&
           m_freeSlack == task->m_freeSlack && m_totalSlack == task->m_totalSlack && m_duration == task->m_duration &&
           m_actualPhaseDuration == task->m_actualPhaseDuration &&
           m_totalPhaseDuration == task->m_totalPhaseDuration && m_totalLoad == task->m_totalLoad &&
           m_actualLoad == task->m_actualLoad && m_percentComplete == task->m_percentComplete &&
           m_percentWorkComplete == task->m_percentWorkComplete &&
           m_physicalPercentComplete == task->m_physicalPercentComplete && m_chunks == task->m_chunks &&
           m_workIntervals == task->m_workIntervals;
}
