#pragma once
// CBaseResourceForm: the base of the resource forms of the lower pane: the resource's fields
// above a grid of the tasks it is assigned to. Resource forms page by resource number from 1 and
// reload only on changes of the resource and calendar tables.

#include "dialogs/objects/BaseFormView.h"
#include "ui/CmdUITargetImpl.h"

#include <memory>

class CBaseResourceFormsModelTasks;
class CBaseResourceFormsViewTasks;
class QLineEdit;
class QVBoxLayout;

class CBaseResourceForm : public CBaseFormView, public ICmdUITargetImpl {
    Q_OBJECT
    Q_INTERFACES(ICmdUITarget)

public:
    explicit CBaseResourceForm(QWidget *parent = nullptr);
    ~CBaseResourceForm() override;

    virtual QLineEdit *nameEdit() = 0;
    CBaseResourceFormsViewTasks *grid() const { return m_grid.get(); }

    void initView(IMainFrame *frame, IDocument *document) override;
    void loadObject(int number) override;
    void connectChangeSignals() override;
    void disconnectChangeSignals() override;
    bool isAffectedBy(const ChangedTablesMap &changes) override;
    QWidget *focusTarget(QWidget *widget) override;
    void commitInplaceEditor(bool viaEnter) override;
    QString applyStepName(int number) override;
    void flushGridEdits() override;
    int getObjectsType() const override { return ResourceObjects; }
    QWidget *getFocusWidget() override;
    QMenu *createMenu(int kind) override;
    void saveViewState() override;
    void restoreViewState() override;

public slots:
    // Column Settings on the grid.
    void onColumnSettings();

protected:
    // Creates the form's grid with the form as parent and puts it below the fields.
    virtual std::shared_ptr<CBaseResourceFormsViewTasks> createGridView() = 0;
    // Adds the resource with the number when there is none; null without a project.
    class IResource *resourceForApply(int number);

private:
    std::shared_ptr<CBaseResourceFormsViewTasks> m_grid;
    CBaseResourceFormsModelTasks *m_model = nullptr;
};
