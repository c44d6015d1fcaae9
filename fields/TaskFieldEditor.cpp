/*
 * Recalculates the third of start, finish and duration whenever a form reports a change to one of
 * them, and announces the result by signal. The slots share m_start and m_durationText, so the
 * values a slot needs must be stored before it emits, because a connected widget may report back
 * at once. setTask has to run first to fill both, and it also decides which calendar is asked. The
 * round of signals ends when a reported finish measures to the duration already held. The task
 * itself is touched in applyTo alone.
 */
#include "fields/TaskFieldEditor.h"

#include "fields/DurationParser.h"
#include "fields/IFieldDocument.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/IConfig.h"

#include <QDate>
#include <QDebug>

#include <algorithm>
#include <exception>

namespace {

// Unit for a number typed without one: it counts as days.
const DurationType kDay(EDurationType::Day);
const DurationType kEditorAutomatic(EDurationType::None);

// A typed or stored duration text, read as the form reads it.
CBaseDurationParser readDuration(const QString &text) { return CBaseDurationParser(text, false, kDay); }

QString automaticText(Duration value) { return CBaseDurationParser(value, kEditorAutomatic, false).toString(); }

// Runs a slot's work; a calendar that cannot answer leaves everything as it was.
template <class Work>
void guarded(const char *slot, Work &&work) {
    try {
        // Signals emitted inside the work run directly connected slots here too, so a
        // std::exception from one of those is also logged and stopped. Other exception types pass
        // through.
        work();
    } catch (const std::exception &error) {
        qWarning() << "CTaskFieldEditor::" << slot << ":" << error.what();
    }
}

}  // namespace

CTaskFieldEditor::CTaskFieldEditor(IFieldDocument *document, QObject *parent) : QObject(parent), m_document(document) {
    // Lets the signal's argument travel through queued connections and QVariant by its registered
    // name.
    qRegisterMetaType<TaskConstraintType>("TaskConstraintType");
}

ICalendar *CTaskFieldEditor::calendar() const {
    const IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return nullptr;
    return m_task ? m_task->GetCalendar() : project->GetProjectCalendar();
}

void CTaskFieldEditor::setTask(ITask *task) {
    m_startChanged = false;
    // Set before anything asks calendar(), which picks the project calendar when this is null.
    m_task = task;
    if (task) {
        m_start = task->GetStart();
        m_durationText = automaticText(task->GetDuration());
        return;
    }
    const QDate today = QDate::currentDate();
    // Midnight is the fallback start, kept when there is no calendar or when it throws. Times
    // carry the UTC spec so that no daylight saving shift applies to them.
    m_start = QDateTime(today, QTime(0, 0), Qt::UTC);
    guarded("setTask", [&] {
        if (const ICalendar *cal = calendar()) {
            const QTime startOfWork = cal->startOfWorkTime(today);
            // On a day off the next working moment stands in for today's start of work.
            m_start = startOfWork.isValid() ? QDateTime(today, startOfWork, Qt::UTC)
                                            : cal->nearestFutureWorktime(m_start);
        }
    });
    qlonglong hoursPerDay = 8;
    if (IConfig *config = m_document ? m_document->GetConfig() : nullptr)
        hoursPerDay = config->GetProperty(QStringLiteral("@hours_per_day"), 8).toLongLong();
    // Durations count seconds: 8 hours give 28800. A setting of zero, below zero or not a number
    // is raised to one hour, so a new task never starts with an empty day.
    m_durationText = automaticText(Duration(std::max<qlonglong>(1, hoursPerDay) * 3600));
}

void CTaskFieldEditor::StartDateChanged(QDateTime start) {
    const ICalendar *cal = calendar();
    if (!cal)
        return;
    if (start == (m_task ? m_task->GetStart() : m_start)) {
        m_startChanged = false;
        return;
    }
    // Stays zero when a new task's duration text does not read, so the finish is then worked out
    // from the start alone.
    Duration duration(0);
    if (m_task) {
        duration = m_task->GetDuration();
    } else {
        const CBaseDurationParser typed = readDuration(m_durationText);
        if (typed.isValid())
            duration = typed.getValue();
    }
    // Stored before the signals go out, since the finish widget may answer at once through
    // FinishDateChanged, which measures from m_start.
    m_start = start;
    m_startChanged = true;
    guarded("StartDateChanged", [&] {
        const QDateTime finish = cal->addWorkTimeSpan(start, duration, false);
        emit FinishDateIsChanged(finish);
        emit ConstraintTypeIsChanged(TaskConstraintType(ETaskConstraintType::StartNoEarlierThan));
    });
}

void CTaskFieldEditor::DurationChanged(QString text) {
    const ICalendar *cal = calendar();
    if (!cal)
        return;
    const CBaseDurationParser typed = readDuration(text);
    if (!typed.isValid())
        return;
    // The typed text is not stored here. m_durationText follows when the finish widget reports the
    // new date to FinishDateChanged.
    guarded("DurationChanged", [&] { emit FinishDateIsChanged(cal->addWorkTimeSpan(m_start, typed.getValue(), false)); });
}

void CTaskFieldEditor::FinishDateChanged(QDateTime finish) {
    const ICalendar *cal = calendar();
    if (!cal)
        return;
    if (m_task && finish == m_task->GetFinish())
        return;
    // A finish before the start is pulled up to the start, and the duration is left to the
    // widget's next report.
    if (finish < m_start) {
        emit FinishDateIsChanged(m_start);
        return;
    }
    guarded("FinishDateChanged", [&] {
        const Duration duration = cal->workTimeBetween(m_start, finish);
        const CBaseDurationParser current = readDuration(m_durationText);
        // An equal duration ends the exchange of signals between the widgets, so this test must
        // stay ahead of the emit.
        if (!current.isValid() || current.getValue() == duration)
            return;
        m_durationText = automaticText(duration);
        emit DurationIsChanged(m_durationText);
    });
}

void CTaskFieldEditor::applyTo(ITask *task) const {
    if (!task)
        return;
    if (!task->IsSummary()) {
        const CBaseDurationParser typed = readDuration(m_durationText);
        // Leaves before the start is written too, so an unreadable duration never results in a
        // half-applied edit.
        if (!typed.isValid())
            return;
        typed.applyTo(task);
    }
    if (m_startChanged)
        task->SetStart(m_start);
}
