#pragma once
// CRelationShipView: the relationship diagram: a graphics view on a CRelationshipScene above a
// horizontal scroll bar that runs through the tasks in number order. Commands: Go To (a task by
// ID), Task Notes and Task Information (of the box last pressed) and Scroll To Task (shows the
// pressed box's task in the middle). Project changes of tasks or links rebuild the scene, at once
// while the view is shown, else at its next show. Printing goes through printable().

#include "storage/SqlTypes.h"
#include "ui/CmdUITargetImpl.h"
#include "views/framework/IView.h"

#include <QFrame>

#include <memory>

class IDocument;
class IPrintable;
class CRelationshipScene;
class QGraphicsView;
class QPainter;
class QScrollBar;

class CRelationShipView : public QFrame, public IView, public ICmdUITargetImpl {
    Q_OBJECT
    Q_INTERFACES(IBase IView ICmdUITarget)

public:
    explicit CRelationShipView(QWidget *parent = nullptr);
    ~CRelationShipView() override;

    // Binds the view to the document (the factory calls it right after construction).
    void initView(IDocument *document);

    CRelationshipScene *scene() const { return m_scene; }
    QGraphicsView *graphicsView() const { return m_view; }
    QScrollBar *scrollBar() const { return m_scrollBar; }
    // The view's printing operations as a printable object (owned by the view).
    IPrintable *printable();

    // Print support.
    QString printTitle() const;
    QSize printContentSize() const;
    int printPageCount(const QRect &pageRect) const;
    void paintPrintPage(int page, QPainter *painter, const QRect &target);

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
    std::unique_ptr<IPrintable> m_printable;
};
