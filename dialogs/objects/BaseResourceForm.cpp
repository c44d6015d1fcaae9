/*
 * Shows the tasks of one numbered resource in a grid and ties its cell editors to the form's edit
 * mode. initView() creates the grid and its model once there is a project; until then the other
 * methods find null pointers and do nothing with the grid. Each refresh() of the base passes the
 * resource to the model through loadObject(), and the delegate's signals then start, apply or
 * cancel an edit. On Ok, the base calls flushGridEdits() before the derived form writes its
 * fields.
 */
#include "dialogs/objects/BaseResourceForm.h"

#include "dialogs/objects/ResourceFormView.h"
#include "dialogs/objects/ResourceFormsTasksModel.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "ui/CommandIds.h"
#include "views/sheet/editing/BaseDelegate.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

CBaseResourceForm::CBaseResourceForm(QWidget *parent) : CBaseFormView(1, parent) {
    CObjectsView::selectObject(DBOID(1));
    registerCommand(QString::fromLatin1(CommandId::Format_Column_Views), SLOT(onColumnSettings()), nullptr, nullptr,
                    this);
}

CBaseResourceForm::~CBaseResourceForm() {
    // This runs before the QWidget base deletes the form's children; a grid still among them would
    // be deleted twice.
    if (m_grid)
        m_grid->setParent(nullptr);  // the shared pointer deletes it
}

void CBaseResourceForm::initView(IMainFrame *frame, IDocument *doc) {
    CBaseFormView::initView(frame, doc);
    IProject *project = document() ? document()->GetProject() : nullptr;
    // Without a project nothing is built, and a later call can still do it. Once the grid exists,
    // further calls stop here.
    if (!project || m_grid)
        return;
    m_grid = createGridView();
    m_model = new CBaseResourceFormsModelTasks(this, document());
    m_model->setViewName(settingsKey());
    m_model->initCustomColumns();
    m_grid->setModel(m_model);
    m_grid->initView(frame, document());
    m_grid->fitColumnsToTitles();
    // Comes last because loadObject() drops the resource while m_model is null.
    project->synchronizeSelectedObjects(this);
}

void CBaseResourceForm::loadObject(int number) {
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (m_model && project)
        m_model->setResource(project->GetResourceByNumber(number));
}

// The base calls this after each load. Starting a cell edit enters edit mode, and closing the
// editor acts as Ok or Cancel.
void CBaseResourceForm::connectChangeSignals() {
    if (auto *delegate = m_grid ? qobject_cast<CBaseDelegate *>(m_grid->itemDelegate()) : nullptr) {
        connect(delegate, &CBaseDelegate::beginInplaceEdit, this, &CBaseFormView::onUiStateIsChanged,
                Qt::UniqueConnection);
        connect(delegate, &CBaseDelegate::editorClosed, this, &CBaseFormView::onInplaceEditClosed, Qt::UniqueConnection);
    }
}

void CBaseResourceForm::disconnectChangeSignals() {
    if (auto *delegate = m_grid ? qobject_cast<CBaseDelegate *>(m_grid->itemDelegate()) : nullptr) {
        disconnect(delegate, &CBaseDelegate::beginInplaceEdit, this, &CBaseFormView::onUiStateIsChanged);
        disconnect(delegate, &CBaseDelegate::editorClosed, this, &CBaseFormView::onInplaceEditClosed);
    }
}

// When only other tables changed, the result is false and the base keeps unsaved edits and skips
// the reload.
bool CBaseResourceForm::isAffectedBy(const ChangedTablesMap &changes) {
    // The rates the form shows are kept in the rate tables.
    for (const char *table : {"Resources", "Calendars", "Day_Calendars", "Calendar_Exceptions", "Resource_Rates",
                              "Resource_Rate_Groups"})
        if (changes.contains(QString::fromLatin1(table)))
            return true;
    return false;
}

// Tab onto the Next button goes on to the name field, which keeps forward tabbing inside the form.
QWidget *CBaseResourceForm::focusTarget(QWidget *widget) { return widget == nextButton() ? nameEdit() : widget; }

void CBaseResourceForm::commitInplaceEditor(bool viaEnter) {
    auto *delegate = m_grid ? qobject_cast<CBaseDelegate *>(m_grid->itemDelegate()) : nullptr;
    // With no open editor there is nothing to commit, and the calling shortcut handler goes on to
    // the form itself.
    if (!delegate || !delegate->currentEditor())
        return;
    delegate->commitByEnterKey(viaEnter);
    // The item delegate commits and closes through a queued call: run it now.
    QCoreApplication::sendPostedEvents(delegate, QEvent::MetaCall);
}

QString CBaseResourceForm::applyStepName(int number) {
    IProject *project = document() ? document()->GetProject() : nullptr;
    // The base asks for the name before applyObject() runs. Later, a resource just added would
    // already exist: for number 12 without a resource the step must read "Add Resource".
    const bool exists = project && project->GetResourceByNumber(number);
    return QCoreApplication::translate("CBaseResourceForm", exists ? "Edit Resource" : "Add Resource");
}

IResource *CBaseResourceForm::resourceForApply(int number) {
    IProject *project = document() ? document()->GetProject() : nullptr;
    IScheduleEngine *engine = document() ? document()->GetScheduleEngine() : nullptr;
    if (!project || !engine)
        return nullptr;
    // Looking up first means that Ok on an existing number edits that resource and adds no second
    // one.
    IResource *resource = project->GetResourceByNumber(number);
    return resource ? resource : engine->addResource(number);
}

void CBaseResourceForm::flushGridEdits() {
    // Called inside the base's undo macro, so waiting cell edits belong to the same step as the
    // fields.
    if (m_model)
        m_model->flushDeferredEdits();
}

QWidget *CBaseResourceForm::getFocusWidget() { return nameEdit(); }

QMenu *CBaseResourceForm::createMenu(int kind) { return kind || !m_grid ? nullptr : m_grid->createMenu(0); }

void CBaseResourceForm::saveViewState() {
    if (m_grid)
        m_grid->saveViewState();
}

void CBaseResourceForm::restoreViewState() {
    if (m_grid)
        m_grid->restoreViewState();
}

void CBaseResourceForm::onColumnSettings() {
    if (m_grid)
        m_grid->showColumnSettings();
}
