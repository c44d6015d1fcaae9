#pragma once
// The spreadsheet bridge: the spreadsheet plug-in (module "Tabrel") reads and writes workbooks;
// the host only converts between project XML text and the node tree the plug-in exchanges.
//   IETool::XmlXlsConverter converter(workbookPath);
//   converter.xmlToXls(xmlText, false);                       // writes the workbook
//   QString xml = IETool::XmlXlsConverter(QString()).xlsToXml(workbookPath);
// Failures are thrown: a QString when the module is not loaded, CancelException when the plug-in
// refuses or is cancelled, std::runtime_error when a file of the file mode cannot be opened.

#include "sdk/PluginString.h"

#include <QString>

#include <memory>

namespace IETool {

// One conversion run. The file mode says that the first argument of run names a file (read from
// or written to) instead of holding or receiving the XML text.
class XmlXlsConverterImpl {
public:
    explicit XmlXlsConverterImpl(bool fileMode) : m_fileMode(fileMode) {}
    virtual ~XmlXlsConverterImpl() = default;
    virtual void run(QString &first, const QString &workbookPath) = 0;

protected:
    bool m_fileMode;
};

// Project XML (text or file) -> node tree -> the plug-in writes the workbook ("Export").
class Xml2XlsImpl : public XmlXlsConverterImpl {
public:
    using XmlXlsConverterImpl::XmlXlsConverterImpl;
    void run(QString &source, const QString &workbookPath) override;
    // The same for project XML held as UTF-8; its tree is parsed in the text's own block.
    void runText(CPluginString text, const QString &workbookPath);
    // What the plug-in said the workbook holds otherwise than the plan; empty when nothing.
    const QString &warnings() const { return m_warnings; }

private:
    QString m_warnings;
};

// The plug-in reads the workbook ("Import") -> node tree -> project XML (text or file). The
// target changes only after the plug-in succeeded.
class Xls2XmlImpl : public XmlXlsConverterImpl {
public:
    using XmlXlsConverterImpl::XmlXlsConverterImpl;
    void run(QString &target, const QString &workbookPath) override;
    // What the plug-in said it left out of the workbook; empty when nothing.
    const QString &warnings() const { return m_warnings; }

private:
    QString m_warnings;
};

class XmlXlsConverter {
public:
    explicit XmlXlsConverter(const QString &workbookPath) : m_workbookPath(workbookPath) {}

    // The workbook at path as project XML text (the path given at construction is not used).
    QString xlsToXml(const QString &workbookPath);
    // What the last xlsToXml left out of the workbook (rows, cells), or what the last xmlToXls
    // wrote otherwise than the plan holds it (characters left out, notes cut), as the plug-in
    // says it; empty when nothing was.
    const QString &warnings() const { return m_warnings; }
    // Writes the project XML (the text, or the file it names) into the workbook of construction.
    void xmlToXls(const QString &source, bool sourceIsFile);
    // The same for project XML text held as UTF-8 (ProjectXmlTool::exportToUtf8).
    void xmlToXls(CPluginString utf8);

private:
    std::unique_ptr<XmlXlsConverterImpl> m_impl;  // the last run's
    QString m_workbookPath;
    QString m_warnings;
};

// The plug-in name of the spreadsheet module; throws the "not loaded" message when it is absent.
QString spreadsheetPluginName();

}  // namespace IETool
