#include "update/LiveUpdateServiceSoap12.h"

#include <QFile>

#include <csignal>
#include <cstring>
#include <mutex>

#include <signal.h>

namespace luns {
extern struct Namespace namespaces[];
}

namespace {
int toToolkitTimeout(int ms) { return ms % 1000 == 0 ? ms / 1000 : -ms * 1000; }  // < 0: microseconds

bool isHttps(const char *endpoint) { return endpoint && std::strncmp(endpoint, "https://", 8) == 0; }
}  // namespace

void configureVersionServiceContext(struct soap *soap, const UpdateCallLimits &limits) {
    soap_set_namespaces(soap, luns::namespaces);
    soap_set_mode(soap, SOAP_C_UTFSTRING);
    soap->connect_timeout = toToolkitTimeout(limits.connectTimeoutMs);
    soap->send_timeout = toToolkitTimeout(limits.receiveTimeoutMs);
    soap->recv_timeout = toToolkitTimeout(limits.receiveTimeoutMs);
    soap->transfer_timeout = toToolkitTimeout(limits.receiveTimeoutMs);
    soap->recv_maxlength = ULONG64(limits.maxAnswerBytes);
    soap->maxlevel = limits.maxDepth;
    soap->maxoccurs = 16;
    soap->socket_flags = MSG_NOSIGNAL;
}

LiveUpdateServiceSoap12::LiveUpdateServiceSoap12(const UpdateCallLimits &limits)
    : m_certificateFile(limits.certificateFile) {
    static std::once_flag sslOnce;
    std::call_once(sslOnce, [] {
        soap_ssl_init();
        // A server that closes while an https request is being written must not end the program:
        // TLS writes reach the socket without MSG_NOSIGNAL, so a default SIGPIPE is ignored.
        struct sigaction current {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGPIPE, SIG_IGN);
    });
    soap = soap_new();
    if (!soap)
        return;
    configureVersionServiceContext(soap, limits);
    soap->user = this;
    m_openSocket = soap->fopen;
    m_closeSocket = soap->fclosesocket;
    soap->fopen = &LiveUpdateServiceSoap12::openSocket;
    soap->fclosesocket = &LiveUpdateServiceSoap12::closeSocket;
}

LiveUpdateServiceSoap12::~LiveUpdateServiceSoap12() {
    if (!soap)
        return;
    soap_destroy(soap);
    soap_end(soap);
    soap_free(soap);
}

void LiveUpdateServiceSoap12::setCallControl(std::shared_ptr<UpdateCallControl> control) {
    m_control = std::move(control);
}

int LiveUpdateServiceSoap12::checkApplicationVersion(luns::_luns__CheckApplicationVersion *request,
                                                     luns::_luns__CheckApplicationVersionResponse &response) {
    if (!soap)
        return SOAP_EOM;
    if (isHttps(soap_endpoint)) {
        // The server must show a certificate that the trusted store vouches for, issued to the
        // endpoint's host name.
        const char *systemBundle = "/etc/ssl/certs/ca-certificates.crt";
        const char *file = nullptr;
        const char *folder = nullptr;
        if (!m_certificateFile.empty()) {
            file = m_certificateFile.c_str();
        } else {
            file = QFile::exists(QString::fromLatin1(systemBundle)) ? systemBundle : nullptr;
            folder = "/etc/ssl/certs";
        }
        if (soap_ssl_client_context(soap, SOAP_SSL_DEFAULT, nullptr, nullptr, file, folder, nullptr))
            return soap->error;
    }
    return luns::soap_call___luns3__CheckApplicationVersion(soap, soap_endpoint, nullptr, request, response);
}

SOAP_SOCKET LiveUpdateServiceSoap12::openSocket(struct soap *soap, const char *endpoint, const char *host, int port) {
    auto *self = static_cast<LiveUpdateServiceSoap12 *>(soap->user);
    if (self->m_control && self->m_control->aborted()) {
        soap->error = SOAP_TCP_ERROR;
        return SOAP_INVALID_SOCKET;
    }
    const SOAP_SOCKET socket = self->m_openSocket(soap, endpoint, host, port);
    if (soap_valid_socket(socket) && self->m_control && !self->m_control->connectionOpened(int(socket))) {
        soap->error = SOAP_TCP_ERROR;
        self->m_closeSocket(soap, socket);
        soap->socket = SOAP_INVALID_SOCKET;
        return SOAP_INVALID_SOCKET;
    }
    return socket;
}

int LiveUpdateServiceSoap12::closeSocket(struct soap *soap, SOAP_SOCKET socket) {
    auto *self = static_cast<LiveUpdateServiceSoap12 *>(soap->user);
    if (self->m_control)
        self->m_control->connectionClosing(int(socket));
    return self->m_closeSocket(soap, socket);
}
