#pragma once
// CTaskRowInsert: writes a new task's Tasks and Tasks_Attributes rows from its stored values.
// The two statements are prepared once, so one writer can store many tasks in a row (an import
// adds every task of a document through one). Each statement is checked: a failure throws
// CSqlException and the caller's transaction rolls back. Texts are stored as '' rather than NULL.

#include "model/DBOID.h"
#include "storage/ISqlStorage.h"

struct TaskRecord;

class CTaskRowInsert {
public:
    // The storage is not owned and must outlive the writer.
    explicit CTaskRowInsert(ISqlStorage *storage) : m_storage(storage) {}

    // Inserts the rows of record (under its ID when valid, else under a new one the database
    // gives) and returns the task's identifier.
    DBOID insert(const TaskRecord &record);

private:
    ISqlStorage *m_storage;                 // not owned
    CSqlQueryPtr m_task;                     // INSERT INTO Tasks, prepared on first use
    CSqlQueryPtr m_attributes;               // INSERT INTO Tasks_Attributes, prepared on first use
};
