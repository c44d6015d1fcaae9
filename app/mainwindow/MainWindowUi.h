#pragma once
// CMainWindowUi: the main window's form. One pointer per action, menu, tool bar and widget, each
// field named after its object's object name; the objects are Qt children of the window or of
// their containers, so the record owns nothing. setupUi builds everything from the action table
// (MainWindowActions.h) and the placement table (MainWindowUi.cpp).

#include "app/mainwindow/MainWindowActions.h"

#include <QList>
#include <QString>

class CMainWindowToolBox;
class QAction;
class QHBoxLayout;
class QMainWindow;
class QMdiArea;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWidget;

// One row of the action table.
struct ActionSpec {
    enum Flag {
        Checkable = 1,
        Checked = 2,
        Hidden = 4,
        Disabled = 8,
        AppShortcut = 16,   // the shortcut works in every window of the application
        NoAutoRepeat = 32,
        NoMenuRole = 64,
    };
    const char *name;      // object name
    const char *text;      // source text
    const char *shortcut;  // source text of the key sequence; null for none
    const char *icon;      // file under ":/GUI/Icons/"; null for none
    int flags;             // Flag bits
    const char *toolTip;   // null: Qt's default (the text)
    const char *iconText;  // null: Qt's default (the text)
};

// The menus: object name, title, translation disambiguation (null for none).
#define KVT_MAIN_WINDOW_MENUS(X) \
    X(menuFile, "File", "Work Localy") \
    X(menuRecent_Files, "Recent Files", nullptr) \
    X(menuFile_Online, "File", "Work Online mode") \
    X(menuFile_Offline, "File", "Work localy") \
    X(menuEdit, "Edit", nullptr) \
    X(menuView, "View", nullptr) \
    X(menuMore_Views, "More Views...", nullptr) \
    X(menuForms, "Forms...", nullptr) \
    X(menuOther_Views, "Other Views...", nullptr) \
    X(menuViewTables, "Tables: %1", nullptr) \
    X(menuStyle_2, "Style", nullptr) \
    X(menuLanguages, "Languages", nullptr) \
    X(menuInsert, "Insert", nullptr) \
    X(menuFormat, "Format", nullptr) \
    X(menuTools, "Tools", nullptr) \
    X(menuCreate_BaseLine, "Baselines", nullptr) \
    X(menuResource_Sharing, "Resource Sharing", nullptr) \
    X(menuProject, "Project", nullptr) \
    X(menuFilter, "Resource Filters", nullptr) \
    X(menuTask_Filters, "Task Filters", nullptr) \
    X(menuResource_Groups, "Resource Groups", nullptr) \
    X(menuTask_Groups, "Task Groups", nullptr) \
    X(menuStructure, "Structure", nullptr) \
    X(menu_Show, "&Show", nullptr) \
    X(menuReports, "Reports", nullptr) \
    X(menuWindow, "Window", nullptr) \
    X(menuHelp, "Help", nullptr)

// The tool bars: object name and title, in the order they enter the top area.
#define KVT_MAIN_WINDOW_TOOLBARS(X) \
    X(mainToolBar, "Standard") \
    X(formatToolBar, "Formatting") \
    X(customFormsToolBar, "Customizable Forms") \
    X(TrackingToolBar, "Traking")

class CMainWindowUi {
public:
#define KVT_UI_ACTION_FIELD(name, ...) QAction *name = nullptr;
    KVT_MAIN_WINDOW_ACTIONS(KVT_UI_ACTION_FIELD)
#undef KVT_UI_ACTION_FIELD
#define KVT_UI_MENU_FIELD(name, ...) QMenu *name = nullptr;
    KVT_MAIN_WINDOW_MENUS(KVT_UI_MENU_FIELD)
#undef KVT_UI_MENU_FIELD
#define KVT_UI_TOOLBAR_FIELD(name, ...) QToolBar *name = nullptr;
    KVT_MAIN_WINDOW_TOOLBARS(KVT_UI_TOOLBAR_FIELD)
#undef KVT_UI_TOOLBAR_FIELD
    QWidget *centralwidget = nullptr;
    QHBoxLayout *hboxLayout = nullptr;
    CMainWindowToolBox *toolBox = nullptr;
    QMdiArea *mdiArea = nullptr;
    QMenuBar *mainMenu = nullptr;
    QStatusBar *statusbar = nullptr;

    // Builds the whole form on the window and binds its by-name slots.
    void setupUi(QMainWindow *window);
    // Sets every text of the form from the translation catalogue.
    void retranslateUi(QMainWindow *window);

    // The action table, in creation order.
    static const QList<ActionSpec> &actionSpecs();
    // Every action of the form, in creation order.
    QList<QAction *> allActions() const;
    // The action with that object name, or null.
    QAction *action(const QString &objectName) const;
    // The menu with that object name, or null.
    QMenu *menu(const QString &objectName) const;
};
