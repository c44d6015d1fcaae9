// CMainWindow: the Shared Resources commands of the Tools menu. The resource-pool plug-in does
// the work on pool files; these commands collect what it needs from the active document, ask the
// user and report the plug-in's refusals.

#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/SharedResourcesPrompts.h"
#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "importlib/ProjectImport.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "pluginhost/SharedPoolFile.h"
#include "pluginhost/SharedResources.h"
#include "ui/ExceptionReport.h"
#include "ui/SaveTarget.h"
#include "ui/MessageBox.h"
#include "views/framework/document/MdiChild.h"

#include <stdexcept>

namespace {

// Thrown inside an undo macro when the plug-in refuses, so that the macro is rolled back.
struct SharingRefused {};

// The different non-empty pool paths of the project's resources, first seen first; compared
// exactly.
QStringList sharedPoolPathsOf(const IProject *project) {
    QStringList paths;
    for (const IResource *resource : project->GetResourcesList()) {
        const QString path = resource->GetExternalPath();
        // Paths A.kvt, empty, a.kvt and A.kvt give the list A.kvt, a.kvt: letter case counts, and
        // the order decides which pool the commands suggest first.
        if (!path.isEmpty() && !paths.contains(path))
            paths << path;
    }
    return paths;
}

// Whether the resource-pool plug-in is loaded; the user is told when not.
bool sharingPlugInLoadedOrTell() {
    if (isResourceSharingLoaded())
        return true;
    // A free function has no tr of its own; calling the window's keeps the text in the CMainWindow
    // translation context.
    showInformationMessage(CMainWindow::tr("You must load the plug-in for sharing first"));
    return false;
}

}  // namespace

// Common entry check of the commands that work on the active document: plug-in first, then
// document, then file path if asked for. The user has already been told the reason when it returns
// null, so callers just return. A path only shows that the document has a file, not that its
// latest changes are in it.
IDocument *CMainWindow::sharedResourcesDocument(bool needsFilePath) {
    if (!sharingPlugInLoadedOrTell())
        return nullptr;
    CMdiChild *child = activeDocumentWindow();
    IDocument *document = child ? child->document() : nullptr;
    if (!document) {
        showInformationMessage(tr("You must create a project first"));
        return nullptr;
    }
    if (needsFilePath && document->GetFilePath().isEmpty()) {
        showInformationMessage(tr("You must save the project first"));
        return nullptr;
    }
    return document;
}

// Either shares the document's own resources to a pool or takes those of a pool into the document,
// as the user chooses in the prompt. The document needs a file path because shareResources is
// given it.
void CMainWindow::on_action_Share_Resources_triggered() {
    runReportingExceptions([this] {
        IDocument *document = sharedResourcesDocument(true);
        if (!document)
            return;
        const QStringList pools = sharedPoolPathsOf(document->GetProject());
        // value(0) gives an empty string when no resource comes from a pool yet, where first()
        // would not be allowed.
        QString poolPath = pools.value(0);
        bool poolTakesPrecedence = true;
        bool shareOwnResources = true;
        // The last three arguments carry the suggestions in and the user's choices out; false ends
        // the command before the document is touched.
        if (!sharedResourcesPrompts().askShareResources(this, enumerateSharedFiles(), poolPath, poolTakesPrecedence,
                                                        shareOwnResources))
            return;
        IScheduleEngine *engine = document->GetScheduleEngine();
        // The plug-in's edits of the document are one undo step, taken back when it refuses.
        try {
            // The guard must live inside the try block: an exception leaving the block destroys it
            // while unwinding, and that takes the edits back. By the time the handler shows its
            // message the document is as it was.
            CUndoStackMacroGuard macro(document->GetUndoStack(), tr("Share Resources"));
            // poolTakesPrecedence matters only when resources are taken from the pool; sharing
            // ignores it.
            const bool done = shareOwnResources ? shareResources(poolPath, document->GetFilePath(), engine)
                                                : extractResources(poolPath, engine, poolTakesPrecedence);
            // A plain return value would let the guard end normally and keep a half-done edit, so
            // a refusal is turned into an exception.
            if (!done)
                throw SharingRefused{};
        } catch (const SharingRefused &) {
            showInformationMessage(shareOwnResources ? tr("The resources could not be shared to %1").arg(poolPath)
                                                     : tr("The resources of %1 could not be used").arg(poolPath));
        }
    });
}

// Updates one pool file from the active document. A single pool is used without asking; with
// several, the user picks one. No undo macro is opened here, unlike in the other two commands that
// work on the document.
void CMainWindow::on_action_Shared_Resources_Synchronize_Resource_Pool_triggered() {
    runReportingExceptions([this] {
        IDocument *document = sharedResourcesDocument(true);
        if (!document)
            return;
        const QStringList pools = sharedPoolPathsOf(document->GetProject());
        if (pools.isEmpty()) {
            showInformationMessage(tr("This kvt file does not contain a resource from shared file"));
            return;
        }
        // The first pool is both the answer when there is no choice and the suggestion when there
        // is; askItem replaces it with the one picked.
        QString poolPath = pools.first();
        // A cancelled choice synchronises nothing.
        if (pools.size() > 1 &&
            !sharedResourcesPrompts().askItem(
                this, tr("Select file"),
                tr("This kvt file contains resources from different shared file. Which of them do you want to "
                   "update&"),
                pools, poolPath))
            return;
        if (!synchronizeResourcePool(poolPath, document->GetFilePath(), document->GetScheduleEngine()))
            showInformationMessage(tr("The resource pool %1 could not be updated").arg(poolPath));
    });
}

// Copies the data of pool resources into the project's resources that came from them, for all
// pools in one undo step. Unlike sharing, it does not roll back on a problem: a pool or resource
// that fails is noted in skipped and the rest is still refreshed. The document's own path is not
// used, so an unsaved project will do.
void CMainWindow::on_action_Shared_Resources_Refresh_Resource_data_triggered() {
    runReportingExceptions([this] {
        IDocument *document = sharedResourcesDocument(false);
        if (!document)
            return;
        IScheduleEngine *engine = document->GetScheduleEngine();
        IProject *project = document->GetProject();
        QStringList skipped;
        {
            // The inner block ends the macro before the message about skipped items is shown.
            CUndoStackMacroGuard macro(document->GetUndoStack(), tr("Refresh Resource Data"));
            for (const QString &poolPath : sharedPoolPathsOf(project)) {
                // Opened anew for each pool and kept until its resources are done, since
                // poolEngine and the source resources are reached through it.
                CSharedPoolFile pool;
                IScheduleEngine *poolEngine = pool.open(poolPath) ? pool.scheduleEngine() : nullptr;
                if (!poolEngine) {
                    skipped << tr("The resource pool %1 could not be opened; its resources were not refreshed.")
                                   .arg(poolPath);
                    continue;
                }
                // The identifiers are collected before anything is edited, so the updates below do
                // not run while the project's resource list is being walked.
                QList<DBOID> members;
                for (const IResource *resource : project->GetResourcesList())
                    if (resource->GetExternalPath() == poolPath)
                        members << resource->GetID();
                for (const DBOID &id : members) {
                    IResource *resource = engine->getResource(id);
                    const IResource *source = nullptr;
                    try {
                        // Two identifiers are in play: a project resource with ID 12 and external
                        // ID 7 is looked up as 7 in the pool and as 12 in the document. An
                        // exception and a null result are treated alike, as no match.
                        source = poolEngine->getResource(resource->GetExternalID());
                    } catch (const std::logic_error &) {
                        // an identifier the pool does not know
                    }
                    if (!source) {
                        skipped << tr("The resource pool %1 has no resource for \"%2\"; it was not refreshed.")
                                       .arg(poolPath, resource->GetName());
                        continue;
                    }
                    CProjectImport::UpdateFixedResourceFields(engine, id.value(), source);
                    CProjectImport::CopyResourceCalendar(engine, id, poolEngine->getProject(), source);
                    // The computed values come last, after the fixed fields and the calendar, on
                    // the resource as the engine now returns it rather than through the earlier
                    // pointer.
                    engine->getResource(id)->CopyComputedValues(source);
                }
            }
        }
        if (!skipped.isEmpty())
            showInformationMessage(skipped.join(QLatin1Char('\n')));
    });
}

// Needs the plug-in but no open document, so it checks only for that and skips
// sharedResourcesDocument. The pool is chosen first, then the target file; cancelling either ends
// the command with nothing created. Success is not announced, and the new file is not opened here.
void CMainWindow::on_action_Shared_Resources_Create_Master_Project_For_Resource_Pool_triggered() {
    runReportingExceptions([this] {
        if (!sharingPlugInLoadedOrTell())
            return;
        QString poolPath;
        if (!sharedResourcesPrompts().askItem(
                this, tr("Select resource pool"),
                tr("Please select a resource pool file from which masrer project will be created"),
                enumerateSharedFiles(), poolPath))
            return;
        const QString masterPath = getSaveTargetInLastDir(this, QString(), QString(), tr("Quorvel Project Plans (*.kvt)"),
                                                          nullptr, QFileDialog::DontResolveSymlinks);
        if (masterPath.isEmpty())
            return;
        if (!createMasterProject(poolPath, masterPath, nullptr))
            showInformationMessage(tr("Can't save ") + masterPath);
    });
}
