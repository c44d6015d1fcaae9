#include "views/sheet/gantt/GanttSheetViews.h"

#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/sheet/models/TaskSheetModel.h"

namespace {
template <class Sheet>
CViewClassFactory::Creator sheetCreator() {
    return CViewClassFactory::viewCreator<Sheet>(
        [](Sheet &sheet, CViewClassFactory &factory) { sheet.initView(factory.mainFrame(), factory.document()); });
}
}  // namespace

const QUuid &CGanttSheetView::getViewClassId() {
    static const QUuid id = ViewId::GanttSheetView;
    return id;
}

const QUuid &CGanttSheetView::getCompanionViewId() {
    static const QUuid id = ViewId::GanttChartView;
    return id;
}

CTaskSheetModel *CGanttSheetView::newTaskModel() { return new CGantSheetModel(this, rowsDocument()); }

void CGanttSheetView::scrollTo(const QModelIndex &index, ScrollHint hint) {
    if (hasFocus())
        CBaseGanttSheetView::scrollTo(index, hint);
}

const QUuid &CRollUpSheetView::getViewClassId() {
    static const QUuid id = ViewId::RollUpSheetView;
    return id;
}

const QUuid &CRollUpSheetView::getCompanionViewId() {
    static const QUuid id = ViewId::RollUpChartView;
    return id;
}

const QUuid &CDateRollUpSheetView::getViewClassId() {
    static const QUuid id = ViewId::DateRollUpSheetView;
    return id;
}

const QUuid &CDateRollUpSheetView::getCompanionViewId() {
    static const QUuid id = ViewId::DateRollUpChartView;
    return id;
}

void registerGanttSheetViews(CViewClassFactory &factory) {
    factory.registerView(ViewId::GanttSheetView, sheetCreator<CGanttSheetView>());
    factory.registerView(ViewId::RollUpSheetView, sheetCreator<CRollUpSheetView>());
    factory.registerView(ViewId::DateRollUpSheetView, sheetCreator<CDateRollUpSheetView>());
}
