#include "commands/FieldUpdate.h"

#include "commands/BindAnalogue.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"
#include "storage/SqlStorageTransaction.h"

#include <QMetaObject>
#include <QObject>

namespace {

// The table of an update statement "UPDATE <table> SET ...".
QString updatedTable(const QString &sql) { return sql.section(QLatin1Char(' '), 1, 1); }

}  // namespace

void applyFieldUpdate(const FieldUpdate &update, const DBOID &id, const QString &valueText, _bindAnalogue *binder) {
    if (!update.storage)
        return;
    if (binder)
        binder->resolve();
    // Inside a bulk write the whole batch is one transaction and its end reports every row it
    // wrote: the field needs no transaction of its own (one statement is all or nothing) and no
    // read of the log, and reports its own row as the log would.
    auto *bulk = dynamic_cast<CSqlStorage *>(update.storage);
    if (bulk && bulk->IsBulkWrite()) {
        CSqlQueryPtr query = update.storage->GetQuery(update.sql);
        query->bindValue(QStringLiteral(":value"), valueText);
        query->bindValue(QStringLiteral(":id"), qlonglong(id.value()));
        query->execute();
        query.reset();
        if (binder)
            binder->invoke();
        if (update.engine) {
            ChangedTablesMap tables;
            ChangedTable &table = tables[updatedTable(update.sql)];
            // A row found by another key (an attributes row by its task) is not named.
            if (update.sql.contains(QLatin1String("WHERE (ID = :id)")))
                table.rows.emplace(int(id.value()), SQL_MODIFICATION_UPDATE);
            table.bits = SQL_MODIFICATION_UPDATE;
            QMetaObject::invokeMethod(update.engine, "emitOnProjectModified", Qt::DirectConnection,
                                      Q_ARG(bool, update.recalc), Q_ARG(ChangedTablesMap, tables));
        }
        return;
    }
    {
        CSqlStorageTransaction transaction(update.storage, QString());
        CSqlQueryPtr query = update.storage->GetQuery(update.sql);
        query->bindValue(QStringLiteral(":value"), valueText);
        query->bindValue(QStringLiteral(":id"), qlonglong(id.value()));
        query->execute();
        transaction.commit(false);
    }
    if (binder)
        binder->invoke();
    if (update.engine) {
        // Copy: the storage's map is overwritten by its next call.
        const ChangedTablesMap tables = update.storage->GetChangedTables();
        QMetaObject::invokeMethod(update.engine, "emitOnProjectModified", Qt::DirectConnection,
                                  Q_ARG(bool, update.recalc), Q_ARG(ChangedTablesMap, tables));
    }
}
