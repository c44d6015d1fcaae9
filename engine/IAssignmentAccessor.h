#pragma once
// IAssignmentAccessor: the engine's assignment edits. Every operation takes the assignment's
// identifier first; an identifier that names no assignment throws "Invalid assignment ID!".
// The operations stand in the order of the interface's virtual table.

#include "model/DBOID.h"
#include "model/Duration.h"
#include "model/IAssignment.h"
#include "model/ModelEnums.h"
#include "storage/IBase.h"

#include <QDateTime>
#include <QString>

class IAssignmentAccessor : public virtual IBase {
public:
    virtual IAssignment *getAssignment(const DBOID &assignment) = 0;
    virtual void editAssignmentDuration(const DBOID &assignment, const Duration &duration) = 0;
    virtual void editAssignmentNotes(const DBOID &assignment, const QString &notes) = 0;
    virtual void editAssignmentUnits(const DBOID &assignment, double units) = 0;
    virtual void editAssignmentRequestDemand(const DBOID &assignment, ERequestDemandType value) = 0;
    virtual void editAssignmentOvertimeWork(const DBOID &assignment, const Duration &work) = 0;
    // Refused with "Assignment's resource and rate group do not match!".
    virtual void editAssignmentRateGroup(const DBOID &assignment, const DBOID &group) = 0;
    virtual void setAssignmentTimePhases(const DBOID &assignment, const TimePhases &phases) = 0;
    virtual void setAssignmentActualOvertimeWork(const DBOID &assignment, const QDateTime &from, const QDateTime &to,
                                                 int seconds) = 0;
    virtual void resizeAssignment(const DBOID &assignment, const QDateTime &from, const QDateTime &to,
                                  const QDateTime &limit, ETimePhaseType mode) = 0;
    virtual void editAssignmentProgress(const DBOID &assignment, const QDateTime &progressDate) = 0;
    virtual void splitAssignment(const DBOID &assignment, const QDateTime &date, DurationType unit) = 0;
    virtual void splitAssignmentAt(const DBOID &assignment, const QDateTime &from, const QDateTime &to) = 0;
    // The overtime a person enters for one assignment: its work stays and its regular work gives
    // up what the overtime takes (the assignment's working time shortens), one undo step. Refused
    // with a CMessageError unless some regular work still to do is left.
    virtual void enterAssignmentOvertimeWork(const DBOID &assignment, const Duration &overtime) = 0;
};

Q_DECLARE_INTERFACE(IAssignmentAccessor, "KVT.IAssignmentAccessor/1.0")
