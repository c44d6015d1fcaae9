#pragma once
// CTaskUsageFormChartView: the small Gantt chart of the task usage form: the chosen task's bar and
// its assignments' bars, on the time-scaled chart base, 25-pixel rows without row lines, its
// non-working time tinted (0, 255, 204). It keeps no settings of its own.

#include "model/DBOID.h"
#include "views/gantt/BaseChartView.h"

class CTaskUsageFormChartScene;

class CTaskUsageFormChartView : public CBaseChartView {
    Q_OBJECT

public:
    explicit CTaskUsageFormChartView(QWidget *parent = nullptr);
    ~CTaskUsageFormChartView() override;

    void initView(IDocument *document);
    // Shows the task (the invalid identifier: none) and builds the bars again.
    void showTask(const DBOID &taskId);
    // Builds the bars again.
    void refreshChart();
    const DBOID &shownTaskId() const { return m_shownTaskId; }
    CTaskUsageFormChartScene *formScene() const { return m_formScene; }

    // CBaseChartView
    void setDocument(IMainFrame *, IDocument *document) override { initView(document); }
    int rowHeight(int) override { return 25; }
    void collectTaskIds(QList<DBOID> &ids) override { ids.clear(); }
    void setDisplayFlags(const unsigned int &flags) override;
    void afterZoomOut() override {}
    void afterZoomIn() override {}

    // IPrintable
    QString title() override;

private:
    DBOID m_shownTaskId = INVALID_DBOID;
    CTaskUsageFormChartScene *m_formScene = nullptr;  // a Qt child
};
