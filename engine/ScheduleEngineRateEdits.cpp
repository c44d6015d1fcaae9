// The engine's edits of a resource's rate in force, of its type, and its peak units.

#include "engine/ScheduleEngine.h"

#include "commands/EditCommandPush.h"
#include "commands/ResourceFieldEdits.h"
#include "commands/ResourceRateCommands.h"
#include "engine/IWarningNotifier.h"
#include "engine/PeakUnits.h"
#include "model/IAssignment.h"
#include "model/ITask.h"
#include "model/Project.h"

#include <QDebug>

// Changes a resource's rates and type through undoable commands. The three rate edits differ only
// in the getter, member and column they hand to editDefaultResourceRate, which drops unchanged
// values and pushes one command stamped with wallClockNow. editResourceType refuses while the
// resource has assignments; otherwise it may clear amounts through those same rate edits before it
// writes the type.
QDateTime CScheduleEngine::wallClockNow() const {
    if (m_wallClock)
        return m_wallClock();
    // Model dates are wall-clock values kept with the UTC spec: read the local wall clock so.
    const QDateTime local = QDateTime::currentDateTime();
    // Relabels the time instead of converting it: 14:30 on the local clock becomes 14:30 UTC,
    // whatever the local offset is.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

// The getter, the member and the column must all name the same amount: the old value is read
// through the getter, while the command receives the member and the column.
void CScheduleEngine::editDefaultResourceRate(const DBOID &resource, double value,
                                              double (IResource::*current)() const, double CResourceRate::*amount,
                                              const char *column, const QString &undoText) {
    const IResource *object = m_project->GetResource(resource);
    const double old = (object->*current)();
    // The comparison is exact, and an equal value returns before anything is pushed, so it leaves
    // no undo step.
    if (old == value)
        return;
    pushEditCommand(m_undoStack,
                    std::make_unique<CEditDefaultResourceRateCommand>(this, m_storage, this, resource, old, value,
                                                                      amount, column, wallClockNow()),
                    undoText);
}

void CScheduleEngine::editResourceStandardRate(const DBOID &resource, double rate) {
    editDefaultResourceRate(resource, rate, &IResource::GetStandardRate, &CResourceRate::StandardRate, "Standard_Rate",
                            QStringLiteral("Edit Resource Standard Rate"));
}

void CScheduleEngine::editResourceOvertimeRate(const DBOID &resource, double rate) {
    editDefaultResourceRate(resource, rate, &IResource::GetOvertimeRate, &CResourceRate::OvertimeRate, "Overtime_Rate",
                            QStringLiteral("Edit Resource Overtime Rate"));
}

void CScheduleEngine::editResourceCostPerUse(const DBOID &resource, double cost) {
    editDefaultResourceRate(resource, cost, &IResource::GetCostPerUse, &CResourceRate::CostPerUse, "Cost_Per_Use",
                            QStringLiteral("Edit Resource Cost Per Use"));
}

void CScheduleEngine::editResourceType(const DBOID &resource, EResourceType type) {
    const IResource *object = getResource(resource);
    // Tested before the assignments, so choosing the type the resource already has brings no
    // warning even when it is assigned.
    if (object->GetType() == type)
        return;
    const QList<IAssignment *> &assignments = object->GetAssignments();
    // The refusal is a message and a normal return, not an exception. An assignment without a task
    // is left out of the text but still blocks the change.
    if (!assignments.isEmpty()) {
        QString text = tr("You can't change resource type, while it has an assignment.\nUnassign task(s) ");
        for (const IAssignment *assignment : assignments) {
            const ITask *task = assignment ? assignment->GetTask() : nullptr;
            if (!task)
                continue;
            // Tasks "Paint" and an unnamed number 7 read as "Paint Task ID:7 from resource first."
            text += task->GetName().isEmpty() ? QStringLiteral("Task ID:") + QString::number(task->GetNumber())
                                              : task->GetName();
            text += QLatin1Char(' ');
        }
        text += tr("from resource first.");
        if (const std::shared_ptr<IWarningNotifier> warnings = m_warnings ? m_warnings : defaultWarningNotifier())
            warnings->showWarning(tr("KVT"), text);
        else
            qWarning().noquote() << text;
        return;
    }
    // Going from a standard rate of 12 and a cost per use of 0 to Work pushes two steps, the rate
    // and then the type. The overtime rate is not touched, and a change to another type keeps all
    // amounts.
    if (type == EResourceType::Work) {
        // A work resource starts without the material's price and cost per use; each is its own
        // undo step (none when it is 0 already).
        editResourceStandardRate(resource, 0.0);
        editResourceCostPerUse(resource, 0.0);
    }
    // Pushed last, so the first undo brings back the type while the cleared amounts are still 0;
    // further undos restore those.
    editResourceField(editContext(), resource, "Resource_Type", type, &CResource::Fields::type,
                      tr("Edit Resource Type"));
}

double CScheduleEngine::getResourcePeakUnits(const DBOID &resource) {
    return resourcePeakUnits(*getResource(resource));
}
