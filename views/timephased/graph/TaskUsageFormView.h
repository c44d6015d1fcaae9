#pragma once
// CTaskUsageFormView: the task usage form. Its upper half shows the chosen task and its
// assignments in a small Gantt chart beside the panel where the task is chosen and its start and
// finish are edited; its lower half shows the resource graphs of two resources, the chosen one and
// one to compare with (the compare graph leads: the main graph follows its start, columns and
// scrolling), each with its complete and remaining work in whole hours. It fills its choices from
// the project and reloads when a table it shows changes (once shown again when it was hidden).

#include "model/DBOID.h"
#include "storage/SqlTypes.h"
#include "views/framework/IView.h"

#include <QDateTime>
#include <QFrame>

class IDocument;
class IResource;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QSplitter;
class CResourceGraphTableModel;
class CResourceGraphTableView;
class CTaskUsageFormChartView;

class CTaskUsageFormView : public QFrame, public IView {
    Q_OBJECT
    Q_INTERFACES(IBase IView)

public:
    // The widgets of the form, by their object names.
    struct Form {
        QSplitter *splitter = nullptr;
        CTaskUsageFormChartView *taskView = nullptr;
        QComboBox *taskComboBox = nullptr;
        QDateTimeEdit *startDateTimeEdit = nullptr;
        QDateTimeEdit *finishDateTimeEdit = nullptr;
        QPushButton *newTaskButton = nullptr;
        QPushButton *assigneResourceButton = nullptr;
        QPushButton *taskDetalsButton = nullptr;
        CResourceGraphTableView *resourceGraphView = nullptr;
        CResourceGraphTableView *compareResourceGraphView = nullptr;
        QComboBox *resourceComboBox = nullptr;
        QComboBox *compareResourceComboBox = nullptr;
        QLabel *resCompliteWork = nullptr;
        QLabel *resRemWork = nullptr;
        QLabel *compResCompliteWork = nullptr;
        QLabel *compResRemWork = nullptr;
    };

    // The tables whose changes reload the form.
    static const QStringList &reloadTables();

    explicit CTaskUsageFormView(QWidget *parent = nullptr);
    ~CTaskUsageFormView() override;

    virtual QString viewTitle();
    void initView(IDocument *document);
    void reload();

    const Form &form() const { return m_form; }
    DBOID taskId() const { return m_taskId; }
    DBOID resourceId() const { return m_resourceId; }
    DBOID compareResourceId() const { return m_compareResourceId; }
    CResourceGraphTableModel *resourceGraphModel() const { return m_resourceModel; }
    CResourceGraphTableModel *compareGraphModel() const { return m_compareModel; }
    bool isReloadPending() const { return m_reloadPending; }
    int reloadCount() const { return m_reloads; }

    // IView
    bool isKindOf(int) override { return false; }
    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *) override {}
    QMenu *createMenu(int) override { return nullptr; }
    void saveViewState() override {}
    void restoreViewState() override {}
    int preferredWidth() override { return -1; }
    QWidget *getFocusWidget() override;
    void selectObject(int) override {}

public slots:
    void OnProjectModifiedSlot(const ChangedTablesMap &tables);
    void OnResourceIndexChanged(int index);
    void OnCompareResourceIndexChanged(int index);
    void OnTaskIndexChanged(int index);
    void OnCompareResourceGraphStartDateChanged(QDateTime start);
    void OnCompareResourceGraphColumnCountChanged(int count);
    void OnNewTask();
    void OnTaskDetals();
    void OnAssigneResource();
    void OnStartDateTimeChanged(QDateTime start);
    void OnFinishDateTimeChanged(QDateTime finish);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    IResource *resourceOf(const DBOID &id) const;
    void setWorkLabels(const DBOID &id, QLabel *complete, QLabel *remaining);
    // The task's dates into the edits (no edit results from it) and the chart to its top.
    void showTaskDates();
    static DBOID itemId(const QComboBox *box, int index);

    Form m_form;
    bool m_updating = false;
    DBOID m_taskId = INVALID_DBOID;
    DBOID m_resourceId = INVALID_DBOID;
    DBOID m_compareResourceId = INVALID_DBOID;
    CResourceGraphTableModel *m_resourceModel = nullptr;
    CResourceGraphTableModel *m_compareModel = nullptr;
    bool m_reloadPending = false;
    IDocument *m_document = nullptr;  // not owned
    int m_reloads = 0;
};
