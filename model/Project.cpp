/*
 * Implements the document's object model on top of its containers: lookups and neighbours by
 * identifier or number, the baseline store, the default working times and the selection registry.
 * Identifier lookups share one helper that throws, neighbour lookups share one binary search, and
 * working times are read from and written to the project calendar's standard week. Objects leave a
 * container through retirement and are freed together at the end, live ones before retired ones. A
 * selection announcement is noted as pending, queued, and then delivered to the registered
 * displays of the same object type.
 */
#include "model/Project.h"

#include "engine/IScheduleEngine.h"
#include "model/BaseLine.h"
#include "model/IObjectsDisplay.h"
#include "model/ITask.h"
#include "storage/NotSupportedException.h"

#include <QCoreApplication>

#include <QtEndian>

#include <algorithm>
#include <limits>
#include <set>
#include <utility>
#include <memory>
#include <stdexcept>

namespace {

// The text is translated under the context "CProject", as a free function has no tr() of its own.
// Callers rely on this never returning: they go on to use the pointer they have just tested.
[[noreturn]] void throwLookupError(const char *message) {
    throw std::logic_error(QCoreApplication::translate("CProject", message).toStdString());
}

// Turns a failed lookup into std::logic_error, so callers of the getters built on it need no null
// test. An invalid identifier takes the same path as an unknown one and never reaches the
// container.
template <class T>
T *lookupOrThrow(const CObjectsWithIdContainer<T> &container, const DBOID &id, const char *message) {
    T *object = isValid(id) ? container.findById(id) : nullptr;
    if (!object)
        throwLookupError(message);
    return object;
}

// The last number of a list in number order; 0 when it is empty or ends with a null entry.
template <class T>
int lastNumber(const QList<T *> &sorted) {
    return sorted.isEmpty() || !sorted.last() ? 0 : sorted.last()->GetNumber();
}

// The neighbour of the entry numbered n in a list in number order (step -1 previous, +1 next);
// with wrap the ends join. Null when no entry has the number.
// The list is in ascending number order with null entries first, so the entry is found by
// binary search (renumbering asks once per moved object).
template <class T>
T *neighbour(const QList<T *> &sorted, int number, bool wrap, int step) {
    // Null entries compare as smaller than any number, which matches their place at the front and
    // keeps the search valid.
    const auto at = std::lower_bound(sorted.cbegin(), sorted.cend(), number, [](const T *entry, int wanted) {
        return !entry || entry->GetNumber() < wanted;
    });
    // lower_bound stops at the first number not below the wanted one, so a gap must be told from a
    // hit: in 1, 2, 4 a search for 3 lands on 4 and gives null.
    if (at == sorted.cend() || !*at || (*at)->GetNumber() != number)
        return nullptr;
    const qsizetype j = (at - sorted.cbegin()) + step;
    if (j >= 0 && j < sorted.size())
        return sorted.at(j);
    if (!wrap)
        return nullptr;
    // Reached only when the step leaves the list: in 1, 2, 4 the entry before 1 is 4 and the one
    // after 4 is 1. A list with one entry gives that entry itself.
    return step < 0 ? sorted.last() : sorted.first();
}

// The standard week of the project calendar, or null.
WorkWeekPtr standardWeek(const ICalendar *calendar) {
    return calendar ? calendar->stdWeek() : WorkWeekPtr{};
}

// Seconds from midnight of a shift finish, 00:00 counting as 24:00.
int finishSeconds(const QTime &finish) {
    const int seconds = finish.msecsSinceStartOfDay() / 1000;
    // A shift ending at midnight must rank after one ending at 23:59: 86400 against 86340 seconds.
    return seconds == 0 ? 24 * 3600 : seconds;
}

// Applies `change` to the first (or last) shift of every working day of a copy of the project
// calendar's standard week and stores the copy. Days off stay days off.
template <class Change>
void changeWorkingDays(ICalendar *calendar, bool firstShift, Change change) {
    // A null calendar gives a null week, so the return below also protects the setStdWeek call at
    // the end.
    const WorkWeekPtr week = standardWeek(calendar);
    if (!week)
        return;
    WorkWeek copy = *week;
    for (int day = 1; day <= 7; ++day) {
        const DayCalendarPtr current = copy.dayCalendar(day);
        if (!current || current->shifts.isEmpty())
            continue;
        // The day is copied as well, since the week hands it out by pointer; changing it in place
        // would bypass setDayCalendar.
        DayCalendar changed = *current;
        change(firstShift ? changed.shifts.first() : changed.shifts.last());
        copy.setDayCalendar(day, changed);
    }
    calendar->setStdWeek(copy);
}

}  // namespace

// The task, resource and rate group containers are given the addresses of the assignment and link
// containers, so those two must stay declared before them in the class: members are built in
// declaration order and destroyed in reverse.
CProject::CProject(IScheduleEngine *engine)
    : QObject(nullptr),
      m_resources(&m_assignments),
      m_tasks(&m_taskLinks, &m_assignments),
      m_rateGroups(&m_assignments),
      m_engine(engine) {
    // A queued connection stores its arguments until delivery, which requires the pointer type to
    // be known to Qt's meta-type system.
    qRegisterMetaType<const IObjectsView *>();
    connect(this, &CProject::dosynchronizeSelectedObjects, this, &CProject::onsynchronizeSelectedObjects,
            Qt::QueuedConnection);
}

CProject::~CProject() {
    for (CBaseLine *baseLine : m_baseLines)
        delete baseLine;
    m_baseLines.clear();
    // Must run here, while the container members still exist, because destructors of model objects
    // reach back into them.
    releaseObjects();
}

namespace {

// Retiring keeps the object alive, so pointers to it held elsewhere stay usable after the
// container is emptied. The loop ends at the first null from TakeLast.
template <class Container>
void retireEvery(CProject &project, Container &container) {
    while (auto *object = container.TakeLast())
        project.retire(object);
}

// Stores whole-object addresses, the same keys that retire uses, so that the two sets can be
// compared whatever interface a container holds.
template <class Container>
void collect(std::set<const void *> &into, const Container &container) {
    for (const auto *object : container.objects())
        into.insert(CProject::objectAddress(object));
}

}  // namespace

void CProject::retireAll() {
    // Assignments and links name tasks and resources: they go first.
    retireEvery(*this, m_assignments);
    retireEvery(*this, m_taskLinks);
    retireEvery(*this, m_tasks);
    retireEvery(*this, m_rateGroups);
    retireEvery(*this, m_resources);
    retireEvery(*this, m_calendars);
}

void CProject::releaseObjects() {
    // The live objects go first, while the retired ones still exist: a retired object's destructor
    // takes its identifier out of its (then empty) container and so cannot reach a live one.
    std::set<const void *> live;
    // The addresses are noted before clear() frees the objects; afterwards they serve only as keys
    // and are not dereferenced.
    collect(live, m_assignments);
    collect(live, m_taskLinks);
    collect(live, m_tasks);
    collect(live, m_rateGroups);
    collect(live, m_resources);
    collect(live, m_calendars);
    m_assignments.clear();
    m_taskLinks.clear();
    m_tasks.clear();
    m_rateGroups.clear();
    m_resources.clear();
    m_calendars.clear();
    // The map is moved out first, so m_retired is already empty while the destructors run and a
    // second call finds nothing to free.
    const auto retired = std::exchange(m_retired, {});
    // An object retired and later filed again by an undo is in both sets; clear() has freed it, so
    // its release must be skipped.
    for (const auto &[object, release] : retired)
        if (!live.count(object))
            release();
}

// --- baselines ------------------------------------------------------------------------------

int CProject::LoadBaseLines(const char *blob, int size) {
    // The blob is a little-endian 32-bit current index followed by records, each a 32-bit length
    // and that many bytes. Returns the position reached, which after damage is the start of the
    // unreadable record; a null, empty or under four byte blob gives 0 and no signal.
    m_baseLinesError.clear();
    if (!blob || size <= 0)
        return 0;
    const auto damaged = [this](int read) {
        m_baseLinesError = tr("The baselines stored in the document are damaged; %n baseline(s) could be read.",
                              nullptr, read);
    };
    if (size < 4) {
        damaged(0);
        return 0;
    }
    // Taken as stored, without a range check: GetCurrentBaseLine treats an index outside the list
    // as no current baseline.
    m_currentBaseLine = qFromLittleEndian<std::int32_t>(blob);
    int position = 4;
    int read = 0;
    while (position < size) {
        if (size - position < 4) {
            damaged(read);
            break;
        }
        const std::int32_t length = qFromLittleEndian<std::int32_t>(blob + position);
        // Compares by subtraction, as adding a huge length to position could overflow. With size
        // 20 and position 4, at most 12 bytes can follow the length field.
        if (length < 0 || length > size - position - 4) {
            damaged(read);
            break;
        }
        auto baseLine = std::make_unique<CBaseLine>();
        const int accepted = baseLine->ReadBlob(blob + position + 4, length);
        // A negative result rejects the record, and the unique_ptr frees the half-read baseline. A
        // result that merely differs from length keeps it, as handled below.
        if (accepted < 0) {
            damaged(read);
            break;
        }
        m_baseLines.push_back(baseLine.release());
        ++read;
        position += 4 + length;
        if (accepted != length)
            damaged(read);  // kept without its entries; the following records are still read
    }
    emit CurrentBaseLineChanged();
    return position;
}

int CProject::SaveBaseLines(char *buffer, int size) {
    // Summed in 64 bits so that the limit check sees the true total. Baselines of 10 and 20 bytes
    // need 4 + 14 + 24 = 42.
    qint64 needed = 4;
    for (const CBaseLine *baseLine : m_baseLines)
        needed += 4 + baseLine->GetBlobSize();
    if (needed > std::numeric_limits<int>::max())
        throw std::runtime_error(tr("The baselines are too large to be saved.").toStdString());
    // Works in two calls: one without a buffer to learn the size, one to write. A buffer that is
    // too small gives 0 and is left untouched.
    if (!buffer || size == 0)
        return int(needed);
    if (size < needed)
        return 0;
    const CBaseLine *current = GetCurrentBaseLine();
    // An index that names no baseline is written as -1.
    qToLittleEndian<std::int32_t>(current ? m_currentBaseLine : -1, buffer);
    char *at = buffer + 4;
    for (const CBaseLine *baseLine : m_baseLines) {
        const int length = baseLine->GetBlobSize();
        qToLittleEndian<std::int32_t>(length, at);
        baseLine->WriteBlob(at + 4, length);
        at += 4 + length;
    }
    return int(needed);
}

void CProject::CreateBaseLine(const QString &name, const QString &comments) {
    auto baseLine = std::make_unique<CBaseLine>();
    // Copies the values of each task, so later edits to the plan don't alter the baseline. Costs
    // include those of the child tasks.
    for (ITask *task : m_tasks.objects()) {
        if (!task)
            continue;
        CBaseLine::Entry entry;
        entry.taskId = task->GetID().value();
        entry.start = CBaseLine::StoredTaskDate(task->GetStart());
        entry.finish = CBaseLine::StoredTaskDate(task->GetFinish());
        entry.work = task->GetWork();
        entry.cost = task->GetCostWithChildren();
        baseLine->SetEntry(entry);
    }
    baseLine->SetName(name);
    baseLine->SetComments(comments);
    m_baseLines.push_back(baseLine.release());
    // The new baseline is the last in the list and becomes current: the third one gets index 2.
    m_currentBaseLine = int(m_baseLines.size()) - 1;
    emit CurrentBaseLineChanged();
    emit BaseLinesChanged();
}

void CProject::SetCurrentBaseLine(int index) {
    // An index out of range is ignored, so this can't be used to select no baseline.
    if (index < 0 || index >= int(m_baseLines.size()))
        return;
    const bool changed = index != m_currentBaseLine;
    m_currentBaseLine = index;
    // Sent even when the same index is chosen again, whereas BaseLinesChanged, which asks for a
    // save, needs a real change.
    emit CurrentBaseLineChanged();
    if (changed)
        emit BaseLinesChanged();
}

void CProject::DeleteBaseLine(int index) {
    if (index < 0 || index >= int(m_baseLines.size()))
        return;
    const bool wasCurrent = index == m_currentBaseLine;
    delete m_baseLines[std::size_t(index)];
    m_baseLines.erase(m_baseLines.begin() + index);
    // Keeps the index on the same baseline when an earlier one goes: current 2 becomes 1 after
    // deleting 0. Deleting the current one selects its predecessor, or, at index 0, the baseline
    // that moves up into its place.
    if (m_baseLines.empty())
        m_currentBaseLine = -1;
    else if (index <= m_currentBaseLine && m_currentBaseLine != 0)
        --m_currentBaseLine;
    if (wasCurrent)
        emit CurrentBaseLineChanged();
    emit BaseLinesChanged();
}

CBaseLine *CProject::GetCurrentBaseLine() const {
    if (m_currentBaseLine < 0 || m_currentBaseLine >= int(m_baseLines.size()))
        return nullptr;
    return m_baseLines[std::size_t(m_currentBaseLine)];
}

// --- calendars ------------------------------------------------------------------------------

ICalendar *CProject::AddCalendar(const QString &name, const DBOID &baseCalendar) {
    // The constructor accepts a null engine for a project that is only read; edits that need the
    // engine throw then.
    if (!m_engine)
        throw CNotSupportedException(QStringLiteral("CProject::AddCalendar without an engine"));
    return m_engine->addCalendar(name, baseCalendar);
}

ICalendar *CProject::GetCalendar(const DBOID &id) const {
    // Unlike the task and resource getters, this gives null for an unknown identifier, and the
    // working time methods below depend on that when no project calendar is set.
    return isValid(id) ? m_calendars.findById(id) : nullptr;
}

void CProject::SetProjectCalendar(const DBOID &calendar) {
    if (!m_engine)
        throw CNotSupportedException(QStringLiteral("CProject::SetProjectCalendar without an engine"));
    m_engine->editProjectCalendar(calendar);
}

std::pair<IProject::CalendarIterator, IProject::CalendarIterator> CProject::GetCalendars() const {
    return {m_calendars.objects().cbegin(), m_calendars.objects().cend()};
}

// --- tasks and links ------------------------------------------------------------------------

ITask *CProject::GetTask(const DBOID &id) const {
    return lookupOrThrow(m_tasks, id, "Invalid task ID!");
}

int CProject::GetLastTaskNumber() const {
    return lastNumber(m_tasks.getSortedObjects());
}

ITask *CProject::GetPrevTask(int number, bool wrap) const {
    return neighbour(m_tasks.getSortedObjects(), number, wrap, -1);
}

ITask *CProject::GetPrevTaskByID(const DBOID &id, bool wrap) const {
    // An unknown identifier throws from GetTask, while a missing neighbour gives null.
    return GetPrevTask(GetTask(id)->GetNumber(), wrap);
}

ITask *CProject::GetNextTask(int number, bool wrap) const {
    return neighbour(m_tasks.getSortedObjects(), number, wrap, +1);
}

ITask *CProject::GetNextTaskByID(const DBOID &id, bool wrap) const {
    return GetNextTask(GetTask(id)->GetNumber(), wrap);
}

TaskLink *CProject::GetTaskLink(const DBOID &id) const {
    // An invalid identifier means no link and gives null; a valid one that isn't found throws.
    if (!isValid(id))
        return nullptr;
    return lookupOrThrow(m_taskLinks, id, "Invalid task link ID!");
}

TaskLink *CProject::FindTaskLink(const DBOID &predecessor, const DBOID &successor) const {
    // The container takes the successor first, the reverse of this method's order.
    return m_taskLinks.FindLink(successor, predecessor);
}

// --- resources, rate groups, assignments ------------------------------------------------------

IResource *CProject::GetResource(const DBOID &id) const {
    return lookupOrThrow(m_resources, id, "Invalid resource ID!");
}

IResource *CProject::FindResourceByName(const QString &name) const {
    if (name.isEmpty())
        return nullptr;
    // Compares exactly, including case; among resources of the same name the first in list order
    // wins.
    for (IResource *resource : m_resources.objects())
        if (resource && resource->GetName() == name)
            return resource;
    return nullptr;
}

int CProject::GetLastResourceNumber() const {
    return lastNumber(m_resources.getSortedObjects());
}

IResource *CProject::GetPrevResource(int number, bool wrap) const {
    return neighbour(m_resources.getSortedObjects(), number, wrap, -1);
}

IResource *CProject::GetPrevResourceByID(const DBOID &id, bool wrap) const {
    return GetPrevResource(GetResource(id)->GetNumber(), wrap);
}

IResource *CProject::GetNextResource(int number, bool wrap) const {
    return neighbour(m_resources.getSortedObjects(), number, wrap, +1);
}

IResource *CProject::GetNextResourceByID(const DBOID &id, bool wrap) const {
    return GetNextResource(GetResource(id)->GetNumber(), wrap);
}

IRateGroup *CProject::GetRateGroup(const DBOID &id) const {
    return lookupOrThrow(m_rateGroups, id, "Invalid rate group ID!");
}

IAssignment *CProject::GetAssignment(const DBOID &id) const {
    return lookupOrThrow(m_assignments, id, "Invalid assignment ID!");
}

IAssignment *CProject::GetAssignmentOf(const DBOID &task, const DBOID &resource) const {
    IAssignment *assignment = m_assignments.FindAssignment(task, resource);
    if (!assignment)
        throwLookupError("Invalid task and/or resource ID!");
    return assignment;
}

// --- dates and default working times ----------------------------------------------------------

const QDateTime &CProject::GetCurrentDate() const {
    // Fixed at the first use in the process: midnight of that day, as a wall-clock model date.
    static const QDateTime currentDate(QDate::currentDate(), QTime(0, 0), Qt::UTC);
    // A process that runs past midnight keeps the day it first asked for.
    return currentDate;
}

QTime CProject::GetDefaultStartTime() const {
    const WorkWeekPtr week = standardWeek(GetProjectCalendar());
    if (!week)
        return QTime();
    QTime earliest;
    for (int day = 1; day <= 7; ++day) {
        const DayCalendarPtr calendar = week->dayCalendar(day);
        if (!calendar || calendar->shifts.isEmpty())
            continue;  // a day off says nothing about when work starts
        const QTime start = calendar->shifts.first().start;
        // The earliest first shift of the week wins: 09:00 on one day and 08:00 on another give
        // 08:00. A week without working days gives a null time.
        if (earliest.isNull() || start < earliest)
            earliest = start;
    }
    return earliest;
}

QTime CProject::GetDefaultEndTime() const {
    const WorkWeekPtr week = standardWeek(GetProjectCalendar());
    if (!week)
        return QTime();
    QTime latest;
    for (int day = 1; day <= 7; ++day) {
        const DayCalendarPtr calendar = week->dayCalendar(day);
        if (!calendar || calendar->shifts.isEmpty())
            continue;
        const QTime finish = calendar->shifts.last().finish;
        // Compared through finishSeconds, so a day ending at 00:00 beats one ending at 18:00; the
        // value returned is still 00:00.
        if (latest.isNull() || finishSeconds(finish) > finishSeconds(latest))
            latest = finish;
    }
    return latest;
}

void CProject::SetDefaultStartTime(const QTime &time) {
    // Moves the first shift's start on every working day to the same time, so days that began at
    // different hours lose that difference.
    changeWorkingDays(GetProjectCalendar(), true, [&](TimeShift &shift) { shift.start = time; });
}

void CProject::SetDefaultEndTime(const QTime &time) {
    changeWorkingDays(GetProjectCalendar(), false, [&](TimeShift &shift) { shift.finish = time; });
}

// --- selection registry ----------------------------------------------------------------------

void CProject::synchronizeSelectedObjects(const IObjectsView *sender) {
    if (!sender)
        return;
    // Noted before the signal is queued, since delivery goes ahead only for a noted sender. Two
    // calls leave two entries in the multiset, one for each delivery.
    m_pending.insert(sender);
    emit dosynchronizeSelectedObjects(sender);
}

void CProject::onsynchronizeSelectedObjects(const IObjectsView *sender) {
    // The announcement was queued: a view that unregistered meanwhile may be gone already.
    const auto pending = m_pending.find(sender);
    // The pointer is only compared up to here; it may be dereferenced once the entry proves that
    // the view has not unregistered.
    if (!sender || pending == m_pending.end())
        return;
    m_pending.erase(pending);
    const int type = sender->getObjectsType();
    m_lastSenders[type] = const_cast<IObjectsView *>(sender);
    const std::set<IObjectsDisplay *> displays = m_displays;  // a display may unregister while following
    for (IObjectsDisplay *display : displays) {
        // The set is asked again for each display, because an earlier one may have unregistered
        // others and the copy would still name them.
        if (display == static_cast<const IObjectsDisplay *>(sender) || !m_displays.contains(display))
            continue;
        if (display->getObjectsType() == type)
            display->syncSelectionFrom(sender);
    }
}

IObjectsView *CProject::GetObjectsDisplay(const IObjectsDisplay *display) const {
    if (!display)
        return nullptr;
    const auto found = m_lastSenders.find(display->getObjectsType());
    return found == m_lastSenders.end() ? nullptr : found->second;
}

void CProject::RegisterObjectsView(IObjectsDisplay *display) {
    if (display)
        m_displays.insert(display);
}

void CProject::UnregisterObjectsView(IObjectsDisplay *display) {
    if (!display)
        return;
    m_displays.erase(display);
    if (auto *view = dynamic_cast<IObjectsView *>(display)) {
        // Erasing by value drops every announcement this view has waiting, so the queued
        // deliveries find none and return.
        m_pending.erase(view);
        const auto last = m_lastSenders.find(display->getObjectsType());
        // The entry for this type may belong to another view that announced later; only the view's
        // own is removed, so GetObjectsDisplay can't return it after it has gone.
        if (last != m_lastSenders.end() && last->second == view)
            m_lastSenders.erase(last);
    }
}
