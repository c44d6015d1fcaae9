#include "app/mainwindow/MainWindowTools.h"

#include "app/mainwindow/ActionState.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowToolBox.h"
#include "app/mainwindow/ToolsDialogs.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IObjectsDisplay.h"
#include "model/IProject.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/GlobalConfig.h"
#include "storage/IConfig.h"
#include "ui/ExceptionReport.h"
#include "update/UpdateChecker.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/framework/document/SplitSwitchCmd.h"
#include "widgets/HunSpellChecker.h"
#include "widgets/KVTMenu.h"
#include "widgets/SpellingCheck.h"
#include "widgets/ToolButtonEx.h"

#include <QDialog>
#include <QStatusBar>
#include <QUndoStack>

namespace {

const QString kToolsLevelingExceptionKey = QStringLiteral("@leveling_exception");
const QString kToolsSpellCheckerPathKey = QStringLiteral("@spell_checker_path");

// Puts a setting back to the value it had when the guard was made, also when the work between
// throws.
class ToolsSettingRestorer {
public:
    ToolsSettingRestorer(IConfig *config, const QString &name, const QVariant &fallback)
        : m_config(config), m_name(name), m_previous(config->GetProperty(name, fallback)) {}
    ~ToolsSettingRestorer() {
        if (m_kept)
            return;
        try {
            m_config->SetProperty(m_name, m_previous);
        } catch (...) {
            reportException(std::current_exception());
        }
    }
    ToolsSettingRestorer(const ToolsSettingRestorer &) = delete;
    // Keeps the value written since (an accepted dialog's choice).
    void keep() { m_kept = true; }
    ToolsSettingRestorer &operator=(const ToolsSettingRestorer &) = delete;

private:
    IConfig *m_config;
    QString m_name;
    QVariant m_previous;
    bool m_kept = false;
};

}  // namespace

CMainWindowTools::CMainWindowTools(CMainWindow *window) : QObject(window), m_window(window) {
    CMainWindowUi &ui = window->ui();
    connect(ui.action_Tools_Options, &QAction::triggered, this, &CMainWindowTools::on_action_Tools_Options_triggered);
    connect(ui.action_Tools_ChangeWorkingTime, &QAction::triggered, this,
            &CMainWindowTools::on_action_Tools_ChangeWorkingTime_triggered);
    connect(ui.action_Tools_Level_resources, &QAction::triggered, this,
            &CMainWindowTools::on_action_Tools_Level_resources_triggered);
    connect(ui.action_Tools_Leveling_exceptions, &QAction::triggered, this,
            &CMainWindowTools::on_action_Tools_Leveling_exceptions_triggered);
    connect(ui.action_Assign_Resources, &QAction::triggered, this,
            &CMainWindowTools::on_action_Assign_Resources_triggered);
    connect(ui.actionCreate_new_baseline, &QAction::triggered, this, &CMainWindowTools::OnCreateBaseLine);
    connect(ui.actionChange_baseline, &QAction::triggered, this, &CMainWindowTools::OnChangeBaseLine);
    connect(ui.actionRemove_baseline, &QAction::triggered, this, &CMainWindowTools::OnDeleteBaseLine);
    connect(ui.action_Tools_Spelling, &QAction::triggered, this, &CMainWindowTools::on_action_Tools_Spelling_triggered);
    connect(ui.action_Reports, &QAction::triggered, this, &CMainWindowTools::on_action_Reports_triggered);
    connect(ui.action_Help_Check_for_updates, &QAction::triggered, this,
            &CMainWindowTools::on_action_Help_Check_for_updates_triggered);
    connect(ui.action_Help_Proxy_Settings, &QAction::triggered, this,
            &CMainWindowTools::on_action_Help_Proxy_Settings_triggered);
    connect(ui.action_KVT_ViewMenu, &QAction::triggered, this, &CMainWindowTools::on_action_KVT_ViewMenu_triggered);
    connect(ui.action_KVT_EditMenu, &QAction::triggered, this, &CMainWindowTools::on_action_KVT_EditMenu_triggered);
    connect(ui.action_KVT_FormatMenu, &QAction::triggered, this,
            &CMainWindowTools::on_action_KVT_FormatMenu_triggered);
    if (QAction *split = window->splitAction())
        connect(split, &QAction::triggered, this, &CMainWindowTools::onToggleActiveWindowSplit);
    runReportingExceptions([this] {
        ConnectGlobalConfigProperties(this, SLOT(onSpellCheckerSettingChanged(QVariant, QString)))
            ->AddProperty(kToolsSpellCheckerPathKey);
    });
}

CMainWindowTools::~CMainWindowTools() = default;

void CMainWindowTools::releaseAvailableCommands() {
    const CToolsDialogs &dialogs = CToolsDialogs::instance();
    CMainWindowUi &ui = m_window->ui();
    const std::pair<QAction *, bool> available[] = {
        {ui.action_Tools_Options, bool(dialogs.options)},
        {ui.action_Tools_ChangeWorkingTime, bool(dialogs.changeWorkingTime)},
        {ui.action_Tools_Level_resources, bool(dialogs.leveling)},
        {ui.action_Tools_Leveling_exceptions, bool(dialogs.levelingExceptions)},
        {ui.action_Assign_Resources, bool(dialogs.assignResources)},
        {ui.actionCreate_new_baseline, bool(dialogs.createBaseline)},
        {ui.actionChange_baseline, bool(dialogs.chooseBaseline)},
        {ui.actionRemove_baseline, bool(dialogs.chooseBaseline)},
        {ui.action_Reports, bool(dialogs.reports)},
        {ui.action_Help_Check_for_updates, m_window->updateChecker() || dialogs.checkForUpdates},
        {ui.action_Help_Proxy_Settings, m_window->updateChecker() || dialogs.proxySettings},
        {ui.action_Tools_Spelling, true},
        {ui.action_KVT_ViewMenu, true},
        {ui.action_KVT_EditMenu, true},
        {ui.action_KVT_FormatMenu, true},
    };
    for (const auto &[action, built] : available) {
        if (!action)
            continue;
        if (built)
            markBuilt(action);
        else
            markUnbuilt(action);
    }
    // Commands that need no document start enabled; the others wait for a document window.
    for (QAction *action : {ui.action_Tools_Options, ui.action_Help_Check_for_updates,
                            ui.action_Help_Proxy_Settings, ui.action_KVT_ViewMenu,
                            ui.action_KVT_EditMenu, ui.action_KVT_FormatMenu})
        enable(action, true);
}

IDocument *CMainWindowTools::currentDocument() const {
    CMdiChild *child = m_window->currentDocumentWindow();
    return child ? child->document() : nullptr;
}

// --- options, working time, levelling ------------------------------------------------------------------

void CMainWindowTools::on_action_Tools_Options_triggered() {
    runReportingExceptions([this] {
        const auto &options = CToolsDialogs::instance().options;
        if (!options || !options(m_window, currentDocument()))
            return;
        QStatusBar *bar = m_window->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
        if (!bar)
            return;
        const bool shown = CGlobalConfig::instance().GetProperty(QStringLiteral("@show_status_bar"), true).toBool();
        if (shown != bar->isVisibleTo(m_window)) {
            bar->setVisible(shown);
            m_window->updateGeometry();
        }
    });
}

void CMainWindowTools::on_action_Tools_ChangeWorkingTime_triggered() {
    runReportingExceptions([this] {
        const auto &dialog = CToolsDialogs::instance().changeWorkingTime;
        if (IDocument *document = currentDocument(); document && dialog)
            dialog(m_window, document);
    });
}

void CMainWindowTools::on_action_Tools_Level_resources_triggered() {
    runReportingExceptions([this] {
        IDocument *document = currentDocument();
        if (IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr)
            engine->runManualLeveling();
    });
}

void CMainWindowTools::on_action_Tools_Leveling_exceptions_triggered() {
    runReportingExceptions([this] {
        IDocument *document = currentDocument();
        if (!document)
            return;
        const IDocument::LevelingExceptionsCallback handler = document->GetLevelingExceptionsCallback();
        IConfig *config = document->GetConfig();
        IProject *project = document->GetProject();
        if (!handler || !config || !project)
            return;
        // The handler runs the dialog for the value 1. An accepted dialog stored the user's
        // "Next time" choice; after Cancel (or a failure) the previous value comes back.
        ToolsSettingRestorer restore(config, kToolsLevelingExceptionKey, 2);
        config->SetProperty(kToolsLevelingExceptionKey, 1);
        if (handler(project->GetObjectsMap(), config))
            restore.keep();
    });
}

// --- Assign Resources ----------------------------------------------------------------------------------

void CMainWindowTools::on_action_Assign_Resources_triggered() {
    runReportingExceptions([this] {
        CMdiChild *child = m_window->currentDocumentWindow();
        if (!child)
            return;
        if (!m_window->ui().action_Assign_Resources->isChecked()) {
            closeAssignResourcesDialog();
            return;
        }
        IObjectsView *view = child->activeObjectsView();
        if (!view || view->getObjectsType() != 0)
            return;
        if (!m_assignDialog) {
            const auto &create = CToolsDialogs::instance().assignResources;
            if (!create)
                return;
            m_assignDialog.reset(create(m_window));
            if (!m_assignDialog || !m_assignDialog->dialog()) {
                m_assignDialog.reset();
                return;
            }
            connect(m_assignDialog->dialog(), &QDialog::finished, this, &CMainWindowTools::OnAssignDialogClosed);
            m_assignDialog->setDocument(child->document(), view);
        }
        m_assignDialog->dialog()->show();
    });
}

void CMainWindowTools::OnAssignDialogClosed() {
    runReportingExceptions([this] {
        m_window->ui().action_Assign_Resources->setChecked(false);
        if (!m_assignDialog)
            return;
        // The dialog stops listening to its project at once and goes once its own signal is over.
        m_assignDialog->detachProject();
        IAssignResourcesDialog *closed = m_assignDialog.release();
        QMetaObject::invokeMethod(this, [closed] { delete closed; }, Qt::QueuedConnection);
    });
}

void CMainWindowTools::followActiveView() {
    if (!m_assignDialog)
        return;
    CMdiChild *child = m_window->currentDocumentWindow();
    m_assignDialog->setDocument(child ? child->document() : nullptr, m_window->objectsView());
}

void CMainWindowTools::closeAssignResourcesDialog() {
    if (!m_assignDialog)
        return;
    std::unique_ptr<IAssignResourcesDialog> dialog = std::move(m_assignDialog);
    if (QDialog *widget = dialog->dialog())
        disconnect(widget, &QDialog::finished, this, &CMainWindowTools::OnAssignDialogClosed);
    dialog->detachProject();
}

// --- baselines -------------------------------------------------------------------------------------------

void CMainWindowTools::OnCreateBaseLine() {
    runReportingExceptions([this] {
        CMdiChild *child = m_window->currentDocumentWindow();
        IDocument *document = child ? child->document() : nullptr;
        const auto &dialog = CToolsDialogs::instance().createBaseline;
        if (!document || !dialog)
            return;
        QString name;
        QString comments;
        if (!dialog(m_window, &name, &comments))
            return;
        if (IProject *project = document->GetProject()) {
            project->CreateBaseLine(name, comments);
            child->markChangedBesideUndo();
        }
    });
}

void CMainWindowTools::chooseBaseline(const QString &title, void (*apply)(IDocument *, int)) {
    runReportingExceptions([&] {
        CMdiChild *child = m_window->currentDocumentWindow();
        IDocument *document = child ? child->document() : nullptr;
        const auto &dialog = CToolsDialogs::instance().chooseBaseline;
        IProject *project = document ? document->GetProject() : nullptr;
        if (!project || !dialog)
            return;
        const int index = dialog(m_window, project, title);
        if (index == -1)
            return;
        apply(document, index);
        child->markChangedBesideUndo();
    });
}

void CMainWindowTools::OnChangeBaseLine() {
    chooseBaseline(QString(), [](IDocument *document, int index) { document->GetProject()->SetCurrentBaseLine(index); });
}

void CMainWindowTools::OnDeleteBaseLine() {
    chooseBaseline(QStringLiteral("Remove baseline"),
                   [](IDocument *document, int index) { document->GetProject()->DeleteBaseLine(index); });
}

// --- spelling ---------------------------------------------------------------------------------------------

void CMainWindowTools::on_action_Tools_Spelling_triggered() {
    runReportingExceptions([this] {
        CMdiChild *child = m_window->activeDocumentWindow();
        if (IDocument *document = child ? child->document() : nullptr)
            checkDocumentSpelling(document, m_window);
    });
}

void CMainWindowTools::onSpellCheckerSettingChanged(const QVariant &value, const QString &name) {
    if (name == kToolsSpellCheckerPathKey)
        onSpellCheckerFileWasChanged(value);
}

void CMainWindowTools::onSpellCheckerFileWasChanged(const QVariant &value) {
    runReportingExceptions([&] {
        CHunSpellChecker &checker = CHunSpellChecker::instance();
        const QString path = value.toString();
        if (path == checker.dictionaryPath())
            return;
        QString error;
        const bool loaded = checker.initialize(path, &error);
        if (loaded)
            m_window->showStatusMessage(tr("A new spell checker dictionary loaded successfully"), 3000);
        else if (!error.isEmpty())
            m_window->showStatusMessage(error, 3000);
        enable(m_window->ui().action_Tools_Spelling, loaded);
    });
}

// --- split, reports, updates -----------------------------------------------------------------------------

void CMainWindowTools::onToggleActiveWindowSplit() {
    runReportingExceptions([this] {
        CMdiChild *child = m_window->currentDocumentWindow();
        IDocument *document = child ? child->document() : nullptr;
        QUndoStack *stack = document ? document->GetUndoStack() : nullptr;
        if (!stack) {
            // Nothing to split: the action keeps the window's state.
            if (QAction *split = m_window->splitAction())
                split->setChecked(child && child->isSplit());
            return;
        }
        stack->push(new CSplitSwitchCmd(child, m_window->splitAction()));
    });
}

void CMainWindowTools::on_action_Reports_triggered() {
    runReportingExceptions([this] {
        if (CMdiChild *child = m_window->currentDocumentWindow())
            child->showReports();
    });
}

void CMainWindowTools::on_action_Help_Check_for_updates_triggered() {
    runReportingExceptions([this] {
        if (UpdateChecker *checker = m_window->updateChecker())
            checker->checkNow(QString());
        else if (const auto &check = CToolsDialogs::instance().checkForUpdates)
            check();
    });
}

void CMainWindowTools::on_action_Help_Proxy_Settings_triggered() {
    runReportingExceptions([this] {
        if (UpdateChecker *checker = m_window->updateChecker())
            checker->showProxySettings();
        else if (const auto &show = CToolsDialogs::instance().proxySettings)
            show();
    });
}

// --- pop-up command panels --------------------------------------------------------------------------------

QWidget *CMainWindowTools::panelParent() const {
    CMdiChild *child = m_window->currentDocumentWindow();
    if (child && !child->isMinimized())
        return child;
    return m_window;
}

void CMainWindowTools::on_action_KVT_ViewMenu_triggered() {
    runReportingExceptions([this] {
        CMdiChild *child = m_window->currentDocumentWindow();
        if (!child || child->isMinimized())
            return;
        const QList<QToolButtonEx *> buttons = m_window->ui().toolBox->findChildren<QToolButtonEx *>();
        if (buttons.isEmpty())
            return;
        IDocument *document = child->document();
        const bool pool = document && document->IsResourcePool();
        const CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
        CKVTMenuActionList items;
        for (QToolButtonEx *button : buttons) {
            if (pool && !dispatcher.isResourcePoolView(button->viewId()))
                continue;
            const int number = int(items.size());
            items.append(CKVTMenuActionPtr(new CKVTPushButton(button, number % 3, number / 3)));
        }
        if (!items.isEmpty())
            CKVTMenu::createInstance(child, items);
    });
}

void CMainWindowTools::on_action_KVT_EditMenu_triggered() {
    runReportingExceptions([this] {
        const CMainWindowUi &ui = m_window->ui();
        QAction *const grid[3][3] = {
            {ui.action_File_New, ui.action_File_Open, ui.action_File_Import},
            {ui.action_File_SaveAs, ui.action_Edit_Paste, ui.action_Edit_Copy},
            {ui.action_File_Print, ui.action_File_Close, ui.action_File_Exit},
        };
        CKVTMenuActionList items;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                items.append(CKVTMenuActionPtr(new CKVTAction(grid[row][column], column, row)));
        CKVTMenu::createInstance(panelParent(), items);
    });
}

void CMainWindowTools::on_action_KVT_FormatMenu_triggered() {
    runReportingExceptions([this] {
        const CMainWindowUi &ui = m_window->ui();
        QAction *const row[] = {ui.action_Outlining_Outdent, ui.action_Outlining_Indent, ui.action_Expand_Task,
                                ui.action_Collaps_Task, ui.action_Scroll_To_Task};
        CKVTMenuActionList items;
        for (int column = 0; column < 5; ++column)
            items.append(CKVTMenuActionPtr(new CKVTAction(row[column], column, 0)));
        CKVTMenu::createInstance(panelParent(), items);
    });
}
