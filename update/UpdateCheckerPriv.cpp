#include "update/UpdateCheckerPriv.h"

#include "update/LiveUpdateService.h"
#include "update/Settings.h"

UpdateChecker::UpdateCheckerPriv::UpdateCheckerPriv(QObject *parent) : QThread(parent) {}

UpdateChecker::UpdateCheckerPriv::~UpdateCheckerPriv() { stop(); }

void UpdateChecker::UpdateCheckerPriv::setVersion(const QString &version) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputs.version = version;
}

void UpdateChecker::UpdateCheckerPriv::setManualCheck() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputs.manualCheck = true;
}

void UpdateChecker::UpdateCheckerPriv::resetReminder() { Settings::instance()->resetReminder(); }

void UpdateChecker::UpdateCheckerPriv::setProxy(const QString &host, int port, const QString &user,
                                                const QString &password) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputs.proxySet = true;
    m_inputs.proxyHost = host;
    m_inputs.proxyPort = port;
    m_inputs.proxyUser = user;
    m_inputs.proxyPassword = password;
}

void UpdateChecker::UpdateCheckerPriv::clearProxy() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputs.proxySet = false;
}

void UpdateChecker::UpdateCheckerPriv::setServiceUrl(const QString &url) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputs.serviceUrl = url;
}

bool UpdateChecker::UpdateCheckerPriv::stop() {
    m_control->abort();
    return wait(QDeadlineTimer(1000));
}

void UpdateChecker::UpdateCheckerPriv::run() {
    Settings settings;  // this thread's own object over the program's store
    Inputs inputs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_inputs.version.isEmpty())
            m_inputs.version = settings.version();
        inputs = m_inputs;
    }
    LiveUpdateService service;
    service.setCallControl(m_control);
    service.setEndpoint(inputs.serviceUrl);
    if (settings.useProxy())
        service.setProxy(settings.host(), settings.port(), settings.username(), obfuscatePassword(settings.password()));
    else if (inputs.proxySet)
        service.setProxy(inputs.proxyHost, inputs.proxyPort, inputs.proxyUser, inputs.proxyPassword);
    else
        service.clearProxy();

    const bool offered = service.checkApplicationVersion(settings.appId(), settings.platformId(), inputs.version);
    const bool answered = service.answered();
    bool show = false;
    if (offered)
        show = settings.showAvailableUpdate() || settings.lastAskedVersion() != service.version();

    bool manual = false;
    {
        // A manual check asked for while this one ran reports through it.
        std::lock_guard<std::mutex> lock(m_mutex);
        manual = m_inputs.manualCheck;
        m_inputs.manualCheck = false;
    }
    if (m_control->aborted())
        return;
    if (show)
        emit showUpdateNotificator(service.path(), service.version());
    else if (manual && !answered)
        emit serviceNotReached();
    else if (manual)
        emit showUpdateNotificator(QString(), QString());
}
