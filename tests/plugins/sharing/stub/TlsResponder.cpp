/*
 * Stands up a throwaway certificate authority and a one-thread https server on the loopback
 * address, so a client's certificate checks can be tested against a real handshake. The authority
 * signs itself when it is constructed, then signs the server's certificate for whatever name the
 * test passes in. The responder's constructor finishes the TLS context and the listening socket
 * before it starts the thread. That thread polls, accepts, handshakes, reads one request and
 * writes the fixed answer, then closes the connection. The stop flag and the request counter are
 * atomic because the test's thread and the serving thread share them.
 */
#include "tests/plugins/sharing/stub/TlsResponder.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace kvt::sharing::test {

namespace {
// The context gives OpenSSL both certificates, for values that are worked out from issuer or
// subject. X509_add_ext stores a copy, so the extension made here is freed here; -1 appends it
// after those already present.
void addExtension(X509 *certificate, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Returns an unsigned certificate without an issuer, owned by the caller. Issuer and extensions
// must be set before X509_sign, since the signature covers them.
X509 *newCertificate(EVP_PKEY *key, const char *commonName, long serial)
{
    X509 *certificate = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    // Valid from an hour ago to an hour ahead, so a small clock difference does not matter.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0);
    return certificate;
}
}  // namespace

TestAuthority::TestAuthority()
{
    m_key = EVP_RSA_gen(2048);
    m_certificate = newCertificate(m_key, "Kavetra Test Authority", 1);
    // Issuer equal to subject, signed with its own key, makes this a self-signed root.
    X509_set_issuer_name(m_certificate, X509_get_subject_name(m_certificate));
    addExtension(m_certificate, m_certificate, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(m_certificate, m_certificate, NID_key_usage, "critical,keyCertSign,cRLSign");
    X509_sign(m_certificate, m_key, EVP_sha256());
}

TestAuthority::~TestAuthority()
{
    X509_free(m_certificate);
    EVP_PKEY_free(m_key);
}

QByteArray TestAuthority::certificatePem() const
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, m_certificate);
    char *data = nullptr;
    // The pointer leads into the BIO's own memory, so the bytes are copied into pem before
    // BIO_free.
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, size);
    BIO_free(bio);
    return pem;
}

// The caller frees the result. Its issuer name must equal the authority's subject, or a client
// could not build the chain.
X509 *TestAuthority::issue(EVP_PKEY *key, const char *subjectAltName) const
{
    X509 *certificate = newCertificate(key, "sharing test server", 2);
    X509_set_issuer_name(certificate, X509_get_subject_name(m_certificate));
    addExtension(certificate, m_certificate, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(certificate, m_certificate, NID_subject_alt_name, subjectAltName);
    X509_sign(certificate, m_key, EVP_sha256());
    return certificate;
}

TlsResponder::TlsResponder(const TestAuthority &authority, const char *subjectAltName, QByteArray answer)
    : m_answer(std::move(answer))
{
    std::signal(SIGPIPE, SIG_IGN);  // a client that refuses the certificate hangs up mid-handshake
    m_key = EVP_RSA_gen(2048);
    m_certificate = authority.issue(m_key, subjectAltName);
    m_context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(m_context, m_certificate);
    SSL_CTX_use_PrivateKey(m_context, m_key);

    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(m_listen, 4);
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
    // The address was bound with port 0, so the system picked a free port; getsockname reports
    // which.
    m_port = ntohs(address.sin_port);
    // Started last, because serve() uses the socket and the context at once.
    m_thread = std::thread([this] { serve(); });
}

TlsResponder::~TlsResponder()
{
    m_stop = true;
    // Joining comes before anything is released: serve() may still be using the socket and the
    // context. An idle thread sees the flag within about 20 ms.
    m_thread.join();
    ::close(m_listen);
    SSL_CTX_free(m_context);
    X509_free(m_certificate);
    EVP_PKEY_free(m_key);
}

std::string TlsResponder::endpoint() const
{
    return "https://127.0.0.1:" + std::to_string(m_port) + "/Service.asmx";
}

void TlsResponder::serve()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0)
            continue;
        timeval bound{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
        SSL *ssl = SSL_new(m_context);
        SSL_set_fd(ssl, client);
        if (SSL_accept(ssl) == 1) {
            QByteArray request;
            char buffer[4096];
            for (;;) {
                // A request is complete once the blank line and the announced body are in. With
                // the blank line at 100 and Content-Length 20, that is 100 + 4 + 20 = 124 bytes.
                const qsizetype end = request.indexOf("\r\n\r\n");
                if (end >= 0) {
                    const qsizetype at = request.toLower().indexOf("content-length:");
                    const qsizetype length =
                        at >= 0 ? request.mid(at + 15, request.indexOf("\r\n", at) - at - 15).trimmed().toLongLong() : 0;
                    if (request.size() >= end + 4 + length)
                        break;
                }
                const int n = SSL_read(ssl, buffer, sizeof buffer);
                // End of stream, error and time-out all end the reading; whatever arrived before
                // still counts as a request.
                if (n <= 0)
                    break;
                request.append(buffer, n);
            }
            // Under TLS 1.3 the handshake ends on this side before the client has checked the
            // certificate's name: a client that refuses it then sends nothing.
            if (!request.isEmpty()) {
                ++m_requests;
                SSL_write(ssl, m_answer.constData(), int(m_answer.size()));
            }
            SSL_shutdown(ssl);
        }
        // OpenSSL's error queue belongs to the thread, so a refused handshake would otherwise
        // leave its errors for the next connection.
        ERR_clear_error();
        SSL_free(ssl);
        ::close(client);
    }
}

}  // namespace kvt::sharing::test
