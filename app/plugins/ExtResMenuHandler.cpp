#include "app/plugins/ExtResMenuHandler.h"

#include "pluginhost/IPlugin.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/ResourceProvider.h"
#include "ui/ExceptionReport.h"

ExtResMenuHandler::ExtResMenuHandler() = default;

ExtResMenuHandler::~ExtResMenuHandler() { deleteSubmenu(); }

void ExtResMenuHandler::deleteSubmenu() {
    delete submenu.data();
    submenu = nullptr;
}

void ExtResMenuHandler::update() {
    if (CPluginManager::instance().pluginNames(plugin::PluginModeResourceProvider).isEmpty()) {
        deleteSubmenu();
        return;
    }
    if (submenu)
        return;
    submenu = new QMenu(tr("New Resource From"));
    // Actions of an earlier submenu are replaced: they belong to this handler.
    for (QAction *old : {textFileAction, activeDirectoryAction, addressBookAction, projectServerAction})
        delete old;
    textFileAction = new QAction(tr("Text File..."), this);
    activeDirectoryAction = new QAction(tr("Active Directory..."), this);
    addressBookAction = new QAction(tr("Address Book..."), this);
    projectServerAction = new QAction(tr("Project Server..."), this);
    activeDirectoryAction->setEnabled(false);
    addressBookAction->setEnabled(false);
    projectServerAction->setEnabled(false);
    connect(submenu, &QMenu::triggered, this, &ExtResMenuHandler::on_triggered);
    submenu->addActions({textFileAction, activeDirectoryAction, addressBookAction, projectServerAction});
    if (parentMenu)
        parentMenu->addMenu(submenu);
}

void ExtResMenuHandler::on_triggered(QAction *action) {
    if (action && action == textFileAction)
        runReportingExceptions([] { showResourceProvider(); });
}
