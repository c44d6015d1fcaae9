// The main window's form, built by hand from two tables: the actions (MainWindowActions.h) and
// where each action, separator and sub-menu stands (below).

#include "app/mainwindow/MainWindowUi.h"

#include "app/mainwindow/MainWindowToolBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Where the form places its entries: container (the menu bar "mainMenu", a menu or a tool bar)
// and entry (an action, a sub-menu, or "-" for a separator), in display order.
struct Placement {
    const char *container;
    const char *entry;
};

const Placement placements[] = {
    {"mainMenu", "menuFile"},
    {"mainMenu", "menuFile_Online"},
    {"mainMenu", "menuFile_Offline"},
    {"mainMenu", "menuEdit"},
    {"mainMenu", "menuView"},
    {"mainMenu", "menuInsert"},
    {"mainMenu", "menuFormat"},
    {"mainMenu", "menuTools"},
    {"mainMenu", "menuProject"},
    {"mainMenu", "menuReports"},
    {"mainMenu", "menuWindow"},
    {"mainMenu", "menuHelp"},
    {"menuFile", "action_File_New"},
    {"menuFile", "action_File_Open"},
    {"menuFile", "action_File_Close"},
    {"menuFile", "action_File_CloseAll"},
    {"menuFile", "-"},
    {"menuFile", "action_File_Save"},
    {"menuFile", "action_File_SaveAs"},
    {"menuFile", "-"},
    {"menuFile", "action_File_PageSetup"},
    {"menuFile", "action_File_PrintPreview"},
    {"menuFile", "action_File_Print"},
    {"menuFile", "-"},
    {"menuFile", "menuRecent_Files"},
    {"menuFile", "-"},
    {"menuFile", "action_File_Exit"},
    {"menuFile_Online", "action_File_Online_New"},
    {"menuFile_Online", "action_File_Online_Open"},
    {"menuFile_Online", "action_File_Online_Close"},
    {"menuFile_Online", "-"},
    {"menuFile_Online", "action_File_Online_Get_updates"},
    {"menuFile_Online", "action_File_Online_NewResource"},
    {"menuFile_Online", "action_File_Online_ManageTeam"},
    {"menuFile_Online", "-"},
    {"menuFile_Online", "action_File_Online_Publish"},
    {"menuFile_Online", "action_File_Online_Save"},
    {"menuFile_Online", "action_File_Online_Save_to_local_drive"},
    {"menuFile_Online", "-"},
    {"menuFile_Online", "action_File_Online_Exit"},
    {"menuFile_Offline", "action_File_Online_New"},
    {"menuFile_Offline", "action_File_Online_Open"},
    {"menuFile_Offline", "action_File_Online_Close"},
    {"menuFile_Offline", "-"},
    {"menuFile_Offline", "action_File_Online_Go_to_Online"},
    {"menuFile_Offline", "action_File_Online_NewResource"},
    {"menuFile_Offline", "action_File_Online_ManageTeam"},
    {"menuFile_Offline", "-"},
    {"menuFile_Offline", "action_File_Online_Save"},
    {"menuFile_Offline", "action_File_Online_Save_to_local_drive"},
    {"menuFile_Offline", "-"},
    {"menuFile_Offline", "action_File_Online_Exit"},
    {"menuEdit", "action_Edit_Undo"},
    {"menuEdit", "action_Edit_Redo"},
    {"menuEdit", "-"},
    {"menuEdit", "action_Delete_Rows"},
    {"menuEdit", "-"},
    {"menuEdit", "action_Edit_Select_All"},
    {"menuEdit", "-"},
    {"menuEdit", "action_Edit_Cut"},
    {"menuEdit", "action_Edit_Copy"},
    {"menuEdit", "action_Edit_Paste"},
    {"menuEdit", "-"},
    {"menuEdit", "action_Edit_Link_Tasks"},
    {"menuEdit", "action_Edit_Unlink_Tasks"},
    {"menuEdit", "action_Edit_Split_Task"},
    {"menuEdit", "-"},
    {"menuEdit", "action_Edit_Find"},
    {"menuEdit", "action_Edit_Replace"},
    {"menuEdit", "action_Edit_Go_To"},
    {"menuView", "menuMore_Views"},
    {"menuView", "menuForms"},
    {"menuView", "menuOther_Views"},
    {"menuView", "menuViewTables"},
    {"menuView", "-"},
    {"menuView", "action_View_View_Bar"},
    {"menuView", "-"},
    {"menuView", "menuStyle_2"},
    {"menuView", "-"},
    {"menuView", "menuLanguages"},
    {"menuViewTables", "action_View_Tables_NoTablesAvailable"},
    {"menuViewTables", "-"},
    {"menuViewTables", "action_View_Tables_MoreTables"},
    {"menuStyle_2", "action_Window_Plastique_Style"},
    {"menuStyle_2", "action_Window_Cleanlooks_Style"},
    {"menuStyle_2", "action_Window_WindowsXP_Style"},
    {"menuStyle_2", "action_Window_Windows_Style"},
    {"menuStyle_2", "action_Windows_Vista_Style"},
    {"menuStyle_2", "action_Window_Gtk_Style"},
    {"menuStyle_2", "action_Window_Default_Style"},
    {"menuStyle_2", "action_Window_Mac_Style"},
    {"menuStyle_2", "action_Window_DotNetStandard_Style"},
    {"menuStyle_2", "action_Window_DotNetOffice_Style"},
    {"menuInsert", "action_Insert_Rows"},
    {"menuInsert", "action_Insert_Project"},
    {"menuFormat", "action_Format_Column_Views"},
    {"menuTools", "action_Tools_Spelling"},
    {"menuTools", "-"},
    {"menuTools", "action_Tools_ChangeWorkingTime"},
    {"menuTools", "action_Assign_Resources"},
    {"menuTools", "-"},
    {"menuTools", "menuCreate_BaseLine"},
    {"menuTools", "-"},
    {"menuTools", "action_Tools_Level_resources"},
    {"menuTools", "action_Tools_Leveling_exceptions"},
    {"menuTools", "menuResource_Sharing"},
    {"menuTools", "-"},
    {"menuTools", "actionPlug_in_Manager"},
    {"menuTools", "-"},
    {"menuTools", "action_Tools_Options"},
    {"menuCreate_BaseLine", "actionCreate_new_baseline"},
    {"menuCreate_BaseLine", "-"},
    {"menuCreate_BaseLine", "actionChange_baseline"},
    {"menuCreate_BaseLine", "actionRemove_baseline"},
    {"menuResource_Sharing", "action_Share_Resources"},
    {"menuResource_Sharing", "action_Shared_Resources_Synchronize_Resource_Pool"},
    {"menuResource_Sharing", "action_Shared_Resources_Refresh_Resource_data"},
    {"menuResource_Sharing", "action_Shared_Resources_Create_Master_Project_For_Resource_Pool"},
    {"menuProject", "menuFilter"},
    {"menuProject", "menuTask_Filters"},
    {"menuProject", "-"},
    {"menuProject", "menuResource_Groups"},
    {"menuProject", "menuTask_Groups"},
    {"menuProject", "-"},
    {"menuProject", "menuStructure"},
    {"menuProject", "-"},
    {"menuProject", "action_Task_Information"},
    {"menuProject", "action_show_Task_Notes"},
    {"menuProject", "-"},
    {"menuProject", "action_Custom_Fields"},
    {"menuFilter", "action_Show_All_Resources"},
    {"menuFilter", "action_Show_Overallocated_Resources"},
    {"menuFilter", "action_Show_Work_Resources"},
    {"menuFilter", "action_Show_Material_Resources"},
    {"menuFilter", "action_Show_Attached_Resources"},
    {"menuTask_Filters", "action_Show_All_Tasks"},
    {"menuTask_Filters", "action_Show_Task_Range"},
    {"menuTask_Filters", "action_Show_By_Resource"},
    {"menuTask_Filters", "action_Show_Completed_Tasks"},
    {"menuTask_Filters", "action_Show_Incomplete_Tasks"},
    {"menuTask_Filters", "action_Show_Critical_Tasks"},
    {"menuTask_Filters", "action_Show_Parent_Tasks"},
    {"menuTask_Filters", "action_Show_Milestones_Tasks"},
    {"menuTask_Filters", "action_Show_Date_Range_Tasks"},
    {"menuTask_Filters", "action_Show_Atached_Tasks"},
    {"menuResource_Groups", "action_Group_Resource_None"},
    {"menuResource_Groups", "action_Group_Resource_Type"},
    {"menuResource_Groups", "action_Group_Resource_Group"},
    {"menuResource_Groups", "action_Group_Resource_StdRate"},
    {"menuResource_Groups", "action_Group_Resource_OvtRate"},
    {"menuResource_Groups", "action_Group_Resource_CostPerUse"},
    {"menuResource_Groups", "action_Group_Resource_Calendars"},
    {"menuTask_Groups", "action_Group_Complete_Incomplete"},
    {"menuTask_Groups", "action_Group_Critical"},
    {"menuTask_Groups", "action_Group_Duration"},
    {"menuTask_Groups", "action_Group_Milestones"},
    {"menuTask_Groups", "action_Group_All"},
    {"menuTask_Groups", "action_Group_Priority"},
    {"menuStructure", "action_Outlining_Indent"},
    {"menuStructure", "action_Outlining_Outdent"},
    {"menuStructure", "-"},
    {"menuStructure", "action_Expand_Task"},
    {"menuStructure", "action_Collaps_Task"},
    {"menuStructure", "action_HideAssignments"},
    {"menuStructure", "-"},
    {"menuStructure", "menu_Show"},
    {"menuStructure", "-"},
    {"menuStructure", "action_ShowHide_Outline_Symbols"},
    {"menu_Show", "action_Show_AllSubtasks"},
    {"menu_Show", "-"},
    {"menu_Show", "action_Show_Outline_Level_1"},
    {"menu_Show", "action_Show_Outline_Level_2"},
    {"menu_Show", "action_Show_Outline_Level_3"},
    {"menu_Show", "action_Show_Outline_Level_4"},
    {"menu_Show", "action_Show_Outline_Level_5"},
    {"menu_Show", "action_Show_Outline_Level_6"},
    {"menu_Show", "action_Show_Outline_Level_7"},
    {"menu_Show", "action_Show_Outline_Level_8"},
    {"menu_Show", "action_Show_Outline_Level_9"},
    {"menuReports", "action_Reports"},
    {"menuReports", "-"},
    {"menuReports", "action_XSR_Reports"},
    {"menuHelp", "action_Help_Help"},
    {"menuHelp", "action_Help_Interactive_Help"},
    {"menuHelp", "-"},
    {"menuHelp", "action_Help_Check_for_updates"},
    {"menuHelp", "action_Help_Proxy_Settings"},
    {"menuHelp", "-"},
    {"menuHelp", "action_Help_About"},
    {"mainToolBar", "action_File_New"},
    {"mainToolBar", "action_File_Open"},
    {"mainToolBar", "-"},
    {"mainToolBar", "action_File_Save"},
    {"mainToolBar", "action_File_SaveAs"},
    {"mainToolBar", "-"},
    {"mainToolBar", "action_File_Print"},
    {"mainToolBar", "action_File_PrintPreview"},
    {"mainToolBar", "-"},
    {"mainToolBar", "action_Edit_Cut"},
    {"mainToolBar", "action_Edit_Copy"},
    {"mainToolBar", "action_Edit_Paste"},
    {"mainToolBar", "-"},
    {"mainToolBar", "action_Edit_Undo"},
    {"mainToolBar", "action_Edit_Redo"},
    {"mainToolBar", "-"},
    {"mainToolBar", "action_Edit_Link_Tasks"},
    {"mainToolBar", "action_Edit_Unlink_Tasks"},
    {"mainToolBar", "action_Edit_Split_Task"},
    {"mainToolBar", "-"},
    {"mainToolBar", "action_Outlining_Outdent"},
    {"mainToolBar", "action_Outlining_Indent"},
    {"mainToolBar", "-"},
    {"mainToolBar", "action_Task_Information"},
    {"mainToolBar", "action_show_Task_Notes"},
    {"mainToolBar", "action_Assign_Resources"},
    {"formatToolBar", "action_Expand_Task"},
    {"formatToolBar", "action_Collaps_Task"},
    {"formatToolBar", "action_Scroll_To_Task"},
    {"formatToolBar", "-"},
    {"formatToolBar", "action_Zoom_In"},
    {"formatToolBar", "action_Zoom_Out"},
    {"formatToolBar", "-"},
    {"formatToolBar", "action_Format_Bold_Font"},
    {"formatToolBar", "action_Format_ItalicFont"},
    {"formatToolBar", "action_Format_Underline_Font"},
    {"formatToolBar", "action_Format_Strikeout_Font"},
    {"formatToolBar", "-"},
    {"formatToolBar", "action_Format_Align_Left"},
    {"formatToolBar", "action_Format_Align_Center"},
    {"formatToolBar", "action_Format_Align_Right"},
    {"formatToolBar", "-"},
    {"customFormsToolBar", "action_Cost_Form"},
    {"customFormsToolBar", "action_Enter_Form"},
    {"customFormsToolBar", "action_Work_Form"},
    {"customFormsToolBar", "action_Tracking_Form"},
    {"customFormsToolBar", "action_Link_Form"},
    {"TrackingToolBar", "action_Statistic"},
    {"TrackingToolBar", "action_current_date_percent"},
    {"TrackingToolBar", "action_0_percent"},
    {"TrackingToolBar", "action_25_percent"},
    {"TrackingToolBar", "action_50_percent"},
    {"TrackingToolBar", "action_75_percent"},
    {"TrackingToolBar", "action_100_percent"},
};

struct MenuSpec {
    const char *name;
    const char *title;
    const char *comment;
    QMenu *CMainWindowUi::*field;
};

const MenuSpec menuSpecs[] = {
#define KVT_MENU_SPEC(name, title, comment) {#name, title, comment, &CMainWindowUi::name},
    KVT_MAIN_WINDOW_MENUS(KVT_MENU_SPEC)
#undef KVT_MENU_SPEC
};

struct ToolBarSpec {
    const char *name;
    const char *title;
    QToolBar *CMainWindowUi::*field;
};

const ToolBarSpec toolBarSpecs[] = {
#define KVT_TOOLBAR_SPEC(name, title) {#name, title, &CMainWindowUi::name},
    KVT_MAIN_WINDOW_TOOLBARS(KVT_TOOLBAR_SPEC)
#undef KVT_TOOLBAR_SPEC
};

using ActionField = QAction *CMainWindowUi::*;
const ActionField actionFields[] = {
#define KVT_ACTION_FIELD(name, ...) &CMainWindowUi::name,
    KVT_MAIN_WINDOW_ACTIONS(KVT_ACTION_FIELD)
#undef KVT_ACTION_FIELD
};

QString translated(const char *text, const char *comment = nullptr) {
    return QCoreApplication::translate("CMainWindowClass", text, comment);
}

}  // namespace

const QList<ActionSpec> &CMainWindowUi::actionSpecs() {
    static const QList<ActionSpec> specs{
#define KVT_ACTION_SPEC(name, text, shortcut, icon, flags, toolTip, iconText) \
    {#name, text, shortcut, icon, flags, toolTip, iconText},
        KVT_MAIN_WINDOW_ACTIONS(KVT_ACTION_SPEC)
#undef KVT_ACTION_SPEC
    };
    return specs;
}

QList<QAction *> CMainWindowUi::allActions() const {
    QList<QAction *> actions;
    for (ActionField field : actionFields)
        actions.append(this->*field);
    return actions;
}

QAction *CMainWindowUi::action(const QString &objectName) const {
    const QList<ActionSpec> &specs = actionSpecs();
    for (qsizetype i = 0; i < specs.size(); ++i)
        if (objectName == QLatin1String(specs[i].name))
            return this->*actionFields[i];
    return nullptr;
}

QMenu *CMainWindowUi::menu(const QString &objectName) const {
    for (const MenuSpec &spec : menuSpecs)
        if (objectName == QLatin1String(spec.name))
            return this->*spec.field;
    return nullptr;
}

void CMainWindowUi::setupUi(QMainWindow *window) {
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("CMainWindowClass"));
    window->resize(966, 763);
    window->setWindowIcon(QIcon(QStringLiteral(":/GUI/Icons/WindowIcon16.PNG")));

    // Actions.
    const QList<ActionSpec> &specs = actionSpecs();
    for (qsizetype i = 0; i < specs.size(); ++i) {
        const ActionSpec &spec = specs[i];
        auto *action = new QAction(window);
        action->setObjectName(QLatin1String(spec.name));
        if (spec.icon) {
            QIcon icon;
            icon.addFile(QStringLiteral(":/GUI/Icons/") + QLatin1String(spec.icon), QSize(), QIcon::Normal, QIcon::Off);
            action->setIcon(icon);
        }
        if (spec.flags & ActionSpec::Checkable)
            action->setCheckable(true);
        if (spec.flags & ActionSpec::Checked)
            action->setChecked(true);
        if (spec.flags & ActionSpec::Hidden)
            action->setVisible(false);
        if (spec.flags & ActionSpec::Disabled)
            action->setEnabled(false);
        if (spec.flags & ActionSpec::AppShortcut)
            action->setShortcutContext(Qt::ApplicationShortcut);
        if (spec.flags & ActionSpec::NoAutoRepeat)
            action->setAutoRepeat(false);
        if (spec.flags & ActionSpec::NoMenuRole)
            action->setMenuRole(QAction::NoRole);
        this->*actionFields[i] = action;
    }

    // Central area: the view tool box beside the MDI area.
    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    hboxLayout = new QHBoxLayout(centralwidget);
    hboxLayout->setSpacing(1);
    hboxLayout->setContentsMargins(2, 2, 2, 2);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    toolBox = new CMainWindowToolBox(centralwidget);
    toolBox->setObjectName(QStringLiteral("toolBox"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(toolBox->sizePolicy().hasHeightForWidth());
    toolBox->setSizePolicy(policy);
    toolBox->setMinimumSize(QSize(100, 0));
    toolBox->setStyleSheet(QStringLiteral(" QToolBox::tab:selected { /* italicize selected tabs */\n     font: bold;    \n } "));
    toolBox->setFrameShape(QFrame::StyledPanel);
    toolBox->setFrameShadow(QFrame::Sunken);
    hboxLayout->addWidget(toolBox);
    mdiArea = new QMdiArea(centralwidget);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    hboxLayout->addWidget(mdiArea);
    window->setCentralWidget(centralwidget);

    // Menu bar and menus: each menu a child of the menu bar or of the menu that holds it.
    mainMenu = new QMenuBar(window);
    mainMenu->setObjectName(QStringLiteral("mainMenu"));
    QHash<QString, QWidget *> containers;
    containers.insert(QStringLiteral("mainMenu"), mainMenu);
    QHash<QString, QString> parentOf;
    for (const Placement &placement : placements)
        if (qstrncmp(placement.entry, "menu", 4) == 0)
            parentOf.insert(QLatin1String(placement.entry), QLatin1String(placement.container));
    for (const MenuSpec &spec : menuSpecs) {
        // Parents stand before their sub-menus in the menu table.
        QWidget *parent = containers.value(parentOf.value(QLatin1String(spec.name)), mainMenu);
        auto *menu = new QMenu(parent);
        menu->setObjectName(QLatin1String(spec.name));
        this->*spec.field = menu;
        containers.insert(QLatin1String(spec.name), menu);
    }
    menuFilter->setTearOffEnabled(true);
    menuTask_Filters->setTearOffEnabled(true);
    window->setMenuBar(mainMenu);
    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);

    // Tool bars, the last two in a second row.
    for (const ToolBarSpec &spec : toolBarSpecs) {
        auto *toolBar = new QToolBar(window);
        toolBar->setObjectName(QLatin1String(spec.name));
        this->*spec.field = toolBar;
        containers.insert(QLatin1String(spec.name), toolBar);
        if (toolBar == customFormsToolBar)
            window->addToolBarBreak(Qt::TopToolBarArea);
        window->addToolBar(Qt::TopToolBarArea, toolBar);
    }
    mainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // Entries.
    for (const Placement &placement : placements) {
        QWidget *container = containers.value(QLatin1String(placement.container));
        const QString entry = QLatin1String(placement.entry);
        if (entry == QLatin1String("-")) {
            if (auto *menu = qobject_cast<QMenu *>(container))
                menu->addSeparator();
            else if (auto *toolBar = qobject_cast<QToolBar *>(container))
                toolBar->addSeparator();
        } else if (QMenu *sub = this->menu(entry)) {
            container->addAction(sub->menuAction());
        } else if (QAction *action = this->action(entry)) {
            container->addAction(action);
        }
    }

    retranslateUi(window);
    QObject::connect(action_View_View_Bar, &QAction::toggled, toolBox, &QWidget::setVisible);
    toolBox->setCurrentIndex(-1);
    toolBox->layout()->setSpacing(0);
    QMetaObject::connectSlotsByName(window);
}

void CMainWindowUi::retranslateUi(QMainWindow *window) {
    window->setWindowTitle(translated("Kavetra"));
    const QList<ActionSpec> &specs = actionSpecs();
    for (qsizetype i = 0; i < specs.size(); ++i) {
        const ActionSpec &spec = specs[i];
        QAction *action = this->*actionFields[i];
        action->setText(translated(spec.text));
        if (spec.shortcut)
            action->setShortcut(QKeySequence(translated(spec.shortcut)));
        if (spec.toolTip)
            action->setToolTip(translated(spec.toolTip));
        if (spec.iconText)
            action->setIconText(translated(spec.iconText));
    }
    // Redo answers its own key, the desktop's redo keys and Ctrl+Y.
    QList<QKeySequence> redoKeys{action_Edit_Redo->shortcut()};
    QList<QKeySequence> desktopKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    desktopKeys << QKeySequence(Qt::CTRL | Qt::Key_Y);
    for (const QKeySequence &key : desktopKeys)
        if (!key.isEmpty() && !redoKeys.contains(key))
            redoKeys << key;
    action_Edit_Redo->setShortcuts(redoKeys);
    for (const MenuSpec &spec : menuSpecs)
        (this->*spec.field)->setTitle(translated(spec.title, spec.comment));
    for (const ToolBarSpec &spec : toolBarSpecs)
        (this->*spec.field)->setWindowTitle(translated(spec.title));
}
