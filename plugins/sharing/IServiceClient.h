#pragma once

// IServiceClient: what the sharing plug-in's dialogs and menu actions ask of the sharing service.
// ServiceClient talks to the real service; tests of the plug-in put a fake in its place.
//
// Methods that fail throw a QString holding a message for the user (translated in the context
// "Google Apps"); some conditions give a false result instead. Every method may be called from any
// thread: calls are serialised, and the cached lists are handed out as copies.

#include "plugins/sharing/CollaboratorRecord.h"
#include "plugins/sharing/ProjectRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace kvt::sharing {

class IServiceClient {
public:
    virtual ~IServiceClient() = default;

    // True when a session was opened; false for an error the service does not name.
    virtual bool login(const QString &userName, const QString &password) = 0;
    // Ends nothing on this side; the service's answer is not consulted.
    virtual void logout() = 0;
    // Refills the cached project list (emptied first); true when the answer carried a list.
    virtual bool getProjects() = 0;
    // The first cached project with this identifier.
    virtual std::optional<ProjectRecord> findProject(const QString &id) const = 0;
    // Downloads the project: record's bytes and entity tag are replaced, and so are those of the
    // cached project with the same identifier.
    virtual bool getProject(ProjectRecord &record) = 0;
    // Refreshes the project's revisions (in record and in the cache).
    virtual void getProjectHistory(ProjectRecord &record) = 0;
    // The record's bytes (and the cached project's) become those of one revision.
    virtual void getProjectHistoryData(ProjectRecord &record, const QString &revisionId) = 0;
    // Refills the cached contacts when the answer names any; false when the call failed.
    virtual bool getContacts() = 0;
    // Publishes a document file; an empty id publishes a new project under a fresh identifier.
    // Returns the identifier the project was sent under.
    virtual QString publishProject(const QString &name, const QString &id, const QString &path,
                                   const QList<CollaboratorRecord> &collaborators) = 0;
    // True when the service deleted the project; false for an error it does not name.
    virtual bool deleteProject(const QString &id) = 0;

    // The account of the last successful login (empty before one).
    virtual QString accountName() const = 0;
    virtual QList<ProjectRecord> projects() const = 0;
    virtual QList<CollaboratorRecord> contacts() const = 0;
};

}  // namespace kvt::sharing
