// Saving, exporting and printing from a document window.

#include "views/framework/document/MdiChild.h"

#include "pluginhost/CancelException.h"

#include "engine/Document.h"
#include "platform/ReadOnlyMark.h"
#include "pluginhost/ExportRoute.h"
#include "pluginhost/PluginManager.h"
#include "print/IPrintUi.h"
#include "print/IPrintable.h"
#include "print/PrintCommands.h"
#include "print/PrintableObjRender.h"
#include "storage/SqlException.h"
#include "ui/ExceptionReport.h"
#include "ui/MessageBox.h"
#include "ui/SaveTarget.h"
#include "ui/WaitCursorGuard.h"
#include "views/framework/IView.h"
#include "views/framework/document/DocumentWindowHost.h"
#include "views/framework/document/ExceptionText.h"
#include "views/framework/document/ProjectFileWatcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace {
constexpr int kStatusTimeout = 3000;
// The plug-in mode of the exporters.
constexpr int kExportMode = 4;
const QString kPdfSuffix = QStringLiteral(".pdf");

// Runs a save of the document; false when it failed. A failure is said as it is, "Cannot save the
// file." and why, with no "SQL error" heading and no query behind "Show Details...": writing a
// file is no statement the user could look into.
bool runSaving(const std::function<void()> &save) {
    try {
        save();
        return true;
    } catch (const CancelException &) {
        return false;
    } catch (...) {
        showCriticalMessage(currentExceptionText());
        return false;
    }
}
}  // namespace

IPrintable *CMdiChild::activePrintable() const { return dynamic_cast<IPrintableView *>(activeView()); }

bool CMdiChild::save() {
    if (m_host->workingMode() != 1)
        return false;
    const QString path = m_document->GetFilePath();
    if (path.isEmpty())
        return saveAs();
    // A file marked read-only is not replaced, whoever runs the program: the user may save the
    // plan under another name.
    if (isMarkedReadOnly(path)) {
        const int answer = showQuestionMessage(
            tr("%1 is read-only and cannot be replaced.\nDo you want to save the plan under another name?")
                .arg(QFileInfo(path).fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        return answer == QMessageBox::Yes && saveAs();
    }
    const bool saved = runSaving([&] {
        CFileWatchSuspendGuard guard(m_host->projectFileWatcher(), path);
        SaveSettings();
        m_document->Save(path);
    });
    if (saved)
        markSaved();
    return saved;
}

bool CMdiChild::saveAs() {
    QStringList filters{tr("Quorvel Project Plans (*.kvt);;"), tr("Microsoft XML Files (*.xml);;")};
    if (IView *view = dynamic_cast<IView *>(activeView()); view && view->isKindOf(0))
        filters << QCoreApplication::translate("CPrintableObjRender", "PDF files (*%1)").arg(kPdfSuffix) + QStringLiteral(";;");
    CPluginManager &plugins = CPluginManager::instance();
    for (const QString &name : plugins.pluginNames(kExportMode)) {
        const QString filter = plugins.pluginProperty(name, QStringLiteral("Export.Filter"));
        if (!filter.isEmpty())
            filters << filter;
    }
    std::sort(filters.begin(), filters.end());
    QString joined = filters.join(QString());
    const int last = joined.lastIndexOf(QStringLiteral(";;"));
    if (joined.indexOf(QStringLiteral(";;")) > 0 && last >= 0)
        joined.truncate(last);
    QString selected = tr("Quorvel Project Plans (*.kvt);;");
    selected.chop(2);

    // A recovered plan is offered where it was kept and under its own name; any other plan by its
    // title in the folder used last.
    const QString recovered = m_document->GetRecoveredPath();
    const QString offered = recovered.isEmpty() ? QFileInfo(titleWithoutMark()).baseName() : recovered;
    // A name typed without an extension is saved as the file type chosen in the dialog; an existing
    // file of the final name is replaced only when the user agrees, a read-only one never.
    const QString name =
        getSaveTargetInLastDir(this, QString(), offered, joined, &selected, QFileDialog::DontResolveSymlinks);
    if (name.isEmpty())
        return false;
    // The ending decides what is written, by the one rule of every save and export; a refusal is
    // said in words and nothing is written.
    IETool::SaveKind kind = IETool::SaveKind::Export;
    if (!runSaving([&] { kind = IETool::saveKind(name); }))
        return false;
    if (kind == IETool::SaveKind::Document) {
        m_host->showStatusMessage(tr("Save document %1 as %2").arg(m_document->GetFilePath(), name), kStatusTimeout);
        m_host->updateUIState();
        if (!saveTo(name))
            return false;
        m_host->addRecentFile(name);
        markSaved();
        return true;
    }
    m_host->showStatusMessage(tr("Export document to file %1").arg(name), kStatusTimeout);
    m_host->updateUIState();
    if (kind == IETool::SaveKind::Pdf)
        return exportToPdf(name);
    if (!exportDocument(name))
        return false;
    m_host->addRecentFile(name);
    return true;
}

bool CMdiChild::saveTo(const QString &path) {
    if (path.isEmpty())
        return false;
    CKvtProjectFileWatcher *watcher = m_host->projectFileWatcher();
    const QString current = m_document->GetFilePath();
    if (watcher && !current.isEmpty() && current != path)
        watcher->watcher()->removePath(current);
    const bool saved = runSaving([&] {
        CFileWatchSuspendGuard guard(watcher, path);
        SaveSettings();
        m_document->Save(path);
        setDocumentTitle(QFileInfo(path).fileName());
    });
    // A failed save keeps the old file watched.
    if (!saved && watcher && !current.isEmpty() && current != path && QFileInfo::exists(current))
        watcher->watcher()->addPath(current);
    return saved;
}

bool CMdiChild::exportDocument(const QString &path) {
    bool exported = false;
    runReportingExceptions([&] {
        try {
            m_document->ExportFile(path);
            exported = true;
        } catch (const CancelException &) {
            return;  // the user cancelled: nothing written, nothing to report
        } catch (...) {
            // Shown as the application shows a message: "Message: %1".
            throw currentExceptionText();
        }
    });
    return exported;
}

bool CMdiChild::exportToPdf(const QString &path) {
    IPrintable *printable = activePrintable();
    if (!printable)
        return false;
    bool written = false;
    runReportingExceptions([&] {
        if (IETool::saveKind(path) != IETool::SaveKind::Pdf)
            return;
        CWaitCursorGuard wait(this);
        auto *view = dynamic_cast<IPrintableView *>(printable);
        if (view && view->usesDateRange())
            view->setDateRange(view->defaultDateFrom(), view->defaultDateTo());
        CPrintableObjRender render(printable, titleWithoutMark());
        render.setPrinter(currentPrinter());
        render.updateLayout();
        render.loadViewPageSetup(m_document.get(), activeViewId());
        if (!render.printer() || !render.isPrintable())
            return;
        render.printer()->setOutputFileName(path);
        // A file that cannot be written whole is thrown in words and replaces nothing.
        written = render.exportToPdf();
    });
    return written;
}

void CMdiChild::printPreview() {
    IPrintable *printable = activePrintable();
    if (!printable)
        return;
    m_host->showStatusMessage(tr("Preview of %1 document").arg(titleWithoutMark()), kStatusTimeout);
    runPrintPreviewCommand(this, printable, m_document.get(), activeViewId());
}

void CMdiChild::print() {
    IPrintable *printable = activePrintable();
    if (!printable)
        return;
    m_host->showStatusMessage(tr("Print of %1 document").arg(titleWithoutMark()), kStatusTimeout);
    runPrintCommand(this, printable, m_document.get(), activeViewId());
}

void CMdiChild::pageSetup() {
    if (IPrintable *printable = activePrintable())
        runPageSetupCommand(printable, m_document.get(), activeViewId());
}

void CMdiChild::showReports() { m_host->runReportsDialog(this, m_document.get()); }
