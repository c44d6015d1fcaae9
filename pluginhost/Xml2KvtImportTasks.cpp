// The reader's "Tasks" section: tasks and their fields, the outline, predecessor links, and the
// completion of tasks without assignments.

#include "pluginhost/Xml2KvtImportImpl.h"

#include "pluginhost/RtfToText.h"
#include "pluginhost/XmlCodeMaps.h"

#include "engine/ElapsedTime.h"
#include "engine/IBulkImport.h"
#include "engine/IScheduleEngine.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "sdk/XmlNode.h"

#include <QDebug>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace IETool {

namespace {

// The longest lag either way: 20,000 hours, ten years of eight-hour working days.
constexpr long long kLagLimit = 20000LL * 3600;

// The identity of a Task element as every pass reads it.
struct TaskKey {
    int uid = 0;
    int id = 0;
    bool isNull = false;
    bool summary = false;
    int outlineLevel = 0;

    // Null tasks, the project summary task and elements without UID or ID are not tasks here.
    bool skipped() const { return isNull || (summary && outlineLevel < 1) || uid < 1 || id < 1; }
};

// A date as a task's date edits store it: seconds dropped.
QDateTime importTaskWithoutSeconds(const QDateTime &date) {
    if (!date.isValid())
        return date;
    const QTime time = date.time();
    return QDateTime(date.date(), QTime(time.hour(), time.minute()), date.timeSpec());
}

}  // namespace

void Xml2KvtImportImpl::readTasks(CXmlNode *tasks) {
    auto *bulk = dynamic_cast<IBulkImport *>(m_engine);
    if (!bulk || !bulk->isBulkImport())
        throw std::logic_error("Project XML is read inside a bulk import");
    reportUnknownChildren(tasks, "Tasks", {"Amount", "Task"});
    // Every task is read into its stored values first, then the outline is worked out, and then
    // each task is written as one row, under its parent when the parent came before it.
    std::vector<ImportedTask> read;
    // Outline number -> index in read, in plain text order; and every task's level in file order.
    std::map<QString, std::size_t> outline;
    std::vector<int> levels;
    bool outlineComplete = true;  // every task has an outline number
    QSet<int> uids;
    const TaskRecord fresh = bulk->newTaskRecord(1);
    const std::vector<CXmlNode *> elements = childNodes(tasks, "Task");
    read.reserve(elements.size());  // a task record is large: it is moved in once, never again
    for (CXmlNode *element : elements) {
        TaskKey key{intValue(element, "UID"), intValue(element, "ID"), boolValue(element, "IsNull"),
                    boolValue(element, "Summary"), intValue(element, "OutlineLevel")};
        m_taskFileIds.insert(key.uid, key.id);
        if (key.skipped()) {
            m_skippedTaskUids.insert(key.uid);
            // Null tasks and the project summary task are no tasks; any other element is one
            // that cannot be placed without its UID and ID. The row of UID 0 at the top of the
            // outline is the file's project summary even unflagged (a converted binary file's
            // is): every such file holds one, and the plan has its own; only Details name it.
            if (!key.isNull && !key.summary && key.uid == 0 && key.outlineLevel < 1)
                m_detailLines << QStringLiteral("Task \"%1\" (UID 0): the file's project summary row, which the plan "
                                                "holds as its own project summary task")
                                     .arg(reportedName(text(element, "Name")));
            else if (!key.isNull && !(key.summary && key.outlineLevel < 1))
                reportTask(text(element, "Name"), key.uid,
                           QStringLiteral("UID %1 and ID %2 are not both 1 or more; the task was left out")
                               .arg(key.uid)
                               .arg(key.id));
            advance();
            continue;
        }
        if (uids.contains(key.uid))
            throw std::invalid_argument(
                QStringLiteral("Task UID \"%1\" is used by more than one task.").arg(key.uid).toStdString());
        uids.insert(key.uid);
        reportUnknownChildren(
            element, "Task",
            {"ActualCost", "ActualDuration", "ActualFinish", "ActualOvertimeCost", "ActualOvertimeWork",
             "ActualStart", "ActualWork", "CalendarUID", "ConstraintDate", "ConstraintType", "Cost", "Critical", "CV",
             "Duration", "DurationFormat", "DurationNumber", "EarlyFinish", "EarlyStart", "EffortDriven", "Estimated",
             "Finish", "FinishVariance", "FixedCost", "FixedCostAccrual", "FreeSlack", "Hyperlink",
             "HyperlinkAddress", "HyperlinkSubAddress", "ID", "IgnoreResourceCalendar", "IsNull", "LateFinish",
             "LateStart", "Milestone", "Name", "Notes", "OutlineLevel", "OutlineNumber", "OvertimeCost",
             "OvertimeWork", "PercentComplete", "PercentWorkComplete", "PhysicalPercentComplete",
             "PredecessorLink", "Priority", "RegularWork", "RemainingCost", "RemainingDuration",
             "RemainingOvertimeCost", "RemainingWork", "Rollup", "Start", "StartVariance", "Summary", "TotalSlack",
             "Type", "UID", "Work", "WorkVariance"});
        ImportedTask imported;
        imported.uid = key.uid;
        TaskRecord &record = imported.record;
        record = fresh;
        record.number = key.id;
        QStringList cuts;  // texts cut to their limits, reported once the name is known
        record.name = limitedText(element, "Name", kLineTextLimit, cuts);
        const QString &name = record.name;
        const auto report = [&](const QString &what) { reportTask(name, key.uid, what); };
        const OwnerScope owner(*this, {QStringLiteral("Task \"%1\" (UID %2)").arg(reportedName(name)).arg(key.uid), key.uid});
        // The date, or none with a report line naming the task's field: one date no plan can hold
        // leaves that value out, not the file.
        const auto inRange = [&](const QDateTime &date, const char *field) {
            if (schedulableDate(date))
                return date;
            report(QStringLiteral("%1 %2 is outside the years 1957-2053 that can be scheduled; it was not kept")
                       .arg(QLatin1String(field), reportDate(date)));
            return QDateTime();
        };

        int constraintType = int(ETaskConstraintType::AsSoonAsPossible);
        QDateTime constraintDate;
        auto has = [element](const char *field) { return childNode(element, field) != nullptr; };

        if (has("Hyperlink"))
            record.hyperlink = limitedText(element, "Hyperlink", kLineTextLimit, cuts);
        if (has("HyperlinkAddress"))
            record.hyperlinkAddress = limitedText(element, "HyperlinkAddress", kLineTextLimit, cuts);
        if (has("HyperlinkSubAddress"))
            record.hyperlinkSubAddress = limitedText(element, "HyperlinkSubAddress", kLineTextLimit, cuts);
        if (has("Notes")) {
            QString notes = limitedText(element, "Notes", kNotesLimit, cuts);
            if (notes.contains(QLatin1String("{\\rtf1\\")))
                notes = rtfToText(notes.toLocal8Bit().constData());
            record.notes = notes;
        }
        for (const QString &cut : std::as_const(cuts))
            report(cut);
        if (has("Type")) {
            const int type = codes::taskTypeFromXml(intValue(element, "Type"), boolValue(element, "EffortDriven"));
            if (type != 0)
                record.taskType = fromStored<ETaskType>(type);
        }
        if (has("ConstraintType")) {
            constraintType = codes::constraintFromXml(intValue(element, "ConstraintType"));
            record.constraintType = fromStored<ETaskConstraintType>(constraintType);
        }
        if (has("ConstraintDate"))
            constraintDate = inRange(dateTimeValue(element, "ConstraintDate"), "ConstraintDate");
        if (has("Priority")) {
            const int priority = intValue(element, "Priority", 500);
            if (priority < 0 || priority > 1000)
                reportMalformed("Priority", QString::number(priority));
            record.priority = std::clamp(priority, 0, 1000);
        }
        if (has("Estimated"))
            record.estimated = boolValue(element, "Estimated");
        if (has("Milestone"))
            record.milestone = boolValue(element, "Milestone");
        if (has("IgnoreResourceCalendar"))
            record.ignoreResourceCalendars = boolValue(element, "IgnoreResourceCalendar");
        const int accrual = has("FixedCostAccrual") ? intValue(element, "FixedCostAccrual") : -1;
        if (accrual < 0)
            record.fixedCostAccrual = fromStored<EAccrueAtType>(m_defaultAccrual);
        else if (accrual >= 1 && accrual <= 3)
            record.fixedCostAccrual = fromStored<EAccrueAtType>(codes::accrualFromXml(accrual));
        const QString number = text(element, "OutlineNumber").trimmed();
        if (!number.isEmpty())
            outline[number] = read.size();
        else
            outlineComplete = false;
        levels.push_back(key.outlineLevel);
        if (has("DurationFormat")) {
            const int format = codes::durationFormatFromXml(intValue(element, "DurationFormat"));
            if (format != 0)
                record.durationDisplayType = DurationType(fromStored<EDurationType>(format));
        }
        if (has("Rollup"))
            record.rollup = boolValue(element, "Rollup");
        if (has("FixedCost")) {
            // A credit is a negative fixed cost; beyond what the plan computes with, it is not kept.
            QString problem;
            record.fixedCost = checkedAmount(element, "FixedCost", 0.01, kCostLimit, true, "", &problem).value_or(0.0);
            if (!problem.isEmpty())
                report(problem);
        }
        const QDateTime start = inRange(dateTimeValue(element, "Start"), "Start");
        QDateTime finish = inRange(dateTimeValue(element, "Finish"), "Finish");
        if (start.isValid() && finish.isValid() && finish < start) {
            report(QStringLiteral("Finish %1 lies before Start %2; the task keeps its Duration from Start")
                       .arg(reportDate(finish), reportDate(start)));
            finish = QDateTime();
        }
        imported.dates = {start, finish};
        // Actual dates that no plan can hold are reported and not kept.
        const auto actualDate = [&](const char *field) {
            const QDateTime date = dateTimeValue(element, field);
            if (schedulableDate(date))
                return date;
            report(QStringLiteral("%1 %2 is outside the years 1957-2053 that can be scheduled; it was not kept")
                       .arg(QLatin1String(field), reportDate(date)));
            return QDateTime();
        };
        if (has("ActualStart") || has("ActualFinish")) {
            imported.actualDates = {has("ActualStart") ? actualDate("ActualStart") : QDateTime(),
                                    has("ActualFinish") ? actualDate("ActualFinish") : QDateTime()};
            // A task finishes only once it has started.
            if (!imported.actualDates.first.isValid() && imported.actualDates.second.isValid()) {
                report(QStringLiteral("ActualFinish %1 was not kept: the task has no ActualStart")
                           .arg(reportDate(imported.actualDates.second)));
                imported.actualDates.second = QDateTime();
            }
        }
        // Durations that no plan can hold are reported and not kept: the task takes its length
        // from its dates or its assignments.
        const auto keptDuration = [&](const char *field) {
            QString problem;
            const std::optional<Duration> duration = checkedDuration(element, field, &problem);
            if (!problem.isEmpty())
                report(problem);
            return duration;
        };
        const std::optional<Duration> duration = keptDuration("Duration");
        imported.durations = {duration.value_or(Duration(0)), keptDuration("ActualDuration").value_or(Duration(0))};
        imported.hasDuration = duration.has_value();
        if (has("CalendarUID")) {
            const int calendarUid = intValue(element, "CalendarUID");
            if (calendarUid > 0) {
                const auto it = m_calendarUids.constFind(calendarUid);
                if (it == m_calendarUids.cend())
                    throw std::invalid_argument(QStringLiteral("Task \"%1\" (UID %2): its CalendarUID %3 is not a base "
                                                               "calendar of the file.")
                                                    .arg(reportedName(name))
                                                    .arg(key.uid)
                                                    .arg(calendarUid)
                                                    .toStdString());
                record.calendarId = *it;
            }
        }

        if (constraintType == int(ETaskConstraintType::AsSoonAsPossible)) {
            constraintDate = start;
            record.constraintType = ETaskConstraintType::StartNoEarlierThan;
        } else if (constraintType == int(ETaskConstraintType::AsLateAsPossible)) {
            constraintDate = finish;
        }
        // As the constraint date edit stores it: without seconds, unless it is the value held.
        if (constraintDate != record.constraintDate)
            record.constraintDate = importTaskWithoutSeconds(constraintDate);
        read.push_back(std::move(imported));
        advance();
    }

    numberTasks(read, elements.size());
    const std::vector<std::size_t> parents = outlineParents(outline, levels, outlineComplete);
    // The outline numbers place the tasks when they form an outline: an OutlineLevel that says
    // otherwise (one skipped, one far out of range) is not used, and that is said.
    // Each task's depth, found once: a walk up stops at the first task whose depth is known.
    std::vector<int> depths(read.size(), 0);
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < read.size(); ++i) {
        path.clear();
        std::size_t up = i;
        while (up != kNoParent && depths[up] == 0 && path.size() <= read.size()) {
            path.push_back(up);
            up = parents[up];
        }
        int depth = up == kNoParent ? 0 : depths[up];
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            depths[*it] = ++depth;
    }
    for (std::size_t i = 0; i < read.size(); ++i) {
        const int depth = depths[i];
        if (levels[i] != 0 && levels[i] != depth)
            reportTask(read[i].record.name, read[i].uid,
                       QStringLiteral("OutlineLevel %1 does not match its place in the outline (level %2); the "
                                      "outline numbers were kept")
                           .arg(levels[i])
                           .arg(depth));
    }
    // A task with subtasks is scheduled as soon as possible, as a parent edit leaves it.
    for (std::size_t i = 0; i < read.size(); ++i)
        if (parents[i] != kNoParent)
            read[parents[i]].record.constraintType = ETaskConstraintType::AsSoonAsPossible;
    // Tasks whose parent comes after them in the file go under it once it is written.
    std::vector<TaskRecord> records;
    records.reserve(read.size());
    std::vector<std::size_t> later;
    for (std::size_t i = 0; i < read.size(); ++i) {
        records.push_back(std::move(read[i].record));
        if (parents[i] != kNoParent && parents[i] > i)
            later.push_back(i);
    }
    const std::vector<ITask *> added = bulk->addImportedTasks(std::move(records), parents);
    std::vector<DBOID> ids(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const ImportedTask &imported = read[i];
        const DBOID id = added[i]->GetID();
        ids[i] = id;
        m_taskUids.insert(imported.uid, id);
        m_taskDates.insert(id, imported.dates);
        m_taskDurations.insert(id, imported.durations);
        if (imported.hasDuration)
            m_tasksWithDuration.insert(id);
        if (imported.actualDates.first.isValid())
            m_taskActualDates.emplace_back(imported.uid, imported.actualDates);
    }
    for (std::size_t i = 0; i < read.size(); ++i)
        if (parents[i] != kNoParent)
            m_summaryTasks.insert(ids[parents[i]]);
    for (const std::size_t i : later)
        m_engine->editTaskParent(ids[i], ids[parents[i]]);
}

void Xml2KvtImportImpl::numberTasks(std::vector<ImportedTask> &read, std::size_t elements) {
    // A task's number is its row in the sheets. The file's IDs are kept when each is used once
    // and they leave no more than kBlankRows rows blank (null tasks and gaps keep their rows);
    // otherwise the tasks are numbered 1, 2, ... in the order of their IDs, ties in file order.
    constexpr std::size_t kBlankRows = 10000;
    std::vector<std::size_t> order(read.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return read[a].record.number < read[b].record.number; });
    bool repeated = false;
    for (std::size_t i = 1; i < order.size(); ++i) {
        const int number = read[order[i]].record.number;
        if (number != read[order[i - 1]].record.number)
            continue;
        repeated = true;
        if (i + 1 == order.size() || read[order[i + 1]].record.number != number)
            reportSkipped(QStringLiteral("Task ID %1 is used by more than one task; they were numbered in file order "
                                         "and the tasks after them moved down")
                              .arg(number));
    }
    const int largest = order.empty() ? 0 : read[order.back()].record.number;
    const bool beyond = std::size_t(largest) > std::max<std::size_t>(elements, read.size()) + kBlankRows;
    if (!repeated && !beyond)
        return;
    if (beyond) {
        reportSkipped(QStringLiteral("Task IDs reach %1 for %2 tasks; the tasks were numbered 1 to %2 in the order "
                                     "of their IDs")
                          .arg(largest)
                          .arg(read.size()));
        for (std::size_t i = 0; i < order.size(); ++i)
            read[order[i]].record.number = int(i + 1);
        return;
    }
    // Repeated IDs only: each task takes the next free row, so the blank rows stay where they were.
    int previous = 0;
    for (const std::size_t i : order)
        previous = read[i].record.number = std::max(read[i].record.number, previous + 1);
}

std::vector<std::size_t> Xml2KvtImportImpl::outlineParents(const std::map<QString, std::size_t> &outline,
                                                           const std::vector<int> &levels, bool outlineComplete) {
    std::vector<std::size_t> parents(levels.size(), kNoParent);
    // The outline numbers decide when they are complete and name an existing parent each.
    bool numbersHold = true;
    for (const auto &[number, index] : outline) {
        const int dot = number.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && !outline.contains(number.left(dot)))
            numbersHold = false;
    }
    if (numbersHold) {
        for (const auto &[number, index] : outline) {
            const int dot = number.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0)
                parents[index] = outline.find(number.left(dot))->second;
        }
        return parents;
    }
    // Otherwise the outline levels, read in file order, give the parents when they are all
    // present and never go down more than one level at a time.
    bool levelsHold = !levels.empty() && levels.front() == 1;
    for (std::size_t i = 1; levelsHold && i < levels.size(); ++i)
        levelsHold = levels[i] >= 1 && levels[i] <= levels[i - 1] + 1;
    if (!levelsHold)
        throw std::invalid_argument("Parent task is not correctly specified. Check \"OutlineNumber\" tag for tasks.");
    reportSkipped(QStringLiteral("OutlineNumber values do not form an outline%1; the outline was built from OutlineLevel")
                      .arg(outlineComplete ? QString() : QStringLiteral(" (some are missing)")));
    std::vector<std::size_t> open;  // the last task seen at each level
    for (std::size_t i = 0; i < levels.size(); ++i) {
        open.resize(std::size_t(levels[i] - 1));
        if (!open.empty())
            parents[i] = open.back();
        open.push_back(i);
    }
    return parents;
}

void Xml2KvtImportImpl::readTaskLinks(CXmlNode *tasks) {
    auto *bulk = dynamic_cast<IBulkImport *>(m_engine);
    if (!bulk || !bulk->isBulkImport())
        throw std::logic_error("Project XML is read inside a bulk import");
    // Every link is read first, then all are written at once, each task's links together.
    std::vector<TaskLink> links;
    std::set<std::pair<qint64, qint64>> linked;  // predecessor ID, successor ID
    for (CXmlNode *element : childNodes(tasks, "Task")) {
        const TaskKey key{intValue(element, "UID"), intValue(element, "ID"), boolValue(element, "IsNull"),
                          boolValue(element, "Summary"), intValue(element, "OutlineLevel")};
        if (key.skipped())
            continue;
        const auto task = m_taskUids.constFind(key.uid);
        if (task == m_taskUids.cend())
            throw std::runtime_error("Wrong task Id while creating task link");
        const OwnerScope owner(
            *this, {QStringLiteral("Task \"%1\" (UID %2)").arg(reportedName(text(element, "Name"))).arg(key.uid), key.uid});
        for (CXmlNode *linkElement : childNodes(element, "PredecessorLink")) {
            reportUnknownChildren(linkElement, "PredecessorLink",
                                  {"CrossProject", "CrossProjectName", "LagFormat", "LinkLag", "PredecessorUID",
                                   "TaskID", "Type"});
            const auto predecessor = m_taskUids.constFind(intValue(linkElement, "PredecessorUID"));
            if (predecessor == m_taskUids.cend())
                throw std::runtime_error(QStringLiteral("Task \"%1\" (UID %2) follows task UID %3, which the file does not "
                                                        "hold as a task.")
                                             .arg(reportedName(text(element, "Name")))
                                             .arg(key.uid)
                                             .arg(text(linkElement, "PredecessorUID").trimmed().left(64))
                                             .toStdString());
            // A task follows another by one link: a second one, or a link of a task to itself, is
            // named by both tasks' IDs and names and left out.
            if (*predecessor == *task || !linked.insert({predecessor->value(), task->value()}).second) {
                const ITask *from = m_engine->getTask(*predecessor);
                const ITask *to = m_engine->getTask(*task);
                const auto named = [](const ITask *t) {
                    return t ? QStringLiteral("task %1 \"%2\"").arg(t->GetNumber()).arg(reportedName(t->GetName()))
                             : QStringLiteral("a task");
                };
                reportSkipped(QStringLiteral("The link from %1 to %2 was not kept: %3")
                                  .arg(named(from), named(to),
                                       *predecessor == *task ? QStringLiteral("a task cannot follow itself")
                                                             : QStringLiteral("the file holds that link more than once")));
                continue;
            }
            TaskLink link(*predecessor, *task);
            link.LinkType = codes::linkTypeFromXml(intValue(linkElement, "Type", 1));
            // A type the file format does not have: no link type to keep, so the file is refused,
            // naming the link by both its tasks and the value read.
            if (link.LinkType == 0) {
                const ITask *from = m_engine->getTask(*predecessor);
                throw std::runtime_error(
                    QStringLiteral("The link from task \"%1\" (UID %2) to task \"%3\" (UID %4) has the type \"%5\", "
                                   "which is no link type: the types are 0 (finish-to-finish), 1 (finish-to-start), "
                                   "2 (start-to-finish) and 3 (start-to-start).")
                        .arg(reportedName(from ? from->GetName() : QString()),
                             text(linkElement, "PredecessorUID").trimmed().left(64),
                             reportedName(text(element, "Name")), QString::number(key.uid),
                             text(linkElement, "Type").trimmed().left(64))
                        .toStdString());
            }
            // Tenths of a minute to seconds, held inside the working time the scheduler can lay
            // out from any date of its years.
            const double seconds = std::trunc(numberValue(linkElement, "LinkLag") / 10) * 60;
            const long long lag = static_cast<long long>(std::clamp(seconds, -1e15, 1e15));
            const long long held = std::clamp<long long>(lag, -kLagLimit, kLagLimit);
            if (held != lag) {
                reportTask(text(element, "Name"), key.uid,
                           QStringLiteral("LinkLag %1 h of the link from task UID %2 was clamped to %3 h")
                               .arg(hoursText(lag), text(linkElement, "PredecessorUID").trimmed(), hoursText(held)));
            }
            link.Lag = static_cast<std::int32_t>(keptAsWorkingTime(link, held, intValue(linkElement, "LagFormat"),
                                                                   text(element, "Name"), key.uid,
                                                                   text(linkElement, "PredecessorUID").trimmed()));
            links.push_back(link);
        }
    }
    bulk->addImportedLinks(links);
}

long long Xml2KvtImportImpl::keptAsWorkingTime(const TaskLink &link, long long lag, int format, const QString &name,
                                              int uid, const QString &predecessorUid) {
    // Elapsed lag formats, estimated ones included: elapsed minute to elapsed month, elapsed percent.
    const int unit = format >= 33 && format <= 52 ? format - 32 : format;
    if (lag == 0 || !((unit >= 2 && unit <= 14 && unit % 2 == 0) || unit == 20))
        return lag;
    // A link's lag is working time: an elapsed lag becomes the working time it spans from the
    // predecessor's date in the file, so the link reaches the same moment while that date holds.
    const auto [start, finish] = m_taskDates.value(link.PredecessorID);
    const bool fromFinish = link.LinkType == TaskLink::FinishToStart || link.LinkType == TaskLink::FinishToFinish;
    const QDateTime from = fromFinish ? finish : start;
    const ICalendar *calendar = m_project->GetProjectCalendar();
    long long working = 0;
    if (calendar && from.isValid()) {
        const QDateTime to = from.addSecs(lag);
        working = lag > 0 ? calendar->workTimeBetween(from, to).value() : -calendar->workTimeBetween(to, from).value();
    } else {
        working = lag * std::max(m_workingTime.hoursPerDay, 1) / 24;  // a day of working time per calendar day
    }
    reportTask(name, uid,
               QStringLiteral("the elapsed lag of %1 h of the link from task UID %2 was kept as %3 h of working time")
                   .arg(hoursText(lag), predecessorUid, hoursText(working)));
    return working;
}

void Xml2KvtImportImpl::completeTasks(CXmlNode *tasks) {
    ICalendar *calendar = m_project->GetProjectCalendar();
    // The tasks to complete are chosen before the first edit: every edit may make the child
    // lists stale, and asking for one then would rebuild them all once per task.
    std::vector<std::pair<DBOID, int>> chosen;  // task ID, UID
    for (CXmlNode *element : childNodes(tasks, "Task")) {
        if (boolValue(element, "IsNull") || boolValue(element, "Summary"))
            continue;
        const int uid = intValue(element, "UID");
        const auto id = m_taskUids.constFind(uid);
        if (id == m_taskUids.cend())
            continue;
        ITask *task = m_engine->getTask(*id);
        if (!task)
            throw std::logic_error(QStringLiteral("Task with uid \"%1\" was not loaded properly.").arg(uid).toStdString());
        if (m_assignedTasks.contains(uid) || !task->GetChildren().isEmpty())
            continue;
        chosen.emplace_back(*id, uid);
    }
    // Each keeps the file's Duration, else takes the working time between its Start and Finish,
    // and starts no earlier than its Start. Dates that cannot hold the Duration move (the moved
    // dates are named once the plan is scheduled), and the report says which Duration was kept.
    std::vector<IBulkImport::ImportedStart> starts;
    starts.reserve(chosen.size());
    for (const auto &[id, uid] : chosen) {
        const auto [start, finish] = m_taskDates.value(id);
        IBulkImport::ImportedStart entry{id, std::nullopt, start};
        const ITask *task = m_engine->getTask(id);
        // A task of elapsed duration counts every second between its dates; any other the working
        // time of its own calendar, else the project's.
        const ICalendar *own = task && hasElapsedDuration(*task) ? &elapsedTimeCalendar()
                               : task && task->GetCalendar()     ? task->GetCalendar()
                                                                 : calendar;
        const std::optional<Duration> between =
            own && start.isValid() && finish.isValid() ? std::optional(own->workTimeBetween(start, finish)) : std::nullopt;
        if (m_tasksWithDuration.contains(id)) {
            const Duration duration = m_taskDurations.value(id).first;
            entry.duration = duration;
            // A minute of rounding in the file is no disagreement.
            if (between && std::llabs(between->value() - duration.value()) >= 60)
                reportTask(task ? task->GetName() : QString(), uid,
                           QStringLiteral("its Start %1 and Finish %2 span %3 h of working time, not its Duration of "
                                          "%4 h; the task keeps its Duration of %4 h and its dates move to hold it")
                               .arg(reportDate(start), reportDate(finish),
                                    hoursText(between->value()), hoursText(duration.value())));
        } else if (between) {
            entry.duration = *between;
        }
        // A new task has no duration yet, and the duration edit would flag one of none as a
        // milestone: it keeps the file's Milestone instead. A task of no duration without the flag
        // is scheduled as a task (after a predecessor ending a working day it starts the next
        // one), a flagged milestone at its predecessor's finish.
        if (entry.duration == Duration(0))
            entry.duration.reset();
        starts.push_back(entry);
    }
    auto *bulk = dynamic_cast<IBulkImport *>(m_engine);
    if (!bulk || !bulk->isBulkImport())
        throw std::logic_error("Project XML is read inside a bulk import");
    bulk->startImportedTasks(starts);
}

}  // namespace IETool
