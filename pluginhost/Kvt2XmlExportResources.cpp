// The writer's "Resources" section: resources with their cost rate tables.

#include "pluginhost/Kvt2XmlExportImpl.h"
#include "pluginhost/XmlElementStream.h"

#include <algorithm>

#include "commands/ResourceRateNow.h"
#include "model/IProject.h"
#include "model/ResourceRate.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "sdk/XmlNode.h"

namespace IETool {

namespace {

// The placeholder resource "Unassigned"; never written.
const DBOID kPlaceholderResourceId(1);

// Costs go out in hundredths, so 12.5 is formatted as 1250. The precision applies after that
// scaling, not to the amount the model holds.
QByteArray resourceCost(double value, int precision) { return ExchangeImpl::formatNumber(value * 100, precision); }

// Decimals of a written rate: enough for any rate a user enters or a file holds.
constexpr int kRateDecimals = 10;

// Rate format codes of a period, as the three places that write one need them; 0: not written.
int resourceStandardFormat(int period) { return period >= 1 && period <= 5 ? period : 0; }
// Differs from the standard rate's codes at period 6 only: it becomes 7 here, while the standard
// rate gets 0 and so no format element.
int resourceOvertimeFormat(int period) { return period >= 1 && period <= 5 ? period : (period == 6 ? 7 : 0); }
// Never gives 0, so a Rate element has a code for every period: 4 stays 4, while 6 or anything
// else outside 1 to 5 falls back to 2.
int rateFormat(int period) { return period >= 1 && period <= 5 ? period : 2; }

// These bounds stand in for a rate's missing start or finish, so that an open-ended rate still
// gets a full date range.
const QDateTime kOpenStart(QDate(1984, 1, 1), QTime(0, 0), Qt::UTC);
const QDateTime kOpenFinish(QDate(2049, 12, 31), QTime(23, 59, 6), Qt::UTC);

}  // namespace

// Scales by the length of the rate's unit under the project's working time settings. With a day of
// 8 hours a daily rate of 80 becomes 80 * 3600 / 28800 = 10.
double Kvt2XmlExportImpl::hourlyRate(double rate, int period) const {
    // The file holds every rate per hour; its format codes only name the unit a rate is shown in.
    const double seconds = secondsPerRateUnit(period, m_workingTime);
    // A unit without a positive length leaves the rate as it is, which also avoids a division by
    // zero.
    return seconds > 0 ? rate * 3600 / seconds : rate;
}

// Needs m_project to be set, and uses the list's pointers unchecked. The fields of one resource
// are added first and its rate tables last, all under the same element.
void Kvt2XmlExportImpl::writeResources(XmlElementStream &resources) {
    for (IResource *resource : m_project->GetResourcesList()) {
        if (resource->GetID() == kPlaceholderResourceId)
            continue;
        // Decides which fields appear: a material has a label but no maximum units, overtime cost
        // or overtime rate. The overtime work fields are written for both kinds.
        const bool material = resource->GetType() == EResourceType::Material;
        CXmlNode *r = resources.addChild("Resource");
        addInt(r, "AccrueAt", toStored(resource->GetAccrueAt()));
        addValue(r, "ActualCost", resourceCost(resource->GetActualCost(), 0));
        if (!material)
            addValue(r, "ActualOvertimeCost", resourceCost(resource->GetActualOvertimeCost(), 0));
        addValue(r, "ActualOvertimeWork", formatDuration(resource->GetActualOvertimeWork()));
        addValue(r, "ActualWork", formatDuration(resource->GetActualWork()));
        addInt(r, "CalendarUID", resource->GetCalendarID().value());
        addValue(r, "CostPerUse", resourceCost(resource->GetCostPerUse(), 2));
        // What a text left out is named with the resource's number and name as written.
        const auto at = [resource](const char *field) {
            // The outer call only remembers the field. The inner function builds the place string,
            // and text() calls it only when characters were left out, so ordinary texts don't pay
            // for it.
            return [resource, field] { return place("resource", resource->GetNumber(), resource->GetName(), field); };
        };
        // A text that comes out empty adds no element, because addValue skips empty values; the
        // same holds for the other texts below.
        addValue(r, "EmailAddress", text(resource->GetEmail(), at("EmailAddress")));
        addValue(r, "Group", text(resource->GetGroup(), at("Group")));
        addValue(r, "Hyperlink", text(resource->GetHyperlink(), at("Hyperlink")));
        addValue(r, "HyperlinkAddress", text(resource->GetHyperlinkAddress(), at("HyperlinkAddress")));
        addValue(r, "HyperlinkSubAddress", text(resource->GetHyperlinkSubAddress(), at("HyperlinkSubAddress")));
        addInt(r, "ID", resource->GetNumber());
        addValue(r, "Initials", text(resource->GetInitials(), at("Initials")));
        addValue(r, "IsNull", "0");
        // Units are held as a percentage and written as a fraction: 100 becomes 1 and 50 becomes
        // 0.5.
        if (material)
            addValue(r, "MaterialLabel", text(resource->GetMaterialLabel(), at("MaterialLabel")));
        else
            addValue(r, "MaxUnits", formatNumber(resource->GetMaxUnits() / 100, 3));
        addValue(r, "Name", text(resource->GetName(), at("Name")));
        addValue(r, "Notes", text(resource->GetNotes(), at("Notes")));
        // The rates of the resource are those in force now, held in that rate's unit.
        const int period = resourceRatePeriodNow(*resource);
        if (!material) {
            addValue(r, "OvertimeCost", resourceCost(resource->GetOvertimeCost(), 0));
            addValue(r, "OvertimeRate", formatNumber(hourlyRate(resource->GetOvertimeRate(), period), kRateDecimals));
            // A code of 0 means the period has none; the element is then left out while the rate
            // itself stays written.
            if (const int format = resourceOvertimeFormat(period))
                addInt(r, "OvertimeRateFormat", format);
        }
        addValue(r, "OvertimeWork", formatDuration(resource->GetOvertimeWork()));
        addValue(r, "RegularWork", formatDuration(resource->GetRegularWork()));
        addValue(r, "RemainingCost", resourceCost(resource->GetRemainingCost(), 0));
        if (!material)
            addValue(r, "RemainingOvertimeCost", resourceCost(resource->GetRemainingOvertimeCost(), 0));
        addValue(r, "RemainingOvertimeWork", formatDuration(resource->GetRemainingOvertimeWork()));
        addValue(r, "RemainingWork", formatDuration(resource->GetRemainingRegularWork()));
        addValue(r, "StandardRate", formatNumber(hourlyRate(resource->GetStandardRate(), period), kRateDecimals));
        if (const int format = resourceStandardFormat(period))
            addInt(r, "StandardRateFormat", format);
        // Every type other than Material is written as 1.
        addValue(r, "Type", material ? "0" : "1");
        addInt(r, "UID", resource->GetID().value());
        addValue(r, "Work", formatDuration(resource->GetWork()));
        writeRates(r, resource);
    }
}

// Writes the default rate of each group, then its dated rates in the order held. The group's name
// travels along because writeRate derives the table number from it.
void Kvt2XmlExportImpl::writeRates(CXmlNode *resourceElement, const IResource *resource) {
    // Dated rates count here by their presence alone; writeRate looks at the values of each one.
    const auto hasRates = [](const IRateGroup *group) {
        const RateGroupRates &rates = group->GetRates();
        const CResourceRate &first = rates.DefaultRate;
        return !group->GetName().isEmpty() &&
               (first.StandardRate != 0 || first.OvertimeRate != 0 || first.CostPerUse != 0 || !rates.DatedRates.empty());
    };
    const QList<IRateGroup *> &groups = resource->GetRateGroups();
    // Keeps a resource without rates from getting an empty Rates element.
    if (std::none_of(groups.cbegin(), groups.cend(), hasRates))
        return;
    CXmlNode *rates = resourceElement->addChild("Rates");
    for (const IRateGroup *group : groups) {
        writeRate(rates, group->GetRates().DefaultRate, group->GetName());
        for (const CResourceRate &rate : group->GetRates().DatedRates)
            writeRate(rates, rate, group->GetName());
    }
}

// Drops a rate whose three amounts are all zero, so writeRates can pass on every rate of every
// group without filtering.
void Kvt2XmlExportImpl::writeRate(CXmlNode *rates, const CResourceRate &rate, const QString &groupName) {
    // The empty name must be ruled out here, since the table number below reads the name's first
    // character.
    if (groupName.isEmpty() || (rate.StandardRate == 0 && rate.OvertimeRate == 0 && rate.CostPerUse == 0))
        return;
    CXmlNode *r = rates->addChild("Rate");
    // Both rates share the one period, so the same code serves the overtime and the standard rate.
    const int format = rateFormat(rate.Period);
    addValue(r, "CostPerUse", resourceCost(rate.CostPerUse, 0));
    // Rates keep every decimal they hold: a rate per hour is often a fraction of a cent.
    addValue(r, "OvertimeRate", formatNumber(hourlyRate(rate.OvertimeRate, rate.Period), kRateDecimals));
    addInt(r, "OvertimeRateFormat", format);
    addValue(r, "RatesFrom", formatDateTime(rate.StartDate.isValid() ? rate.StartDate : kOpenStart));
    addValue(r, "RatesTo", formatDateTime(rate.FinishDate.isValid() ? rate.FinishDate : kOpenFinish));
    // Only the first character counts, and 65 is the code of "A": group "A" gives table 0, "B"
    // gives 1 and "E" gives 4.
    addInt(r, "RateTable", groupName.at(0).unicode() - 65);
    addValue(r, "StandardRate", formatNumber(hourlyRate(rate.StandardRate, rate.Period), kRateDecimals));
    addInt(r, "StandardRateFormat", format);
}

}  // namespace IETool
