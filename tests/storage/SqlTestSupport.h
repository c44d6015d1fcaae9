#pragma once
// Helpers of the SQL storage tests: a storage on a new document and one-line queries.

#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

class QUndoStack;

namespace kvt::test {

// A storage opened on a new document (schema and initial data).
std::shared_ptr<CSqlStorage> newDocument(QUndoStack *undoStack = nullptr);

// First column of the first row, or an invalid QVariant.
QVariant scalar(CSqlStorage &storage, const QString &sql);

// Every row of a query, each as its columns joined by '|' (NULL shows as "NULL").
QStringList rows(CSqlStorage &storage, const QString &sql);

// A dump of every table of the schema with rowids, for comparing database states.
QStringList dumpTables(CSqlStorage &storage);

}  // namespace kvt::test
