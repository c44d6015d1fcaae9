/*
 * Shows the relationship diagram one entry at a time and prints it. The scroll bar holds an entry
 * index, not a pixel offset: its value drives the scene's current item, and the scene reports item
 * changes back to it. Go To and Scroll To Task therefore move the bar and let the scene follow.
 * Changes to tasks or links rebuild the scene, at once while the view is shown, otherwise at its
 * next show. Printing draws through the same scene, so it changes the current entry.
 */
#include "views/network/RelationShipView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/CommandIds.h"
#include "ui/ViewIds.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/network/RelationshipItem.h"
#include "views/network/RelationshipScene.h"
#include "views/sheet/task/GoToDialogRunner.h"

#include <QGraphicsView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

CRelationShipView::CRelationShipView(QWidget *parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setMidLineWidth(0);
    // The scene belongs to the view: it must not outlive the view's document.
    m_scene = new CRelationshipScene(this);
    m_view = new QGraphicsView(m_scene, this);
    // The view's own horizontal bar stays hidden because m_scrollBar below it steps through
    // entries instead.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollBar = new QScrollBar(Qt::Horizontal, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addWidget(m_scrollBar);
    registerCommand(QString::fromLatin1(CommandId::Edit_Go_To), SLOT(OnGoTo()), nullptr, nullptr, this);
    registerCommand(QString::fromLatin1(CommandId::show_Task_Notes), SLOT(OnTaskNotes()), nullptr, nullptr, this);
    registerCommand(QString::fromLatin1(CommandId::Task_Information), SLOT(OnTaskInformation()), nullptr, nullptr,
                    this);
    registerCommand(QString::fromLatin1(CommandId::Scroll_To_Task), SLOT(OnScrollToTask()), nullptr, nullptr, this);
}

CRelationShipView::~CRelationShipView() = default;

void CRelationShipView::initView(IDocument *document) {
    m_document = document;
    m_scene->setDocument(document);
    // Entry indexes start at 0, so 5 entries give a maximum of 4. The range is set before the
    // connections, so setting it sends nothing to the scene.
    m_scrollBar->setMaximum(m_scene->entryCount() - 1);
    connect(m_scrollBar, &QScrollBar::valueChanged, m_scene, &CRelationshipScene::setItem);
    // The two connections form a loop that ends by itself: QScrollBar emits valueChanged only when
    // its value really changes.
    connect(m_scene, &CRelationshipScene::itemChanged, m_scrollBar, &QScrollBar::setValue);
    if (IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr)
        if (auto *source = dynamic_cast<QObject *>(engine))
            connect(source, SIGNAL(onProjectModified(ChangedTablesMap)), this,
                    SLOT(OnProjectModifiedSlot(ChangedTablesMap)));
}

const QUuid &CRelationShipView::getViewClassId() { return ViewId::RelationShipView; }

const QUuid &CRelationShipView::getCompanionViewId() {
    // Static because the method returns a reference, which must stay valid after the call.
    static const QUuid none;
    return none;
}

QWidget *CRelationShipView::getFocusWidget() { return m_view; }

void CRelationShipView::selectObject(int objectId) { OnGoToTask(objectId); }

// Refreshes the scene first, since the bar's range comes from the new entry count. If the bar
// stands at 7 and only 5 entries remain, the maximum of 4 pulls it down to 4, and valueChanged
// passes that to the scene.
void CRelationShipView::rebuildNow() {
    m_scene->rebuild();
    m_scrollBar->setMaximum(m_scene->entryCount() - 1);
}

void CRelationShipView::OnProjectModifiedSlot(const ChangedTablesMap &tables) {
    if (!tables.contains(QStringLiteral("Tasks")) && !tables.contains(QStringLiteral("Tasks_Linkage")))
        return;
    if (m_shown)
        rebuildNow();
    else
        m_rebuildPending = true;
}

void CRelationShipView::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    m_shown = true;
    if (m_rebuildPending) {
        m_rebuildPending = false;
        rebuildNow();
    }
}

void CRelationShipView::hideEvent(QHideEvent *event) {
    QFrame::hideEvent(event);
    m_shown = false;
}

void CRelationShipView::OnGoTo() {
    const GoToDialogRunner &runner = goToDialogRunner();
    if (!runner)
        return;
    CGoToRequest request;
    request.parent = this;
    // The runner may keep the callback beyond this call, so it holds a guarded pointer and does
    // nothing once the view is destroyed.
    QPointer<CRelationShipView> self(this);
    request.onTaskId = [self](int id) {
        if (self)
            self->OnGoToTask(id);
    };
    runner(request);
}

// Takes a task number, not an id as in OnScrollToTask. A number without an entry gives a negative
// index and leaves the diagram where it is.
void CRelationShipView::OnGoToTask(int id) {
    const int index = m_scene->indexOfTaskNumber(id);
    if (index >= 0)
        m_scrollBar->setValue(index);
}

// The selected item carries a task id while the launcher wants a task number, so the project
// translates one into the other. If the task is not found or the lookup throws, no dialog opens.
void CRelationShipView::showTaskInformation(bool notesPage) {
    CRelationshipItem *item = m_scene->selectedItem();
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!item || !launcher || !project)
        return;
    int number = -1;
    try {
        if (const ITask *task = project->GetTask(item->taskId()))
            number = task->GetNumber();
    } catch (const std::exception &) {
        return;
    }
    if (number >= 0)
        launcher->runTaskInformation(m_document, number, this, notesPage);
}

void CRelationShipView::OnTaskNotes() { showTaskInformation(true); }

void CRelationShipView::OnTaskInformation() { showTaskInformation(false); }

void CRelationShipView::OnScrollToTask() {
    if (CRelationshipItem *item = m_scene->selectedItem()) {
        const int index = m_scene->indexOfTask(item->taskId());
        if (index >= 0)
            m_scrollBar->setValue(index);
    }
}

int CRelationShipView::printEntryCount() const { return m_scene->entryCount(); }

int CRelationShipView::shownEntry() const { return m_scene->currentIndex(); }

void CRelationShipView::showEntry(int index) { m_scene->setItem(index); }

QString CRelationShipView::printTitle() const {
    return CViewsDispatcher::instance().getViewName(ViewId::RelationShipView);
}

// The size of all entries laid side by side at scene size: 4 entries of 500 by 300 give 2000 by
// 300.
QSize CRelationShipView::printContentSize() const {
    return QSize(m_scene->entryCount() * m_scene->sceneWidth(), m_scene->sceneHeight());
}

// Uses the same fit test as paintPrintPage; the two must agree, or pages would be missing or
// blank. One page takes all entries if they fit, otherwise each entry gets its own.
int CRelationShipView::printPageCount(const QRect &pageRect) const {
    const QSize content = printContentSize();
    if (pageRect.width() >= content.width() && pageRect.height() >= content.height())
        return 1;
    return m_scene->entryCount();
}

// Makes the entry current before drawing and does not restore the earlier one; shownEntry and
// showEntry let a caller do that. The source area is at least as large as the graphics view, and
// the aspect ratio is kept within the target.
void CRelationShipView::renderEntry(int index, QPainter *painter, const QRectF &target) {
    m_scene->setItem(index);
    const QRectF source(0, 0, std::max(m_scene->sceneWidth(), m_view->width()),
                        std::max(m_scene->sceneHeight(), m_view->height()));
    m_scene->render(painter, target, source, Qt::KeepAspectRatio);
}

void CRelationShipView::paintPrintPage(int page, QPainter *painter, const QRect &target) {
    const int count = m_scene->entryCount();
    if (count == 0 || !painter)
        return;  // nothing to print
    const QSize content = printContentSize();
    // Too small for the whole row in either direction: the page number is then the entry index,
    // and a page out of range draws nothing.
    if (target.width() < content.width() || target.height() < content.height()) {
        if (page >= 0 && page < count)
            renderEntry(page, painter, target);
        return;
    }
    // Equal columns in whole pixels: a target 2402 wide with 4 entries gives columns of 600
    // starting at offsets 0, 600, 1200 and 1800, with 2 pixels left over at the right.
    const int slice = target.width() / count;
    if (slice == 0)
        return;
    for (int i = 0; i < count; ++i)
        renderEntry(i, painter, QRectF(target.x() + i * slice, target.y(), slice, target.height()));
}
