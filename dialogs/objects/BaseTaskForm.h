#pragma once
// CBaseTaskForm: the base of the task forms of the lower pane: the task's name and two grids side
// by side below the fields, by default the task's resources (left) and predecessors (right);
// either grid shows any table of its model through its header menu. The grid that last took the
// focus is the active one (OnSubViewActivated). Task forms page by task number from 1 and reload
// on every project change.

#include "dialogs/objects/BaseFormView.h"
#include "ui/CmdUITargetImpl.h"

#include <memory>

class CBaseTaskFormView;
class CBaseTaskFormsModel;
class CBaseTaskFormsViewPredecessors;
class CBaseTaskFormsViewResources;
class QLineEdit;

class CBaseTaskForm : public CBaseFormView, public ICmdUITargetImpl {
    Q_OBJECT
    Q_INTERFACES(ICmdUITarget)

public:
    explicit CBaseTaskForm(QWidget *parent = nullptr);
    ~CBaseTaskForm() override;

    virtual QLineEdit *nameEdit() = 0;

    CBaseTaskFormView *leftGrid() const;
    CBaseTaskFormView *rightGrid() const;
    CBaseTaskFormView *activeGrid() const { return m_activeGrid; }

    void initView(IMainFrame *frame, IDocument *document) override;
    void loadObject(int number) override;
    void connectChangeSignals() override;
    void disconnectChangeSignals() override;
    bool isAffectedBy(const ChangedTablesMap &changes) override { return !changes.isEmpty(); }
    QWidget *focusTarget(QWidget *widget) override;
    void commitInplaceEditor(bool viaEnter) override;
    QString applyStepName(int number) override;
    void flushGridEdits() override;
    int getObjectsType() const override { return TaskObjects; }
    QWidget *getFocusWidget() override;
    QMenu *createMenu(int kind) override;

signals:
    void OnSubViewActivated();

public slots:
    // Column Settings on the active grid.
    void onColumnSettings();
    void onSubViewFocused(QWidget *widget);

protected:
    // Where the form's layout takes the grids' splitter.
    virtual void addGrids(QWidget *splitter) = 0;

private:
    std::shared_ptr<CBaseTaskFormsViewResources> m_left;
    std::shared_ptr<CBaseTaskFormsViewPredecessors> m_right;
    CBaseTaskFormView *m_activeGrid = nullptr;
    CBaseTaskFormsModel *m_leftModel = nullptr;
    CBaseTaskFormsModel *m_rightModel = nullptr;
};
