#pragma once
// IBulkImport: how an importer builds a whole project through the engine's edit interfaces at
// the cost of writing it once. Between begin and end:
//   - the edits push no undo commands (the project's undo stack stays as it was);
//   - the storage writes inside one database transaction, and the undo log rows of the edits are
//     dropped at the end;
//   - link and outline edits skip their cycle trial; the end checks the whole dependency graph
//     once (one topological sort) and refuses a cycle with the link edit's message;
//   - change reports post no flush; the end leaves the task graph and every computed value
//     stale, so the importer's one recalculation afterwards schedules the whole project;
//   - tasks can be added whole (newTaskRecord, addImportedTask, addImportedTasks): each is
//     written as one row with every column the importer filled in, instead of one edit per
//     field; links can be added all at once (addImportedLinks).
// When end is called without commit (or the scope below is left by an exception), the storage
// is rolled back and the model read again: the project is as it was before begin.
//
//   CBulkImportScope bulk(engine);  // does nothing for an engine without bulk imports
//   ... edits ...
//   bulk.commit();                  // throws on a cycle, after rolling back

#include "engine/IScheduleEngine.h"
#include "model/Resource.h"
#include "model/TaskLink.h"
#include "model/TaskRecord.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

class IBulkImport {
public:
    virtual ~IBulkImport() = default;
    virtual void beginBulkImport() = 0;
    virtual void endBulkImport(bool commit) = 0;
    virtual bool isBulkImport() const = 0;
    // A bulk import that is one undo step of the given text (a paste of many objects): as above,
    // except that every row is logged and the end with commit pushes one undo command over the
    // whole log range (its undo and redo replay the range as one transaction and read the changed
    // rows back into the model), and reports the changed rows once, posting one flush. Ended by
    // endBulkImport.
    virtual void beginBulkEdit(const QString &undoText) = 0;

    // The stored values a new task numbered number starts with (as addTask makes it).
    virtual TaskRecord newTaskRecord(int number) = 0;
    // The parent addTask gives a task it adds at number: the task before that number when it is an
    // expanded summary, else that task's parent, passed one level up past a collapsed summary. None
    // when no task comes before (the task keeps the parent of newTaskRecord).
    virtual std::optional<DBOID> newTaskParent(int number) = 0;
    // Adds the task of record (number, parent and every stored column as given; the ID is
    // assigned) with its placeholder assignment, as addTask followed by the field edits would
    // leave it. A number that is taken moves the tasks from it on up by one, as addTask does.
    // Only inside a bulk import.
    virtual ITask *addImportedTask(const TaskRecord &record) = 0;
    // addImportedTask for each record in order, with the statements prepared once and the
    // placeholder assignments read back together. parents[i] < i puts task i under the task added
    // for records[parents[i]] (any other value keeps the record's parent). Returns the tasks in
    // the order of records. Only inside a bulk import.
    virtual std::vector<ITask *> addImportedTasks(std::vector<TaskRecord> records,
                                                  const std::vector<std::size_t> &parents) = 0;
    // Adds the links (each successor's links next to each other, in the order given) as adding
    // each successor's predecessors in one edit would, with one statement prepared once. A link
    // the database refuses (the same pair twice, a task linked to itself) throws. Only inside a
    // bulk import.
    virtual void addImportedLinks(const std::vector<TaskLink> &links) = 0;

    // How an importer completes a task read without assignments: its duration (when given) as
    // SetDuration(duration, false) sets it (around the clock for a task of elapsed duration), then,
    // for a task as soon as possible or starting no earlier than a date,
    // SetConstraintType(StartNoEarlierThan) and SetConstraintDate(start); other constraints stay.
    struct ImportedStart {
        DBOID task;
        std::optional<Duration> duration;
        QDateTime start;
    };
    // Completes the tasks in order. A plain task that holds only its placeholder assignment
    // without work gets the one phase of its duration written with a statement prepared once;
    // any other goes through the usual edits. Only inside a bulk import.
    virtual void startImportedTasks(const std::vector<ImportedStart> &tasks) = 0;
    // Gives new tasks their durations in order, as SetDuration(duration, true) sets each: a plain
    // task that holds only its placeholder assignment without work gets the one phase of its
    // duration written with a statement prepared once; any other goes through the usual edit. A
    // refusal throws as that edit throws it, with done the index of the task it stopped at (done
    // counts the tasks given their durations). Only inside a bulk import.
    virtual void setNewTaskDurations(const std::vector<std::pair<DBOID, Duration>> &durations, std::size_t &done) = 0;

    // A resource added whole: its stored fields and the amounts of its default rate (none: the
    // new rate's).
    struct ImportedResource {
        CResource::Fields fields;
        std::optional<double> standardRate;
        std::optional<double> overtimeRate;
        std::optional<double> costPerUse;
    };
    // Adds the resources numbered from first on, each with the rows addResource writes (a calendar
    // of its own derived from the project calendar, its standard week and days, rate group "A" and
    // its default rate) holding the given values, then reads the new rows into the model as a
    // storage change is read back. A rate amount equal to the new rate's is left as it is. The
    // numbers must be free and the project calendar present; nothing is checked beyond what the
    // database checks. Returns the resources in order. Only inside a bulk import.
    virtual std::vector<IResource *> addImportedResources(const std::vector<ImportedResource> &resources,
                                                          int first) = 0;
};

class CBulkImportScope {
public:
    explicit CBulkImportScope(IScheduleEngine *engine) : m_target(dynamic_cast<IBulkImport *>(engine)) {
        if (m_target)
            m_target->beginBulkImport();
    }
    ~CBulkImportScope() {
        if (IBulkImport *target = std::exchange(m_target, nullptr)) {
            try {
                target->endBulkImport(false);
            } catch (...) {
                // Already on the way out of a failure: the first exception is the one to report.
            }
        }
    }
    CBulkImportScope(const CBulkImportScope &) = delete;
    CBulkImportScope &operator=(const CBulkImportScope &) = delete;

    // Ends the bulk import keeping what it built; a cycle throws, with everything rolled back.
    void commit() {
        if (IBulkImport *target = std::exchange(m_target, nullptr))
            target->endBulkImport(true);
    }

private:
    IBulkImport *m_target;  // the engine while the import is open; not owned
};
