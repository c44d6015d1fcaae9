#pragma once
// Reading the object model from the document database: the error of a failed load and the small
// row helpers every loader shares.
//
// Columns are read by name, or by index where many rows are read. NULL reads as 0, 0.0, false, an empty text or a null date; booleans
// accept the stored forms "true"/"false", "True"/"False" and 1/0. Dates are wall-clock values:
// they come back with the UTC spec, never shifted by the process time zone. Codes (task type,
// link type, ...) are checked against their ranges: a document with a code out of range is
// refused with a CModelLoadError that names the table, row and column.

#include "engine/ScheduleEngine.h"
#include "model/Project.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>
#include <map>
#include <stdexcept>

// The document's model could not be read. The words say which object and what is wrong in the
// user's terms (translated); the details name the table, row and column for whoever mends the
// file. message() and what() give both: the words, then a line "Details: " and the details.
class CProject;
class CResourcesContainer;
class CTasksContainer;
class IResource;
class ITask;

class CModelLoadError : public std::runtime_error {
public:
    explicit CModelLoadError(const QString &words, const QString &details = QString())
        : std::runtime_error(joined(words, details).toStdString()), m_words(words), m_details(details) {}
    QString message() const { return joined(m_words, m_details); }
    const QString &words() const { return m_words; }
    const QString &details() const { return m_details; }

    static QString joined(const QString &words, const QString &details) {
        return details.isEmpty() ? words : words + QStringLiteral("\nDetails: ") + details;
    }

private:
    QString m_words;    // translated
    QString m_details;  // the stored names
};

namespace kvt::load {

using RowFunction = std::function<void(const CSqlQuery &row)>;

// Runs sql and calls onRow for every row. Throws CSqlException when the statement cannot be
// compiled or a step fails: a failed read never passes for an empty table.
void forEachRow(ISqlStorage *storage, const QString &sql, const RowFunction &onRow);
// The same with one integer bound to the placeholder `name`.
void forEachRow(ISqlStorage *storage, const QString &sql, const QString &name, int value, const RowFunction &onRow);
void forEachRow(ISqlStorage *storage, const QString &sql, const QString &name, const QVariant &value,
                const RowFunction &onRow);

// Reads the changed rows of one table back, one statement reused for every row: sql selects one
// row by the placeholder ":ID"; onRow gets the identifier and the row, or null when the row is
// gone. The row's existence is what counts, not the kinds of change the undo log noted for it.
using ChangedRowFunction = std::function<void(int id, const CSqlQuery *row)>;
void forEachChangedRow(ISqlStorage *storage, const std::map<int, int> &rows, const QString &sql,
                       const ChangedRowFunction &onRow);
// The same with one statement for all the rows: sql selects them by the placeholder ":ids" (a
// JSON array of the identifiers, read with json_each), the identifier as its first column, in
// ascending order of it. onRow runs while the statement steps: it must not run the same text.
void forEachChangedRowIn(ISqlStorage *storage, const std::map<int, int> &rows, const QString &sql,
                         const ChangedRowFunction &onRow);

// The number of rows of one of the document's tables (a name of the schema, never outside input),
// so that a full load can make room for them at once.
qsizetype tableRowCount(ISqlStorage *storage, const char *table);

int toInt(const QVariant &value);
qint64 toInt64(const QVariant &value);
double toDouble(const QVariant &value);
bool toBool(const QVariant &value);
QString toText(const QVariant &value);
QDate toDate(const QVariant &value);
QTime toTime(const QVariant &value);
// The end of a working time: as toTime, and "24:00" (as other programs write the end of the day)
// is the day's end, 00:00.
QTime toShiftFinish(const QVariant &value);
// "yyyy-MM-ddThh:mm:ss" (or with a space) -> that wall-clock moment with the UTC spec.
QDateTime toDateTime(const QVariant &value);

// toDateTime of the column at that index, reading the stored form straight from its bytes.
QDateTime dateTimeAt(const CSqlQuery &row, int index);
// The same for a column that must hold a date when it holds anything: NULL and an empty text read
// as no date; a text that is no date, a number or a blob throws CModelLoadError naming the object.
QDateTime checkedDateTime(const CSqlQuery &row, int index, const char *table, const char *column);

// A task in words by the ID the sheet shows and its name: 'task 1 "Dig"'; 'task "Dig"' when its
// number is not known (CTask::UnknownNumber: the stored one is damaged), 'task 1' without a name.
QString taskInWords(int number, const QString &name);
QString taskInWords(const ITask &task);
// A resource in words by the ID the resource sheet shows and its name: 'resource 1 "Ann"';
// 'resource "Ann"' when the number is none the sheet shows (below 1: the placeholder resource's 0,
// or a stored number that reads as no ID), 'resource 1' without a name.
QString resourceInWords(int number, const QString &name);
QString resourceInWords(const IResource &resource);
// While it lives (a full load), the messages that refuse a row name the tasks and resources the
// row refers to by their rows' identifiers (a link's, an assignment's, a rate table's) as
// taskInWords and resourceInWords do, from the objects read so far. Scopes nest.
class LoadWordsScope {
public:
    LoadWordsScope(const CTasksContainer &tasks, const CResourcesContainer &resources);
    ~LoadWordsScope();
    LoadWordsScope(const LoadWordsScope &) = delete;
    LoadWordsScope &operator=(const LoadWordsScope &) = delete;

private:
    const CTasksContainer *m_previousTasks;          // the scope this one hides; null outside a load
    const CResourcesContainer *m_previousResources;  // the same for the resources
};
// The task of a row's identifier (a stored reference) in words through the open LoadWordsScope.
QString taskRowInWords(const QString &id);
// The resource of a row's identifier (a stored reference) in words through the open
// LoadWordsScope.
QString resourceRowInWords(const QString &id);

// The object a row of a stored table holds, in words ('task 1 "Dig"', 'the link from task 1 "Dig"
// to task 2 "Pour"'), for the messages that refuse it; id is the row's identifier.
QString rowInWords(const CSqlQuery &row, const char *table, const QVariant &id);
// A stored column's name in words: "Actual_Finish" -> "actual finish".
QString columnInWords(const char *column);
// Throws CModelLoadError: '<object>: <problem>' in words, the table, row and column in the details.
[[noreturn]] void refuseRow(const CSqlQuery &row, const char *table, const QVariant &id, const QString &problem,
                            const QString &details);

// A code column checked against [low, high]; throws CModelLoadError naming table, row and column.
int checkedCode(const CSqlQuery &row, const char *table, const char *column, int low, int high);
// The same for a nullable column: NULL gives the schema's default for it.
int checkedCodeOr(const CSqlQuery &row, const char *table, const char *column, int low, int high, int nullValue);
// The same with the column's index in the row given (column still names it in the message).
int checkedCode(const CSqlQuery &row, int index, const char *table, const char *column, int low, int high);
int checkedCodeOr(const CSqlQuery &row, int index, const char *table, const char *column, int low, int high,
                  int nullValue);

// A flag column: NULL, 0/1 and the texts "true"/"false" in any case (also "0", "1" and ""); any
// other value throws CModelLoadError naming table, row and column (the row's identifier is read
// from idIndex when given, else from the column "ID").
bool checkedFlag(const CSqlQuery &row, int index, const char *table, const char *column, int idIndex = -1);
bool checkedFlag(const CSqlQuery &row, const char *table, const char *column);
// A text column: NULL reads as empty, a number as its text. A blob is no text this program writes:
// it throws CModelLoadError naming table, row and column.
QString checkedText(const CSqlQuery &row, int index, const char *table, const char *column);
QString checkedText(const CSqlQuery &row, const char *table, const char *column);
// An integer column that holds no value below low (an amount of work or time); NULL reads as 0.
qint64 checkedAtLeast(const CSqlQuery &row, int index, const char *table, const char *column, qint64 low);
// A number column (units, a load) within [low, high]; NULL reads as 0.
double checkedUnits(const CSqlQuery &row, const char *table, const char *column, double low, double high);

// Reference checks of a fully loaded model; each throws CModelLoadError naming the row at fault.
// The project calendar exists (and so does at least one calendar).
void checkProjectCalendar(CProject &project);
// The parent of every task is a task, and no task is its own ancestor.
void checkTaskParents(CProject &project);
// The task and the resource of every assignment exist.
void checkAssignmentReferences(CProject &project);
// The calendar of every resource exists.
void checkResourceCalendars(CProject &project);

}  // namespace kvt::load

// A reload takes an object out of its container: the project keeps it (see CProject::retire).
template <class T, class Container>
void CScheduleEngine::detach(T *object, Container &) {
    m_project->retire(object);
}
