/*
 * Answers two yes-or-no questions about constraint types and builds the matching messages, with
 * the type's display name passed in by the caller.
 */
#include "dialogs/objects/ConstraintDateRule.h"

#include <QCoreApplication>

namespace {

// The texts are looked up in the context of CTaskInformationDlg, so translations must be filed
// under that name.
QString constraintRuleTr(const char *text) { return QCoreApplication::translate("CTaskInformationDlg", text); }

}  // namespace

bool constraintHoldsDate(ETaskConstraintType type) {
    return type != ETaskConstraintType::AsSoonAsPossible && type != ETaskConstraintType::AsLateAsPossible;
}

QString constraintWithoutDateRefusal(const QString &typeName, bool dateCanBeTyped) {
    if (dateCanBeTyped)
        return constraintRuleTr("The constraint \"%1\" needs a date: type it into Constraint date, or choose As Soon "
                                "As Possible or As Late As Possible.")
            .arg(typeName);
    // Both values go into one arg() call, which fills %1 and %2 together; in chained calls a
    // percent sequence inside the type name could be taken for a placeholder.
    return constraintRuleTr("The constraint \"%1\" needs a date, and none can be typed for this task: %2 Choose As "
                            "Soon As Possible or As Late As Possible, or remove its predecessors first.")
        .arg(typeName, linkedConstraintDateReason());
}

QString linkedConstraintDateReason() {
    return constraintRuleTr("A task with predecessors takes its dates from its links, so no constraint date is typed "
                            "for it.");
}

// Narrower than constraintHoldsDate: both "must" types pass both tests, while the "no
// earlier/later than" types hold a date but yield to the links.
bool constraintHoldsAgainstLinks(ETaskConstraintType type) {
    return type == ETaskConstraintType::MustStartOn || type == ETaskConstraintType::MustFinishOn;
}

QString linkedHeldDateReason(const QString &typeName) {
    return constraintRuleTr("A task with predecessors keeps the constraint date it has: no other is typed for it. "
                            "\"%1\" holds the task on the date shown, and a link that asks for another date is not "
                            "kept.")
        .arg(typeName);
}
