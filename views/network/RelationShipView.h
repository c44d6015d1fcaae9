#pragma once
// CRelationShipView: the relationship diagram: a graphics view on a CRelationshipScene above a
// horizontal scroll bar that runs through the tasks in number order. Commands: Go To (a task by
// ID), Task Notes and Task Information (of the box last pressed) and Scroll To Task (shows the
// pressed box's task in the middle). Project changes of tasks or links rebuild the scene, at once
// while the view is shown, else at its next show. The view is the document window's printable
// view while it is active (CRelationshipPrintable).

#include "storage/SqlTypes.h"
#include "ui/CmdUITargetImpl.h"
#include "views/framework/IView.h"
#include "views/network/RelationshipPrintable.h"

#include <QFrame>

class IDocument;
class CRelationshipScene;
class QGraphicsView;
class QPainter;
class QScrollBar;

class CRelationShipView : public QFrame, public IView, public ICmdUITargetImpl, public CRelationshipPrintable {
    Q_OBJECT
    Q_INTERFACES(IBase IView ICmdUITarget IPrintable IPrintableView)

public:
    explicit CRelationShipView(QWidget *parent = nullptr);
    ~CRelationShipView() override;

    // Binds the view to the document (the factory calls it right after construction).
    void initView(IDocument *document);

    CRelationshipScene *scene() const { return m_scene; }
    QGraphicsView *graphicsView() const { return m_view; }
    QScrollBar *scrollBar() const { return m_scrollBar; }
    // The view's printing operations.
    IPrintable *printable() { return this; }

    // Print support.
    QString printTitle() const override;
    QSize printContentSize() const override;
    int printPageCount(const QRect &pageRect) const override;
    void paintPrintPage(int page, QPainter *painter, const QRect &target) override;

    // IView
    bool isKindOf(int kind) override { return kind == PrintableViewKind; }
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
    // CRelationshipPrintable
    int printEntryCount() const override;
    int shownEntry() const override;
    void showEntry(int index) override;

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void OnProjectModifiedSlot(const ChangedTablesMap &tables);
    void OnGoTo();
    void OnGoToTask(int id);
    void OnTaskNotes();
    void OnTaskInformation();
    void OnScrollToTask();

private:
    void rebuildNow();
    void showTaskInformation(bool notesPage);
    void renderEntry(int index, QPainter *painter, const QRectF &target);

    IDocument *m_document = nullptr;  // not owned
    CRelationshipScene *m_scene;      // child of the view
    QGraphicsView *m_view;
    QScrollBar *m_scrollBar;
    bool m_shown = true;
    bool m_rebuildPending = false;
};
