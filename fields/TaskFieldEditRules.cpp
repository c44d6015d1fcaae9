/*
 * Decides whether a task field may be edited, from a fixed table of identifiers and the task's
 * present state. isEditableTaskField asks whether the table knows the field; canEditTaskField
 * takes the table's answer for a null task and otherwise applies conditions per field.
 */
#include "fields/TaskFieldEditing.h"

#include "model/ITask.h"

namespace {

// The fields the editing functions handle, each with its answer without a task.
bool editableWithoutTask(e_ColumnType field, bool &handled) {
    // Tells a known field that is refused without a task from an unknown one, as both return
    // false. Field 4117 returns false yet counts as editable.
    handled = true;
    switch (field) {
    case 7: case 8: case 12: case 27: case 4117: case 4119: case 4147: case 4148:
        return false;
    case 3: case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 22: case 23: case 24:
    case 4098: case 4099: case 4100: case 4101: case 4102: case 4103: case 4104: case 4105: case 4106:
    case 4116: case 4120: case 4136: case 4137: case 4138:
        return true;
    default:
        handled = false;
        return false;
    }
}

}  // namespace

bool isEditableTaskField(e_ColumnType field) {
    bool handled = false;
    editableWithoutTask(field, handled);
    return handled;
}

bool canEditTaskField(e_ColumnType field, ITask *task) {
    bool handled = false;
    const bool withoutTask = editableWithoutTask(field, handled);
    if (!task)
        return withoutTask;
    // Must precede the switch, whose default would allow an unknown field.
    if (!handled)
        return false;
    switch (field) {
    case 7: case 8: case 12: case 27:
        return !task->IsUnassigned();
    case 17: case 18:
        return !task->IsMilestone() && !task->IsSummary();
    case 22:
        return task->GetPercentComplete() == 0 && !task->IsSummary();
    case 23: case 24: case 4102: case 4117:
        return !task->IsSummary();
    case 4119:
        return !task->IsSummary() && !task->IsUnassigned();
    case 4136:
        return task->GetPercentComplete() == 0 && task->GetPercentWorkComplete() == 0;
    default:
        return true;
    }
}
