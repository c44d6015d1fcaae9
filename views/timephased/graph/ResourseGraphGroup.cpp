/*
 * Names the two views that the framework places side by side in the resource graph, and accepts
 * only another group of the same class as a linked group.
 */
#include "views/timephased/graph/ResourseGraphGroup.h"

#include "ui/ViewIds.h"

CResourseGraphGroup::CResourseGraphGroup(QWidget *parent) : CHorizViewGroupSinglePrintable(parent, {}) {}

const QUuid &CResourseGraphGroup::getViewClassId() {
    static const QUuid id = ViewId::ResourseGraphGroup;
    return id;
}

QUuid CResourseGraphGroup::firstViewClassId() { return ViewId::ResourseGraphViewEx; }

QUuid CResourseGraphGroup::secondViewClassId() { return ViewId::ResourceGraphTableView; }

bool CResourseGraphGroup::acceptsLinkedGroup(const QUuid &groupClassId) { return groupClassId == ViewId::ResourseGraphGroup; }
