/*
 * Produces the cell text of a resource field. resourceFieldText first rules out missing inputs and
 * sends project values to projectValueText; the remaining fields go through the switch in
 * fieldText, which reads the resource and formats through the small helpers before it. Fields that
 * apply only to work resources come out empty for a material. Most cell editors open on these
 * texts too, so a changed format also changes what the user edits.
 */
#include "fields/ResourceFieldAccess.h"

#include "commands/ResourceRateNow.h"
#include "commands/ShownRate.h"
#include "engine/TimePhase.h"
#include "fields/DocumentLinkText.h"
#include "fields/DurationParser.h"
#include "fields/IFieldDocument.h"
#include "fields/TaskFieldText.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "storage/Currency.h"

#include <QCoreApplication>

namespace {

// A rate with the unit it reads as kept in.
QString rateText(IConfig *config, double value, int period) {
    // Value and period must come from the same ShownRate, or the number would stand beside the
    // wrong unit. typedRate in the editing code asks shownRate the same question to convert back.
    const ShownRate shown = shownRate(config, value, period);
    return FormatRateValue(config, shown.value, false, shown.period);
}

const DurationType kHours(EDurationType::Hour);
const DurationType kAutomatic(EDurationType::None);

bool isMaterialResource(const IResource *resource) {
    return resource->GetType() == EResourceType::Material;
}

QString durationText(Duration value, DurationType unit) {
    return CBaseDurationParser(value, unit, true).toString();
}

QString workText(const IResource *resource, Duration value) {
    // For a material the work value holds the quantity times 100, so 250 reads '2.5'. This undoes
    // the factor applied when the resource is assigned.
    if (isMaterialResource(resource))
        return QString::number(double(value.value()) / 100.0, 'g');
    return durationText(value, kHours);
}

QString percentText(double value) {
    // The 'g' form drops trailing zeros and keeps six significant digits: 50.0 reads '50 %' and
    // 12.5 reads '12.5 %'.
    return QStringLiteral("%1 %").arg(QString::number(value, 'g'));
}

// The smallest whole percentage not below completed / total over the non-overtime time phases.
QString workCompletedText(const IResource *resource) {
    qint64 completed = 0, total = 0;
    for (const IAssignment *assignment : resource->GetAssignments()) {
        if (!assignment)
            continue;
        for (const TimePhasePtr &phase : assignment->GetTimePhases()) {
            // Overtime is left out of both sums, so the percentage compares regular work with
            // regular work.
            if (!phase || phase->overtime)
                continue;
            total += phase->duration.value();
            // Each phase counts towards the total, but only actual work counts as completed.
            if (phase->isOfType(ETimePhaseType::ActualWork))
                completed += phase->duration.value();
        }
    }
    // Without regular work there is no percentage to give; returning here also prevents a division
    // by zero below.
    if (total <= 0)
        return {};
    // Multiplying before the integer division keeps the precision. 1 of 3 gives 33 with remainder
    // 100 - 99 = 1, so it reads 34; 1 of 1000 reads 1 rather than 0, and 999 of 1000 already reads
    // 100.
    const qint64 scaled = 100 * completed;
    const qint64 percent = scaled / total + (scaled % total > 0 ? 1 : 0);
    return QString::number(percent);
}

QString baseCalendarText(const IResource *resource, IFieldDocument *document) {
    const ICalendar *calendar = resource->GetCalendar();
    if (!calendar)
        return {};
    // A resource may use a base calendar directly, and then that calendar's own name is shown.
    // Otherwise the name comes from the base it refers to, as baseCalendarData does when it
    // selects the current item.
    if (calendar->isBaseCalendar())
        return calendar->GetName();
    IProject *project = document->GetProject();
    // Without a project, or with an id the project does not resolve, the text is empty.
    const ICalendar *base = project ? project->GetCalendar(calendar->baseCalendarID()) : nullptr;
    return base ? base->GetName() : QString();
}

QString linkText(const QString &text) {
    // An empty link stays empty and is not passed on for formatting.
    return text.isEmpty() ? text : displayDocumentLink(text);
}

// Relies on resourceFieldText having ruled out a null resource, document and configuration; the
// cases below use them without testing.
QString fieldText(e_ColumnType field, IResource *resource, IFieldDocument *document, IConfig *config) {
    const bool material = isMaterialResource(resource);
    switch (field) {
    case 1: return QString::number(resource->GetNumber());
    case 3: return resource->GetName();
    case 4: return FormatCurrencyValue(config, resource->GetTotalCost());
    case 5: return FormatCurrencyValue(config, resource->GetRemainingCost());
    case 6: return FormatCurrencyValue(config, resource->GetActualCost());
    case 7: return workText(resource, resource->GetActualWork());
    case 8: return workText(resource, resource->GetRemainingRegularWork());
    case 9: return material ? QString() : FormatCurrencyValue(config, resource->GetOvertimeCost());
    case 10: return material ? QString() : FormatCurrencyValue(config, resource->GetActualOvertimeCost());
    case 11: return material ? QString() : FormatCurrencyValue(config, resource->GetRemainingOvertimeCost());
    case 12: return workText(resource, resource->GetRegularWork());
    case 13: return linkText(resource->GetHyperlink());
    case 14: return linkText(resource->GetHyperlinkAddress());
    case 15: return linkText(resource->GetHyperlinkSubAddress());
    case 16: return resource->GetNotes();
    case 19:
        // Any value other than Start and End reads as 'Prorated', so an accrual type added later
        // would need its own case.
        switch (resource->GetAccrueAt()) {
        case EAccrueAtType::Start: return QCoreApplication::translate("", "Start");
        case EAccrueAtType::End: return QCoreApplication::translate("", "End");
        default: return QCoreApplication::translate("", "Prorated");
        }
    case 20: return material ? QString() : durationText(resource->GetRemainingOvertimeWork(), kAutomatic);
    case 21: return material ? QString() : durationText(resource->GetActualOvertimeWork(), kAutomatic);
    case 25: return material ? QString() : durationText(resource->GetOvertimeWork(), kHours);
    case 26: return workText(resource, resource->GetWork());
    // The planned overtime: the sum of the assignments' planned overtime work.
    case 27: return material ? QString() : durationText(resource->GetAssignedOvertimeWork(), kHours);
    case 8193:
        // Any type other than Material reads as 'Work', which matches how isWork treats it in the
        // editing code.
        return material ? QCoreApplication::translate("", "Material") : QCoreApplication::translate("", "Work");
    case 8194: return material ? QString() : workCompletedText(resource);
    case 8195: return material ? QString() : baseCalendarText(resource, document);
    case 8196: return resource->GetInitials();
    case 8197: return resource->GetMaterialLabel();
    case 8198: return linkText(resource->GetEmail());
    case 8199: return resource->GetDepartment();
    case 8200: return resource->GetRole();
    case 8201: return resource->GetJobTitle();
    case 8202: return resource->GetGroup();
    case 8203: return resource->GetCode();
    case 8204: return material ? QString() : percentText(resource->GetMaxUnits());
    // A material's standard rate is its price per unit of material.
    case 8205:
        if (material)
            return FormatRateValue(config, resource->GetStandardRate(), true);
        // The period is the one resourceRatePeriodNow gives, also used when a typed rate is
        // written back. The two must stay the same, or a rate retyped unchanged would be stored as
        // a different one.
        return rateText(config, resource->GetStandardRate(), resourceRatePeriodNow(*resource));
    case 8206:
        return material ? QString() : rateText(config, resource->GetOvertimeRate(), resourceRatePeriodNow(*resource));
    case 8207: return FormatCurrencyValue(config, resource->GetCostPerUse());
    case 8208: return material ? QString() : percentText(resource->GetPeakUnits());
    case 8209: {
        // A resource need not have a default rate group; without one the cell is empty.
        const IRateGroup *group = resource->GetDefaultRateGroup();
        return group ? group->GetName() : QString();
    }
    default: return {};
    }
}

}  // namespace

QString resourceFieldText(e_ColumnType field, IResource *resource, IFieldDocument *document) {
    if (field == 0 || !resource || !document)
        return {};
    // Costs and rates need the configuration for their format, and its absence empties every
    // field, even a plain name.
    IConfig *config = document->GetConfig();
    if (!config)
        return {};
    // Decided before the resource's own fields. The resource plays no part in the text, yet a null
    // one has already given an empty result above.
    if (isProjectValueField(field)) {
        // The invalid option leaves the date format to the configuration, and the final false asks
        // for the display form rather than the raw one.
        const QVariant none;
        return projectValueText(field, document, false, &none, false);
    }
    return fieldText(field, resource, document, config);
}
