#pragma once
// CResourceUsageTimesModel: the values of the resource usage grid. A resource row sums all the
// resource's assignments and compares their work with the resource's availability; a material
// resource's work shows as a quantity; costs show as number text.

#include "views/timephased/AssignmentPeriodValues.h"
#include "views/timephased/BaseUsageTimesModel.h"

class IResource;

class CResourceUsageTimesModel : public CBaseUsageTimesModel {
    Q_OBJECT

public:
    using CBaseUsageTimesModel::CBaseUsageTimesModel;

    QVariant detailData(const QModelIndex &index) const override;

protected:
    void computeRowValues(int rowKind, const DBOID &id, int first, int count, RowValues &values) const override;

private:
    void rowValues(const std::vector<IAssignment *> &assignments, const IResource *resource, bool resourceRow,
                   const PeriodColumns &starts, const std::vector<int> &kinds, RowValues &values) const;
};
