#include "app/plugins/MenuImpl.h"

#include "app/plugins/ActionImpl.h"
#include "pluginhost/PluginText.h"

namespace plugin {

MenuImpl::MenuImpl(const QString &title, QMenu *parentMenu) : m_title(title), m_parentMenu(parentMenu) {}

MenuImpl::~MenuImpl() {
    m_submenus.clear();
    delete m_menu.data();
}

QMenu *MenuImpl::menu() {
    if (!m_menu)
        m_menu = new QMenu(m_title, m_parentMenu);
    return m_menu;
}

void MenuImpl::addAction(IAction *action) {
    if (ActionImpl *host = ActionImpl::fromInterface(action))
        menu()->addAction(host->action());
}

void MenuImpl::removeAction(IAction *action) {
    if (ActionImpl *host = ActionImpl::fromInterface(action))
        menu()->removeAction(host->action());
}

void MenuImpl::addSeparator() { menu()->addSeparator(); }

IMenu *MenuImpl::addMenu(const CPluginString &title) {
    auto submenu = std::make_unique<MenuImpl>(fromPluginUtf8(title), menu());
    menu()->addMenu(submenu->menu());
    m_submenus.push_back(std::move(submenu));
    return m_submenus.back().get();
}

}  // namespace plugin
