#include "plugins/sharing/ServiceSoap.h"

#include "plugins/sharing/ShareContext.h"

#include <csignal>
#include <cstring>
#include <mutex>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvt::sharing {

namespace {
// gSOAP takes a positive time-out in seconds and a negative one in microseconds.
int toolkitTimeout(int ms)
{
    return ms % 1000 == 0 ? ms / 1000 : -ms * 1000;
}

const char *const SystemBundle = "/etc/ssl/certs/ca-certificates.crt";
const char *const SystemFolder = "/etc/ssl/certs";
}  // namespace

ServiceSoap::ServiceSoap(const ServiceDeployment &deployment)
    : m_endpoint(deployment.endpoint), m_certificateFile(deployment.certificateFile)
{
    static std::once_flag tlsOnce;
    std::call_once(tlsOnce, [] {
        soap_ssl_init();
        // TLS writes reach the socket without MSG_NOSIGNAL: a server that hangs up while a request
        // is written must not end the program.
        struct sigaction current {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGPIPE, SIG_IGN);
    });
    endpoint = m_endpoint.c_str();
    soap = soap_new();
    if (!soap)
        return;
    configureShareContext(soap);
    soap->connect_timeout = toolkitTimeout(deployment.connectTimeoutMs);
    soap->send_timeout = toolkitTimeout(deployment.receiveTimeoutMs);
    soap->recv_timeout = toolkitTimeout(deployment.receiveTimeoutMs);
    soap->socket_flags = MSG_NOSIGNAL;
}

ServiceSoap::~ServiceSoap()
{
    if (!soap)
        return;
    soap_destroy(soap);
    soap_end(soap);
    soap_free(soap);  // closes the connection and releases the context's buffers first
}

int ServiceSoap::prepareTransport()
{
    if (m_tlsReady || !endpoint || std::strncmp(endpoint, "https://", 8) != 0)
        return SOAP_OK;
    const char *file = nullptr;
    const char *folder = nullptr;
    if (!m_certificateFile.empty()) {
        file = m_certificateFile.c_str();
    } else {
        file = ::access(SystemBundle, R_OK) == 0 ? SystemBundle : nullptr;
        folder = SystemFolder;
    }
    // The server's certificate must chain to a trusted authority and name the endpoint's host.
    if (soap_ssl_client_context(soap, SOAP_SSL_DEFAULT, nullptr, nullptr, file, folder, nullptr))
        return soap->error;
    m_tlsReady = true;
    return SOAP_OK;
}

template <class Request, class Response>
int ServiceSoap::invoke(int (*call)(struct soap *, const char *, const char *, Request *, Response &),
                        int (*send)(struct soap *, const char *, const char *, Request *), Request *request,
                        Response *response)
{
    if (!soap)
        return SOAP_EOM;
    if (prepareTransport())
        return soap->error;
    if (!response) {
        if (send(soap, endpoint, nullptr, request))
            return soap->error;
        return soap_closesock(soap);
    }
    const int result = call(soap, endpoint, nullptr, request, *response);
    // A 2xx answer whose body holds neither the response nor a fault: the runtime reports the
    // HTTP status, callers expect a tag mismatch.
    if (result >= 200 && result <= 299)
        return soap->error = SOAP_TAG_MISMATCH;
    return result;
}

#define KVT_SHARE_OPERATION(Name)                                                                          \
    int ServiceSoap::__ns1__##Name(kvtshare::_ns1__##Name *request, kvtshare::_ns1__##Name##Response *response) \
    {                                                                                                      \
        return invoke(kvtshare::soap_call___ns1__##Name, kvtshare::soap_send___ns1__##Name, request, response);  \
    }

KVT_SHARE_OPERATION(Ping)
KVT_SHARE_OPERATION(IsValidAuthenticationSession)
KVT_SHARE_OPERATION(Login)
KVT_SHARE_OPERATION(Logout)
KVT_SHARE_OPERATION(InsertProject)
KVT_SHARE_OPERATION(UpdateProject)
KVT_SHARE_OPERATION(DeleteProject)
KVT_SHARE_OPERATION(DeleteCollaborators)
KVT_SHARE_OPERATION(GetProject)
KVT_SHARE_OPERATION(GetProjectHistory)
KVT_SHARE_OPERATION(GetProjectHistoryData)
KVT_SHARE_OPERATION(GetProjects)
KVT_SHARE_OPERATION(GetReports)
KVT_SHARE_OPERATION(SubmitReports)
KVT_SHARE_OPERATION(GetContacts)
KVT_SHARE_OPERATION(LockProject)
KVT_SHARE_OPERATION(UnlockProject)
KVT_SHARE_OPERATION(CheckLockStatus)
KVT_SHARE_OPERATION(CheckProjectETag)
KVT_SHARE_OPERATION(CheckReportETag)
KVT_SHARE_OPERATION(IsProjectOwner)
KVT_SHARE_OPERATION(GetUserProjectRole)

#undef KVT_SHARE_OPERATION

}  // namespace kvt::sharing
