#pragma once
// plugin::GuiEngineImpl: the GUI engine of one plug-in over the main window. It makes at most one
// menu and one toolbar and any number of actions, and owns them all; deleting it removes
// everything the plug-in added, the separators around an inserted sub-menu included.
//
// Dispatch: a QAction placed on the toolbar reports every trigger through the toolbar, also one
// from a menu, so the toolbar fires those and the menu connection fires only the others; each
// trigger reaches the delegate once.

#include <QMainWindow>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

#include "pluginhost/IGuiEngine.h"
#include "pluginhost/IPluginEngine.h"

Q_DECLARE_INTERFACE(plugin::IGuiEngine, "IGuiEngine")

namespace plugin {

class ActionImpl;
class MenuImpl;
class ToolBarImpl;

class GuiEngineImpl : public QObject, public IGuiEngine {
    Q_OBJECT
    Q_INTERFACES(plugin::IGuiEngine)

public:
    explicit GuiEngineImpl(QMainWindow *mainWindow);
    ~GuiEngineImpl() override;

    std::list<CPluginString> getMenuTitles() override;
    IMenu *insertMenu(const CPluginString &menuTitle, const CPluginString &itemText,
                      const CPluginString &newTitle) override;
    IMenu *insertTopLevelMenu(const CPluginString &menuTitle, const CPluginString &newTitle) override;
    IMenu *createMenu(const CPluginString &title) override;
    IToolBar *createToolBar(const CPluginString &title) override;
    IAction *createAction(const CPluginString &text) override;

private slots:
    void on_triggered(QAction *action);

private:
    // Makes the engine's menu and connects its triggers.
    MenuImpl *makeMenu(const QString &title);

    // The separators placed around a sub-menu inserted inside an existing menu.
    struct SeparatorPair {
        QPointer<QMenu> menu;     // the existing menu
        QPointer<QAction> before;  // null when none was needed
        QPointer<QAction> after;   // null when none was needed
    };

    QPointer<QMainWindow> m_mainWindow;                 // not owned
    std::vector<std::unique_ptr<ActionImpl>> m_actions;  // owned, in order of creation
    std::unique_ptr<MenuImpl> m_menu;                   // at most one
    std::unique_ptr<ToolBarImpl> m_toolBar;             // at most one
    std::unique_ptr<SeparatorPair> m_separators;        // only for an inserted sub-menu
};

// Makes the GUI engines of plug-ins over one main window.
class CMainWindowGuiFactory : public IGuiEngineFactory {
public:
    explicit CMainWindowGuiFactory(QMainWindow *mainWindow) : m_mainWindow(mainWindow) {}
    IGuiEngine *create() override;
    void destroy(IGuiEngine *engine) override;

private:
    QPointer<QMainWindow> m_mainWindow;  // not owned
};

}  // namespace plugin
