// The converter's resources and their cost-rate tables.

#include "plugins/foreignimport/model/Calendar.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/vantor/MppXmlConverter.h"
#include "plugins/vantor/MppXmlFormat.h"
#include "sdk/XmlNode.h"

namespace {

void putResourceText(CXmlNode *parent, const char *name, const std::string &text) {
    parent->child(name)->setText(text.c_str());
}

// The project XML's resource type: 0 material, 1 work (and anything else).
int resourceTypeOf(int modelType) { return modelType == FPM::CResource::eMaterial ? 0 : 1; }

// A rate's amount per hour, as the file stores it: the model keeps the amount per the unit the
// user chose, made from the hourly amount with fixed factors (a day of 8 hours, a week of 40, a
// month of 160, a year of 2080), and the rates are written per hour.
double hourlyAmount(const FPM::CRate &rate) {
    const double amount = rate.GetAmount();
    switch (rate.GetTimeUnit()) {
    case FPM::CTimeUnit::eMinutes: return amount * 60.0;
    case FPM::CTimeUnit::eDays: return amount / 8.0;
    case FPM::CTimeUnit::eWeeks: return amount / 40.0;
    case FPM::CTimeUnit::eMonths: return amount / 160.0;
    case FPM::CTimeUnit::eYears: return amount / 2080.0;
    default: return amount;
    }
}

// The rate format code of the unit a rate is shown in: 1 minute, 2 hour, 3 day, 4 week, 5 month,
// 7 year; hour for anything else.
// Decimals of a rate per hour: a rate per week or year is a small fraction per hour.
constexpr int kRateDecimals = 10;

int rateFormatOf(const FPM::CRate &rate) {
    switch (rate.GetTimeUnit()) {
    case FPM::CTimeUnit::eMinutes: return 1;
    case FPM::CTimeUnit::eDays: return 3;
    case FPM::CTimeUnit::eWeeks: return 4;
    case FPM::CTimeUnit::eMonths: return 5;
    case FPM::CTimeUnit::eYears: return 7;
    default: return 2;
    }
}

}  // namespace

void MppXmlConverter::writeResources(CXmlNode *resources) {
    FPM::CResources *list = m_project->GetResources();
    if (list->GetCount() < 1)
        return;
    resources->child("Amount")->setText(static_cast<int>(list->GetCount()));
    for (FPM::CResource *resource : list->GetVector()) {
        if (resource->GetType() >= 3 || resource->GetUID() == 0)
            continue;
        CXmlNode *element = resources->addChild("Resource");
        element->child("UID")->setText(static_cast<int>(resource->GetGlobalUID()));
        element->child("ID")->setText(static_cast<int>(resource->GetUID()));
        putResourceText(element, "Name", mppxml::escapeText(resource->GetName()));
        element->child("Type")->setText(resourceTypeOf(resource->GetType()));
        element->child("AccrueAt")->setText(resource->GetAccrueAt() + 1);
        if (!resource->GetNotes().empty())
            putResourceText(element, "Notes", mppxml::escapeText(resource->GetNotes()));
        putResourceText(element, "Hyperlink", mppxml::escapeText(resource->GetHyperlink()));
        putResourceText(element, "HyperlinkAddress", mppxml::escapeText(resource->GetHyperlinkAddress()));
        putResourceText(element, "HyperlinkSubAddress", mppxml::escapeText(resource->GetHyperlinkSubAddress()));
        putResourceText(element, "Group", mppxml::escapeText(resource->GetGroup()));
        putResourceText(element, "Code", mppxml::escapeText(resource->GetCode()));
        putResourceText(element, "Initials", mppxml::escapeText(resource->GetInitials()));
        if (resource->GetType() == FPM::CResource::eMaterial)
            putResourceText(element, "MaterialLabel", mppxml::escapeText(resource->GetMaterialLabel()));
        else
            putResourceText(element, "MaxUnits", mppxml::formatNumber(resource->GetMaxUnits() / 100.0, 3));
        // The resource's own calendar, which names its base and holds its exceptions; one made
        // for a resource the file gives none has no base and is left out.
        if (FPM::CCalendar *calendar = resource->GetCalendar(); calendar && calendar->GetUIDBaseCalendar() > 0)
            element->child("CalendarUID")->setText(calendar->GetUID());
        writeRates(element, *resource);
    }
}

void MppXmlConverter::writeRates(CXmlNode *resourceElement, FPM::CResource &resource) {
    FPM::CCostRateTables *tables = resource.GetCostRateTables();
    if (tables->GetCount() < 1)
        return;
    CXmlNode *rates = resourceElement->addChild("Rates");
    const FPM::TTime firstStart = mppxml::makeTime(1984, 1, 1, 0, 0, 0);
    const FPM::TTime lastFinish = mppxml::makeTime(2049, 12, 31, 23, 59, 6);
    for (FPM::CCostRateTable *table : tables->GetVector()) {
        FPM::CPayRates *payRates = table->GetPayRates();
        if (payRates->GetCount() < 1)
            continue;
        // Tables "A" to "E" are numbered 0 to 4.
        const std::string name = mppxml::toUtf8(table->GetName());
        const int number = (name.empty() ? 0 : static_cast<unsigned char>(name[0])) - 'A';
        FPM::TTime start = firstStart;
        for (FPM::CPayRate *payRate : payRates->GetVector()) {
            const FPM::TTime end = payRates->GetCount() > 1 ? payRate->GetEffectiveDate() : 0;
            CXmlNode *rate = rates->addChild("Rate");
            putResourceText(rate, "RatesFrom", mppxml::formatDateTime(start));
            putResourceText(rate, "RatesTo", mppxml::formatDateTime(end == 0 ? lastFinish : end));
            rate->child("RateTable")->setText(number);
            putResourceText(rate, "StandardRate", mppxml::formatNumber(hourlyAmount(*payRate->GetStandardRate()), kRateDecimals));
            rate->child("StandardRateFormat")->setText(rateFormatOf(*payRate->GetStandardRate()));
            putResourceText(rate, "OvertimeRate", mppxml::formatNumber(hourlyAmount(*payRate->GetOvertimeRate()), kRateDecimals));
            rate->child("OvertimeRateFormat")->setText(rateFormatOf(*payRate->GetOvertimeRate()));
            putResourceText(rate, "CostPerUse", mppxml::formatNumber(payRate->GetCostPerUse() * 100.0, 0));
            if (end != 0)
                start = end;
        }
    }
}
