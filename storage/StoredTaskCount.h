#pragma once
// The tasks of a stored document counted without opening it as a document: the container is read,
// its database image opened read-only (nothing is written, and nothing of the file's own schema
// runs), and its task rows counted as the model holds them once it has loaded the document. For
// what depends only on how many tasks a plan has, said before a large plan is loaded.
//   if (const std::optional<qint64> tasks = storedNumberedTaskCount(path)) ...
//
// No count (nullopt) for a file that opening would refuse on its face: unreadable, no container
// of a document, a format version this program does not read, an image that fails SQLite's
// integrity check or lacks a table of the schema. The caller then opens the file as usual, which
// says why.

#include <QString>
#include <QtGlobal>

#include <optional>

// The tasks of the plan: every task row but the project's (its own row, ID 1, or the row opening
// moves there: StoredProjectRow.h), whatever its stored number (opening the document numbers a
// task stored without a sound number).
std::optional<qint64> storedNumberedTaskCount(const QString &path);
