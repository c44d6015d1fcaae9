#include "update/STLLiveUpdateService.h"

namespace {
const char *orNull(const std::string &text) { return text.empty() ? nullptr : text.c_str(); }
bool isWebAddress(const std::string &url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }
}  // namespace

STLLiveUpdateService::STLLiveUpdateService(const UpdateCallLimits &limits) : m_proxy(limits) {}

STLLiveUpdateService::~STLLiveUpdateService() = default;

void STLLiveUpdateService::setEndpoint(const std::string &url) {
    m_endpoint = url;
    m_proxy.soap_endpoint = m_endpoint.c_str();
}

void STLLiveUpdateService::setProxy(const std::string &host, int port, const std::string &user,
                                    const std::string &password) {
    m_proxyHost = host;
    m_proxyPort = port;
    m_proxyUser = user;
    m_proxyPassword = password;
    if (struct soap *soap = m_proxy.soap) {
        soap->proxy_host = orNull(m_proxyHost);
        soap->proxy_port = m_proxyPort;
        soap->proxy_userid = orNull(m_proxyUser);
        soap->proxy_passwd = orNull(m_proxyPassword);
    }
}

void STLLiveUpdateService::clearProxy() {
    if (struct soap *soap = m_proxy.soap) {
        soap->proxy_host = nullptr;
        soap->proxy_port = 8080;
        soap->proxy_userid = nullptr;
        soap->proxy_passwd = nullptr;
    }
}

void STLLiveUpdateService::setProxyHost(const std::string &host) {
    m_proxyHost = host;
    if (m_proxy.soap)
        m_proxy.soap->proxy_host = orNull(m_proxyHost);
}

void STLLiveUpdateService::setProxyPort(int port) {
    m_proxyPort = port;
    if (m_proxy.soap)
        m_proxy.soap->proxy_port = m_proxyPort;
}

void STLLiveUpdateService::setProxyUser(const std::string &user) {
    m_proxyUser = user;
    if (m_proxy.soap)
        m_proxy.soap->proxy_userid = orNull(m_proxyUser);
}

void STLLiveUpdateService::setProxyPassword(const std::string &password) {
    m_proxyPassword = password;
    if (m_proxy.soap)
        m_proxy.soap->proxy_passwd = orNull(m_proxyPassword);
}

int STLLiveUpdateService::checkApplicationVersion(const std::string &version, int applicationUpdateType,
                                                  int desktopUpdateType,
                                                  luns::_luns__CheckApplicationVersionResponse *response) {
    struct soap *soap = m_proxy.soap;
    if (!soap)
        return SOAP_EOM;
    if (!isWebAddress(m_endpoint))
        return -1;
    if (soap->proxy_host && (soap->proxy_port < 1 || soap->proxy_port > 65535))
        return -1;
    try {
        // The previous call's objects go first: a context keeps only one answer.
        soap_destroy(soap);
        soap_end(soap);
        auto *request = luns::soap_new__luns__CheckApplicationVersion(soap);
        auto *answer = luns::soap_new__luns__CheckApplicationVersionResponse(soap);
        if (!request || !answer)
            return SOAP_EOM;
        request->applicationUpdateType = applicationUpdateType;
        request->version = luns::soap_new_std__string(soap);
        *request->version = version;
        request->desktopLiveUpdateType = desktopUpdateType;
        const int code = m_proxy.checkApplicationVersion(request, *answer);
        if (response) {
            response->CheckApplicationVersionResult = code == SOAP_OK ? answer->CheckApplicationVersionResult : nullptr;
            response->soap = soap;
        }
        return code;
    } catch (...) {
        return -1;
    }
}
