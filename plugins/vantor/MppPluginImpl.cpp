/*
 * Connects the plug-in host to MppXmlConverter. prepare chooses between writing a file and filling
 * a record by the dynamic type of the output, then runs the conversion inside runConversion, which
 * turns whatever is thrown into a std::runtime_error. Wrong arguments are reported outside that
 * wrapper and so remain std::invalid_argument. The object lives until the host calls release.
 */
#include "plugins/vantor/MppPluginImpl.h"

#include <stdexcept>
#include <string>

#include "pluginhost/ExchangeRecords.h"
#include "plugins/vantor/MppXmlConverter.h"

namespace {

const char *const kExportKey = "Export";

// Runs a conversion and lets only std::runtime_error out: the host shows its text.
template <class Run>
void runConversion(Run run) {
    try {
        run();
    } catch (const std::runtime_error &) {
        // Caught before std::exception, its base class, so that the original object with its
        // derived type goes on unchanged.
        throw;
    } catch (const std::exception &error) {
        throw std::runtime_error(error.what());
    } catch (...) {
        throw std::runtime_error(MppXmlConverter::kOpenFailed);
    }
}

}  // namespace

CPluginString MppPluginImpl::getName() { return "Mpp Import"; }

CPluginString MppPluginImpl::getDescription() {
    return "Mpp Plugin imports mpp data into Kavetra internal file format.";
}

int MppPluginImpl::getCapabilities() { return plugin::PluginModeImport; }

bool MppPluginImpl::initialize(plugin::IPluginEngine *) { return true; }

// Either of the two lowest bits is enough: modes 1, 2 and 7 pass, 4 does not.
bool MppPluginImpl::supportsMode(int mode) { return (mode & 3) != 0; }

bool MppPluginImpl::supportsAlgorithm(const CPluginString &key) { return key == kExportKey; }

bool MppPluginImpl::prepare(const CPluginString &key, plugin::IData *in, plugin::IData *out) {
    if (!(key == kExportKey))
        throw std::invalid_argument("Unsupported mpp algorithm is requested.");
    // A null or foreign record gives a null pointer here and ends at the exception at the bottom.
    auto *input = dynamic_cast<MppPathData *>(in);
    auto *outputPath = dynamic_cast<MppPathData *>(out);
    auto *outputXml = dynamic_cast<MppExportData *>(out);
    if (input && outputPath) {
        runConversion([&] { MppXmlConverter(input->path, input->progress).convertToFile(outputPath->path); });
        return true;
    }
    if (input && outputXml) {
        CPluginString xml;
        CPluginString warnings;
        runConversion([&] {
            MppXmlConverter converter(input->path, input->progress);
            xml = converter.convert();
            std::string lines;
            for (const std::string &line : converter.warnings())
                lines += line + "\n";
            warnings = lines.c_str();
        });
        // The output changes only after a whole conversion.
        outputXml->xml = xml;
        outputXml->warnings = warnings;
        // An empty XML makes the answer false without an exception; the warnings have been handed
        // over by then.
        return !outputXml->xml.isEmpty();
    }
    throw std::invalid_argument("Invalid input or output argument in the Mpp Prepare algorithm function.");
}

// The object must come from new, and nothing may touch it after this call.
void MppPluginImpl::release() { delete this; }

CPluginString MppPluginImpl::getProperty(const CPluginString &key) {
    if (key == plugin::kPropertyImportExtension)
        return "mpp";
    if (key == plugin::kPropertyImportFilter)
        return "Microsoft Project Files (*.mpp);;";
    return CPluginString();
}

void MppPluginImpl::reserved(void *, void *) {}
