#include "app/Application.h"

#include "app/FileAssociation.h"
#include "app/GuiServices.h"
#include "app/ISyncEngine.h"
#include "app/Translations.h"
#include "app/ViewRegistration.h"
#include "app/WorkingMode.h"
#include "app/mainwindow/MainWindow.h"
#include "engine/Document.h"
#include "model/DBOID.h"
#include "platform/UnfinishedWrites.h"
#include "storage/ComObject.h"
#include "storage/GlobalConfig.h"
#include "storage/SqlTypes.h"
#include "ui/ExceptionReport.h"
#include "ui/MessageBox.h"
#include "widgets/HunSpellChecker.h"
#include "widgets/InstalledDictionary.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibrary>
#include <QMainWindow>
#include <QModelIndex>

#include <csignal>

QPointer<CApplication> theApplication;
int workingMode = 1;

namespace {
// Calls a slot that the main window may not have yet; nothing when it has none.
void invokeIfPresent(QObject *object, const char *slot, Qt::ConnectionType type = Qt::DirectConnection) {
    const QByteArray signature = QByteArray(slot) + "()";
    if (object && object->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(object, slot, type);
}

bool hasUiStateSlot(QObject *window) {
    return window && window->metaObject()->indexOfMethod("OnUpdateUIState()") >= 0;
}
}  // namespace

CApplication::CApplication(int &argc, char **argv) : QApplication(argc, argv) {
    // A write beyond the limit on the size of the files the program writes (ulimit -f) fails with
    // an error the save reports and the plan stays open, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    m_startupFile = startupFileFromArguments(QCoreApplication::arguments());
    workingMode = 1;
    QCoreApplication::setApplicationName(QStringLiteral("Kavetra"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvel"));
    // What a save cut short left beside its target (the program or kvt-tool killed) goes now.
    UnfinishedWrites::removeLeftovers();
    setDelayedCallDispatcher(this);
    setMessageBoxIconProvider([this] { return m_mainWindow ? m_mainWindow->windowIcon() : QIcon(); });
}

CApplication::~CApplication() {
    unloadSyncLibrary();
    destroyMainWindow();
    setMessageBoxIconProvider({});
}

QString CApplication::startupFileFromArguments(const QStringList &arguments) {
    return arguments.size() == 2 ? arguments.at(1) : QString();
}

bool CApplication::init() {
    m_translationsFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    loadSyncLibrary();  // without the library the program works in mode 1
    connect(this, &QGuiApplication::lastWindowClosed, this, &QCoreApplication::quit);
    // Qt's plug-ins come from its own folders and the program's; the current folder is never
    // searched, so a document's folder cannot supply code.
    registerDelayedFunctionType();
    qRegisterMetaType<QModelIndex>("QModelIndex");
    qRegisterMetaType<DBOID>("DBOID");
    qRegisterMetaType<ChangedTablesMap>("ChangedTablesMap");
    registerGuiServices();
    registerViews();
    registerFileAssociation();
    // A missing or broken dictionary leaves the checker silently without one. Until the user
    // chooses one, the installed dictionary of the user's language is taken.
    CHunSpellChecker::instance().initialize(spellCheckerDictionaryPath(
        CGlobalConfig::instance().GetProperty(QStringLiteral("@spell_checker_path"), QString()).toString()));
    m_defaultPrinter = QPrinterInfo::defaultPrinter();
    return createMainWindow();
}

bool CApplication::loadSyncLibrary() {
    return loadSyncLibraryFrom(syncLibraryPath());
}

bool CApplication::loadSyncLibraryFrom(const QString &path) {
    // Only an absolute path: a bare name would let the system search folders for the library.
    if (!m_syncLibrary && QFileInfo(path).isRelative())
        return false;
    try {
        if (!m_syncLibrary) {
            m_syncLibrary = new QLibrary(path);
            if (!m_syncLibrary->load()) {
                delete m_syncLibrary;
                m_syncLibrary = nullptr;
                return false;
            }
        }
        if (m_syncEngine)
            return true;
        const auto factory =
            reinterpret_cast<GetQLSyncEngeneFunction>(m_syncLibrary->resolve("GetQLSyncEngene"));
        m_syncEngine = factory ? factory() : nullptr;
        if (!m_syncEngine) {
            m_syncLibrary->unload();
            delete m_syncLibrary;
            m_syncLibrary = nullptr;
            return false;
        }
        return true;
    } catch (const QString &message) {
        showWarningMessage(message);
        return false;
    }
}

void CApplication::unloadSyncLibrary() {
    if (!m_syncLibrary)
        return;
    m_syncEngine = nullptr;
    m_syncLibrary->unload();
    delete m_syncLibrary;
    m_syncLibrary = nullptr;
}

bool CApplication::createMainWindow() {
    if (m_mainWindow)
        return true;
    auto *window = new CMainWindow;
    m_mainWindow = window;
    window->showWithStoredGeometry();

    if (!m_startupFile.isEmpty()) {
        workingMode = 1;
        invokeIfPresent(m_mainWindow, "applyWorkingMode");
        openStartupDocument();
    } else {
        if (m_syncEngine)
            workingMode = m_syncEngine->getWorkingMode();
        if (workingMode == 4 || workingMode == 5) {
            unloadSyncLibrary();
            destroyMainWindow();
            QCoreApplication::quit();
            return false;
        }
        invokeIfPresent(m_mainWindow, "applyWorkingMode");
        if (workingMode == 1) {
            const int action =
                CGlobalConfig::instance().GetProperty(QStringLiteral("@startup_action"), 0).toInt();
            if (action == 0) {
                const bool quiet = m_mainWindow && m_mainWindow->metaObject()->indexOfMethod("newDocumentAtStart()") >= 0;
                invokeIfPresent(m_mainWindow, quiet ? "newDocumentAtStart" : "on_action_File_New_triggered",
                                Qt::QueuedConnection);
            } else if (action == 1) {
                auto *window = qobject_cast<CMainWindow *>(m_mainWindow);
                if (window && !window->recentFiles().isEmpty())
                    window->openDocument(window->recentFiles().first(), true);
            }
        }
    }

    if (m_mainWindow) {
        if (hasUiStateSlot(m_mainWindow))
            connect(&m_uiTimer, SIGNAL(timeout()), m_mainWindow, SLOT(OnUpdateUIState()), Qt::UniqueConnection);
        m_mainWindow->setWindowState(m_mainWindow->windowState() | Qt::WindowActive);
        m_mainWindow->activateWindow();
        startUpdateUItimer();
    }
    return m_mainWindow != nullptr;
}

void CApplication::openStartupDocument() {
    runReportingExceptions([this] {
        if (auto *window = qobject_cast<CMainWindow *>(m_mainWindow))
            window->openDocument(m_startupFile, true);
    });
}

void CApplication::destroyMainWindow() {
    if (!m_mainWindow)
        return;
    stopUpdateUItimer();
    m_mainWindow->close();
    delete m_mainWindow;
    m_mainWindow = nullptr;
}

bool CApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

void CApplication::functionDispatcher(DelayedFunctionType function) {
    function();  // an empty function throws std::bad_function_call, which notify reports
}

void CApplication::startUpdateUItimer() {
    if (m_uiTimer.isActive())
        return;
    if (hasUiStateSlot(m_mainWindow))
        connect(this, SIGNAL(focusChanged(QWidget *, QWidget *)), m_mainWindow, SLOT(OnUpdateUIState()),
                Qt::UniqueConnection);
    m_uiTimer.start(1000);
}

void CApplication::stopUpdateUItimer() {
    if (!m_uiTimer.isActive())
        return;
    m_uiTimer.stop();
    if (hasUiStateSlot(m_mainWindow))
        disconnect(this, SIGNAL(focusChanged(QWidget *, QWidget *)), m_mainWindow, SLOT(OnUpdateUIState()));
}

int runApplication(CApplication &application) {
    installTranslations(&application);
    theApplication = &application;
    try {
        return application.init() ? QApplication::exec() : 0;
    } catch (const std::exception &error) {
        showCriticalMessageWithDetails(QObject::tr("Critical Error"), QString::fromUtf8(error.what()));
        return -1;
    }
}
