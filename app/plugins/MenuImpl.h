#pragma once
// plugin::MenuImpl: a plug-in's menu or sub-menu. Its QMenu is made on first use and owned; a
// top-level menu's QMenu has no parent, a sub-menu's has the parent QMenu, so that a sub-menu
// action fired from code reaches the top menu's triggered signal as a mouse click does. Deleting
// the menu deletes its sub-menus first, then the QMenu, which takes the menu's entry out of the
// menu bar or the parent menu.

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

#include "pluginhost/IGuiEngine.h"

namespace plugin {

class MenuImpl : public QObject, public IMenu {
    Q_OBJECT

public:
    explicit MenuImpl(const QString &title, QMenu *parentMenu = nullptr);
    ~MenuImpl() override;

    // Appends the host action's QAction; other actions are ignored.
    void addAction(IAction *action) override;
    void removeAction(IAction *action) override;
    void addSeparator() override;
    // A new sub-menu appended to this menu and owned by it.
    IMenu *addMenu(const CPluginString &title) override;

    QMenu *menu();

private:
    QPointer<QMenu> m_menu;                           // owned; made on first use
    QString m_title;                                  // the QMenu's title
    QPointer<QMenu> m_parentMenu;                     // the parent menu of a sub-menu, else null
    std::vector<std::unique_ptr<MenuImpl>> m_submenus;  // owned, in order of creation
};

}  // namespace plugin
