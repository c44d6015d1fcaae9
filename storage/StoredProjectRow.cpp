/*
 * Builds the text of a scalar subquery and runs nothing itself.
 */
#include "storage/StoredProjectRow.h"

QString storedProjectRowSql(const QString &tasksTable) {
    // No ELSE, so a tie gives NULL: without a row 1, parentless rows 5 and 9 numbered 0 and 3 give
    // 5, both numbered 0 give NULL.
    return QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM %1 WHERE ID = 1) THEN 1 "
                          "WHEN (SELECT COUNT(*) FROM %1 WHERE Parent_ID IS NULL) = 1 "
                          "THEN (SELECT ID FROM %1 WHERE Parent_ID IS NULL) "
                          "WHEN (SELECT COUNT(*) FROM %1 WHERE Parent_ID IS NULL AND Task_Number IS 0) = 1 "
                          "THEN (SELECT ID FROM %1 WHERE Parent_ID IS NULL AND Task_Number IS 0) END")
        .arg(tasksTable);
}
