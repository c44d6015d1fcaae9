#pragma once

// A stand-in for the sharing service on 127.0.0.1: the server side of the same service
// description (generated with soapcpp2 -S), an in-memory store of users, projects, revisions and
// contacts, and an RSA key pair made for the run, whose public half the client encrypts with.
// Each connection is served on a thread of its own, so overlapping client calls would show in
// maxConcurrent(). Bounded: at most maxConnections connections, each with 5 s time-outs; the
// destructor stops the server and waits for its threads.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct soap;
typedef struct evp_pkey_st EVP_PKEY;

namespace kvt::sharing::test {

struct StubRevision {
    std::string id;
    std::string name;
    std::int64_t created = 0;
    std::int64_t updated = 0;
    QByteArray data;
};

struct StubProject {
    std::string id;
    std::string name;
    std::int64_t created = 0;
    std::int64_t updated = 0;
    QByteArray data;
    std::string etag;
    std::vector<std::pair<std::string, std::string>> collaborators;  // e-mail, name
    std::vector<StubRevision> history;
    bool locked = false;
};

// What the stub saw of the client's requests.
struct StubLog {
    int requests = 0;
    int loginsWithHeader = 0;
    int callsWithoutSession = 0;
    int lastLoginBlockSize = 0;
    QByteArray lastLoginBlock;
    QString lastLoginPassword;  // the decrypted login password
    std::string lastLoginApplicationId;
    std::string lastSessionSent;
    std::string lastEtagSent;
    std::int64_t lastPublishedCreated = 0;
    std::int64_t lastPublishedUpdated = 0;
    bool lastUnlock = false;
    bool lastLockAsked = false;
};

class ShareStubService {
public:
    static constexpr int maxConnections = 5000;

    ShareStubService();
    ~ShareStubService();
    ShareStubService(const ShareStubService &) = delete;
    ShareStubService &operator=(const ShareStubService &) = delete;

    std::string endpoint() const;
    std::string publicKeyPem() const;
    std::string applicationId() const { return "3c7d21a4-0000-4000-8000-000000000001"; }

    void addUser(const std::string &name, const QString &password);
    void addProject(const StubProject &project);
    void addContact(const std::string &name, const std::string &email);
    void clearContacts();
    std::vector<StubProject> projects() const;
    StubLog log() const;
    // Most requests handled at the same time.
    int maxConcurrent() const;

    // Used by the generated server's operations.
    struct State;
    State &state() { return *m_state; }

private:
    void acceptLoop();
    void serve(struct soap *connection);

    std::unique_ptr<State> m_state;
    EVP_PKEY *m_key = nullptr;
    struct soap *m_listener = nullptr;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_threadsMutex;
    std::condition_variable m_threadsDone;
    int m_threads = 0;
    std::thread m_acceptor;
};

}  // namespace kvt::sharing::test
