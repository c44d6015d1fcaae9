#pragma once
// Helpers the undo commands share: one unnamed storage transaction around a body, and the change
// report to the engine (its slot emitOnProjectModified, invoked by name: commands never include the
// engine).

#include "storage/ISqlStorage.h"
#include "storage/SqlTypes.h"

#include <QMetaObject>
#include <QObject>

namespace kvt::commands {

// Runs body inside an unnamed transaction; commits and returns the tables it changed, or rolls back
// and rethrows.
template <class Body>
ChangedTablesMap inTransaction(ISqlStorage *storage, Body &&body) {
    storage->BeginTransaction();
    try {
        body();
    } catch (...) {
        storage->EndTransaction(false, false);
        throw;
    }
    const TransactionID id = storage->EndTransaction(true, false);
    return storage->GetChangedTables(id);
}

inline void reportChange(QObject *engine, const ChangedTablesMap &tables) {
    if (engine)
        QMetaObject::invokeMethod(engine, "emitOnProjectModified", Qt::DirectConnection, Q_ARG(bool, true),
                                  Q_ARG(ChangedTablesMap, tables));
}

}  // namespace kvt::commands
