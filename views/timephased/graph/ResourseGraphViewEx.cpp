/*
 * Keeps one current resource and shows it in the legend, the scale, the units label and the
 * companion table. SelectResourceNumber sets the resource's number and id together, and updateUI
 * then hands them to the parts. Choices come from the scroll bar, the go-to dialog and the
 * project's selection; the first two go through showResource, which passes them back to the
 * project. Initialize must run before setCompanionView, which builds the table's model from the
 * document. Changes that arrive while the view is hidden are collected in m_pending and applied
 * when it is shown.
 */
#include "views/timephased/graph/ResourseGraphViewEx.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/PlanOpeningDay.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/GlobalConfig.h"
#include "ui/ViewIds.h"
#include "views/sheet/resource/ResourceDialogLauncher.h"
#include "views/sheet/task/GoToDialogRunner.h"
#include "views/timephased/graph/ResourceGraphTableModel.h"
#include "views/timephased/graph/ResourceGraphTableView.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <exception>

namespace {
const QString kGraphViewScrollBars = QStringLiteral("@show_scroll_bars");
const QString kResourcesTable = QStringLiteral("Resources");
}  // namespace

CResourseGraphViewEx::CResourseGraphViewEx(QWidget *parent) : QFrame(parent) {
    DelegatData::registerType();
    auto *layout = new QGridLayout(this);
    layout->setSpacing(0);
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins.left(), 0, 0, 0);

    m_scrollBar = new QScrollBar(Qt::Horizontal, this);
    m_scrollBar->setFocusPolicy(Qt::WheelFocus);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CResourseGraphViewEx::onResourceScrollBarChanged);
    layout->addWidget(m_scrollBar, 2, 0, 1, 2);

    m_legend = new CLegendDrawerWidget(this, m_field);
    layout->addWidget(m_legend, 0, 0, 2, 1);
    m_scale = new CScaleDrawerWidget(this, m_field);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The scale takes the spare height, and the units label below it keeps its own.
    policy.setVerticalStretch(1);
    m_scale->setSizePolicy(policy);
    layout->addWidget(m_scale, 0, 1);
    m_unitsLabel = new CUnitsLabel(this, m_field);
    m_unitsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_unitsLabel, 1, 1);
    for (QWidget *part : {static_cast<QWidget *>(m_legend), static_cast<QWidget *>(m_scale),
                          static_cast<QWidget *>(m_unitsLabel)})
        part->setFocusProxy(this);

    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setMidLineWidth(0);
    setFocusPolicy(Qt::ClickFocus);
    // There is no document yet, so this only puts the number, the id and the selection into the
    // state for no resource.
    SelectResourceNumber(0);
}

CResourseGraphViewEx::~CResourseGraphViewEx() = default;

const QUuid &CResourseGraphViewEx::getViewClassId() {
    static const QUuid id = ViewId::ResourseGraphViewEx;
    return id;
}

const QUuid &CResourseGraphViewEx::getCompanionViewId() {
    static const QUuid id = ViewId::ResourceGraphTableView;
    return id;
}

void CResourseGraphViewEx::Initialize(IDocument *document) {
    m_document = document;
    m_legend->setDocument(document);
    // The engine's interface is not itself a QObject, so the cast finds the object behind it, and
    // the signal is connected by name.
    if (auto *engine = document ? dynamic_cast<QObject *>(document->GetScheduleEngine()) : nullptr)
        connect(engine, SIGNAL(onProjectModified(ChangedTablesMap)), this,
                SLOT(onProjectModifiedSlot(ChangedTablesMap)));
    // OnBeforeViewDestroy undoes this registration.
    if (IProject *project = document ? document->GetProject() : nullptr)
        project->RegisterObjectsView(this);
    ConnectGlobalConfigProperties(this, SLOT(onShowHideScrollBars(QVariant)))->AddProperty(kGraphViewScrollBars);
    onShowHideScrollBars(CGlobalConfig::instance().GetProperty(kGraphViewScrollBars, true));
}

void CResourseGraphViewEx::setCompanionView(QWidget *companion) {
    auto *table = qobject_cast<CResourceGraphTableView *>(companion);
    // Only the first table is taken. A later call, or a widget of another type, changes nothing,
    // so the connections and commands below are made once.
    if (m_table || !table)
        return;
    m_table = table;
    // The model is a child of this view and not of the table, which only points to it.
    auto *model = new CResourceGraphTableModel(
        this, m_document, planOpeningDay(m_document ? m_document->GetProject() : nullptr, QDate::currentDate()), 50);
    table->setModel(model);
    connect(table, &CResourceGraphTableView::scaleLineParametersChanged, this,
            &CResourseGraphViewEx::onScaleLineParametersChanged);
    connect(table, &CResourceGraphTableView::DisplayFieldChanged, this, &CResourseGraphViewEx::setFieldType);
    connect(table, &CResourceGraphTableView::OnUpdateUIState, this, &CResourseGraphViewEx::OnUpdateUIState);
    connect(table, &CResourceGraphTableView::redrawResourceGraphResourceView, this, [this]() { update(); });
    registerCommand(QStringLiteral("{BEE37D7D-87B6-4525-9EA1-8C2E42D17469}"), SLOT(showGotoDialog()),
                    SLOT(canGoTo()), nullptr, this);
    registerCommand(QStringLiteral("{D37AEAD3-CD41-4687-9E9A-52A98EE0674F}"), SLOT(onZoomOut()), SLOT(canZoomOut()),
                    nullptr, this);
    registerCommand(QStringLiteral("{6C75DC27-DF4E-48cb-95A0-44A3242FB3A3}"), SLOT(onZoomIn()), SLOT(canZoomIn()),
                    nullptr, this);
    RebuildResourceList();
    if (!m_resources.empty() && !isValid(m_resourceId))
        SelectResourceNumber(*m_resources.begin());
}

// --- the shown resource --------------------------------------------------------------------------------

IResource *CResourseGraphViewEx::resourceByNumber(int number) const {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project || number == 0)
        return nullptr;
    try {
        // A number that cannot be resolved may end in an exception, which callers see as null, the
        // same as having no project.
        return project->GetResourceByNumber(number);
    } catch (const std::exception &) {
        return nullptr;
    }
}

void CResourseGraphViewEx::RebuildResourceList() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return;
    // The position of a number in this set is its index on the scroll bar. With the numbers 2, 5
    // and 9 the bar runs from 0 to 2, and index 1 stands for 5.
    m_resources.clear();
    for (IResource *resource : project->GetResourcesList())
        if (resource && resource->GetID() != DBOID(1))
            m_resources.insert(resource->GetNumber());
    // Bit 1 of m_pending means that the resource list is out of date, and bit 2 that the display
    // is. Only the first is settled here; updateUI clears the second.
    m_pending &= ~1;
    const bool any = !m_resources.empty();
    m_scrollBar->setEnabled(any);
    if (any) {
        // A smaller range can change the bar's value, and without the blocker valueChanged would
        // switch to another resource in the middle of the rebuild.
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setRange(0, int(m_resources.size()) - 1);
    } else {
        SelectResourceNumber(0);
        updateUI();
    }
    // A resource that is still valid stays selected; the first of the list is taken only when
    // there is none.
    if (!isValid(m_resourceId) && any) {
        SelectResourceNumber(*m_resources.begin());
        updateUI();
    }
}

// The number must already be in m_resources. Any other number, or one that the project cannot
// resolve, leaves number 0 and an invalid id, so the two fields agree on whether a resource is
// shown.
void CResourseGraphViewEx::SelectResourceNumber(int number) {
    m_number = number;
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (project && number != 0 && m_resources.count(number)) {
        IResource *resource = resourceByNumber(number);
        m_resourceId = resource ? resource->GetID() : INVALID_DBOID;
        if (!resource)
            m_number = 0;
    } else {
        m_resourceId = INVALID_DBOID;
        m_number = 0;
    }
    if (!isValid(m_resourceId))
        clearSelection();
}

void CResourseGraphViewEx::showResource(int number) {
    if (number == 0)
        return;
    SelectResourceNumber(number);
    updateUI();
    // A number not in the list blanks the graph, but the project's selection is left as it was.
    if (!isValid(m_resourceId))
        return;
    // Selection entries carry the resource's number wrapped in a DBOID, not its id. The call names
    // the base class because this class's own selectObject would start a new selection change.
    CObjectsView::selectObject(DBOID(m_number));
    if (IProject *project = m_document ? m_document->GetProject() : nullptr)
        project->synchronizeSelectedObjects(this);
}

void CResourseGraphViewEx::onResourceScrollBarChanged(int index) {
    if (index < 0 || index >= int(m_resources.size()))
        return;
    // Turns the bar's position back into a resource number, the reverse of the lookup in updateUI.
    const int number = *std::next(m_resources.begin(), index);
    if (number != m_number) {
        SelectResourceNumber(number);
        showResource(number);
    }
}

void CResourseGraphViewEx::updateUI() {
    // While hidden, the method returns before clearing bit 2 of m_pending, so an update already
    // noted there is still due when the view is shown.
    if (!isVisible())
        return;
    const bool shown = isValid(m_resourceId);
    m_scale->setEnabled(shown);
    m_unitsLabel->setEnabled(shown);
    if (m_legend->resourceNumber() != m_number)
        m_legend->setResourceNumber(m_number);
    m_legend->Refresh();
    // The table is called even if the resource is the same, because SetShownResource also rebuilds
    // the profile after a project change.
    if (m_table)
        m_table->SetShownResource(m_resourceId);
    if (m_number != 0) {
        const auto at = m_resources.find(m_number);
        if (at != m_resources.end()) {
            // The bar only follows the resource here. The blocker keeps the change from coming
            // back through onResourceScrollBarChanged as a choice by the user.
            const QSignalBlocker blocker(m_scrollBar);
            m_scrollBar->setValue(int(std::distance(m_resources.begin(), at)));
        }
    }
    m_pending &= ~2;
}

void CResourseGraphViewEx::selectObject(int number) {
    if (number == m_number)
        return;
    ObjectsSelection selection;
    selection.insert(DBOID(number));
    setSelection(selection);
}

void CResourseGraphViewEx::setSelection(const ObjectsSelection &selection) {
    if (isSameSelection(selection))
        return;
    // Only the first entry counts, since the graph shows one resource at a time.
    int number = selection.empty() ? 0 : int(selection.begin()->value());
    // No resource chosen elsewhere (a row of no resource selected): the graph stays on a resource,
    // the one it shows or else the first, so that the legend names it and scrolling starts there.
    if (number == 0 && !m_resources.empty())
        number = m_number != 0 ? m_number : *m_resources.begin();
    if (number != m_number)
        SelectResourceNumber(number);
    // What is stored is the resource really shown, which can differ from the selection received
    // when that held several entries or none.
    if (isValid(m_resourceId))
        CObjectsView::selectObject(DBOID(m_number));
    else
        clearSelection();
    updateUI();
}

// --- project changes -----------------------------------------------------------------------------------

void CResourseGraphViewEx::onProjectModifiedSlot(const ChangedTablesMap &tables) {
    const auto resources = tables.constFind(kResourcesTable);
    // Changes in other tables can alter what the graph shows but not the list of resources, so
    // only the display is marked.
    if (resources == tables.constEnd()) {
        m_pending |= 2;
    } else {
        for (const auto &[rowId, bits] : resources->rows) {
            if (bits & (SQL_MODIFICATION_INSERT | SQL_MODIFICATION_DELETE))
                m_pending |= 1;
            // The loop can stop here because the deletion has already set bit 1.
            // RebuildResourceList then finds no valid resource and moves to the first one left.
            if ((bits & SQL_MODIFICATION_DELETE) && DBOID(rowId) == m_resourceId) {
                SelectResourceNumber(0);
                m_pending |= 2;
                break;
            }
            // An update of a resource that is not shown sets no bit and causes no work.
            if ((bits & SQL_MODIFICATION_UPDATE) && DBOID(rowId) == m_resourceId)
                m_pending |= 2;
        }
    }
    if (!isVisible())
        return;
    // If the shown resource was deleted, m_pending is 3. The rebuild clears bit 1, and its own
    // updateUI clears bit 2, so the test below does not refresh a second time.
    if (m_pending & 1)
        RebuildResourceList();
    if (m_pending)
        updateUI();
}

void CResourseGraphViewEx::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    // A view that is neither stale nor has changes waiting is shown again without any rebuilding.
    if (!project || !isVisible() || (!isStale() && m_pending == 0))
        return;
    if (m_pending & 1)
        RebuildResourceList();
    const bool stale = isStale();
    // A stale view first tries to take over the project's selection. The direct refresh covers a
    // view that was not stale and a syncSelection that returns false.
    if (!stale || !CObjectsView::syncSelection(project, this, true))
        updateUI();
}

// Must run while the document is still reachable, so that the project does not keep a pointer to a
// destroyed view.
void CResourseGraphViewEx::OnBeforeViewDestroy() {
    if (IProject *project = m_document ? m_document->GetProject() : nullptr)
        project->UnregisterObjectsView(this);
}

// --- field, scale and scroll bars ------------------------------------------------------------------------

void CResourseGraphViewEx::setFieldType(e_ResourceGraphFieldType field) {
    // The field is chosen in the table's menu, whose model already has it; this method only brings
    // the parts on the left into line.
    if (field == m_field)
        return;
    m_field = field;
    m_unitsLabel->setFieldType(field);
    m_legend->setFieldType(field);
    m_scale->setFieldType(field);
    update();
}

// The values start in the table's delegate and pass through the table's signal, so that the scale
// matches the height and position of the bars.
void CResourseGraphViewEx::onScaleLineParametersChanged(float limit, float scaleMax, int cellHeight, int cellTop) {
    m_scale->SetParameters(limit, scaleMax, cellHeight, cellTop);
}

void CResourseGraphViewEx::onShowHideScrollBars(const QVariant &value) { m_scrollBar->setVisible(value.toBool()); }

// --- commands ------------------------------------------------------------------------------------------

bool CResourseGraphViewEx::canGoTo() { return bool(goToDialogRunner()); }

void CResourseGraphViewEx::showGotoDialog() {
    const GoToDialogRunner &runner = goToDialogRunner();
    if (!runner)
        return;
    CGoToRequest request;
    request.parent = this;
    request.dateMode = true;
    // The callbacks may run after the view is gone. The guarded pointer is then null and they do
    // nothing.
    QPointer<CResourseGraphViewEx> self(this);
    // Despite its name, the callback's argument is used here as a resource number.
    request.onTaskId = [self](int number) {
        if (self)
            self->showResource(number);
    };
    // A date moves only the table's start; the resource shown stays the same.
    request.onDate = [self](QDate date) {
        if (self && self->m_table)
            self->m_table->changeStartDate(date);
    };
    runner(request);
}

void CResourseGraphViewEx::onZoomIn() {
    if (m_table)
        m_table->ZoomIn();
}

void CResourseGraphViewEx::onZoomOut() {
    if (m_table)
        m_table->ZoomOut();
}

bool CResourseGraphViewEx::canZoomIn() { return m_table && m_table->isCanZoomIn(); }

bool CResourseGraphViewEx::canZoomOut() { return m_table && m_table->isCanZoomOut(); }

// --- mouse and wheel -----------------------------------------------------------------------------------

void CResourseGraphViewEx::mouseDoubleClickEvent(QMouseEvent *event) {
    IResourceDialogLauncher *launcher = resourceDialogLauncher();
    if (event->button() != Qt::LeftButton || !isValid(m_resourceId) || !launcher) {
        QFrame::mouseDoubleClickEvent(event);
        return;
    }
    // The launcher's true result is taken as a reason to refresh the legend and the table at once.
    if (launcher->runResourceInformation(m_document, m_number, this, false))
        updateUI();
    event->accept();
}

void CResourseGraphViewEx::wheelEvent(QWheelEvent *event) {
    QFrame::wheelEvent(event);
    // A delta of 240 gives 2 and moves the bar from 5 to 3, so turning the wheel up goes to
    // earlier resources. A delta of 60 gives 0 and moves nothing.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0 && m_scrollBar->isEnabled())
        m_scrollBar->setValue(m_scrollBar->value() - notches);
}
