#pragma once

// QPublishThread: publishes a document file under a name, with its collaborators; the service's
// identifier of the project replaces the one it was given.

#include "plugins/sharing/ShareWorker.h"

namespace kvt::sharing {

class QPublishThread : public ShareWorker {
public:
    void setPublication(const QString &name, const QString &id, const QString &path,
                        const QList<CollaboratorRecord> &collaborators);
    QString projectId() const { return m_id; }

protected:
    void work() override;

private:
    QString m_name;
    QString m_id;
    QString m_path;
    QList<CollaboratorRecord> m_collaborators;
};

}  // namespace kvt::sharing
