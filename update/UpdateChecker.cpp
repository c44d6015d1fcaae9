#include "update/UpdateChecker.h"

#include "update/FmtUpdateDialog.h"
#include "update/ProxySettingsDlg.h"
#include "update/Settings.h"
#include "update/UpdateCheckerPriv.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>

namespace {
UpdateChecker::DialogRunner &dialogRunner() {
    static UpdateChecker::DialogRunner runner;
    return runner;
}

void runDialog(QDialog *dialog) {
    if (dialogRunner())
        dialogRunner()(dialog);
    else
        dialog->exec();
}
}  // namespace

UpdateChecker::UpdateChecker() {
    m_worker = new UpdateCheckerPriv(this);
    connect(m_worker, &UpdateCheckerPriv::showUpdateNotificator, this, &UpdateChecker::onShowUpdateNotificator);
    connect(m_worker, &UpdateCheckerPriv::serviceNotReached, this, &UpdateChecker::onShowServiceNotReached);
    setServiceUrl(QString());
    Settings *settings = Settings::instance();
    if (settings->askForChecking()) {
        QString name = QCoreApplication::applicationName();
        if (name.isEmpty())
            name = tr("application");
        const int answer = showTitledQuestionMessage(
            tr("Application Updater"), tr("Would you like %1 to check for updates\non each application start?").arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        settings->setAskForChecking(false);
        settings->setCheckForUpdates(answer == QMessageBox::Yes);
    }
    if (settings->checkForUpdates())
        checkForUpdates(QString());
}

UpdateChecker::~UpdateChecker() {
    UpdateCheckerPriv *worker = m_worker;
    if (!worker)
        return;
    worker->disconnect(this);
    if (!worker->stop()) {
        // Still inside a connect attempt that the shutdown cannot reach: it ends on its own time-out
        // and the thread object goes with it.
        worker->setParent(nullptr);
        connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        if (worker->isFinished())
            worker->deleteLater();
    }
}

void UpdateChecker::checkForUpdates(const QString &version) {
    if (!Settings::instance()->checkForUpdates())
        return;
    m_worker->setVersion(version);
    m_worker->start(QThread::LowestPriority);
}

void UpdateChecker::checkNow(const QString &version) {
    m_worker->resetReminder();
    m_worker->setVersion(version);
    m_worker->setManualCheck();
    m_worker->start(QThread::LowestPriority);
}

void UpdateChecker::setVersion(const QString &version) {
    QString v = version;
    if (v.isEmpty())
        v = Settings::instance()->version();
    else
        Settings::instance()->setVersion(v);
    m_worker->setVersion(v);
}

void UpdateChecker::setServiceUrl(const QString &url) {
    m_worker->setServiceUrl(url.isEmpty() ? Settings::instance()->serviceUrl() : url);
}

void UpdateChecker::setProxy(const QString &host, int port, const QString &user, const QString &password) {
    m_worker->setProxy(host, port, user, password);
}

void UpdateChecker::clearProxy() { m_worker->clearProxy(); }

void UpdateChecker::showProxySettings() {
    ProxySettingsDlg dialog(nullptr);
    runDialog(&dialog);
}

void UpdateChecker::setDialogRunner(DialogRunner runner) { dialogRunner() = std::move(runner); }

UpdateChecker::UpdateCheckerPriv *UpdateChecker::worker() const { return m_worker; }

void UpdateChecker::onShowUpdateNotificator(QString url, QString version) {
    FmtUpdateDialog dialog(url, version, nullptr);
    runDialog(&dialog);
}

void UpdateChecker::onShowServiceNotReached() {
    FmtUpdateDialog dialog(QString(), QString(), nullptr);
    dialog.setServiceNotReached();
    runDialog(&dialog);
}
