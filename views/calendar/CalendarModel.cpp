/*
 * Holds the lists the calendar grid is drawn from: which tasks fall on each day, and which level
 * each task's bar sits on. rebuild fills both from the project in one pass, and the cell, header,
 * selection and hit queries only read them, so a change in the project shows up after
 * OnShowSummaryTask has run again. Cells are dates counted from m_startDate, so moving that date
 * shows other weeks without a rebuild. Selection lives beside the level of each task, so a rebuild
 * drops it together with the recorded bar extents.
 */
#include "views/calendar/CalendarModel.h"

#include "engine/IDocument.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/IConfig.h"
#include "views/calendar/CalendarDayGeometry.h"

#include <QLocale>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {
const QString kShowSummaryTask = QStringLiteral("show_summary_task");
// One shared empty list lets tasksOn return a reference for a day without tasks and leave the map
// unchanged.
const std::vector<DBOID> kNoTasks;
}  // namespace

QDate CCalendarModel::mondayOnOrBefore(const QDate &date) {
    // Qt numbers weekdays from 1 for Monday to 7 for Sunday, so a Thursday moves back 3 days, a
    // Sunday 6 and a Monday none. An invalid date is passed through.
    return date.isValid() ? date.addDays(1 - date.dayOfWeek()) : date;
}

CCalendarModel::CCalendarModel(const QDate &startDate, QObject *parent, IDocument *document)
    : QAbstractTableModel(parent), m_document(document), m_startDate(mondayOnOrBefore(startDate)) {
    qRegisterMetaType<CCalendarDelegatData>("CCalendarDelegatData");
    // Qt's day numbers start at 1, the map keys are the column numbers 0 to 6.
    for (int day = 1; day <= 7; ++day)
        m_dayNames[day - 1] = QLocale().dayName(day, QLocale::LongFormat);
    IConfig *config = document ? document->GetConfig() : nullptr;
    if (config) {
        ConnectProjectConfigProperties(config, this, SLOT(OnShowSummaryTask(QVariant)))->AddProperty(kShowSummaryTask);
        config->EnsureProperty(kShowSummaryTask, 0);
    }
    // If the slot already ran while the property was being connected or created, the lists exist
    // and are not built twice. Without a document or config this is the call that builds them.
    if (!m_built)
        OnShowSummaryTask();
}

int CCalendarModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int CCalendarModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns; }

// The reference points into m_dayTasks, so it must not be kept across a rebuild.
const std::vector<DBOID> &CCalendarModel::tasksOn(const QDate &date) const {
    const auto found = m_dayTasks.find(date);
    return found == m_dayTasks.end() ? kNoTasks : found->second;
}

int CCalendarModel::highestLevelOn(const QDate &date) const {
    int highest = -1;
    for (const DBOID &id : tasksOn(date))
        highest = std::max(highest, taskLevel(id));
    return highest;
}

QVariant CCalendarModel::data(const QModelIndex &index, int role) const {
    CCalendarDelegatData value;
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant::fromValue(value);
    const QDate date = dateAt(index.row(), index.column());
    value.date = calendarDateTime(date, QTime(0, 0));
    value.selectedDay = date == selectedDay ? 1 : 0;
    for (const DBOID &id : tasksOn(date)) {
        // One lookup serves both fields. A task without a level entry keeps the defaults of Entry.
        const auto level = m_taskLevels.find(id);
        CCalendarDelegatData::Entry entry;
        entry.taskId = id;
        if (level != m_taskLevels.end()) {
            entry.level = level->second.level;
            entry.selected = level->second.selected;
        }
        value.entries.push_back(entry);
    }
    return QVariant::fromValue(value);
}

QString CCalendarModel::weekLabel(int section) const {
    const QDate monday = m_startDate.addDays(qint64(7) * section);
    qint64 hours = 0;
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    // The span runs from Monday 00:00 to the next Monday 00:00. Seconds become whole hours, so
    // 144000 gives 40. Without a project or calendar the label shows 0.
    if (ICalendar *calendar = project ? project->GetProjectCalendar() : nullptr)
        hours = calendar->workTimeBetween(calendarDateTime(monday, QTime(0, 0)),
                                          calendarDateTime(monday.addDays(7), QTime(0, 0)))
                    .value() /
                3600;
    size_t peak = 0;
    // The peak is the largest number of tasks on a single day, not the number of tasks in the
    // week: 3 on Monday and 5 on Wednesday give 5.
    for (int day = 0; day < 7; ++day)
        peak = std::max(peak, tasksOn(monday.addDays(day)).size());
    return monday.toString(Qt::TextDate) +
           QStringLiteral("\nWeek %1\n%2 working hours\nTask peak %3")
               .arg(monday.weekNumber(), 0, 10, QLatin1Char(' '))
               .arg(hours, 0, 10, QLatin1Char(' '))
               .arg(qulonglong(peak), 0, 10, QLatin1Char(' '));
}

QVariant CCalendarModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        const auto name = m_dayNames.find(section);
        return name == m_dayNames.end() ? QVariant() : QVariant(name->second);
    }
    return weekLabel(section);
}

void CCalendarModel::setStartDate(const QDate &date) {
    if (date.isValid())
        m_startDate = mondayOnOrBefore(date);
}

// Only listed tasks can carry a selection. Other ids are ignored and no signal is sent.
void CCalendarModel::setTaskSelected(DBOID id, bool selected) {
    if (!isValid(id))
        return;
    const auto found = m_taskLevels.find(id);
    if (found == m_taskLevels.end())
        return;
    found->second.selected = selected;
    emit layoutChanged();
}

void CCalendarModel::selectedTasks(QList<DBOID> &ids) const {
    for (const auto &[id, level] : m_taskLevels)
        if (level.selected)
            ids.append(id);
}

DBOID CCalendarModel::currentTask() const {
    // The map is ordered by id, so the first selected entry from the back is the highest.
    for (auto it = m_taskLevels.rbegin(); it != m_taskLevels.rend(); ++it)
        if (it->second.selected)
            return it->first;
    return INVALID_DBOID;
}

void CCalendarModel::clearTaskSelection() {
    for (auto &entry : m_taskLevels)
        entry.second.selected = false;
    emit layoutChanged();
}

// An invalid id returns before the old selection is touched. A valid id that is not listed still
// clears the selection and moves the weeks, and returns 0.
int CCalendarModel::showTask(DBOID id) {
    if (!isValid(id))
        return 0;
    for (auto &entry : m_taskLevels)
        entry.second.selected = false;
    int level = 0;
    const auto found = m_taskLevels.find(id);
    if (found != m_taskLevels.end()) {
        found->second.selected = true;
        level = found->second.level;
    }
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITask *task = nullptr;
    try {
        task = project ? project->GetTask(id) : nullptr;
    } catch (const std::logic_error &) {
        task = nullptr;
    }
    if (task)
        setStartDate(task->GetStart().date());
    emit layoutChanged();
    return level;
}

int CCalendarModel::taskLevel(DBOID id) const {
    const auto found = m_taskLevels.find(id);
    return found == m_taskLevels.end() ? -1 : found->second.level;
}

// Compares x directly with the recorded extents, so the delegate must record them in the
// coordinates the caller uses for x.
DBOID CCalendarModel::taskAt(int row, int column, int x, int level) const {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return INVALID_DBOID;
    const QDate date = dateAt(row, column);
    for (const DBOID &id : tasksOn(date)) {
        ITask *task = nullptr;
        try {
            task = project->GetTask(id);
        } catch (const std::logic_error &) {
            return INVALID_DBOID;
        }
        if (!task)
            return INVALID_DBOID;
        if (taskLevel(id) != level)
            continue;
        const QDate start = task->GetStart().date();
        const QDate finish = task->GetFinish().date();
        // On a day strictly between start and finish the bar fills the cell, so no x test is
        // needed.
        if (date != start && date != finish)
            return id;
        const auto extent = m_barExtents.find(id);
        if (extent == m_barExtents.end())
            return INVALID_DBOID;
        const BarExtent &e = extent->second;
        // A miss does not end the search, because several tasks can share a level on one day, such
        // as one that finishes at 10:00 and one that starts at 13:00.
        if ((date == start && e.startDayLeft <= x && x <= e.startDayRight) ||
            (date == finish && e.finishDayLeft <= x && x <= e.finishDayRight))
            return id;
    }
    return INVALID_DBOID;
}

int CCalendarModel::finishDayBarEnd(DBOID id) const {
    const auto found = m_barExtents.find(id);
    return found == m_barExtents.end() ? 0 : found->second.finishDayRight;
}

void CCalendarModel::OnShowSummaryTask(const QVariant &) {
    rebuild();
    emit layoutChanged();
}

void CCalendarModel::rebuild() {
    // Set before the early returns, so that a build without a project counts as well.
    m_built = true;
    m_dayTasks.clear();
    m_taskLevels.clear();
    m_barExtents.clear();
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return;
    IConfig *config = m_document->GetConfig();
    const bool showSummary = config && config->GetProperty(kShowSummaryTask, 0).toBool();
    struct Listed {
        QDateTime start;
        QDateTime finish;
        DBOID id;
    };
    std::vector<Listed> listed;
    for (ITask *task : project->GetTasks()) {
        if (!task || task->IsSummary())
            continue;
        if (task->GetNumber() == 0 && !showSummary)
            continue;
        const QDateTime start = task->GetStart();
        const QDateTime finish = task->GetFinish();
        // A task without both dates has no span, so it gets neither days nor a level.
        if (!start.isValid() || !finish.isValid())
            continue;
        const DBOID id = task->GetID();
        // Both ends count: Friday to Monday gives four entries. The day lists are filled before
        // the sort below, so they follow the project's order and not the start order.
        for (QDate day = start.date(); day <= finish.date(); day = day.addDays(1))
            m_dayTasks[day].push_back(id);
        listed.push_back({start, finish, id});
    }
    if (listed.empty())
        return;
    // The level search relies on ascending starts. A stable sort keeps the project's order among
    // equal starts, so the levels come out the same on each rebuild.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed &a, const Listed &b) { return a.start < b.start; });
    // A rebuild with listed tasks always returns the grid to the week of the earliest one.
    setStartDate(listed.front().start.date());
    // The last finish per level in a tree of minima, so that the lowest level whose last finish
    // lies strictly before a start is found in logarithmic time. An unused level holds the
    // smallest value and so takes any task.
    size_t leaves = 1;
    // No more levels than tasks are ever needed; the count is rounded up to a power of two, so 5
    // tasks get 8 leaves.
    while (leaves < listed.size())
        leaves *= 2;
    // Node 1 is the root, the children of n are 2n and 2n + 1, and the leaves begin at index
    // leaves.
    std::vector<qint64> tree(2 * leaves, std::numeric_limits<qint64>::min());
    for (const Listed &task : listed) {
        const qint64 start = task.start.toMSecsSinceEpoch();
        size_t node = 1;
        // Goes left whenever some level there is free, which finds the lowest one. The right side
        // needs no test, since an unused leaf is left for each task. With spans 1-3, 2-5 and 4-6
        // the levels are 0, 1 and 0; a start at exactly 3 would not fit level 0.
        while (node < leaves)
            node = tree[2 * node] < start ? 2 * node : 2 * node + 1;
        const size_t level = node - leaves;
        tree[node] = task.finish.toMSecsSinceEpoch();
        // Refreshes the minima up to the root. With a single leaf the root is the leaf, node
        // becomes 0 and the loop does not run.
        for (node /= 2; node >= 1; node /= 2)
            tree[node] = std::min(tree[2 * node], tree[2 * node + 1]);
        m_taskLevels[task.id] = TaskLevel{int(level), false};
    }
}
