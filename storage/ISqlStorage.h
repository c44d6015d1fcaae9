#pragma once
// What the rest of the system sees of a document's SQL storage: nested logical transactions,
// prepared queries, scripts and the changed tables of a transaction.

#include "storage/IBase.h"
#include "storage/SqlTypes.h"

#include <QString>
#include <QStringList>

#include <memory>

class CSqlQuery;
using CSqlQueryPtr = std::shared_ptr<CSqlQuery>;

class ISqlStorage : public virtual IBase {
public:
    // Opens a transaction level. The name of a top-level transaction becomes the undo text of the
    // command its commit pushes; names of nested levels are ignored.
    virtual void BeginTransaction(const QString &sUndoActionName = QString()) = 0;
    // Closes the innermost level. Nested levels only record their range; the top level commits or
    // rolls back everything. Returns the range committed, or (0,0) when nothing was committed.
    virtual const TransactionID &EndTransaction(bool bCommit, bool bEmitOnModified) = 0;
    // A new query on the open database, not yet executed. Throws CSqlException
    // "Database not opened" while no database is open.
    virtual CSqlQueryPtr GetQuery(const QString &sQuery = QString()) = 0;
    // Runs a script of statements without results; throws CSqlException on the first failure.
    virtual void ExecuteScript(const QString &sScript) = 0;
    // The rows logged in a transaction's range, per table. The map is shared and overwritten by
    // the next call: copy it.
    virtual const ChangedTablesMap &GetChangedTables(TransactionID transactionId = TransactionID(0, 0)) = 0;
    // True when the range logged a change to one of the tables (names compared exactly).
    virtual bool IsTablesChanged(const QStringList &tableNames,
                                 TransactionID transactionId = TransactionID(0, 0)) = 0;
    // The document identifier text of the container.
    virtual QString GetDocumentUuid() = 0;
};

Q_DECLARE_INTERFACE(ISqlStorage, "KVT.ISqlStorage/1.0")
