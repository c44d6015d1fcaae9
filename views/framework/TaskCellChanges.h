#pragma once
// Whether a project change only rewrote fields of existing tasks: the views then refresh the rows
// of those tasks instead of rebuilding everything they show.

#include "storage/SqlTypes.h"

#include <QList>

// The identifiers of the changed tasks when the change touches the Tasks table only, updates rows
// there and names them (no task added or removed, no other table); otherwise false.
inline bool taskCellChangesOnly(const ChangedTablesMap &changes, QList<qint64> &taskIds) {
    taskIds.clear();
    if (changes.size() != 1)
        return false;
    const auto tasks = changes.constFind(QStringLiteral("Tasks"));
    if (tasks == changes.cend() || tasks->bits != SQL_MODIFICATION_UPDATE || tasks->rows.empty())
        return false;
    taskIds.reserve(qsizetype(tasks->rows.size()));
    for (const auto &[id, kinds] : tasks->rows) {
        if (kinds != SQL_MODIFICATION_UPDATE)
            return false;
        taskIds.append(id);
    }
    return true;
}
