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
// Ownership: the resource and its groups belong to their containers while filed; whenever they
// are not (before the first redo, after an undo) the command owns them and frees them when the
// undo stack drops it. Storage, containers and engine are not owned.

#include <QList>
#include <functional>
#include <QUndoCommand>

class CResource;
class CResourceRateGroup;
class CResourceRateGroupContainer;
class CResourcesContainer;
class ISqlStorage;
class QObject;

class CBaseAddDeleteResourceCommand : public QUndoCommand {
public:
    CBaseAddDeleteResourceCommand(QObject *engine, ISqlStorage *storage, CResourcesContainer *resources,
                                  CResourceRateGroupContainer *groups, CResource *resource,
                                  QList<CResourceRateGroup *> rateGroups);
    ~CBaseAddDeleteResourceCommand() override;

    CResource *resource() const { return m_resource; }

protected:
    // The transaction frame of redo (insert) and undo (delete) with its report and signal.
    void apply(bool insert);
    // Writes the rows; returns what gives the objects their new identifiers once committed.
    std::function<void()> insertRows();
    void deleteRows();

private:
    QObject *m_engine;                         // receives the reports and signals; may be null
    ISqlStorage *m_storage;                    // null: the command does nothing
    CResourcesContainer *m_resources;          // the project's resources
    CResourceRateGroupContainer *m_groups;     // the project's rate groups
    CResource *m_resource;                     // owned while not filed
    QList<CResourceRateGroup *> m_rateGroups;  // the first is the default group; owned while not filed
    bool m_filed = false;                      // the objects are held by their containers
};

class CAddResourceCommand : public CBaseAddDeleteResourceCommand {
public:
    using CBaseAddDeleteResourceCommand::CBaseAddDeleteResourceCommand;
    void redo() override { apply(true); }
    void undo() override { apply(false); }
};
