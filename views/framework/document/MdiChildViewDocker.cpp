/*
 * Swaps views in and out of one pane and decides when that pane becomes the active one. showView
 * gets a view from the cache or from createView, takes the old one out, puts the new one in the
 * layout and reports by signals. Mouse events reach the docker through event filters on the header
 * and on the shown view's widgets, and end in activate. The active pane is one int shared by the
 * window's dockers, so activating one makes the other inactive without a call between them.
 */
#include "views/framework/document/MdiChildViewDocker.h"

#include "ui/ViewIds.h"
#include "views/framework/IView.h"
#include "views/framework/ViewClassFactory.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/framework/document/ViewPortHeader.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMouseEvent>

namespace {
// The signals a view may pass on, as normalized signatures.
constexpr const char *kForwardedSignals[] = {"OnSubViewActivated()",    "OnUpdateDynamicMenus()",
                                             "OnUpdateUIState()",       "OnViewModified()",
                                             "OnUpdateSelectedTasks()", "OnTableSelectionChanged()",
                                             "OnViewCancelled()"};

bool isProgramViewId(const QUuid &id) {
    for (const ViewId::Entry &entry : ViewId::all) {
        if (entry.id == id)
            return true;
    }
    return false;
}

IView *viewOf(QWidget *widget) { return dynamic_cast<IView *>(widget); }
}  // namespace

CMdiChildViewDocker::CMdiChildViewDocker(QMdiSubWindow *window, int index, int *activePane, IMainFrame *mainFrame,
                                         ViewCache *cache, IDocument *document, bool toolBoxVisible)
    : QWidget(window), m_index(index), m_activePane(activePane), m_cache(cache), m_document(document),
      m_window(window), m_mainFrame(mainFrame) {
    setObjectName(index == 0 ? QStringLiteral("upperDocker") : QStringLiteral("lowerDocker"));
    m_header = new CViewPortHeader(this, toolBoxVisible);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_layout->addWidget(m_header);
    if (index == 0)
        resize(320, 240);
    m_header->installEventFilter(this);
}

CMdiChildViewDocker::~CMdiChildViewDocker() {
    m_header->removeEventFilter(this);
    if (m_currentView) {
        removeFilterFrom(m_currentView.get());
        invokeViewSlot(m_currentView.get(), "OnDeactivateView");
        invokeViewSlot(m_currentView.get(), "OnBeforeViewDestroy");
        // The cache lets go of its reference first, so that the reset below can drop the last one;
        // the pane's other views stay cached.
        m_cache->erase(m_currentViewId.toString());
        // The view is no child of this docker: it outlives it in nobody's hands but ours.
        m_currentView->setParent(nullptr);
        m_currentView.reset();
    }
}

void CMdiChildViewDocker::invokeViewSlot(QObject *view, const char *slot) {
    if (!view)
        return;
    // indexOfMethod wants the normalized signature, so "OnActivateView" becomes
    // "OnActivateView()". Without the lookup, invokeMethod would log a warning for a view that
    // lacks the slot.
    const QByteArray signature = QByteArray(slot) + "()";
    if (view->metaObject()->indexOfMethod(signature.constData()) < 0)
        return;
    QMetaObject::invokeMethod(view, slot, Qt::DirectConnection);
}

bool CMdiChildViewDocker::isActive() const { return *m_activePane == m_index; }

std::shared_ptr<QWidget> CMdiChildViewDocker::createView(const QUuid &id) {
    CViewClassFactory factory(m_mainFrame, m_document);
    if (!factory.hasView(id) && isProgramViewId(id)) {
        // The view is not built yet: a pane under the view's name that says so.
        auto placeholder = std::make_shared<QLabel>(
            tr("The %1 view is not available yet.").arg(CViewsDispatcher::instance().getViewName(id)));
        placeholder->setObjectName(QStringLiteral("emptyViewArea"));
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setWordWrap(true);
        // A label takes no focus by default; with this policy a click focuses it, and eventFilter
        // can activate the pane.
        placeholder->setFocusPolicy(Qt::StrongFocus);
        return placeholder;
    }
    return factory.createView(id);
}

std::shared_ptr<QWidget> CMdiChildViewDocker::findOrCreateView(const QUuid &id) {
    if (id.isNull())
        return {};
    const QString key = id.toString();
    const auto it = m_cache->find(key);
    if (it != m_cache->end())
        return it->second;
    std::shared_ptr<QWidget> view = createView(id);
    if (!view)
        return view;
    (*m_cache)[key] = view;
    if (IView *iview = viewOf(view.get()))
        iview->restoreViewState();
    // Connected once, at creation: a view fetched from the cache keeps its connections, and
    // connecting again would pass each signal on twice.
    connectViewSignals(view.get());
    return view;
}

void CMdiChildViewDocker::connectViewSignals(QWidget *view) {
    // Joins each signal the view has to the docker's signal of the same signature. The connections
    // last while a view waits in the cache, so its signals are passed on then too.
    const QMetaObject *meta = view->metaObject();
    for (const char *signature : kForwardedSignals) {
        const int from = meta->indexOfSignal(signature);
        const int to = metaObject()->indexOfSignal(signature);
        if (from >= 0 && to >= 0)
            connect(view, meta->method(from), this, metaObject()->method(to));
    }
}

// Needs a current view. The widget is only detached: the cache's shared pointer keeps it alive
// after the reset, ready for findOrCreateView.
void CMdiChildViewDocker::takeOutCurrentView() {
    QWidget *view = m_currentView.get();
    view->setParent(nullptr);
    view->hide();
    m_layout->removeWidget(view);
    removeFilterFrom(view);
    invokeViewSlot(view, "OnDeactivateView");
    m_currentView.reset();
}

void CMdiChildViewDocker::showView(const QUuid &id) {
    if (id.isNull() || id == m_currentViewId)
        return;
    // Fetched before anything changes, so an exception or an empty result leaves the shown view
    // and both identifiers as they were.
    std::shared_ptr<QWidget> view = findOrCreateView(id);
    if (!view)
        return;
    m_previousViewId = m_currentViewId;
    // Null while the views change places: code run by OnDeactivateView or OnActivateView that asks
    // for currentViewId gets neither view.
    m_currentViewId = QUuid();
    if (m_currentView)
        takeOutCurrentView();
    m_currentView = view;
    m_header->setWindowTitle(CViewsDispatcher::instance().getViewName(id));
    QSizePolicy policy = view->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    view->setSizePolicy(policy);
    m_layout->addWidget(view.get());
    installFilterOn(view.get());
    invokeViewSlot(view.get(), "OnActivateView");
    m_currentViewId = id;
    // Sent after m_currentViewId holds the new identifier, so that receivers reading it see the
    // new view.
    emit OnSubViewActivated();
    emit OnUpdateUIState();
    emit OnUpdateDynamicMenus();
    view->show();
    m_header->update();
}

// The shared index is written first, so isActive already answers for this pane when the signals'
// receivers ask. Focus goes to the widget the view names, else to the view, else to the docker
// itself.
void CMdiChildViewDocker::activate() {
    *m_activePane = m_index;
    QWidget *focus = nullptr;
    if (IView *view = viewOf(m_currentView.get()))
        focus = view->getFocusWidget();
    if (!focus)
        focus = m_currentView ? m_currentView.get() : this;
    focus->setFocus();
    emit OnViewDockerActivated();
    emit OnUpdateUIState();
    if (m_window)
        m_window->update();
    // Both headers show the new active state.
    if (QWidget *parent = parentWidget())
        for (CViewPortHeader *header : parent->findChildren<CViewPortHeader *>())
            header->update();
}

void CMdiChildViewDocker::OnMainWndToolBoxVisibilityChanged(bool visible) { m_header->setCollapsed(visible); }

// Walks the whole subtree present at the call, because a filter sees only the events of the object
// it is installed on.
void CMdiChildViewDocker::installFilterOn(QObject *object) {
    object->installEventFilter(this);
    for (QObject *child : object->children())
        installFilterOn(child);
}

void CMdiChildViewDocker::removeFilterFrom(QObject *object) {
    object->removeEventFilter(this);
    for (QObject *child : object->children())
        removeFilterFrom(child);
}

// A left press on an inactive header activates the pane and is consumed; on the active one it goes
// on to the header. A context menu activates first and is not consumed, and a collapsed header
// asks for no menu.
bool CMdiChildViewDocker::headerEvent(QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if ((mouse->buttons() & Qt::LeftButton) && !isActive()) {
            activate();
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        if (!isActive())
            activate();
        if (!m_header->isCollapsed())
            emit OnContextMenuRequiered();
    }
    return false;
}

bool CMdiChildViewDocker::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_header && headerEvent(event))
        return true;
    // Only focus gained by the mouse counts: the setFocus in activate carries another reason, so
    // it does not activate again from here.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason &&
        !isActive()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && isAncestorOf(widget)) {
            if (QMdiArea *area = m_window ? m_window->mdiArea() : nullptr; area && area->activeSubWindow() != m_window)
                area->setActiveSubWindow(m_window);
            activate();
            event->accept();
            emit OnViewDockerActivated();
        }
    }
    return QWidget::eventFilter(watched, event);
}
