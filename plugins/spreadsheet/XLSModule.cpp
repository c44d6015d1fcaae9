/*
 * Runs QExportWizard for both directions, switching its import mode before exec(), whose result 0
 * counts as success.
 */
#include "plugins/spreadsheet/XLSModule.h"

#include "plugins/spreadsheet/QExportWizard.h"

const char *XLSModule::getName() { return "XLS Import & Export module"; }

int XLSModule::getFlags() { return 3; }

bool XLSModule::initialize() { return true; }

bool XLSModule::isSupported(int) { return true; }

bool XLSModule::exportWorkbook(const char *path, CXmlNode tree) {
    QExportWizard wizard(CPluginString(path ? path : ""), tree, nullptr);
    wizard.setImportMode(false);
    return wizard.exec() == 0;
}

bool XLSModule::importWorkbook(const char *path, CXmlNode *tree) {
    QExportWizard wizard(CPluginString(path ? path : ""), tree ? *tree : CXmlNode(), nullptr);
    wizard.setImportMode(true);
    if (wizard.exec() != 0)
        return false;
    // Assigned only after a finished wizard; with a null tree the import still runs and its result
    // is dropped.
    if (tree)
        *tree = wizard.tree();
    return true;
}

// The object must come from new, and no pointer to it may be used afterwards.
void XLSModule::release() { delete this; }
