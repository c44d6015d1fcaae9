#include "views/gantt/GanttViewGroups.h"

#include "app/base/ViewIds.h"

const QUuid &CGanttSheetViewGroup::getViewClassId() {
    static const QUuid id = ViewId::GanttSheetViewGroup;
    return id;
}

QUuid CGanttSheetViewGroup::firstViewClassId() { return ViewId::GanttSheetView; }

QUuid CGanttSheetViewGroup::secondViewClassId() { return ViewId::GanttChartView; }

bool CGanttSheetViewGroup::acceptsLinkedGroup(const QUuid &groupClassId) {
    return QList<QUuid>{ViewId::GanttSheetViewGroup, ViewId::TaskUsageViewGroup, ViewId::ResourceUsageViewGroup,
                        ViewId::MilestoneRollupGroup, ViewId::MilestoneDateRollupGroup}
        .contains(groupClassId);
}

const QUuid &CMilestoneRollupGroup::getViewClassId() {
    static const QUuid id = ViewId::MilestoneRollupGroup;
    return id;
}

QUuid CMilestoneRollupGroup::firstViewClassId() { return ViewId::RollUpSheetView; }

QUuid CMilestoneRollupGroup::secondViewClassId() { return ViewId::RollUpChartView; }

bool CMilestoneRollupGroup::acceptsLinkedGroup(const QUuid &groupClassId) {
    return QList<QUuid>{ViewId::MilestoneRollupGroup, ViewId::GanttSheetViewGroup, ViewId::TaskUsageViewGroup,
                        ViewId::ResourceUsageViewGroup, ViewId::MilestoneDateRollupGroup}
        .contains(groupClassId);
}

const QUuid &CMilestoneDateRollupGroup::getViewClassId() {
    static const QUuid id = ViewId::MilestoneDateRollupGroup;
    return id;
}

QUuid CMilestoneDateRollupGroup::firstViewClassId() { return ViewId::DateRollUpSheetView; }

QUuid CMilestoneDateRollupGroup::secondViewClassId() { return ViewId::DateRollUpChartView; }

bool CMilestoneDateRollupGroup::acceptsLinkedGroup(const QUuid &groupClassId) {
    return QList<QUuid>{ViewId::MilestoneDateRollupGroup, ViewId::GanttSheetViewGroup, ViewId::TaskUsageViewGroup,
                        ViewId::ResourceUsageViewGroup, ViewId::MilestoneRollupGroup}
        .contains(groupClassId);
}
