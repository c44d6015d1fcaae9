#pragma once
// The undo commands of a rate group's rates and of a resource's default group. Every command
// writes its rows at every redo and undo, each time in one unnamed storage transaction, then
// brings the model in step and reports the changed tables to the engine (no rescheduling): one
// undo step covers the database and the model. Refusals (a second default rate, a duplicate or
// missing rate, the default rate deleted) are decided before anything is written; a failing
// statement rolls its transaction back and the model stays as it was.
//
// Inserted rows keep the identifiers the database gave them at the first redo and come back with
// them at every later redo, so commands further up the stack keep naming valid rows.

#include "model/DBOID.h"
#include "model/IRateGroup.h"
#include "model/ResourceRate.h"

#include <QDateTime>
#include <QUndoCommand>

class CResourceRateGroup;
class IProject;
class IResourceAccessor;
class ISqlStorage;
class QObject;

// Where the rate commands write and whom they tell. Nothing is owned; engine may be null.
struct RateEditTarget {
    QObject *engine;       // receives emitOnProjectModified(false, tables); may be null
    ISqlStorage *storage;  // the document storage; without one the commands do nothing
    IProject *project;     // finds the rate group by identifier at every apply
    DBOID group;           // the rate group
};

// A new rate in a group ("Add Resource Rate"). After the first redo rate() carries its identifier.
class CAddResourceRateCmd : public QUndoCommand {
public:
    CAddResourceRateCmd(const RateEditTarget &target, const CResourceRate &rate);
    void redo() override;
    void undo() override;
    const CResourceRate &rate() const { return m_rate; }

private:
    RateEditTarget m_target;
    CResourceRate m_rate;    // the rate; its identifier is set by the first redo
};

// Removes a dated rate ("Delete Resource Rate"); undo puts it back at its place in the list.
class CDeleteResourceRateCmd : public QUndoCommand {
public:
    CDeleteResourceRateCmd(const RateEditTarget &target, const CResourceRate &rate);
    void redo() override;
    void undo() override;

private:
    RateEditTarget m_target;
    CResourceRate m_rate;  // the rate as it was
    int m_index = -1;      // its place among the dated rates, read by the first redo
};

// Overwrites every field of a rate ("Set Resource Rate"). Both rates have one identifier.
class CUpdateResourceRateCmd : public QUndoCommand {
public:
    CUpdateResourceRateCmd(const RateEditTarget &target, const CResourceRate &newRate, const CResourceRate &oldRate);
    void redo() override;
    void undo() override;

private:
    void apply(const CResourceRate &rate);

    RateEditTarget m_target;
    CResourceRate m_new;  // the rate after the edit
    CResourceRate m_old;  // the rate before the edit
};

// Moves the default flag from one group of a resource to another ("Edit Default Resource Rate
// Group"): both rows in one transaction, then the resource's default-group member.
class CUpdateDefaultRateGroupCmd : public QUndoCommand {
public:
    CUpdateDefaultRateGroupCmd(const RateEditTarget &target, const DBOID &resource, const DBOID &newDefault,
                               const DBOID &oldDefault);
    void redo() override { apply(m_new, m_old); }
    void undo() override { apply(m_old, m_new); }

private:
    void apply(const DBOID &gets, const DBOID &loses);

    RateEditTarget m_target;  // its group is unused
    DBOID m_resource;         // the resource whose default group changes
    DBOID m_new;              // the group that becomes the default
    DBOID m_old;              // the group that was the default; may be invalid
};

// One amount of a resource's rate in force ("Edit Resource Standard Rate", ...). The rate is the
// first dated rate of the resource's default group in force at the moment the command was built,
// else the group's default rate; every redo and undo writes that same rate, whenever it runs.
class CEditDefaultResourceRateCommand : public QUndoCommand {
public:
    using Amount = double CResourceRate::*;

    CEditDefaultResourceRateCommand(QObject *engine, ISqlStorage *storage, IResourceAccessor *resources,
                                    const DBOID &resource, double oldValue, double newValue, Amount amount,
                                    const char *column, const QDateTime &moment);
    void redo() override { apply(m_new); }
    void undo() override { apply(m_old); }

    // The rate of the group in force at the moment: the first dated rate whose range holds it
    // (an invalid start or finish leaves that side open), else the default rate.
    static const CResourceRate &rateInForce(const RateGroupRates &rates, const QDateTime &moment);

private:
    void apply(double value);

    QObject *m_engine;               // may be null
    ISqlStorage *m_storage;          // may be null: nothing happens then
    IResourceAccessor *m_resources;  // finds the resource's default group; not owned
    DBOID m_resource;
    double m_old;
    double m_new;
    Amount m_amount;                 // Standard_Rate, Overtime_Rate or Cost_Per_Use
    QString m_sql;                   // UPDATE Resource_Rates SET <column> = :value WHERE (ID = :id);
    QDateTime m_moment;              // wall clock when the command was built
};
