/*
 * Hosts the chart scene of the form and passes it the document, the bar styles and the chosen
 * task. initView sets the document and the style container before it refreshes, because the scene
 * adds no bars without them. showTask may be called earlier: the identifier is stored, and a
 * refresh does nothing until there is a document.
 */
#include "views/timephased/graph/TaskUsageFormChartView.h"

#include "ui/ViewIds.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/timephased/graph/TaskUsageFormChartScene.h"

namespace {

// The non-working time of the form chart: (0, 255, 204) in the dense-4 pattern.
void applyFormNonWorkingTime(CGanttChartRenderInfo *style) {
    if (style && style->nonWorkingTime())
        style->nonWorkingTime()->setColorAndStyle(QColor(0, 255, 204, 255), Qt::Dense4Pattern);
}

}  // namespace

CTaskUsageFormChartView::CTaskUsageFormChartView(QWidget *parent) : CBaseChartView(parent) {
    // Row lines are masked out here and again in the setDisplayFlags override, so flags set later
    // through that method cannot bring them back.
    CBaseChartView::setDisplayFlags(displayFlags() & ~unsigned(DisplayRowLines));
    applyFormNonWorkingTime(chartStyle());
    m_formScene = new CTaskUsageFormChartScene(this);
    setGanttScene(m_formScene);
    setScene(m_formScene);
}

CTaskUsageFormChartView::~CTaskUsageFormChartView() = default;

void CTaskUsageFormChartView::setDisplayFlags(const unsigned int &flags) {
    CBaseChartView::setDisplayFlags(flags & ~unsigned(DisplayRowLines));
}

void CTaskUsageFormChartView::initView(IDocument *document) {
    setViewDocument(document);
    m_formScene->setDocument(document);
    m_formScene->setRenderInfoContainer(this);
    applyScrollBarSettings();
    refreshChart();
}

void CTaskUsageFormChartView::showTask(const DBOID &taskId) {
    m_shownTaskId = taskId;
    m_formScene->setShownTaskId(taskId);
    refreshChart();
}

void CTaskUsageFormChartView::refreshChart() {
    if (!document())
        return;
    m_formScene->modelUpdated();
    viewport()->update();
}

QString CTaskUsageFormChartView::title() {
    return CViewsDispatcher::instance().getViewName(ViewId::TaskUsageFormView);
}
