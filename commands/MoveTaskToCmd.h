#pragma once
// CMoveTaskToCmd: "Move Task", the renumbering of one task (Tasks.Task_Number).

#include "commands/MoveObjectToCmd.h"
#include "model/Task.h"
#include "model/TasksContainer.h"

class CMoveTaskToCmd : public CMoveObjectToCmdBase2<CTasksContainer, CTask> {
public:
    // The statement the command runs, %1 being the column.
    static QString sqlTemplate() { return QStringLiteral("UPDATE Tasks SET %1 = :number WHERE (ID = :ID);"); }

    CMoveTaskToCmd(QObject *engine, ISqlStorage *storage, CTasksContainer *tasks, const DBOID &task, int oldNumber,
                   int newNumber)
        : CMoveObjectToCmdBase2(engine, storage, tasks, sqlTemplate(), QStringLiteral("Task_Number"), task, oldNumber,
                                newNumber) {}

protected:
    void updateObjectNumber(int number) override { renumber(number); }
};
