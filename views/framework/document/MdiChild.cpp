#include "views/framework/document/MdiChild.h"

#include "platform/ReadOnlyMark.h"

#include "engine/Document.h"
#include "model/IObjectsDisplay.h"
#include "print/PageSetupStore.h"
#include "storage/ComObject.h"
#include "storage/IConfig.h"
#include "ui/MessageBox.h"
#include "ui/ViewIds.h"
#include "views/framework/IViewGroup.h"
#include "views/framework/PaneLinking.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/framework/document/ActivateViewUndoCommand.h"
#include "views/framework/document/DocumentWindowHost.h"
#include "views/framework/document/ProjectFileWatcher.h"
#include "widgets/SplitterEx.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDebug>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QUndoStack>

#include <stdexcept>

const QString CMdiChild::TopmostViewKey = QStringLiteral("topmostview");
const QString CMdiChild::BottomlessViewKey = QStringLiteral("bottomlessview");
const QString CMdiChild::ActiveViewIsTopKey = QStringLiteral("activeviewIsTop");
const QString CMdiChild::SplitterStateKey = QStringLiteral("widget.splitter.save_state");
const QString CMdiChild::PosKey = QStringLiteral("widget.pos");
const QString CMdiChild::SizeKey = QStringLiteral("widget.size");
const QString CMdiChild::ExpandStateKey = QStringLiteral("widget.expand_state");
const QString CMdiChild::SplitNewDocumentKey = QStringLiteral("@split_new_document");

namespace {
// The exclusive group of the Window-menu actions of all open windows; it goes with the last one.
QPointer<QActionGroup> &windowActionGroup() {
    static QPointer<QActionGroup> group;
    return group;
}

const QIcon &documentIcon() {
    static const QIcon icon(QStringLiteral(":/GUI/Icons/NewFile.png"));
    return icon;
}

// The default pane views of an ordinary project and of a resource pool.
struct PaneDefaults {
    QUuid upper;
    QUuid lower;
};
constexpr PaneDefaults kOrdinaryPanes{ViewId::GanttSheetViewGroup, ViewId::TaskDetailsForm};
constexpr PaneDefaults kPoolPanes{ViewId::ResourceSheetView, ViewId::ResourseGraphGroup};

// A stored view identifier: used when it is a string naming an identifier, else the default.
QUuid storedViewId(const QVariant &value, const QUuid &fallback) {
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return fallback;
    const QUuid id(value.toString());
    return id.isNull() ? fallback : id;
}

IObjectsView *objectsViewOf(IView *view) { return dynamic_cast<IObjectsView *>(view); }
}  // namespace

CMdiChild::CMdiChild(IDocumentWindowHost *host) : QMdiSubWindow(nullptr), m_host(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (!windowActionGroup()) {
        windowActionGroup() = new QActionGroup(qApp);
        windowActionGroup()->setExclusive(true);
    }
    m_windowAction = new QAction(this);
    m_windowAction->setCheckable(true);
    windowActionGroup()->addAction(m_windowAction);

    m_document = CHeapComObject<CDocument>::Create();
    m_document->Initialize();
    connectUndoStack();
    buildPanes();
    resize(320, 240);
}

CMdiChild::~CMdiChild() {
    // No slot of this window may run once its destruction has begun: QObject would drop these
    // connections only after the QMdiSubWindow part is gone, and that part still emits (the area
    // activates another window while this one leaves it).
    disconnectIncoming();
    IDocument *doc = m_document.get();
    CPageSetupOptions::_settings::instance().removeDocument(doc);
    if (QActionGroup *group = windowActionGroup()) {
        group->removeAction(m_windowAction);
        if (group->actions().isEmpty())
            delete group;
    }
    m_host->unregisterDocumentWindow(this);
    resetSourceTarget();
    if (QUndoStack *stack = m_document->GetUndoStack())
        stack->clear();
    // Both dockers go first, then every view left in the caches hears that it is dropped.
    delete m_upperDocker;
    delete m_lowerDocker;
    m_upperDocker = m_lowerDocker = nullptr;
    for (auto *cache : {&m_upperCache, &m_lowerCache}) {
        for (auto &entry : *cache)
            CMdiChildViewDocker::invokeViewSlot(entry.second.get(), "OnBeforeViewDestroy");
        cache->clear();
    }
    m_document.reset();
}

IDocument *CMdiChild::document() const { return m_document.get(); }

void CMdiChild::disconnectIncoming() {
    if (QMdiArea *area = mdiArea())
        disconnect(area, nullptr, this, nullptr);
    for (QObject *sender : std::initializer_list<QObject *>{m_splitter, m_upperDocker, m_lowerDocker, m_undoStack.data()})
        if (sender)
            disconnect(sender, nullptr, this, nullptr);
}

void CMdiChild::connectUndoStack() {
    if (m_undoStack)
        disconnect(m_undoStack, nullptr, this, nullptr);
    QUndoStack *stack = m_document ? m_document->GetUndoStack() : nullptr;
    m_undoStack = stack;
    if (stack)
        connect(stack, &QUndoStack::cleanChanged, this, qOverload<bool>(&CMdiChild::OnDocumentModified));
}

void CMdiChild::buildPanes() {
    m_splitter = new QSplitterEx(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("documentSplitter"));
    connect(m_splitter, &QSplitterEx::mouseDblClickOnSplitter, this, &CMdiChild::OnDblClickSplitter);
    connect(m_splitter, &QSplitter::splitterMoved, this, &CMdiChild::OnSplitterResize);
    const bool toolBox = m_host->isViewToolBoxVisible();
    QWidget *hostWidget = m_host->hostWidget();
    for (int pane : {0, 1}) {
        auto *docker = new CMdiChildViewDocker(this, pane, &m_activePane, m_host->mainFrame(),
                                               pane == 0 ? &m_upperCache : &m_lowerCache, m_document.get(), toolBox);
        (pane == 0 ? m_upperDocker : m_lowerDocker) = docker;
        connect(docker, &CMdiChildViewDocker::OnSubViewActivated, this, &CMdiChild::OnSubViewActivated);
        connect(docker, &CMdiChildViewDocker::OnUpdateDynamicMenus, this, &CMdiChild::OnUpdateDynamicMenus);
        connect(docker, &CMdiChildViewDocker::OnUpdateUIState, this, &CMdiChild::OnUpdateUIState);
        connect(docker, &CMdiChildViewDocker::OnViewModified, this, qOverload<>(&CMdiChild::OnDocumentModified));
        connect(docker, &CMdiChildViewDocker::OnViewDockerActivated, this, &CMdiChild::ViewDockerActivated);
        connect(docker, &CMdiChildViewDocker::OnContextMenuRequiered, this, &CMdiChild::ContextMenuAtDocker);
        connect(docker, &CMdiChildViewDocker::OnTableSelectionChanged, this, &CMdiChild::OnTableViewSelectionChanged);
        connect(docker, &CMdiChildViewDocker::OnViewCancelled, this, [this, docker] { leaveCancelledView(docker); });
        m_splitter->addWidget(docker);
        if (hostWidget && hostWidget->metaObject()->indexOfSignal("toolBoxVisibilityChanged(bool)") >= 0)
            connect(hostWidget, SIGNAL(toolBoxVisibilityChanged(bool)), docker,
                    SLOT(OnMainWndToolBoxVisibilityChanged(bool)));
    }
    setWidget(m_splitter);
}

// --- title and window action

QString CMdiChild::titleWithoutMark() const {
    static const QRegularExpression mark(QStringLiteral("^(.*)\\[\\*\\]"));
    const QString title = windowTitle();
    if (title.isEmpty())
        return QString();
    const QRegularExpressionMatch match = mark.match(title);
    return match.hasMatch() ? match.captured(1) : QString();
}

void CMdiChild::setDocumentTitle(const QString &title) {
    // A plan whose file is marked read-only says so after its name: Save asks for another one.
    const QString path = m_document ? m_document->GetFilePath() : QString();
    const QString mark = !path.isEmpty() && isMarkedReadOnly(path) ? QLatin1Char(' ') + tr("(Read-Only)") : QString();
    setWindowTitle(title + QStringLiteral("[*]") + mark);
    setWindowIcon(documentIcon());
    updateWindowAction();
}

void CMdiChild::updateWindowAction() {
    QString name = titleWithoutMark();
    if (name.endsWith(QStringLiteral(".kvt")))
        name.chop(4);
    m_windowAction->setText(name);
    m_windowAction->setStatusTip(name.isEmpty() ? name : tr("Switch to %1").arg(name));
}

// --- split

bool CMdiChild::isSplit() const {
    const QList<int> sizes = m_splitter->sizes();
    return sizes.size() == 2 && sizes[0] != 0 && sizes[1] != 0;
}

void CMdiChild::setSplitSizes(int first, int second) { m_splitter->setSizes({first, second}); }

void CMdiChild::applyDefaultSplit() {
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    const bool split = config && config->GetProperty(SplitNewDocumentKey, false).toBool();
    if (split) {
        const int half = (height() + 1) / 2;
        setSplitSizes(half, half);
    } else {
        setSplitSizes(1, 0);
    }
    updateSplitAction();
}

void CMdiChild::updateSplitAction() {
    QAction *action = m_host->splitAction();
    QMdiArea *area = mdiArea();
    if (action && area && area->activeSubWindow() == this)
        action->setChecked(isSplit());
}

void CMdiChild::toggleSplit() {
    if (isSplit()) {
        setSplitSizes(1, 0);
        if (m_activePane != 0)
            m_upperDocker->activate();
    } else {
        const int half = (m_splitter->height() + 1) / 2;
        setSplitSizes(half, half);
    }
    updateSplitAction();
}

void CMdiChild::OnSplitterResize() {
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.value(0) == 0)
        m_lowerDocker->activate();
    else if (sizes.value(1) == 0)
        m_upperDocker->activate();
    updateSplitAction();
}

void CMdiChild::OnDblClickSplitter() {
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.value(1) != 0) {
        setSplitSizes(1, 0);
        if (m_activePane != 0) {
            m_upperDocker->activate();
            m_host->checkViewButton(m_upperDocker->currentViewId());
        }
    } else {
        const int half = (m_splitter->height() + 1) / 2;
        setSplitSizes(half, half);
    }
    updateSplitAction();
}

// --- panes and views

QUuid CMdiChild::activeViewId() const { return activeDocker()->currentViewId(); }

QWidget *CMdiChild::activeView() const { return activeDocker()->currentView(); }

IObjectsView *CMdiChild::activeObjectsView() const {
    IView *view = dynamic_cast<IView *>(activeView());
    if (!view)
        return nullptr;
    if (IObjectsView *objects = objectsViewOf(view))
        return objects;
    if (!view->isKindOf(2))
        return nullptr;
    auto *group = dynamic_cast<IViewGroup *>(view);
    if (!group)
        return nullptr;
    if (IObjectsView *first = objectsViewOf(group->firstView()))
        return first;
    return objectsViewOf(group->secondView());
}

void CMdiChild::showView(const QUuid &id, bool upperPane) {
    CMdiChildViewDocker *pane = upperPane ? m_upperDocker : m_lowerDocker;
    CMdiChildViewDocker *other = upperPane ? m_lowerDocker : m_upperDocker;
    const QUuid previous = pane->currentViewId();
    try {
        unlinkPaneViews(pane->currentView(), other->currentView());
        pane->showView(id);
        pane->activate();
        if (pane->currentViewId() != previous) {
            m_host->subViewActivated();
            linkPaneViews(pane->currentView(), other->currentView());
        }
        QWidget *view = activeView();
        if (IView *iview = dynamic_cast<IView *>(view); iview && iview->getFocusWidget())
            iview->getFocusWidget()->setFocus();
        else if (view)
            view->setFocus();
    } catch (const std::logic_error &error) {
        // The pane kept its view: link it again and show the failure.
        linkPaneViews(pane->currentView(), other->currentView());
        showWarningMessage(QString::fromUtf8(error.what()));
        m_host->checkViewButton(pane->currentViewId());
    }
}

void CMdiChild::leaveCancelledView(CMdiChildViewDocker *pane) {
    const QUuid cancelled = pane->currentViewId();
    // Just switched to: the switch is undone, so Redo tries it again. Otherwise the pane shows the
    // view it showed before, or the Gantt Chart.
    QUndoStack *stack = m_document ? m_document->GetUndoStack() : nullptr;
    const QUndoCommand *last = stack && stack->index() > 0 ? stack->command(stack->index() - 1) : nullptr;
    const auto *step = last && last->id() == CActivateViewUndoCommand::CommandId
                           ? static_cast<const CActivateViewUndoCommand *>(last)
                           : nullptr;
    if (step && step->newView() == cancelled && pane == activeDocker()) {
        stack->undo();
        return;
    }
    QUuid back = pane->previousViewId();
    if (back.isNull() || back == cancelled)
        back = ViewId::GanttSheetViewGroup;
    if (back == cancelled)
        return;
    showView(back, pane == m_upperDocker);
    m_host->checkViewButton(activeViewId());
}

void CMdiChild::showObjectInView(const QUuid &id, int object) {
    if (id.isNull())
        return;
    CMdiChildViewDocker *pane = activeDocker();
    std::shared_ptr<QWidget> view;
    const QString key = id.toString();
    if (auto it = m_upperCache.find(key); it != m_upperCache.end()) {
        view = it->second;
        pane = m_upperDocker;
    } else if (auto lower = m_lowerCache.find(key); lower != m_lowerCache.end()) {
        view = lower->second;
        pane = m_lowerDocker;
    }
    bool changed = false;
    if (!view) {
        const QUuid before = pane->currentViewId();
        pane->showView(id);
        changed = pane->currentViewId() != before;
        if (!pane->currentView())
            return;
        view = pane->findOrCreateView(pane->currentViewId());
    }
    IView *iview = dynamic_cast<IView *>(view.get());
    const QUuid viewId = iview ? iview->getViewClassId() : id;
    if (pane->currentViewId() != viewId) {
        pane->showView(viewId);
        changed = true;
    }
    if (changed && m_host->isViewButtonUnchecked(viewId)) {
        m_host->checkViewButton(viewId);
        m_host->updateUIState();
        m_host->subViewActivated();
    }
    pane->activate();
    if (iview)
        iview->selectObject(object);
}

void CMdiChild::restorePaneViews() {
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    if (!config)
        return;
    const bool pool = m_document->IsResourcePool();
    const PaneDefaults defaults = pool ? kPoolPanes : kOrdinaryPanes;
    const QVariant upperValue = config->GetProperty(TopmostViewKey, defaults.upper.toString());
    const QVariant lowerValue = config->GetProperty(BottomlessViewKey, defaults.lower.toString());
    const QVariant activeTop = config->GetProperty(ActiveViewIsTopKey, true);
    QUuid upper = storedViewId(upperValue, kOrdinaryPanes.upper);
    QUuid lower = storedViewId(lowerValue, kOrdinaryPanes.lower);
    if (!upperValue.isValid() || upperValue.typeId() != QMetaType::QString || !lowerValue.isValid() ||
        lowerValue.typeId() != QMetaType::QString) {
        upper = kOrdinaryPanes.upper;
        lower = kOrdinaryPanes.lower;
    }
    if (pool) {
        const CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
        if (!dispatcher.isResourcePoolView(upper))
            upper = kPoolPanes.upper;
        if (!dispatcher.isResourcePoolView(lower))
            lower = kPoolPanes.lower;
    }
    m_activePane = activeTop.toBool() ? 0 : 1;
    for (const auto &[pane, id] : {std::pair{m_upperDocker, upper}, std::pair{m_lowerDocker, lower}}) {
        try {
            pane->showView(id);
        } catch (const std::exception &) {
            // A view that cannot be built leaves the pane with the default of the document.
            pane->showView(pane == m_upperDocker ? defaults.upper : defaults.lower);
        }
    }
    activeDocker()->activate();
}

void CMdiChild::savePaneViews() {
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    if (!config)
        return;
    const QUuid upper = m_upperDocker->currentViewId();
    const QUuid lower = m_lowerDocker->currentViewId();
    config->SetProperty(TopmostViewKey, (upper.isNull() ? kOrdinaryPanes.upper : upper).toString());
    config->SetProperty(BottomlessViewKey, (lower.isNull() ? kOrdinaryPanes.lower : lower).toString());
    config->SetProperty(ActiveViewIsTopKey, m_upperDocker->isActive());
}

bool CMdiChild::SaveSettings() {
    try {
        for (auto *cache : {&m_upperCache, &m_lowerCache}) {
            for (auto &entry : *cache) {
                if (IView *view = dynamic_cast<IView *>(entry.second.get()))
                    view->saveViewState();
            }
        }
        IConfig *config = m_document ? m_document->GetConfig() : nullptr;
        if (config) {
            config->SetProperty(SplitterStateKey, m_splitter->saveState());
            QByteArray pos;
            {
                QDataStream stream(&pos, QIODevice::WriteOnly);
                stream.setVersion(QDataStream::Qt_4_8);
                stream << this->pos();
            }
            QByteArray size;
            {
                QDataStream stream(&size, QIODevice::WriteOnly);
                stream.setVersion(QDataStream::Qt_4_8);
                stream << geometry().size();
            }
            config->SetProperty(PosKey, pos);
            config->SetProperty(SizeKey, size);
            config->SetProperty(ExpandStateKey, isMinimized() ? 0 : isMaximized() ? 1 : 2);
            savePaneViews();
            CPageSetupOptions::_settings::instance().saveDocument(m_document.get());
        }
        return true;
    } catch (const std::exception &error) {
        qDebug() << "Exception in CMdiChild::SaveSettings(): " << error.what();
        return false;
    }
}

bool CMdiChild::restoreWindow() {
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    if (!config)
        return false;
    try {
        const QVariant state = config->GetProperty(SplitterStateKey);
        bool result = false;
        // A damaged splitter state leaves the default split.
        if (state.isValid() && state.typeId() == QMetaType::QByteArray && m_splitter->restoreState(state.toByteArray()))
            result = true;
        else
            applyDefaultSplit();
        restorePaneViews();
        if (!result)
            return false;
        const QVariant expand = config->GetProperty(ExpandStateKey, 1);
        if (!expand.isValid() || expand.toInt() != 2)
            return result;
        const QVariant sizeValue = config->GetProperty(SizeKey);
        const QVariant posValue = config->GetProperty(PosKey);
        bool sizeValid = false;
        bool posValid = false;
        if (sizeValue.isValid() && sizeValue.typeId() == QMetaType::QByteArray) {
            QDataStream stream(sizeValue.toByteArray());
            stream.setVersion(QDataStream::Qt_4_8);
            QSize size;
            stream >> size;
            if (stream.status() == QDataStream::Ok && size.isValid() && size.width() < 100000 && size.height() < 100000) {
                resize(size);
                sizeValid = true;
            }
        }
        if (posValue.isValid() && posValue.typeId() == QMetaType::QByteArray) {
            QDataStream stream(posValue.toByteArray());
            stream.setVersion(QDataStream::Qt_4_8);
            QPoint point(-1, -1);
            stream >> point;
            if (stream.status() == QDataStream::Ok) {
                move(point);
                posValid = true;
            }
        }
        return sizeValid && posValid && !geometry().isEmpty() && pos().x() >= 0 && pos().y() >= 0;
    } catch (const std::exception &) {
        return false;
    }
}

// --- slots

void CMdiChild::DoChildActivate(QMdiSubWindow *window) {
    if (window != this)
        return;
    activeDocker()->activate();
    const QUuid id = activeViewId();
    if (m_host->isViewButtonUnchecked(id)) {
        m_host->checkViewButton(id);
        m_host->updateUIState();
        m_host->subViewActivated();
    }
    updateSplitAction();
}

void CMdiChild::ViewDockerActivated() {
    auto *docker = qobject_cast<CMdiChildViewDocker *>(sender());
    if (!docker)
        return;
    if (!docker->isActive())
        docker->activate();
    m_host->checkViewButton(docker->currentViewId());
    unsetCursor();
    m_host->subViewActivated();
}

void CMdiChild::ContextMenuAtDocker() {
    auto *docker = qobject_cast<CMdiChildViewDocker *>(sender());
    if (docker && !docker->isActive())
        docker->activate();
    std::unique_ptr<QMenu> menu(m_host->createViewContextMenu());
    if (menu)
        menu->exec(QCursor::pos());
}

void CMdiChild::OnTableViewSelectionChanged() {
    if (isVisible())
        m_host->tableSelectionChanged();
}

// A clean undo stack means the plan is as saved only when nothing outside the stack changed it:
// undoing back to the state an import left still leaves an unsaved plan.
void CMdiChild::OnDocumentModified(bool clean) { setWindowModified(!clean || m_changedBesideUndo); }

void CMdiChild::OnDocumentModified() { markChangedBesideUndo(); }

void CMdiChild::markChangedBesideUndo() {
    m_changedBesideUndo = true;
    setWindowModified(true);
}

void CMdiChild::markSaved() {
    m_changedBesideUndo = false;
    setWindowModified(false);
}

// --- close and hide

void CMdiChild::closeEvent(QCloseEvent *event) {
    if (isWindowModified()) {
        const QString path = m_document->GetFilePath();
        const QString name = path.isEmpty() ? titleWithoutMark() : QFileInfo(path).fileName();
        if (m_host->workingMode() == 1) {
            const int answer =
                showQuestionMessage(tr("The document \"%1\" has been modified.\nDo you want to save your changes?").arg(name),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
            if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !saveForClose())) {
                event->ignore();
                return;
            }
            if (answer != QMessageBox::Yes && answer != QMessageBox::No) {
                event->ignore();
                return;
            }
        } else {
            showInformationMessage(tr("The document \"%1\" has been modified.\nYou must save it from menu before exit").arg(name));
            event->ignore();
            return;
        }
    }
    const QString path = m_document->GetFilePath();
    if (CKvtProjectFileWatcher *watcher = m_host->projectFileWatcher(); watcher && !path.isEmpty())
        watcher->watcher()->removePath(path);
    QMdiSubWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The user saved the document or gave its changes up: its auto-save copy has no use any more,
    // and none is taken as the window goes.
    m_closing = true;
    m_document->DiscardAutoSaveCopy();
}

// Closing (and so leaving the program) goes on only when the plan itself is now as saved: a Save As
// that wrote a printout or an export instead wrote what the user asked for, but the plan is not in
// it, so the window stays open and marked changed.
bool CMdiChild::saveForClose() {
    const bool written = m_document->GetFilePath().isEmpty() ? saveAs() : save();
    return written && !isWindowModified();
}

void CMdiChild::hideEvent(QHideEvent *event) {
    QMdiSubWindow::hideEvent(event);
    if (!isWindowModified() || !m_document || m_closing)
        return;
    SaveSettings();
    try {
        m_document->AutoSave();
    } catch (const std::exception &error) {
        // The copy is a convenience: the document itself is untouched.
        qDebug() << "Auto-save failed:" << error.what();
    }
}
