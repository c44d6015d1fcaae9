#pragma once
// CMainWindowTools: the main window's tools and project commands. Options, Change Working Time,
// Level Resources, Leveling Exceptions, Assign Resources, the three baseline commands, Spelling
// with the reload of a changed dictionary, the split of the document window, Reports, the update
// check and the three pop-up command panels (F3 views, F4 edit, F5 format).
//
// Each command acts on the document window the main window last activated (Spelling on the MDI
// area's active one) and does nothing without the window or document it needs. The dialogs come
// from CToolsDialogs; a command whose dialog is not installed when the window is built stays
// disabled.

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>

class CMainWindow;
class CMdiChild;
class IAssignResourcesDialog;
class IDocument;
class QDialog;

class CMainWindowTools : public QObject {
    Q_OBJECT

public:
    explicit CMainWindowTools(CMainWindow *window);
    ~CMainWindowTools() override;

    // Releases the commands whose dialogs exist from the disabled state of unbuilt commands.
    void releaseAvailableCommands();

    // The open Assign Resources dialog, or null.
    IAssignResourcesDialog *assignResourcesDialog() const { return m_assignDialog.get(); }
    // View activation: an open Assign Resources dialog follows the active document and view.
    void followActiveView();
    // The last document window closed: the Assign Resources dialog is detached and deleted.
    void closeAssignResourcesDialog();

public slots:
    void on_action_Tools_Options_triggered();
    void on_action_Tools_ChangeWorkingTime_triggered();
    void on_action_Tools_Level_resources_triggered();
    void on_action_Tools_Leveling_exceptions_triggered();
    void on_action_Assign_Resources_triggered();
    void OnAssignDialogClosed();
    void OnCreateBaseLine();
    void OnChangeBaseLine();
    void OnDeleteBaseLine();
    void on_action_Tools_Spelling_triggered();
    void onSpellCheckerFileWasChanged(const QVariant &value);
    void onToggleActiveWindowSplit();
    void on_action_Reports_triggered();
    void on_action_Help_Check_for_updates_triggered();
    void on_action_Help_Proxy_Settings_triggered();
    void on_action_KVT_ViewMenu_triggered();
    void on_action_KVT_EditMenu_triggered();
    void on_action_KVT_FormatMenu_triggered();

private slots:
    // The global configuration's filter passes on "@spell_checker_path" with its name.
    void onSpellCheckerSettingChanged(const QVariant &value, const QString &name);

private:
    // The document of the window the main window last activated, or null.
    IDocument *currentDocument() const;
    // Runs the baseline chooser under title and hands the chosen index to apply.
    void chooseBaseline(const QString &title, void (*apply)(IDocument *, int));
    // The parent of the Edit and Format panels: the current document window unless it is
    // minimized, else the main window.
    QWidget *panelParent() const;

    CMainWindow *m_window;                                 // the owner
    std::unique_ptr<IAssignResourcesDialog> m_assignDialog;  // owned; null while closed
};
