#pragma once
// The two time-phased grids: the task usage grid (Work, Act. Work shown; Cum. Work, Cost,
// Act. Cost, Overtime Work, Actual Over.Work offered) and the resource usage grid (Work,
// Act. Work shown; Cum. Work, Overalloc., Cost, Rem. Avail., Overtime Work, Actual Over.Work
// offered). Both start at the project summary task's start with a day column per day of the
// project (at least 10).

#include "views/timephased/BaseUsageTimesView.h"

class CTaskUsageTimesView : public CBaseUsageTimesView {
    Q_OBJECT

public:
    using CBaseUsageTimesView::CBaseUsageTimesView;
    void initView(IMainFrame *frame, IDocument *document) override;
    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
};

class CResourceUsageTimesView : public CBaseUsageTimesView {
    Q_OBJECT

public:
    using CBaseUsageTimesView::CBaseUsageTimesView;
    void initView(IMainFrame *frame, IDocument *document) override;
    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
};

// The first day and the number of day columns of a new grid: the project summary task's span.
void usageGridSpan(IDocument *document, QDate &first, int &columns);
