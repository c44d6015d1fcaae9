#include "commands/FieldUpdate.h"

#include "commands/BindAnalogue.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorageTransaction.h"

#include <QMetaObject>
#include <QObject>

void applyFieldUpdate(const FieldUpdate &update, const DBOID &id, const QString &valueText, _bindAnalogue *binder) {
    if (!update.storage)
        return;
    if (binder)
        binder->resolve();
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
