/*
 * Holds the inputs of one publication, which have to be set before start; m_id first carries the
 * given identifier and afterwards the client's answer.
 */
#include "plugins/sharing/QPublishThread.h"

namespace kvt::sharing {

void QPublishThread::setPublication(const QString &name, const QString &id, const QString &path,
                                    const QList<CollaboratorRecord> &collaborators)
{
    m_name = name;
    m_id = id;
    m_path = path;
    m_collaborators = collaborators;
}

void QPublishThread::work() { m_id = client().publishProject(m_name, m_id, m_path, m_collaborators); }

}  // namespace kvt::sharing
