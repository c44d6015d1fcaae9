#pragma once

// An https responder on 127.0.0.1 with certificates made for the run: a test authority, and a
// server certificate it signs for the host name the test names. It answers every request with the
// same bytes, one connection at a time, on a thread of its own; every wait is bounded.

#include <QByteArray>

#include <atomic>
#include <string>
#include <thread>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;
typedef struct ssl_ctx_st SSL_CTX;

namespace kvt::sharing::test {

// A certificate authority made for the run.
class TestAuthority {
public:
    TestAuthority();
    ~TestAuthority();
    TestAuthority(const TestAuthority &) = delete;
    TestAuthority &operator=(const TestAuthority &) = delete;

    // The authority's certificate as PEM text.
    QByteArray certificatePem() const;
    // A server certificate for subjectAltName (e.g. "IP:127.0.0.1"), signed by this authority.
    X509 *issue(EVP_PKEY *key, const char *subjectAltName) const;

private:
    EVP_PKEY *m_key = nullptr;
    X509 *m_certificate = nullptr;
};

class TlsResponder {
public:
    TlsResponder(const TestAuthority &authority, const char *subjectAltName, QByteArray answer);
    ~TlsResponder();
    TlsResponder(const TlsResponder &) = delete;
    TlsResponder &operator=(const TlsResponder &) = delete;

    std::string endpoint() const;
    // Requests that arrived after a completed handshake.
    int requests() const { return m_requests; }

private:
    void serve();

    QByteArray m_answer;
    EVP_PKEY *m_key = nullptr;
    X509 *m_certificate = nullptr;
    SSL_CTX *m_context = nullptr;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

}  // namespace kvt::sharing::test
