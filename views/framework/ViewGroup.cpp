#include "views/framework/ViewGroup.h"

#include "engine/IDocument.h"
#include "print/IPrintable.h"
#include "storage/IConfig.h"
#include "ui/MainFrame.h"
#include "views/framework/IScrollable.h"
#include "views/framework/ViewClassFactory.h"
#include "widgets/SplitterEx.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMetaMethod>
#include <QSplitter>

CViewGroup::CViewGroup(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_splitter = new QSplitterEx(Qt::Horizontal, this);
    layout->addWidget(m_splitter);
    resize(320, 240);
    connect(m_splitter, &QSplitter::splitterMoved, this, &CViewGroup::OnSplitterMoved);
}

CViewGroup::~CViewGroup() {
    // The views belong to their shared pointers, not to the splitter.
    if (m_firstView)
        m_firstView->setParent(nullptr);
    if (m_secondView)
        m_secondView->setParent(nullptr);
    m_firstTarget = nullptr;
    m_secondTarget = nullptr;
    m_firstView.reset();
    m_secondView.reset();
    resetSourceTarget();
}

bool CViewGroup::createSubViews(IMainFrame *mainFrame, IDocument *document) {
    const QUuid first = firstViewClassId();
    const QUuid second = secondViewClassId();
    if (!document || !mainFrame || m_firstView || m_secondView || first.isNull() || second.isNull())
        return false;
    CViewClassFactory factory(mainFrame, document);
    const std::shared_ptr<QWidget> secondView = factory.createView(second);
    const std::shared_ptr<QWidget> firstView = factory.createView(first);
    installSubViews(firstView, secondView);
    if (!m_firstView || !m_secondView)
        return false;
    m_document = document;
    return true;
}

void CViewGroup::installSubViews(const std::shared_ptr<QWidget> &first, const std::shared_ptr<QWidget> &second) {
    if (!first || !second || m_firstView || m_secondView)
        return;
    m_firstView = first;
    m_secondView = second;
    m_splitter->addWidget(first.get());
    m_splitter->addWidget(second.get());
    if (auto *printable = dynamic_cast<IPrintable *>(first.get()))
        setWindowTitle(printable->title());
    if (auto *view = dynamic_cast<IView *>(first.get()))
        view->setCompanionView(second.get());
    if (auto *view = dynamic_cast<IView *>(second.get()))
        view->setCompanionView(first.get());
    m_firstTarget = dynamic_cast<ICmdUITarget *>(first.get());
    m_secondTarget = dynamic_cast<ICmdUITarget *>(second.get());
    auto *firstScrollable = dynamic_cast<IScrollable *>(first.get());
    auto *secondScrollable = dynamic_cast<IScrollable *>(second.get());
    if (firstScrollable && secondScrollable) {
        firstScrollable->linkScrollable(secondScrollable, Qt::Vertical);
        secondScrollable->linkScrollable(firstScrollable, Qt::Vertical);
    }
    forwardSignals(first.get(), true);
    forwardSignals(second.get(), false);
}

void CViewGroup::forwardSignals(QWidget *view, bool all) {
    static const char *const names[] = {"OnSubViewActivated()", "OnUpdateUIState()", "OnViewModified()",
                                        "OnUpdateDynamicMenus()", "OnUpdateSelectedTasks()",
                                        "OnTableSelectionChanged()"};
    for (const char *name : names) {
        if (!all && qstrcmp(name, "OnUpdateUIState()") != 0)
            continue;
        const int source = view->metaObject()->indexOfSignal(name);
        const int target = metaObject()->indexOfSignal(name);
        if (source >= 0 && target >= 0)
            QObject::connect(view, view->metaObject()->method(source), this, metaObject()->method(target));
    }
}

bool CViewGroup::isKindOf(int kind) {
    if (kind == 2)
        return true;
    auto *first = firstView();
    if (kind == 0)
        return first && first->isKindOf(kind);
    if (first)
        return first->isKindOf(kind);
    auto *second = secondView();
    return second && second->isKindOf(kind);
}

const QUuid &CViewGroup::getCompanionViewId() {
    static const QUuid none;
    return none;
}

bool CViewGroup::isViewCreated() {
    return (!firstView() || firstView()->isViewCreated()) && (!secondView() || secondView()->isViewCreated());
}

bool CViewGroup::isViewReady() {
    return (!firstView() || firstView()->isViewReady()) && (!secondView() || secondView()->isViewReady());
}

QMenu *CViewGroup::createMenu(int kind) {
    QMenu *menu = firstView() ? firstView()->createMenu(kind) : nullptr;
    if (!menu && secondView())
        menu = secondView()->createMenu(kind);
    return menu;
}

QString CViewGroup::splitterStateKey() {
    return QStringLiteral("Splitter_state_") + getViewClassId().toString(QUuid::WithoutBraces);
}

void CViewGroup::saveViewState() {
    if (firstView())
        firstView()->saveViewState();
    if (secondView())
        secondView()->saveViewState();
    if (IConfig *config = m_document ? m_document->GetConfig() : nullptr)
        config->SetProperty(splitterStateKey(), m_splitter->saveState());
}

void CViewGroup::restoreViewState() {
    if (firstView())
        firstView()->restoreViewState();
    if (secondView())
        secondView()->restoreViewState();
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    if (!config)
        return;
    const QVariant state = config->GetProperty(splitterStateKey(), QVariant());
    // A damaged state leaves the splitter as it is, to be sized on the first show.
    if (state.metaType().id() == QMetaType::QByteArray && m_splitter->restoreState(state.toByteArray()))
        m_initialSizingPending = false;
}

int CViewGroup::preferredWidth() {
    if (!firstView() || !secondView())
        return -1;
    const int first = firstView()->preferredWidth();
    const int second = secondView()->preferredWidth();
    if (first == -1 || second == -1)
        return -1;
    return first + second + m_splitter->handleWidth();
}

QWidget *CViewGroup::getFocusWidget() { return firstView() ? firstView()->getFocusWidget() : nullptr; }

void CViewGroup::selectObject(int objectId) {
    if (firstView())
        firstView()->selectObject(objectId);
}

IView *CViewGroup::firstView() { return dynamic_cast<IView *>(m_firstView.get()); }

IView *CViewGroup::secondView() { return dynamic_cast<IView *>(m_secondView.get()); }

QList<int> CViewGroup::splitterSizes() { return m_splitter->sizes(); }

void CViewGroup::applySplitterSizes(IViewGroup *source, const QList<int> &sizes) {
    // Equal sizes are never applied again, so two linked groups cannot move each other forever.
    if (source && source == m_linkedGroup && sizes != m_splitter->sizes())
        m_splitter->setSizes(sizes);
}

Qt::Orientation CViewGroup::orientation() { return m_splitter->orientation(); }

bool CViewGroup::linkGroup(IViewGroup *other) {
    if (!other || other == this || other->orientation() != orientation() ||
        !acceptsLinkedGroup(other->getViewClassId()))
        return false;
    m_linkedGroup = other;
    return true;
}

bool CViewGroup::unlinkGroup(IViewGroup *other) {
    if (other && other != m_linkedGroup)
        return false;
    m_linkedGroup = nullptr;
    return true;
}

bool CViewGroup::isAcceptable(const QString &commandId) {
    if (m_firstTarget && m_firstTarget->isAcceptable(commandId))
        return true;
    return m_secondTarget && m_secondTarget->isAcceptable(commandId);
}

bool CViewGroup::isChecked(const QString &commandId) {
    if (m_firstTarget && m_firstTarget->isChecked(commandId))
        return true;
    return m_secondTarget && m_secondTarget->isChecked(commandId);
}

bool CViewGroup::hasFocusWithin(QWidget *widget) {
    QWidget *focus = QApplication::focusWidget();
    return widget && focus && (focus == widget || widget->isAncestorOf(focus));
}

void CViewGroup::execute(const QString &commandId, const QVariant &value) {
    const bool first = m_firstTarget && m_firstTarget->isAcceptable(commandId);
    const bool second = m_secondTarget && m_secondTarget->isAcceptable(commandId);
    if (first && second) {
        if (hasFocusWithin(m_secondView.get()) && !hasFocusWithin(m_firstView.get()))
            m_secondTarget->execute(commandId, value);
        else
            m_firstTarget->execute(commandId, value);
    } else if (first) {
        m_firstTarget->execute(commandId, value);
    } else if (second) {
        m_secondTarget->execute(commandId, value);
    }
}

void CViewGroup::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_initialSizingPending)
        return;
    int width = this->width();
    if (QWidget *mainWindow = mainFrameWidget()) {
        const QList<QMdiArea *> areas = mainWindow->findChildren<QMdiArea *>();
        if (areas.size() == 1)
            width = areas.first()->contentsRect().width();
    }
    const int preferred = firstView() ? firstView()->preferredWidth() : -1;
    if (preferred < 0)
        m_splitter->setSizes({width / 2, width / 2});
    else
        m_splitter->setSizes({preferred, width - preferred});
    m_initialSizingPending = false;
}

void CViewGroup::OnSplitterMoved(int, int) {
    if (m_linkedGroup)
        m_linkedGroup->applySplitterSizes(this, m_splitter->sizes());
}

void CViewGroup::invokeOnSubViews(const char *slot) {
    const QByteArray signature = QByteArray(slot) + "()";
    for (QWidget *view : {m_firstView.get(), m_secondView.get()}) {
        if (view && view->metaObject()->indexOfMethod(signature.constData()) >= 0)
            QMetaObject::invokeMethod(view, slot, Qt::DirectConnection);
    }
}

void CViewGroup::OnDeactivateView() { invokeOnSubViews("OnDeactivateView"); }

void CViewGroup::OnBeforeViewDestroy() { invokeOnSubViews("OnBeforeViewDestroy"); }

void CViewGroup::OnActivateView() { invokeOnSubViews("OnActivateView"); }
