#pragma once
// CTaskUsageTimesModel: the values of the task usage grid. A task row sums its assignments (a
// summary task: every assignment of the tasks beneath it, each once); work kinds leave out the
// UNASSIGNED placeholder and material resources, cost kinds only the placeholder, and the task's
// fixed cost is added by its accrual. An assignment row shows its own period values.

#include "views/timephased/AssignmentPeriodValues.h"
#include "views/timephased/BaseUsageTimesModel.h"

class IProject;
class ITask;

class CTaskUsageTimesModel : public CBaseUsageTimesModel {
    Q_OBJECT

public:
    using CBaseUsageTimesModel::CBaseUsageTimesModel;

    QVariant detailData(const QModelIndex &index) const override;

    // The assignments a task row sums: the task's own and those of every task beneath it, each once.
    static std::vector<IAssignment *> taskRowAssignments(const IProject *project, const ITask *task);

protected:
    void computeRowValues(int rowKind, const DBOID &id, int first, int count, RowValues &values) const override;

private:
    void taskRowValues(const ITask &task, const PeriodColumns &starts, const std::vector<int> &kinds,
                       RowValues &values) const;
    void assignmentRowValues(const IAssignment &assignment, const PeriodColumns &starts,
                             const std::vector<int> &kinds, RowValues &values) const;
};
