/*
 * Runs an in-memory SOAP sharing service on loopback for client tests. An accept loop gives each
 * connection its own gSOAP context and a detached thread, where the generated dispatcher calls the
 * operation functions near the end. Those reach the shared State through the context's user
 * pointer and hold its mutex while they work, so operations run one after another. Login issues
 * the session that the other implemented operations check in the request header. What the client
 * sent is kept in a log that tests read as a copy.
 */
#include "tests/plugins/sharing/stub/ShareStubService.h"

// The program's global gSOAP part first: the generated server's header hides its records.
#include "envH.h"

#include "kvtsharesrvH.h"

#include <QUuid>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>

namespace kvtsharesrv {
// Each row gives a prefix, the URI written out and an optional pattern also accepted on input,
// which is how SOAP 1.2 envelopes are understood too. The row of null pointers ends the table.
struct Namespace namespaces[] = {
    {"SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/", "http://www.w3.org/*/soap-envelope", nullptr},
    {"SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/", "http://www.w3.org/*/soap-encoding", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"ns2", KVT_SHARING_NS2_URI, nullptr, nullptr},
    {"ns1", KVT_SHARING_NS1_URI, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
}  // namespace kvtsharesrv

namespace kvt::sharing::test {

// The mutex guards everything here except the two atomics and key, which is set before the accept
// thread starts and then only read. The key is borrowed: the service's destructor frees it.
struct ShareStubService::State {
    std::mutex mutex;
    std::map<std::string, QString> users;
    std::set<std::string> sessions;
    std::vector<StubProject> projects;
    std::vector<std::pair<std::string, std::string>> contacts;
    StubLog log;
    EVP_PKEY *key = nullptr;
    int etags = 0;
    // Requests being handled: taken before the lock, so two overlapping client calls show.
    std::atomic<int> inFlight{0};
    // The highest value inFlight has reached; it never goes down.
    std::atomic<int> maxInFlight{0};
};

namespace {

using namespace kvtsharesrv;

// Works only on a context whose user pointer serve() has set.
ShareStubService::State &stateOf(struct soap *soap)
{
    return static_cast<ShareStubService *>(soap->user)->state();
}

// Counts one operation for as long as the object lives. Handlers create it before they lock the
// state, so a call that is still waiting for the mutex counts as well.
class InFlight {
public:
    explicit InFlight(struct soap *soap) : m_state(stateOf(soap))
    {
        const int now = ++m_state.inFlight;
        int seen = m_state.maxInFlight;
        // Raises the maximum without a lock. A failed exchange reloads seen: with now at 3 and
        // seen at 2, another thread may store 4 first, then seen becomes 4 and the loop ends with
        // nothing to write.
        while (now > seen && !m_state.maxInFlight.compare_exchange_weak(seen, now)) {
        }
    }
    ~InFlight() { --m_state.inFlight; }
    InFlight(const InFlight &) = delete;
    InFlight &operator=(const InFlight &) = delete;

private:
    ShareStubService::State &m_state;
};

// The copy belongs to the soap context and lives until serve() clears it, so it can still be
// serialized after the handler has released the lock.
std::string *text(struct soap *soap, const std::string &value)
{
    std::string *copy = kvtsharesrv::soap_new_std__string(soap);
    *copy = value;
    return copy;
}

kvtsharesrv::xsd__base64Binary *bytes(struct soap *soap, const QByteArray &data)
{
    auto *value = kvtsharesrv::soap_new_xsd__base64Binary(soap);
    // At least one byte is requested, so empty data still asks for a real block while __size stays
    // 0.
    value->__ptr = static_cast<unsigned char *>(soap_malloc(soap, std::size_t(std::max<qsizetype>(data.size(), 1))));
    std::copy(data.begin(), data.end(), value->__ptr);
    value->__size = int(data.size());
    return value;
}

// Fills the Success and Error members that the result types share. Handlers still return SOAP_OK
// afterwards, so the client gets a regular answer with an error code in it, not a SOAP fault.
template <class Response>
Response *failed(struct soap *soap, Response *response, ns1__ErrorCode code, const char *message)
{
    response->Success = false;
    response->Error = soap_new_ns1__ServiceError(soap);
    response->Error->Code = code;
    response->Error->Message = text(soap, message);
    return response;
}

// The session the request's authentication header names, checked; under the state's lock.
bool authenticated(struct soap *soap, ShareStubService::State &state)
{
    // The request counter goes up here, so a handler must call this exactly once; Login, which
    // does not use it, counts for itself.
    ++state.log.requests;
    // The pointer is taken before soap->header is cleared. The header object itself stays in the
    // context, so reading it below remains valid.
    const auto *header = soap->header ? soap->header->ns1__AuthenticationHeader_ : nullptr;
    soap->header = nullptr;  // answers carry no header
    // A missing header, a header without an ID and an unknown ID all count as a call without
    // session.
    if (!header || !header->SessionID || !state.sessions.count(*header->SessionID)) {
        ++state.log.callsWithoutSession;
        return false;
    }
    state.log.lastSessionSent = *header->SessionID;
    return true;
}

// The caller must hold the state's lock. The pointer goes into the projects vector, so adding or
// erasing a project invalidates it. With duplicate IDs the first one is found.
StubProject *find(ShareStubService::State &state, const std::string &id)
{
    for (StubProject &project : state.projects)
        if (project.id == id)
            return &project;
    return nullptr;
}

// Undoes RSA-OAEP with SHA-1 and reads the plain bytes as UTF-16, low byte first. On any failure
// *ok is false and the result is empty; an empty password decrypts with *ok true, so callers must
// look at *ok.
QString decrypt(EVP_PKEY *key, const unsigned char *data, int size, bool *ok)
{
    *ok = false;
    EVP_PKEY_CTX *context = EVP_PKEY_CTX_new(key, nullptr);
    std::size_t length = 0;
    std::vector<unsigned char> plain;
    // The decrypt call with a null output only asks for the buffer size, which is an upper bound.
    if (context && EVP_PKEY_decrypt_init(context) > 0 && EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING) > 0
        && EVP_PKEY_CTX_set_rsa_oaep_md(context, EVP_sha1()) > 0 && EVP_PKEY_CTX_set_rsa_mgf1_md(context, EVP_sha1()) > 0
        && EVP_PKEY_decrypt(context, nullptr, &length, data, std::size_t(size)) > 0) {
        plain.resize(length);
        // The second call sets length to the real size, hence the second resize. An odd length
        // cannot be UTF-16 and is refused.
        if (EVP_PKEY_decrypt(context, plain.data(), &length, data, std::size_t(size)) > 0 && length % 2 == 0) {
            plain.resize(length);
            *ok = true;
        }
    }
    EVP_PKEY_CTX_free(context);
    QString password;
    // The bytes AC 20 give 0x20AC, the euro sign.
    for (std::size_t i = 0; *ok && i + 2 <= plain.size(); i += 2)
        password.append(QChar(char16_t(plain[i] | (plain[i + 1] << 8))));
    return password;
}

// Everything is copied into the context, because the answer is serialized after the handler has
// returned and another thread may change the project by then. Collaborators are not part of the
// message.
ns1__ProjectMessage *projectMessage(struct soap *soap, const StubProject &project)
{
    auto *message = soap_new_ns1__ProjectMessage(soap);
    message->ID = project.id;
    message->Name = text(soap, project.name);
    message->Type = ns1__ProjectType__KVT;
    message->DateCreated = std::time_t(project.created);
    message->DateUpdated = std::time_t(project.updated);
    message->BinaryData = bytes(soap, project.data);
    message->ETag = text(soap, project.etag);
    return message;
}

// Does the work of both InsertProject and UpdateProject. It takes the state's lock itself, so
// callers must not hold it. Checks run in the order session, message, existence, ETag, and nothing
// in the project list changes until all have passed.
int publish(struct soap *soap, ns1__ProjectMessage *message, bool unlock, bool insert, ns1__BaseResponseMessage *result,
            std::string **etagOut)
{
    ShareStubService::State &state = stateOf(soap);
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!authenticated(soap, state)) {
        failed(soap, result, ns1__ErrorCode__NotAuthenticated, "not authenticated");
        return SOAP_OK;
    }
    if (!message) {
        failed(soap, result, ns1__ErrorCode__InvalidArguments, "no project");
        return SOAP_OK;
    }
    // Logged before the remaining checks, so a test can also see what a rejected publish carried.
    state.log.lastUnlock = unlock;
    state.log.lastEtagSent = message->ETag ? *message->ETag : std::string("(none)");
    state.log.lastPublishedCreated = message->DateCreated;
    state.log.lastPublishedUpdated = message->DateUpdated;
    StubProject *project = find(state, message->ID);
    // One test for two errors: an insert fails if the project was found, an update fails if it was
    // not. After it, project is non-null for every update.
    if (insert == (project != nullptr)) {
        failed(soap, result, insert ? ns1__ErrorCode__InvalidArguments : ns1__ErrorCode__ProjectDoesNotExists,
               insert ? "the project exists already" : "no such project");
        return SOAP_OK;
    }
    // An update must name the ETag the project has now. If two clients both hold etag-3, the first
    // update makes it etag-4 and the second, still sending etag-3, is refused.
    if (!insert && project->etag != state.log.lastEtagSent) {
        failed(soap, result, ns1__ErrorCode__UnexpectedError, "the project was changed by someone else");
        return SOAP_OK;
    }
    if (insert) {
        state.projects.push_back(StubProject{});
        // The pointer is taken after push_back, which may move the whole vector. The creation date
        // is set only on this path, so updates keep the original one.
        project = &state.projects.back();
        project->id = message->ID;
        project->created = message->DateCreated;
    }
    project->name = message->Name ? *message->Name : std::string();
    project->updated = message->DateUpdated;
    // QByteArray copies the bytes here, which is needed because the request's memory goes away
    // with the connection.
    project->data = message->BinaryData && message->BinaryData->__ptr
        ? QByteArray(reinterpret_cast<const char *>(message->BinaryData->__ptr), message->BinaryData->__size)
        : QByteArray();
    // One counter serves all projects, so an ETag made here is not handed out twice.
    project->etag = "etag-" + std::to_string(++state.etags);
    // The list is replaced, not merged: a message without collaborators removes those stored.
    // Pairs are email first, then name, the reverse of the contacts.
    project->collaborators.clear();
    if (message->Collaborators)
        for (const ns1__CollaboratorMessage *c : message->Collaborators->CollaboratorMessage)
            if (c)
                project->collaborators.emplace_back(c->Email ? *c->Email : "", c->Name ? *c->Name : "");
    result->Success = true;
    *etagOut = text(soap, project->etag);
    return SOAP_OK;
}

}  // namespace

// The accept thread starts last, because it uses the listener and the state prepared before it.
ShareStubService::ShareStubService() : m_state(std::make_unique<State>())
{
    // With 1024 bits and OAEP with SHA-1, a block holds at most 128 - 42 = 86 bytes, which is 43
    // UTF-16 units of password.
    m_key = EVP_RSA_gen(1024);
    m_state->key = m_key;
    m_listener = soap_new();
    soap_set_namespaces(m_listener, kvtsharesrv::namespaces);
    // Set on the listener so that each soap_copy() inherits it; SOAP_C_UTFSTRING keeps strings in
    // UTF-8.
    soap_set_mode(m_listener, SOAP_C_UTFSTRING | SOAP_XML_TREE);
    m_listener->bind_flags = SO_REUSEADDR;
    m_listener->accept_timeout = -20000;  // 20 ms: the loop looks at the stop flag between waits
    soap_bind(m_listener, "127.0.0.1", 0, 64);
    // The bind asked for port 0, so the system chose one; it is read back from the socket in
    // network byte order.
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(m_listener->master, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

// The acceptor is joined first, so no new connection thread can appear. Then the detached threads
// get up to 10 s to finish, since they use this object, and only after that are the listener and
// the key freed.
ShareStubService::~ShareStubService()
{
    m_stop = true;
    m_acceptor.join();
    {
        std::unique_lock<std::mutex> lock(m_threadsMutex);
        m_threadsDone.wait_for(lock, std::chrono::seconds(10), [this] { return m_threads == 0; });
    }
    soap_destroy(m_listener);
    soap_end(m_listener);
    soap_free(m_listener);
    EVP_PKEY_free(m_key);
}

std::string ShareStubService::endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/Service.asmx";
}

// Writes only the public half of the key. The memory belongs to the BIO, so the text is copied out
// before BIO_free().
std::string ShareStubService::publicKeyPem() const
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, m_key);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, std::size_t(size));
    BIO_free(bio);
    return pem;
}

// Adding a name again replaces its password.
void ShareStubService::addUser(const std::string &name, const QString &password)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->users[name] = password;
}

// The project is stored as given, ETag included. A later update must send that same ETag.
void ShareStubService::addProject(const StubProject &project)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->projects.push_back(project);
}

void ShareStubService::addContact(const std::string &name, const std::string &email)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->contacts.emplace_back(name, email);
}

void ShareStubService::clearContacts()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->contacts.clear();
}

std::vector<StubProject> ShareStubService::projects() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->projects;
}

StubLog ShareStubService::log() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->log;
}

void ShareStubService::acceptLoop()
{
    int accepted = 0;
    while (!m_stop) {
        // A wait that times out also yields an invalid socket, so m_stop is looked at again about
        // every 20 ms.
        if (!soap_valid_socket(soap_accept(m_listener)))
            continue;
        struct soap *connection = soap_copy(m_listener);
        m_listener->socket = SOAP_INVALID_SOCKET;  // the connection's context owns it now
        if (!connection)
            continue;
        // Counts connections over the whole life of the service, not those open at once.
        if (++accepted > maxConnections) {
            soap_force_closesock(connection);
            soap_free(connection);
            continue;
        }
        {
            // Counted before the thread starts; otherwise the destructor could see zero while a
            // thread is still on its way.
            std::lock_guard<std::mutex> lock(m_threadsMutex);
            ++m_threads;
        }
        std::thread([this, connection] { serve(connection); }).detach();
    }
}

void ShareStubService::serve(struct soap *connection)
{
    // Must be set before soap_serve(), as the operations find the service through it.
    connection->user = this;
    connection->recv_timeout = 5;
    connection->send_timeout = 5;
    // Writing to a connection the client has closed then returns an error instead of raising
    // SIGPIPE, which would end the test process.
    connection->socket_flags = MSG_NOSIGNAL;
    kvtsharesrv::soap_serve(connection);
    // The order is the one gSOAP needs: C++ objects, then other data, then the context itself.
    soap_destroy(connection);
    soap_end(connection);
    soap_free(connection);
    // Last step on purpose: once the count is 0 the destructor may go on, so nothing of the
    // service is used after this. Notifying under the lock keeps the destructor from returning
    // between the decrement and the notification.
    std::lock_guard<std::mutex> lock(m_threadsMutex);
    --m_threads;
    m_threadsDone.notify_all();
}

}  // namespace kvt::sharing::test

// The operations, as the generated server calls them.
namespace kvtsharesrv {

using kvt::sharing::test::ShareStubService;
using kvt::sharing::test::StubProject;

// Checks the encrypted password and opens a session. It needs no session itself, but logs when a
// client sends an authentication header anyway.
int __ns1__Login(struct soap *soap, _ns1__Login *request, _ns1__LoginResponse &response)
{
    kvt::sharing::test::InFlight inFlight(soap);
    ShareStubService::State &state = kvt::sharing::test::stateOf(soap);
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.log.requests;
    if (soap->header)
        ++state.log.loginsWithHeader;
    soap->header = nullptr;
    response.LoginResult = soap_new_ns1__LoginResponse(soap);
    ns1__LoginRequest *login = request ? request->loginRequest : nullptr;
    if (!login || !login->Username || !login->Password || !login->Password->__ptr) {
        kvt::sharing::test::failed(soap, response.LoginResult, ns1__ErrorCode__WrongRequest, "wrong request");
        return SOAP_OK;
    }
    // The block, the application ID and the decrypted password are logged before the check, so
    // failed logins can be examined too.
    state.log.lastLoginBlockSize = login->Password->__size;
    state.log.lastLoginBlock = QByteArray(reinterpret_cast<const char *>(login->Password->__ptr), login->Password->__size);
    state.log.lastLoginApplicationId = login->ApplicationID;
    bool ok = false;
    const QString password = kvt::sharing::test::decrypt(state.key, login->Password->__ptr, login->Password->__size, &ok);
    state.log.lastLoginPassword = password;
    const auto user = state.users.find(*login->Username);
    // An unknown user, a wrong password and a block that does not decrypt all get the same error
    // code.
    if (!ok || user == state.users.end() || user->second != password) {
        kvt::sharing::test::failed(soap, response.LoginResult, ns1__ErrorCode__WrongUsernameOrPassword, "wrong password");
        return SOAP_OK;
    }
    const std::string session = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    // Each login adds a session; earlier ones of the same user stay accepted.
    state.sessions.insert(session);
    response.LoginResult->Success = true;
    response.LoginResult->SessionID = kvt::sharing::test::text(soap, session);
    response.LoginResult->Account = kvt::sharing::test::text(soap, *login->Username + "@example.org");
    return SOAP_OK;
}

// Reports whether the session was known. The session set itself is not changed.
int __ns1__Logout(struct soap *soap, _ns1__Logout *, _ns1__LogoutResponse &response)
{
    kvt::sharing::test::InFlight inFlight(soap);
    ShareStubService::State &state = kvt::sharing::test::stateOf(soap);
    std::lock_guard<std::mutex> lock(state.mutex);
    response.LogoutResult = soap_new_ns1__BaseResponseMessage(soap);
    response.LogoutResult->Success = kvt::sharing::test::authenticated(soap, state);
    return SOAP_OK;
}

int __ns1__GetProjects(struct soap *soap, _ns1__GetProjects *, _ns1__GetProjectsResponse &response)
{
    kvt::sharing::test::InFlight inFlight(soap);
    ShareStubService::State &state = kvt::sharing::test::stateOf(soap);
    std::lock_guard<std::mutex> lock(state.mutex);
    response.GetProjectsResult = soap_new_ns1__GetProjectsResponse(soap);
    if (!kvt::sharing::test::authenticated(soap, state)) {
        kvt::sharing::test::failed(soap, response.GetProjectsResult, ns1__ErrorCode__NotAuthenticated, "no session");
        return SOAP_OK;
    }
    response.GetProjectsResult->Success = true;
    response.GetProjectsResult->Projects = soap_new_ns1__ArrayOfProjectBase(soap);
    auto &list = response.GetProjectsResult->Projects->ProjectBase;
    list.reserve(state.projects.size());
    // All entries come from one array owned by the context, and the list only points into it. With
    // no projects one entry is still allocated but not listed.
    ns1__ProjectBase *entries = soap_new_ns1__ProjectBase(soap, int(std::max<std::size_t>(state.projects.size(), 1)));
    for (std::size_t i = 0; i < state.projects.size(); ++i) {
        const StubProject &project = state.projects[i];
        entries[i].ID = project.id;
        entries[i].Name = kvt::sharing::test::text(soap, project.name);
        entries[i].Type = ns1__ProjectType__KVT;
        entries[i].DateCreated = std::time_t(project.created);
        entries[i].DateUpdated = std::time_t(project.updated);
        list.push_back(&entries[i]);
    }
    return SOAP_OK;
}

int __ns1__GetProject(struct soap *soap, _ns1__GetProject *request, _ns1__GetProjectResponse &response)
{
    kvt::sharing::test::InFlight inFlight(soap);
    ShareStubService::State &state = kvt::sharing::test::stateOf(soap);
    std::lock_guard<std::mutex> lock(state.mutex);
    response.GetProjectResult = soap_new_ns1__GetProjectResponse(soap);
    if (!kvt::sharing::test::authenticated(soap, state)) {
        kvt::sharing::test::failed(soap, response.GetProjectResult, ns1__ErrorCode__NotAuthenticated, "no session");
        return SOAP_OK;
    }
    // A request without content is treated like an unknown ID.
    StubProject *project = request && request->request ? kvt::sharing::test::find(state, request->request->ProjectID) : nullptr;
    if (!project) {
        kvt::sharing::test::failed(soap, response.GetProjectResult, ns1__ErrorCode__ProjectDoesNotExists, "no project");
        return SOAP_OK;
    }
    state.log.lastLockAsked = request->request->LockProject;
    // The flag follows the request both ways, so fetching with LockProject false clears an earlier
    // lock. It is only recorded: publish() does not look at it.
    project->locked = request->request->LockProject;
    response.GetProjectResult->Success = true;
    response.GetProjectResult->Project = kvt::sharing::test::projectMessage(soap, *project);
    return SOAP_OK;
}

// Lists the revisions without their data, which GetProjectHistoryData delivers one at a time.
// Without a session or a matching project it returns early and fills in no Error.
int __ns1__GetProjectHistory(struct soap *soap, _ns1__GetProjectHistory *request, _ns1__GetProjectHistoryResponse &response)
{
    kvt::sharing::test::InFlight inFlight(soap);
    ShareStubService::State &state = kvt::sharing::test::stateOf(soap);
    std::lock_guard<std::mutex> lock(state.mutex);
    response.GetProjectHistoryResult = soap_new_ns1__GetProjectHistoryResponse(soap);
    if (!kvt::sharing::test::authenticated(soap, state))
        return SOAP_OK;
    StubProject *project = request && request->request ? kvt::sharing::test::find(state, request->request->ProjectID) : nullptr;
    if (!project)
        return SOAP_OK;
    response.GetProjectHistoryResult->Success = true;
    response.GetProjectHistoryResult->ProjectHistory = soap_new_ns1__ArrayOfProjectHistoryMessage(soap);
    for (const auto &revision : project->history) {
        auto *entry = soap_new_ns1__ProjectHistoryMessage(soap);
        entry->ID = revision.id;
        entry->Name = kvt::sharing::test::text(soap, revision.name);
        entry->DateCreated = std::time_t(revision.created);
        entry->DateUpdated = std::time_t(revision.updated);
        response.GetProjectHistoryResult->ProjectHistory->ProjectHistoryMessage.push_back(entry);
    }
    return SOAP_OK;
}

int __ns1__GetProjectHistoryData(struct soap *soap, _ns1__GetProjectHistoryData *request,
                                 _ns1__GetProjectHistoryDataResponse &response)
{
    kvt::sharing::test::InFlight inFlight(soap);
    ShareStubService::State &state = kvt::sharing::test::stateOf(soap);
    std::lock_guard<std::mutex> lock(state.mutex);
    response.GetProjectHistoryDataResult = soap_new_ns1__GetProjectHistoryDataResponse(soap);
    if (!kvt::sharing::test::authenticated(soap, state) || !request || !request->request)
        return SOAP_OK;
    StubProject *project = kvt::sharing::test::find(state, request->request->ProjectID);
    if (!project)
        return SOAP_OK;
    // A revision is looked up only within the named project. The loop does not stop at a match, so
    // if two revisions shared an ID the later one would be sent.
    for (const auto &revision : project->history)
        if (revision.id == request->request->ProjectHistoryID) {
            response.GetProjectHistoryDataResult->Success = true;
            response.GetProjectHistoryDataResult->ProjectData = kvt::sharing::test::bytes(soap, revision.data);
        }
    return SOAP_OK;
}

int __ns1__GetContacts(struct soap *soap, _ns1__GetContacts *, _ns1__GetContactsResponse &response)
{
    kvt::sharing::test::InFlight inFlight(soap);
    ShareStubService::State &state = kvt::sharing::test::stateOf(soap);
    std::lock_guard<std::mutex> lock(state.mutex);
    response.GetContactsResult = soap_new_ns1__GetContactsResponse(soap);
    if (!kvt::sharing::test::authenticated(soap, state))
        return SOAP_OK;
    response.GetContactsResult->Success = true;
    response.GetContactsResult->Contacts = soap_new_ns1__ArrayOfContactMessage(soap);
    // An empty contact list still gives a successful answer with an empty array.
    for (const auto &[name, email] : state.contacts) {
        auto *contact = soap_new_ns1__ContactMessage(soap);
        contact->Name = kvt::sharing::test::text(soap, name);
        contact->Email = kvt::sharing::test::text(soap, email);
        response.GetContactsResult->Contacts->ContactMessage.push_back(contact);
    }
    return SOAP_OK;
}

// Takes no lock here, because publish() locks the same non-recursive mutex. A missing request
// reaches it as a null project, which it answers with InvalidArguments once the session has been
// accepted.
int __ns1__InsertProject(struct soap *soap, _ns1__InsertProject *request, _ns1__InsertProjectResponse &response)
{
    kvt::sharing::test::InFlight inFlight(soap);
    response.InsertProjectResult = soap_new_ns1__InsertProjectResponse(soap);
    ns1__InsertProjectRequest *insert = request ? request->request : nullptr;
    return kvt::sharing::test::publish(soap, insert ? insert->Project : nullptr, insert && insert->UnlockProject, true,
                                       response.InsertProjectResult, &response.InsertProjectResult->ETag);
}

// Differs from InsertProject only in passing false for insert, which makes publish() require an
// existing project and its current ETag.
int __ns1__UpdateProject(struct soap *soap, _ns1__UpdateProject *request, _ns1__UpdateProjectResponse &response)
{
    kvt::sharing::test::InFlight inFlight(soap);
    response.UpdateProjectResult = soap_new_ns1__UpdateProjectResponse(soap);
    ns1__UpdateProjectRequest *update = request ? request->request : nullptr;
    return kvt::sharing::test::publish(soap, update ? update->Project : nullptr, update && update->UnlockProject, false,
                                       response.UpdateProjectResult, &response.UpdateProjectResult->ETag);
}

int __ns1__DeleteProject(struct soap *soap, _ns1__DeleteProject *request, _ns1__DeleteProjectResponse &response)
{
    kvt::sharing::test::InFlight inFlight(soap);
    ShareStubService::State &state = kvt::sharing::test::stateOf(soap);
    std::lock_guard<std::mutex> lock(state.mutex);
    response.DeleteProjectResult = soap_new_ns1__BaseResponseMessage(soap);
    if (!kvt::sharing::test::authenticated(soap, state)) {
        kvt::sharing::test::failed(soap, response.DeleteProjectResult, ns1__ErrorCode__NotAuthenticated, "no session");
        return SOAP_OK;
    }
    const std::string id = request && request->request ? request->request->ProjectID : std::string();
    const auto at = std::find_if(state.projects.begin(), state.projects.end(), [&](const StubProject &p) { return p.id == id; });
    if (at == state.projects.end()) {
        kvt::sharing::test::failed(soap, response.DeleteProjectResult, ns1__ErrorCode__ProjectDoesNotExists, "no project");
        return SOAP_OK;
    }
    // Deleting compares no ETag, so any valid session can remove the project whatever version it
    // last saw.
    state.projects.erase(at);
    response.DeleteProjectResult->Success = true;
    return SOAP_OK;
}

// Operations the client never calls.
#define KVT_STUB_UNUSED(Name)                                                                      \
    int __ns1__##Name(struct soap *soap, _ns1__##Name *, _ns1__##Name##Response &)              \
    {                                                                                              \
        return soap_sender_fault(soap, "not offered by the stub", nullptr);                      \
    }
// The generated dispatcher refers to every operation, so each needs a definition to link. These
// answer with a SOAP fault and touch neither the log nor the in-flight count.
KVT_STUB_UNUSED(Ping)
KVT_STUB_UNUSED(IsValidAuthenticationSession)
KVT_STUB_UNUSED(DeleteCollaborators)
KVT_STUB_UNUSED(GetReports)
KVT_STUB_UNUSED(SubmitReports)
KVT_STUB_UNUSED(LockProject)
KVT_STUB_UNUSED(UnlockProject)
KVT_STUB_UNUSED(CheckLockStatus)
KVT_STUB_UNUSED(CheckProjectETag)
KVT_STUB_UNUSED(CheckReportETag)
KVT_STUB_UNUSED(IsProjectOwner)
KVT_STUB_UNUSED(GetUserProjectRole)
#undef KVT_STUB_UNUSED

}  // namespace kvtsharesrv

namespace kvt::sharing::test {

// The peak since the service started, read without the lock because it is atomic. A value of 1
// means no two client calls overlapped; 2 means that at some moment two were being handled or
// waiting.
int ShareStubService::maxConcurrent() const
{
    return m_state->maxInFlight;
}

}  // namespace kvt::sharing::test
