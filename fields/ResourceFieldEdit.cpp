/*
 * Decides which resource fields can be edited, prepares the data a cell editor opens on and writes
 * the result back. resourceFieldData asks canEditResourceField first, then picks an editor by
 * field. setResourceFieldValue passes the value through resourceFieldValueRefusal before any
 * setter runs, so a refused text ends in a warning with the resource unchanged. Both sides build
 * choices from the same item lists and work with rates in the unit shown, so a change to one side
 * usually needs the same change on the other.
 */
#include "fields/ResourceFieldAccess.h"

#include "commands/ResourceRateNow.h"
#include "commands/ShownRate.h"

#include "fields/ComboBoxEditorDataBuilders.h"
#include "fields/EditorData.h"
#include "fields/EditorDataBuilders.h"
#include "fields/FieldServices.h"
#include "fields/IFieldEditDocument.h"
#include "fields/TaskFieldEditing.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "storage/GlobalConfig.h"

#include <QCoreApplication>

#include <cmath>
#include <optional>

namespace {

// False for a null resource, and so is isWork: callers that allow a row without a resource must
// test for null themselves.
bool isMaterial(const IResource *resource) {
    return resource && resource->GetType() == EResourceType::Material;
}

// Any type other than Material counts as work here.
bool isWork(const IResource *resource) {
    return resource && !isMaterial(resource);
}

// The key of the current item of combo data; nothing for any other value.
// A finite number (0 for an empty value), or a warning and nothing.
std::optional<double> numberOf(const QVariant &value, const char *warning) {
    // An empty value means 0, so clearing a rate or cost cell is a valid edit and raises no
    // warning.
    if (!value.isValid() || value.toString().trimmed().isEmpty())
        return 0.0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text such as 'inf' or 'nan' converts successfully, so the finite test is needed to keep it
    // out of rates and costs.
    if (ok && std::isfinite(number))
        return number;
    fieldServices()->showWarningMessage(QCoreApplication::translate("", warning));
    return std::nullopt;
}

// A rate typed over the one shown, in the unit that one was shown in, as the rate row keeps it.
double typedRate(IFieldEditDocument *document, double typed, double kept, int period) {
    // The unit the user saw depends on the rate kept so far, so shownRate is asked with that old
    // value to recover it, and keptRate then converts the typed number to the row's period. The
    // caller must therefore read the kept rate before setting the new one.
    IConfig *config = document ? document->GetConfig() : nullptr;
    return keptRate(config, typed, shownRate(config, kept, period).period, period);
}

// Null in the sense of the cell editors: no value, or a null text.
bool isNullValue(const QVariant &value) {
    // A QVariant holding a null QString does not count as null itself, hence the second test. An
    // empty but non-null text is not null here.
    return value.isNull() || (value.metaType() == QMetaType::fromType<QString>() && value.toString().isNull());
}

// The project's base calendars by id.
QMap<int, QString> baseCalendarItems(IFieldEditDocument *document) {
    QMap<int, QString> items;
    IProject *project = document ? document->GetProject() : nullptr;
    if (!project)
        return items;
    const auto range = project->GetCalendars();
    // Calendars that are not base calendars are left out of the choices. The map orders the items
    // by id, whatever order the project lists them in.
    for (auto it = range.first; it != range.second; ++it)
        if (const ICalendar *calendar = *it; calendar && calendar->isBaseCalendar())
            items.insert(calendar->getID().value(), calendar->GetName());
    return items;
}

// Builds the combo box of base calendars and works out which one is selected. A material resource
// gets no editor, as it shows no calendar.
QVariant baseCalendarData(IFieldEditDocument *document, IResource *resource, QAbstractItemModel *model,
                          const QModelIndex &cell) {
    if (isMaterial(resource))
        return {};
    const QMap<int, QString> items = baseCalendarItems(document);
    // Serves as the selection for a row without a resource, or for a resource without a calendar.
    // The loop stops at the first base calendar, since current is valid from then on.
    DBOID current;  // the first base calendar of the project
    if (IProject *project = document ? document->GetProject() : nullptr) {
        const auto range = project->GetCalendars();
        for (auto it = range.first; it != range.second && !isValid(current); ++it)
            if (const ICalendar *calendar = *it; calendar && calendar->isBaseCalendar())
                current = calendar->getID();
    }
    // The resource's calendar overrides that default: a base calendar is selected itself, any
    // other is represented by the base calendar it refers to.
    if (resource)
        if (const ICalendar *own = resource->GetCalendar())
            current = own->isBaseCalendar() ? own->getID() : own->baseCalendarID();
    return makeCellComboBoxEditorData(items, current.value(), model, cell, false, false, 0, QString());
}

}  // namespace

// Judges the field alone, while canEditResourceField also looks at the resource. Both name the
// same set of fields, so a field added to one belongs in the other too.
bool isEditableResourceField(e_ColumnType field) {
    return field == 3 || (field >= 13 && field <= 16) || field == 19 || field == 8193 ||
           (field >= 8195 && field <= 8207);
}

bool canEditResourceField(e_ColumnType field, IResource *resource) {
    switch (field) {
    case 3: case 13: case 14: case 15: case 16: case 19: case 8196:
    case 8198: case 8199: case 8200: case 8201: case 8202: case 8203: case 8205: case 8207:
        return true;
    // The type is open only while nothing is assigned. Assignment units are a percentage for work
    // but a quantity times 100 for material, so with a new type existing units would read
    // differently.
    case 8193: return !resource || resource->GetAssignments().isEmpty();
    // Calendar, maximum units and overtime rate apply to work resources; the material label below
    // is the reverse case. A row without a resource may edit either, as its type is not settled
    // yet.
    case 8195: case 8204: case 8206: return !resource || isWork(resource);
    case 8197: return !resource || isMaterial(resource);
    default: return false;
    }
}

QVariant resourceFieldData(IFieldEditDocument *document, IResource *resource, e_ColumnType field,
                           QAbstractItemModel *model, const QModelIndex &cell) {
    // An invalid QVariant tells the caller that there is no editor for this cell.
    if (!canEditResourceField(field, resource))
        return {};
    const QString text = resourceFieldText(field, resource, document);
    switch (field) {
    case 19: {
        const QMap<int, QString> items = accrualItems();
        // A row without a resource starts from the configured default accrual, or from the stored
        // value 3 when none is set.
        const int current = resource ? toStored(resource->GetAccrueAt())
                                     : CGlobalConfig::instance().GetProperty(QStringLiteral("@fixed_costs_accrual"), 3).toInt();
        return makeComboBoxEditorData(items, current, model, cell, 0, QString());
    }
    case 8193: {
        return makeFieldComboEditorData(resourceTypeItems(), resource ? toStored(resource->GetType()) : 1, model, cell, QString());
    }
    case 13: case 14: case 15: case 8198:
        // Link editors also receive the document itself, which may be null.
        return QVariant::fromValue(
            CHyperLinkEditData(model, cell, text, document ? document->GetDocument() : nullptr));
    case 3: case 16: case 8196: case 8197: case 8199: case 8200: case 8201: case 8202: case 8203:
        return QVariant::fromValue(CLineEditEditorData(model, cell, true, text, QString()));
    case 8204: {
        if (isMaterial(resource))
            return {};
        CSpinBoxEditorData data(model, cell);
        // Takes the number from the resource, not from the cell text. That text is rounded to six
        // significant digits, so 12345.67 would open as 12345.7.
        data.value = resource ? resource->GetMaxUnits() : 100.0;
        data.minimum = 0;
        data.maximum = 1000000;
        data.singleStep = 1;
        data.decimals = 2;
        data.suffix = QStringLiteral("%");
        return QVariant::fromValue(data);
    }
    case 8205: case 8206: case 8207:
        // The editor opens on the text as shown. For a work resource's rates that means in the
        // shown unit, which is why the write goes through typedRate.
        return makeNumericLineEditEditorData(model, cell, text);
    case 8195:
        return baseCalendarData(document, resource, model, cell);
    default:
        return {};
    }
}

QString resourceFieldValueRefusal(e_ColumnType field, const QVariant &value, IFieldEditDocument *document) {
    // Only a text with content is judged. Values of other types, such as combo data, and blank
    // texts pass, and setResourceFieldValue deals with them itself.
    if (value.metaType() != QMetaType::fromType<QString>() || value.toString().trimmed().isEmpty())
        return {};
    const QString text = value.toString();
    // The same test as in numberOf, so a text that passes here does not raise a second warning at
    // the write.
    const auto readsAsNumber = [&] {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok && std::isfinite(number);
    };
    switch (field) {
    case 8204: {
        // Receives the parsed number, which is dropped; only whether the text parses counts here.
        QVariant units;
        return CSpinBoxEditorData::parseNumber(text, units)
                   ? QString()
                   : QCoreApplication::translate("", "You have entered invalid max units value");
    }
    case 8205: case 8206:
        return readsAsNumber() ? QString() : QCoreApplication::translate("", "You have entered invalid rate value");
    case 8207:
        return readsAsNumber() ? QString()
                               : QCoreApplication::translate("", "You have entered invalid cost per use value");
    case 19:
        return choiceKeyOf(value, accrualItems()) ? QString() : choiceTextRefusal(text);
    case 8193:
        return choiceKeyOf(value, resourceTypeItems()) ? QString() : choiceTextRefusal(text);
    case 8195:
        // The list is read from the project at each call, so a calendar added or renamed since the
        // editor opened is judged by its present name.
        return choiceKeyOf(value, baseCalendarItems(document)) ? QString() : choiceTextRefusal(text);
    default:
        return {};
    }
}

void setResourceFieldValue(e_ColumnType field, IResource *resource, IFieldEditDocument *document,
                           const QVariant &value) {
    if (field == 0 || !resource || !document)
        return;
    // Stands before every setter, so one warning is shown and no undoable edit is made for a
    // refused text.
    if (const QString refusal = resourceFieldValueRefusal(field, value, document); !refusal.isEmpty()) {
        fieldServices()->showWarningMessage(refusal);
        return;
    }
    const QString text = value.toString();
    switch (field) {
    case 3: resource->SetName(text); break;
    case 16: resource->SetNotes(text); break;
    case 13:
        // The first link text typed also becomes the address, so that a single entry gives a
        // complete link. Once an address exists, changing the text leaves it alone.
        resource->SetHyperlink(text);
        if (resource->GetHyperlinkAddress().isEmpty())
            resource->SetHyperlinkAddress(text);
        break;
    case 14:
        // The mirror case: a typed address doubles as the link text only while there is none.
        resource->SetHyperlinkAddress(text);
        if (resource->GetHyperlink().isEmpty())
            resource->SetHyperlink(text);
        break;
    case 15: resource->SetHyperlinkSubAddress(text); break;
    case 19:
        // A value that yields no key leaves the accrual as it was.
        if (const auto key = choiceKeyOf(value, accrualItems()))
            resource->SetAccrueAt(fromStored<EAccrueAtType>(*key));
        break;
    case 8193:
        if (const auto key = choiceKeyOf(value, resourceTypeItems()))
            resource->SetType(fromStored<EResourceType>(*key));
        break;
    case 8195:
        // Repeats the type rule of canEditResourceField, since a write can arrive without an
        // editor having been opened.
        if (isMaterial(resource))
            break;
        // The choice does not replace the resource's calendar; it changes the base that calendar
        // refers to. A resource without a calendar stays unchanged.
        if (const auto key = choiceKeyOf(value, baseCalendarItems(document)))
            if (ICalendar *calendar = resource->GetCalendar())
                calendar->setBaseCalendarID(DBOID(*key));
        break;
    case 8196: resource->SetInitials(text); break;
    case 8197:
        if (!isMaterial(resource))
            break;
        resource->SetMaterialLabel(text);
        // Empty initials are filled from the label's first character, so 'kg' gives 'k'. Initials
        // already present are kept, and clearing the label does not touch them.
        if (resource->GetInitials().isEmpty() && !text.isEmpty())
            resource->SetInitials(text.left(1));
        break;
    case 8198: resource->SetEmail(text); break;
    case 8199: resource->SetDepartment(text); break;
    case 8200: resource->SetRole(text); break;
    case 8201: resource->SetJobTitle(text); break;
    case 8202: resource->SetGroup(text); break;
    case 8203: resource->SetCode(text); break;
    case 8204: {
        if (isMaterial(resource))
            break;
        // Must come before parsing: a null value has an empty text, but it means zero units rather
        // than an unreadable entry.
        if (isNullValue(value)) {
            resource->SetMaxUnits(0.0);
            break;
        }
        // Parses again because blank texts and values that are not texts passed the refusal
        // unjudged. If parsing fails here, the maximum stays as it was.
        QVariant units;
        if (CSpinBoxEditorData::parseNumber(text, units))
            resource->SetMaxUnits(units.toDouble());
        else
            fieldServices()->showWarningMessage(
                QCoreApplication::translate("", "You have entered invalid max units value"));
        break;
    }
    case 8205:
        // A material's rate is a price per unit of material and is stored as typed. A work rate is
        // converted from the unit it was shown in to the period that applies now.
        if (const auto rate = numberOf(value, QT_TRANSLATE_NOOP("", "You have entered invalid rate value")))
            resource->SetStandardRate(isMaterial(resource) ? *rate
                                                           : typedRate(document, *rate, resource->GetStandardRate(),
                                                                       resourceRatePeriodNow(*resource)));
        break;
    case 8206:
        if (isMaterial(resource))
            break;
        // The shown unit is worked out from the overtime rate itself, not from the standard rate,
        // because shownRate takes the value as well as the period.
        if (const auto rate = numberOf(value, QT_TRANSLATE_NOOP("", "You have entered invalid rate value")))
            resource->SetOvertimeRate(
                typedRate(document, *rate, resource->GetOvertimeRate(), resourceRatePeriodNow(*resource)));
        break;
    case 8207:
        // An amount without a period, so it is stored as typed for both resource types.
        if (const auto cost = numberOf(value, QT_TRANSLATE_NOOP("", "You have entered invalid cost per use value")))
            resource->SetCostPerUse(*cost);
        break;
    default:
        break;
    }
}
