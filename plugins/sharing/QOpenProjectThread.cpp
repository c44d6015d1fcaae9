/*
 * Chooses the download by the revision: an empty one reads the latest version, anything else that
 * revision; without a record nothing happens.
 */
#include "plugins/sharing/QOpenProjectThread.h"

#include "plugins/sharing/ShareText.h"

namespace kvt::sharing {

void QOpenProjectThread::work()
{
    if (!m_record)
        return;
    if (m_revision.isEmpty()) {
        if (!client().getProject(*m_record))
            setError(shareText("The project could not be read from the server."));
    } else {
        client().getProjectHistoryData(*m_record, m_revision);
    }
}

}  // namespace kvt::sharing
