#pragma once
// ExtResMenuHandler: keeps the submenu "New Resource From" of the Insert menu in step with the
// loaded resource-provider plug-ins (mode 32). The submenu exists only while at least one provider
// is loaded; its first entry starts the provider, the others name sources not offered yet and stay
// disabled.

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>

class ExtResMenuHandler : public QObject {
    Q_OBJECT

public:
    ExtResMenuHandler();
    ~ExtResMenuHandler() override;

    // Brings the submenu in line with the loaded plug-ins: removes it when no provider is loaded,
    // appends it to the parent menu when one is and the submenu does not exist yet.
    void update();

    QMenu *parentMenu = nullptr;              // receives the submenu; the main window's Insert menu
    QAction *textFileAction = nullptr;        // "Text File..."
    QAction *activeDirectoryAction = nullptr;  // "Active Directory..."
    QAction *addressBookAction = nullptr;     // "Address Book..."
    QAction *projectServerAction = nullptr;   // "Project Server..."
    QPointer<QMenu> submenu;                  // owned; null while no provider is loaded

public slots:
    void on_triggered(QAction *action);

private:
    void deleteSubmenu();
};
