// The reader's "Resources" section: work and material resources with their fields, cost rate
// tables and resource calendars.

#include "pluginhost/Xml2KvtImportImpl.h"

#include "pluginhost/RtfToText.h"

#include "engine/IScheduleEngine.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ResourceRate.h"
#include "model/ResourceRateUnit.h"
#include "sdk/XmlNode.h"

#include <QDebug>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace IETool {

namespace {

// Rates whose start lies before this date or whose end lies after the other are open-ended: the
// writer marks open ends with 1984-01-01 and 2049-12-31.
const QDate kOpenStartLimit(1990, 1, 1);
const QDate kOpenFinishLimit(2045, 1, 1);

QString rateDay(const QDateTime &date) { return date.date().toString(Qt::ISODate); }

// A dated row of a cost rate table as kept: its start, its end (none: open) and its place among
// the table's dated rows in the file.
struct DatedRow {
    QDateTime from;
    QDateTime to;
    std::size_t order = 0;
};

// The rows of one table that overlap, at most one pair for each row: sorted by start, a row
// overlaps an earlier-starting one exactly when it starts before the furthest end reached so far,
// and that pair is named. A row that ends where the next starts is the file's way of chaining
// them. The starts differ (rows from the same moment were left out). Each pair gives the starts
// of its two rows in the file's order: on the days both cover, the first applies.
std::vector<std::pair<QDateTime, QDateTime>> overlappingRows(std::vector<DatedRow> rows) {
    std::sort(rows.begin(), rows.end(), [](const DatedRow &a, const DatedRow &b) { return a.from < b.from; });
    std::vector<std::pair<std::size_t, std::pair<QDateTime, QDateTime>>> pairs;
    const DatedRow *reach = nullptr;  // the row whose end lies furthest on (an open end furthest of all)
    for (const DatedRow &row : rows) {
        if (reach && (!reach->to.isValid() || row.from < reach->to)) {
            const bool reachFirst = reach->order < row.order;
            const DatedRow &first = reachFirst ? *reach : row;
            const DatedRow &second = reachFirst ? row : *reach;
            pairs.push_back({second.order, {first.from, second.from}});
        }
        if (!reach || (reach->to.isValid() && (!row.to.isValid() || reach->to < row.to)))
            reach = &row;
    }
    // In the file's order of the later row of each pair.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::pair<QDateTime, QDateTime>> overlaps;
    overlaps.reserve(pairs.size());
    for (auto &pair : pairs)
        overlaps.push_back(std::move(pair.second));
    return overlaps;
}

// A "Rate" element's StandardRateFormat as a rate period.
int periodFromFormat(int format) {
    if (format >= 1 && format <= 5)
        return format;
    if (format == 6)
        return CResourceRate::PerHour;
    if (format == 7)
        return CResourceRate::PerYear;
    qDebug("Format \"%d\" of a rate is not supported.", format);
    return CResourceRate::PerHour;
}

// The rate group of a "RateTable" or "CostRateTable" index: A for 0, B for 1 and so on. A
// negative index names the default group.
QString groupName(int index) { return QString(QChar(char16_t(65 + index))); }

}  // namespace

double Xml2KvtImportImpl::fromHourlyRate(double hourly, int period) const {
    const double seconds = secondsPerRateUnit(period, m_workingTime);
    return seconds > 0 ? hourly * seconds / 3600 : hourly;
}

void Xml2KvtImportImpl::readResources(CXmlNode *project) {
    CXmlNode *resources = childNode(project, "Resources");
    if (!resources)
        return;
    std::map<DBOID, int> resourceCalendars;  // resource ID -> XML calendar UID
    for (CXmlNode *element : childNodes(resources, "Resource")) {
        const bool isNull = boolValue(element, "IsNull");
        const int uid = intValue(element, "UID");
        const int number = intValue(element, "ID");
        QStringList cuts;  // texts cut to their limits, reported under the resource
        const QString name = limitedText(element, "Name", kLineTextLimit, cuts);
        if (isNull || uid == 0 || name == QLatin1String("Unassigned"))
            continue;
        if (m_resourceUids.contains(uid) || m_costResourceUids.contains(uid))
            throw std::invalid_argument(
                QStringLiteral("Resource UID \"%1\" is used by more than one resource.").arg(uid).toStdString());
        const int type = intValue(element, "Type", 1);
        // Later versions mark a cost resource by its own flag and give it type 0.
        if (type == 2 || boolValue(element, "IsCostResource")) {
            qDebug("Resource: \"%s\":%d. Cost resources is not supported now.", name.toLocal8Bit().constData(), uid);
            m_costResourceUids.insert(uid);
            reportResource(name, uid, QStringLiteral("cost resources are not kept; the resource and its assignments were skipped"));
            continue;
        }
        const OwnerScope owner(*this, {QStringLiteral("Resource \"%1\" (UID %2)").arg(reportedName(name)).arg(uid)});
        IResource *resource = nullptr;
        try {
            resource = m_engine->addResource(number);
        } catch (const std::logic_error &) {
            resource = m_project->GetResourceByNumber(number);
        }
        if (!resource)
            throw std::logic_error("Resource cannot be added");
        m_resourceUids.insert(uid, resource->GetID());
        resource->SetName(name);
        resource->SetType(type == 1 ? EResourceType::Work : EResourceType::Material);
        const bool material = type != 1;

        const auto has = [element](const char *field) { return childNode(element, field) != nullptr; };
        if (has("Initials"))
            resource->SetInitials(limitedText(element, "Initials", kLineTextLimit, cuts));
        if (material && has("MaterialLabel"))
            resource->SetMaterialLabel(limitedText(element, "MaterialLabel", kLineTextLimit, cuts));
        if (has("Code"))
            resource->SetCode(limitedText(element, "Code", kLineTextLimit, cuts));
        if (has("Group"))
            resource->SetGroup(limitedText(element, "Group", kLineTextLimit, cuts));
        if (has("EmailAddress"))
            resource->SetEmail(limitedText(element, "EmailAddress", kLineTextLimit, cuts));
        if (has("Hyperlink"))
            resource->SetHyperlink(limitedText(element, "Hyperlink", kLineTextLimit, cuts));
        if (has("HyperlinkAddress"))
            resource->SetHyperlinkAddress(limitedText(element, "HyperlinkAddress", kLineTextLimit, cuts));
        if (has("HyperlinkSubAddress"))
            resource->SetHyperlinkSubAddress(limitedText(element, "HyperlinkSubAddress", kLineTextLimit, cuts));
        if (!material && has("MaxUnits"))
            resource->SetMaxUnits(numberValue(element, "MaxUnits") * 100);
        if (has("AccrueAt")) {
            const int accrual = intValue(element, "AccrueAt");
            if (accrual >= 1 && accrual <= 3)
                resource->SetAccrueAt(fromStored<EAccrueAtType>(accrual));
            else
                qDebug("AccrueType is invalid \"%s\":%d", name.toLocal8Bit().constData(), uid);
        }
        // The file's rates are per hour whatever unit they are shown in: they go into the default
        // rate in that rate's own unit.
        const IRateGroup *defaultGroup = resource->GetDefaultRateGroup();
        const int defaultPeriod = defaultGroup ? defaultGroup->GetRates().DefaultRate.Period : CResourceRate::PerHour;
        // Negative rates and amounts beyond what the plan computes with are named, not kept.
        QString problem;
        const auto rate = [&](const char *field) {
            const std::optional<double> hourly = checkedAmount(element, field, 1, kRateLimit, false, " per hour", &problem);
            if (!problem.isEmpty())
                reportResource(name, uid, problem);
            return hourly;
        };
        if (const std::optional<double> hourly = rate("StandardRate"))
            resource->SetStandardRate(fromHourlyRate(*hourly, defaultPeriod));
        if (!material)
            if (const std::optional<double> hourly = rate("OvertimeRate"))
                resource->SetOvertimeRate(fromHourlyRate(*hourly, defaultPeriod));
        if (const std::optional<double> cost = checkedAmount(element, "CostPerUse", 0.01, kCostLimit, false, "", &problem))
            resource->SetCostPerUse(*cost);
        else if (!problem.isEmpty())
            reportResource(name, uid, problem);
        if (has("CalendarUID")) {
            const int calendarUid = intValue(element, "CalendarUID");
            if (calendarUid > 0)
                resourceCalendars[resource->GetID()] = calendarUid;
        }
        if (CXmlNode *rates = childNode(element, "Rates"))
            readRates(rates, resource, uid);
        if (has("Notes")) {
            QString notes = limitedText(element, "Notes", kNotesLimit, cuts);
            if (notes.contains(QLatin1String("{\\rtf1\\")))
                notes = rtfToText(notes.toLocal8Bit().constData());
            resource->SetNotes(notes);
        }
        for (const QString &cut : std::as_const(cuts))
            reportResource(name, uid, cut);
        advance();
    }

    CXmlNode *calendars = childNode(project, "Calendars");
    for (const auto &[resourceId, calendarUid] : resourceCalendars) {
        CXmlNode *found = nullptr;
        for (CXmlNode *calendar : childNodes(calendars, "Calendar")) {
            if (intValue(calendar, "UID") == calendarUid) {
                found = calendar;
                break;
            }
        }
        if (!found)
            continue;
        IResource *resource = m_engine->getResource(resourceId);
        auto base = m_calendarUids.constFind(intValue(found, "BaseCalendarUID"));
        if (base == m_calendarUids.cend()) {
            // A calendar whose base is missing works on the project calendar's time.
            base = m_calendarUids.constFind(m_projectCalendarUid);
            if (base == m_calendarUids.cend())
                throw std::invalid_argument(
                    QStringLiteral("Base calendar of resource \"%1\" was not found").arg(resource->GetName()).toStdString());
            reportResource(resource->GetName(), m_resourceUids.key(resourceId),
                           QStringLiteral("base calendar UID %1 of calendar \"%2\" was not found; the project calendar "
                                          "is its base")
                               .arg(text(found, "BaseCalendarUID").trimmed(), text(found, "Name")));
        }
        if (boolValue(found, "IsBaseCalendar"))
            throw std::invalid_argument(QStringLiteral("Resource: \"%1\". Resource calendar can not be base.")
                                            .arg(resource->GetName())
                                            .toStdString());
        ICalendar *calendar = resource->GetCalendar();
        readWeekDays(found, calendar);
        readExceptions(found, calendar);
        readWorkWeeks(found, calendar);
        calendar->setBaseCalendarID(*base);
    }
}

void Xml2KvtImportImpl::readRates(CXmlNode *rates, IResource *resource, int uid) {
    const QString resourceName = resource->GetName();
    // The rows read into each table: whether it had its row without a start, the starts of its
    // dated rows (of two from the same moment only the first can apply) and the dated rows
    // kept, in the file's order, so that rows that overlap are named once the table is read.
    std::map<QString, bool> undated;
    std::map<QString, std::set<QDateTime>> starts;
    std::map<QString, std::vector<DatedRow>> dated;
    for (CXmlNode *element : childNodes(rates, "Rate")) {
        QDateTime from = dateTimeValue(element, "RatesFrom");
        QDateTime to = dateTimeValue(element, "RatesTo");
        if (from.isValid() && from.date() < kOpenStartLimit)
            from = QDateTime();
        if (to.isValid() && to.date() > kOpenFinishLimit)
            to = QDateTime();
        const int index = intValue(element, "RateTable");
        const QString table = groupName(std::max(index, 0));
        const QString row = from.isValid() ? QStringLiteral("cost rate table %1, rate from %2").arg(table, rateDay(from))
                                           : QStringLiteral("cost rate table %1, rate without a start date").arg(table);
        // Negative rates and amounts beyond what the plan computes with are named, not kept.
        QString problem;
        const auto amount = [&](const char *field, double scale, double limit, const char *unit) {
            const std::optional<double> value = checkedAmount(element, field, scale, limit, false, unit, &problem);
            if (!problem.isEmpty())
                reportResource(resourceName, uid, QStringLiteral("%1: %2").arg(row, problem));
            return value.value_or(0.0);
        };
        const double hourlyStandardRate = amount("StandardRate", 1, kRateLimit, " per hour");
        const double hourlyOvertimeRate = amount("OvertimeRate", 1, kRateLimit, " per hour");
        const double costPerUse = amount("CostPerUse", 0.01, kCostLimit, "");
        if (hourlyStandardRate == 0 && hourlyOvertimeRate == 0 && costPerUse == 0)
            continue;
        if (from.isValid() && to.isValid() && to < from) {
            reportResource(resourceName, uid,
                           QStringLiteral("%1 ends on %2, before it starts; it was not kept").arg(row, rateDay(to)));
            continue;
        }
        // Of two rows without a start, or two from the same moment, only the first can apply.
        if (!from.isValid()) {
            if (std::exchange(undated[table], true)) {
                reportResource(resourceName, uid,
                               QStringLiteral("cost rate table %1 has a second rate without a start date; the first "
                                              "was kept")
                                   .arg(table));
                continue;
            }
        } else {
            if (!starts[table].insert(from).second) {
                reportResource(resourceName, uid,
                               QStringLiteral("cost rate table %1 has two rates from %2; the first was kept")
                                   .arg(table, rateDay(from)));
                continue;
            }
            std::vector<DatedRow> &kept = dated[table];
            kept.push_back({from, to, kept.size()});
        }
        // Rates are per hour in the file; StandardRateFormat is the unit the row is shown in, and
        // both rates of the row are held in it.
        const int period = periodFromFormat(intValue(element, "StandardRateFormat"));
        const double standardRate = fromHourlyRate(hourlyStandardRate, period);
        const double overtimeRate = fromHourlyRate(hourlyOvertimeRate, period);
        const int currency = std::max(1, intValue(element, "Currency", 1));

        IRateGroup *group = nullptr;
        if (index <= 0) {
            group = resource->GetDefaultRateGroup();
        } else {
            group = findRateGroup(resource, table);
            if (!group)
                group = resource->AddRateGroup(table);
        }
        if (!group)
            continue;
        CResourceRate rate(DBOID(), currency, standardRate, overtimeRate, costPerUse, period, from, to);
        if (!from.isValid()) {
            // The group's first rate is its default rate, which carries no dates here: it applies
            // wherever no dated rate does.
            rate.FinishDate = QDateTime();
            const CResourceRate &first = group->GetRates().DefaultRate;
            rate.ID = first.ID;
            group->SetRate(first.ID, rate);
        } else {
            group->AddRate(rate);
        }
    }
    for (auto &[table, rows] : dated)
        for (const auto &[first, second] : overlappingRows(rows))
            reportResource(resourceName, uid,
                           QStringLiteral("cost rate table %1: the rates from %2 and from %3 overlap; on the days both "
                                          "cover, the rate from %2 applies")
                               .arg(table, rateDay(first), rateDay(second)));
}

}  // namespace IETool
