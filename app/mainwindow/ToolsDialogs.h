#pragma once
// CToolsDialogs: the dialogs behind the main window's tools and project commands that belong to
// folders above or beside the main window (options, working time, levelling, baselines, reports,
// Assign Resources, the update check). Each is an entry the program fills at start-up, before the
// main window is built; tests fill them with recording fakes. A command whose entry is empty when
// the main window is built stays disabled.

#include "dialogs/objects/IAssignResourcesDialog.h"
#include "model/LevelingException.h"

#include <QString>

#include <functional>
#include <memory>

class CResourceLeveler;
class IDocument;
class IObjectsView;
class IProject;
class QDialog;
class QWidget;
class UpdateChecker;

struct CToolsDialogs {
    // The options dialog for the document (null: none); true when accepted.
    std::function<bool(QWidget *parent, IDocument *document)> options;
    // The Change Working Time dialog for the document, no calendar preselected.
    std::function<void(QWidget *parent, IDocument *document)> changeWorkingTime;
    // The manual levelling dialog over the leveller's conflicts; true when accepted.
    std::function<bool(QWidget *parent, IDocument *document, CResourceLeveler *leveler)> leveling;
    // The levelling exceptions dialog over the project's exceptions; true when accepted.
    std::function<bool(QWidget *parent, IDocument *document, LevelingExceptionMap *exceptions)> levelingExceptions;
    // The new-baseline dialog: true when accepted, with the name and the comments as plain text.
    std::function<bool(QWidget *parent, QString *name, QString *comments)> createBaseline;
    // The baseline chooser for the project under the title (empty: its own); the chosen
    // baseline's index, -1 when none was chosen or the dialog was cancelled.
    std::function<int(QWidget *parent, IProject *project, const QString &title)> chooseBaseline;
    // The reports dialog for the document; true when it ran.
    std::function<bool(QWidget *parent, IDocument *document)> reports;
    // A new Assign Resources dialog with the parent; owned by the caller.
    std::function<IAssignResourcesDialog *(QWidget *parent)> assignResources;
    // Starts an update check now.
    std::function<void()> checkForUpdates;
    // Runs the proxy settings dialog of the update check.
    std::function<void()> proxySettings;
    // The update checker the main window makes and owns (null: none); the program's main fills it.
    std::function<std::unique_ptr<UpdateChecker>()> makeUpdateChecker;

    static CToolsDialogs &instance() {
        static CToolsDialogs dialogs;
        return dialogs;
    }
};
