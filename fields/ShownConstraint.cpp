#include "fields/ShownConstraint.h"

#include "model/ITask.h"

ETaskConstraintType shownConstraintType(const ITask &task) {
    const ETaskConstraintType type = task.GetConstraintType();
    switch (type) {
    case ETaskConstraintType::StartNoEarlierThan:
    case ETaskConstraintType::StartNoLaterThan:
    case ETaskConstraintType::FinishNoEarlierThan:
    case ETaskConstraintType::FinishNoLaterThan:
        return task.GetConstraintDate().isValid() ? type : ETaskConstraintType::AsSoonAsPossible;
    default:
        return type;
    }
}
