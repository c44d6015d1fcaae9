#pragma once
// CBaseAssignmentModelImpl: renders assignment rows for the usage views, combining the task and
// resource row mix-ins. Name-like columns show the task's field (taskSideNames: rows under a
// resource) or the resource's (rows under a task); work and cost columns sum the assignment's
// regular and overtime parts; a material resource's work columns show quantities followed by its
// material label. Planned overtime work is the one editable field.

#include "views/sheet/models/BaseResourceModelImpl.h"
#include "views/sheet/models/BaseTaskModelImpl.h"

class IAssignment;

class CBaseAssignmentModelImpl : public CBaseTaskModelImpl, public CBaseResourceModelImpl {
public:
    explicit CBaseAssignmentModelImpl(bool taskSideNames) : m_taskSideNames(taskSideNames) {}

    // The date-time format of the Start and Finish cells.
    virtual QString assignmentDateTimeFormat() const = 0;

    QString getAssignmentFieldText(IAssignment *assignment, e_ColumnType type) const;
    // Only Planned Overtime Work has editor data: its text in hours.
    QVariant getAssignmentFieldEditorData(e_ColumnType type, IAssignment *assignment) const;
    QString getAssignmentToolTip() const { return {}; }
    // Writes the planned overtime work (a duration text, hours by default) as overtime that takes
    // over part of the assignment's work; nothing for a material resource. An unreadable text
    // throws "Incorrect duration format"; more overtime than regular work still to do is refused
    // by the engine's message.
    void setAssignmentFieldData(const QVariant &value, IAssignment *assignment);

    bool taskSideNames() const { return m_taskSideNames; }

private:
    QString fieldText(IAssignment *assignment, e_ColumnType type) const;

    const bool m_taskSideNames;
};
