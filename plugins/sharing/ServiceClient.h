#pragma once

// ServiceClient: the sharing service's client. It logs in with the password encrypted under the
// service's public key, sends the session's authentication header with every later call, caches
// the user's projects and contacts, downloads projects and their revisions, publishes document
// files and deletes projects.
//
// One lock serialises the calls (the proxy's context holds one exchange at a time), another guards
// the cached lists, so reading them never waits for the network. Every answer is copied into the
// records and the context's data is released before a call returns. No password, ciphertext or
// session identifier is logged, shown or written anywhere.

#include "plugins/sharing/IServiceClient.h"
#include "plugins/sharing/ServiceDeployment.h"

#include <memory>
#include <mutex>

namespace kvt::sharing {

class ServiceSoap;

class ServiceClient : public IServiceClient {
public:
    explicit ServiceClient(const ServiceDeployment &deployment = defaultServiceDeployment());
    ~ServiceClient() override;
    ServiceClient(const ServiceClient &) = delete;
    ServiceClient &operator=(const ServiceClient &) = delete;

    bool login(const QString &userName, const QString &password) override;
    void logout() override;
    bool getProjects() override;
    std::optional<ProjectRecord> findProject(const QString &id) const override;
    bool getProject(ProjectRecord &record) override;
    void getProjectHistory(ProjectRecord &record) override;
    void getProjectHistoryData(ProjectRecord &record, const QString &revisionId) override;
    bool getContacts() override;
    QString publishProject(const QString &name, const QString &id, const QString &path,
                           const QList<CollaboratorRecord> &collaborators) override;
    bool deleteProject(const QString &id) override;

    QString accountName() const override;
    QList<ProjectRecord> projects() const override;
    QList<CollaboratorRecord> contacts() const override;

    // Largest document file that publishProject sends, in bytes: its base64 text must fit the
    // longest value an answer may carry, so that the project can be downloaded again.
    static qint64 maxDocumentBytes();

private:
    struct Session;
    // Makes the session's authentication header the next request's SOAP header.
    void attachHeader();
    // Copies a downloaded document or revision into the cached project with the same identifier.
    void updateCached(const ProjectRecord &record);

    ServiceDeployment m_deployment;
    std::unique_ptr<ServiceSoap> m_proxy;
    std::unique_ptr<Session> m_session;
    std::mutex m_callMutex;
    mutable std::mutex m_cacheMutex;
    QList<ProjectRecord> m_projects;
    QList<CollaboratorRecord> m_contacts;
    QString m_account;
};

}  // namespace kvt::sharing
