#pragma once
// STLLiveUpdateService: the version service's port with its endpoint and HTTP proxy held as 8-bit
// texts. Only http and https endpoints are called; any other (the empty one included) fails
// without connecting.

#include "update/LiveUpdateServiceSoap12.h"

#include <string>

class STLLiveUpdateService {
public:
    explicit STLLiveUpdateService(const UpdateCallLimits &limits = defaultUpdateCallLimits());
    virtual ~STLLiveUpdateService();

    void setEndpoint(const std::string &url);
    void setProxy(const std::string &host, int port, const std::string &user, const std::string &password);
    // The next call goes direct; the kept proxy texts stay.
    void clearProxy();
    void setProxyHost(const std::string &host);
    void setProxyPort(int port);
    void setProxyUser(const std::string &user);
    void setProxyPassword(const std::string &password);
    void setCallControl(std::shared_ptr<UpdateCallControl> control) { m_proxy.setCallControl(std::move(control)); }

    // The toolkit's error code, or -1 when the call could not be made. With a response, its result
    // pointer is set; the result lives in the context until the next call.
    int checkApplicationVersion(const std::string &version, int applicationUpdateType, int desktopUpdateType,
                                luns::_luns__CheckApplicationVersionResponse *response);

    struct soap *context() const { return m_proxy.soap; }

private:
    LiveUpdateServiceSoap12 m_proxy;
    std::string m_endpoint;
    std::string m_proxyHost;
    int m_proxyPort = 8080;
    std::string m_proxyUser;
    std::string m_proxyPassword;
};
