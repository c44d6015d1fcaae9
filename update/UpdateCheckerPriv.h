#pragma once
// The update checker's worker thread (see UpdateChecker.h).

#include "update/UpdateCallControl.h"
#include "update/UpdateChecker.h"

#include <QThread>

#include <memory>
#include <mutex>

class UpdateChecker::UpdateCheckerPriv : public QThread {
    Q_OBJECT
public:
    explicit UpdateCheckerPriv(QObject *parent);
    ~UpdateCheckerPriv() override;

    void setVersion(const QString &version);
    void setManualCheck();
    void resetReminder();
    void setProxy(const QString &host, int port, const QString &user, const QString &password);
    void clearProxy();
    void setServiceUrl(const QString &url);
    // Shuts the call in progress down and refuses later ones; true when the thread ended within a
    // second.
    bool stop();

signals:
    // The download location and the offered version; two empty texts: no new version.
    void showUpdateNotificator(QString url, QString version);
    // A manual check that could not ask the service.
    void serviceNotReached();

protected:
    void run() override;

private:
    struct Inputs {
        QString version;
        bool manualCheck = false;
        QString serviceUrl;
        bool proxySet = false;
        QString proxyHost;
        int proxyPort = -1;
        QString proxyUser;
        QString proxyPassword;
    };
    std::mutex m_mutex;
    Inputs m_inputs;
    std::shared_ptr<UpdateCallControl> m_control = std::make_shared<UpdateCallControl>();
};
