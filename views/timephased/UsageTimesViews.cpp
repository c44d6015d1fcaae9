/*
 * Sets up the task and resource usage grids: each initView runs the base set-up, asks
 * usageGridSpan for the first day and column count, and hands a new model to setUsageModel with
 * the detail kinds it offers. The two grids differ only in model class, kind list and class id.
 */
#include "views/timephased/UsageTimesViews.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/timephased/ModelSection.h"
#include "views/timephased/ResourceUsageTimesModel.h"
#include "views/timephased/TaskUsageTimesModel.h"
#include "views/timephased/UsageConstants.h"

#include <algorithm>

void usageGridSpan(IDocument *document, QDate &first, int &columns) {
    first = QDate::currentDate();
    columns = 10;
    IProject *project = document && document->GetScheduleEngine() ? document->GetProject() : nullptr;
    // Without an engine, project, summary task or valid start, the grid keeps the defaults set
    // above: ten days from today.
    ITask *summary = project ? kvt::usage::findTask(project, DBOID(1)) : nullptr;
    if (!summary || !summary->GetStart().isValid())
        return;
    first = summary->GetStart().date();
    // Both end days count: a start on the 3rd and a finish on the 14th give 11 + 1 = 12 columns,
    // while a finish on the 5th gives 3, raised to 10. The clamp works on 64 bits, before the cast
    // to int could overflow.
    const qint64 days = summary->GetStart().daysTo(summary->GetFinish()) + 1;
    // A damaged span stays within what a grid can hold.
    columns = int(std::clamp<qint64>(days, 10, 100000));
}

void CTaskUsageTimesView::initView(IMainFrame *frame, IDocument *document) {
    CBaseUsageTimesView::initView(frame, document);
    QDate first;
    int columns = 0;
    usageGridSpan(document, first, columns);
    // The flag in each pair says whether the kind is shown at first; the others are only offered.
    setUsageModel(new CTaskUsageTimesModel(this, document, first, columns),
                  {{WorkSection, true},
                   {ActualWorkSection, true},
                   {CumulativeWorkSection, false},
                   {CostSection, false},
                   {ActualCostSection, false},
                   {PlannedOvertimeShareSection, false},
                   {ActualOvertimeWorkSection, false}});
}

const QUuid &CTaskUsageTimesView::getViewClassId() {
    static const QUuid id = ViewId::TaskUsageTimesView;
    return id;
}

const QUuid &CTaskUsageTimesView::getCompanionViewId() {
    // A null id, static because the method returns a reference.
    static const QUuid none;
    return none;
}

void CResourceUsageTimesView::initView(IMainFrame *frame, IDocument *document) {
    CBaseUsageTimesView::initView(frame, document);
    QDate first;
    int columns = 0;
    usageGridSpan(document, first, columns);
    setUsageModel(new CResourceUsageTimesModel(this, document, first, columns),
                  {{WorkSection, true},
                   {ActualWorkSection, true},
                   {CumulativeWorkSection, false},
                   {OverallocationSection, false},
                   {CostSection, false},
                   {RemainingAvailabilitySection, false},
                   {PlannedOvertimeShareSection, false},
                   {ActualOvertimeWorkSection, false}});
}

const QUuid &CResourceUsageTimesView::getViewClassId() {
    static const QUuid id = ViewId::ResourceUsageTimesView;
    return id;
}

const QUuid &CResourceUsageTimesView::getCompanionViewId() {
    static const QUuid none;
    return none;
}
