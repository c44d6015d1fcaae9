/*
 * Writes single rate and rate-group rows and supplies the sequence that wraps such writes. The row
 * functions open no transaction themselves: the rate commands call them from the write function
 * they give to applyRateChange. That function commits, then lets the caller bring the model in
 * step, and tells the engine last.
 */
#include "commands/RateRows.h"

#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorageTransaction.h"

#include <QMetaObject>
#include <QObject>

namespace kvt::commands {
namespace {

// An invalid identifier becomes NULL. On an insert this leaves the choice of a new one to the
// storage; in a WHERE clause ID = NULL matches no row, so an update or delete changes nothing.
QVariant idValue(const DBOID &id) { return isValid(id) ? QVariant(id.value()) : QVariant(); }
QVariant dateValue(const QDateTime &date) { return date.isValid() ? QVariant(date) : QVariant(); }

// Binds the seven columns that the insert and the update share, so both statements must keep these
// placeholder names. The identifiers stay with the callers, since the update has no :Group_ID.
void bindRate(CSqlQuery &query, const CResourceRate &rate) {
    query.bindValue(QStringLiteral(":Currency"), int(rate.Currency));
    query.bindValue(QStringLiteral(":Standard_Rate"), rate.StandardRate);
    query.bindValue(QStringLiteral(":Overtime_Rate"), rate.OvertimeRate);
    query.bindValue(QStringLiteral(":Cost_Per_Use"), rate.CostPerUse);
    query.bindValue(QStringLiteral(":Start_Date"), dateValue(rate.StartDate));
    query.bindValue(QStringLiteral(":Finish_Date"), dateValue(rate.FinishDate));
    query.bindValue(QStringLiteral(":Period"), int(rate.Period));
}

}  // namespace

DBOID insertRateRow(ISqlStorage *storage, const DBOID &group, const CResourceRate &rate) {
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral(
        "INSERT INTO Resource_Rates (ID, Group_ID, Currency, Standard_Rate, Overtime_Rate, Cost_Per_Use, Start_Date, "
        "Finish_Date, Period) VALUES (:ID, :Group_ID, :Currency, :Standard_Rate, :Overtime_Rate, :Cost_Per_Use, "
        ":Start_Date, :Finish_Date, :Period);"));
    query->bindValue(QStringLiteral(":ID"), idValue(rate.ID));
    query->bindValue(QStringLiteral(":Group_ID"), idValue(group));
    bindRate(*query, rate);
    query->execute();
    // Read directly after execute, before another insert can replace the value.
    return DBOID(int(query->lastInsertRowId()));
}

// Group_ID is not among the written columns, so an update never moves a rate to another group.
void updateRateRow(ISqlStorage *storage, const CResourceRate &rate) {
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral(
        "UPDATE Resource_Rates SET Currency = :Currency, Standard_Rate = :Standard_Rate, Overtime_Rate = "
        ":Overtime_Rate, Cost_Per_Use = :Cost_Per_Use, Start_Date = :Start_Date, Finish_Date = :Finish_Date, Period = "
        ":Period WHERE (ID = :ID);"));
    query->bindValue(QStringLiteral(":ID"), idValue(rate.ID));
    bindRate(*query, rate);
    query->execute();
}

void deleteRateRow(ISqlStorage *storage, const DBOID &rate) {
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral("DELETE FROM Resource_Rates WHERE (ID = :ID)"));
    query->bindValue(QStringLiteral(":ID"), idValue(rate));
    query->execute();
}

DBOID insertRateGroupRow(ISqlStorage *storage, const DBOID &group, const DBOID &resource, const QString &name,
                         bool isDefault) {
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral(
        "INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (:ID, :Resource_ID, "
        ":Rate_Group_Name, :Default_Flag);"));
    query->bindValue(QStringLiteral(":ID"), idValue(group));
    query->bindValue(QStringLiteral(":Resource_ID"), idValue(resource));
    // A null name is replaced by an empty one, so the column receives a text value.
    query->bindValue(QStringLiteral(":Rate_Group_Name"), name.isNull() ? QStringLiteral("") : name);
    query->bindValue(QStringLiteral(":Default_Flag"), isDefault);
    query->execute();
    return DBOID(int(query->lastInsertRowId()));
}

void deleteRateGroupRow(ISqlStorage *storage, const DBOID &group) {
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral("DELETE FROM Resource_Rate_Groups WHERE (ID = :ID)"));
    query->bindValue(QStringLiteral(":ID"), idValue(group));
    query->execute();
}

// When write throws, the exception leaves before model runs, so the model still matches the
// rolled-back rows. An exception from model comes after the commit and undoes nothing in the
// database, which is why callers make their lookups and checks before calling.
void applyRateChange(QObject *engine, ISqlStorage *storage, const std::function<void()> &write,
                     const std::function<void()> &model) {
    if (!storage)
        return;
    {
        // The inner block ends the transaction object before model and the engine run, so nothing
        // they do falls inside it.
        CSqlStorageTransaction transaction(storage, QString());
        write();
        transaction.commit(false);
    }
    model();
    if (engine) {
        const ChangedTablesMap tables = storage->GetChangedTables();  // a copy: the next call overwrites it
        // The direct connection runs the engine's method before this call returns, so the engine
        // must already find the model updated.
        QMetaObject::invokeMethod(engine, "emitOnProjectModified", Qt::DirectConnection, Q_ARG(bool, false),
                                  Q_ARG(ChangedTablesMap, tables));
    }
}

}  // namespace kvt::commands
