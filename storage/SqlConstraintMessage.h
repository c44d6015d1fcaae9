#pragma once
// The text a user sees when a statement breaks one of the schema's CHECK or UNIQUE rules: the
// field and, when the statement bound one, the value, instead of SQLite's own wording.

#include <QString>
#include <QVariant>

#include <functional>

// Looks up the value a statement bound for a column; an invalid QVariant when it bound none.
using BoundValueLookup = std::function<QVariant(const QString &column)>;

// For SQLite's message of a failed CHECK or UNIQUE constraint ("CHECK constraint failed:
// Units >= 0", "UNIQUE constraint failed: Tasks.Task_Number"), a plain message naming the field
// and the value; any other message comes back unchanged.
QString constraintMessage(const QString &sqliteMessage, const BoundValueLookup &boundValue = {});
