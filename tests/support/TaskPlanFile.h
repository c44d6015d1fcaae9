#pragma once
// A plan of many tasks written straight to a file by SQL, for the tests that open or export it.

#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <QString>

namespace kvt::test {

// Saves at path a plan of count tasks under the project's, numbered 1 to count, each named name
// with its number for %1. columns and values give every task more of its row, in SQL, as
// ", Task_Hyperlink" and ", 'site'".
inline void saveTaskPlan(const QString &path, int count, const QString &name, const QString &columns = QString(),
                         const QString &values = QString()) {
    CSqlStorage storage(nullptr);
    storage.Open(QString());
    const QString sql = QStringLiteral("INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name%1, Estimated_Flag, "
                                       "Milestone_Flag) VALUES (:id, 1, :number, :name%2, 'false', 'false');")
                            .arg(columns, values);
    for (int n = 1; n <= count; ++n) {
        CSqlQueryPtr insert = storage.GetQuery(sql);
        insert->bindValue(QStringLiteral(":id"), n + 1);
        insert->bindValue(QStringLiteral(":number"), n);
        insert->bindValue(QStringLiteral(":name"), name.arg(n));
        insert->execute();
    }
    storage.Save(path);
}

}  // namespace kvt::test
