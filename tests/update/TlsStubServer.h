#pragma once
// A stand-in for the version service over https on 127.0.0.1: a certificate made for the run
// (self-signed, issued to "127.0.0.1"), one connection at a time on a thread of its own. It records
// whether the client completed the handshake and what it asked. Every wait is bounded.

#include <QByteArray>
#include <QList>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

namespace kvt::test {

class TlsStubServer {
public:
    explicit TlsStubServer(QByteArray answer) : m_answer(std::move(answer)) {
        std::signal(SIGPIPE, SIG_IGN);  // a client that refuses the certificate hangs up mid-handshake
        m_key = EVP_RSA_gen(2048);
        m_certificate = X509_new();
        X509_set_version(m_certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(m_certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(m_certificate), 3600);
        X509_set_pubkey(m_certificate, m_key);
        X509_NAME *name = X509_get_subject_name(m_certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(m_certificate, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, m_certificate, m_certificate, nullptr, nullptr, 0);
        for (const auto &[nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                         std::pair{NID_subject_alt_name, "DNS:127.0.0.1,IP:127.0.0.1"}}) {
            X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(m_certificate, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(m_certificate, m_key, EVP_sha256());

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
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~TlsStubServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
        SSL_CTX_free(m_context);
        X509_free(m_certificate);
        EVP_PKEY_free(m_key);
    }

    QByteArray url() const { return "https://127.0.0.1:" + QByteArray::number(m_port) + "/service.asmx"; }
    // The certificate as PEM text, for a client that is to trust it.
    QByteArray certificatePem() const {
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, m_certificate);
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        QByteArray pem(data, size);
        BIO_free(bio);
        return pem;
    }
    // Handshakes this side completed (a client may still refuse the certificate's name after one).
    int handshakes() const { return m_handshakes; }
    QList<QByteArray> requests() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    void serve() {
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
                ++m_handshakes;
                QByteArray request;
                char buffer[4096];
                for (;;) {
                    const qsizetype end = request.indexOf("\r\n\r\n");
                    if (end >= 0) {
                        const qsizetype at = request.toLower().indexOf("content-length:");
                        const qsizetype length =
                            at >= 0 ? request.mid(at + 15, request.indexOf("\r\n", at) - at - 15).trimmed().toLongLong() : 0;
                        if (request.size() >= end + 4 + length)
                            break;
                    }
                    const int n = SSL_read(ssl, buffer, sizeof buffer);
                    if (n <= 0)
                        break;
                    request.append(buffer, n);
                }
                // Under TLS 1.3 the handshake ends on this side before the client has checked the
                // name in the certificate: a client that then hangs up sends nothing.
                if (!request.isEmpty()) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_requests << request;
                }
                SSL_write(ssl, m_answer.constData(), int(m_answer.size()));
                SSL_shutdown(ssl);
            }
            ERR_clear_error();
            SSL_free(ssl);
            ::close(client);
        }
    }

    QByteArray m_answer;
    EVP_PKEY *m_key = nullptr;
    X509 *m_certificate = nullptr;
    SSL_CTX *m_context = nullptr;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_handshakes{0};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_requests;
    std::thread m_thread;
};

}  // namespace kvt::test
