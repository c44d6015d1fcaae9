#include "app/ImportExportDispatch.h"

#include "app/ProgressDelegateImpl.h"
#include "engine/IScheduleEngine.h"
#include "pluginhost/ExchangeImpl.h"
#include "pluginhost/ExchangeRecords.h"
#include "pluginhost/ExportRoute.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/PluginText.h"
#include "pluginhost/ProjectXmlTool.h"
#include "pluginhost/XlsPlanRows.h"
#include "pluginhost/XmlXlsConverter.h"
#include "storage/FileAccess.h"
#include "storage/IConfig.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString kForeignProjectModule = QStringLiteral("Vantor");

QString tr(const char *text) { return QCoreApplication::translate("", text); }

bool endsWith(const QString &path, const char *ending) {
    return path.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

// Workbooks (".xlsx" and ".xls") go through the spreadsheet bridge.
bool isWorkbook(const QString &path) { return endsWith(path, ".xlsx") || endsWith(path, ".xls"); }

// The progress window of one route, with its delegate.
class ProgressWindow {
public:
    ProgressWindow(const QString &title, int maximum)
        : m_window(std::make_unique<QProgressDialog>(QApplication::activeWindow(), Qt::WindowFlags())),
          m_delegate(m_window.get(), maximum) {
        m_window->setWindowTitle(title);
        m_window->setWindowFlags(m_window->windowFlags() & ~Qt::WindowContextHelpButtonHint);
        m_window->setWindowModality(Qt::WindowModal);
        m_window->setMaximum(maximum);
    }

    QProgressDialog *window() { return m_window.get(); }
    plugin::ProgressDelegateImpl &delegate() { return m_delegate; }

private:
    std::unique_ptr<QProgressDialog> m_window;
    plugin::ProgressDelegateImpl m_delegate;
};

ProgressWindow importWindow(int maximum) { return ProgressWindow(QStringLiteral("Importing ..."), maximum); }

// What the project XML reader cut, clamped, repaired or left out, said once the project is in:
// every line of its report (the box lists a long report in a scrolling list), a long run of tasks
// alike summed up in one line and named one by one under Details, with every element not kept.
void showImportReport(ProgressWindow &progress, const QStringList &lines, const QStringList &details = {}) {
    if (lines.isEmpty())
        return;
    const QString text = tr("Some values of the file were changed or left out:\n%1").arg(lines.join(u'\n'));
    progress.window()->hide();
    execMessageBox(text, details.join(u'\n'), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
}

// The report shows dates as the document's sheets do.
void useDocumentDates(IETool::ProjectXmlTool &tool, IScheduleEngine *engine) {
    IConfig *config = engine ? engine->getConfig() : nullptr;
    const QString format = config ? config->GetProperty(QStringLiteral("date_time_format"), QString()).toString() : QString();
    tool.setReportDateFormat(format.isEmpty() ? QStringLiteral("dd.MM.yyyy h:mm:ss") : format);
}
ProgressWindow exportWindow(int maximum) { return ProgressWindow(QStringLiteral("Exporting ..."), maximum); }

// The first plug-in of the mode whose extension property equals the path's suffix exactly.
QString pluginForSuffix(const QString &path, int mode, const char *property) {
    const QString suffix = QFileInfo(path).suffix();
    CPluginManager &plugins = CPluginManager::instance();
    for (const QString &name : plugins.pluginNames(mode)) {
        const QString extension = plugins.pluginProperty(name, QLatin1String(property));
        if (!extension.isEmpty() && extension == suffix)
            return name;
    }
    return QString();
}

// What a file without a route is called in the refusal: its ending, or its name when it has none.
QString endingOf(const QString &path) {
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QFileInfo(path).fileName() : QLatin1Char('.') + suffix;
}

void importForeignProject(IScheduleEngine *engine, const QString &path) {
    ProgressWindow progress = importWindow(400);
    progress.delegate().setSpan(100);
    const QString name = CPluginManager::instance().pluginNameOfModule(kForeignProjectModule);
    if (name.isEmpty())
        throw tr("Plug-in module \"Vantor\" is not loaded. Check that plug-in is installed to the default folder "
                 "(\"modules\").");
    MppPathData input;
    input.path = path.toStdWString();
    input.progress = &progress.delegate();
    MppExportData output;
    if (!CPluginManager::instance().runAlgorithm(name, QStringLiteral("Export"), &input, &output))
        throw tr("Import of mpp file was canceled.");
    progress.delegate().setOffset(100);
    progress.delegate().setSpan(300);
    const QString xml = plugin::fromPluginUtf8(output.xml);
    const QString leftOut = plugin::fromPluginUtf8(output.warnings).trimmed();
    IETool::ProjectXmlTool tool(engine, &progress.delegate(), IETool::SourceForeignProject);
    useDocumentDates(tool, engine);
    tool.importFromText(xml);
    // What the plug-in could not read is said once the project is in, and then what the reader of
    // its project XML changed. Elements the reader skips are the converter's, not the user's data,
    // and so is the project's own row (UID 0), which the reader names only under its details:
    // those stand under the report's Details, or under the first box's when no line changed.
    const QStringList changes = tool.changes();
    const QStringList details = tool.movedDates() + tool.detailLines();
    if (!leftOut.isEmpty()) {
        progress.window()->hide();
        execMessageBox(tr("Parts of the file could not be read and were left out:\n%1").arg(leftOut),
                       changes.isEmpty() ? details.join(u'\n') : QString(), QMessageBox::Warning, QMessageBox::Ok,
                       QMessageBox::Ok);
    }
    showImportReport(progress, changes, details);
}

void importThroughPlugin(IScheduleEngine *engine, const QString &path) {
    const QString name = pluginForSuffix(path, plugin::PluginModeImport, plugin::kPropertyImportExtension);
    // Refused rather than ignored: an ignored file would open as an empty plan.
    if (name.isEmpty())
        throw tr("No plug-in imports files of the type \"%1\".").arg(endingOf(path));
    ProgressWindow progress = importWindow(200);
    progress.delegate().setSpan(100);
    plugin::ImportInputData input;
    input.path = plugin::toPluginUtf8(path);
    input.progress = &progress.delegate();
    plugin::ImportOutputData output;
    if (!CPluginManager::instance().runAlgorithm(name, QStringLiteral("Import"), &input, &output))
        throw tr("Plug-in \"%1\" import was canceled.").arg(name);
    progress.delegate().setOffset(100);
    const QString xml = plugin::fromPluginUtf8(output.xml);
    IETool::ProjectXmlTool(engine, &progress.delegate(), IETool::SourceXml).importFromText(xml);
}

void exportThroughPlugin(IScheduleEngine *engine, const QString &path, const QString &name) {
    ProgressWindow progress = exportWindow(200);
    progress.delegate().setSpan(100);
    const QString xml = IETool::ProjectXmlTool(engine, &progress.delegate(), IETool::SourceXml).exportToText();
    progress.delegate().setOffset(100);
    plugin::ExportInputData input(plugin::toPluginUtf8(path), plugin::toPluginUtf8(xml), &progress.delegate());
    if (!CPluginManager::instance().runAlgorithm(name, QStringLiteral("Export"), &input, nullptr))
        throw tr("Plug-in \"%1\" export was canceled.").arg(name);
}

}  // namespace

void importDocument(IScheduleEngine *engine, const QString &path) {
    // A path that names no file to read (a named pipe, a folder, nothing) is refused before any
    // importer asks about it (the workbook wizard) or opens it; a folder is named as one.
    if (QFileInfo(path).isDir())
        throw tr("\"%1\" is a folder, not a project file.").arg(QDir::toNativeSeparators(path));
    if (const QString problem = fileReadProblem(path); !problem.isEmpty())
        throw problem;
    if (endsWith(path, ".xml")) {
        ProgressWindow progress = importWindow(100);
        IETool::ProjectXmlTool tool(engine, &progress.delegate(), IETool::SourceXml);
        useDocumentDates(tool, engine);
        tool.importFromFile(path);
        showImportReport(progress, tool.warnings(), tool.movedDates() + tool.details());
    } else if (endsWith(path, ".mpp")) {
        importForeignProject(engine, path);
    } else if (isWorkbook(path)) {
        IETool::XmlXlsConverter converter{QString()};
        const QString xml = converter.xlsToXml(path);
        ProgressWindow progress = importWindow(100);
        IETool::ProjectXmlTool(engine, &progress.delegate(), IETool::SourceSpreadsheet).importFromText(xml);
        // What the workbook held and the plug-in left out is said once the project is in.
        if (!converter.warnings().isEmpty()) {
            progress.window()->hide();
            showWarningMessage(converter.warnings());
        }
    } else {
        importThroughPlugin(engine, path);
    }
}

void exportDocument(IScheduleEngine *engine, const QString &path) {
    // The ending decides the exporter; a name that none writes is refused before the file is touched.
    const IETool::ExportRoute route = IETool::exportRoute(path);
    if (route.kind == IETool::ExportKind::Workbook) {
        // Counted in the plan before the project XML is written: an .xls refusal comes at once.
        IETool::refuseXlsTaskSheetPastRows(engine, path);
        CPluginString xml;
        {
            ProgressWindow progress = exportWindow(100);
            xml = IETool::ProjectXmlTool(engine, &progress.delegate(), IETool::SourceSpreadsheet).exportToUtf8();
            progress.window()->hide();
        }
        IETool::XmlXlsConverter converter(path);
        converter.xmlToXls(std::move(xml));
        // What the workbook holds otherwise than the plan is said once it is written.
        if (!converter.warnings().isEmpty())
            showWarningMessage(converter.warnings());
    } else if (route.kind == IETool::ExportKind::ProjectXml) {
        ProgressWindow progress = exportWindow(100);
        IETool::ProjectXmlTool writer(engine, &progress.delegate(), IETool::SourceXml);
        writer.exportToFile(path);
        // What the file holds otherwise than the plan is said once it is written.
        if (const QStringList changes = writer.warnings(); !changes.isEmpty()) {
            progress.window()->hide();
            showWarningMessage(changes.join(u'\n'));
        }
    } else {
        exportThroughPlugin(engine, path, route.plugIn);
    }
}
