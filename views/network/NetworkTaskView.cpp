/*
 * Shows the network diagram's scene in a scrollable view and connects it to the main window's
 * commands, the shared selection, the plan's changes and the stored view settings. The constructor
 * wires scene, settings and commands; initView then hands over the document that saveViewState and
 * restoreViewState work on. Plan changes that arrive while the view is hidden are only noted in
 * two pending flags, which showEvent works off before it brings a stale selection up to date.
 * Mouse and key events pass through eventFilter first: it pans with Ctrl and starts the timer that
 * scrolls during a drag, and what it does not consume goes on to the scene.
 */
#include "views/network/NetworkTaskView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/GlobalConfig.h"
#include "storage/IConfig.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlException.h"
#include "storage/SqlQuery.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "ui/ViewIds.h"
#include "views/framework/ScenePointer.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/ViewStream.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskScene.h"
#include "views/sheet/task/GoToDialogRunner.h"
#include "views/sheet/task/TaskLookup.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
// The row is keyed by the view's class id. Hidden_Objects carries the chart style as a byte
// stream, see saveViewState.
const QString kNetworkSelectSettings =
    QStringLiteral("SELECT Vertical_Header, Horizontal_Header, Hidden_Objects FROM View_Settings WHERE (View_ID = :View_ID);");
// Only the key is set. A new row holds no chart style yet, which restoreViewState recognises by
// the null Hidden_Objects.
const QString kNetworkInsertSettings = QStringLiteral("INSERT INTO View_Settings (View_ID) VALUES (:View_ID);");
const QString kShowScrollBars = QStringLiteral("@show_scroll_bars");
// Settings stored as they are now are not written again: the window stores them before every
// save and auto-save, and each write is logged for undo.
const QString kNetworkUpdateSettings = QStringLiteral(
    "UPDATE View_Settings SET Vertical_Header = :Vertical_Header, Horizontal_Header = :Horizontal_Header, "
    "Hidden_Objects = :Hidden_Objects WHERE View_ID = :View_ID AND (Vertical_Header IS NOT :Vertical_Header OR "
    "Horizontal_Header IS NOT :Horizontal_Header OR Hidden_Objects IS NOT :Hidden_Objects);");
}  // namespace

// The scene is created without a parent here; the constructor below adopts it.
CNetworkTaskView::CNetworkTaskView(QWidget *parent) : CNetworkTaskView(new CNetWorkTaskSceneEx, parent) {}

// Accepts a ready scene, so a derived scene with another grid can be shown by the same code. The
// view becomes its parent and so its owner: the caller must not delete it.
CNetworkTaskView::CNetworkTaskView(CNetWorkTaskSceneEx *ownScene, QWidget *parent) : QFrame(parent), m_scene(ownScene) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    m_scene->setParent(this);
    // Has to precede setDocument, which initView calls later: the scene expects its accessor by
    // then.
    m_scene->setSelectionAccessor(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("NetworkDiagram"));
    // A diagram smaller than the viewport stays in the top left corner; Qt would centre it by
    // default.
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // While it runs, scrollScene moves the diagram every 100 ms even if the pointer rests outside
    // the viewport and sends no further mouse moves.
    m_autoScrollTimer.setInterval(100);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &CNetworkTaskView::scrollScene);
    // Both widgets are filtered because mouse events arrive at the viewport and key events at the
    // view itself. eventFilter tells them apart by the watched object.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    connect(m_scene, &CNetWorkTaskSceneEx::CenterOn, this, &CNetworkTaskView::OnCenterOn);
    connect(m_scene, &CNetWorkTaskSceneEx::OnUpdateUIState, this, &CNetworkTaskView::OnUpdateUIState);
    connect(m_scene, &CNetWorkTaskSceneEx::UpdateSelectedTasks, this, &CNetworkTaskView::OnUpdateSelectedTasks);
    connect(m_scene, &CNetWorkTaskSceneEx::buildCancelled, this, &CNetworkTaskView::OnBuildCancelled);
    // Tools > Options shows or hides the scroll bars of every view while it lives.
    ConnectGlobalConfigProperties(this, SLOT(onShowHideScrollBars(QVariant)))->AddProperty(kShowScrollBars);
    onShowHideScrollBars(CGlobalConfig::instance().GetProperty(kShowScrollBars, true));
    // The settings that turn stored seconds into the durations the boxes show.
    CConfigPropertyFilter *figures = ConnectGlobalConfigProperties(this, SLOT(OnShownFiguresChanged()));
    // One slot without an argument serves all four: whichever changes, the boxes have to read
    // their figures again.
    for (const char *name : {"@hours_per_day", "@hours_per_week", "@days_per_month", "@duration_precision"})
        figures->AddProperty(QString::fromLatin1(name));

    // Registers a command whose slots live in this view. A null acceptable slot means that the
    // command has no condition of its own.
    auto own = [this](const char *id, const char *execute, const char *acceptable) {
        registerCommand(QString::fromLatin1(id), execute, acceptable, nullptr, this);
    };
    // Same for commands that the scene carries out itself, so the slot names must exist there. The
    // optional fourth slot reports a check mark.
    auto scene = [this](const char *id, const char *execute, const char *acceptable, const char *checked = nullptr) {
        registerCommand(QString::fromLatin1(id), execute, acceptable, checked, m_scene);
    };
    own(CommandId::Edit_Select_All, SLOT(OnSelectAll()), nullptr);
    own(CommandId::Task_Information, SLOT(showTaskInformation()), SLOT(canOpenTaskInformation()));
    own(CommandId::show_Task_Notes, SLOT(showTaskNotes()), SLOT(canOpenTaskInformation()));
    own(CommandId::Edit_Go_To, SLOT(OnGoTo()), nullptr);
    // The main window's Zoom In enlarges the boxes, its Zoom Out shrinks them.
    own(CommandId::Zoom_In, SLOT(OnZoomIn()), SLOT(IsPossibleToZoom()));
    own(CommandId::Zoom_Out, SLOT(OnZoomOut()), SLOT(IsPossibleToZoom()));
    scene(CommandId::Expand_Task, SLOT(expandSelectedTask()), SLOT(hasSelection()));
    scene(CommandId::Collaps_Task, SLOT(collapseSelectedTask()), SLOT(hasSelection()));
    scene(CommandId::Show_AllSubtasks, SLOT(onShowAllSubTasks()), nullptr);
    // The only command here with a check mark; it follows the scene's outline symbols flag.
    scene(CommandId::ShowHide_Outline_Symbols, SLOT(onShowHideOutlineSyms()), nullptr, SLOT(isShowHideOutlineSyms()));
    const char *levels[][2] = {
        {CommandId::Show_Outline_Level_1, SLOT(onExpandOutlineLevel1())},
        {CommandId::Show_Outline_Level_2, SLOT(onExpandOutlineLevel2())},
        {CommandId::Show_Outline_Level_3, SLOT(onExpandOutlineLevel3())},
        {CommandId::Show_Outline_Level_4, SLOT(onExpandOutlineLevel4())},
        {CommandId::Show_Outline_Level_5, SLOT(onExpandOutlineLevel5())},
        {CommandId::Show_Outline_Level_6, SLOT(onExpandOutlineLevel6())},
        {CommandId::Show_Outline_Level_7, SLOT(onExpandOutlineLevel7())},
        {CommandId::Show_Outline_Level_8, SLOT(onExpandOutlineLevel8())},
        {CommandId::Show_Outline_Level_9, SLOT(onExpandOutlineLevel9())},
    };
    for (const auto &level : levels)
        scene(level[0], level[1], nullptr);
    // Edits of the plan exist only when the main window did not lock updates at construction.
    if (!isUpdatesLocked()) {
        scene(CommandId::Edit_Link_Tasks, SLOT(linkTasks()), nullptr);
        scene(CommandId::Edit_Unlink_Tasks, SLOT(unLinkTasks()), nullptr);
        scene(CommandId::Outlining_Outdent, SLOT(onOutdent()), SLOT(hasSelection()));
        scene(CommandId::Outlining_Indent, SLOT(onIndent()), SLOT(hasSelection()));
        // Progress and form commands go to this view, which supplies the document and the parent
        // widget for them; linking and outlining go straight to the scene.
        own(CommandId::current_date_percent, SLOT(onSetProgresToCurrent()), SLOT(hasSelection()));
        own(CommandId::Percent_0, SLOT(onSetProgressTo0()), SLOT(hasSelection()));
        own(CommandId::Percent_25, SLOT(onSetProgressTo25()), SLOT(hasSelection()));
        own(CommandId::Percent_50, SLOT(onSetProgressTo50()), SLOT(hasSelection()));
        own(CommandId::Percent_75, SLOT(onSetProgressTo75()), SLOT(hasSelection()));
        own(CommandId::Percent_100, SLOT(onSetProgressTo100()), SLOT(hasSelection()));
        own(CommandId::Enter_Form, SLOT(onShowEntryForm()), SLOT(hasSingleSelection()));
        own(CommandId::Cost_Form, SLOT(onShowCostForm()), SLOT(hasSingleSelection()));
        own(CommandId::Work_Form, SLOT(onShowWorkForm()), SLOT(hasSingleSelection()));
        own(CommandId::Tracking_Form, SLOT(onShowTrakingForm()), SLOT(hasSingleSelection()));
        own(CommandId::Link_Form, SLOT(onShowLinkForm()), nullptr);
    }
}

// Undoes the registration made by initView, but only through a document that still exists, since
// the project is reached through it.
CNetworkTaskView::~CNetworkTaskView() {
    m_autoScrollTimer.stop();
    // A document that went first took its registry with it.
    if (m_objectsRegistered && m_documentAlive)
        if (IProject *project = m_document->GetProject())
            project->UnregisterObjectsView(this);
    // The scene is a child object and is deleted only by the QObject base destructor, after this
    // class's part is gone. Without the reset it would still hold an accessor to a half destroyed
    // view.
    m_scene->setSelectionAccessor(nullptr);
}

// The order matters: the settings row is made first, then the scene gets the document and builds
// its boxes, and only then are the option filter and the engine's signal connected. A null
// document skips everything but the scroll bars and the scene.
void CNetworkTaskView::initView(IDocument *document) {
    m_document = document;
    onShowHideScrollBars(CGlobalConfig::instance().GetProperty(kShowScrollBars, true));
    if (IProject *project = document ? document->GetProject() : nullptr) {
        project->RegisterObjectsView(this);
        m_objectsRegistered = true;
        // The cast gives null when the document is not a QObject; the destructor then leaves the
        // registry alone.
        m_documentAlive = dynamic_cast<QObject *>(document);
    }
    // The settings row of the view exists once a document shows it.
    if (ISqlStorage *storage = document ? document->GetStorage() : nullptr) {
        try {
            CSqlQueryPtr query = storage->GetQuery();
            query->prepare(kNetworkSelectSettings);
            query->bindValue(QStringLiteral(":View_ID"), getViewClassId().toString());
            query->execute();
            // saveViewState only updates, so without a row its statement would match nothing and
            // the chart style would not be stored.
            if (!query->next()) {
                CSqlQueryPtr insert = storage->GetQuery();
                insert->prepare(kNetworkInsertSettings);
                insert->bindValue(QStringLiteral(":View_ID"), getViewClassId().toString());
                insert->execute();
            }
        } catch (const CSqlException &) {
            // The view works without its row; saving its state then changes nothing.
        }
    }
    m_scene->setDocument(document);
    // The rebuild above read the option; later changes come through the filter.
    if (IConfig *config = document ? document->GetConfig() : nullptr) {
        CConfigPropertyFilter *filter = ConnectProjectConfigProperties(config, this, SLOT(OnShowSummaryTask(QVariant)));
        filter->AddProperty(QStringLiteral("show_summary_task"));
    }
    // The engine is known only by its interface, so the signal is connected by name through its
    // QObject side; an engine without one sends no changes here.
    if (IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr)
        if (auto *source = dynamic_cast<QObject *>(engine))
            connect(source, SIGNAL(onProjectModified(ChangedTablesMap)), this,
                    SLOT(OnProjectModifiedSlot(ChangedTablesMap)));
}

// Switching the bars off also switches off Ctrl panning and auto-scrolling, because canPan and
// scrollScene both look for a visible bar.
void CNetworkTaskView::onShowHideScrollBars(const QVariant &value) {
    const Qt::ScrollBarPolicy policy = value.toBool() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    m_view->setHorizontalScrollBarPolicy(policy);
    m_view->setVerticalScrollBarPolicy(policy);
}

const QUuid &CNetworkTaskView::getViewClassId() { return ViewId::NetworkTaskView; }

// The null id stands for no companion. It is static because a reference is returned.
const QUuid &CNetworkTaskView::getCompanionViewId() {
    static const QUuid none;
    return none;
}

QWidget *CNetworkTaskView::getFocusWidget() { return m_view->viewport(); }

// Answers null for every kind but InsertMenu. The menu has no parent, so the caller has to delete
// it.
QMenu *CNetworkTaskView::createMenu(int kind) {
    if (kind != InsertMenu)
        return nullptr;
    auto *menu = new QMenu;
    QAction *link = menu->addAction(QIcon(QStringLiteral(":/GUI/Icons/hyperlink.png")),
                                    QCoreApplication::translate("CBaseNetworkTaskView", "Insert Hyperlink"));
    link->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    connect(link, SIGNAL(triggered()), m_scene, SLOT(onInsertHyperlink()));
    return menu;
}

// The argument is a task number, although it travels as a DBOID: the scene looks boxes up by
// number when it applies a selection.
void CNetworkTaskView::selectObject(int objectId) {
    // The task becomes the selection; a number without a box leaves nothing selected.
    setSelection(ObjectsSelection{DBOID(objectId)});
}

// --- selection --------------------------------------------------------------------------------

void CNetworkTaskView::setSelection(const ObjectsSelection &selection) {
    // An unchanged selection ends here, so the scene is neither repainted nor centred again.
    if (isSameSelection(selection))
        return;
    std::vector<int> numbers;
    numbers.reserve(selection.size());
    for (const DBOID number : selection)
        numbers.push_back(number.value());
    {
        // No echo back to the other views.
        const QSignalBlocker blocker(this);
        // The blocker silences this view alone; signals of the scene, such as CenterOn, still
        // reach the slots here.
        m_scene->applySelection(numbers);
    }
    m_view->viewport()->update();
    // Comes after the blocker's scope has ended; inside it the signal would be lost and the
    // commands would keep their old state.
    emit OnUpdateUIState();
}

void CNetworkTaskView::activate() {
    if (IProject *project = m_document ? m_document->GetProject() : nullptr)
        project->synchronizeSelectedObjects(this);
}

// Brings the boxes in line with the project's selection, which is needed after a rebuild as the
// old boxes and their marks are gone.
void CNetworkTaskView::syncSelection() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return;
    // True means that the selection has been dealt with; false leaves the work to the lines below.
    if (CObjectsView::syncSelection(project, this, true))
        return;
    // This view made the last selection: it shows it again on the new boxes.
    std::vector<int> numbers;
    for (const DBOID number : getSelection())
        numbers.push_back(number.value());
    // Calls the scene directly instead of setSelection, which returns early for a selection the
    // view already holds, and that is just what is shown again here.
    const QSignalBlocker blocker(this);
    m_scene->applySelection(numbers);
}

// Gives -1 when nothing is selected. The callers accept only numbers above 0, so neither -1 nor 0
// opens a dialog.
int CNetworkTaskView::firstSelectedNumber() const {
    const auto &selected = m_scene->selection();
    return selected.empty() || !selected.front() ? -1 : selected.front()->task()->GetNumber();
}

void CNetworkTaskView::openTaskInformation(int number) { openTaskInformationDialog(m_document, m_view->viewport(), number); }

bool CNetworkTaskView::hasSingleSelection() { return m_scene->hasSingleSelection(); }

bool CNetworkTaskView::hasSelection() { return m_scene->hasSelection(); }

// Needs exactly one selected box and an installed launcher that offers the dialog. The notes
// command shares this condition.
bool CNetworkTaskView::canOpenTaskInformation() {
    const ITaskDialogLauncher *launcher = taskDialogLauncher();
    return hasSingleSelection() && launcher && launcher->hasTaskInformation();
}

void CNetworkTaskView::OnSelectAll() { m_scene->selectAllItems(); }

void CNetworkTaskView::showTaskInformation() {
    if (const int number = firstSelectedNumber(); number > 0)
        openTaskInformationDialog(m_document, m_view->viewport(), number);
}

void CNetworkTaskView::showTaskNotes() {
    if (const int number = firstSelectedNumber(); number > 0)
        openTaskNotesDialog(m_document, m_view->viewport(), number);
}

void CNetworkTaskView::onSetProgressTo0() { setProgressTo(m_document, m_view->viewport(), 0); }
void CNetworkTaskView::onSetProgressTo25() { setProgressTo(m_document, m_view->viewport(), 25); }
void CNetworkTaskView::onSetProgressTo50() { setProgressTo(m_document, m_view->viewport(), 50); }
void CNetworkTaskView::onSetProgressTo75() { setProgressTo(m_document, m_view->viewport(), 75); }
void CNetworkTaskView::onSetProgressTo100() { setProgressTo(m_document, m_view->viewport(), 100); }
void CNetworkTaskView::onSetProgresToCurrent() { setProgressToCurrentDate(m_document, m_view->viewport()); }

// Everything is looked up before anything opens: without a document, project, launcher, selected
// box or matching task the call does nothing. The Link form depends on this, as its command is
// registered without a condition and can be triggered with an empty selection.
void CNetworkTaskView::runForm(int dialog) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    const int number = firstSelectedNumber();
    ITask *task = project && number > 0 ? project->GetTaskByNumber(number) : nullptr;
    if (task && launcher)
        launcher->runQuickDialog(dialog, m_document, task, m_view->viewport());
}

void CNetworkTaskView::onShowEntryForm() { runForm(EntryDialog); }
void CNetworkTaskView::onShowCostForm() { runForm(CostDialog); }
void CNetworkTaskView::onShowWorkForm() { runForm(WorkDialog); }
void CNetworkTaskView::onShowTrakingForm() { runForm(TrackingDialog); }
void CNetworkTaskView::onShowLinkForm() { runForm(LinkDialog); }

// --- changes ----------------------------------------------------------------------------------

void CNetworkTaskView::OnProjectModifiedSlot(const ChangedTablesMap &tables) {
    // Tasks and links can change the layout, the other three tables only what the boxes show. A
    // change of Assignments alone thus ends in taskDataModified, while Tasks together with
    // Assignments takes the tree path.
    const bool tree = tables.contains(QStringLiteral("Tasks")) || tables.contains(QStringLiteral("Tasks_Linkage"));
    const bool boxes = tables.contains(QStringLiteral("Assignments")) || tables.contains(QStringLiteral("Time_Phased")) ||
                       tables.contains(QStringLiteral("Resources"));
    if (!tree && !boxes)
        return;
    // Both flags can add up over several changes while hidden; showEvent lets the rebuild win,
    // since it reads the tasks anew anyway.
    if (!m_shown) {
        (tree ? m_rebuildPending : m_refreshPending) = true;
        return;
    }
    // The cheapest update that suffices is chosen: a plain refresh, then a refresh of the changed
    // boxes, and the full rebuild only when refreshChangedTasks returns false.
    if (!tree)
        m_scene->taskDataModified();
    else if (!m_scene->refreshChangedTasks(tables))
        m_scene->taskTreeModified();
}

// The value is not used, because the rebuild reads the option itself.
void CNetworkTaskView::OnShowSummaryTask(const QVariant &) {
    if (m_shown)
        m_scene->taskTreeModified();
    else
        m_rebuildPending = true;
}

void CNetworkTaskView::OnShownFiguresChanged() {
    if (m_shown)
        m_scene->taskDataModified();
    else
        m_refreshPending = true;
}

// The scene is empty at this point. The zero timer runs once control is back in the event loop,
// and having this view as its context it does not fire after the view is gone.
void CNetworkTaskView::OnBuildCancelled() {
    // Cancelled while the view was being made or shown: the pane learns it after that is done.
    m_leaving = true;
    QTimer::singleShot(0, this, [this] {
        m_leaving = false;
        // Set here and not at once: showEvent clears both flags at its end, so a flag set during
        // the show would be lost and the next show would present an empty diagram.
        m_rebuildPending = true;
        emit OnViewCancelled();
    });
}

// The steps build on each other: pending work first, so that the boxes are current, then the
// selection on those boxes, then the scroll position.
void CNetworkTaskView::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    m_shown = true;
    // A hidden scroll area keeps its scroll bars as they were when the option changed: it lays
    // them out again only when shown with a new policy.
    onShowHideScrollBars(CGlobalConfig::instance().GetProperty(kShowScrollBars, true));
    if (m_leaving)
        m_rebuildPending = m_refreshPending = false;  // drawn again at the next show
    else if (m_rebuildPending)
        m_scene->taskTreeModified();
    else if (m_refreshPending)
        m_scene->taskDataModified();
    // Also covers the cancelled case: the timer of OnBuildCancelled asks for the rebuild again
    // after this.
    m_rebuildPending = m_refreshPending = false;
    if (isStale())
        syncSelection();
    // Applies a centring that OnCenterOn put off while the view was hidden. The exchange empties
    // it, so the next show does not jump back there.
    if (const std::optional<QPointF> center = std::exchange(m_pendingCenter, std::nullopt))
        m_view->centerOn(*center);
}

void CNetworkTaskView::hideEvent(QHideEvent *event) {
    QFrame::hideEvent(event);
    m_shown = false;
}

// --- commands ---------------------------------------------------------------------------------

void CNetworkTaskView::OnGoTo() {
    const GoToDialogRunner &runner = goToDialogRunner();
    if (!runner)
        return;
    CGoToRequest request;
    request.parent = this;
    // The guarded pointer turns null with the view, so an answer that comes after the view was
    // closed is ignored.
    QPointer<CNetworkTaskView> self(this);
    // What arrives is used as a task number, which is what goToTask takes.
    request.onTaskId = [self](int id) {
        if (self)
            self->m_scene->goToTask(id);
    };
    runner(request);
}

// The scene's zoomOut is the one that enlarges, so the two calls are crossed. Pairing them by name
// would reverse both commands.
void CNetworkTaskView::OnZoomIn() { m_scene->zoomOut(); }

void CNetworkTaskView::OnZoomOut() { m_scene->zoomIn(); }

bool CNetworkTaskView::IsPossibleToZoom() { return m_scene->isPossibleToZoom(); }

void CNetworkTaskView::OnCenterOn(QPointF pos) {
    // A view not shown yet has not its size: centred now, it would keep the scroll position of its
    // small default viewport and cut the diagram's first columns once shown.
    if (!m_view->isVisible()) {
        // Only the latest request is kept; showEvent carries it out.
        m_pendingCenter = pos;
        return;
    }
    // A centring that takes effect now outdates an older one still waiting.
    m_pendingCenter.reset();
    m_view->centerOn(pos);
}

// --- panning and auto-scrolling --------------------------------------------------------------

bool CNetworkTaskView::canPan(QPoint at, Qt::KeyboardModifiers keys) const {
    // Panning needs Ctrl and must not interrupt a link being dragged. The checks run from cheap to
    // costly, with the box lookup last.
    if (!(keys & Qt::ControlModifier) || m_scene->isLinkDragStarted())
        return false;
    if (!m_view->horizontalScrollBar()->isVisible() && !m_view->verticalScrollBar()->isVisible())
        return false;
    // Over a box Ctrl belongs to the scene, where a click toggles the box in the selection. A
    // connector under the pointer does not prevent panning.
    return m_scene->boxAt(m_view->mapToScene(at)) == nullptr;
}

// The viewport covers the view and a widget's own cursor wins over its parent's, so both are set
// and both are unset.
void CNetworkTaskView::showPanCursor(bool pan) {
    if (pan) {
        m_view->setCursor(Qt::OpenHandCursor);
        m_view->viewport()->setCursor(Qt::OpenHandCursor);
    } else {
        m_view->unsetCursor();
        m_view->viewport()->unsetCursor();
    }
}

// Returning true consumes the event, so the scene never sees it; false passes it on. Keys are
// always passed on, mouse events except those that belong to a pan.
bool CNetworkTaskView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_view && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Releasing any key drops the hand, not only Ctrl; the next mouse move with Ctrl held
        // brings it back.
        if (event->type() == QEvent::KeyRelease)
            showPanCursor(false);
        else if (key->key() == Qt::Key_Control)
            showPanCursor(canPan(m_view->viewport()->mapFromGlobal(scenePointer().globalPos()), Qt::ControlModifier));
        return false;
    }
    if (watched != m_view->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_view->viewport()->setFocus(Qt::MouseFocusReason);
        // Consuming the press keeps the scene from starting a rubber band on the empty space under
        // the pointer.
        if (mouse->button() == Qt::LeftButton && canPan(mouse->position().toPoint(), mouse->modifiers())) {
            m_panAnchor = mouse->position().toPoint();
            showPanCursor(true);
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        const std::optional<QRectF> &band = m_scene->rubberBand();
        // A band without width or height does not count yet, so a mere press near the edge scrolls
        // nothing.
        if (m_scene->isLinkDragStarted() || (band && band->width() > 0 && band->height() > 0)) {
            if (m_view->viewport()->rect().contains(at)) {
                m_autoScrollTimer.stop();
            } else if (!m_autoScrollTimer.isActive()) {
                // Scrolls once immediately, then leaves the repetition to the timer. The check for
                // a running timer keeps further moves outside from adding extra steps.
                scrollScene();
                m_autoScrollTimer.start();
            }
            // The scene needs the move as well, to extend its link or band.
            return false;
        }
        m_autoScrollTimer.stop();
        // Tested again on every move: without Ctrl, or over a box, the move goes to the scene.
        if (!canPan(at, mouse->modifiers()))
            return false;
        showPanCursor(true);
        // Without the left button or a press taken above, the hand only hints that panning is
        // possible.
        if (!(mouse->buttons() & Qt::LeftButton) || !m_panAnchor)
            return false;
        QScrollBar *vertical = m_view->verticalScrollBar();
        QScrollBar *horizontal = m_view->horizontalScrollBar();
        // The content follows the pointer: with the anchor at y 200, the pointer at 180 and the
        // bar at 300, the bar goes to 320 and the diagram moves up by 20. The bar limits the value
        // to its range.
        vertical->setValue(vertical->value() + m_panAnchor->y() - at.y());
        horizontal->setValue(horizontal->value() + m_panAnchor->x() - at.x());
        // The next move is measured from here; with the old anchor the distance would be added
        // again each time.
        m_panAnchor = at;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_autoScrollTimer.stop();
        // With Ctrl still held the hand stays, ready for another pan.
        if (!(mouse->modifiers() & Qt::ControlModifier))
            showPanCursor(false);
        // Consumed only if the press was, so the scene gets presses and releases in matching
        // pairs.
        const bool panned = m_panAnchor.has_value();
        m_panAnchor.reset();
        return panned;
    }
    default:
        return false;
    }
}

// Runs from the timer and directly from eventFilter. The pointer is read anew each time, as the
// last mouse event may be long past.
void CNetworkTaskView::scrollScene() {
    QWidget *viewport = m_view->viewport();
    const QPoint at = viewport->mapFromGlobal(scenePointer().globalPos());
    const QRect rect = viewport->rect();
    // Back inside, or with a viewport without area, the scrolling ends by itself.
    if (!rect.isValid() || rect.contains(at)) {
        m_autoScrollTimer.stop();
        return;
    }
    // Moves a visible bar within its range: from 950 with a maximum of 1000, a step of 100 ends at
    // 1000.
    auto step = [](QScrollBar *bar, int delta) {
        if (!bar || !bar->isVisible() || delta == 0)
            return;
        const int value = std::clamp(bar->value() + delta, bar->minimum(), bar->maximum());
        if (value != bar->value())
            bar->setValue(value);
    };
    // The axes are independent, so a pointer past a corner scrolls both. In a viewport 800 wide
    // the last column is 799: x 830 gives 100, x -5 gives -100, and any x between 0 and 799 gives
    // 0.
    step(m_view->horizontalScrollBar(), at.x() > rect.right() ? 100 : at.x() < rect.left() ? -100 : 0);
    step(m_view->verticalScrollBar(), at.y() > rect.bottom() ? 100 : at.y() < rect.top() ? -100 : 0);
}

// --- view state -------------------------------------------------------------------------------

void CNetworkTaskView::saveViewState() {
    // Stores two things by different ways: the chart style in the view's settings row, and each
    // task's own box style through the engine. Either part is left out when what it needs is
    // absent.
    ISqlStorage *storage = m_document ? m_document->GetStorage() : nullptr;
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (storage) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Must match the version set in restoreViewState, or the record would be read
            // differently from how it was written.
            setViewStreamVersion(out);
            m_scene->chartStyle()->save(out);
        }
        CSqlQueryPtr query = storage->GetQuery();
        query->prepare(kNetworkUpdateSettings);
        query->bindValue(QStringLiteral(":View_ID"), getViewClassId().toString());
        // Both header columns are written as NULL. The statement compares with IS NOT, which
        // treats two NULLs as equal, so they do not cause a write by themselves.
        query->bindValue(QStringLiteral(":Vertical_Header"), QVariant());
        query->bindValue(QStringLiteral(":Horizontal_Header"), QVariant());
        query->bindValue(QStringLiteral(":Hidden_Objects"), bytes);
        query->execute();
    }
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!engine || !project)
        return;
    for (const auto &[taskId, style] : m_scene->taskStyles()) {
        // A task deleted since its style was set has no row to take it.
        if (!style || !findTaskById(project, DBOID(taskId)))
            continue;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            setViewStreamVersion(out);
            style->save(out);
        }
        engine->setTaskViewSettings(DBOID(taskId), getViewClassId(), bytes);
    }
}

// Counterpart of saveViewState. The styles are read first, then the diagram is laid out with them,
// and the background and link pens follow at the end.
void CNetworkTaskView::restoreViewState() {
    ISqlStorage *storage = m_document ? m_document->GetStorage() : nullptr;
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (storage) {
        CSqlQueryPtr query = storage->GetQuery();
        query->prepare(kNetworkSelectSettings);
        query->bindValue(QStringLiteral(":View_ID"), getViewClassId().toString());
        query->execute();
        if (query->next()) {
            const QByteArray bytes = query->value(QStringLiteral("Hidden_Objects")).toByteArray();
            // Null means that no chart style was ever stored, as in a row fresh from initView; the
            // scene then keeps the style it has.
            if (!bytes.isNull()) {
                // The style takes the record only when all of it reads well.
                QDataStream in(bytes);
                setViewStreamVersion(in);
                m_scene->chartStyle()->load(in);
            }
        }
    }
    std::map<int, std::unique_ptr<CNetworkDiagramRenderInfo>> styles;
    if (engine && project) {
        // Goes by the tasks of the plan rather than by stored records, so a record without a task
        // is not picked up.
        for (ITask *task : project->GetTasksList()) {
            if (!task)
                continue;
            QByteArray bytes;
            engine->getTaskViewSettings(task->GetID(), getViewClassId(), bytes);
            if (bytes.isEmpty())
                continue;
            auto style = std::make_unique<CNetworkDiagramRenderInfo>(false);
            QDataStream in(bytes);
            setViewStreamVersion(in);
            style->load(in);
            // A damaged record leaves the task with its kind's default style.
            if (in.status() == QDataStream::Ok)
                styles[task->GetID().value()] = std::move(style);
        }
    }
    // Boxes with styles of their own may change shape: the diagram is laid out again then.
    const bool ownStyles = !styles.empty() || !m_scene->taskStyles().empty();
    // The test above has to come first: this call takes the map away and replaces the scene's old
    // styles. Old styles count too, because a box that loses its own style may change shape just
    // as well.
    m_scene->replaceTaskStyles(std::move(styles));
    if (ownStyles)
        m_scene->taskTreeModified();
    // Needed even without a rebuild, since the chart style may have been loaded above. After a
    // rebuild it also reaches the new connectors.
    m_scene->updateBackground();
    m_scene->updateLinkStyles();
}
