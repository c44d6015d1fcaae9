#include "app/plugins/GuiEngineImpl.h"

#include <QMenuBar>

#include <algorithm>

#include "app/plugins/ActionImpl.h"
#include "app/plugins/MenuImpl.h"
#include "app/plugins/ToolBarImpl.h"
#include "pluginhost/PluginText.h"
#include "ui/ExceptionReport.h"

namespace plugin {

GuiEngineImpl::GuiEngineImpl(QMainWindow *mainWindow) : m_mainWindow(mainWindow) {}

GuiEngineImpl::~GuiEngineImpl() {
    if (m_separators) {
        if (m_separators->menu) {
            for (QAction *separator : {m_separators->before.data(), m_separators->after.data()}) {
                if (separator) {
                    m_separators->menu->removeAction(separator);
                    delete separator;
                }
            }
        }
        m_separators.reset();
    }
    m_toolBar.reset();
    m_menu.reset();
    m_actions.clear();
}

std::list<CPluginString> GuiEngineImpl::getMenuTitles() {
    std::list<CPluginString> titles;
    if (m_mainWindow) {
        for (const QAction *entry : m_mainWindow->menuBar()->actions())
            titles.push_back(toPluginUtf8(entry->text()));
    }
    return titles;
}

MenuImpl *GuiEngineImpl::makeMenu(const QString &title) {
    m_menu = std::make_unique<MenuImpl>(title);
    connect(m_menu->menu(), &QMenu::triggered, this, &GuiEngineImpl::on_triggered);
    return m_menu.get();
}

IMenu *GuiEngineImpl::createMenu(const CPluginString &title) {
    if (m_menu || !m_mainWindow)
        return m_menu.get();
    MenuImpl *menu = makeMenu(fromPluginUtf8(title));
    m_mainWindow->menuBar()->addMenu(menu->menu());
    return menu;
}

IMenu *GuiEngineImpl::insertTopLevelMenu(const CPluginString &menuTitle, const CPluginString &newTitle) {
    if (m_menu || !m_mainWindow)
        return m_menu.get();
    const QString wanted = fromPluginUtf8(menuTitle);
    QMenuBar *bar = m_mainWindow->menuBar();
    for (QAction *entry : bar->actions()) {
        if (entry->text() == wanted) {
            MenuImpl *menu = makeMenu(fromPluginUtf8(newTitle));
            bar->insertMenu(entry, menu->menu());
            return menu;
        }
    }
    return nullptr;
}

IMenu *GuiEngineImpl::insertMenu(const CPluginString &menuTitle, const CPluginString &itemText,
                                 const CPluginString &newTitle) {
    if (m_menu || !m_mainWindow)
        return m_menu.get();
    const QString wantedMenu = fromPluginUtf8(menuTitle);
    const QString wantedItem = fromPluginUtf8(itemText);
    for (QAction *entry : m_mainWindow->menuBar()->actions()) {
        if (entry->text() != wantedMenu)
            continue;
        QMenu *dropDown = entry->menu();
        if (!dropDown)
            return nullptr;
        const QList<QAction *> items = dropDown->actions();
        const auto anchor = std::find_if(items.begin(), items.end(),
                                         [&](const QAction *item) { return item->text() == wantedItem; });
        if (anchor == items.end())
            continue;
        MenuImpl *menu = makeMenu(fromPluginUtf8(newTitle));
        QAction *inserted = dropDown->insertMenu(*anchor, menu->menu());
        m_separators = std::make_unique<SeparatorPair>();
        m_separators->menu = dropDown;
        if (anchor != items.begin() && !(*(anchor - 1))->isSeparator())
            m_separators->before = dropDown->insertSeparator(inserted);
        if (!(*anchor)->isSeparator())
            m_separators->after = dropDown->insertSeparator(*anchor);
        return menu;
    }
    return nullptr;
}

IToolBar *GuiEngineImpl::createToolBar(const CPluginString &title) {
    if (m_toolBar || !m_mainWindow)
        return m_toolBar.get();
    m_toolBar = std::make_unique<ToolBarImpl>(fromPluginUtf8(title));
    m_mainWindow->addToolBar(m_toolBar->toolBar());
    return m_toolBar.get();
}

IAction *GuiEngineImpl::createAction(const CPluginString &text) {
    m_actions.push_back(std::make_unique<ActionImpl>(fromPluginUtf8(text)));
    return m_actions.back().get();
}

void GuiEngineImpl::on_triggered(QAction *action) {
    if (m_toolBar && m_toolBar->holds(action))
        return;  // the toolbar dispatches it
    for (const auto &host : m_actions) {
        if (host->action() == action) {
            ActionImpl *fired = host.get();
            runReportingExceptions([fired] { fired->trigger(); });
            return;
        }
    }
}

IGuiEngine *CMainWindowGuiFactory::create() { return new GuiEngineImpl(m_mainWindow); }

void CMainWindowGuiFactory::destroy(IGuiEngine *engine) { delete static_cast<GuiEngineImpl *>(engine); }

}  // namespace plugin
