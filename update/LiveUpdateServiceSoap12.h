#pragma once
// LiveUpdateServiceSoap12: the version service's SOAP 1.2 port over a gSOAP context of its own. It
// sends SOAP 1.1 envelopes (the envelope prefix is bound to the 1.1 namespace) with the SOAPAction
// of the service, reads answers of either version, and bounds each call: connect and receive
// time-outs, answer size and nesting depth. https endpoints verify the server's certificate and
// host name against the system's certificate store.

#include "update/UpdateCallControl.h"

#include "lunsH.h"

#include <memory>

class LiveUpdateServiceSoap12 {
public:
    explicit LiveUpdateServiceSoap12(const UpdateCallLimits &limits = defaultUpdateCallLimits());
    virtual ~LiveUpdateServiceSoap12();
    LiveUpdateServiceSoap12(const LiveUpdateServiceSoap12 &) = delete;
    LiveUpdateServiceSoap12 &operator=(const LiveUpdateServiceSoap12 &) = delete;

    // The toolkit's error code (SOAP_OK is 0).
    virtual int checkApplicationVersion(luns::_luns__CheckApplicationVersion *request,
                                        luns::_luns__CheckApplicationVersionResponse &response);

    // Lets another thread stop the calls of this context (null: none).
    void setCallControl(std::shared_ptr<UpdateCallControl> control);

    struct soap *soap = nullptr;
    const char *soap_endpoint = "http://localhost/Kavetra/Service/LiveUpdateService.asmx";

private:
    std::shared_ptr<UpdateCallControl> m_control;
    std::string m_certificateFile;
    SOAP_SOCKET (*m_openSocket)(struct soap *, const char *, const char *, int) = nullptr;
    int (*m_closeSocket)(struct soap *, SOAP_SOCKET) = nullptr;
    static SOAP_SOCKET openSocket(struct soap *soap, const char *endpoint, const char *host, int port);
    static int closeSocket(struct soap *soap, SOAP_SOCKET socket);
};

// Sets up a context for the version service: its namespace table, UTF-8 texts and the limits.
void configureVersionServiceContext(struct soap *soap, const UpdateCallLimits &limits);
