#include "views/sheet/task/TaskSheetView.h"

#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"

const QUuid &CTaskSheetView::getViewClassId() {
    static const QUuid id = ViewId::TaskSheetView;
    return id;
}

const QUuid &CTaskSheetView::getCompanionViewId() {
    static const QUuid none;
    return none;
}

void CTaskSheetView::showVerticalScrollBar(bool show) {
    setVerticalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void CTaskSheetView::showScrollTip(int row) {
    if (!project())
        return;
    const ITask *task = findTaskById(project(), taskIdOfRow(row));
    showRowToolTip(row + 1, task ? task->GetName() : QString());
}
