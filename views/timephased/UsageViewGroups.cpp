/*
 * Defines the two usage view groups as one shared class fed with three ids: the group's own, its
 * sheet's and its grid's.
 */
#include "views/timephased/UsageViewGroups.h"

#include "ui/ViewIds.h"

CUsageViewGroup::CUsageViewGroup(const QUuid &id, const QUuid &sheetId, const QUuid &gridId, QWidget *parent)
    : CHorizViewGroupSinglePrintable(parent), m_id(id), m_sheetId(sheetId), m_gridId(gridId) {}

bool CUsageViewGroup::acceptsLinkedGroup(const QUuid &groupClassId) {
    // Comparing with m_id lets a group link with itself even if its id is not listed here.
    return groupClassId == m_id || groupClassId == ViewId::GanttSheetViewGroup ||
           groupClassId == ViewId::TaskUsageViewGroup || groupClassId == ViewId::ResourceUsageViewGroup ||
           groupClassId == ViewId::MilestoneRollupGroup || groupClassId == ViewId::MilestoneDateRollupGroup;
}

// The ids share one type, so swapping sheet and grid would still compile.
CTaskUsageViewGroup::CTaskUsageViewGroup(QWidget *parent)
    : CUsageViewGroup(ViewId::TaskUsageViewGroup, ViewId::TaskUsageView, ViewId::TaskUsageTimesView, parent) {}

CResourceUsageViewGroup::CResourceUsageViewGroup(QWidget *parent)
    : CUsageViewGroup(ViewId::ResourceUsageViewGroup, ViewId::ResourceUsageView, ViewId::ResourceUsageTimesView,
                      parent) {}
