#pragma once
// One apply of a single-field edit: the shared, non-template work of every edit command.
//
//   1. no storage: nothing at all;
//   2. the binder resolves its object (a failed lookup throws before anything is written);
//   3. one anonymous storage transaction runs the UPDATE with the value text and the row
//      identifier bound as parameters (:value, :id) and commits (the command is the undo step);
//   4. the binder writes the model object;
//   5. the engine, when there is one, receives emitOnProjectModified(recalc, changed tables) by
//      name with a direct connection.
// A refused statement throws CSqlException; the transaction is rolled back and neither the model
// nor the engine hears of it.

#include "model/DBOID.h"

#include <QString>

class _bindAnalogue;
class ISqlStorage;
class QObject;

struct FieldUpdate {
    QObject *engine;      // receives the change report; may be null
    ISqlStorage *storage; // the document storage; may be null (then nothing happens)
    QString sql;          // UPDATE ... SET <column> = :value WHERE (<key> = :id);
    bool recalc;          // the change needs rescheduling
};

void applyFieldUpdate(const FieldUpdate &update, const DBOID &id, const QString &valueText, _bindAnalogue *binder);

// The UPDATE statement of one column of a table: the table template with the column filled in.
// Templates hold %1 for the column and bind :value and :id.
namespace EditTemplates {
inline constexpr const char *Tasks = "UPDATE Tasks SET %1 = :value WHERE (ID = :id);";
inline constexpr const char *TasksAttributes = "UPDATE Tasks_Attributes SET %1 = :value WHERE (Task_ID = :id);";
inline constexpr const char *Assignments = "UPDATE Assignments SET %1 = :value WHERE (ID = :id);";
inline constexpr const char *Resources = "UPDATE Resources SET %1 = :value WHERE (ID = :id);";
inline constexpr const char *ResourceRateGroups = "UPDATE Resource_Rate_Groups SET %1 = :value WHERE (ID = :id);";
inline constexpr const char *Projects = "UPDATE Projects SET %1 = :value WHERE (ID = :id);";
inline constexpr const char *Issues = "UPDATE Issues SET %1 = :value WHERE (ID = :id);";

inline QString forColumn(const char *table, const char *column) {
    return QString::fromLatin1(table).arg(QLatin1String(column));
}
}  // namespace EditTemplates
