// The reader's time-phased data: the "TimephasedData" elements of one assignment turned into its
// list of time phases, for documents of this program, of the spreadsheet bridge ("XlsImport") and
// of the foreign project file plug-in ("MppImport").

#include "pluginhost/Xml2KvtImportImpl.h"

#include "engine/ElapsedTime.h"
#include "engine/IScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "sdk/XmlNode.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

// Off unless enabled with QT_LOGGING_RULES="kvt.pluginhost.phases.debug=true": a trace of every
// imported phase, for diagnosing a file.
Q_LOGGING_CATEGORY(lcImportPhases, "kvt.pluginhost.phases", QtWarningMsg)

namespace IETool {

namespace {

// A phase while it is read: the key groups the elements of one stretch of the document.
struct Phase {
    int key = 0;
    ETimePhaseType kind = ETimePhaseType::RemainingWork;
    QDateTime start;
    QDateTime finish;
    Duration duration{0};
    std::int64_t load = 0;
    std::int64_t work = 0;  // the file's value: work at the assignment's units
};

TimePhases toTimePhases(const std::vector<Phase> &phases, const DBOID &assignment) {
    TimePhases result;
    result.reserve(phases.size());
    for (const Phase &phase : phases) {
        auto p = std::make_shared<TimePhase>();
        p->assignmentId = assignment;
        p->timeType = phase.kind;
        p->start = phase.start;
        p->finish = phase.finish;
        p->duration = phase.duration;
        p->load = phase.load;
        p->loadUnits = 2;
        result.push_back(std::move(p));
    }
    return result;
}

// XML "Type" 1 is work to do, 2 work done.
bool kindFromType(int type, bool allowGap, ETimePhaseType &kind) {
    switch (type) {
    case 1: kind = ETimePhaseType::RemainingWork; return true;
    case 2: kind = ETimePhaseType::ActualWork; return true;
    case 0:
        if (allowGap) {
            kind = ETimePhaseType::Gap;
            return true;
        }
        [[fallthrough]];
    default: qDebug("TimePhase type \"%d\" is not supported.", type); return false;
    }
}

const char *kDebugDateFormat = "dd.MM.yyyy  hh:mm:ss.zzz";

}  // namespace

void Xml2KvtImportImpl::readTimephasedData(CXmlNode *assignmentElement, IAssignment *assignment) {
    // The work of a task of elapsed duration is laid out around the clock.
    const ITask *owner = assignment->GetTask();
    const ICalendar *calendar =
        owner && hasElapsedDuration(*owner) ? &elapsedTimeCalendar() : assignment->GetCalendar();
    // A value is the work of its stretch; the stretch lasts work / units of working time (a
    // material resource's units are a quantity, and units of 0 count as 100 %).
    const IResource *resource = assignment->GetResource();
    const bool material = resource && resource->GetType() == EResourceType::Material;
    const double units = assignment->GetUnits();
    const double span = material || units <= 0 ? 1.0 : 100.0 / units;
    std::vector<Phase> collected;
    for (CXmlNode *element : childNodes(assignmentElement, "TimephasedData")) {
        Phase phase;
        if (!kindFromType(intValue(element, "Type"), false, phase.kind))
            continue;
        phase.key = intValue(element, "UID");
        phase.start = dateTimeValue(element, "Start");
        phase.finish = dateTimeValue(element, "Finish");
        phase.work = parseDuration(text(element, "Value")).value();
        // Negative work would stretch the task; dates the scheduler cannot reach cannot be laid out.
        if (phase.work < 0) {
            reportAssignment(assignment, QStringLiteral("TimephasedData UID %1 holds negative work %2 h; it was left out")
                                             .arg(phase.key)
                                             .arg(hoursText(phase.work)));
            continue;
        }
        if (!schedulableDate(phase.start) || !schedulableDate(phase.finish)) {
            reportAssignment(assignment, QStringLiteral("TimephasedData UID %1 from %2 to %3 lies outside the years "
                                                        "1957-2053 that can be scheduled; it was left out")
                                             .arg(phase.key)
                                             .arg(QString::fromLatin1(formatDateTime(phase.start)),
                                                  QString::fromLatin1(formatDateTime(phase.finish))));
            continue;
        }
        phase.duration = Duration(std::llround(double(phase.work) * span));
        phase.load = phase.duration.value();
        if (phase.duration == Duration(0)) {
            if (!calendar || !phase.start.isValid() || !phase.finish.isValid())
                continue;
            phase.duration = calendar->workTimeBetween(phase.start, phase.finish);
            if (phase.duration <= Duration(0))
                continue;
            phase.kind = ETimePhaseType::Gap;
            phase.load = 0;
        }
        collected.push_back(phase);
    }
    std::stable_sort(collected.begin(), collected.end(),
                     [](const Phase &a, const Phase &b) { return a.start < b.start; });

    // Fit each stretch of work to the working time between its start and finish: one that holds
    // more working time than its work is cut, and the rest of it becomes a stretch without work.
    // The working time between the two dates is computed on the calendar in one step, so dates
    // far apart cost no more than near ones.
    std::vector<Phase> kept;
    kept.reserve(collected.size());
    // Work that a stretch holds at less than the assignment's units (a contour): a plan works at
    // the assignment's units, so the rest of the stretch becomes time without work, and that is
    // said.
    std::int64_t contourWork = 0;
    std::int64_t contourIdle = 0;
    for (Phase &phase : collected) {
        if (phase.kind == ETimePhaseType::Gap) {
            kept.push_back(phase);
            continue;
        }
        if (!phase.start.isValid() || !phase.finish.isValid() || phase.start.date() > phase.finish.date()) {
            reportAssignment(assignment, QStringLiteral("TimephasedData UID %1 has no Start and Finish in order; it was "
                                                        "left out")
                                             .arg(phase.key));
            continue;
        }
        // Working time between the last stretch and this one (a document that leaves out the
        // idle days, as this program's own writer does) is kept as a stretch without work.
        if (calendar && !kept.empty() && kept.back().finish.isValid() && kept.back().finish < phase.start) {
            const Duration idle = calendar->workTimeBetween(kept.back().finish, phase.start);
            if (idle > Duration(0)) {
                Phase gap;
                gap.key = phase.key;
                gap.kind = ETimePhaseType::Gap;
                gap.start = kept.back().finish;
                gap.finish = phase.start;
                gap.duration = idle;
                gap.load = idle.value();
                kept.push_back(gap);
            }
        }
        qCDebug(lcImportPhases) << "DateTime test:";
        qCDebug(lcImportPhases, "   Start - %s", qPrintable(phase.start.toString(QLatin1String(kDebugDateFormat))));
        qCDebug(lcImportPhases, "   Finish - %s", qPrintable(phase.finish.toString(QLatin1String(kDebugDateFormat))));
        const Duration available = calendar ? calendar->workTimeBetween(phase.start, phase.finish) : phase.duration;
        if (phase.duration == available) {
            kept.push_back(phase);
        } else if (phase.duration < available) {
            // A minute of rounding in the file is no contour.
            if ((available - phase.duration).value() > 60) {
                contourWork += phase.work;
                contourIdle += (available - phase.duration).value();
            }
            Phase rest;
            rest.key = phase.key;
            rest.kind = ETimePhaseType::Gap;
            rest.duration = available - phase.duration;
            rest.load = rest.duration.value();
            rest.work = 0;
            rest.start = phase.start.addSecs(phase.duration.value());
            rest.finish = phase.finish;
            phase.finish = rest.start;
            kept.push_back(phase);
            kept.push_back(rest);
        } else {
            // More work than working time: the element cannot be placed.
            reportAssignment(assignment, QStringLiteral("TimephasedData UID %1 holds %2 h of work in %3 h of working "
                                                        "time; it was left out")
                                             .arg(phase.key)
                                             .arg(hoursText(phase.work), hoursText(available.value())));
        }
    }

    if (contourWork > 0)
        reportAssignment(assignment, QStringLiteral("its work contour cannot be held: %1 h of work done at less than its "
                                                    "units was laid out at its units, and the %2 h of working time left "
                                                    "over became time without work, which the task's Duration does not "
                                                    "count")
                                         .arg(hoursText(contourWork), hoursText(contourIdle)));
    // Neighbours of one stretch (same key and kind, one starting where the other finishes) become
    // one phase.
    std::vector<Phase> merged;
    merged.reserve(kept.size());
    for (const Phase &phase : kept) {
        if (!merged.empty()) {
            Phase &last = merged.back();
            if (last.key == phase.key && last.kind == phase.kind && last.finish == phase.start) {
                last.duration += phase.duration;
                last.load += phase.load;
                last.work += phase.work;
                last.finish = phase.finish;
                continue;
            }
        }
        merged.push_back(phase);
    }
    // Phases that do not account for the assignment's work done and to do (a file may leave
    // out the work to do, or hold stretches the calendar cannot place) give way to the file's
    // own amounts, spread from the task's start as the scheduler lays them out.
    // The placeholder's phases are the task's own time: they must fill its Duration.
    if (assignment->GetResourceID() == DBOID(1)) {
        const auto [duration, actual] = m_taskDurations.value(assignment->GetTaskID());
        std::int64_t phased = 0;
        for (const Phase &phase : merged)
            phased += phase.kind == ETimePhaseType::Gap ? 0 : phase.duration.value();
        if (duration > Duration(0) && std::llabs(phased - duration.value()) > 60) {
            merged.clear();
            const std::int64_t done = std::clamp<std::int64_t>(actual.value(), 0, duration.value());
            for (const auto &[kind, amount] : {std::pair{ETimePhaseType::ActualWork, done},
                                               std::pair{ETimePhaseType::RemainingWork, duration.value() - done}}) {
                if (amount > 0)
                    merged.push_back(Phase{0, kind, {}, {}, Duration(amount), amount, amount});
            }
            const ITask *task = assignment->GetTask();
            reportTask(task ? task->GetName() : QString(), m_taskUids.key(assignment->GetTaskID()),
                       QStringLiteral("time-phased data holds %1 h of its Duration of %2 h; the task keeps its Duration "
                                      "in working time")
                           .arg(hoursText(phased), hoursText(duration.value())));
        }
        m_engine->setAssignmentTimePhases(assignment->GetID(), toTimePhases(merged, assignment->GetID()));
        return;
    }
    // Amounts that no plan can hold (negative, unreadable, too long) are reported and read as
    // missing.
    bool refused = false;
    const auto amount = [&](const char *name) {
        QString problem;
        const std::optional<Duration> value = checkedDuration(assignmentElement, name, &problem);
        if (!problem.isEmpty())
            reportAssignment(assignment, problem);
        refused |= !problem.isEmpty();
        return value;
    };
    const std::optional<Duration> done = amount("ActualWork");
    const std::optional<Duration> toDo = amount("RemainingWork");
    std::optional<Duration> total = amount("Work");
    // Nothing left to go by: the work is what the task's Duration takes at the assignment's units,
    // so that the task keeps its length.
    if (refused && !done && !toDo && !total && merged.empty()) {
        const Duration length = m_taskDurations.value(assignment->GetTaskID()).first;
        if (length > Duration(0))
            total = Duration(std::llround(double(length.value()) / span));
    }
    if (!material && (done || toDo || total)) {
        const std::int64_t actual = done ? done->value() : 0;
        // Without RemainingWork (files of other programs often give only Work, Start and Finish)
        // what is not done of Work is still to do.
        const std::int64_t remaining =
            std::max<std::int64_t>(toDo ? toDo->value() : (total ? total->value() : 0) - actual, 0);
        std::int64_t phasedActual = 0;
        std::int64_t phasedRemaining = 0;
        for (const Phase &phase : merged)
            (phase.kind == ETimePhaseType::ActualWork ? phasedActual : phasedRemaining) += phase.work;
        constexpr std::int64_t kTolerance = 60;  // a minute of rounding in the file
        // Phases hold the amount, or its regular part where the overtime kept is worked beside
        // them (as this program writes them).
        const auto holds = [&](std::int64_t phased, std::int64_t work, std::int64_t overtime) {
            return std::llabs(phased - work) <= kTolerance ||
                   (overtime > 0 && std::llabs(phased - (work - std::min(overtime, work))) <= kTolerance);
        };
        // Amounts of nothing say nothing: phases are never replaced by an empty list.
        if (actual + remaining > 0 && (!holds(phasedActual, actual, m_keptOvertime.first) ||
                                       !holds(phasedRemaining, remaining, m_keptOvertime.second))) {
            merged.clear();
            // Overtime is worked outside the calendar's hours and takes no working time: only the
            // regular part of each amount is laid out.
            // Dates are whole minutes: so are the amounts laid out.
            // Only the overtime kept is taken out: an amount reported as not kept leaves the work
            // as the file gives it.
            const auto regular = [&](std::int64_t work, std::int64_t overtime) {
                const std::int64_t left = work - std::min(overtime, work);
                return left <= 0 ? std::int64_t(0) : (left + 30) / 60 * 60;
            };
            const auto add = [&](ETimePhaseType kind, std::int64_t work) {
                if (work <= 0)
                    return;
                Phase phase;
                phase.kind = kind;
                phase.work = work;
                phase.duration = Duration(std::llround(double(work) * span));
                phase.load = phase.duration.value();
                merged.push_back(phase);
            };
            const std::int64_t regularActual = regular(actual, m_keptOvertime.first);
            const std::int64_t regularRemaining = regular(remaining, m_keptOvertime.second);
            add(ETimePhaseType::ActualWork, regularActual);
            // The work to do resumes where the file says: the working time between the work done
            // and that moment is a stretch without work.
            const QDateTime taskStart = m_taskDates.value(assignment->GetTaskID()).first;
            QDateTime resume = dateTimeValue(assignmentElement, "Resume");
            if (!schedulableDate(resume))
                resume = QDateTime();
            if (calendar && regularActual > 0 && regularRemaining > 0 && taskStart.isValid() && resume.isValid()) {
                const std::int64_t idle =
                    calendar->workTimeBetween(taskStart, resume).value() - std::llround(double(regularActual) * span);
                if (idle > 0)
                    merged.push_back(Phase{0, ETimePhaseType::Gap, {}, {}, Duration(idle), 0, 0});
            }
            add(ETimePhaseType::RemainingWork, regularRemaining);
            QString overtime;
            if (regularActual != actual || regularRemaining != remaining)
                overtime = QStringLiteral(" (their regular work, %1 h and %2 h: overtime takes no working time and is "
                                          "%3)")
                               .arg(hoursText(regularActual), hoursText(regularRemaining),
                                    assignment->GetOvertimeWork() > Duration(0)
                                        ? QStringLiteral("kept as the assignment's overtime work")
                                        : QStringLiteral("not kept"));
            reportAssignment(assignment, QStringLiteral("time-phased data holds %1 h done and %2 h to do of %3 h and %4 h; "
                                                        "the work was spread from the assignment's amounts%5")
                                             .arg(hoursText(phasedActual), hoursText(phasedRemaining),
                                                  hoursText(actual), hoursText(remaining), overtime));
        }
    }
    m_engine->setAssignmentTimePhases(assignment->GetID(), toTimePhases(merged, assignment->GetID()));
}

void Xml2KvtImportImpl::readSpreadsheetTimephasedData(CXmlNode *assignmentElement, IAssignment *assignment) {
    const ICalendar *calendar = assignment->GetCalendar();
    if (!assignment->GetTask() || !calendar || !assignment->GetResource() ||
        assignment->GetResourceID() == DBOID(1))
        return;
    const auto [start, finish] = m_taskDates.value(assignment->GetTaskID());
    if (start.isNull() || finish.isNull())
        return;
    // The workbook carries the task's duration: the work runs that long from the start (a task
    // that was split comes back in one piece, without the stretches between its parts).
    const Duration carried = m_taskDurations.value(assignment->GetTaskID()).first;
    const std::int64_t total =
        carried > Duration(0) ? carried.value() : calendar->workTimeBetween(start, finish).value();
    // The leading sign and digits of the text; a share outside 0..100 is clamped to it.
    const QString percentText = text(assignmentElement, "PercentWorkComplete").trimmed();
    qsizetype length = 0;
    if (length < percentText.size() && (percentText[0] == u'-' || percentText[0] == u'+'))
        ++length;
    while (length < percentText.size() && percentText[length].isDigit() && length < 12)
        ++length;
    const std::int64_t percent = std::clamp<std::int64_t>(percentText.left(length).toLongLong(), 0, 100);
    const std::int64_t done = percent * total / 100;

    std::vector<Phase> phases;
    if (done > 0)
        phases.push_back({0, ETimePhaseType::ActualWork, {}, {}, Duration(done), done});
    if (total - done > 0)
        phases.push_back({0, ETimePhaseType::RemainingWork, {}, {}, Duration(total - done), total - done});
    m_engine->setAssignmentTimePhases(assignment->GetID(), toTimePhases(phases, assignment->GetID()));
}

void Xml2KvtImportImpl::readForeignTimephasedData(CXmlNode *assignmentElement, IAssignment *assignment) {
    const ICalendar *calendar = assignment->GetCalendar();
    std::vector<Phase> first;
    std::vector<Phase> second;
    for (CXmlNode *element : childNodes(assignmentElement, "TimephasedData")) {
        Phase phase;
        if (!kindFromType(intValue(element, "Type"), true, phase.kind))
            continue;
        const int list = intValue(element, "TypeID");
        if (list != 1 && list != 2) {
            qDebug("Undefined work type \"%d\" for the assignment \"%d\"", list, int(assignment->GetID().value()));
            continue;
        }
        phase.duration = parseDuration(text(element, "Value"));
        if (phase.duration == Duration(0))
            continue;
        phase.key = intValue(element, "ID");
        phase.load = parseDuration(text(element, "Load")).value();
        if (phase.duration < Duration(0) || phase.load < 0) {
            reportAssignment(assignment, QStringLiteral("TimephasedData ID %1 holds a negative Value or Load; it was "
                                                        "left out")
                                             .arg(phase.key));
            continue;
        }
        (list == 1 ? first : second).push_back(phase);
    }

    const auto [taskStart, taskFinish] = m_taskDates.value(assignment->GetTaskID());
    if (first.size() == 1 && first.front().key == 0 && taskStart.isValid() && taskFinish.isValid() && calendar) {
        Duration later(0);
        for (const Phase &phase : second)
            later += phase.duration;
        const Duration total = calendar->workTimeBetween(taskStart, taskFinish);
        const Duration rest = total - first.front().duration - later;
        if (rest > Duration(0))
            first.insert(first.begin(), Phase{-1, ETimePhaseType::Gap, {}, {}, rest, 0});
    }
    const auto byKey = [](const Phase &a, const Phase &b) { return a.key < b.key; };
    std::stable_sort(first.begin(), first.end(), byKey);
    std::stable_sort(second.begin(), second.end(), byKey);
    std::vector<Phase> phases = std::move(second);
    phases.insert(phases.end(), first.begin(), first.end());

    const QDateTime assignedTaskStart = dateTimeValue(assignmentElement, "TaskStart");
    const QDateTime assignmentStart = dateTimeValue(assignmentElement, "Start");
    if (calendar && assignedTaskStart.isValid() && assignmentStart.isValid()) {
        const Duration delay = calendar->workTimeBetween(assignedTaskStart, assignmentStart);
        if (delay > Duration(0))
            phases.insert(phases.begin(), Phase{0, ETimePhaseType::Gap, {}, {}, delay, 0});
    }
    m_engine->setAssignmentTimePhases(assignment->GetID(), toTimePhases(phases, assignment->GetID()));
    if (assignedTaskStart.isValid()) {
        m_engine->editTaskConstraintType(assignment->GetTaskID(), ETaskConstraintType::StartNoEarlierThan);
        m_engine->editTaskConstraintDate(assignment->GetTaskID(), assignedTaskStart);
    }
}

}  // namespace IETool
