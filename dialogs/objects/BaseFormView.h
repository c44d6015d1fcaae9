#pragma once
// CBaseFormView: the base of the forms of a document window's lower pane. A form shows one task
// or resource by its number and pages with Previous and Next. Changing a field enters edit mode:
// the buttons then read Ok and Cancel (Return and Escape, keypad Enter too); Ok writes the fields
// into the object as one undo step (creating it at a number without one), Cancel shows the stored
// values again. A refused Ok keeps edit mode, the typed values and the message. Closing a cell
// editor of the form's grids applies (committed) or discards the form.
//
// The form follows the document's shared selection of its objects type and announces its own
// paging. A relevant project change drops unsaved edits and reloads the form, or, while the form
// is hidden, marks it to reload when shown. While updates are locked the form never enters edit
// mode.

#include "storage/SqlTypes.h"
#include "views/framework/IView.h"
#include "views/framework/ObjectsView.h"

#include <QFrame>

class IDocument;
class IMainFrame;
class QPushButton;
class QShortcut;

class CBaseFormView : public QFrame, public CObjectsViewWithSingleSel, public IView {
    Q_OBJECT
    Q_INTERFACES(IView IObjectsDisplay IObjectsView)

public:
    CBaseFormView(int firstNumber, QWidget *parent = nullptr);
    ~CBaseFormView() override;

    IDocument *document() const { return m_document; }
    int currentNumber() const { return m_current; }
    int firstNumber() const { return m_first; }
    bool isEditMode() const { return m_mode == 1; }

    // --- the forms' own parts -------------------------------------------------------------------
    virtual void onTablesChanged(const ChangedTablesMap &) {}
    virtual bool isAffectedBy(const ChangedTablesMap &changes) = 0;
    virtual void connectChangeSignals() = 0;
    virtual void disconnectChangeSignals() = 0;
    // Fills the widgets from the object with the number, or clears them without one.
    virtual void loadObject(int number) = 0;
    // Writes the widgets into the object with the number (creating it without one); throws the
    // refusals of the model, and std::logic_error with the message for unreadable input.
    virtual void applyObject(int number) = 0;
    virtual QPushButton *previousButton() = 0;
    virtual QPushButton *nextButton() = 0;
    virtual void updateEditability(bool locked, int number) = 0;
    virtual const QString &settingsKey() = 0;
    virtual void commitInplaceEditor(bool viaEnter) = 0;
    virtual QWidget *focusTarget(QWidget *widget) { return widget; }
    // Writes the grid cell edits still waiting for the event loop (part of the Ok step).
    virtual void flushGridEdits() {}
    // The undo step of an Ok on the number: "Edit Task", "Add Task", ...
    virtual QString applyStepName(int number) = 0;
    // Binds the form to its document; called once after construction.
    virtual void initView(IMainFrame *frame, IDocument *document);

    // Reloads the current object and the buttons.
    void refresh();

    // --- IView ----------------------------------------------------------------------------------
    bool isKindOf(int) override { return false; }
    const QUuid &getCompanionViewId() override;
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *) override {}
    void saveViewState() override {}
    void restoreViewState() override {}
    int preferredWidth() override { return -1; }
    void selectObject(int number) override;

    // --- CObjectsView ---------------------------------------------------------------------------
    bool isViewVisible() override { return isVisible(); }
    void setSelection(const ObjectsSelection &selection) override;

public slots:
    void onProjectModifiedSlot(const ChangedTablesMap &changes);
    void onPrevNavyBtnClicked();
    void onNextNavyBtnClicked();
    void onShortCutAcceptInvoked();
    void onShortCutRejectInvoked();
    void onUiStateIsChanged();
    void OnBeforeViewDestroy();
    void onInplaceEditClosed(bool accepted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setMode(int mode);
    void updateButtonTexts();
    // Ok: writes the form as one undo step; a refusal keeps edit mode and shows the message.
    void applyForm();
    void cancelEdits();
    void publishSelection();
    void connectEngine(bool on);

    IDocument *m_document = nullptr;  // not owned
    int m_current;
    int m_first;
    int m_mode = 0;
    bool m_refreshPending = true;
    bool m_registered = false;
    QShortcut *m_accept = nullptr;
    QShortcut *m_reject = nullptr;
};
