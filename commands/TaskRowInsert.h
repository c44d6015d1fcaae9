#pragma once
// CTaskRowInsert: writes a new task's Tasks and Tasks_Attributes rows from its stored values.
// The statements are prepared once, so one writer can store many tasks in a row (an import adds
// every task of a document through one). Both rows are written at once, unless the writer queues
// attribute rows: then the Tasks_Attributes rows of tasks inserted one after another with the same
// flags are written together by one statement, when the next task breaks the run or by
// writeQueued(), which must be called before anything reads them. Each statement is checked: a
// failure throws CSqlException and the caller's transaction rolls back. Texts are stored as ''
// rather than NULL.

#include "model/DBOID.h"
#include "storage/ISqlStorage.h"

struct TaskRecord;

class CTaskRowInsert {
public:
    // The storage is not owned and must outlive the writer.
    explicit CTaskRowInsert(ISqlStorage *storage, bool queueAttributes = false)
        : m_storage(storage), m_queueAttributes(queueAttributes) {}

    // Inserts the Tasks row of record (under its ID when valid, else under a new one the database
    // gives), queues its Tasks_Attributes row and returns the task's identifier.
    DBOID insert(const TaskRecord &record);
    // Writes the queued Tasks_Attributes rows, in the order their tasks were inserted.
    void writeQueued();

private:
    ISqlStorage *m_storage;                 // not owned
    bool m_queueAttributes;                  // attribute rows wait for writeQueued()
    CSqlQueryPtr m_task;                     // INSERT INTO Tasks, prepared on first use
    CSqlQueryPtr m_attributes;               // INSERT INTO Tasks_Attributes, prepared on first use
    int m_queuedFirst = 0;                   // the run of tasks whose attribute rows are queued
    int m_queuedCount = 0;
    bool m_queuedExpanded = true;            // their flags
    bool m_queuedRollup = false;
};
