#include "update/LiveUpdateService.h"

#include "update/STLLiveUpdateService.h"

LiveUpdateService::LiveUpdateService(const UpdateCallLimits &limits)
    : m_service(std::make_unique<STLLiveUpdateService>(limits)) {}

LiveUpdateService::~LiveUpdateService() = default;

bool LiveUpdateService::checkApplicationVersion(int applicationId, int platformId, const QString &version) {
    m_path.clear();
    m_version.clear();
    luns::_luns__CheckApplicationVersionResponse response;
    const int code =
        m_service->checkApplicationVersion(version.toStdString(), applicationId, platformId, &response);
    m_answered = code == SOAP_OK;
    const luns::luns__ApplicationVersioningClass *result = response.CheckApplicationVersionResult;
    if (code != SOAP_OK || !result || !result->Path || !result->Version)
        return false;
    m_path = QString::fromStdString(*result->Path);
    m_version = QString::fromStdString(*result->Version);
    if (m_path.isEmpty() || m_version.isEmpty()) {
        m_path.clear();
        m_version.clear();
        return false;
    }
    return true;
}

void LiveUpdateService::setEndpoint(const QString &url) { m_service->setEndpoint(url.toStdString()); }

void LiveUpdateService::setProxy(const QString &host, int port, const QString &user, const QString &password) {
    m_service->setProxy(host.toStdString(), port, user.toStdString(), password.toStdString());
}

void LiveUpdateService::clearProxy() { m_service->clearProxy(); }

void LiveUpdateService::setCallControl(std::shared_ptr<UpdateCallControl> control) {
    m_service->setCallControl(std::move(control));
}

void LiveUpdateService::setProxyHost(QString host) { m_service->setProxyHost(host.toStdString()); }
void LiveUpdateService::setProxyPort(qint32 port) { m_service->setProxyPort(port); }
void LiveUpdateService::setProxyUser(QString username) { m_service->setProxyUser(username.toStdString()); }
void LiveUpdateService::setProxyPassword(QString password) { m_service->setProxyPassword(password.toStdString()); }
