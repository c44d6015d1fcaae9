// The creation of document windows: the entry points and the one procedure they share.

#include "views/framework/document/MdiChild.h"

#include "pluginhost/CancelException.h"

#include "engine/AutoSaveCopy.h"
#include "engine/CalendarErrors.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngine.h"
#include "platform/ProgressReport.h"
#include "storage/IConfig.h"
#include "storage/MessageError.h"
#include "storage/SqlException.h"
#include "ui/MessageBox.h"
#include "ui/TrayMessage.h"
#include "views/framework/PaneLinking.h"
#include "views/framework/document/DocumentInitializer.h"
#include "views/framework/document/DocumentWindowHost.h"
#include "views/framework/document/OpeningWindow.h"
#include "views/framework/document/ProjectFileWatcher.h"
#include "widgets/SplitterEx.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMdiArea>
#include <QUndoGroup>
#include <QUndoStack>

#include <optional>
#include <stdexcept>

namespace {
// The length of the "yyyy-MM-dd-hh-mm-ss" time stamp that ends an auto-save copy's name.
constexpr int kAutoSaveSuffixLength = 19;

// What the levelling-exceptions setting asks for.
bool handleLevelingExceptions(IDocumentWindowHost *host, IDocument *document, LevelingExceptionMap *exceptions,
                              IConfig *config) {
    const int mode = config ? config->GetProperty(QStringLiteral("@leveling_exception"), 2).toInt() : 2;
    switch (mode) {
    case 0:
        return true;
    case 1:
        return host->runLevelingExceptionsDialog(document, exceptions);
    case 2:
        if (exceptions)
            exceptions->clear();
        showTrayMessage(QCoreApplication::translate("CMdiChild", "KVT can't do leveling in automatic mode."));
        return true;
    default:
        return false;
    }
}
}  // namespace

void CMdiChild::installLevelingCallbacks() {
    IDocumentWindowHost *host = m_host;
    IDocument *doc = m_document.get();
    m_document->SetManualLevelingCallback(
        [host, doc](CResourceLeveler *leveler) { return host->runLevelingDialog(doc, leveler); });
    m_document->SetLevelingExceptionsCallback([host, doc](LevelingExceptionMap *exceptions, IConfig *config) {
        return handleLevelingExceptions(host, doc, exceptions, config);
    });
}

CMdiChild *CMdiChild::newDocument(QMdiArea *area, IDocumentWindowHost *host, QUndoGroup *undoGroup) {
    CDocumentInitializerNew initializer;
    return createDocumentWindow(area, initializer, host, undoGroup);
}

CMdiChild *CMdiChild::importFile(const QString &path, IDocumentWindowHost *host, QMdiArea *area,
                                 QUndoGroup *undoGroup) {
    CDocumentInitializerImport initializer(path);
    return createDocumentWindow(area, initializer, host, undoGroup);
}

CMdiChild *CMdiChild::openFile(QMdiArea *area, IDocumentWindowHost *host, const QString &path, QUndoGroup *undoGroup,
                               bool nameFirst) {
    const QString suffix = QFileInfo(path).suffix();
    const bool project = suffix == QStringLiteral("kvt");
    // An auto-save copy opens as the plan it was taken of, with no path of its own: the copy is
    // the program's, not a place the user chose for the plan.
    const bool recovery = !project && AutoSaveCopy::isCopyName(QFileInfo(path).fileName());
    CMdiChild *window = nullptr;
    if (project || suffix.size() == kAutoSaveSuffixLength) {
        CDocumentInitializerOpen initializer(path, host, recovery);
        window = createDocumentWindow(area, initializer, host, undoGroup, nameFirst);
    } else {
        CDocumentInitializerImport initializer(path);
        window = createDocumentWindow(area, initializer, host, undoGroup, nameFirst);
    }
    if (!window)
        return nullptr;
    if (CKvtProjectFileWatcher *watcher = host->projectFileWatcher(); watcher && !path.isEmpty() && !recovery)
        watcher->watcher()->addPath(path);
    // Not a project file: the user is asked to save it under a project name.
    if (!project)
        window->markChangedBesideUndo();
    return window;
}

CMdiChild *CMdiChild::createDocumentWindow(QMdiArea *area, CDocumentInitializer &initializer,
                                           IDocumentWindowHost *host, QUndoGroup *undoGroup, bool nameFirst) {
    if (!host || !area)
        return nullptr;
    auto *window = new CMdiChild(host);
    // Asked before the document's name may stand in the area for the window.
    const bool firstWindow = area->activeSubWindow() == nullptr;
    // The document can be shown only once it is complete: it is read and scheduled in one step,
    // and its parts take the place of the empty ones only when that step has succeeded. Until
    // then a long open shows its name.
    std::optional<COpeningWindow> opening;
    try {
        if (nameFirst)
            opening.emplace(area, initializer.windowTitle());
        initializer.beforeInitialize(window);
        // An opened project is read and scheduled here; an imported one is scheduled below.
        const bool imported = initializer.kind() != CDocumentInitializer::OpenKind;
        {
            const kvt::platform::CProgressSpan span(0, imported ? 0.8 : 0.95);
            initializer.initialize(window->m_document.get());
        }
        // The document has a new undo stack now.
        window->connectUndoStack();
        initializer.afterInitialize(window);
        window->installLevelingCallbacks();
        // The change notice the engine posted while loading goes out now, before the views exist:
        // they are made from the document as it is, and a large project is not laid out twice.
        if (auto *engine = dynamic_cast<QObject *>(window->m_document->GetScheduleEngine())) {
            const kvt::platform::CProgressSpan span(imported ? 0.8 : 0.95, 0.95);
            QCoreApplication::sendPostedEvents(engine, QEvent::MetaCall);
        }
        // A stored plan whose schedule finds no working time (a calendar without any, a task date
        // outside the years the calendars search) would show dates no pass computed: it is
        // refused, naming the task, the calendar and the date, as kvt-tool schedule names it.
        if (const auto *scheduler = dynamic_cast<const CScheduleEngine *>(window->m_document->GetScheduleEngine());
            scheduler && isWorkingTimeAbsent(scheduler->openingScheduleFailure()))
            throw CMessageError(scheduler->openingScheduleFailure());

        area->addSubWindow(window);
        connect(window, &CMdiChild::OnUpdateUIState, area, [host] { host->updateUIState(); });
        connect(window, &CMdiChild::OnUpdateDynamicMenus, area, [host] { host->updateDynamicMenus(); });
        connect(area, &QMdiArea::subWindowActivated, window, &CMdiChild::DoChildActivate);

        const QString title = initializer.windowTitle();
        window->setDocumentTitle(title);
        window->m_document->SetName(title);

        const bool opened = initializer.kind() == CDocumentInitializer::OpenKind;
        bool restoredWindow = false;
        if (opened)
            restoredWindow = window->restoreWindow();
        else
            window->restorePaneViews();

        CMdiChildViewDocker *active = window->activeDocker();
        window->m_upperDocker->hide();
        window->m_lowerDocker->hide();
        active->activate();
        linkPaneViews(window->m_upperDocker->currentView(), window->m_lowerDocker->currentView());
        if (firstWindow)
            host->setViewButtonsEnabled(true);
        host->checkViewButton(active->currentViewId());
        host->registerDocumentWindow(window);
        window->m_upperDocker->show();
        window->m_lowerDocker->show();

        if (undoGroup && window->m_document->GetUndoStack())
            undoGroup->addStack(window->m_document->GetUndoStack());

        int expand = 1;
        IConfig *config = window->m_document->GetConfig();
        if (opened && restoredWindow) {
            const QVariant stored = config->GetProperty(ExpandStateKey, 1);
            if (stored.isValid())
                expand = stored.toInt();
            const QVariant state = config->GetProperty(SplitterStateKey);
            if (state.isValid() && state.typeId() == QMetaType::QByteArray)
                window->m_splitter->restoreState(state.toByteArray());
        } else {
            window->applyDefaultSplit();
        }
        const auto show = [window, expand] {
            if (expand == 0)
                window->showMinimized();
            else if (expand == 1)
                window->showMaximized();
            else
                window->showNormal();
        };
        if (opening)
            opening->giveWayTo(show);
        else
            show();
        opening.reset();

        host->subViewActivated();
        host->checkViewButton(window->activeViewId());
        // What opening repaired is in the plan shown, not in the file: the document starts
        // modified, so that saving writes it, and the user reads which tasks changed.
        if (const auto *scheduler = dynamic_cast<const CScheduleEngine *>(window->m_document->GetScheduleEngine());
            opened && scheduler && !scheduler->openingRepairs().isEmpty()) {
            window->markChangedBesideUndo();
            showWarningMessage(tr("Some values of the file were repaired when it was opened; saving the document "
                                  "keeps them:\n%1")
                                   .arg(scheduler->openingRepairs().join(u'\n')));
        }
        return window;
    } catch (...) {
        // The half-built window goes; the user hears why.
        std::exception_ptr failure = std::current_exception();
        // A calendar without working time is named by the task, the calendar and the date, which
        // only the document's engine can tell.
        QString noWorkingTime;
        try {
            std::rethrow_exception(failure);
        } catch (const CMessageError &error) {
            auto *engine = window->m_document ? dynamic_cast<CScheduleEngine *>(window->m_document->GetScheduleEngine())
                                              : nullptr;
            if (engine && error.message() == workingTimeAbsentMessage())
                noWorkingTime = engine->describeWorkingTimeAbsent();
            else if (isWorkingTimeAbsent(error.message()))
                noWorkingTime = error.message();  // named where it was raised
        } catch (...) {
        }
        window->setWindowModified(false);
        delete window;
        if (!noWorkingTime.isEmpty()) {
            opening.reset();
            initializer.reportError(noWorkingTime);
            return nullptr;
        }
        opening.reset();
        try {
            std::rethrow_exception(failure);
        } catch (const CancelException &) {
            // A cancelled import ends quietly.
        } catch (const QString &text) {
            initializer.reportError(text);
        } catch (const CSqlException &error) {
            initializer.reportError(error.message() + QStringLiteral(":\n") + error.script());
        } catch (const std::logic_error &error) {
            showCriticalMessage(QString::fromUtf8(error.what()));
        } catch (const std::exception &error) {
            showCriticalMessage(QString::fromUtf8(error.what()));
        } catch (...) {
            showUnknownErrorMessage();
        }
        return nullptr;
    }
}
