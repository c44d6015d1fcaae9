#pragma once
// CMainWindow: the program's single top-level window. An MDI area holds one document window
// (CMdiChild) per open project; the form (CMainWindowUi) gives the menus, tool bars and the view
// tool box. The window follows the active document window and its active view, routes every
// command that carries a command identifier to that view's command target, keeps the command
// states current, switches views with undo, runs the File commands and hosts the plug-ins.
//
// Every slot and event handler catches what it throws and reports it; nothing crosses Qt's event
// delivery.

#include "app/mainwindow/DocumentWindow.h"
#include "app/mainwindow/MainWindowUi.h"
#include "pluginhost/IHostEngines.h"
#include "ui/CmdUITarget.h"
#include "ui/MainFrame.h"
#include "ui/MenuSignalMapper.h"

#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSignalMapper>
#include <QStringList>
#include <QUndoGroup>
#include <QUuid>

#include <memory>

// The plug-in engines are found by their names through the main window's meta-object cast.
Q_DECLARE_INTERFACE(plugin::IXmlEngine, "plugin::IXmlEngine")
Q_DECLARE_INTERFACE(plugin::IAppEngine, "plugin::IAppEngine")

class CAutoSaveDlg;
class CFormatToolBar;
class CMainWindowTools;
class CKvtProjectFileWatcher;
class CMdiChild;
class CMenuWidget;
class ExtResMenuHandler;
class CWindowFieldServices;
class UpdateChecker;
class IDocument;
class IObjectsView;
class IPrintable;
class ITableCellFormatSupport;
class IView;
class QActionGroup;
class QMdiSubWindow;
class QSystemTrayIcon;
class QTimer;

class CMainWindow : public QMainWindow,
                    public IMainFrame,
                    public plugin::IXmlEngine,
                    public plugin::IAppEngine,
                    public IDocumentWindowHost {
    Q_OBJECT
    Q_INTERFACES(IBase IMainFrame plugin::IXmlEngine plugin::IAppEngine)

public:
    explicit CMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~CMainWindow() override;

    CMainWindowUi &ui() { return m_ui; }
    QUndoGroup &undoGroup() { return m_undoGroup; }
    CMenuSignalMapper &commandMapper() { return m_commandMapper; }

    // Opens the file in a new document window; refresh asks for a UI-state refresh. The new
    // window, or null (the failure has been shown).
    CMdiChild *openDocument(const QString &path, bool refresh);
    // The document window of the MDI area's active sub-window, or null.
    CMdiChild *activeDocumentWindow() const;
    // Enables the document-dependent actions for the active document (resource pool or not).
    void updateDocumentActions();
    // The active document's undo stack becomes the undo group's active stack.
    void updateActiveUndoStack();
    // A new menu with the View menu's view entries and "View Bar"; owned by the caller.
    QMenu *createViewsContextMenu();
    // The Open dialog's filter text from the loaded import plug-ins.
    static QString openFileFilter();
    // The same from the import plug-ins' ("Import.Filter", "Import.Extension") pairs in order.
    static QString openFileFilter(const QList<QPair<QString, QString>> &importers);
    // The project documents filter, preselected in the Open dialog.
    static QString projectDocumentsFilter();
    // The recent-file list, most recent first.
    const QStringList &recentFiles() const { return m_recentFiles; }
    void addRecentFile(const QString &path) override;

    // The view currently bound, and what it is bound as (null when none).
    IView *activeView() const { return m_activeView; }
    ICmdUITarget *commandTarget() const { return m_commandTarget; }
    IPrintable *printTarget() const { return m_printTarget; }
    ITableCellFormatSupport *cellFormatTarget() const { return m_cellFormatTarget; }
    IObjectsView *objectsView() const { return m_objectsView; }
    // Binds the view's interfaces (format, print, command target, objects view).
    void bindActiveView(IView *view);
    // The undo and redo history drop-downs.
    CMenuWidget *undoDropDown() const { return m_undoDropDown; }
    CMenuWidget *redoDropDown() const { return m_redoDropDown; }

    // Fills a menu with the tool box's view actions of the ids, in bands, before an action.
    static void fillViewMenu(class CMainWindowToolBox *toolBox, const QList<QUuid> &ids, QMenu *menu,
                             QAction *before);

    // Opens or activates one file (the auto-save recovery dialog's choice).
    void on_file_Open(const QString &path);
    // The project statistics of the active document.
    void on_action_Statistic_trigged();

    // Fills the Languages menu from the "kvt_*.qm" catalogues of the folder: one checkable entry
    // per language but "en", named by its catalogue's "English", then (after a separator when
    // there were catalogues) "Default language (English)". The entry of locale is checked.
    static void fillLanguagesMenu(QMenu *menu, QActionGroup *group, const QString &folder, const QString &locale);
    QActionGroup *languageGroup() const { return m_languageGroup; }
    void onSwitchLanguage(QAction *action);

    // The tray icon's menu: Hide, Maximize, Restore, a separator and Quit.
    QMenu *trayMenu() const { return m_trayMenu; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }

    // Auto-save: the timer's tick, the copies this window's documents wrote, the recovery dialog.
    // The tick saves every modified document window; while a modal dialog runs it is put off and
    // taken again each second until the dialog has ended.
    void on_autoSaveTimer();
    // Saves a copy of the active document window (everyWindow false) or of every document window,
    // each only when modified. A document whose copy cannot be written is named in a box, with
    // the reason, once: again only after one of its copies has been written since.
    void autoSaveDocuments(bool everyWindow);
    QTimer *autoSaveTimer() const { return m_autoSaveTimer; }
    CAutoSaveDlg *autoSaveDialog() const { return m_autoSaveDialog; }
    // The auto-save files name pattern.
    static QString autoSavePattern();

    // Styles: the slots the construction connects by hand (the others are bound by name).
    void on_action_Window_WindowsVista_Style_triggered();
    void action_Window_DotNetStandard_Style_trigged();
    void action_Window_DotNetOffice_Style_trigged();

    // IMainFrame
    QAction *createAction(const QString &commandId) override;
    void setUpdatesLocked(bool locked) override;

    // plugin::IXmlEngine
    CPluginString getDocumentXml() override;
    bool loadDocument(const CPluginString &xml) override;
    // plugin::IAppEngine
    void openDocument(const CPluginString &path) override;
    bool saveDocument(const CPluginString &path) override;
    CPluginString getActiveDocumentUuid() override;
    CPluginString getActiveDocumentPath() override;
    CPluginString getLanguageLocale() override;

    // IDocumentWindowHost
    QWidget *hostWidget() override { return this; }
    IMainFrame *mainFrame() override { return this; }
    int workingMode() override;
    bool isViewToolBoxVisible() override;
    void checkViewButton(const QUuid &viewId) override;
    bool isViewButtonUnchecked(const QUuid &viewId) override;
    void setViewButtonsEnabled(bool enabled) override { setEnabledViewsButtons(enabled); }
    QAction *splitAction() override { return m_splitAction; }
    QMenu *createViewContextMenu() override { return nullptr; }
    void updateUIState() override { OnUpdateUIState(); }
    void updateDynamicMenus() override { OnUpdateDynamicMenus(); }
    void subViewActivated() override { OnMdiSubViewActivated(); }
    void showStatusMessage(const QString &text, int timeout) override;
    void registerDocumentWindow(CMdiChild *child) override { addDocumentWindow(child); }
    void unregisterDocumentWindow(CMdiChild *child) override { documentWindowClosed(child); }
    CKvtProjectFileWatcher *projectFileWatcher() override;

    // Online working mode (MainWindowOnline.cpp). The menu switch: the File menu of the mode
    // stands directly before Edit and the other two leave the menu bar; the local file commands
    // and the Standard tool bar's first two separators show exactly in mode 1. A mode other than
    // 1, 2 and 3 throws std::runtime_error("Invalid working mode") and changes nothing.
    void applyWorkingModeToMenus(int mode);

    // --- table-cell formats and the tools and project commands ------------------------------------
    // The document window last activated (the tools commands act on it), or null.
    CMdiChild *currentDocumentWindow() const { return m_currentDocumentWindow; }
    // The format tool bar's controls and commands; the tools and project commands.
    CFormatToolBar *formatToolBar() const { return m_formatToolBar; }
    CMainWindowTools *tools() const { return m_tools; }
    // The update checker made at construction, or null.
    UpdateChecker *updateChecker() const { return m_updateChecker.get(); }
    void tableSelectionChanged() override;
    bool runLevelingDialog(IDocument *document, CResourceLeveler *leveler) override;
    bool runLevelingExceptionsDialog(IDocument *document, LevelingExceptionMap *exceptions) override;
    bool runReportsDialog(QWidget *parent, IDocument *document) override;
    void checkExternalProjects(IDocument *document) override;

signals:
    void toolBoxVisibilityChanged(bool visible);

public slots:
    void addDocumentWindow(CMdiChild *child);
    void documentWindowClosed(CMdiChild *child);
    void setEnabledViewsButtons(bool enabled);
    void applyWorkingMode();

    void OnUpdateUIState();
    void OnMenuAction(QObject *action);
    void OnMdiActivated(QMdiSubWindow *window);
    void OnMdiSubViewActivated();
    void OnUpdateDynamicMenus();
    void onUpdateTableEntryMenu();
    void OnToolBoxAction(const QUuid &viewId);
    void OnToolBoxAction(const QString &viewId);
    void setActiveWindow(QWidget *window);

    // Shows the window at the size and place it had when the program last ended (maximised the
    // first time).
    void showWithStoredGeometry();
    void on_action_File_New_triggered();
    // The new document the program opens at start: no command confirmation in the status bar,
    // since the user gave no command.
    void newDocumentAtStart();
    void on_action_File_Open_triggered();
    void on_action_File_Close_triggered();
    void on_action_File_CloseAll_triggered();
    void on_action_File_Save_triggered();
    void on_action_File_SaveAs_triggered();
    void on_action_File_PageSetup_triggered();
    void on_action_File_PrintPreview_triggered();
    void on_action_File_Print_triggered();
    void on_action_File_Exit_triggered();
    void onAction_File_Recent_File_triggered();
    void on_action_Edit_Undo_triggered();
    void on_action_Edit_Redo_triggered();
    void on_actionPlug_in_Manager_triggered();
    void on_action_Window_Plastique_Style_triggered();
    void on_action_Window_Cleanlooks_Style_triggered();
    void on_action_Window_WindowsXP_Style_triggered();
    void on_action_Window_Windows_Style_triggered();
    void on_action_Window_Default_Style_triggered();
    void on_action_Window_Gtk_Style_triggered();
    void on_action_Help_Help_triggered();
    void on_action_Help_Interactive_Help_triggered();
    void on_action_Help_About_triggered();

    // Online working mode (MainWindowOnline.cpp).
    void onDocumentFileChanged(QString path);
    void on_action_File_Online_New_triggered();
    void on_action_File_Online_Open_triggered();
    void on_action_File_Online_Close_triggered();
    void on_action_File_Online_Get_updates_triggered();
    void on_action_File_Online_NewResource_triggered();
    void on_action_File_Online_ManageTeam_triggered();
    void on_action_File_Online_Publish_triggered();
    void on_action_File_Online_Save_triggered();
    void on_action_File_Online_Save_to_local_drive_triggered();
    void on_action_File_Online_Go_to_Online_triggered();
    void on_action_File_Online_Exit_triggered();

    // Shared Resources (Tools menu).
    void on_action_Share_Resources_triggered();
    void on_action_Shared_Resources_Synchronize_Resource_Pool_triggered();
    void on_action_Shared_Resources_Refresh_Resource_data_triggered();
    void on_action_Shared_Resources_Create_Master_Project_For_Resource_Pool_triggered();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // A new document window, maximised; confirm shows the command's status-bar message.
    void createNewDocument(bool confirm);
    void setupViewMenus();
    void setupUndoRedo();
    // Ends the cell edits of the active document window's sheets (before undo and redo).
    void finishCellEditing();
    void bindCommandIds();
    void setupWindowMenu();
    void setupRecentFiles();
    void loadRecentFiles();
    void updateRecentFileActions();
    void disableUnbuiltCommands();
    void setupStyles();
    void setupLanguagesMenu();
    void setupTrayIcon();
    void setupAutoSave();
    // Remembers the document's last auto-save copy, deleted when the program ends normally.
    void keepAutoSaveCopyOf(CMdiChild *child);
    // Deletes the auto-save copies this window's documents left; never those of other instances
    // or of an earlier run.
    void removeOwnAutoSaveCopies();
    // The open document window whose file matches path; suffixes removed on both sides when asked.
    CMdiChild *findDocumentWindow(const QString &path, bool withoutSuffix) const;
    // The document window treated as active becomes documentWindow; the view bindings are cleared.
    void clearActiveBindings(CMdiChild *documentWindow);
    // Runs the operation on the active document window; nothing without one.
    void withActiveDocumentWindow(void (CMdiChild::*operation)());
    // Removes the view-specific entries of the Tables, Insert and Format menus.
    void clearViewMenus();
    void setViewMenu(int kind, QMenu *menu);
    // The active document when the sharing plug-in is loaded, a document window is active and,
    // when asked, the document was saved; otherwise null after telling the user why.
    IDocument *sharedResourcesDocument(bool needsFilePath);

    // Active bindings; all null while no document window is active.
    QPointer<CMdiChild> m_currentDocumentWindow;
    IView *m_activeView = nullptr;
    ITableCellFormatSupport *m_cellFormatTarget = nullptr;
    IPrintable *m_printTarget = nullptr;
    ICmdUITarget *m_commandTarget = nullptr;
    IObjectsView *m_objectsView = nullptr;

    CMainWindowUi m_ui;                               // the form
    QUndoGroup m_undoGroup;                           // every document's undo stack
    CMenuSignalMapper m_commandMapper;                // actions <-> command ids
    QSignalMapper m_toolButtonMapper;                 // never filled
    QSignalMapper m_windowMapper;                     // Window-menu entries -> document windows
    std::unique_ptr<UpdateChecker> m_updateChecker;   // made at construction when the program asks
    std::unique_ptr<ExtResMenuHandler> m_resourceMenu;  // the Insert menu's New Resource From
    std::unique_ptr<CWindowFieldServices> m_fieldServices;  // field warnings in message boxes
    QStringList m_recentFiles;                        // most recent first, at most 5
    QPointer<QMenu> m_viewMenus[3];                   // view-contributed tables, insert, format menus
    QAction *m_tileAction = nullptr;
    QAction *m_cascadeAction = nullptr;
    QAction *m_splitAction = nullptr;
    QAction *m_documentsSeparator = nullptr;
    QAction *m_recentFileActions[5] = {};
    CMenuWidget *m_undoDropDown = nullptr;            // child
    CMenuWidget *m_redoDropDown = nullptr;            // child
    QActionGroup *m_styleGroup = nullptr;             // child
    QActionGroup *m_languageGroup = nullptr;          // child
    QMenu *m_trayMenu = nullptr;                      // child
    QSystemTrayIcon *m_trayIcon = nullptr;            // child; null where the desktop has no tray
    QTimer *m_autoSaveTimer = nullptr;                // child
    QTimer *m_autoSaveRetryTimer = nullptr;           // child; runs while a tick is put off
    CAutoSaveDlg *m_autoSaveDialog = nullptr;         // child
    QStringList m_autoSaveCopies;                     // last copies of closed documents
    QList<QPointer<CMdiChild>> m_autoSaveFailuresTold;  // windows whose failed copy the user was told of
    CFormatToolBar *m_formatToolBar = nullptr;        // child
    CMainWindowTools *m_tools = nullptr;              // child
    QPointer<CKvtProjectFileWatcher> m_projectFileWatcher;  // child; exists only in working mode 1
    bool m_askingToReopen = false;  // the question about a file changed outside is open
};
