#pragma once
// "Add Resource": the undo command that writes a new resource with its rate groups and their
// rates (CAddResourceCommand over its base CBaseAddDeleteResourceCommand).
//
// Each redo and undo is one unnamed storage transaction. insertRows (redo) writes the Resources
// row, then every rate group (the first one is the resource's default group) with its default
// rate and its dated rates; rows without an identifier get theirs from the database and keep it,
// so a later redo writes the same identifiers. It then files the resource and its groups in their
// containers. deleteRows (undo) deletes the Resources row (the schema's triggers remove groups,
// rates and assignments) and takes the resource and its groups out of their containers. Both
// report the changed tables without a recalculation request and then emit the engine's
// onResourceAdded(number) or onResourceDeleted(number).
//
// Identifiers reach the model only after the transaction committed: a failed statement leaves
// database and objects as they were. An empty group list throws "Specify resource rate groups!"
// before anything is written.
//
// Lifetime: the resource and its groups are the command's until their first filing; from then on
// the project owns them (see CProject::retire). Undo takes out whichever objects the containers
// hold under the identifiers (a reload may have put others there) and redo files those again.
// Storage, project and engine are not owned.

#include <QList>
#include <functional>
#include <QUndoCommand>

class CProject;
class CResource;
class CResourceRateGroup;
class ISqlStorage;
class QObject;

class CBaseAddDeleteResourceCommand : public QUndoCommand {
public:
    CBaseAddDeleteResourceCommand(QObject *engine, ISqlStorage *storage, CProject *project, CResource *resource,
                                  QList<CResourceRateGroup *> rateGroups);
    ~CBaseAddDeleteResourceCommand() override;

    CResource *resource() const { return m_resource; }

private:
    // Files the objects, or takes them out and retires them.
    void file();
    void takeOut();

protected:
    // The transaction frame of redo (insert) and undo (delete) with its report and signal.
    void apply(bool insert);
    // Writes the rows; returns what gives the objects their new identifiers once committed.
    std::function<void()> insertRows();
    void deleteRows();

private:
    QObject *m_engine;                         // receives the reports and signals; may be null
    ISqlStorage *m_storage;                    // null: the command does nothing
    CProject *m_project;                       // holds resources and rate groups; not null
    CResource *m_resource;                     // owned only before the first filing
    QList<CResourceRateGroup *> m_rateGroups;  // the first is the default group; likewise
    bool m_everFiled = false;                  // the project owns the objects
};

class CAddResourceCommand : public CBaseAddDeleteResourceCommand {
public:
    using CBaseAddDeleteResourceCommand::CBaseAddDeleteResourceCommand;
    void redo() override { apply(true); }
    void undo() override { apply(false); }
};
