#pragma once
// UpdateChecker: asks the version service on a worker thread whether a release is offered and shows
// the update dialog on the GUI thread. The main window owns it. The first construction asks
// whether to check on every start (through the program's message boxes), and checks at once when
// automatic checks are on.
//
// The worker copies its inputs under a lock at the start of each check, reads a settings object of
// its own and makes a toolkit context per check. Destruction never terminates the thread: it shuts
// the call's socket down and waits up to a second; a thread still connecting after that is left to
// end on its own, cut off from the checker, and deletes itself.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;

class UpdateChecker : public QObject {
    Q_OBJECT
public:
    class UpdateCheckerPriv;

    UpdateChecker();
    ~UpdateChecker() override;

    // Automatic check: only when automatic checks are on.
    void checkForUpdates(const QString &version);
    // Manual check: shows the outcome whatever it is.
    void checkNow(const QString &version);
    // Empty: the stored version; otherwise stores it.
    void setVersion(const QString &version);
    // Empty: the stored service address.
    void setServiceUrl(const QString &url);
    // A proxy for checks while the proxy settings do not ask for one.
    void setProxy(const QString &host, int port, const QString &user, const QString &password);
    void clearProxy();
    void showProxySettings();

    // How the checker runs its modal dialogs (null: QDialog::exec). Tests record them instead.
    using DialogRunner = std::function<void(QDialog *dialog)>;
    static void setDialogRunner(DialogRunner runner);

    UpdateCheckerPriv *worker() const;

public slots:
    void onShowUpdateNotificator(QString url, QString version);
    // A manual check did not get an answer from the service.
    void onShowServiceNotReached();

private:
    QPointer<UpdateCheckerPriv> m_worker;
};
