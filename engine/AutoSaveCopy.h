#pragma once
// The auto-save copies of documents: which plan a copy belongs to, and removing a copy with what
// goes with it. A copy is named "<document name>_autotmp.<yyyy-MM-dd-hh-mm-ss>". Beside it, in the
// folder ".documents" of the copy's folder, a record of the same name holds the path of the plan
// the copy was taken of (empty for a plan never saved), so that a recovered copy is known by that
// plan's name and saved where the user keeps it, never by the copy's own path.
//
//   AutoSaveCopy::writeRecord(copy, "/home/ann/p20.kvt");
//   AutoSaveCopy::documentName(copy);   // "p20.kvt"
//   AutoSaveCopy::remove(copy);         // copy, record and this run's lock

#include <QString>

namespace AutoSaveCopy {

// Whether the file name has the form of a copy: it ends with "_autotmp." and the time stamp.
bool isCopyName(const QString &fileName);
// The record of a copy.
QString recordPath(const QString &copy);
// Writes the record of a copy: the path of the plan it belongs to. Throws std::runtime_error
// ("Cannot save the file. <cause>") when the record cannot be written.
void writeRecord(const QString &copy, const QString &documentPath);
// The path of the plan the copy belongs to, as recorded; empty when the plan was never saved or
// the copy has no record.
QString documentPath(const QString &copy);
// The file name of the plan the copy belongs to: the recorded plan's file name, else the copy's
// name before its first "_autotmp." (so a copy of a recovered copy still names the first plan),
// with ".kvt" added when it has none.
QString documentName(const QString &copy);
// Deletes a copy of this run, its record, and lets its lock go.
void remove(const QString &copy);
// Deletes a copy left by a run that has ended, its record and its stale lock; false when the copy
// stays (a live run holds it, or it cannot be deleted).
bool removeLeftover(const QString &copy);

}  // namespace AutoSaveCopy
