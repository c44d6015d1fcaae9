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

using HeaderParser = int (*)(struct soap *, const char *, const char *);

// The toolkit's own header reader, taken from the first context configured (before it is
// replaced there); every context starts with the same one.
HeaderParser toolkitHeaderParser(struct soap *soap) {
    static const HeaderParser parser = soap->fparsehdr;
    return parser;
}

// A Content-Length must be a plain count within the answer limit: the toolkit reads a signed or
// oversized one as a huge unsigned length and tries to allocate that much for an error page. The
// header is recognised as the toolkit recognises it (its comparison lets any character stand for
// the hyphen).
bool plainLengthWithin(const char *value, ULONG64 limit) {
    while (*value == ' ' || *value == '\t')
        ++value;
    if (*value < '0' || *value > '9')
        return false;
    ULONG64 length = 0;
    for (; *value >= '0' && *value <= '9'; ++value) {
        length = length * 10 + ULONG64(*value - '0');
        if (length > limit)
            return false;
    }
    while (*value == ' ' || *value == '\t')
        ++value;
    return *value == '\0';
}

int checkedHeader(struct soap *soap, const char *key, const char *value) {
    if (key && value && !soap_tag_cmp(key, "Content-Length") && !plainLengthWithin(value, soap->recv_maxlength))
        return soap->error = SOAP_LENGTH;
    return toolkitHeaderParser(soap)(soap, key, value);
}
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
    if (soap->fparsehdr != checkedHeader) {
        toolkitHeaderParser(soap);
        soap->fparsehdr = checkedHeader;
    }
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
