#include "model/PlanOpeningDay.h"

#include "model/IProject.h"
#include "model/ITask.h"

#include <QDateTime>

QDate planOpeningDay(const IProject *project, const QDate &today) {
    // Task 0 is the project summary task: its dates span the plan.
    const ITask *summary = project ? project->GetTaskByNumber(0) : nullptr;
    const QDate start = summary ? summary->GetStart().date() : QDate();
    const QDate finish = summary ? summary->GetFinish().date() : QDate();
    if (!start.isValid() || (today >= start && (!finish.isValid() || today <= finish)))
        return today;
    return start;
}
