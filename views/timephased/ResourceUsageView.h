#pragma once
// CResourceUsageView: the resource usage sheet. The "Unassigned" group and every resource with its
// assignment rows (CResourceUsageModel), listed again after every project change; its selection
// is the document's resource selection, and its assignment rows select their tasks.

#include "views/timephased/BaseUsageView.h"

class CResourceUsageModel;

class CResourceUsageView : public CBaseUsageView {
    Q_OBJECT

public:
    explicit CResourceUsageView(QWidget *parent = nullptr);

    CResourceUsageModel *resourceUsageModel() const { return m_model; }

    bool isTaskUsage() const override { return false; }
    void onSecondarySelection(const ObjectsSelection &selection) override;
    void expandAll(bool expand) override;
    CBaseUsageModel *usageModel() const override;

    CBaseTableModel *createModel() override;
    void initDefaultColumnWidths() override;
    void onInitView() override;
    void onProjectTablesModified(const ChangedTablesMap &changes) override;

    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    void setSelection(const ObjectsSelection &selection) override;

protected:
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    CResourceUsageModel *m_model = nullptr;  // child of the view
};
