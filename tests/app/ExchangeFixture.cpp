// A plug-in module for the import and export dispatch tests, built three times:
//   EXCHANGE_VANTOR   the foreign project reader: "Export" turns the file at MppPathData's path
//                     into project XML (the file holds it), with the report of "PATH.warnings"
//   EXCHANGE_TABREL   the spreadsheet plug-in: "Import" reads the workbook (a project XML file)
//                     into XlsImportExportData, "Export" writes the tree into the workbook
//   EXCHANGE_ABC      import and export plug-in of the extension "abc"
// A source file that starts with "refuse" makes the run answer false. Each run reports 50 to the
// progress delegate, then calls the test's hook (exchangeFixtureSetHook) with its key, and
// answers false when the delegate says it was cancelled.

#include <fstream>
#include <iterator>
#include <string>

#include "pluginhost/ExchangeRecords.h"
#include "pluginhost/IPluginEngine.h"

extern "C" KVT_PLUGIN_EXPORT plugin::IPlugin *InitKVTPlugin();
extern "C" KVT_PLUGIN_EXPORT void exchangeFixtureSetHook(void (*hook)(const char *));

namespace {

void (*g_hook)(const char *) = nullptr;

bool readFile(const std::string &path, std::string &text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text.rfind("refuse", 0) != 0;
}

bool writeFile(const std::string &path, const char *text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// The progress report every run makes; false when the user cancelled.
bool report(plugin::IProgressDelegate *progress, const char *key) {
    if (progress)
        progress->setValue(50);
    if (g_hook)
        g_hook(key);
    return !progress || !progress->wasCanceled();
}

// The UTF-16 path as UTF-8 (the test paths stay in the basic plane).
std::string narrow(const std::wstring &path) {
    std::string out;
    for (wchar_t c : path) {
        const auto u = static_cast<unsigned>(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

class ExchangePlugin : public plugin::IPlugin {
public:
    int getVersion() override { return 0xA0105; }
    CPluginString getName() override { return EXCHANGE_NAME; }
    CPluginString getDescription() override { return "Exchange fixture"; }
    int getCapabilities() override { return 6; }
    bool initialize(plugin::IPluginEngine *) override { return true; }
    bool supportsMode(int mode) override { return (mode & 6) != 0; }
    bool supportsAlgorithm(const CPluginString &) override { return true; }
    bool prepare(const CPluginString &key, plugin::IData *in, plugin::IData *out) override {
        std::string text;
#if defined(EXCHANGE_VANTOR)
        auto *input = dynamic_cast<MppPathData *>(in);
        auto *output = dynamic_cast<MppExportData *>(out);
        if (!(key == "Export") || !input || !output || !readFile(narrow(input->path), text))
            return false;
        if (!report(input->progress, "vantor-export"))
            return false;
        output->xml = text.c_str();
        // A file "PATH.warnings" beside the source holds the import report to hand back.
        std::string warnings;
        if (readFile(narrow(input->path) + ".warnings", warnings))
            output->warnings = warnings.c_str();
        return true;
#elif defined(EXCHANGE_TABREL)
        auto *input = dynamic_cast<XlsPathData *>(in);
        auto *output = dynamic_cast<XlsImportExportData *>(out);
        if (!input || !output)
            return false;
        if (key == "Export") {
            report(nullptr, "tabrel-export");
            return writeFile(input->path, output->root.toString(0).c_str());
        }
        if (!(key == "Import") || !readFile(input->path, text))
            return false;
        report(nullptr, "tabrel-import");
        // The workbook holds project XML; the tree goes back under an unnamed top element.
        CXmlNode parsed;
        parsed.setXml(text.c_str(), static_cast<unsigned>(text.size()));
        CXmlNode *project = parsed.hasName("Project") ? &parsed : parsed.findChild("Project");
        if (!project)
            return false;
        output->root.insertChild(*project);
        return true;
#else
        if (key == "Import") {
            auto *input = dynamic_cast<plugin::ImportInputData *>(in);
            auto *output = dynamic_cast<plugin::ImportOutputData *>(out);
            if (!input || !output || !readFile(input->path.c_str(), text) || !report(input->progress, "abc-import"))
                return false;
            output->xml = text.c_str();
            return true;
        }
        auto *input = dynamic_cast<plugin::ExportInputData *>(in);
        if (!(key == "Export") || !input || out)
            return false;
        if (!report(input->progress, "abc-export"))
            return false;
        return writeFile(input->path.c_str(), input->xml.c_str());
#endif
    }
    void release() override { delete this; }
    CPluginString getProperty(const CPluginString &key) override {
#ifdef EXCHANGE_EXTENSION
        if (key == plugin::kPropertyImportExtension || key == plugin::kPropertyExportExtension)
            return EXCHANGE_EXTENSION;
#else
        (void)key;
#endif
        return CPluginString();
    }
    void reserved(void *, void *) override {}
};

}  // namespace

plugin::IPlugin *InitKVTPlugin() { return new ExchangePlugin; }

void exchangeFixtureSetHook(void (*hook)(const char *)) { g_hook = hook; }
