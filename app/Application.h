#pragma once
// CApplication: the application object. It installs the program's services, loads the outside
// synchronisation library, creates and owns the main window, drives the UI-state timer, runs
// deferred calls, and is the last trap for exceptions that escape an event handler.
//
// Start-up (main):  CApplication app(argc, argv); installTranslations(&app);
//                   theApplication = &app; init() ? exec() : 0

#include "ui/DelayedCall.h"

#include <QApplication>
#include <QPointer>
#include <QPrinterInfo>
#include <QString>
#include <QTimer>

#include <memory>

class ISyncEngine;
class QLibrary;
class QMainWindow;

class CApplication : public QApplication {
    Q_OBJECT

public:
    CApplication(int &argc, char **argv);
    ~CApplication() override;

    // The document named by the arguments: exactly one argument after the program.
    static QString startupFileFromArguments(const QStringList &arguments);

    // Start-up after construction; true when the main window exists at its end.
    bool init();
    // Creates and shows the main window and runs the start-up action; true when the window exists.
    bool createMainWindow();
    // Loads the library from the program's folder and resolves its engine; false without either.
    bool loadSyncLibrary();
    // The same for the library at an absolute path.
    bool loadSyncLibraryFrom(const QString &path);
    void unloadSyncLibrary();

    bool notify(QObject *receiver, QEvent *event) override;

    QMainWindow *mainWindow() const { return m_mainWindow; }
    const QString &startupFile() const { return m_startupFile; }
    ISyncEngine *syncEngine() const { return m_syncEngine; }
    const QString &translationsFolder() const { return m_translationsFolder; }
    const QPrinterInfo &defaultPrinter() const { return m_defaultPrinter; }
    QTimer &uiTimer() { return m_uiTimer; }

public slots:
    void functionDispatcher(DelayedFunctionType function);
    void startUpdateUItimer();
    void stopUpdateUItimer();

    // Closes and deletes the main window; nothing without one.
    void destroyMainWindow();

private:
    // Opens the start-up document; a failure is shown and the program goes on.
    void openStartupDocument();

    QMainWindow *m_mainWindow = nullptr;  // owned; null until created
    QString m_startupFile;                // from the command line; empty when none
    ISyncEngine *m_syncEngine = nullptr;  // owned by the library; null without it
    QLibrary *m_syncLibrary = nullptr;    // owned; null when not loaded
    QPrinterInfo m_defaultPrinter;        // taken once at start-up
    QTimer m_uiTimer;                     // drives the main window's UI-state refresh
    QString m_translationsFolder;         // program folder + "/translations"
};

// The application object; null before main sets it and after it is destroyed.
extern QPointer<CApplication> theApplication;

// Steps of main after construction: translations, theApplication, init and the event loop. The
// exit code: the event loop's, 0 when start-up ends before it, -1 after a start-up exception.
int runApplication(CApplication &application);
