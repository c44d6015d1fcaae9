#pragma once
// The undo commands that add and delete a whole rate group. Like the rate commands they write at
// every redo and undo in one unnamed transaction, then bring the rate-group container in step and
// report the changed tables (no rescheduling). While the group is in the container the command
// knows it only by identifier; while it is out, the command owns the object and destroys it with
// itself. A group comes back with its rates under their former identifiers.

#include "model/DBOID.h"

#include <QUndoCommand>

#include <memory>

class CResourceRateGroup;
class CResourceRateGroupContainer;
class ISqlStorage;
class QObject;

class CRateGroupCommandBase : public QUndoCommand {
public:
    ~CRateGroupCommandBase() override;

protected:
    // group: the object the command starts with (out of the container, owned from here on), or
    // null when the group is in the container under id.
    CRateGroupCommandBase(QObject *engine, ISqlStorage *storage, CResourceRateGroupContainer *container,
                          std::unique_ptr<CResourceRateGroup> group, const DBOID &id);

    // Writes the held group's row and its rates' rows (each under its identifier, a new one the
    // first time), then hands the group to the container.
    void insertGroup();
    // Deletes the group's row (the schema takes its rates) and takes the group out of the
    // container into the command.
    void deleteGroup();

    QObject *m_engine;                           // may be null
    ISqlStorage *m_storage;                      // without one nothing is written or changed
    CResourceRateGroupContainer *m_container;    // not owned
    std::unique_ptr<CResourceRateGroup> m_held;  // the group while the container does not hold it
    DBOID m_id;                                  // the group's identifier (invalid before the first add)
};

// "Add Resource Rate Group": the new group (and its default and dated rates) gets its identifiers
// at the first redo; groupId() tells it afterwards.
class CAddResourceRateGroupCmd : public CRateGroupCommandBase {
public:
    CAddResourceRateGroupCmd(QObject *engine, ISqlStorage *storage, CResourceRateGroupContainer *container,
                             std::unique_ptr<CResourceRateGroup> group);
    void redo() override { insertGroup(); }
    void undo() override { deleteGroup(); }
    const DBOID &groupId() const { return m_id; }
};

// "Delete Resource Rate Group" of a group the container holds.
class CDeleteResourceRateGroupCmd : public CRateGroupCommandBase {
public:
    CDeleteResourceRateGroupCmd(QObject *engine, ISqlStorage *storage, CResourceRateGroupContainer *container,
                                const DBOID &group);
    void redo() override { deleteGroup(); }
    void undo() override { insertGroup(); }
};
