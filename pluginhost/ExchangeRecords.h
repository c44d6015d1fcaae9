#pragma once
// The records the import and export dispatch and the spreadsheet bridge hand to plug-ins in
// IPlugin::prepare. The host creates every record
// on its stack, fills the input before the call and reads the output after it; a plug-in checks a
// record's dynamic type before it uses it. Strings are UTF-8 unless said otherwise.

#include <string>

#include "pluginhost/CancelException.h"
#include "pluginhost/IPlugin.h"
#include "pluginhost/IProgressDelegate.h"
#include "sdk/XmlNode.h"

// Input of the foreign project file plug-in: the file path in UTF-16 code units.
struct MppPathData : plugin::IData {
    std::wstring path;
    plugin::IProgressDelegate *progress = nullptr;
};

// Output of the foreign project file plug-in: the project XML text, and what the reading of the
// file left out (the import report, one line each), which the host shows after the import.
struct MppExportData : plugin::IData {
    CPluginString xml;
    CPluginString warnings;
};

namespace plugin {

// Input of an import plug-in.
struct ImportInputData : IData {
    CPluginString path;
    IProgressDelegate *progress = nullptr;
};

// Output of an import plug-in: the project XML text.
struct ImportOutputData : IData {
    CPluginString xml;
};

// Input of an export plug-in: where to write and what (project XML); there is no output record.
// Members go in reverse order of declaration: the xml string is released before the path.
struct ExportInputData : IData {
    ExportInputData(const CPluginString &pathText, const CPluginString &xmlText, IProgressDelegate *delegate)
        : path(pathText), progress(delegate), xml(xmlText) {}

    CPluginString path;
    IProgressDelegate *progress = nullptr;
    CPluginString xml;
};

}  // namespace plugin

// Input of the spreadsheet plug-in in both directions: the workbook path.
struct XlsPathData : plugin::IData {
    std::string path;
};

// Output of the spreadsheet plug-in: the top element ("xml" holding "Project") of the project
// XML. On export it already carries the tree to write; on import the plug-in fills it.
struct XlsImportExportData : plugin::IData {
    CXmlNode root;
    // After an import: what the workbook held that was left out (UTF-8), empty when nothing was.
    // After an export: what the workbook holds otherwise than the plan (characters left out,
    // notes cut), one line each; empty when nothing.
    CPluginString warnings;
};
