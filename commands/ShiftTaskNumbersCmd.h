#pragma once
// CShiftTaskNumbersCmd: "Move Task" for every task from one number on at once. redo gives each
// task numbered `from` or higher the number count higher (lower for a negative count, which
// closes the gap of deleted tasks); undo moves them back: nothing is written to the undo log. Each
// apply is one UPDATE whatever the number of tasks (two in files from earlier versions, whose
// Task_Number is UNIQUE: SQLite checks that row by row, so the numbers pass through their
// negatives), then the tasks container follows in one pass, and the change is reported without a
// recalculation request: renumbering moves no date.
//
// Inserting or deleting a task at the top of a large project is thus one undo step whose
// renumbering costs a fixed number of statements, where moving each task would push one command
// per task.
// A logged command writes its rows through the undo log like any edit (its own undo is then not
// needed: a bulk edit's one undo step replays the log).
// Nothing passed in is owned.

#include <QUndoCommand>

class CTasksContainer;
class ISqlStorage;
class QObject;

class CShiftTaskNumbersCmd : public QUndoCommand {
public:
    // count >= 1: the numbers from .. from + count - 1 are free after redo. count <= -1: the
    // numbers from + count .. from - 1 must be free (and at least 1) before redo.
    CShiftTaskNumbersCmd(QObject *engine, ISqlStorage *storage, CTasksContainer *tasks, int from, int count,
                         bool logged = false)
        : m_engine(engine), m_storage(storage), m_tasks(tasks), m_from(from), m_count(count), m_logged(logged) {}

    void redo() override { shift(m_from, m_count); }
    void undo() override { shift(m_from + m_count, -m_count); }

private:
    // Every task numbered `first` or higher gets its number plus delta.
    void shift(int first, int delta);

    QObject *m_engine;         // receives emitOnProjectModified; may be null
    ISqlStorage *m_storage;    // null: the command does nothing
    CTasksContainer *m_tasks;  // may be null
    int m_from;
    int m_count;
    bool m_logged;             // the undo log sees the moved rows
};
