/*
 * Moves project XML into and out of spreadsheet workbooks through a plug-in found by its module
 * name. Export parses the XML into a tree and hands it over in the output record with the workbook
 * path as input; import gets a tree back and turns it into text or a file. Both collect the
 * plug-in's warnings, which the converter copies once a run has succeeded. Failures leave as
 * exceptions of several types: runtime errors for files, a QString for an absent plug-in, and
 * CancelException when the algorithm answers false.
 */
#include "pluginhost/XmlXlsConverter.h"

#include "pluginhost/ExchangeRecords.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/PluginText.h"
#include "platform/ReplacingFile.h"
#include "storage/FileAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

namespace IETool {

namespace {
const QString kSpreadsheetModule = QStringLiteral("Tabrel");
constexpr int kReadBufferSize = 4096;

std::string local8Bit(const QString &path) { return path.toLocal8Bit().toStdString(); }

// The file's text, read line by line as the plug-in SDK's C string reader does.
CPluginString readTextFile(const QString &path) {
    // A path that is there but names no file to read says why: a named pipe would wait for a writer.
    if (QFileInfo::exists(path))
        if (const QString why = fileReadProblem(path); !why.isEmpty())
            throw std::runtime_error("Can't open file " + local8Bit(path) + "\n" + local8Bit(why) + "\n");
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        throw std::runtime_error("Can't open file " + local8Bit(path) + "\n");
    CPluginString text;
    char buffer[kReadBufferSize] = {};
    // A line longer than the buffer arrives in pieces of up to 4094 characters, and appending
    // joins them again. Line ends stay as stored, because the file is opened in binary mode.
    while (std::fgets(buffer, kReadBufferSize - 1, file))
        text.append(buffer);
    std::fclose(file);
    return text;
}
}  // namespace

QString spreadsheetPluginName() {
    const QString name = CPluginManager::instance().pluginNameOfModule(kSpreadsheetModule);
    // The message is thrown as a QString, so a handler for std::exception does not catch it.
    if (name.isEmpty())
        throw QCoreApplication::translate("", "Plug-in module \"Tabrel\" is not loaded. Check that plug-in is "
                                              "installed to the default folder (\"modules\").");
    return name;
}

void Xml2XlsImpl::run(QString &source, const QString &workbookPath) {
    // In file mode source is a path, otherwise the XML itself.
    runText(m_fileMode ? readTextFile(source) : plugin::toPluginUtf8(source), workbookPath);
}

void Xml2XlsImpl::runText(CPluginString text, const QString &workbookPath) {
    CXmlNode tree;
    tree.setXml(std::move(text));  // parsed where it stands: the tree keeps the text's block
    const QString name = spreadsheetPluginName();
    XlsImportExportData output;
    // The tree travels in the record named output although it is what the plug-in is to export;
    // the warnings come back in the same record.
    output.root = tree;
    XlsPathData input;
    input.path = workbookPath.toUtf8().toStdString();
    if (!CPluginManager::instance().runAlgorithm(name, QStringLiteral("Export"), &input, &output))
        throw CancelException();
    m_warnings = plugin::fromPluginUtf8(output.warnings).trimmed();
}

void Xls2XmlImpl::run(QString &target, const QString &workbookPath) {
    const QString name = spreadsheetPluginName();
    XlsImportExportData output;
    XlsPathData input;
    input.path = workbookPath.toUtf8().toStdString();
    if (!CPluginManager::instance().runAlgorithm(name, QStringLiteral("Import"), &input, &output))
        throw CancelException();
    m_warnings = plugin::fromPluginUtf8(output.warnings).trimmed();
    CXmlNode root = output.root;
    const CPluginString text = root.toString(0);
    // Without file mode target receives the XML; with it, target is the path to write to.
    if (!m_fileMode) {
        target = plugin::fromPluginUtf8(text);
        return;
    }
    // Written beside the target and renamed over it: a failure leaves the previous file whole.
    ReplacingFile file(target);
    // The order matters: commit is reached only after every byte was accepted, so a short write
    // never replaces the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.c_str(), qint64(text.length())) != qint64(text.length()) ||
        !file.commit())
        throw std::runtime_error("Can't open file for writing " + local8Bit(target) + "\n");
}

QString XmlXlsConverter::xlsToXml(const QString &workbookPath) {
    // The mode is false, so xml is filled with the text and not taken as a path.
    m_impl = std::make_unique<Xls2XmlImpl>(false);
    QString xml;
    m_impl->run(xml, workbookPath);
    m_warnings = static_cast<Xls2XmlImpl *>(m_impl.get())->warnings();
    return xml;
}

void XmlXlsConverter::xmlToXls(const QString &source, bool sourceIsFile) {
    m_impl = std::make_unique<Xml2XlsImpl>(sourceIsFile);
    // run takes a reference it may change, so it gets a copy and the caller's string stays as it
    // is.
    QString first = source;
    m_impl->run(first, m_workbookPath);
    // The cast holds because m_impl was set to this type above. If run throws, m_warnings keeps
    // its earlier value.
    m_warnings = static_cast<Xml2XlsImpl *>(m_impl.get())->warnings();
}

void XmlXlsConverter::xmlToXls(CPluginString utf8) {
    auto writer = std::make_unique<Xml2XlsImpl>(false);
    // Taken before the move so that runText can be called on the concrete type; m_impl then owns
    // the object and keeps the pointer valid.
    Xml2XlsImpl *run = writer.get();
    m_impl = std::move(writer);
    run->runText(std::move(utf8), m_workbookPath);
    m_warnings = run->warnings();
}

}  // namespace IETool
