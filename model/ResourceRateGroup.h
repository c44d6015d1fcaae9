#pragma once
// CResourceRateGroup: one cost rate table of a resource (a Resource_Rate_Groups row) with its
// default rate and its dated rates. Setters forward to the engine's rate-group edits
// (IRateGroupAccessor), whose undo commands write the database and then change the group through
// CRateGroupRates. Owned by the project's CResourceRateGroupContainer.
//
// Loader: CResourceRateGroup(container, engine, ID, resource ID, name), then
// CRateGroupRates(group).Assign(rates) with the rows of Resource_Rates; the container's add takes it.

#include "model/IRateGroup.h"

#include <QObject>

class CResourceRateGroupContainer;
class CSqlQuery;
class IScheduleEngine;

class CResourceRateGroup : public QObject, public IRateGroup {
    Q_OBJECT
    Q_INTERFACES(IBase IRateGroup)

public:
    // The rates start as a new default rate (identifier 0) and no dated rates.
    CResourceRateGroup(CResourceRateGroupContainer *container, IScheduleEngine *engine, const DBOID &id,
                       const DBOID &resource, const QString &name);
    // Takes the group out of its container.
    ~CResourceRateGroup() override;

    const DBOID &GetID() const override { return m_id; }
    const DBOID &GetResourceID() const override { return m_resourceId; }
    const QString &GetName() const override { return m_name; }
    void SetName(const QString &name) override;
    bool IsDefault() const override;
    void SetDefault() override;
    const RateGroupRates &GetRates() const override { return m_rates; }
    void SetRates(const RateGroupRates &rates) override;
    CResourceRate AddRate(const CResourceRate &rate) override;
    void DeleteRate(const DBOID &rate) override;
    // The first dated rate with the identifier, else the default rate when it matches; throws
    // std::logic_error "Can`t find appropriate resource rate".
    const CResourceRate &GetRate(const DBOID &rate) const override;
    const CResourceRate &GetRateAt(const QDate &date) const override;
    void SetRate(const DBOID &rate, const CResourceRate &newRate) override;
    const QList<IAssignment *> &GetAssignments() const override;

    // Re-reads Resource_ID and Rate_Group_Name from the current row; the rates stay.
    void LoadFromRecord(const CSqlQuery &row);
    // Throws std::runtime_error "Two rate groups are not the same" unless every field and rate is equal.
    void Compare(const CResourceRateGroup &other) const;

    // For the edit commands: set the stored fields after the database was written.
    void setID(const DBOID &id) { m_id = id; }
    void setResourceID(const DBOID &resource) { m_resourceId = resource; }
    void setNameField(const QString &name) { m_name = name; }

private:
    friend class CRateGroupRates;
    RateGroupRates &ratesForEdit() { return m_rates; }

    IScheduleEngine *m_engine;                  // where edits go; not owned
    DBOID m_id;                                 // Resource_Rate_Groups.ID
    DBOID m_resourceId;                         // Resource_ID
    QString m_name;                             // Rate_Group_Name
    RateGroupRates m_rates;                     // default rate, then the dated rates in the order added
    CResourceRateGroupContainer *m_container;   // the owner; may be null
};
