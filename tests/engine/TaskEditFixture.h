#pragma once
// A document seeded through SQL (tasks with their placeholder assignment and one remaining-work
// chunk, four resources of which one is material, links) and the real engine loaded from it, wired
// as a document wires it, with an undo stack.

#include "../storage/SqlTestSupport.h"

#include "commands/FieldEdit.h"
#include "commands/FieldUpdate.h"
#include "engine/ScheduleEngine.h"
#include "model/Assignment.h"
#include "model/Project.h"
#include "model/Task.h"
#include "model/TasksLinksCache.h"
#include "storage/ComObject.h"
#include "storage/Config.h"
#include "storage/KvtUndoStack.h"
#include "storage/SqlStorageTransaction.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace kvt::test {

constexpr std::int64_t kHour = 3600;

struct TaskEditFixture {
    CKvtUndoStack undoStack;
    std::shared_ptr<CSqlStorage> storage = newDocument(&undoStack);
    std::shared_ptr<CConfig> config = CHeapComObject<CConfig>::Create();
    std::shared_ptr<CScheduleEngine> engine;

    // Torn down in the document's order: the commands on the stack refer to the engine.
    ~TaskEditFixture() { undoStack.clear(); }

    // Resources: 2 Ann, 3 Bob, 4 Cid (work), 5 Mat (material); each with its default rate group of
    // the same identifier.
    TaskEditFixture() {
        config->Load(storage.get());
        storage->ExecuteScript(QStringLiteral(R"SQL(
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (20, 1, 'Ann'), (21, 1, 'Bob'), (22, 1, 'Cid'), (23, 1, 'Mat');
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Calendar_ID)
  VALUES (2, 1, 'Ann', 1, 20), (3, 2, 'Bob', 1, 21), (4, 3, 'Cid', 1, 22), (5, 4, 'Mat', 2, 23);
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag)
  VALUES (2, 2, 'A', 'true'), (3, 3, 'A', 'true'), (4, 4, 'A', 'true'), (5, 5, 'A', 'true');
)SQL"));
    }

    // Task id (number id - 1) under parent, with its placeholder assignment (same identifier) and
    // one remaining-work chunk of the given hours when hours > 0. Call before start().
    void addTask(int id, ETaskType type = ETaskType::FixedUnitsEffortDriven, double hours = 16, int parent = 1,
                 const QString &name = QString()) {
        CSqlQueryPtr q = storage->GetQuery(QStringLiteral(
            "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Type, Constraint_Type, Priority, "
            "Estimated_Flag, Milestone_Flag, Fixed_Cost) VALUES (:id, :parent, :number, :name, :type, 2, 500, "
            "'false', 'false', 0);"));
        q->bindValue("id", id);
        q->bindValue("parent", parent);
        q->bindValue("number", id - 1);
        q->bindValue("name", name.isEmpty() ? QStringLiteral("T%1").arg(id) : name);
        q->bindValue("type", int(type));
        q->execute();
        CSqlQueryPtr a = storage->GetQuery(
            QStringLiteral("INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag) VALUES (:id, 'true', "
                           "'false'); "));
        a->bindValue("id", id);
        a->execute();
        CSqlQueryPtr as = storage->GetQuery(QStringLiteral(
            "INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES (:id, :id, 1, 1, 100);"));
        as->bindValue("id", id);
        as->execute();
        if (hours > 0) {
            CSqlQueryPtr p = storage->GetQuery(
                QStringLiteral("INSERT INTO Time_Phased (Assignment_ID, Time_Type, Duration, Load, Load_Units) "
                               "VALUES (:id, 2, :d, :d, 2);"));
            p->bindValue("id", id);
            p->bindValue("d", qint64(hours * kHour));
            p->execute();
        }
    }

    // A chunk of the given type and hours at the end of the assignment's chain; before start().
    void addChunk(int assignment, ETimePhaseType type, double hours) {
        CSqlQueryPtr p = storage->GetQuery(QStringLiteral(
            "INSERT INTO Time_Phased (Assignment_ID, Time_Type, Duration, Load, Load_Units, Previous_ID) "
            "VALUES (:id, :type, :d, :d, 2, (SELECT max(ID) FROM Time_Phased WHERE Assignment_ID = :id));"));
        p->bindValue("id", assignment);
        p->bindValue("type", int(type));
        p->bindValue("d", qint64(hours * kHour));
        p->execute();
    }

    // The resource on the task at the units, with one remaining-work chunk of the given hours. The
    // task's placeholder row (identifier = task) is re-pointed when assignment == task; otherwise
    // a row is inserted. Before start().
    void assign(int assignment, int taskId, int resource, double units, double hours) {
        CSqlQueryPtr q = storage->GetQuery(
            assignment == taskId
                ? QStringLiteral("UPDATE Assignments SET Resource_ID = :r, Rate_Group_ID = :r, Units = :u WHERE ID = :a;")
                : QStringLiteral("INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) "
                                 "VALUES (:a, :t, :r, :r, :u);"));
        q->bindValue("a", assignment);
        q->bindValue("t", taskId);
        q->bindValue("r", resource);
        q->bindValue("u", units);
        q->execute();
        if (hours > 0)
            addChunk(assignment, ETimePhaseType::RemainingWork, hours);
    }

    // A stored link; call before start().
    void addLink(int id, int predecessor, int successor, int type = 1, int lag = 0) {
        storage->ExecuteScript(QStringLiteral("INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, "
                                              "Linkage_Type, Lag) VALUES (%1, %2, %3, %4, %5);")
                                   .arg(id)
                                   .arg(predecessor)
                                   .arg(successor)
                                   .arg(type)
                                   .arg(lag));
    }

    // The engine on the seeded document; the undo stack starts empty.
    void start(bool withUndoStack = true) {
        engine = CHeapComObject<CScheduleEngine>::Create(config.get(), storage.get(),
                                                        withUndoStack ? &undoStack : nullptr);
        QObject::connect(storage.get(), &CSqlStorage::OnStorageModified, engine.get(),
                         &CScheduleEngine::onDatabaseModified);
        QObject::connect(&undoStack, &CKvtUndoStack::onBeginMacro, engine.get(),
                         &CScheduleEngine::disableProjectUpdate);
        QObject::connect(&undoStack, &CKvtUndoStack::onEndMacro, engine.get(), &CScheduleEngine::enableProjectUpdate);
        engine->initialize(false);
        settle();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    CProject &project() { return *engine->project(); }
    // The task with its cached sums dropped, so that they are read afresh from the model.
    ITask *task(int id) {
        settle();
        ITask *found = engine->getTask(DBOID(id));
        if (auto *stored = dynamic_cast<CTask *>(found))
            stored->ResetCachedValues();
        return found;
    }
    qlonglong count(const QString &sql) { return scalar(*storage, sql).toLongLong(); }
    // "resource:units" of the task's assignments in the model, by assignment identifier.
    QStringList assignments(int taskId) {
        QMap<int, QString> byId;
        for (const IAssignment *a : engine->getTaskAssignments(DBOID(taskId)))
            byId[a->GetID().value()] = QStringLiteral("%1:%2").arg(a->GetResourceID().value()).arg(a->GetUnits());
        return byId.values();
    }
    // The same from the table.
    QStringList storedAssignments(int taskId) {
        return rows(*storage, QStringLiteral("SELECT printf('%d:%g', Resource_ID, Units) FROM Assignments WHERE Task_ID = %1 "
                                             "ORDER BY ID")
                                  .arg(taskId));
    }
};

}  // namespace kvt::test
