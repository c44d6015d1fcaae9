/*
 * Runs the view and edit cycle shared by the numbered forms. Paging or a new selection sets
 * m_current, and refresh() then has the derived form load that number. A reported field change
 * switches m_mode from 0 to 1, after which the same two buttons act as Ok and Cancel instead of
 * Previous and Next. Ok writes through applyObject() inside an undo macro, while Cancel reloads
 * the stored object. initView() must bind the document before the buttons or project changes have
 * any effect.
 */
#include "dialogs/objects/BaseFormView.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "ui/ApplicationStyle.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <exception>

namespace {

QString formViewTr(const char *text) { return QCoreApplication::translate("CBaseFormView", text); }

// The equality test is needed because Qt's isAncestorOf() does not count a widget as its own
// ancestor.
bool insideOf(const QWidget *widget, const QWidget *form) { return widget && (widget == form || form->isAncestorOf(widget)); }

bool acceptsTab(const QWidget *widget) { return widget && (widget->focusPolicy() & Qt::TabFocus); }

// Undo and Redo keys belong to a field only while it has typing of its own to take back or
// bring back; otherwise (after Ok reloaded it, or before any typing) they reach the window's
// Undo and Redo, which take back the form's writes.
bool leavesUndoKeyToWindow(QObject *watched, QEvent *event) {
    // Qt sends ShortcutOverride before it runs a shortcut; a widget that accepts it receives the
    // key as ordinary typing instead.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    if (!undo && !key->matches(QKeySequence::Redo))
        return false;
    auto *line = qobject_cast<QLineEdit *>(watched);
    // Spin boxes and combo boxes keep their typing history in an inner line edit. A combo box that
    // is not editable has none, so its event passes on untouched.
    if (!line && (qobject_cast<QAbstractSpinBox *>(watched) || qobject_cast<QComboBox *>(watched)))
        line = static_cast<QWidget *>(watched)->findChild<QLineEdit *>();
    if (!line || (undo ? line->isUndoAvailable() : line->isRedoAvailable()))
        return false;
    // Ignoring the event and returning true keeps the field from claiming the key, so the window's
    // shortcut can run.
    event->ignore();
    return true;
}

}  // namespace

CBaseFormView::CBaseFormView(int firstNumber, QWidget *parent)
    : QFrame(parent), m_current(firstNumber), m_first(firstNumber) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setMidLineWidth(0);
    // Key_Return does not cover the keypad's Enter, which keyPressEvent() handles.
    m_accept = new QShortcut(QKeySequence(Qt::Key_Return), this);
    m_accept->setContext(Qt::WidgetWithChildrenShortcut);
    m_reject = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_reject->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_accept, &QShortcut::activated, this, &CBaseFormView::onShortCutAcceptInvoked);
    connect(m_reject, &QShortcut::activated, this, &CBaseFormView::onShortCutRejectInvoked);
}

CBaseFormView::~CBaseFormView() { OnBeforeViewDestroy(); }

const QUuid &CBaseFormView::getCompanionViewId() {
    static const QUuid none;
    return none;
}

// The engine is reached as a plain QObject, hence the connection by signal name. UniqueConnection
// keeps a repeated call from delivering each change twice.
void CBaseFormView::connectEngine(bool on) {
    auto *engine = m_document ? dynamic_cast<QObject *>(m_document->GetScheduleEngine()) : nullptr;
    if (!engine)
        return;
    if (on)
        connect(engine, SIGNAL(onProjectModified(ChangedTablesMap)), this, SLOT(onProjectModifiedSlot(ChangedTablesMap)),
                Qt::UniqueConnection);
    else
        disconnect(engine, SIGNAL(onProjectModified(ChangedTablesMap)), this,
                   SLOT(onProjectModifiedSlot(ChangedTablesMap)));
}

// Binding happens once, guarded by m_document; later calls only set the minimum size. It cannot
// move into the constructor, because the buttons come from pure virtual methods of the derived
// form. Widgets created after this call get no event filter.
void CBaseFormView::initView(IMainFrame *, IDocument *document) {
    if (document && !m_document) {
        m_document = document;
        connect(previousButton(), &QPushButton::clicked, this, &CBaseFormView::onPrevNavyBtnClicked);
        connect(nextButton(), &QPushButton::clicked, this, &CBaseFormView::onNextNavyBtnClicked);
        connectEngine(true);
        if (IProject *project = document->GetProject()) {
            project->RegisterObjectsView(this);
            m_registered = true;
        }
        for (QWidget *widget : findChildren<QWidget *>())
            if (acceptsTab(widget))
                widget->installEventFilter(this);
    }
    setMinimumSize(400, 400);
}

// Can be called early and again by the destructor: m_registered lets only the first call after
// registration reach the project.
void CBaseFormView::OnBeforeViewDestroy() {
    if (!m_registered)
        return;
    m_registered = false;
    if (IProject *project = m_document ? m_document->GetProject() : nullptr)
        project->UnregisterObjectsView(this);
}

void CBaseFormView::refresh() {
    if (!m_document || !m_document->GetProject())
        return;
    // Filling the widgets can emit the same signals as typing, so they are disconnected during the
    // load; otherwise a reload could enter edit mode by itself.
    disconnectChangeSignals();
    loadObject(m_current);
    m_refreshPending = false;
    updateEditability(isUpdatesLocked(), m_current);
    // In edit mode this button is Ok and must stay enabled. In view mode with m_first 1, number 1
    // disables Previous and number 2 enables it.
    if (m_mode == 0)
        previousButton()->setEnabled(m_current > m_first);
    connectChangeSignals();
}

void CBaseFormView::updateButtonTexts() {
    const bool edit = m_mode == 1;
    previousButton()->setText(edit ? formViewTr("Ok") : formViewTr("Previous"));
    nextButton()->setText(edit ? formViewTr("Cancel") : formViewTr("Next"));
    previousButton()->setDefault(edit);
    if (edit)
        previousButton()->setEnabled(true);
}

void CBaseFormView::setMode(int mode) {
    m_mode = mode;
    updateButtonTexts();
}

void CBaseFormView::onUiStateIsChanged() {
    if (m_mode == 0 && !isUpdatesLocked())
        setMode(1);
}

void CBaseFormView::publishSelection() {
    CObjectsView::selectObject(DBOID(m_current));
    if (IProject *project = m_document ? m_document->GetProject() : nullptr)
        project->synchronizeSelectedObjects(this);
}

void CBaseFormView::applyForm() {
    QString refusal;
    // Engine changes are cut off while writing: onProjectModifiedSlot() would leave edit mode and
    // reload the form, losing values not written yet.
    connectEngine(false);
    try {
        // The guard lives only in the try block, so it is destroyed before the engine is connected
        // again, also when a write throws. Waiting cell edits are flushed first to join the same
        // step.
        CUndoStackMacroGuard macro(m_document->GetUndoStack(), applyStepName(m_current));
        flushGridEdits();
        applyObject(m_current);
    } catch (const std::exception &error) {
        refusal = QString::fromUtf8(error.what());
    } catch (...) {
        refusal = formViewTr("The changes could not be written.");
    }
    connectEngine(true);  // however the writes ended
    if (!refusal.isEmpty()) {
        showWarningMessage(refusal);  // edit mode and the typed values stay
        return;
    }
    // The closed macro hands the engine its changes; their project change reloads the form.
    setMode(0);
}

void CBaseFormView::cancelEdits() {
    // The mode goes back first, since refresh() sets the Previous button's state only in mode 0.
    setMode(0);
    refresh();
}

void CBaseFormView::onPrevNavyBtnClicked() {
    if (!m_document)
        return;
    if (m_mode == 1) {
        applyForm();
        // Still being in edit mode means the write was refused, so the selection is not announced.
        if (m_mode == 1)
            return;
    } else {
        if (m_current <= m_first)
            return;
        --m_current;
        refresh();
    }
    publishSelection();
}

void CBaseFormView::onNextNavyBtnClicked() {
    if (!m_document)
        return;
    if (m_mode == 1) {
        cancelEdits();
        return;
    }
    // There is no upper limit: paging past the last object reaches a number without one, where Ok
    // creates it.
    ++m_current;
    refresh();
    publishSelection();
}

void CBaseFormView::onShortCutAcceptInvoked() {
    // Closing the cell editor can itself apply the form through onInplaceEditClosed(). The mode is
    // therefore tested afterwards; without that test, a finished Ok would be followed by a step to
    // the previous number.
    commitInplaceEditor(true);
    if (m_mode == 1)
        onPrevNavyBtnClicked();
}

void CBaseFormView::onShortCutRejectInvoked() {
    commitInplaceEditor(false);
    if (m_mode == 1)
        onNextNavyBtnClicked();
}

void CBaseFormView::keyPressEvent(QKeyEvent *event) {
    QFrame::keyPressEvent(event);
    if (m_mode != 1)
        return;
    if (event->key() == Qt::Key_Escape)
        onShortCutRejectInvoked();
    else if (event->key() == Qt::Key_Enter && (event->modifiers() & Qt::KeypadModifier))
        onShortCutAcceptInvoked();
}

void CBaseFormView::onInplaceEditClosed(bool accepted) {
    // In view mode the two handlers below would page, so a closing editor must not reach them.
    if (m_mode != 1)
        return;
    if (accepted)
        onPrevNavyBtnClicked();
    else
        onNextNavyBtnClicked();
}

void CBaseFormView::onProjectModifiedSlot(const ChangedTablesMap &changes) {
    if (!isAffectedBy(changes))
        return;
    // Edit mode ends before the reload so that refresh() treats the first button as Previous
    // again.
    if (m_mode == 1)
        setMode(0);
    onTablesChanged(changes);
    if (!isVisible())
        m_refreshPending = true;
    else if (m_document)
        refresh();
}

void CBaseFormView::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    if (styleChangeInProgress || !m_document || (!m_refreshPending && !isStale()) || !isVisible() || !m_document->GetProject())
        return;
    if (CObjectsView::syncSelection(m_document->GetProject(), this, false))
        return;
    CObjectsView::selectObject(DBOID(m_first));
    refresh();
}

void CBaseFormView::setSelection(const ObjectsSelection &selection) {
    // m_refreshPending starts as true, so the first selection loads the form even if it equals the
    // current one.
    if (isSameSelection(selection) && !m_refreshPending)
        return;
    // Only the first element counts, and an empty selection means m_first. With number 3 shown and
    // a selection starting at 5, unsaved edits are dropped and 5 is loaded.
    const int number = selection.empty() ? m_first : selection.begin()->value();
    if (number != m_current) {
        if (m_mode == 1)
            setMode(0);
        m_current = number;
    }
    CObjectsView::selectObject(DBOID(m_current));
    refresh();
}

void CBaseFormView::selectObject(int number) {
    // Stops here for the number already shown, so it is neither reloaded nor announced again.
    if (number == m_current)
        return;
    m_current = number;
    refresh();
    publishSelection();
}

bool CBaseFormView::eventFilter(QObject *watched, QEvent *event) {
    if (leavesUndoKeyToWindow(watched, event))
        return true;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only forward Tab is redirected; Shift+Tab arrives with another focus reason.
    if (event->type() != QEvent::FocusIn || static_cast<QFocusEvent *>(event)->reason() != Qt::TabFocusReason ||
        !acceptsTab(widget) || !insideOf(widget, this))
        return QFrame::eventFilter(watched, event);
    QWidget *target = focusTarget(widget);
    if (!target)
        return QFrame::eventFilter(watched, event);
    if (!insideOf(target, this)) {
        event->ignore();
        widget->setFocus(Qt::TabFocusReason);
        return true;
    }
    // If focusTarget() maps the Next button to the name field, Tab onto Next lands in that field.
    // The new focus event passes through this filter too and ends there, because the name field
    // maps to itself.
    if (target != widget) {
        event->ignore();
        target->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
