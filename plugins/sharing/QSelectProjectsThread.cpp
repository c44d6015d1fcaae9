/*
 * Fetches before copying; a fetch that returns false leaves an empty list.
 */
#include "plugins/sharing/QSelectProjectsThread.h"

namespace kvt::sharing {

void QSelectProjectsThread::work()
{
    client().getProjects();
    m_account = client().accountName();
    m_projects = client().projects();
}

}  // namespace kvt::sharing
