/*
 * Wraps the service's operations as blocking calls that fill records and cached lists. A remote
 * method typically takes m_callMutex, arms a ReleaseAnswer, sets the SOAP header, builds its
 * request from locals, runs the proxy, then turns the result into a thrown QString, a plain return
 * or copied data. m_cacheMutex is held only for short accesses to cached values, sometimes inside
 * m_callMutex, so the order must stay call lock first, cache lock second. login fills the Session
 * whose header the other operations send, so it has to succeed before they carry an identity.
 */
#include "plugins/sharing/ServiceClient.h"

// The program's global gSOAP part first: the sharing layer's generated header hides its records.
#include "envH.h"

#include "plugins/sharing/PasswordCipher.h"
#include "plugins/sharing/ServiceSoap.h"
#include "plugins/sharing/ShareContext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QUuid>

#include <openssl/crypto.h>

#include <ctime>
#include <utility>

namespace kvt::sharing {

namespace ks = kvtshare;

namespace {

// Kept untranslated here; fail looks up the translation when it throws, so the language in use at
// that moment applies.
const char *const NoConnection =
    "No Internet connection detected. Please check it or contact your system administrator";

// The English text is itself the lookup key within this context, so changing a single letter of a
// message drops its translation.
QString tr(const char *text)
{
    return QCoreApplication::translate("Google Apps", text);
}

// Errors leave as a QString ready for display, not as a std::exception, so callers need a handler
// for QString. The noreturn mark lets the switches below go without break.
[[noreturn]] void fail(const char *text)
{
    throw tr(text);
}

// Optional elements arrive as pointers, and an absent one becomes an empty string.
QString text(const std::string *value)
{
    return value ? QString::fromStdString(*value) : QString();
}

// Gives -1 when there is no result or it carries no error, so callers can switch on it without
// null checks.
int errorCode(const ks::ns1__BaseResponseMessage *result)
{
    return result && result->Error ? int(result->Error->Code) : -1;
}

// Releases what a call read into the context once its answer has been copied.
class ReleaseAnswer {
public:
    explicit ReleaseAnswer(struct soap *soap) : m_soap(soap) {}
    // Runs on return and on throw alike. The methods declare it after the call lock, so the
    // context is emptied before the next call can enter. Pointers into an answer are dead from
    // here on.
    ~ReleaseAnswer()
    {
        if (!m_soap)
            return;
        soap_destroy(m_soap);
        soap_end(m_soap);
        // The header structure belongs to the Session, not to the context. Dropping the pointer
        // keeps the context from referring to it between calls.
        m_soap->header = nullptr;
    }
    ReleaseAnswer(const ReleaseAnswer &) = delete;
    ReleaseAnswer &operator=(const ReleaseAnswer &) = delete;

private:
    struct soap *m_soap;
};

// The result borrows the buffer of bytes, so the array must outlive the call and stay unmodified
// until it ends. It is taken by non-const reference because data() then yields a writable pointer
// to the array's own storage.
ks::xsd__base64Binary binary(QByteArray &bytes)
{
    ks::xsd__base64Binary value;
    value.__ptr = reinterpret_cast<unsigned char *>(bytes.data());
    value.__size = int(bytes.size());
    return value;
}

}  // namespace

// The login's session: what the authentication header sends with every later call.
struct ServiceClient::Session {
    bool open = false;
    std::string id;
    std::string account;
    std::string applicationId;
    QByteArray encryptedPassword;
    ::xsd__base64Binary passwordValue;
    ::ns1__AuthenticationHeader authentication;
    ::SOAP_ENV__Header holder;

    // OPENSSL_cleanse is used because a plain memset on memory about to be freed may be optimised
    // away. The header structures above hold pointers to sibling fields, so a filled Session must
    // stay at one address.
    ~Session()
    {
        OPENSSL_cleanse(id.data(), id.size());
        OPENSSL_cleanse(encryptedPassword.data(), std::size_t(encryptedPassword.size()));
    }
};

ServiceClient::ServiceClient(const ServiceDeployment &deployment)
    : m_deployment(deployment), m_proxy(std::make_unique<ServiceSoap>(deployment)),
      m_session(std::make_unique<Session>())
{
    // Until a login succeeds, attachHeader supplies a header without authentication in it.
    m_session->holder.ns1__AuthenticationHeader_ = nullptr;
}

// Defined here because ServiceSoap and Session are incomplete types in the header, where
// unique_ptr could not delete them.
ServiceClient::~ServiceClient() = default;

qint64 ServiceClient::maxDocumentBytes()
{
    // Base64 turns 3 bytes into 4 characters. Dividing first keeps to whole groups: a limit of 10
    // characters would give 10 / 4 * 3 = 6 bytes, which encode to 8.
    return ShareContextLimits::maxLength / 4 * 3;
}

// Needed before each call that carries the session, since ReleaseAnswer clears the pointer
// afterwards. Without a context nothing is set, and the proxy itself then returns an error.
void ServiceClient::attachHeader()
{
    if (m_proxy->soap)
        m_proxy->soap->header = &m_session->holder;
}

// Returns true once the session is stored, and false for a refusal with no message of its own;
// other failures throw. The session changes only in the success branch, so a failed attempt leaves
// an earlier one as it was.
bool ServiceClient::login(const QString &userName, const QString &password)
{
    std::lock_guard<std::mutex> call(m_callMutex);
    QString error;
    QByteArray encrypted = encryptPassword(m_deployment.publicKeyPem, password, &error);
    if (encrypted.isEmpty())
        throw error;
    // Wiped unless the session keeps it.
    const auto wipe = [](QByteArray *bytes) { OPENSSL_cleanse(bytes->data(), std::size_t(bytes->size())); };
    // The unique_ptr owns no heap object; it only runs wipe on the local array at scope exit.
    // After the exchange below that array is empty, so nothing is wiped on success.
    std::unique_ptr<QByteArray, decltype(wipe)> wipeEncrypted(&encrypted, wipe);

    std::string user = userName.toStdString();
    ks::xsd__base64Binary passwordValue = binary(encrypted);
    ks::ns1__LoginRequest request;
    request.Username = &user;
    request.Password = &passwordValue;
    request.ApplicationID = m_deployment.applicationId;
    ks::_ns1__Login element;
    element.loginRequest = &request;
    ks::_ns1__LoginResponse answer;

    ReleaseAnswer release(m_proxy->soap);
    if (m_proxy->soap)
        m_proxy->soap->header = nullptr;  // the login itself carries no session
    const int result = m_proxy->__ns1__Login(&element, &answer);
    if (result == SOAP_TCP_ERROR)
        fail(NoConnection);
    if (result != SOAP_OK)
        fail("Unknown __ns1__Login error.");

    const ks::ns1__LoginResponse *loginResult = answer.LoginResult;
    // A session identifier in the answer decides success; the error code is read only when there
    // is none.
    if (loginResult && loginResult->SessionID) {
        Session &session = *m_session;
        session.id = *loginResult->SessionID;
        session.account = loginResult->Account ? *loginResult->Account : std::string();
        session.applicationId = m_deployment.applicationId;
        // A repeated login replaces the earlier ciphertext, so that is wiped before its buffer is
        // let go.
        OPENSSL_cleanse(session.encryptedPassword.data(), std::size_t(session.encryptedPassword.size()));
        session.encryptedPassword = std::exchange(encrypted, QByteArray());
        // Taken only after the array has reached its final place in the session, since the header
        // sends the password through this pointer.
        session.passwordValue.__ptr = reinterpret_cast<unsigned char *>(session.encryptedPassword.data());
        session.passwordValue.__size = int(session.encryptedPassword.size());
        session.authentication.SessionID = &session.id;
        session.authentication.Account = &session.account;
        session.authentication.Password = &session.passwordValue;
        session.authentication.ApplicationID = session.applicationId;
        session.holder.ns1__AuthenticationHeader_ = &session.authentication;
        session.open = true;
        std::lock_guard<std::mutex> cache(m_cacheMutex);
        m_account = QString::fromStdString(session.account);
        return true;
    }
    switch (errorCode(loginResult)) {
    case ks::ns1__ErrorCode__UnexpectedError:
        fail("Unexected error");
    case ks::ns1__ErrorCode__WrongRequest:
        fail("Wrong request");
    case ks::ns1__ErrorCode__InvalidArguments:
        fail("Invalid arguments");
    case ks::ns1__ErrorCode__WrongUsernameOrPassword:
        fail("Invalid user name or password specified");
    case ks::ns1__ErrorCode__NotAuthenticated:
        fail("Not authentificated");
    default:
        return false;
    }
}

// The call's result is ignored, so a lost connection raises no error here.
void ServiceClient::logout()
{
    std::lock_guard<std::mutex> call(m_callMutex);
    ReleaseAnswer release(m_proxy->soap);
    attachHeader();
    ks::_ns1__Logout element;
    ks::_ns1__LogoutResponse answer;
    m_proxy->__ns1__Logout(&element, &answer);
}

// Throws only the connection message; other failed calls and answers without a list return false.
// The cache is emptied before the request, so after a failure it stays empty instead of showing
// the previous list.
bool ServiceClient::getProjects()
{
    std::lock_guard<std::mutex> call(m_callMutex);
    {
        std::lock_guard<std::mutex> cache(m_cacheMutex);
        m_projects.clear();
    }
    ReleaseAnswer release(m_proxy->soap);
    attachHeader();
    ks::ns1__GetProjectsRequest request;
    request.Type = ks::ns1__ProjectType__KVT;
    ks::_ns1__GetProjects element;
    element.request = &request;
    ks::_ns1__GetProjectsResponse answer;
    const int result = m_proxy->__ns1__GetProjects(&element, &answer);
    if (result == SOAP_TCP_ERROR)
        fail(NoConnection);
    if (result != SOAP_OK || !answer.GetProjectsResult || !answer.GetProjectsResult->Projects)
        return false;
    // Filled outside the cache lock and moved in at the end, so readers see either the emptied
    // list or the complete new one. The records hold only identifier, name and dates, which
    // replaces whatever was downloaded into the old ones.
    QList<ProjectRecord> projects;
    const auto &list = answer.GetProjectsResult->Projects->ProjectBase;
    projects.reserve(qsizetype(list.size()));
    for (const ks::ns1__ProjectBase *project : list) {
        if (project)
            projects.append(ProjectRecord(QString::fromStdString(project->ID), text(project->Name),
                                          qint64(project->DateCreated), qint64(project->DateUpdated)));
    }
    std::lock_guard<std::mutex> cache(m_cacheMutex);
    m_projects = std::move(projects);
    return true;
}

// Hands out a copy, because a pointer into the list would not survive the next refill once the
// lock is released.
std::optional<ProjectRecord> ServiceClient::findProject(const QString &id) const
{
    std::lock_guard<std::mutex> cache(m_cacheMutex);
    for (const ProjectRecord &project : m_projects) {
        if (project.id() == id)
            return project;
    }
    return std::nullopt;
}

// Replaces the whole cached record, not single fields. A project that is not in the list is left
// out, not added.
void ServiceClient::updateCached(const ProjectRecord &record)
{
    std::lock_guard<std::mutex> cache(m_cacheMutex);
    for (ProjectRecord &project : m_projects) {
        if (project.id() == record.id()) {
            project = record;
            return;
        }
    }
}

// True is the only value returned; every failure recognised here throws. On those failures the
// record and the cache stay unchanged.
bool ServiceClient::getProject(ProjectRecord &record)
{
    std::lock_guard<std::mutex> call(m_callMutex);
    ReleaseAnswer release(m_proxy->soap);
    attachHeader();
    ks::ns1__GetProjectRequest request;
    request.ProjectID = record.id().toStdString();
    // Asks the service to lock the project along with the download; publishProject asks for the
    // unlock when it sends a document.
    request.LockProject = true;
    request.IncludeReports = false;
    ks::_ns1__GetProject element;
    element.request = &request;
    ks::_ns1__GetProjectResponse answer;
    const int result = m_proxy->__ns1__GetProject(&element, &answer);
    if (result == SOAP_TCP_ERROR)
        fail(NoConnection);
    if (result != SOAP_OK || !answer.GetProjectResult)
        fail("Unknown error: error getting data from project");
    const ks::ns1__GetProjectResponse *project = answer.GetProjectResult;
    if (project->Project && project->Success) {
        // A successful answer without document data counts as an empty document, not as an error.
        const ks::xsd__base64Binary *data = project->Project->BinaryData;
        if (data && data->__ptr)
            record.setData(reinterpret_cast<const char *>(data->__ptr), data->__size);
        else
            record.setData(QByteArray());
        // publishProject later sends this tag from the cached record with an update, so it must be
        // set before updateCached.
        record.setEtag(text(project->Project->ETag));
        updateCached(record);
        return true;
    }
    if (errorCode(project) == ks::ns1__ErrorCode__NoGetPermission)
        fail("You have no permissions to open this project");
    fail("Unknown error: error getting data from project, see error code for details.");
}

void ServiceClient::getProjectHistory(ProjectRecord &record)
{
    std::lock_guard<std::mutex> call(m_callMutex);
    ReleaseAnswer release(m_proxy->soap);
    attachHeader();
    ks::ns1__GetProjectHistoryRequest request;
    request.ProjectID = record.id().toStdString();
    ks::_ns1__GetProjectHistory element;
    element.request = &request;
    ks::_ns1__GetProjectHistoryResponse answer;
    const int result = m_proxy->__ns1__GetProjectHistory(&element, &answer);
    if (result == SOAP_TCP_ERROR)
        fail(NoConnection);
    // The record is not marked as loaded here, which lets a caller tell a failed fetch from a
    // project without revisions.
    if (result != SOAP_OK)
        return;
    record.setHistoryLoaded();
    const ks::ns1__GetProjectHistoryResponse *history = answer.GetProjectHistoryResult;
    if (history && history->ProjectHistory && !history->ProjectHistory->ProjectHistoryMessage.empty()) {
        // The old revisions are cleared so that a repeated fetch does not list them twice. An
        // empty answer skips this and keeps what the record had.
        record.clearHistory();
        for (const ks::ns1__ProjectHistoryMessage *revision : history->ProjectHistory->ProjectHistoryMessage) {
            if (revision)
                record.addHistory(ProjectHistoryRecord(QString::fromStdString(revision->ID), text(revision->Name),
                                                       qint64(revision->DateCreated), qint64(revision->DateUpdated)));
        }
    }
    updateCached(record);
}

// Puts the revision's bytes in the record as its document and leaves the ETag alone. Apart from a
// connection failure, which throws, a failed call returns quietly with the record unchanged.
void ServiceClient::getProjectHistoryData(ProjectRecord &record, const QString &revisionId)
{
    std::lock_guard<std::mutex> call(m_callMutex);
    ReleaseAnswer release(m_proxy->soap);
    attachHeader();
    ks::ns1__GetProjectHistoryDataRequest request;
    request.ProjectID = record.id().toStdString();
    request.ProjectHistoryID = revisionId.toStdString();
    ks::_ns1__GetProjectHistoryData element;
    element.request = &request;
    ks::_ns1__GetProjectHistoryDataResponse answer;
    const int result = m_proxy->__ns1__GetProjectHistoryData(&element, &answer);
    if (result == SOAP_TCP_ERROR)
        fail(NoConnection);
    if (result != SOAP_OK || !answer.GetProjectHistoryDataResult)
        return;
    const ks::xsd__base64Binary *data = answer.GetProjectHistoryDataResult->ProjectData;
    // A missing element leaves the record as it was, while an element present with no bytes sets
    // an empty document.
    if (!data)
        return;
    record.setData(data->__ptr ? QByteArray(reinterpret_cast<const char *>(data->__ptr), data->__size) : QByteArray());
    updateCached(record);
}

bool ServiceClient::getContacts()
{
    std::lock_guard<std::mutex> call(m_callMutex);
    ReleaseAnswer release(m_proxy->soap);
    attachHeader();
    ks::ns1__GetContactsRequest request;
    ks::_ns1__GetContacts element;
    element.request = &request;
    ks::_ns1__GetContactsResponse answer;
    const int result = m_proxy->__ns1__GetContacts(&element, &answer);
    if (result == SOAP_TCP_ERROR)
        fail(NoConnection);
    if (result != SOAP_OK)
        return false;
    const ks::ns1__GetContactsResponse *contacts = answer.GetContactsResult;
    // An empty answer keeps the contacts cached earlier, yet the method still returns true.
    if (contacts && contacts->Contacts && !contacts->Contacts->ContactMessage.empty()) {
        QList<CollaboratorRecord> list;
        for (const ks::ns1__ContactMessage *contact : contacts->Contacts->ContactMessage) {
            if (contact)
                list.append(CollaboratorRecord{text(contact->Name), text(contact->Email)});
        }
        std::lock_guard<std::mutex> cache(m_cacheMutex);
        m_contacts = std::move(list);
    }
    return true;
}

QString ServiceClient::publishProject(const QString &name, const QString &id, const QString &path,
                                      const QList<CollaboratorRecord> &collaborators)
{
    std::lock_guard<std::mutex> call(m_callMutex);
    // The cached list chooses the operation: a known identifier leads to an update, an empty or
    // unknown one to an insert. An unknown identifier is kept as given; only an empty one gets a
    // new UUID. findProject releases the cache lock before returning, so it can be taken again
    // below.
    const std::optional<ProjectRecord> known = id.isEmpty() ? std::nullopt : findProject(id);
    const QString projectId = id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : id;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("Cannot open source project file on the disk");
    // Checked before reading so that an oversized file is not loaded into memory, and again
    // afterwards because the file may have grown in between.
    if (file.size() > maxDocumentBytes())
        fail("The project file is too large to be published.");
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() > maxDocumentBytes())
        fail("Cannot open source project file on the disk");
    file.close();

    const std::time_t now = std::time(nullptr);
    std::string nameText = name.toStdString();
    std::string etag = known ? known->etag().toStdString() : std::string();
    std::string owner;
    ks::xsd__base64Binary data = binary(bytes);
    std::vector<std::string> texts;
    texts.reserve(std::size_t(collaborators.size()) * 2);
    std::vector<ks::ns1__CollaboratorMessage> members(std::size_t(collaborators.size()));
    ks::ns1__ArrayOfCollaboratorMessage collaboratorList;
    for (qsizetype i = 0; i < collaborators.size(); ++i) {
        texts.push_back(collaborators[i].email.toStdString());
        texts.push_back(collaborators[i].name.toStdString());
    }
    // Addresses are taken in a second loop, once texts has stopped growing, because push_back may
    // move its elements. Each person uses two slots: collaborator 1 has the email in texts[2] and
    // the name in texts[3]. members has its full size from the start, so its addresses hold too.
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i].Email = &texts[2 * i];
        members[i].Name = &texts[2 * i + 1];
        members[i].Role = ks::ns1__CollaboratorRole__Editor;
        collaboratorList.CollaboratorMessage.push_back(&members[i]);
    }
    ks::ns1__ProjectMessage message;
    message.ID = projectId.toStdString();
    message.Name = &nameText;
    message.Type = ks::ns1__ProjectType__KVT;
    message.DateCreated = now;
    message.DateUpdated = now;
    message.BinaryData = &data;
    message.ShareProject = false;
    message.CreateEvents = false;
    message.ETag = &etag;
    message.Owner = &owner;
    message.Collaborators = &collaboratorList;

    ReleaseAnswer release(m_proxy->soap);
    attachHeader();
    int result = SOAP_OK;
    // Both answers share this base type, so one check below serves either operation. It points
    // into context memory and is valid until release runs.
    const ks::ns1__BaseResponseMessage *outcome = nullptr;
    ks::_ns1__UpdateProjectResponse updated;
    ks::_ns1__InsertProjectResponse inserted;
    if (known) {
        ks::ns1__UpdateProjectRequest request;
        request.Project = &message;
        request.UnlockProject = true;
        ks::_ns1__UpdateProject element;
        element.request = &request;
        result = m_proxy->__ns1__UpdateProject(&element, &updated);
        outcome = updated.UpdateProjectResult;
    } else {
        ks::ns1__InsertProjectRequest request;
        request.Project = &message;
        request.UnlockProject = true;
        ks::_ns1__InsertProject element;
        element.request = &request;
        result = m_proxy->__ns1__InsertProject(&element, &inserted);
        outcome = inserted.InsertProjectResult;
    }
    if (result == SOAP_TCP_ERROR)
        fail(NoConnection);
    if (result != SOAP_OK || !outcome || !outcome->Success) {
        // The service's own explanation, if it sent one, follows on a second line. It is copied
        // into the string before unwinding releases the answer.
        QString message = tr("Unexpected error.");
        const QString detail = outcome && outcome->Error ? text(outcome->Error->Message) : QString();
        if (!detail.isEmpty())
            message += QLatin1Char('\n') + detail;
        throw message;
    }
    // Caching the new project makes a later publish with the returned identifier an update instead
    // of a second insert.
    if (!known) {
        std::lock_guard<std::mutex> cache(m_cacheMutex);
        m_projects.append(ProjectRecord(projectId, name, qint64(now), qint64(now)));
    }
    return projectId;
}

// Two error codes throw a message of their own, as does a lost connection. False covers the
// remaining call failures and refusals.
bool ServiceClient::deleteProject(const QString &id)
{
    std::lock_guard<std::mutex> call(m_callMutex);
    ReleaseAnswer release(m_proxy->soap);
    attachHeader();
    ks::ns1__DeleteProjectRequest request;
    request.ProjectID = id.toStdString();
    ks::_ns1__DeleteProject element;
    element.request = &request;
    ks::_ns1__DeleteProjectResponse answer;
    const int result = m_proxy->__ns1__DeleteProject(&element, &answer);
    if (result == SOAP_TCP_ERROR)
        fail(NoConnection);
    if (result != SOAP_OK)
        return false;
    if (answer.DeleteProjectResult && answer.DeleteProjectResult->Success)
        return true;
    switch (errorCode(answer.DeleteProjectResult)) {
    case ks::ns1__ErrorCode__UnexpectedError:
        fail("Unexpected error.");
    case ks::ns1__ErrorCode__ProjectDoesNotExists:
        fail("Project doesn't exist on server.");
    default:
        return false;
    }
}

QString ServiceClient::accountName() const
{
    std::lock_guard<std::mutex> cache(m_cacheMutex);
    return m_account;
}

// The copy is made under the lock, so callers can go through it or change it while another thread
// refills the cache.
QList<ProjectRecord> ServiceClient::projects() const
{
    std::lock_guard<std::mutex> cache(m_cacheMutex);
    return m_projects;
}

QList<CollaboratorRecord> ServiceClient::contacts() const
{
    std::lock_guard<std::mutex> cache(m_cacheMutex);
    return m_contacts;
}

}  // namespace kvt::sharing
