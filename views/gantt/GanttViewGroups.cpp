#include "views/gantt/GanttViewGroups.h"

#include "ui/ViewIds.h"

CBaseGanttViewGroup::CBaseGanttViewGroup(const QUuid &id, const QUuid &sheetId, const QUuid &chartId,
                                         QList<QUuid> partners, QWidget *parent)
    : CHorizViewGroupSinglePrintable(parent), m_id(id), m_sheetId(sheetId), m_chartId(chartId),
      m_partners(std::move(partners)) {}

CGanttSheetViewGroup::CGanttSheetViewGroup(QWidget *parent)
    : CBaseGanttViewGroup(ViewId::GanttSheetViewGroup, ViewId::GanttSheetView, ViewId::GanttChartView,
                          {ViewId::GanttSheetViewGroup, ViewId::TaskUsageViewGroup, ViewId::ResourceUsageViewGroup,
                           ViewId::MilestoneRollupGroup, ViewId::MilestoneDateRollupGroup},
                          parent) {}

CMilestoneRollupGroup::CMilestoneRollupGroup(QWidget *parent)
    : CBaseGanttViewGroup(ViewId::MilestoneRollupGroup, ViewId::RollUpSheetView, ViewId::RollUpChartView,
                          {ViewId::MilestoneRollupGroup, ViewId::GanttSheetViewGroup, ViewId::TaskUsageViewGroup,
                           ViewId::ResourceUsageViewGroup, ViewId::MilestoneDateRollupGroup},
                          parent) {}

CMilestoneDateRollupGroup::CMilestoneDateRollupGroup(QWidget *parent)
    : CBaseGanttViewGroup(ViewId::MilestoneDateRollupGroup, ViewId::DateRollUpSheetView, ViewId::DateRollUpChartView,
                          {ViewId::MilestoneDateRollupGroup, ViewId::GanttSheetViewGroup, ViewId::TaskUsageViewGroup,
                           ViewId::ResourceUsageViewGroup, ViewId::MilestoneRollupGroup},
                          parent) {}
