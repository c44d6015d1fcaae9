// CMainWindow: the Help menu's pages and About, and the project statistics.

#include "app/mainwindow/MainWindow.h"

#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/StatisticDlg.h"
#include "app/mainwindow/DocumentWindow.h"
#include "engine/IDocument.h"
#include "ui/ExceptionReport.h"
#include "ui/HelpBrowser.h"

void CMainWindow::on_action_Help_Help_triggered() {
    runReportingExceptions([] { HelpBrowser::openPage(HelpBrowser::startPage()); });
}

void CMainWindow::on_action_Help_Interactive_Help_triggered() {
    runReportingExceptions([this] {
        if (CMdiChild *child = m_currentDocumentWindow)
            HelpBrowser::openPage(HelpBrowser::pageOfView(child->activeViewId()));
    });
}

void CMainWindow::on_action_Help_About_triggered() {
    runReportingExceptions([] {
        CAboutDlg dialog;
        dialog.exec();
    });
}

void CMainWindow::on_action_Statistic_trigged() {
    runReportingExceptions([this] {
        CMdiChild *child = activeDocumentWindow();
        IDocument *document = child ? child->document() : nullptr;
        if (!document)
            return;
        CStatisticDlg dialog(this, document);
        dialog.exec();
    });
}
