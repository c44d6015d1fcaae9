// The reader's time-phased data: the "TimephasedData" elements of one assignment turned into its
// list of time phases, for documents of this program, of the spreadsheet bridge ("XlsImport") and
// of the foreign project file plug-in ("MppImport").

#include "pluginhost/Xml2KvtImportImpl.h"

#include "engine/ElapsedTime.h"
#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngine.h"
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
    bool idle = false;      // the working time a stretch of contoured work leaves without work

    // The next phase of the same stretch taken into this one.
    void extendBy(const Phase &next) {
        duration += next.duration;
        load += next.load;
        work += next.work;
        finish = next.finish;
    }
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

// Contoured phases made even: the rests of the stretches go, and the stretches of work share the
// working time span (in seconds) by their work; stretches of one kind that meet become one. Gaps
// between stretches stay as they are.
void evenContourPhases(std::vector<Phase> &phases, std::int64_t span) {
    std::int64_t total = 0;
    for (const Phase &phase : phases)
        total += phase.kind == ETimePhaseType::Gap ? 0 : phase.work;
    if (total <= 0 || span <= 0)
        return;
    std::vector<Phase> even;
    even.reserve(phases.size());
    std::int64_t done = 0;
    std::int64_t laidOut = 0;
    for (Phase phase : phases) {
        if (phase.idle)
            continue;
        if (phase.kind != ETimePhaseType::Gap) {
            done += phase.work;
            const auto end = std::int64_t(std::llround(double(done) / double(total) * double(span)));
            phase.duration = Duration(end - laidOut);
            phase.load = phase.duration.value();
            laidOut = end;
            if (phase.duration <= Duration(0))
                continue;
            if (!even.empty() && even.back().kind == phase.kind) {
                even.back().extendBy(phase);
                continue;
            }
        }
        even.push_back(phase);
    }
    phases = std::move(even);
}

// The work the plan computes from the phases at units made the target work of each kind: units
// are kept to a thousandth of a percent, which over a long stretch is a few seconds of work, so
// the last phase of a kind that holds a few seconds too much gives them up to time without work
// right after it (its finish stays).
void fitWorkAtUnits(std::vector<Phase> &phases, double units, std::int64_t actual, std::int64_t remaining) {
    if (units <= 0)
        return;
    const auto workAt = [units](std::int64_t duration) { return std::int64_t(units * double(duration) / 100.0); };
    for (const auto &[kind, target] :
         {std::pair{ETimePhaseType::ActualWork, actual}, std::pair{ETimePhaseType::RemainingWork, remaining}}) {
        std::size_t last = phases.size();
        std::int64_t laidOut = 0;
        for (std::size_t i = 0; i < phases.size(); ++i)
            if (phases[i].kind == kind) {
                laidOut += phases[i].duration.value();
                last = i;
            }
        if (last == phases.size() || target <= 0 || workAt(laidOut) <= target)
            continue;
        std::int64_t fitted = laidOut;
        while (fitted > 0 && laidOut - fitted < 60 && workAt(fitted - 1) >= target)
            --fitted;
        const std::int64_t spare = laidOut - fitted;
        if (spare <= 0 || phases[last].duration.value() <= spare)
            continue;
        phases[last].duration = Duration(phases[last].duration.value() - spare);
        phases[last].load = phases[last].duration.value();
        phases.insert(phases.begin() + std::ptrdiff_t(last) + 1,
                      Phase{phases[last].key, ETimePhaseType::Gap, {}, {}, Duration(spare), spare, 0});
    }
}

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
    std::int64_t elements = 0;
    for (CXmlNode *element : childNodes(assignmentElement, "TimephasedData")) {
        Phase phase;
        if (!kindFromType(intValue(element, "Type"), false, phase.kind))
            continue;
        phase.key = intValue(element, "UID");
        const OwnerScope owner(*this, {QStringLiteral("%1, TimephasedData UID %2").arg(assignmentLabel(assignment)).arg(phase.key)});
        phase.start = dateTimeValue(element, "Start");
        phase.finish = dateTimeValue(element, "Finish");
        phase.work = parseDuration(text(element, "Value")).value();
        ++elements;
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
                                             .arg(reportDate(phase.start),
                                                  reportDate(phase.finish)));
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
            rest.idle = true;
            rest.duration = available - phase.duration;
            rest.load = rest.duration.value();
            rest.work = 0;
            rest.start = phase.start.addSecs(phase.duration.value());
            rest.finish = phase.finish;
            phase.finish = rest.start;
            kept.push_back(phase);
            kept.push_back(rest);
        } else if ((phase.duration - available).value() <= 60) {
            // A minute of rounding (units kept to a thousandth of a percent, whole seconds) is
            // no more work than the stretch holds.
            phase.duration = available;
            phase.load = available.value();
            kept.push_back(phase);
        } else {
            // More work than working time: the element cannot be placed.
            reportAssignment(assignment, QStringLiteral("TimephasedData UID %1 holds %2 h of work in %3 h of working "
                                                        "time; it was left out")
                                             .arg(phase.key)
                                             .arg(hoursText(phase.work), hoursText(available.value())));
        }
    }

    // The working time the contoured stretches span, their rests included: the plan's even work
    // fills it, so that the task keeps the file's duration and finish.
    std::int64_t contourSpan = 0;
    if (contourWork > 0) {
        for (const Phase &phase : kept)
            contourSpan += phase.kind != ETimePhaseType::Gap || phase.idle ? phase.duration.value() : 0;
        // Work that the file lets run to the assignment's Finish past its last stretch runs there.
        const QDateTime finish = dateTimeValue(assignmentElement, "Finish");
        if (calendar && !kept.empty() && kept.back().finish.isValid() && schedulableDate(finish) &&
            finish > kept.back().finish) {
            const Duration tail = calendar->workTimeBetween(kept.back().finish, finish);
            if (tail > Duration(0)) {
                Phase rest;
                rest.key = kept.back().key;
                rest.kind = ETimePhaseType::Gap;
                rest.idle = true;
                rest.start = kept.back().finish;
                rest.finish = finish;
                rest.duration = tail;
                rest.load = tail.value();
                kept.push_back(rest);
                contourSpan += tail.value();
            }
        }
    }
    // A material's units are a quantity and the placeholder's phases are the task's own time:
    // their contour keeps its rests as time without work.
    const bool evenOut = contourWork > 0 && !material && units > 0 && assignment->GetResourceID() != DBOID(1);
    if (contourWork > 0 && !evenOut)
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
            if (last.key == phase.key && last.kind == phase.kind && last.idle == phase.idle &&
                last.finish == phase.start) {
                last.extendBy(phase);
                continue;
            }
        }
        merged.push_back(phase);
    }
    // Phases that do not account for the assignment's work done and to do (a file may leave
    // out the work to do, or hold stretches the calendar cannot place) give way to the file's
    // own amounts, spread from the task's start as the scheduler lays them out.
    // The placeholder's phases are the task's own time: they must fill its Duration. A summary
    // task's Duration is its subtasks' span, which its own phases (kept from before it had
    // subtasks, as this program writes them) do not make: they are kept as they stand.
    if (assignment->GetResourceID() == DBOID(1)) {
        const auto [duration, actual] = m_taskDurations.value(assignment->GetTaskID());
        const bool summary = m_summaryTasks.contains(assignment->GetTaskID());
        std::int64_t phased = 0;
        for (const Phase &phase : merged)
            phased += phase.kind == ETimePhaseType::Gap ? 0 : phase.duration.value();
        if (!summary && duration > Duration(0) && std::llabs(phased - duration.value()) > 60) {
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
    // The file's work done and to do where the phases hold them (to a rounding of their values).
    std::optional<std::pair<std::int64_t, std::int64_t>> fileWork;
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
        // A minute of rounding in the file, or a second an element where there are more (the
        // fractions of a second of each value are dropped).
        const std::int64_t tolerance = std::max<std::int64_t>(60, elements);
        // Phases hold the amount, or its regular part where the overtime kept is worked beside
        // them (as this program writes them).
        const auto holds = [&](std::int64_t phased, std::int64_t work, std::int64_t overtime) {
            return std::llabs(phased - work) <= tolerance ||
                   (overtime > 0 && std::llabs(phased - (work - std::min(overtime, work))) <= tolerance);
        };
        if (m_keptOvertime.first == 0 && m_keptOvertime.second == 0 &&
            std::llabs(phasedActual - actual) <= tolerance && std::llabs(phasedRemaining - remaining) <= tolerance)
            fileWork = std::pair{actual, remaining};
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
    if (evenOut) {
        // The work the phases now hold, or the file's own amounts where the phases hold those.
        std::pair<std::int64_t, std::int64_t> work{0, 0};
        if (fileWork)
            work = *fileWork;
        else
            for (const Phase &phase : merged) {
                if (phase.kind == ETimePhaseType::ActualWork)
                    work.first += phase.work;
                else if (phase.kind == ETimePhaseType::RemainingWork)
                    work.second += phase.work;
            }
        evenContourPhases(merged, contourSpan);
        if (work.first + work.second > 0 && contourSpan > 0) {
            std::int64_t actualTime = 0;
            std::int64_t remainingTime = 0;
            for (const Phase &phase : merged)
                (phase.kind == ETimePhaseType::ActualWork ? actualTime : remainingTime) +=
                    phase.kind == ETimePhaseType::Gap ? 0 : phase.duration.value();
            fitWorkAtUnits(merged, evenOutContour(assignment, work.first + work.second, actualTime, remainingTime),
                           work.first, work.second);
        }
    }
    m_engine->setAssignmentTimePhases(assignment->GetID(), toTimePhases(merged, assignment->GetID()));
}

double Xml2KvtImportImpl::evenOutContour(IAssignment *assignment, std::int64_t work, std::int64_t actualTime,
                                         std::int64_t remainingTime) {
    const double before = assignment->GetUnits();
    const std::int64_t span = actualTime + remainingTime;
    if (work <= 0 || span <= 0)
        return before;
    // Units are kept to a thousandth of a percent: the least that give the whole work (as the
    // plan computes it, in whole seconds) over the span.
    const auto workAt = [&](std::int64_t thousandths) {
        const double units = double(thousandths) / 1000.0;
        return std::int64_t(units * double(actualTime) / 100.0) + std::int64_t(units * double(remainingTime) / 100.0);
    };
    std::int64_t chosen = std::llround(double(work) * 100.0 / double(span) * 1000.0);
    for (int step = 0; step < 50 && workAt(chosen) < work; ++step)
        ++chosen;
    for (int step = 0; step < 50 && chosen > 1 && workAt(chosen - 1) >= work; ++step)
        --chosen;
    const double units = double(chosen) / 1000.0;
    if (units <= 0)
        return before;
    // The units alone: the effort-driven rule of a units edit would share the task's work anew
    // among the assignments read so far.
    if (auto *engine = dynamic_cast<CScheduleEngine *>(m_engine))
        engine->editAssignmentUnitsOnly(assignment->GetID(), units);
    else
        assignment->SetUnits(units);
    reportAssignment(assignment, QStringLiteral("its work contour cannot be held: its %1 h of work were spread evenly "
                                                "over the same %2 h of working time, so that it keeps its dates; its "
                                                "units changed from %3 % to %4 %")
                                     .arg(hoursText(work), hoursText(span), QString::fromLatin1(formatNumber(before, 3)),
                                          QString::fromLatin1(formatNumber(assignment->GetUnits(), 3))));
    return assignment->GetUnits();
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
    std::int64_t elements = 0;
    for (CXmlNode *element : childNodes(assignmentElement, "TimephasedData")) {
        ++elements;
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
    // The phases give the working time of each stretch, and the assignment its Work: where the
    // work a contour gives that time is not the work at the assignment's units, the units are
    // those that spread the work evenly over the same time.
    const IResource *resource = assignment->GetResource();
    const bool material = resource && resource->GetType() == EResourceType::Material;
    if (!material && assignment->GetResourceID() != DBOID(1) && assignment->GetUnits() > 0 &&
        childNode(assignmentElement, "Work")) {
        QString problem;
        const std::optional<Duration> total = checkedDuration(assignmentElement, "Work", &problem);
        std::int64_t actualTime = 0;
        std::int64_t remainingTime = 0;
        for (const Phase &phase : phases)
            (phase.kind == ETimePhaseType::ActualWork ? actualTime : remainingTime) +=
                phase.kind == ETimePhaseType::Gap ? 0 : phase.duration.value();
        const std::int64_t time = actualTime + remainingTime;
        // Overtime is worked outside the phases' working time.
        const std::int64_t work =
            total ? total->value() - std::min(total->value(), m_keptOvertime.first + m_keptOvertime.second) : 0;
        const std::int64_t atUnits = std::llround(double(time) * assignment->GetUnits() / 100.0);
        if (problem.isEmpty() && work > 0 && time > 0 &&
            std::llabs(atUnits - work) > std::max<std::int64_t>(60, elements)) {
            const double units = evenOutContour(assignment, work, actualTime, remainingTime);
            const auto done = std::int64_t(units * double(actualTime) / 100.0);
            fitWorkAtUnits(phases, units, done, work - done);
        }
    }
    m_engine->setAssignmentTimePhases(assignment->GetID(), toTimePhases(phases, assignment->GetID()));
    // The task starts where the file's work starts; a must start on or must finish on date the
    // file gives holds the task itself, links or not, and stays.
    const ITask *task = assignment->GetTask();
    const bool must = task && (task->GetConstraintType() == ETaskConstraintType::MustStartOn ||
                               task->GetConstraintType() == ETaskConstraintType::MustFinishOn);
    if (assignedTaskStart.isValid() && !must) {
        m_engine->editTaskConstraintType(assignment->GetTaskID(), ETaskConstraintType::StartNoEarlierThan);
        m_engine->editTaskConstraintDate(assignment->GetTaskID(), assignedTaskStart);
    }
}

}  // namespace IETool
