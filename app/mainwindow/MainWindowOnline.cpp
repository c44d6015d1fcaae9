// CMainWindow: online working mode. The working mode decides which of the three File menus the
// menu bar shows, whether the local file commands show and whether the project files are watched;
// the commands of the online File menus ask the synchronisation engine which file to open, where
// to save and whom the team holds. Without an engine they do nothing.

#include "app/mainwindow/MainWindow.h"

#include "app/Application.h"
#include "app/ISyncEngine.h"
#include "app/WorkingMode.h"
#include "app/mainwindow/TeamMembersTree.h"
#include "engine/IDocument.h"
#include "ui/ExceptionReport.h"
#include "ui/MessageBox.h"
#include "views/framework/document/ProjectFileWatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMdiArea>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>

#include <exception>
#include <stdexcept>

namespace {

const int onlineStatusTimeout = 3000;  // ms a command's confirmation stays in the status bar

// The engine of the loaded synchronisation library; null without one.
ISyncEngine *onlineSyncEngine() {
    return theApplication ? theApplication->syncEngine() : nullptr;
}

QString onlineDocumentPath(CMdiChild *child) {
    IDocument *document = child ? child->document() : nullptr;
    return document ? document->GetFilePath() : QString();
}

}  // namespace

CKvtProjectFileWatcher *CMainWindow::projectFileWatcher() {
    return m_projectFileWatcher;
}

void CMainWindow::applyWorkingModeToMenus(int mode) {
    QMenu *const fileMenus[] = {m_ui.menuFile, m_ui.menuFile_Online, m_ui.menuFile_Offline};
    if (mode < 1 || mode > 3)
        throw std::runtime_error("Invalid working mode");
    QAction *const shown = fileMenus[mode - 1]->menuAction();

    QMenuBar *bar = m_ui.mainMenu;
    const QList<QAction *> entries = bar->actions();
    for (QAction *entry : entries) {
        if (entry == m_ui.menuEdit->menuAction()) {
            bar->insertAction(entry, shown);  // moves it when it is in the bar already
        } else if (entry != shown) {
            for (QMenu *menu : fileMenus)
                if (entry == menu->menuAction())
                    bar->removeAction(entry);
        }
    }

    const bool local = mode == 1;
    for (QAction *action : {m_ui.action_File_Import, m_ui.action_File_Export, m_ui.action_File_Save,
                            m_ui.action_File_SaveAs, m_ui.action_File_Open, m_ui.action_File_New})
        action->setVisible(local);
    // The separators after Open and after Save As.
    int separators = 0;
    for (QAction *action : m_ui.mainToolBar->actions()) {
        if (separators == 2)
            break;
        if (action->isSeparator()) {
            action->setVisible(local);
            ++separators;
        }
    }
}

void CMainWindow::applyWorkingMode() {
    runReportingExceptions([this] {
        std::exception_ptr refusal;
        try {
            applyWorkingModeToMenus(::workingMode);
        } catch (const std::runtime_error &) {
            // A mode the menus refuse is not kept: the window goes on in local work, whose menus
            // it shows, and the refusal is reported.
            refusal = std::current_exception();
            ::workingMode = 1;
            applyWorkingModeToMenus(1);
        }
        if (::workingMode != 1) {
            delete m_projectFileWatcher;
        } else if (!m_projectFileWatcher) {
            m_projectFileWatcher = new CKvtProjectFileWatcher(this);
            connect(m_projectFileWatcher, &CKvtProjectFileWatcher::fileChanged, this,
                    &CMainWindow::onDocumentFileChanged);
        }
        if (refusal)
            std::rethrow_exception(refusal);
    });
}

void CMainWindow::onDocumentFileChanged(QString path) {
    runReportingExceptions([&] {
        CMdiChild *child = findDocumentWindow(path, false);
        if (!child || m_askingToReopen)
            return;
        const QScopedValueRollback<bool> asking(m_askingToReopen, true);
        if (!QFileInfo::exists(path)) {
            showWarningMessage(tr("The file %1 was removed or renamed by another program.\n"
                                  "The document stays open here; save it to keep it.")
                                   .arg(QDir::toNativeSeparators(path)));
            return;
        }
        // A file replaced by another program leaves the watcher: it is watched again.
        if (m_projectFileWatcher && !m_projectFileWatcher->isWatching(path))
            m_projectFileWatcher->watcher()->addPath(path);
        const int answer = showQuestionMessage(
            tr("The file %1 was changed by another program.\nDo you want to reopen it? The changes made here "
               "since it was last saved will be lost.")
                .arg(QDir::toNativeSeparators(path)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        // The document as it is here is given up: closed without asking to save, then read again.
        if (IDocument *document = child->document())
            if (QUndoStack *stack = document->GetUndoStack())
                stack->setClean();
        child->markSaved();
        child->close();
        openDocument(path, true);
    });
}

void CMainWindow::on_action_File_Online_New_triggered() {
    QMetaObject::invokeMethod(this, "on_action_File_New_triggered", Qt::QueuedConnection);
}

void CMainWindow::on_action_File_Online_Open_triggered() {
    runReportingExceptions([this] {
        ISyncEngine *engine = onlineSyncEngine();
        if (!engine)
            return;
        const QString path = engine->getOpenFilePath(::workingMode);
        if (path.isEmpty()) {
            showWarningMessage(tr("Can't open file"));
            return;
        }
        on_file_Open(path);  // activates the window that has it open already
    });
}

void CMainWindow::on_action_File_Online_Close_triggered() {
    runReportingExceptions([this] {
        CMdiChild *child = m_currentDocumentWindow;
        if (!child)
            return;
        statusBar()->showMessage(tr("Close document %1").arg(onlineDocumentPath(child)), onlineStatusTimeout);
        child->close();
    });
}

void CMainWindow::on_action_File_Online_Get_updates_triggered() {}

void CMainWindow::on_action_File_Online_NewResource_triggered() {
    runReportingExceptions([] {
        if (ISyncEngine *engine = onlineSyncEngine())
            engine->newResource();
    });
}

void CMainWindow::on_action_File_Online_ManageTeam_triggered() {
    runReportingExceptions([this] {
        CMdiChild *child = m_currentDocumentWindow;
        ISyncEngine *engine = onlineSyncEngine();
        IDocument *document = child ? child->document() : nullptr;
        if (!document || !engine)
            return;
        CXmlNode members = buildTeamMembersTree(document->GetProject());
        engine->manageTeam(&members);
    });
}

void CMainWindow::on_action_File_Online_Publish_triggered() {}

void CMainWindow::on_action_File_Online_Save_triggered() {
    runReportingExceptions([this] {
        CMdiChild *child = m_currentDocumentWindow;
        ISyncEngine *engine = onlineSyncEngine();
        if (!child || !engine)
            return;
        // A file already in the engine's folder is written where it is; any other document goes
        // under the name the engine gives. The document window's own Save writes nothing outside
        // working mode 1, so both cases write through saveTo.
        const QString path = onlineDocumentPath(child);
        const bool inPlace = !path.isEmpty() && QFileInfo(path).absolutePath() == engine->getCacheFolder();
        const QString target = inPlace ? path : engine->getSaveFilePath();
        if (target.isEmpty()) {
            showWarningMessage(tr("The document was not saved: the synchronisation engine named no file for it."));
            return;
        }
        if (!child->saveTo(target))
            return;  // the failure has been shown
        child->markSaved();
        statusBar()->showMessage(tr("Save document %1").arg(onlineDocumentPath(child)), onlineStatusTimeout);
    });
}

void CMainWindow::on_action_File_Online_Save_to_local_drive_triggered() {
    runReportingExceptions([this] {
        CMdiChild *child = m_currentDocumentWindow;
        if (!child || !child->saveAs())
            return;  // cancelled, or the failure has been shown
        statusBar()->showMessage(tr("Save document %1").arg(onlineDocumentPath(child)), onlineStatusTimeout);
    });
}

void CMainWindow::on_action_File_Online_Go_to_Online_triggered() {
    runReportingExceptions([this] {
        ISyncEngine *engine = onlineSyncEngine();
        if (!engine)
            return;
        // The menus switch first: a mode they refuse is reported and not kept. The project file
        // watcher stays as it is until the next applyWorkingMode.
        const int mode = engine->getWorkingMode();
        applyWorkingModeToMenus(mode);
        ::workingMode = mode;
    });
}

void CMainWindow::on_action_File_Online_Exit_triggered() {
    on_action_File_Exit_triggered();
}
