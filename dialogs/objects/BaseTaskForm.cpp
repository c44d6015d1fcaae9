/*
 * Shows one numbered task through its name and two grids, each with a model of its own. The grids
 * exist from construction, but the models only after initView(), so code that uses the models
 * tests them for null. loadObject() gives the same task to both models, and the delegates of both
 * grids drive the form's edit mode. Menu, column settings and the commit of an open cell editor go
 * to m_activeGrid, which follows the focus.
 */
#include "dialogs/objects/BaseTaskForm.h"

#include "dialogs/objects/TaskFormView.h"
#include "dialogs/objects/TaskFormsModel.h"
#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/CommandIds.h"
#include "views/sheet/editing/BaseDelegate.h"
#include "widgets/SplitterEx.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

CBaseTaskForm::CBaseTaskForm(QWidget *parent)
    : CBaseFormView(1, parent), m_left(std::make_shared<CBaseTaskFormsViewResources>(this)),
      m_right(std::make_shared<CBaseTaskFormsViewPredecessors>(this)) {
    m_left->setObjectName(QStringLiteral("leftGrid"));
    m_right->setObjectName(QStringLiteral("rightGrid"));
    // The left grid is active from the start, so the menu and column settings have a target before
    // either grid has had the focus.
    m_activeGrid = m_left.get();
    connect(m_left.get(), &CBaseTaskFormView::takeFocus, this, &CBaseTaskForm::onSubViewFocused);
    connect(m_right.get(), &CBaseTaskFormView::takeFocus, this, &CBaseTaskForm::onSubViewFocused);
    registerCommand(QString::fromLatin1(CommandId::Format_Column_Views), SLOT(onColumnSettings()), nullptr, nullptr,
                    this);
}

// Once initView() has run, the splitter is the grids' Qt parent instead of the form. Clearing the
// parent here covers both cases, and the shared pointers then delete the grids.
CBaseTaskForm::~CBaseTaskForm() {
    // The grids are children of the form too: Qt must not delete them a second time.
    m_left->setParent(nullptr);
    m_right->setParent(nullptr);
}

CBaseTaskFormView *CBaseTaskForm::leftGrid() const { return m_left.get(); }
CBaseTaskFormView *CBaseTaskForm::rightGrid() const { return m_right.get(); }

void CBaseTaskForm::initView(IMainFrame *frame, IDocument *doc) {
    // This test must come before the base call, which sets document(). It keeps a second call from
    // building another splitter and pair of models.
    if (document() || !doc)
        return;
    CBaseFormView::initView(frame, doc);
    auto *splitter = new QSplitterEx(Qt::Horizontal, this);
    splitter->addWidget(m_left.get());
    splitter->addWidget(m_right.get());
    addGrids(splitter);
    m_leftModel = new CBaseTaskFormsModel(this, doc);
    m_rightModel = new CBaseTaskFormsModel(this, doc);
    // Both models start from the same settingsKey(); the suffixes L and R give them different view
    // names.
    m_leftModel->setViewName(settingsKey() + QLatin1Char('L'));
    m_rightModel->setViewName(settingsKey() + QLatin1Char('R'));
    m_leftModel->initCustomColumns();
    m_rightModel->initCustomColumns();
    m_left->setModel(m_leftModel);
    m_right->setModel(m_rightModel);
    m_leftModel->setActiveTable(QStringLiteral("Resources"));
    m_rightModel->setActiveTable(QStringLiteral("Predecessors"));
    m_left->setHeaderMenuFlags(6);
    m_right->setHeaderMenuFlags(6);
    m_left->initView(frame, doc);
    m_right->initView(frame, doc);
    m_left->fitColumnsToTitles();
    m_right->fitColumnsToTitles();
}

void CBaseTaskForm::loadObject(int number) {
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project)
        return;
    ITask *task = project->GetTaskByNumber(number);
    // A load can come before initView() has created the models, so each is tested. For a number
    // without a task both receive null and the name is emptied.
    for (CBaseTaskFormsModel *model : {m_leftModel, m_rightModel})
        if (model)
            model->setTask(task);
    nameEdit()->setText(task ? task->GetName() : QString());
}

// Both grids are connected because a cell edit in either one must enter edit mode.
// UniqueConnection keeps a repeated call from making the form apply twice for one closed editor.
void CBaseTaskForm::connectChangeSignals() {
    for (CBaseTaskFormView *grid : {leftGrid(), rightGrid()})
        if (auto *delegate = qobject_cast<CBaseDelegate *>(grid->itemDelegate())) {
            connect(delegate, &CBaseDelegate::beginInplaceEdit, this, &CBaseFormView::onUiStateIsChanged,
                    Qt::UniqueConnection);
            connect(delegate, &CBaseDelegate::editorClosed, this, &CBaseFormView::onInplaceEditClosed,
                    Qt::UniqueConnection);
        }
}

void CBaseTaskForm::disconnectChangeSignals() {
    for (CBaseTaskFormView *grid : {leftGrid(), rightGrid()})
        if (auto *delegate = qobject_cast<CBaseDelegate *>(grid->itemDelegate())) {
            disconnect(delegate, &CBaseDelegate::beginInplaceEdit, this, &CBaseFormView::onUiStateIsChanged);
            disconnect(delegate, &CBaseDelegate::editorClosed, this, &CBaseFormView::onInplaceEditClosed);
        }
}

// Used by the base's event filter: Tab onto the Next button continues at the name field instead of
// leaving the form.
QWidget *CBaseTaskForm::focusTarget(QWidget *widget) { return widget == nextButton() ? nameEdit() : widget; }

void CBaseTaskForm::commitInplaceEditor(bool viaEnter) {
    // Only the active grid is asked for an open editor. Running its queued close here can already
    // apply or cancel the form through editorClosed, before this method returns.
    auto *delegate = m_activeGrid ? qobject_cast<CBaseDelegate *>(m_activeGrid->itemDelegate()) : nullptr;
    if (!delegate || !delegate->currentEditor())
        return;
    delegate->commitByEnterKey(viaEnter);
    // The item delegate commits and closes through a queued call: run it now, before the form
    // applies or discards, so that the cell's value is part of it.
    QCoreApplication::sendPostedEvents(delegate, QEvent::MetaCall);
}

QString CBaseTaskForm::applyStepName(int number) {
    IProject *project = document() ? document()->GetProject() : nullptr;
    // Decided before the write, while the task may still be missing: number 8 without a task gives
    // "Add Task", and after the Ok the same number gives "Edit Task".
    const bool exists = project && project->GetTaskByNumber(number);
    return QCoreApplication::translate("CBaseTaskForm", exists ? "Edit Task" : "Add Task");
}

void CBaseTaskForm::flushGridEdits() {
    // Unlike the editor commit, this covers both grids, since a cell changed in the grid that lost
    // the focus may still be waiting.
    for (CBaseTaskFormsModel *model : {m_leftModel, m_rightModel})
        if (model)
            model->flushDeferredEdits();
}

QWidget *CBaseTaskForm::getFocusWidget() { return nameEdit(); }

QMenu *CBaseTaskForm::createMenu(int kind) {
    // Only kind 0 has a menu here; other kinds return null.
    if (kind || !m_activeGrid)
        return nullptr;
    return m_activeGrid->createMenu(0);
}

void CBaseTaskForm::onSubViewFocused(QWidget *widget) {
    auto *grid = dynamic_cast<CBaseTaskFormView *>(widget);
    // A widget that is not one of these grid views leaves the active grid as it is. Focus
    // returning to the active grid emits nothing, so listeners hear only real switches.
    if (grid && grid != m_activeGrid) {
        m_activeGrid = grid;
        emit OnSubViewActivated();
    }
}

void CBaseTaskForm::onColumnSettings() {
    if (m_activeGrid)
        m_activeGrid->showColumnSettings();
}
