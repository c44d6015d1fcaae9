/*
 * Builds a new document for each test, with an undo stack, a storage and an engine, and connects
 * their signals. The stack reaches the storage and the engine through stack(), so one parameter
 * switches undo on or off for both. SetUp ends with a project that has its root task and no
 * pending changes. Tests then add tasks, make edits through the engine, call settle() to let
 * queued work run, and compare rows with objects.
 */
#include "CommandsFixture.h"

#include "storage/ComObject.h"
#include "storage/SqlQuery.h"

#include <QCoreApplication>

namespace kvt::test {

void CommandsFixture::SetUp() {
    m_undoStack = std::make_unique<CKvtUndoStack>();
    m_storage = newDocument(stack());
    m_engine = CHeapComObject<CScheduleEngine>::Create(nullptr, m_storage.get(), stack());
    QObject::connect(m_storage.get(), &CSqlStorage::OnStorageModified, m_engine.get(),
                     &CScheduleEngine::onDatabaseModified);
    // A macro holds back project updates from its beginning to its end, so its edits are reported
    // together.
    QObject::connect(m_undoStack.get(), &CKvtUndoStack::onBeginMacro, m_engine.get(),
                     &CScheduleEngine::disableProjectUpdate);
    QObject::connect(m_undoStack.get(), &CKvtUndoStack::onEndMacro, m_engine.get(),
                     &CScheduleEngine::enableProjectUpdate);
    m_engine->initialize(false);
    // The project summary task, until the engine loads tasks itself.
    bool hasRoot = false;
    // A missing task may show up as null or as a logic_error; both lead to adding the root task.
    try {
        hasRoot = m_engine->project()->GetTask(DBOID(1)) != nullptr;
    } catch (const std::logic_error &) {
    }
    if (!hasRoot)
        addTask(1, 0);
    m_engine->markProjectModified(true);  // an empty batch to start from
    settle();
}

void CommandsFixture::TearDown() {
    // The document's order: the commands refer to the engine and the storage.
    m_undoStack.reset();
    m_engine.reset();
    m_storage.reset();
}

void CommandsFixture::settle() {
    // Handling one queued event can queue another, so several rounds are run.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

qlonglong CommandsFixture::undoLogRows() {
    return scalar(*m_storage, QStringLiteral("SELECT count(*) FROM __UNDO_TABLE")).toLongLong();
}

CTask *CommandsFixture::addTask(int id, int parent) {
    TaskRecord record;
    record.id = DBOID(id);
    // The root task has number 0; any other task takes its id as number, so task 10 has number 10.
    record.number = id == 1 ? 0 : id;
    record.parentId = DBOID(parent);
    // For the root task only the object is built and no row is written.
    if (id != 1) {
        m_storage->BeginTransaction();
        CSqlQueryPtr row = m_storage->GetQuery(QStringLiteral(
            "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Task_Hyperlink, Task_Address, "
            "Task_Subaddress, Task_Type, Constraint_Type, Constraint_Date, Actual_Start, Actual_Finish, Priority, "
            "Estimated_Flag, Milestone_Flag, Duration_Display_Type, Task_Accrue_Type, Fixed_Cost, Calendar_ID, "
            "Ignore_Resource_Calendars, External_ID, External_Path) VALUES (:id, :parent, :number, '', '', '', '', '', "
            ":type, :constraint, '', '', '', :priority, 'true', 'false', :display, :accrue, 0, NULL, 'false', NULL, '');"));
        // The type, priority and similar values are bound from the same record that builds the
        // object, so row and model start out equal.
        row->bindValue("id", id);
        row->bindValue("parent", parent);
        row->bindValue("number", record.number);
        row->bindValue("type", toStored(record.taskType));
        row->bindValue("constraint", toStored(record.constraintType));
        row->bindValue("priority", record.priority);
        row->bindValue("display", toStored(record.durationDisplayType.value()));
        row->bindValue("accrue", toStored(record.fixedCostAccrual));
        row->execute();
        CSqlQueryPtr attributes = m_storage->GetQuery(QStringLiteral(
            "INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag) VALUES (:id, 'true', 'false');"));
        attributes->bindValue("id", id);
        attributes->execute();
        m_storage->EndTransaction(true, false);
    }
    CTasksContainer &tasks = m_engine->project()->tasks();
    auto *task = new CTask(&tasks, m_engine.get(), record);
    tasks.add(task);
    return task;
}

QString CommandsFixture::stored(int id, const QString &column, const QString &table, const QString &key) {
    // The first arg() fills %1 to %3 with the names and leaves %4 for the id. The names go into
    // the SQL as they are, so pass plain identifiers.
    return scalar(*m_storage, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(column, table, key).arg(id))
        .toString();
}

}  // namespace kvt::test
