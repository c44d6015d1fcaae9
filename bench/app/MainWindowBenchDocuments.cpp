#include "MainWindowBenchDocuments.h"

#include "app/mainwindow/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

void closeMainWindowBenchDocuments(CMainWindow &window) {
    for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList()) {
        sub->setWindowModified(false);
        delete sub;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
