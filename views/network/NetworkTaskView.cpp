#include "views/network/NetworkTaskView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "ui/CommandIds.h"
#include "ui/ViewIds.h"
#include "views/network/NetworkTaskScene.h"
#include "views/sheet/task/GoToDialogRunner.h"

#include <QGraphicsView>
#include <QPointer>
#include <QVBoxLayout>

CNetworkTaskView::CNetworkTaskView(QWidget *parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    m_scene = new CNetWorkTaskSceneEx(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_scene, &CNetWorkTaskSceneEx::CenterOn, this, &CNetworkTaskView::OnCenterOn);
    registerCommand(QString::fromLatin1(CommandId::Edit_Go_To), SLOT(OnGoTo()), nullptr, nullptr, this);
    registerCommand(QString::fromLatin1(CommandId::Expand_Task), SLOT(expandSelectedTask()), SLOT(hasSelection()),
                    nullptr, m_scene);
    registerCommand(QString::fromLatin1(CommandId::Collaps_Task), SLOT(collapseSelectedTask()),
                    SLOT(hasSelection()), nullptr, m_scene);
    registerCommand(QString::fromLatin1(CommandId::Show_AllSubtasks), SLOT(onShowAllSubTasks()), nullptr, nullptr,
                    m_scene);
    registerCommand(QString::fromLatin1(CommandId::Edit_Link_Tasks), SLOT(linkTasks()), nullptr, nullptr, m_scene);
    registerCommand(QString::fromLatin1(CommandId::Edit_Unlink_Tasks), SLOT(unLinkTasks()), nullptr, nullptr,
                    m_scene);
    // The main window's Zoom In enlarges the boxes, its Zoom Out shrinks them.
    registerCommand(QString::fromLatin1(CommandId::Zoom_In), SLOT(OnZoomIn()), SLOT(IsPossibleToZoom()), nullptr,
                    this);
    registerCommand(QString::fromLatin1(CommandId::Zoom_Out), SLOT(OnZoomOut()), SLOT(IsPossibleToZoom()), nullptr,
                    this);
}

CNetworkTaskView::~CNetworkTaskView() = default;

void CNetworkTaskView::initView(IDocument *document) {
    m_document = document;
    m_scene->setDocument(document);
    if (IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr)
        if (auto *source = dynamic_cast<QObject *>(engine))
            connect(source, SIGNAL(onProjectModified(ChangedTablesMap)), this,
                    SLOT(OnProjectModifiedSlot(ChangedTablesMap)));
}

const QUuid &CNetworkTaskView::getViewClassId() { return ViewId::NetworkTaskView; }

const QUuid &CNetworkTaskView::getCompanionViewId() {
    static const QUuid none;
    return none;
}

QWidget *CNetworkTaskView::getFocusWidget() { return m_view; }

void CNetworkTaskView::selectObject(int objectId) { m_scene->goToTask(objectId); }

void CNetworkTaskView::OnProjectModifiedSlot(const ChangedTablesMap &tables) {
    if (!tables.contains(QStringLiteral("Tasks")) && !tables.contains(QStringLiteral("Tasks_Linkage")))
        return;
    if (m_shown)
        m_scene->taskTreeModified();
    else
        m_rebuildPending = true;
}

void CNetworkTaskView::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    m_shown = true;
    if (m_rebuildPending) {
        m_rebuildPending = false;
        m_scene->taskTreeModified();
    }
}

void CNetworkTaskView::hideEvent(QHideEvent *event) {
    QFrame::hideEvent(event);
    m_shown = false;
}

void CNetworkTaskView::OnGoTo() {
    const GoToDialogRunner &runner = goToDialogRunner();
    if (!runner)
        return;
    CGoToRequest request;
    request.parent = this;
    QPointer<CNetworkTaskView> self(this);
    request.onTaskId = [self](int id) {
        if (self)
            self->m_scene->goToTask(id);
    };
    runner(request);
}

void CNetworkTaskView::OnZoomIn() { m_scene->zoomOut(); }

void CNetworkTaskView::OnZoomOut() { m_scene->zoomIn(); }

bool CNetworkTaskView::IsPossibleToZoom() { return !m_scene->boxes().empty(); }

void CNetworkTaskView::OnCenterOn(QPointF pos) { m_view->centerOn(pos); }
