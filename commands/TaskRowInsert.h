#pragma once
// CTaskRowInsert: writes a new task's Tasks and Tasks_Attributes rows from its stored values.
// The statements are prepared once, so one writer can store many tasks in a row (an import adds
// every task of a document through one). Both rows are written at once, unless the writer queues
// attribute rows: then the Tasks_Attributes rows of tasks inserted one after another with the same
// flags are written together by one statement, when the next task breaks the run or by
// writeQueued(), which must be called before anything reads them. Each statement is checked: a
// failure throws CSqlException and the caller's transaction rolls back. Texts are stored as ''
// rather than NULL. A writer that queues attribute rows also writes the Tasks rows of tasks with
// a known ID many to a statement, when a statement's worth waits or at writeQueued(); a statement
// the database refuses writes its rows again one at a time, so the failing row throws as it would
// alone.

#include "model/DBOID.h"
#include "model/TaskRecord.h"
#include "storage/ISqlStorage.h"

#include <vector>

class CTaskRowInsert {
public:
    // The storage is not owned and must outlive the writer.
    explicit CTaskRowInsert(ISqlStorage *storage, bool queueAttributes = false)
        : m_storage(storage), m_queueAttributes(queueAttributes) {}

    // Inserts the Tasks row of record (under its ID when valid, else under a new one the database
    // gives), queues its Tasks_Attributes row and returns the task's identifier.
    DBOID insert(const TaskRecord &record);
    // Writes the waiting Tasks rows and the queued Tasks_Attributes rows, in the order their tasks
    // were inserted.
    void writeQueued();

private:
    static constexpr int kRowsPerStatement = 32;
    void insertOne(const TaskRecord &record);
    void writeBatchedRows();

    ISqlStorage *m_storage;                 // not owned
    bool m_queueAttributes;                  // attribute rows wait for writeQueued()
    CSqlQueryPtr m_task;                     // INSERT INTO Tasks, prepared on first use
    CSqlQueryPtr m_attributes;               // INSERT INTO Tasks_Attributes, prepared on first use
    CSqlQueryPtr m_batch;                    // INSERT INTO Tasks of kRowsPerStatement rows, prepared on first use
    CSqlQueryPtr m_tail;                     // the same of m_tailCount rows
    int m_tailCount = 0;
    std::vector<TaskRecord> m_batched;       // Tasks rows not written yet
    int m_queuedFirst = 0;                   // the run of tasks whose attribute rows are queued
    int m_queuedCount = 0;
    bool m_queuedExpanded = true;            // their flags
    bool m_queuedRollup = false;
};
