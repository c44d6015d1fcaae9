/*
 * Runs a spreadsheet import or export for the plug-in host by handing the chosen file and project
 * tree to a wizard. All the work goes through prepare, which checks the key first, then the two
 * records, and opens the wizard only when both pass. On success it copies the wizard's tree
 * (import only) and its message into the output record. The remaining methods answer the host from
 * constants, and the object keeps no state between calls.
 */
#include "plugins/spreadsheet/XlsPluginImpl.h"

#include "pluginhost/ExchangeRecords.h"
#include "plugins/spreadsheet/QExportWizard.h"

#include <QApplication>

#include <stdexcept>

namespace {

const CPluginString kImport("Import");
const CPluginString kExport("Export");
const CPluginString kImportExtension(plugin::kPropertyImportExtension);
const CPluginString kImportFilter(plugin::kPropertyImportFilter);
const CPluginString kExportExtension(plugin::kPropertyExportExtension);
const CPluginString kExportFilter(plugin::kPropertyExportFilter);

// A bit mask: supportsMode accepts a value that shares at least one bit with it, so 0 is refused.
constexpr int kModes = 1 | plugin::PluginModeImport | plugin::PluginModeExport;

// A null here also means a record of the wrong type, because prepare gets both pointers from
// dynamic_cast.
void checkRecords(XlsPathData *input, XlsImportExportData *output) {
    if (!input || !output)
        throw std::invalid_argument("Invalid input or output argument in the Xls Prepare algorithm function.");
}

}  // namespace

int XlsPluginImpl::getVersion() { return 0x000A0105; }

CPluginString XlsPluginImpl::getName() { return "Xls Import Export"; }

CPluginString XlsPluginImpl::getDescription() {
    return "Xls Plugin exports and imports data to and from Microsoft Excel application.";
}

int XlsPluginImpl::getCapabilities() { return plugin::PluginModeImport | plugin::PluginModeExport; }

bool XlsPluginImpl::initialize(plugin::IPluginEngine *) { return true; }

bool XlsPluginImpl::supportsMode(int mode) { return (mode & kModes) != 0; }

bool XlsPluginImpl::supportsAlgorithm(const CPluginString &key) { return key == kImport || key == kExport; }

bool XlsPluginImpl::prepare(const CPluginString &key, plugin::IData *in, plugin::IData *out) {
    const bool import = key == kImport;
    if (!import && !(key == kExport))
        throw std::invalid_argument("Unsupported xls algorithm is requested.");
    auto *input = dynamic_cast<XlsPathData *>(in);
    auto *output = dynamic_cast<XlsImportExportData *>(out);
    checkRecords(input, output);
    QExportWizard wizard(CPluginString(input->path.c_str()), output->root, QApplication::activeWindow());
    wizard.setImportMode(import);
    // Zero is the success result here; with any other, this method returns before it writes root
    // or warnings.
    if (wizard.exec() != 0)
        return false;
    if (import) {
        output->root = wizard.tree();
        output->warnings = wizard.lossMessage().toUtf8().constData();
    } else {
        output->warnings = wizard.exportMessage().toUtf8().constData();
    }
    return true;
}

// The object must have been created with new, and no one may use it after this call.
void XlsPluginImpl::release() { delete this; }

// A key that matches none of the four gives a default-constructed string, not an exception as in
// prepare.
CPluginString XlsPluginImpl::getProperty(const CPluginString &key) {
    if (key == kImportExtension)
        return "xlsx";
    if (key == kExportExtension)
        return "xls";
    // Both workbook kinds are read and written: the Excel 97-2003 workbook first, .xlsx beside it.
    if (key == kImportFilter)
        return "Microsoft Excel Files (*.xlsx *.xls);;";
    if (key == kExportFilter)
        return "Microsoft Excel Files (*.xls);;Microsoft Excel Workbook Files (*.xlsx);;";
    return CPluginString();
}

void XlsPluginImpl::reserved(void *, void *) {}
