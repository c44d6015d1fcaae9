// The computed schedule values of one task as the accessor interface offers them: early and late
// dates, slack and the critical flag that the last scheduling pass left on the task. An unknown
// task is refused by the project's lookup ("Invalid task ID!").

#include "engine/ScheduleEngine.h"

#include "model/Project.h"

namespace {

const ITask &scheduledTask(CProject &project, const DBOID &task) {
    const ITask *object = project.GetTask(task);
    if (!object)
        throw std::logic_error("Invalid task ID!");
    return *object;
}

}  // namespace

const QDateTime &CScheduleEngine::getTaskEarlyStart(const DBOID &task) {
    return scheduledTask(*m_project, task).GetEarlyStart();
}

const QDateTime &CScheduleEngine::getTaskEarlyFinish(const DBOID &task) {
    return scheduledTask(*m_project, task).GetEarlyFinish();
}

const QDateTime &CScheduleEngine::getTaskLateStart(const DBOID &task) {
    return scheduledTask(*m_project, task).GetLateStart();
}

const QDateTime &CScheduleEngine::getTaskLateFinish(const DBOID &task) {
    return scheduledTask(*m_project, task).GetLateFinish();
}

const Duration &CScheduleEngine::getTaskStartSlack(const DBOID &task) {
    return scheduledTask(*m_project, task).GetStartSlack();
}

const Duration &CScheduleEngine::getTaskFinishSlack(const DBOID &task) {
    return scheduledTask(*m_project, task).GetFinishSlack();
}

const Duration &CScheduleEngine::getTaskFreeSlack(const DBOID &task) {
    return scheduledTask(*m_project, task).GetFreeSlack();
}

const Duration &CScheduleEngine::getTaskTotalSlack(const DBOID &task) {
    return scheduledTask(*m_project, task).GetTotalSlack();
}

bool CScheduleEngine::isTaskCritical(const DBOID &task) { return scheduledTask(*m_project, task).IsCritical(); }
