#pragma once
// CNetworkTaskView: the network diagram: a graphics view on a CNetWorkTaskSceneEx. Project
// changes of tasks or links rebuild the scene, at once while the view is shown, else at its next
// show. Commands: Zoom In enlarges the boxes, Zoom Out shrinks them; Go To selects a task's box
// and centres on it; Show and Hide Subtasks of the first selected box, All Subtasks; Link and
// Unlink Tasks of the selected boxes in selection order.

#include "storage/SqlTypes.h"
#include "ui/CmdUITargetImpl.h"
#include "views/framework/IView.h"

#include <QFrame>

class IDocument;
class CNetWorkTaskSceneEx;
class QGraphicsView;

class CNetworkTaskView : public QFrame, public IView, public ICmdUITargetImpl {
    Q_OBJECT
    Q_INTERFACES(IBase IView ICmdUITarget)

public:
    explicit CNetworkTaskView(QWidget *parent = nullptr);
    ~CNetworkTaskView() override;

    // Binds the view to the document (the factory calls it right after construction).
    void initView(IDocument *document);

    CNetWorkTaskSceneEx *scene() const { return m_scene; }
    QGraphicsView *graphicsView() const { return m_view; }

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
    void selectObject(int objectId) override;

signals:
    void OnUpdateUIState();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void OnProjectModifiedSlot(const ChangedTablesMap &tables);
    void OnGoTo();
    void OnZoomIn();
    void OnZoomOut();
    bool IsPossibleToZoom();
    void OnCenterOn(QPointF pos);

private:
    IDocument *m_document = nullptr;  // not owned
    CNetWorkTaskSceneEx *m_scene;     // child of the view
    QGraphicsView *m_view;
    bool m_shown = true;
    bool m_rebuildPending = false;
};
