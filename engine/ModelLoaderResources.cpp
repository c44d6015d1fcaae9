// Resources, their rate groups and the groups' cost rates: the whole tables at load, and row by
// row after a database-only change.

#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"

#include "model/Project.h"
#include "model/RateGroupRates.h"
#include "model/Resource.h"
#include "model/ResourceRateGroup.h"

#include <QDebug>

#include <algorithm>
#include <unordered_map>

using namespace kvt::load;

namespace {

struct ResourceRow {
    DBOID id, calendar;
    int number = 0;
    CResource::Fields fields;
};

ResourceRow readResourceRecord(const CSqlQuery &row) {
    auto text = [&](const char *column) { return checkedText(row, "Resources", column); };
    ResourceRow resource;
    resource.id = DBOID(toInt(row.value(QStringLiteral("ID"))));
    resource.number = toInt(row.value(QStringLiteral("Resource_Number")));
    resource.calendar = DBOID(toInt(row.value(QStringLiteral("Calendar_ID"))));
    CResource::Fields &fields = resource.fields;
    fields.name = text("Resource_Name");
    fields.initials = text("Resource_Initials");
    fields.materialLabel = text("Resource_MaterialLabel");
    fields.email = text("Resource_Email");
    fields.role = text("Resource_Role");
    fields.department = text("Resource_Department");
    fields.jobTitle = text("Resource_JobTitle");
    fields.group = text("Resource_Group");
    fields.code = text("Resource_Code");
    fields.notes = text("Resource_Notes");
    fields.hyperlink = text("Resource_Hyperlink");
    fields.hyperlinkAddress = text("Resource_Address");
    fields.hyperlinkSubAddress = text("Resource_SubAddress");
    fields.type = fromStored<EResourceType>(checkedCode(row, "Resources", "Resource_Type", 1, 2));
    fields.accrueAt = fromStored<EAccrueAtType>(checkedCodeOr(row, "Resources", "Resource_Accrue_Type", 1, 3, 3));
    fields.maxUnits = toDouble(row.value(QStringLiteral("Max_Units")));
    fields.externalId = DBOID(toInt(row.value(QStringLiteral("External_ID"))));
    fields.externalPath = text("External_Path");
    return resource;
}

const QString kResourceRow = QStringLiteral("SELECT * FROM Resources WHERE ID = :ID;");
const QString kRateGroupRow = QStringLiteral("SELECT * FROM Resource_Rate_Groups WHERE ID = :ID;");
const QString kRateRow = QStringLiteral("SELECT * FROM Resource_Rates WHERE ID = :ID;");

// The groups of the placeholder resource "Unassigned" carry no stored rates: they keep the ones
// they were made with.
bool isPlaceholderGroup(const IRateGroup &group) { return group.GetResourceID() == DBOID(1); }

bool holdsRate(const IRateGroup &group, const DBOID &rate) {
    const RateGroupRates &rates = group.GetRates();
    return rates.DefaultRate.ID == rate || std::any_of(rates.DatedRates.begin(), rates.DatedRates.end(),
                                                       [&](const CResourceRate &r) { return r.ID == rate; });
}

// The group that holds a dated or default rate with that identifier, or null.
CResourceRateGroup *groupHoldingRate(CProject &project, const DBOID &rate) {
    for (IRateGroup *group : project.rateGroups().objects())
        if (holdsRate(*group, rate))
            return static_cast<CResourceRateGroup *>(group);
    return nullptr;
}

// groupHoldingRate for many rates, from an index of the holders taken once: looking at every
// group for each changed rate made reading back a paste of many resources grow with the square of
// their count. While rates are read back groups only lose the rates they held (a group gains only
// the rate being read), so a group indexed as the first holder of a rate that holds it still is
// the one the look over every group finds; one that no longer holds it is looked for again.
class RateHolders {
public:
    explicit RateHolders(CProject &project) : m_project(project) {
        for (IRateGroup *group : project.rateGroups().objects()) {
            if (!group)
                continue;
            const RateGroupRates &rates = group->GetRates();
            m_first.emplace(rates.DefaultRate.ID.value(), group);
            for (const CResourceRate &rate : rates.DatedRates)
                m_first.emplace(rate.ID.value(), group);
        }
    }
    CResourceRateGroup *find(const DBOID &rate) const {
        const auto held = m_first.find(rate.value());
        if (held == m_first.end())
            return nullptr;
        if (holdsRate(*held->second, rate))
            return static_cast<CResourceRateGroup *>(held->second);
        return groupHoldingRate(m_project, rate);
    }

private:
    CProject &m_project;
    std::unordered_map<int, IRateGroup *> m_first;  // rate ID -> the first group holding it
};

}  // namespace

CResource *CScheduleEngine::ReadResourceRow(const CSqlQuery &row) {
    const ResourceRow read = readResourceRecord(row);
    return new CResource(&m_project->resources(), static_cast<IScheduleEngine *>(this), read.id, read.calendar,
                         read.number, read.fields);
}

void CScheduleEngine::LoadResources() {
    CResourcesContainer &resources = m_project->resources();
    // Objects still held from a former load are retired, never freed.
    while (auto *old = resources.TakeLast())
        detach(old, resources);
    forEachRow(m_storage, QStringLiteral("SELECT * FROM Resources;"),
               [&](const CSqlQuery &row) { resources.add(ReadResourceRow(row)); });
}

CResourceRateGroup *CScheduleEngine::ReadRateGroupRow(const CSqlQuery &row) {
    const DBOID id(toInt(row.value(QStringLiteral("ID"))));
    const DBOID resource(toInt(row.value(QStringLiteral("Resource_ID"))));
    // Checked before the group exists: a refused row leaves nothing behind.
    const bool isDefault = checkedFlag(row, "Resource_Rate_Groups", "Default_Flag");
    auto *group = new CResourceRateGroup(&m_project->rateGroups(), static_cast<IScheduleEngine *>(this), id, resource,
                                         toText(row.value(QStringLiteral("Rate_Group_Name"))));
    if (isDefault) {
        // A flag on a group whose resource is not loaded marks nothing.
        if (auto *owner = static_cast<CResource *>(m_project->resources().findById(resource)))
            owner->setDefaultRateGroupID(id);
    }
    return group;
}

void CScheduleEngine::LoadRateGroups() {
    CResourceRateGroupContainer &groups = m_project->rateGroups();
    // Objects still held from a former load are retired, never freed.
    while (auto *old = groups.TakeLast())
        detach(old, groups);
    forEachRow(m_storage, QStringLiteral("SELECT * FROM Resource_Rate_Groups;"),
               [&](const CSqlQuery &row) { groups.add(ReadRateGroupRow(row)); });
}

std::pair<DBOID, CResourceRate> CScheduleEngine::ReadResourceRateRow(const CSqlQuery &row) {
    const CResourceRate rate(DBOID(toInt(row.value(QStringLiteral("ID")))),
                             checkedCode(row, "Resource_Rates", "Currency", 1, 2),
                             toDouble(row.value(QStringLiteral("Standard_Rate"))),
                             toDouble(row.value(QStringLiteral("Overtime_Rate"))),
                             toDouble(row.value(QStringLiteral("Cost_Per_Use"))),
                             checkedCode(row, "Resource_Rates", "Period", CResourceRate::PerMinute, CResourceRate::PerYear),
                             toDateTime(row.value(QStringLiteral("Start_Date"))),
                             toDateTime(row.value(QStringLiteral("Finish_Date"))));
    return {DBOID(toInt(row.value(QStringLiteral("Group_ID")))), rate};
}

void CScheduleEngine::LoadResourceRates() {
    std::unordered_map<int, RateGroupRates> byGroup;
    forEachRow(m_storage, QStringLiteral("SELECT * FROM Resource_Rates;"), [&](const CSqlQuery &row) {
        const auto [group, rate] = ReadResourceRateRow(row);
        RateGroupRates &rates = byGroup[group.value()];
        if (rate.isDefaultRate())
            rates.DefaultRate = rate;  // a later default row of the group wins
        else
            rates.DatedRates.push_back(rate);
    });
    for (IRateGroup *group : m_project->rateGroups().objects()) {
        if (!group || isPlaceholderGroup(*group))
            continue;
        CRateGroupRates(*static_cast<CResourceRateGroup *>(group)).Assign(byGroup[group->GetID().value()]);
    }
}

// --- row by row -------------------------------------------------------------------------------------

void CScheduleEngine::ReloadResourceRows(const std::map<int, int> &rows) {
    CResourcesContainer &resources = m_project->resources();
    forEachChangedRow(m_storage, rows, kResourceRow, [&](int id, const CSqlQuery *row) {
        auto *held = static_cast<CResource *>(resources.findById(DBOID(id)));
        if (row && held) {
            // Every stored column; the default rate group comes from the rate groups' rows.
            const ResourceRow read = readResourceRecord(*row);
            held->fields() = read.fields;
            held->setCalendarID(read.calendar);
            held->setNumber(read.number);
        } else if (row) {
            resources.add(ReadResourceRow(*row));
        } else if (held) {
            resources.Remove(DBOID(id));
            detach(static_cast<IResource *>(held), resources);
        }
    });
    // Numbers may have changed.
    resources.Invalidate();
}

void CScheduleEngine::ReloadRateGroupRows(const std::map<int, int> &rows) {
    CResourceRateGroupContainer &groups = m_project->rateGroups();
    std::vector<DBOID> added;
    forEachChangedRow(m_storage, rows, kRateGroupRow, [&](int id, const CSqlQuery *row) {
        auto *held = static_cast<CResourceRateGroup *>(groups.findById(DBOID(id)));
        // A group that stops being its resource's default (or is gone) leaves the resource
        // without one, as a fresh load would.
        if (held)
            if (auto *owner = static_cast<CResource *>(m_project->resources().findById(held->GetResourceID())))
                if (owner->defaultRateGroupID() == held->GetID())
                    owner->setDefaultRateGroupID(DBOID());
        if (row && held) {
            held->LoadFromRecord(*row);
            if (checkedFlag(*row, "Resource_Rate_Groups", "Default_Flag"))
                if (auto *owner = static_cast<CResource *>(m_project->resources().findById(held->GetResourceID())))
                    owner->setDefaultRateGroupID(held->GetID());
        } else if (row) {
            groups.add(ReadRateGroupRow(*row));
            added.push_back(DBOID(id));
        } else if (held) {
            groups.Remove(DBOID(id));
            detach(static_cast<IRateGroup *>(held), groups);
        }
    });
    groups.Invalidate();
    // A group that came back brings the rates its rows hold (they came back with it): one read for
    // all such groups, group by group in the order they were added, each group's rates in row order.
    if (added.empty())
        return;
    QString ids = QStringLiteral("[");
    for (const DBOID &id : added)
        ids += QString::number(id.value()) + QLatin1Char(',');
    ids.back() = QLatin1Char(']');
    forEachRow(m_storage,
               QStringLiteral("SELECT * FROM Resource_Rates WHERE Group_ID IN (SELECT value FROM json_each(:ids)) "
                              "ORDER BY Group_ID, ID;"),
               QStringLiteral(":ids"), ids, [&](const CSqlQuery &row) {
                   const auto [groupId, rate] = ReadResourceRateRow(row);
                   placeRate(groupId, rate);
               });
}

void CScheduleEngine::ReloadResourceRateRows(const std::map<int, int> &rows) {
    const RateHolders holders(*m_project);
    forEachChangedRow(m_storage, rows, kRateRow, [&](int id, const CSqlQuery *row) {
        // A rate that moved between default and dated, or between groups, is taken out first.
        if (CResourceRateGroup *holder = holders.find(DBOID(id)))
            removeRate(*holder, DBOID(id));
        if (row) {
            const auto [groupId, rate] = ReadResourceRateRow(*row);
            placeRate(groupId, rate);
        }
    });
}

void CScheduleEngine::placeRate(const DBOID &groupId, const CResourceRate &rate) {
    auto *group = static_cast<CResourceRateGroup *>(m_project->rateGroups().findById(groupId));
    if (!group) {
        qDebug() << "Rate" << rate.ID.value() << "names rate group" << groupId.value() << "which is not loaded";
        return;
    }
    if (isPlaceholderGroup(*group))
        return;
    RateGroupRates rates = group->GetRates();
    if (rate.isDefaultRate()) {
        rates.DefaultRate = rate;
    } else {
        // Dated rates stay in row order, as a fresh load reads them.
        std::erase_if(rates.DatedRates, [&](const CResourceRate &r) { return r.ID == rate.ID; });
        const auto at = std::find_if(rates.DatedRates.begin(), rates.DatedRates.end(),
                                     [&](const CResourceRate &r) { return r.ID.value() > rate.ID.value(); });
        rates.DatedRates.insert(at, rate);
    }
    CRateGroupRates(*group).Assign(rates);
}

void CScheduleEngine::removeRate(CResourceRateGroup &group, const DBOID &rate) {
    RateGroupRates rates = group.GetRates();
    if (rates.DefaultRate.ID == rate)
        rates.DefaultRate = CResourceRate();  // the group falls back to a new default rate
    std::erase_if(rates.DatedRates, [&](const CResourceRate &r) { return r.ID == rate; });
    CRateGroupRates(group).Assign(rates);
}
