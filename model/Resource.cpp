/*
 * Answers for one resource from three sources: row columns from m_fields, rates and costs from the
 * engine, and work from sums over the engine's list of assignments. Setters change nothing here;
 * they pass m_id and the new value to the engine. Some computed getters first look at m_pinned,
 * which CopyComputedValues fills from another resource, and fall back to computing only while the
 * figure is unpinned. The resource type in m_fields decides whether overtime rates, overtime costs
 * and maximum units exist at all and how work is summed.
 */
#include "model/Resource.h"

#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/ResourcesContainer.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

// The marker is compared exactly, so 0 counts as pinned: a copied cost of 0 is returned as it is
// and the engine is not asked.
bool pinned(double value) { return value != -1.0; }
bool pinned(Duration value) { return value != Duration(-1); }

}  // namespace

CResource::CResource(CResourcesContainer *container, IScheduleEngine *engine, const DBOID &calendar, int number)
    : m_engine(engine), m_container(container), m_calendarId(calendar), m_number(number) {}

CResource::CResource(CResourcesContainer *container, IScheduleEngine *engine, const DBOID &id,
                     const DBOID &calendar, int number, const Fields &fields)
    : m_engine(engine), m_container(container), m_id(id), m_calendarId(calendar), m_number(number),
      m_fields(fields) {}

CResource::~CResource() {
    // Removal goes by identifier and not by address, so m_id must still be the one under which the
    // container knows this resource.
    if (m_container)
        m_container->Remove(m_id);
}

// The setter leaves m_fields alone. GetName shows the new text only once m_fields has been
// written, which the edit commands can do through fields(). The other forwarding setters of row
// columns work the same way.
void CResource::SetName(const QString &name) { m_engine->editResourceName(m_id, name); }
void CResource::SetInitials(const QString &initials) { m_engine->editResourceInitials(m_id, initials); }

QString CResource::GetMaterialLabel() const { return isMaterial() ? m_fields.materialLabel : QString(); }

bool CResource::SetMaterialLabel(const QString &label) {
    // A null string means that no label was given and is accepted for any type. This test has to
    // precede the type check, or passing no label to a working resource would throw. An empty but
    // non-null string goes on as a real edit.
    if (label.isNull())
        return true;
    if (!isMaterial())
        throw std::logic_error(QCoreApplication::translate("CResource",
                                                           "You can not add material label to non-material resource")
                                   .toStdString());
    m_engine->editResourceMaterialLabel(m_id, label);
    return true;
}

void CResource::SetEmail(const QString &email) { m_engine->editResourceEmail(m_id, email); }
void CResource::SetDepartment(const QString &department) { m_engine->editResourceDepartment(m_id, department); }
void CResource::SetRole(const QString &role) { m_engine->editResourceRole(m_id, role); }
void CResource::SetJobTitle(const QString &jobTitle) { m_engine->editResourceJobTitle(m_id, jobTitle); }
void CResource::SetGroup(const QString &group) { m_engine->editResourceGroup(m_id, group); }
void CResource::SetCode(const QString &code) { m_engine->editResourceCode(m_id, code); }
void CResource::SetNotes(const QString &notes) { m_engine->editResourceNotes(m_id, notes); }
void CResource::SetHyperlink(const QString &hyperlink) { m_engine->editResourceHyperlink(m_id, hyperlink); }
void CResource::SetHyperlinkAddress(const QString &address) { m_engine->editResourceHyperlinkAddress(m_id, address); }
void CResource::SetHyperlinkSubAddress(const QString &subAddress) {
    m_engine->editResourceHyperlinkSubaddress(m_id, subAddress);
}
void CResource::SetType(EResourceType type) { m_engine->editResourceType(m_id, type); }
void CResource::SetAccrueAt(EAccrueAtType accrual) { m_engine->editResourceAccrueType(m_id, accrual); }

// The stored figure is only hidden, not cleared: a material with maxUnits 100 reads 0, and reads
// 100 again if its type changes back while the column is untouched.
double CResource::GetMaxUnits() const { return isMaterial() ? 0.0 : m_fields.maxUnits; }

void CResource::SetMaxUnits(double units) {
    if (!isMaterial())
        m_engine->editResourceMaxUnits(m_id, units);
}

void CResource::SetExternalID(DBOID id) { m_engine->editResourceExternalId(m_id, id); }
void CResource::SetExternalPath(const QString &path) { m_engine->editResourceExternalPath(m_id, path); }

// Resolved by identifier on every call, so a changed m_calendarId takes effect at once. Callers
// must expect null, which is the result while the engine has no project.
ICalendar *CResource::GetCalendar() const {
    IProject *project = m_engine->getProject();
    return project ? project->GetCalendar(m_calendarId) : nullptr;
}

double CResource::GetStandardRate() const { return m_engine->getResourceStandardRate(m_id); }
void CResource::SetStandardRate(double rate) { m_engine->editResourceStandardRate(m_id, rate); }

// The standard rate and the cost per use are passed through for every type; only the overtime rate
// is cut off for a material.
double CResource::GetOvertimeRate() const { return isMaterial() ? 0.0 : m_engine->getResourceOvertimeRate(m_id); }

void CResource::SetOvertimeRate(double rate) {
    if (!isMaterial())
        m_engine->editResourceOvertimeRate(m_id, rate);
}

double CResource::GetCostPerUse() const { return m_engine->getResourceCostPerUse(m_id); }
void CResource::SetCostPerUse(double cost) { m_engine->editResourceCostPerUse(m_id, cost); }

double CResource::GetActualCost() const {
    return pinned(m_pinned.actualCost) ? m_pinned.actualCost : m_engine->getResourceActualCost(m_id);
}

double CResource::GetRemainingCost() const {
    return pinned(m_pinned.remainingCost) ? m_pinned.remainingCost : m_engine->getResourceRemainingCost(m_id);
}

// The total figures have no pinned counterpart: both ask the engine even when the actual and
// remaining costs are pinned.
double CResource::GetCost() const { return m_engine->getResourceCost(m_id); }
double CResource::GetTotalCost() const { return m_engine->getResourceTotalCost(m_id); }

double CResource::GetActualOvertimeCost() const {
    // The pin is tested before the type. CopyComputedValues does not set this pin on a material,
    // which then falls through to 0.
    if (pinned(m_pinned.actualOvertimeCost))
        return m_pinned.actualOvertimeCost;
    return isMaterial() ? 0.0 : m_engine->getResourceActualOvertimeCost(m_id);
}

double CResource::GetRemainingOvertimeCost() const {
    if (pinned(m_pinned.remainingOvertimeCost))
        return m_pinned.remainingOvertimeCost;
    return isMaterial() ? 0.0 : m_engine->getResourceRemainingOvertimeCost(m_id);
}

double CResource::GetOvertimeCost() const { return isMaterial() ? 0.0 : m_engine->getResourceOvertimeCost(m_id); }

double CResource::GetPeakUnits() const {
    return pinned(m_pinned.peakUnits) ? m_pinned.peakUnits : m_engine->getResourcePeakUnits(m_id);
}

// Built from the other getters, so pinned parts flow into the totals. With remaining regular work
// 300, actual work 120 and overtime work 60, regular work is 420 and work is 480.
Duration CResource::GetWork() const { return GetOvertimeWork() + GetRegularWork(); }
Duration CResource::GetRegularWork() const { return GetRemainingRegularWork() + GetActualWork(); }

Duration CResource::GetRemainingRegularWork() const {
    return pinned(m_pinned.remainingRegularWork) ? m_pinned.remainingRegularWork : sumWork(false);
}

Duration CResource::GetActualWork() const {
    return pinned(m_pinned.actualWork) ? m_pinned.actualWork : sumWork(true);
}

// Adds raw duration values in 64 bits, taking actual work when the flag is true and remaining work
// otherwise. It never looks at the pins; its two callers do that before calling it.
Duration CResource::sumWork(bool actual) const {
    std::int64_t sum = 0;
    for (const IAssignment *assignment : GetAssignments()) {
        if (!isMaterial()) {
            sum += (actual ? assignment->GetActualWork() : assignment->GetRemainingWork()).value();
            continue;
        }
        // A material resource's work is its quantity, shared by the actual and remaining durations.
        const double a = double(assignment->GetActualDuration().value());
        const double r = double(assignment->GetRemainingDuration().value());
        // An assignment with no duration at all adds nothing, which also avoids dividing by zero.
        // Otherwise the units are split by duration: 8 units with 120 actual and 360 remaining
        // give 2 as actual and 6 as remaining work. Adding 0.5 before the cut to an integer rounds
        // each share to the nearest whole number, separately for each assignment.
        if (a + r > 0)
            sum += std::int64_t(assignment->GetUnits() * (actual ? a : r) / (a + r) + 0.5);
    }
    return Duration(sum);
}

Duration CResource::GetOvertimeWork() const { return GetActualOvertimeWork() + GetRemainingOvertimeWork(); }

// Takes each assignment's own overtime total, while GetOvertimeWork adds the actual and remaining
// parts. Of the overtime work getters this is the only one that can be pinned, so the two may
// differ on a resource with copied values.
Duration CResource::GetAssignedOvertimeWork() const {
    if (pinned(m_pinned.assignedOvertimeWork))
        return m_pinned.assignedOvertimeWork;
    Duration sum;
    for (const IAssignment *assignment : GetAssignments())
        sum += assignment->GetOvertimeWork();
    return sum;
}

Duration CResource::GetRemainingOvertimeWork() const {
    Duration sum;
    for (const IAssignment *assignment : GetAssignments())
        sum += assignment->GetRemainingOvertimeWork();
    return sum;
}

Duration CResource::GetActualOvertimeWork() const {
    Duration sum;
    for (const IAssignment *assignment : GetAssignments())
        sum += assignment->GetActualOvertimeWork();
    return sum;
}

void CResource::UnassignFromAllTasks() { m_engine->unassignResourceFromAllTasks(m_id); }

const QList<IAssignment *> &CResource::GetAssignments() const { return m_engine->getResourceAssignments(m_id); }

IRateGroup *CResource::AddRateGroup(const QString &name) { return m_engine->addRateGroup(m_id, name); }
void CResource::DeleteRateGroup(const DBOID &group) { m_engine->deleteRateGroup(group); }

// Depends on m_defaultRateGroupId, which neither constructor sets; until setDefaultRateGroupID has
// run, the engine is asked with a default-constructed identifier.
IRateGroup *CResource::GetDefaultRateGroup() const {
    return m_engine->getResourceRateGroup(m_id, m_defaultRateGroupId);
}

IRateGroup *CResource::GetRateGroup(const DBOID &group) const { return m_engine->getResourceRateGroup(m_id, group); }

const QList<IRateGroup *> &CResource::GetRateGroups() const { return m_engine->getResourceRateGroups(m_id); }

// Reads the source through its getters, so figures pinned there are handed on. Afterwards the
// pinned getters no longer follow this resource's own assignments, and another call is needed to
// take over newer figures.
void CResource::CopyComputedValues(const IResource *source) {
    m_pinned.peakUnits = source->GetPeakUnits();
    m_pinned.actualWork = source->GetActualWork();
    m_pinned.remainingRegularWork = source->GetRemainingRegularWork();
    m_pinned.assignedOvertimeWork = source->GetAssignedOvertimeWork();
    m_pinned.actualCost = source->GetActualCost();
    m_pinned.remainingCost = source->GetRemainingCost();
    // The type tested is this resource's, not the source's. Where the type is copied as well,
    // CopyFields has to run first for the choice to follow the source.
    if (!isMaterial()) {
        m_pinned.actualOvertimeCost = source->GetActualOvertimeCost();
        m_pinned.remainingOvertimeCost = source->GetRemainingOvertimeCost();
    }
}

void CResource::SetCalendar(const DBOID &calendar) { m_engine->editResourceCalendar(m_id, calendar); }

// Writes the members directly, without an engine edit. The columns are copied one by one because
// assigning the whole Fields struct would also overwrite the contact fields and the external
// reference.
void CResource::CopyFields(const CResource &other) {
    m_calendarId = other.m_calendarId;
    m_number = other.m_number;
    const Fields &o = other.m_fields;
    m_fields.name = o.name;
    m_fields.initials = o.initials;
    m_fields.materialLabel = o.materialLabel;
    m_fields.group = o.group;
    m_fields.code = o.code;
    m_fields.notes = o.notes;
    m_fields.hyperlink = o.hyperlink;
    m_fields.hyperlinkAddress = o.hyperlinkAddress;
    m_fields.hyperlinkSubAddress = o.hyperlinkSubAddress;
    m_fields.type = o.type;
    m_fields.accrueAt = o.accrueAt;
    m_fields.maxUnits = o.maxUnits;
}

// Stricter than what CopyFields copies: the identifier and the default rate group must match too.
// Contact fields, the external reference and pinned values are not compared. A null and an empty
// text count as equal, while maxUnits is compared exactly. A new column takes part only when it is
// added to this list.
void CResource::Compare(const CResource &other) const {
    const Fields &a = m_fields, &b = other.m_fields;
    const bool same = m_id == other.m_id && m_defaultRateGroupId == other.m_defaultRateGroupId &&
                      m_calendarId == other.m_calendarId && m_number == other.m_number && a.name == b.name &&
                      a.initials == b.initials && a.materialLabel == b.materialLabel && a.group == b.group &&
                      a.code == b.code && a.notes == b.notes && a.hyperlink == b.hyperlink &&
                      a.hyperlinkAddress == b.hyperlinkAddress && a.hyperlinkSubAddress == b.hyperlinkSubAddress &&
                      a.type == b.type && a.accrueAt == b.accrueAt && a.maxUnits == b.maxUnits;
    if (!same)
        throw std::runtime_error(
            QCoreApplication::translate("CResource", "Two resources are not the same").toStdString());
}
