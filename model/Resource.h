#pragma once
// CResource: one resource of the project (a Resources row): a person or machine that works, or a
// material that is consumed. Setters forward to the engine's resource edits (IResourceAccessor)
// and rate-group edits (IRateGroupAccessor); work and cost are summed over the assignments.
// Owned by the project's CResourcesContainer.
//
// Material rule: a material resource (type 2) has no maximum units, no overtime rate and no
// overtime cost (0, and their setters are ignored), and it alone carries a material label.
//
// Pinned values: a resource that mirrors a shared-pool resource keeps the pool's computed figures
// (CopyComputedValues); while a value is not pinned (-1) its getter computes it on every call.
//
// Loader: the loading constructor with the row's columns; then setDefaultRateGroupID from the
// group whose Default_Flag is set.

#include "model/IResource.h"

#include <QObject>

class CResourcesContainer;
class IScheduleEngine;

class CResource : public QObject, public IResource {
    Q_OBJECT
    Q_INTERFACES(IBase IResource)

public:
    // The columns of one Resources row, as the loading constructor takes them.
    struct Fields {
        QString name, initials, materialLabel, email, department, role, jobTitle, group, code, notes;
        QString hyperlink, hyperlinkAddress, hyperlinkSubAddress;
        EResourceType type = EResourceType::Work;
        EAccrueAtType accrueAt = EAccrueAtType::Prorated;
        double maxUnits = 100.0;
        QString externalPath;
        DBOID externalId;
    };

    // A new resource: invalid ID, type work, accrual prorated, max units 100, empty texts.
    CResource(CResourcesContainer *container, IScheduleEngine *engine, const DBOID &calendar, int number);
    // A loaded resource.
    CResource(CResourcesContainer *container, IScheduleEngine *engine, const DBOID &id, const DBOID &calendar,
              int number, const Fields &fields);
    // Takes the resource out of its container.
    ~CResource() override;

    const DBOID &GetID() const override { return m_id; }
    int GetNumber() const override { return m_number; }
    const QString &GetName() const override { return m_fields.name; }
    void SetName(const QString &name) override;
    const QString &GetInitials() const override { return m_fields.initials; }
    void SetInitials(const QString &initials) override;
    QString GetMaterialLabel() const override;
    bool SetMaterialLabel(const QString &label) override;
    const QString &GetEmail() const override { return m_fields.email; }
    void SetEmail(const QString &email) override;
    const QString &GetDepartment() const override { return m_fields.department; }
    void SetDepartment(const QString &department) override;
    const QString &GetRole() const override { return m_fields.role; }
    void SetRole(const QString &role) override;
    const QString &GetJobTitle() const override { return m_fields.jobTitle; }
    void SetJobTitle(const QString &jobTitle) override;
    const QString &GetGroup() const override { return m_fields.group; }
    void SetGroup(const QString &group) override;
    const QString &GetCode() const override { return m_fields.code; }
    void SetCode(const QString &code) override;
    const QString &GetNotes() const override { return m_fields.notes; }
    void SetNotes(const QString &notes) override;
    const QString &GetHyperlink() const override { return m_fields.hyperlink; }
    void SetHyperlink(const QString &hyperlink) override;
    const QString &GetHyperlinkAddress() const override { return m_fields.hyperlinkAddress; }
    void SetHyperlinkAddress(const QString &address) override;
    const QString &GetHyperlinkSubAddress() const override { return m_fields.hyperlinkSubAddress; }
    void SetHyperlinkSubAddress(const QString &subAddress) override;
    EResourceType GetType() const override { return m_fields.type; }
    void SetType(EResourceType type) override;
    EAccrueAtType GetAccrueAt() const override { return m_fields.accrueAt; }
    void SetAccrueAt(EAccrueAtType accrual) override;
    double GetMaxUnits() const override;
    void SetMaxUnits(double units) override;
    DBOID GetExternalID() const override { return m_fields.externalId; }
    void SetExternalID(DBOID id) override;
    QString GetExternalPath() const override { return m_fields.externalPath; }
    void SetExternalPath(const QString &path) override;
    ICalendar *GetCalendar() const override;
    const DBOID &GetCalendarID() const override { return m_calendarId; }
    double GetStandardRate() const override;
    void SetStandardRate(double rate) override;
    double GetOvertimeRate() const override;
    void SetOvertimeRate(double rate) override;
    double GetCostPerUse() const override;
    void SetCostPerUse(double cost) override;
    double GetActualCost() const override;
    double GetRemainingCost() const override;
    double GetCost() const override;
    double GetTotalCost() const override;
    double GetActualOvertimeCost() const override;
    double GetRemainingOvertimeCost() const override;
    double GetOvertimeCost() const override;
    double GetPeakUnits() const override;
    Duration GetWork() const override;
    Duration GetRegularWork() const override;
    Duration GetRemainingRegularWork() const override;
    Duration GetActualWork() const override;
    Duration GetOvertimeWork() const override;
    Duration GetAssignedOvertimeWork() const override;
    Duration GetRemainingOvertimeWork() const override;
    Duration GetActualOvertimeWork() const override;
    void UnassignFromAllTasks() override;
    const QList<IAssignment *> &GetAssignments() const override;
    IRateGroup *AddRateGroup(const QString &name) override;
    void DeleteRateGroup(const DBOID &group) override;
    IRateGroup *GetDefaultRateGroup() const override;
    IRateGroup *GetRateGroup(const DBOID &group) const override;
    const QList<IRateGroup *> &GetRateGroups() const override;
    void CopyComputedValues(const IResource *source) override;

    virtual void SetCalendar(const DBOID &calendar);

    // Overwrites the row's fields with the other's (calendar, number, name, initials, material
    // label, group, code, notes, hyperlinks, type, accrual, max units); identity, contact fields,
    // the shared-pool reference and the pinned values stay.
    void CopyFields(const CResource &other);
    // Throws std::runtime_error "Two resources are not the same" unless the compared fields are equal.
    void Compare(const CResource &other) const;

    bool isMaterial() const { return m_fields.type == EResourceType::Material; }
    const DBOID &defaultRateGroupID() const { return m_defaultRateGroupId; }
    // For the loader and the edit commands.
    void setDefaultRateGroupID(const DBOID &group) { m_defaultRateGroupId = group; }
    void setID(const DBOID &id) { m_id = id; }
    Fields &fields() { return m_fields; }
    void setCalendarID(const DBOID &calendar) { m_calendarId = calendar; }
    void setNumber(int number) { m_number = number; }

private:
    // Sums the work of the assignments: material resources by their share of the units.
    Duration sumWork(bool actual) const;

    // The figures that CopyComputedValues pins; -1 while not pinned.
    struct Pinned {
        double peakUnits = -1.0;
        Duration actualWork{-1};
        Duration remainingRegularWork{-1};
        Duration assignedOvertimeWork{-1};
        double actualCost = -1.0;
        double remainingCost = -1.0;
        double actualOvertimeCost = -1.0;
        double remainingOvertimeCost = -1.0;
    };

    IScheduleEngine *m_engine;            // where edits and computed values go; not owned
    CResourcesContainer *m_container;     // the owner; may be null
    DBOID m_id;                           // Resources.ID
    DBOID m_defaultRateGroupId;           // the resource's default rate group
    DBOID m_calendarId;                   // Calendar_ID
    int m_number = 0;                     // Resource_Number
    Fields m_fields;                      // the other columns
    Pinned m_pinned;                      // pinned computed values
};
