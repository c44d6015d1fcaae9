/*
 * Turns task type and request/demand codes into translated display labels.
 */
#include "model/ModelEnums.h"

#include <QCoreApplication>

// Code 4 is folded to 3 before the switch, so it reads "Fixed Units"; a stored 9 passes through
// unchanged and reaches the default.
QString taskTypeText(ETaskType type) {
    switch (displayedTaskType(type)) {
    case ETaskType::FixedDuration:
        return QCoreApplication::translate("TaskType", "Fixed Duration");
    case ETaskType::FixedUnits:
        return QCoreApplication::translate("TaskType", "Fixed Units");
    case ETaskType::FixedWork:
        return QCoreApplication::translate("TaskType", "Fixed Work");
    default:
        return QString();
    }
}

QString requestDemandText(ERequestDemandType value) {
    switch (value) {
    case ERequestDemandType::Request:
        // The literals stand inside translate() so that Qt's lupdate can extract them.
        return QCoreApplication::translate("RequestDemandType", "Request");
    case ERequestDemandType::Demand:
        return QCoreApplication::translate("RequestDemandType", "Demand");
    default:
        return QString();
    }
}
