/*
 * Turns one field of a task into display or raw text. taskFieldText picks the model getter by
 * field number and hands the value to a helper for its kind: cost, number, duration, date, stored
 * code or link. The helpers read option without a null check, so calls have to come through
 * taskFieldText, which puts an invalid QVariant in place of a null pointer. Numbers without a case
 * of their own are passed to projectValueText if they name a project value, and otherwise give an
 * empty text.
 */
#include "fields/TaskFieldText.h"

#include "fields/DocumentLinkText.h"
#include "fields/DurationParser.h"
#include "fields/IFieldDocument.h"
#include "fields/ResourceNamesText.h"
#include "fields/ShownConstraint.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/Currency.h"
#include "storage/IConfig.h"

#include <QCoreApplication>
#include <QDateTime>

#include <set>
#include <stdexcept>

namespace {

// Display units of the duration form.
const DurationType kTextHours(EDurationType::Hour);
// Leaves the choice of unit to the parser instead of fixing one.
const DurationType kTextAutomatic(EDurationType::None);

// The type is checked first because option may also hold a date format, and QVariant would convert
// a text such as "dd.MM.yyyy" to true.
bool optionIsTrue(const QVariant *option) {
    return option->typeId() == QMetaType::Bool && option->toBool();
}

// Zero becomes an empty text only when the option is a bool true; otherwise it is written as "0".
QString numberText(qint64 value, const QVariant *option) {
    return value == 0 && optionIsTrue(option) ? QString() : QString::number(value);
}

QString yesNoText(bool value) {
    return value ? QCoreApplication::translate("", "Yes") : QCoreApplication::translate("", "No");
}

using CostGetter = double (*)(ITask *);

// Adds the task's own value to those of all its descendants: a summary with 10 of its own and two
// plain children with 20 and 30 gives 60. Children are asked for on summary tasks only, and null
// entries are skipped.
double subtreeSum(ITask *task, CostGetter getter) {
    double sum = getter(task);
    if (task->IsSummary())
        for (ITask *child : task->GetChildren())
            if (child)
                sum += subtreeSum(child, getter);
    return sum;
}

// The cost form: with an option that is true the sum over the task and its subtree.
QString costText(ITask *task, CostGetter getter, IFieldDocument *document, bool hideUnset, const QVariant *option,
                 bool raw) {
    // Both number formats need the configuration, so without one even the raw form is empty.
    IConfig *config = document ? document->GetConfig() : nullptr;
    if (!config)
        return {};
    const double value = optionIsTrue(option) ? subtreeSum(task, getter) : getter(task);
    // Tested after the summing, so a summary with no cost of its own still shows a total when its
    // children have costs. The test comes before the raw branch and holds for both forms.
    if (hideUnset && value == 0.0)
        return {};
    return raw ? FormatNumber(config, value) : FormatCurrencyValue(config, value);
}

// Uses the caller's variables task, document, hideUnset, option and raw by name, so it works only
// where all five are in scope. The lambda captures nothing, which lets it convert to the plain
// function pointer CostGetter.
#define COST(getter) costText(task, [](ITask *t) { return double(t->getter()); }, document, hideUnset, option, raw)

// A negative value counts as unset: with hideUnset, -1 gives an empty text in raw form as well,
// while 0 is still written. The raw form is the bare count of seconds, so two hours read "7200"
// whatever the unit.
QString durationText(ITask *task, Duration value, DurationType unit, bool hideUnset, bool raw) {
    if (hideUnset && value.value() < 0)
        return {};
    if (raw)
        return QString::number(value.value());
    CBaseDurationParser parser(value, unit, true);
    // The flag belongs to the task, not to the value, so it has to be handed over before the text
    // is built. It is set for work and slack values too, as they share this helper.
    parser.setEstimated(task->IsEstimated());
    return parser.toString();
}

// A date in the format the option gives; without one, in the document's date format (the one
// the Options set, so that every view writes a date alike); Qt's text form without either.
QString dateText(const QDateTime &date, IFieldDocument *document, const QVariant *option, bool raw) {
    if (!date.isValid())
        return {};
    // A format given with the call wins over the document's setting. Raw dates skip both and end
    // in Qt's text form below.
    if (!raw && option->typeId() == QMetaType::QString)
        return date.toString(option->toString());
    if (IConfig *config = !raw && document ? document->GetConfig() : nullptr) {
        // An empty setting is the default, as in the sheets.
        const QString format = config->GetProperty(QStringLiteral("date_time_format"), QString()).toString();
        // With the default format, 5 March 2024 at 9:07:03 reads "05.03.2024 9:07:03": day and
        // month are padded, the hour is not.
        return date.toString(format.isEmpty() ? QStringLiteral("dd.MM.yyyy h:mm:ss") : format);
    }
    return date.toString(Qt::TextDate);
}

// Stored codes start at 1 and the table at 0, so code 3 picks "Prorated" at index 2. A code
// outside 1 to 3 gives an empty text, while the raw form writes it as it is.
QString accrualText(EAccrueAtType accrual, bool raw) {
    const int code = toStored(accrual);
    if (raw)
        return QString::number(code);
    // The entries are only marked for translation here and translated on each call, so the static
    // table does not fix the language at first use.
    static const char *const texts[] = {QT_TRANSLATE_NOOP("", "Start"), QT_TRANSLATE_NOOP("", "End"),
                                        QT_TRANSLATE_NOOP("", "Prorated")};
    return code >= 1 && code <= 3 ? QCoreApplication::translate("", texts[code - 1]) : QString();
}

// Works like accrualText with eight codes: 3 picks index 2, "Start no earlier than". The order of
// the table must follow the stored codes, and a new entry needs the upper bound below raised with
// it.
QString constraintText(ETaskConstraintType constraint, bool raw) {
    const int code = toStored(constraint);
    if (raw)
        return QString::number(code);
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("", "As Late As Possible"),   QT_TRANSLATE_NOOP("", "As Soon As Possible"),
        QT_TRANSLATE_NOOP("", "Start no earlier than"), QT_TRANSLATE_NOOP("", "Start no later than"),
        QT_TRANSLATE_NOOP("", "Finish no earlier than"), QT_TRANSLATE_NOOP("", "Finish no later than"),
        QT_TRANSLATE_NOOP("", "Must start on"),          QT_TRANSLATE_NOOP("", "Must finish on")};
    return code >= 1 && code <= 8 ? QCoreApplication::translate("", texts[code - 1]) : QString();
}

IProject *projectOf(IFieldDocument *document) { return document ? document->GetProject() : nullptr; }

// The task a link names, or null when the project does not know it.
ITask *linkedTask(IProject *project, const DBOID &id) {
    try {
        // An unknown id is reported by a std::logic_error or a type derived from it. Other
        // exceptions are left to the caller.
        return project->GetTask(id);
    } catch (const std::logic_error &) {
        return nullptr;
    }
}

// "3;5;12": the numbers of the tasks at the other end of the links, ascending, each once.
QString taskNumbersText(const QList<TaskLink *> &links, bool predecessors, IFieldDocument *document) {
    IProject *project = projectOf(document);
    if (!project)
        return {};
    // The set does both the sorting and the removal of duplicates: links to tasks 12, 3, 5 and 3
    // come out as "3;5;12". It holds numbers, not texts, so 5 sorts before 12.
    std::set<int> numbers;
    for (const TaskLink *link : links)
        if (link)
            if (ITask *other = linkedTask(project, predecessors ? link->PredecessorID : link->SuccessorID))
                numbers.insert(other->GetNumber());
    QString text;
    for (int number : numbers) {
        text += QString::number(number);
        text += QLatin1Char(';');
    }
    // Takes off the last separator; on an empty text it does nothing.
    text.chop(1);
    return text;
}

enum class LinkPart { Number, Name, Type, Lag };

// Describes the first link of the list only, whatever number of links follow. A project is
// required for every part, including type and lag, which do not look up a task.
QString firstLinkText(const QList<TaskLink *> &links, bool predecessors, LinkPart part, IFieldDocument *document,
                      bool hideUnset, bool raw) {
    IProject *project = projectOf(document);
    if (!project || links.isEmpty() || !links.first())
        return {};
    const TaskLink &link = *links.first();
    switch (part) {
    case LinkPart::Number:
    case LinkPart::Name: {
        const ITask *other = linkedTask(project, predecessors ? link.PredecessorID : link.SuccessorID);
        if (!other)
            return {};
        // Number and name ignore hideUnset and raw; they are empty only when the linked task is
        // not found.
        return part == LinkPart::Number ? QString::number(other->GetNumber()) : other->GetName();
    }
    case LinkPart::Type:
        return raw ? QString::number(link.LinkType) : linkTypeName(static_cast<unsigned int>(link.LinkType));
    case LinkPart::Lag:
        // A negative lag is suppressed in both forms, while a lag of zero is still written.
        if (hideUnset && link.Lag < 0)
            return {};
        if (raw)
            return QString::number(link.Lag);
        return CBaseDurationParser(Duration(link.Lag), kTextAutomatic, true).toString();
    }
    return {};
}

}  // namespace

// Field numbers are fixed identifiers, so a case must keep its number. Each helper takes just the
// switches that matter to it: a name or a yes/no text, for example, comes out the same with raw
// set.
QString taskFieldText(e_ColumnType field, ITask *task, IFieldDocument *document, bool hideUnset,
                      const QVariant *option, bool raw) {
    // A null task ends the call even for project values, which need no task; those can be had
    // without one by calling projectValueText directly.
    if (field == 0 || !task)
        return {};
    // Declared at function level because option may point to it until the last helper has
    // returned.
    const QVariant none;
    if (!option)
        option = &none;
    switch (field) {
    case 1: return numberText(task->GetNumber(), option);
    case 3: return task->GetName();
    case 4: return COST(GetCost);
    case 5: return COST(GetRemainingCost);
    case 6: return COST(GetActualCost);
    // Work is shown in hours, while most plain durations and slacks below leave the unit to the
    // parser.
    case 7: return durationText(task, task->GetActualWork(), kTextHours, hideUnset, raw);
    case 8: return durationText(task, task->GetRemainingWork(), kTextHours, hideUnset, raw);
    case 9: return COST(GetOvertimeCost);
    case 10: return COST(GetActualOvertimeCost);
    case 11: return COST(GetRemainingOvertimeCost);
    case 12: return durationText(task, task->GetRegularWork(), kTextHours, hideUnset, raw);
    case 13: return displayDocumentLink(task->GetHyperlink());
    case 14: return displayDocumentLink(task->GetHyperlinkAddress());
    case 15: return displayDocumentLink(task->GetHyperlinkSubAddress());
    case 16: return task->GetNotes();
    case 17: return durationText(task, task->GetRemainingDuration(), kTextAutomatic, hideUnset, raw);
    case 18: return durationText(task, task->GetActualDuration(), kTextAutomatic, hideUnset, raw);
    case 19: return accrualText(task->GetFixedCostAccrual(), raw);
    case 22: return dateText(task->GetStart(), document, option, raw);
    case 23: return dateText(task->GetFinish(), document, option, raw);
    // The task's own duration is the one value shown in the unit stored with the task.
    case 24: return durationText(task, task->GetDuration(), task->GetDurationFormat(), hideUnset, raw);
    case 25: return durationText(task, task->GetOvertimeWork(), kTextHours, hideUnset, raw);
    case 26: return durationText(task, task->GetWork(), kTextHours, hideUnset, raw);
    case 27: return durationText(task, task->GetPlannedOvertimeWork(), kTextHours, hideUnset, raw);
    case 4097: return yesNoText(task->IsEffortDriven());
    // The raw form gives the constraint as stored, the display form the one shownConstraintType
    // derives from the task. The date in the next case is split the same way, so the two fields
    // should be read with the same raw setting.
    case 4098: return constraintText(raw ? task->GetConstraintType() : shownConstraintType(*task), raw);
    case 4099:
        return dateText(raw ? task->GetConstraintDate()
                            : shownConstraintDate(task->GetConstraintType(), task->GetConstraintDate(), task->GetCalendar()),
                        document, option, raw);
    // Unlike the other numbers, priority takes no option, so a zero is always written.
    case 4100: return QString::number(task->GetPriority());
    case 4101: return yesNoText(task->IsEstimated());
    case 4102: return yesNoText(task->IsMilestone());
    case 4103: {
        const ITask *parent = task->GetParent();
        // A task without a parent gives an empty text, not a zero.
        return parent ? QString::number(parent->GetNumber()) : QString();
    }
    case 4104: return yesNoText(task->IsRollup());
    case 4105: return yesNoText(task->IsIgnoreResourceCalendar());
    case 4106: return COST(GetFixedCost);
    case 4107: return dateText(task->GetBaselineStart(), document, option, raw);
    case 4108: return dateText(task->GetBaselineFinish(), document, option, raw);
    // A variance is negative where the plan is ahead of its baseline: shown whatever its sign once
    // there is a baseline.
    case 4109:
        if (hideUnset && !task->GetBaselineStart().isValid())
            return {};
        // False is passed in place of hideUnset because durationText would otherwise drop every
        // negative variance, such as a start one hour early at -3600. Whether a baseline exists
        // has already been settled above.
        return durationText(task, task->GetStartVariance(), kTextAutomatic, false, raw);
    case 4110:
        if (hideUnset && !task->GetBaselineFinish().isValid())
            return {};
        return durationText(task, task->GetFinishVariance(), kTextAutomatic, false, raw);
    case 4111: return durationText(task, task->GetBaselineWork(), kTextAutomatic, hideUnset, raw);
    case 4112:
        // Baseline work has no date to test, so a negative value marks it as missing. Zero counts
        // as a real baseline, and its variance is shown.
        if (hideUnset && task->GetBaselineWork().value() < 0)
            return {};
        return durationText(task, task->GetWorkVariance(), kTextAutomatic, false, raw);
    case 4113:
    case 4114:
        // One test serves both fields, since a variance means nothing without a baseline cost.
        // Past it, COST still gets hideUnset, so a variance of exactly zero is hidden while a
        // negative one is shown.
        if (hideUnset && task->GetBaselineCost() < 0.0)
            return {};
        return field == 4113 ? COST(GetBaselineCost) : COST(GetCostVariance);
    case 4115: return durationText(task, task->GetMaxAssignmentDuration(), kTextAutomatic, hideUnset, raw);
    case 4116: return durationText(task, task->GetTotalDuration(), kTextAutomatic, hideUnset, raw);
    // Percentages are written as bare whole numbers without a sign, and a zero is left out when
    // the option is true.
    case 4117: return numberText(task->GetPercentComplete(), option);
    case 4118: return numberText(task->GetTotalLoad(), option);
    case 4119: return numberText(task->GetPercentWorkComplete(), option);
    case 4120: return numberText(task->GetPhysicalPercentComplete(), option);
    case 4121: return yesNoText(task->IsUnassigned());
    case 4122: return yesNoText(task->HasSingleAssignment());
    case 4123: return COST(GetActualCostWithChildren);
    case 4124: return COST(GetRemainingCostWithChildren);
    case 4125: return COST(GetCostWithChildren);
    case 4126: return dateText(task->GetEarlyStart(), document, option, raw);
    case 4127: return dateText(task->GetEarlyFinish(), document, option, raw);
    case 4128: return dateText(task->GetLateStart(), document, option, raw);
    case 4129: return dateText(task->GetLateFinish(), document, option, raw);
    case 4130: return durationText(task, task->GetStartSlack(), kTextAutomatic, hideUnset, raw);
    case 4131: return durationText(task, task->GetFinishSlack(), kTextAutomatic, hideUnset, raw);
    case 4132: return durationText(task, task->GetFreeSlack(), kTextAutomatic, hideUnset, raw);
    case 4133: return durationText(task, task->GetTotalSlack(), kTextAutomatic, hideUnset, raw);
    case 4134: return yesNoText(task->IsCritical());
    case 4135: return dateText(task->GetProgressDate(), document, option, raw);
    // The list and the flag go together: true with the predecessors, false with the successors,
    // here and in the first-link fields below.
    case 4136: return taskNumbersText(task->GetPredecessors(), true, document);
    case 4137: return taskNumbersText(task->GetSuccessors(), false, document);
    case 4138: return resourceNamesText(task, true);
    case 4139: return firstLinkText(task->GetPredecessors(), true, LinkPart::Number, document, hideUnset, raw);
    case 4140: return firstLinkText(task->GetPredecessors(), true, LinkPart::Name, document, hideUnset, raw);
    case 4141: return firstLinkText(task->GetPredecessors(), true, LinkPart::Type, document, hideUnset, raw);
    case 4142: return firstLinkText(task->GetPredecessors(), true, LinkPart::Lag, document, hideUnset, raw);
    case 4143: return firstLinkText(task->GetSuccessors(), false, LinkPart::Number, document, hideUnset, raw);
    case 4144: return firstLinkText(task->GetSuccessors(), false, LinkPart::Name, document, hideUnset, raw);
    case 4145: return firstLinkText(task->GetSuccessors(), false, LinkPart::Type, document, hideUnset, raw);
    case 4146: return firstLinkText(task->GetSuccessors(), false, LinkPart::Lag, document, hideUnset, raw);
    case 4147: return dateText(task->GetActualStart(), document, option, raw);
    case 4148: return dateText(task->GetActualFinish(), document, option, raw);
    default:
        break;
    }
    // Reached by numbers that have no case above; gaps such as 2, 20 and 21 come this way as well.
    if (isProjectValueField(field))
        return projectValueText(field, document, hideUnset, option, raw);
    return {};
}
