#pragma once
// CViewGroup: a view made of two views side by side in a horizontal splitter (a sheet and its
// chart). It creates both through the view class factory, forwards activation, view state and
// commands to them, remembers its splitter position per document ("Splitter_state_<id>") and
// keeps its splitter in step with a linked group in the other pane. Concrete groups supply their
// identifier, their two view identifiers and the groups they pair with.

#include "ui/CmdUITargetImpl.h"
#include "views/framework/IViewGroup.h"

#include <QWidget>

#include <memory>

class IDocument;
class IMainFrame;
class QSplitter;

class CViewGroup : public QWidget, public IViewGroup, public ICmdUITargetImpl {
    Q_OBJECT
    Q_INTERFACES(IBase IView IViewGroup ICmdUITarget)

public:
    explicit CViewGroup(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~CViewGroup() override;

    // Creates the second, then the first view through a factory; false without a document or a
    // main frame, when the views exist, or when a view identifier is null.
    virtual bool createSubViews(IMainFrame *mainFrame, IDocument *document);
    // The class of the first (left) view.
    virtual QUuid firstViewClassId() = 0;
    // The class of the second (right) view.
    virtual QUuid secondViewClassId() = 0;
    // Whether a group of that class may be linked with this one.
    virtual bool acceptsLinkedGroup(const QUuid &groupClassId) = 0;

    // IView
    bool isKindOf(int kind) override;
    const QUuid &getCompanionViewId() override;
    bool isViewCreated() override;
    bool isViewReady() override;
    void setCompanionView(QWidget *) override {}
    QMenu *createMenu(int kind) override;
    void saveViewState() override;
    void restoreViewState() override;
    int preferredWidth() override;
    QWidget *getFocusWidget() override;
    void selectObject(int objectId) override;

    // IViewGroup
    IView *firstView() override;
    IView *secondView() override;
    QList<int> splitterSizes() override;
    void applySplitterSizes(IViewGroup *source, const QList<int> &sizes) override;
    Qt::Orientation orientation() override;
    bool linkGroup(IViewGroup *other) override;
    bool unlinkGroup(IViewGroup *other) override;

    // ICmdUITarget: the first view's answer when yes, else the second's.
    bool isAcceptable(const QString &commandId) override;
    bool isChecked(const QString &commandId) override;
    // One accepting view runs it; when both accept, the second only while it has the focus and
    // the first has not.
    void execute(const QString &commandId, const QVariant &value) override;

    // The splitter holding the two views.
    QSplitter *splitter() const { return m_splitter; }
    // The group that this one follows; null when none.
    IViewGroup *linkedGroup() const { return m_linkedGroup; }
    // The document remembered when the views were created.
    IDocument *document() const { return m_document; }
    // The property that keeps the splitter state: "Splitter_state_" + identifier without braces.
    QString splitterStateKey();

signals:
    void OnUpdateDynamicMenus();
    void OnUpdateUIState();
    void OnSubViewActivated();
    void OnViewModified();
    void OnUpdateSelectedTasks();
    void OnTableSelectionChanged();

protected:
    void showEvent(QShowEvent *event) override;
    // Installs both views once; called by createSubViews.
    virtual void installSubViews(const std::shared_ptr<QWidget> &first, const std::shared_ptr<QWidget> &second);
    // The first and second view widgets; null before creation.
    QWidget *firstWidget() const { return m_firstView.get(); }
    QWidget *secondWidget() const { return m_secondView.get(); }

private slots:
    void OnDeactivateView();
    void OnBeforeViewDestroy();
    void OnActivateView();
    void OnSplitterMoved(int position, int index);

private:
    void invokeOnSubViews(const char *slot);
    void forwardSignals(QWidget *view, bool all);
    static bool hasFocusWithin(QWidget *widget);

    IViewGroup *m_linkedGroup = nullptr;     // the other pane's group this one follows; not owned
    std::shared_ptr<QWidget> m_firstView;    // left view
    ICmdUITarget *m_firstTarget = nullptr;   // m_firstView as command target, or null
    std::shared_ptr<QWidget> m_secondView;   // right view
    ICmdUITarget *m_secondTarget = nullptr;  // m_secondView as command target, or null
    QSplitter *m_splitter = nullptr;         // child widget holding both views
    IDocument *m_document = nullptr;         // set when the views are created
    bool m_initialSizingPending = true;      // until the first show sized the splitter or a state was restored
};
