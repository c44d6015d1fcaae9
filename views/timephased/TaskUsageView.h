#pragma once
// CTaskUsageView: the task usage sheet. Tasks with their assignment rows (CTaskUsageModel); the
// project summary task's row follows the document property "show_summary_task"; rows are listed
// again after project changes (at once when visible, else when next shown); its selection is
// the document's task selection, and its assignment rows select their resources.

#include "views/timephased/BaseUsageView.h"

class CTaskUsageModel;

class CTaskUsageView : public CBaseUsageView {
    Q_OBJECT

public:
    explicit CTaskUsageView(QWidget *parent = nullptr);

    CTaskUsageModel *taskUsageModel() const { return m_model; }
    bool rebuildPending() const { return m_rebuildPending; }
    // The number of the row's task; -1 when none.
    int taskNumberOfRow(int row);

    bool isTaskUsage() const override { return true; }
    void onSecondarySelection(const ObjectsSelection &selection) override;
    void expandAll(bool expand) override;
    CBaseUsageModel *usageModel() const override;

    CBaseTableModel *createModel() override;
    void initDefaultColumnWidths() override;
    void onInitView() override;
    void restoreViewState() override;
    void onProjectTablesModified(const ChangedTablesMap &changes) override;

    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    void setSelection(const ObjectsSelection &selection) override;

signals:
    void OnUpdateSelectedTasks();

public slots:
    void OnShowSummaryTask(const QVariant &value);

private slots:
    void onConfigPropertyChanged(const QVariant &value, const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    CTaskUsageModel *m_model = nullptr;  // child of the view
    bool m_rebuildPending = false;
};
