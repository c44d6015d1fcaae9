#include "fields/TaskFieldEditing.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IScheduleEngine.h"
#include "fields/DurationParser.h"
#include "fields/EditorData.h"
#include "fields/EditorDataBuilders.h"
#include "fields/FieldServices.h"
#include "fields/IFieldEditDocument.h"
#include "fields/LinkedTaskDates.h"
#include "fields/ResourceAssignText.h"
#include "fields/TaskDependencyParser.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

const DurationType kValueHours(EDurationType::Hour);
const DurationType kDays(EDurationType::Day);

void warn(const char *text) {
    fieldServices()->showWarningMessage(QCoreApplication::translate("", text));
}

bool isEmptyValue(const QVariant &value) {
    return !value.isValid();
}

// A value whose text is empty: no value, or an empty text.
bool isBlank(const QVariant &value) {
    return !value.isValid() || value.toString().trimmed().isEmpty();
}

// A yes/no value: the key of combo data, a bool, or the texts "Yes"/"No" and "true"/"false".
std::optional<bool> flagOf(const QVariant &value) {
    if (holdsEditorData<CComboBoxEditorData>(value)) {
        const QVariant key = value.value<CComboBoxEditorData>().currentValue(1);
        return key.isValid() ? std::optional<bool>(key.toBool()) : std::nullopt;
    }
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ||
        text.compare(QCoreApplication::translate("", "Yes"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 ||
        text.compare(QCoreApplication::translate("", "No"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// A text that stands for no date: blank, or "NA" / "N/A" (how a missing date is written).
bool namesNoDate(const QVariant &value) {
    if (isBlank(value))
        return true;
    if (value.metaType() != QMetaType::fromType<QString>())
        return false;
    const QString text = value.toString().trimmed();
    return text.compare(QLatin1String("NA"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0;
}

// A date of the value as a wall-clock time with the UTC spec; invalid when it does not read.
QDateTime dateOf(const QVariant &value) {
    QDateTime date = value.toDateTime();
    if (!date.isValid() && value.metaType() == QMetaType::fromType<QString>())
        date = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
    if (!date.isValid())
        return {};
    return QDateTime(date.date(), date.time(), Qt::UTC);
}

// Reads a duration text; a warning and nothing when it does not read.
std::optional<CBaseDurationParser> durationOf(const QVariant &value, DurationType defaultUnit) {
    CBaseDurationParser parser(value.toString(), false, defaultUnit);
    if (!parser.isValid()) {
        warn(QT_TRANSLATE_NOOP("", "Invalid Duration"));
        return std::nullopt;
    }
    return parser;
}

using DurationSetter = void (ITask::*)(Duration);

void setDuration(ITask *task, IFieldEditDocument *document, const QVariant &value, DurationType unit,
                 const char *macroText, DurationSetter setter) {
    const auto parser = durationOf(value, unit);
    if (!parser)
        return;
    CUndoStackMacroGuard macro(document->GetUndoStack(), QCoreApplication::translate("", macroText));
    (task->*setter)(parser->getValue());
}

// An actual finish typed, as one undo step. The actual start the task shows (its start, once work
// is done; its scheduled start before any) is stored with it, so what the sheet shows is what the
// file holds; a finish before that start starts the task there too. A task with an actual
// finish is done and ends there: a finish after the task's is added as work, the working time after
// an earlier one is taken off its end (on its calendar: up to the last working time before it), and
// all its work up to it is done.
void setActualFinish(ITask *task, IFieldEditDocument *document, const QDateTime &date) {
    CUndoStackMacroGuard macro(document->GetUndoStack(),
                               QCoreApplication::translate("CScheduleEngine", "Edit Task Actual Finish Date"));
    const DBOID id = task->GetID();
    const auto *stored = dynamic_cast<const CTask *>(task);
    if (stored && !stored->GetRecordedActualStart().isValid() && date.isValid()) {
        QDateTime start = task->GetActualStart();
        if (!start.isValid())
            start = task->GetStart();
        task->SetActualStart(start.isValid() && !(date < start) ? start : date);
    }
    // The edits may have loaded the task afresh.
    IProject *project = document->GetProject();
    const auto fresh = [&] { return project && project->GetTask(id) ? project->GetTask(id) : task; };
    task = fresh();
    const QDateTime start = task->GetStart();
    const QDateTime finish = task->GetFinish();
    if (!task->IsSummary() && !task->IsMilestone() && start.isValid() && finish.isValid() && start < date) {
        if (finish < date)
            task->ResizeTask(finish, date, ETimePhaseType::RemainingWork);
        else if (date < finish)
            task->ResizeTask(date, finish, ETimePhaseType::Gap);
        task = fresh();
        task->ResizeTaskProgress(date);
        task = fresh();
    }
    // Written last: taking progress to a date records no actual finish of its own.
    task->SetActualFinish(date);
}

// Whether work on the task is done: its actual start then shows where that work began.
bool hasWorkDone(const ITask &task) { return task.GetPercentComplete() > 0 || task.GetPercentWorkComplete() > 0; }

// An actual start cleared. A task that has not started has done no work and has not finished:
// on a task with work done, its progress goes back to 0 % and its actual dates go with it, as
// one undo step (the engine clears the actual finish with the actual start). A summary task shows
// the actual start of its subtasks: it is cleared there.
void clearActualStart(ITask *task, IFieldEditDocument *document) {
    if (!hasWorkDone(*task)) {
        task->SetActualStart(QDateTime());
        return;
    }
    if (task->IsSummary()) {
        fieldServices()->showWarningMessage(
            QCoreApplication::translate("", "The actual start of the summary task \"%1\" is that of its subtasks: "
                                            "clear it on them.")
                .arg(task->GetName()));
        return;
    }
    CUndoStackMacroGuard macro(document->GetUndoStack(),
                               QCoreApplication::translate("CScheduleEngine", "Edit Task Actual Start Date"));
    const DBOID id = task->GetID();
    task->ResizeTaskProgress(task->GetStart());
    // The edit may have loaded the task afresh; an actual start typed before any work goes too.
    IProject *project = document->GetProject();
    if (ITask *fresh = project ? project->GetTask(id) : task)
        fresh->SetActualStart(QDateTime());
}

// An actual finish cleared. A task with all its work done finished where that work ends: the
// date stays, and the user is told how to take it back.
void clearActualFinish(ITask *task) {
    if (task->GetPercentComplete() >= 100) {
        fieldServices()->showWarningMessage(
            QCoreApplication::translate("", "Task \"%1\" is done: its actual finish is where its work ends. To clear "
                                            "it, lower its % Complete first.")
                .arg(task->GetName()));
        return;
    }
    task->SetActualFinish(QDateTime());
}

void setStartOrFinish(e_ColumnType field, ITask *task, IFieldEditDocument *document, const QVariant &value) {
    if (isEmptyValue(value))
        return;
    const QDateTime date = dateOf(value);
    if (!date.isValid()) {
        // A cleared date lets the task start as soon as possible; a text that is no date is refused.
        if (isBlank(value))
            task->SetConstraintType(ETaskConstraintType::AsSoonAsPossible);
        else
            warn(QT_TRANSLATE_NOOP("", "You have entered invalid date"));
        return;
    }
    const bool alt = fieldServices()->keyboardModifiers().testFlag(Qt::AltModifier);
    // With Alt a finish resizes the task's work, which its links leave it free to do.
    if (field == 22 || !alt)
        refuseDateOfLinkedTask(*task, field == 22 ? ELinkedTaskDate::Start : ELinkedTaskDate::Finish);
    const QDateTime finish = task->GetFinish();
    if (field == 22) {
        if (alt && date < finish) {
            IProject *project = document->GetProject();
            if (ICalendar *calendar = project ? project->GetProjectCalendar() : nullptr)
                task->SetDuration(calendar->workTimeBetween(date, finish), true);
        }
        task->SetStart(date);
    } else if (!alt) {
        task->SetFinish(date);
    } else if (date < finish) {
        task->ResizeTask(date, finish, ETimePhaseType::Gap);
    } else {
        task->ResizeTask(finish, date, ETimePhaseType::RemainingWork);
    }
}

void setPercentage(e_ColumnType field, ITask *task, const QVariant &value) {
    int percent = 0;
    if (!isEmptyValue(value)) {
        bool ok = false;
        percent = parsePercentText(value.toString(), &ok);
        if (!ok || percent > 100) {
            warn(QT_TRANSLATE_NOOP("", "You have entered invalid completion percentage"));
            return;
        }
    }
    if (field == 4117)
        task->SetPercentComplete(percent);
    else if (field == 4119)
        task->SetPercentWorkComplete(percent);
    else
        task->SetPhysicalPercentComplete(percent);
}

void setDependencies(e_ColumnType field, ITask *task, IFieldEditDocument *document, const QVariant &value) {
    static const QRegularExpression form(QStringLiteral("^(\\d+[;,])*(\\d+)*$"));
    const QString text = value.toString().trimmed();
    if (!text.isEmpty() && !form.match(text).hasMatch()) {
        warn(field == 4136 ? QT_TRANSLATE_NOOP("", "You have entered invalid predecessors data")
                           : QT_TRANSLATE_NOOP("", "You have entered invalid successors data"));
        return;
    }
    CTaskDependencyParser parser(document->GetProject(), task);
    if (field == 4136)
        parser.setPredecessors(text);
    else
        parser.setSuccessors(text);
}

QString resourceListText(const QVariant &value) {
    if (!holdsEditorData<CComboBoxEditorData>(value))
        return value.toString();
    const auto data = value.value<CComboBoxEditorData>();
    return data.currentIndex >= 0 ? data.currentValue(0).toString() : data.text;
}

void setFixedCost(ITask *task, const QVariant &value) {
    static const QRegularExpression form(QStringLiteral("^(\\d+)(\\.)?(\\d+)?$"));
    const QString text = value.toString();
    if (text.isEmpty()) {
        task->SetFixedCost(0.0);
        return;
    }
    bool ok = false;
    const double cost = form.match(text).hasMatch() ? QString(text).remove(QLatin1Char(' ')).toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(cost)) {
        warn(QT_TRANSLATE_NOOP("", "You have entered invalid fixed cost"));
        return;
    }
    task->SetFixedCost(cost);
}

void setPriority(ITask *task, const QVariant &value) {
    if (isBlank(value))
        return;
    bool ok = false;
    const int priority = value.toInt(&ok);
    if (!ok || priority < 0) {
        warn(QT_TRANSLATE_NOOP("", "You have entered invalid task priority"));
        return;
    }
    task->SetPriority(priority);
}

void setFlag(ITask *task, const QVariant &value, void (ITask::*setter)(bool)) {
    if (task->IsSummary())
        return;
    if (const auto flag = flagOf(value))
        (task->*setter)(*flag);
}

// Writes the field; false for a field this layer does not edit.
bool applyValue(e_ColumnType field, ITask *task, IFieldEditDocument *document, const QVariant &value) {
    switch (field) {
    case 3: task->SetName(value.toString()); break;
    case 7: setDuration(task, document, value, kValueHours, QT_TRANSLATE_NOOP("", "Edit Task Actual Work"), &ITask::SetActualWork); break;
    case 8: setDuration(task, document, value, kValueHours, QT_TRANSLATE_NOOP("", "Edit Task Remaining Work"), &ITask::SetRemainingWork); break;
    case 12: setDuration(task, document, value, kValueHours, QT_TRANSLATE_NOOP("", "Edit Task Regular Work"), &ITask::SetWork); break;
    case 27: setDuration(task, document, value, kValueHours, QT_TRANSLATE_NOOP("", "Edit Task overtime Work"), &ITask::SetPlannedOvertimeWork); break;
    case 13:
        task->SetHyperlink(value.toString());
        if (task->GetHyperlinkAddress().isEmpty())
            task->SetHyperlinkAddress(value.toString());
        break;
    case 14:
        task->SetHyperlinkAddress(value.toString());
        if (task->GetHyperlink().isEmpty())
            task->SetHyperlink(value.toString());
        break;
    case 15: task->SetHyperlinkSubAddress(value.toString()); break;
    case 16: task->SetNotes(value.toString()); break;
    case 17:
        if (!task->IsSummary())
            setDuration(task, document, value, kDays, QT_TRANSLATE_NOOP("", "Edit Task Remaining Duration"), &ITask::SetRemainingDuration);
        break;
    case 18:
        if (!task->IsSummary())
            setDuration(task, document, value, kDays, QT_TRANSLATE_NOOP("", "Edit Task Actual Duration"), &ITask::SetActualDuration);
        break;
    case 19:
        if (const auto key = choiceKeyOf(value, accrualItems()))
            task->SetFixedCostAccrual(fromStored<EAccrueAtType>(*key));
        break;
    case 22: case 23: setStartOrFinish(field, task, document, value); break;
    case 24: {
        if (isEmptyValue(value))
            break;
        if (const auto parser = durationOf(value, task->GetDurationFormat())) {
            CUndoStackMacroGuard macro(document->GetUndoStack(), QCoreApplication::translate("", "Edit Task Duration"));
            parser->applyTo(task);
        }
        break;
    }
    case 4098:
        if (const auto key = choiceKeyOf(value, constraintTypeItems()))
            task->SetConstraintType(fromStored<ETaskConstraintType>(*key));
        break;
    case 4099: {
        if (isBlank(value)) {
            task->SetConstraintDate(QDateTime());
            break;
        }
        const QDateTime date = dateOf(value);
        if (date.isValid())
            task->SetConstraintDate(date);
        else
            warn(QT_TRANSLATE_NOOP("", "You have entered invalid constraint date"));
        break;
    }
    case 4100: setPriority(task, value); break;
    case 4101: setFlag(task, value, &ITask::SetEstimated); break;
    case 4102: setFlag(task, value, &ITask::SetMilestone); break;
    case 4103: break;
    case 4104: setFlag(task, value, &ITask::SetRollup); break;
    case 4105: setFlag(task, value, &ITask::SetIgnoreResourceCalendar); break;
    case 4106: setFixedCost(task, value); break;
    case 4116: setDuration(task, document, value, kDays, QT_TRANSLATE_NOOP("", "Edit Task Total Duration"), &ITask::SetTotalDuration); break;
    case 4117: case 4119: case 4120: setPercentage(field, task, value); break;
    case 4136: case 4137: setDependencies(field, task, document, value); break;
    case 4138: assignResourcesFromText(task, resourceListText(value), document); break;
    case 4147: case 4148: {
        // A cleared cell (Delete, an empty text, or "NA" written for no date) clears the date.
        if (namesNoDate(value)) {
            if (field == 4147)
                clearActualStart(task, document);
            else
                clearActualFinish(task);
            break;
        }
        const QDateTime date = dateOf(value);
        // The date the cell shows typed again changes nothing.
        if (date.isValid() && date == (field == 4147 ? task->GetActualStart() : task->GetActualFinish()))
            break;
        // A task cannot finish its work before it started it: such a pair would end the task before
        // it began, and a document holding one is refused when it is opened again.
        const auto *stored = dynamic_cast<const CTask *>(task);
        const QDateTime recordedStart = stored ? stored->GetRecordedActualStart() : QDateTime();
        const QDateTime recordedFinish = stored ? stored->GetRecordedActualFinish() : QDateTime();
        if (!date.isValid())
            warn(QT_TRANSLATE_NOOP("", "You have entered invalid date"));
        else if (field == 4147 && recordedFinish.isValid() && recordedFinish < date)
            warn(QT_TRANSLATE_NOOP("", "The actual start cannot be after the actual finish."));
        else if (field == 4148 && recordedStart.isValid() && date < recordedStart)
            warn(QT_TRANSLATE_NOOP("", "The actual finish cannot be before the actual start."));
        // Without a typed actual start the task's work starts at its start, which is then its
        // actual start: a finish before it would show, and store, the pair reversed.
        else if (field == 4148 && !recordedStart.isValid() && task->GetStart().isValid() && date < task->GetStart())
            warn(QT_TRANSLATE_NOOP("", "The actual finish cannot be before the task's start; type its actual start "
                                       "first."));
        else if (field == 4147)
            task->SetActualStart(date);
        else
            setActualFinish(task, document, date);
        break;
    }
    default:
        return false;
    }
    return true;
}

}  // namespace

QString taskFieldValueRefusal(e_ColumnType field, const QVariant &value) {
    if (value.metaType() != QMetaType::fromType<QString>() || isBlank(value))
        return {};
    const QString text = value.toString().trimmed();
    const auto refused = [](const char *message) { return QCoreApplication::translate("", message); };
    switch (field) {
    case 7: case 8: case 12: case 17: case 18: case 24: case 27: case 4116:
        return CBaseDurationParser(value.toString(), false, kDays).isValid() ? QString()
                                                                             : refused(QT_TRANSLATE_NOOP("", "Invalid Duration"));
    case 22: case 23:
        return dateOf(value).isValid() ? QString() : refused(QT_TRANSLATE_NOOP("", "You have entered invalid date"));
    case 4147: case 4148:
        return namesNoDate(value) || dateOf(value).isValid() ? QString()
                                                             : refused(QT_TRANSLATE_NOOP("", "You have entered invalid date"));
    case 4099:
        return dateOf(value).isValid() ? QString()
                                       : refused(QT_TRANSLATE_NOOP("", "You have entered invalid constraint date"));
    case 4100: {
        bool ok = false;
        const int priority = text.toInt(&ok);
        return ok && priority >= 0 ? QString()
                                   : refused(QT_TRANSLATE_NOOP("", "You have entered invalid task priority"));
    }
    case 4106: {
        static const QRegularExpression form(QStringLiteral("^(\\d+)(\\.)?(\\d+)?$"));
        bool ok = false;
        const double cost = form.match(value.toString()).hasMatch() ? text.toDouble(&ok) : 0.0;
        return ok && std::isfinite(cost) ? QString()
                                         : refused(QT_TRANSLATE_NOOP("", "You have entered invalid fixed cost"));
    }
    case 4117: case 4119: case 4120: {
        bool ok = false;
        const int percent = parsePercentText(value.toString(), &ok);
        return ok && percent <= 100 ? QString()
                                    : refused(QT_TRANSLATE_NOOP("", "You have entered invalid completion percentage"));
    }
    case 4136: case 4137: {
        static const QRegularExpression form(QStringLiteral("^(\\d+[;,])*(\\d+)*$"));
        if (form.match(text).hasMatch())
            return {};
        return field == 4136 ? refused(QT_TRANSLATE_NOOP("", "You have entered invalid predecessors data"))
                             : refused(QT_TRANSLATE_NOOP("", "You have entered invalid successors data"));
    }
    case 4101: case 4102: case 4104: case 4105:
        return flagOf(value) ? QString() : choiceTextRefusal(text);
    case 19:
        return choiceKeyOf(value, accrualItems()) ? QString() : choiceTextRefusal(text);
    case 4098:
        return choiceKeyOf(value, constraintTypeItems()) ? QString() : choiceTextRefusal(text);
    default:
        return {};
    }
}

void setTaskFieldValue(e_ColumnType field, ITask *task, IFieldEditDocument *document, const QVariant &value) {
    if (!task || !document)
        return;
    // Refused like the setters refuse: a warning, nothing written, the rescheduling still asked for.
    if (const QString refusal = taskFieldValueRefusal(field, value); !refusal.isEmpty())
        fieldServices()->showWarningMessage(refusal);
    else if (!applyValue(field, task, document, value))
        return;
    if (field == 3 || field == 13 || field == 14 || field == 15)
        return;
    if (IScheduleEngine *engine = document->GetScheduleEngine())
        engine->markProjectModified(true);
}
