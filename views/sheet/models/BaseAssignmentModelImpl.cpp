#include "views/sheet/models/BaseAssignmentModelImpl.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/DurationParser.h"
#include "fields/DurationUnits.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/Currency.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString number(double value) { return QString::number(value, 'g', 6); }

QString inHours(const Duration &value) {
    return CBaseDurationParser(value, DurationType(EDurationType::Hour), true).toString();
}

QString autoUnit(const Duration &value) {
    return CBaseDurationParser(value, DurationType(EDurationType::None), true).toString();
}

// value x 100 / total in whole percent; empty below a total of 1.
QString percent(qint64 value, qint64 total) {
    return total < 1 ? QString() : QString::number(value * 100 / total, 10);
}

// A material quantity spread over the share part / (actual + remaining) of the assignment.
QString materialShare(const IAssignment *assignment, qint64 part) {
    const qint64 total = assignment->GetActualDuration().value() + assignment->GetRemainingDuration().value();
    if (total < 1)
        return {};
    return number(assignment->GetUnits() / 100.0 * double(part) / double(total));
}

bool takesMaterialLabel(e_ColumnType type) {
    return type == 0x0007 || type == 0x0008 || type == 0x000C || type == 0x001A || type == 0x100F || type == 0x1010;
}

}  // namespace

QString CBaseAssignmentModelImpl::getAssignmentFieldText(IAssignment *assignment, e_ColumnType type) const {
    if (!assignment)
        return {};
    QString text = fieldText(assignment, type);
    const IResource *resource = assignment->GetResource();
    if (!text.isEmpty() && resource && resource->GetType() == EResourceType::Material && takesMaterialLabel(type)) {
        const QString label = resource->GetMaterialLabel();
        if (!label.isEmpty())
            text += QLatin1Char(' ') + label;
    }
    return text;
}

QString CBaseAssignmentModelImpl::fieldText(IAssignment *assignment, e_ColumnType type) const {
    IResource *resource = assignment->GetResource();
    ITask *task = assignment->GetTask();
    const bool material = resource && resource->GetType() == EResourceType::Material;
    IDocument *document = getDocument();
    IConfig *config = document ? document->GetConfig() : nullptr;
    auto currency = [config](double value) { return FormatCurrencyValue(config, value); };
    const qint64 actual = assignment->GetActualWork().value(), remaining = assignment->GetRemainingWork().value();
    const qint64 actualOvertime = assignment->GetActualOvertimeWork().value();
    const qint64 remainingOvertime = assignment->GetRemainingOvertimeWork().value();
    switch (type) {
    case 0x0002: case 0x100A: case 0x1028: case 0x102A:
        return {};
    case 0x0003: case 0x000D: case 0x000E: case 0x000F: case 0x0013:
        return m_taskSideNames ? getTaskFieldText(type, task, QVariant()) : getResourceFieldText(resource, type);
    case 0x0004:
        return currency(assignment->GetCost() + assignment->GetOvertimeCost());
    case 0x0005:
        return currency(assignment->GetRemainingCost() + assignment->GetRemainingOvertimeCost());
    case 0x0006:
        return currency(assignment->GetActualCost() + assignment->GetActualOvertimeCost());
    case 0x0007:
        return material ? materialShare(assignment, assignment->GetActualDuration().value())
                        : inHours(assignment->GetActualWork());
    case 0x0008:
        return material ? materialShare(assignment, assignment->GetRemainingDuration().value())
                        : inHours(assignment->GetRemainingWork());
    case 0x0009:
        return currency(assignment->GetOvertimeCost());
    case 0x000A:
        return currency(assignment->GetActualOvertimeCost());
    case 0x000B:
        return currency(assignment->GetRemainingOvertimeCost());
    case 0x000C:
        return material ? number(assignment->GetUnits() / 100.0) : inHours(Duration(actual + remaining));
    case 0x0010:
        return assignment->GetNotes();
    case 0x0011:
        return autoUnit(assignment->GetRemainingDuration());
    case 0x0012:
        return autoUnit(assignment->GetActualDuration());
    case 0x0014:
        return inHours(assignment->GetRemainingOvertimeWork());
    case 0x0015:
        return inHours(assignment->GetActualOvertimeWork());
    case 0x0016:
    case 0x0017: {
        const QDateTime date = type == 0x0016 ? assignment->GetStart() : assignment->GetFinish();
        return date.isValid() ? date.toString(assignmentDateTimeFormat()) : QString();
    }
    case 0x0018:
        return autoUnit(assignment->GetDurationInRange(assignment->GetStart(), assignment->GetFinish()));
    case 0x0019:
        return inHours(assignment->GetTotalOvertimeWork());
    case 0x001A:
        return material ? number(assignment->GetUnits() / 100.0)
                        : inHours(Duration(actual + remaining + actualOvertime + remainingOvertime));
    case 0x001B:
        return inHours(assignment->GetOvertimeWork());
    case 0x1015:
        if (material)
            return percent(assignment->GetActualDuration().value(),
                           assignment->GetActualDuration().value() + assignment->GetRemainingDuration().value());
        return percent(actual, actual + remaining);
    case 0x1017:
        return material ? QString() : percent(actual, actual + remaining);
    case 0x2010: {
        if (!material)
            return getResourceFieldText(resource, type);
        // Whole working days of the task; a task shorter than a day counts as one day.
        const qint64 daySeconds = std::max(secondsPerWorkingDay(), 1);
        const qint64 days = std::max<qint64>(task ? task->GetDuration().value() / daySeconds : 0, 1);
        return number(assignment->GetUnits() / 100.0 / double(days)) + QLatin1Char('/') +
               QCoreApplication::translate("CBaseAssignmentModelImpl", "day");
    }
    default:
        break;
    }
    if ((type >= 0x2001 && type <= 0x200F) || type == 0x2011 || type == 0x2012)
        return percent(actual + actualOvertime, actual + remaining + actualOvertime + remainingOvertime);
    if (type & 0x1000)
        return getTaskFieldText(type, task, QVariant());
    if (type & 0x2000)
        return getResourceFieldText(resource, type);
    return {};
}

QVariant CBaseAssignmentModelImpl::getAssignmentFieldEditorData(e_ColumnType type, IAssignment *assignment) const {
    if (type != 0x001B || !assignment)
        return {};
    return inHours(assignment->GetOvertimeWork());
}

void CBaseAssignmentModelImpl::setAssignmentFieldData(const QVariant &value, IAssignment *assignment) {
    if (!assignment)
        return;
    const IResource *resource = assignment->GetResource();
    if (resource && resource->GetType() == EResourceType::Material)
        return;
    CBaseDurationParser parser(value.toString(), false, DurationType(EDurationType::Hour));
    parser.setEstimated(false);
    parser.checkValid();
    // The overtime takes over part of the assignment's work: the work stays as it is.
    IDocument *document = getDocument();
    if (IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr)
        engine->enterAssignmentOvertimeWork(assignment->GetID(), parser.getValue());
}
