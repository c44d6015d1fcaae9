// CMainWindow: what its document windows ask of the format tool bar and of the tools dialogs.

#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/FormatToolBar.h"
#include "app/mainwindow/ToolsDialogs.h"
#include "dialogs/objects/InsertedProjectFindDlg.h"
#include "engine/IDocument.h"
#include "ui/ExceptionReport.h"

void CMainWindow::tableSelectionChanged() {
    if (m_formatToolBar)
        m_formatToolBar->OnTableSelectionChanged();
}

bool CMainWindow::runLevelingDialog(IDocument *document, CResourceLeveler *leveler) {
    const auto &dialog = CToolsDialogs::instance().leveling;
    return dialog && dialog(this, document, leveler);
}

bool CMainWindow::runLevelingExceptionsDialog(IDocument *document, LevelingExceptionMap *exceptions) {
    const auto &dialog = CToolsDialogs::instance().levelingExceptions;
    return dialog && dialog(this, document, exceptions);
}

bool CMainWindow::runReportsDialog(QWidget *parent, IDocument *document) {
    const auto &dialog = CToolsDialogs::instance().reports;
    return dialog && dialog(parent ? parent : this, document);
}

void CMainWindow::checkExternalProjects(IDocument *document) {
    // A failure here is reported and leaves the opened document alone.
    runReportingExceptions([&] {
        if (document)
            checkExternalProjectDependencies(document->GetProject(), document->GetScheduleEngine(), this);
    });
}
