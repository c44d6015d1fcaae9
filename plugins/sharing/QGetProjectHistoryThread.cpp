/*
 * Lets the client fill the stored record; without one it does nothing.
 */
#include "plugins/sharing/QGetProjectHistoryThread.h"

namespace kvt::sharing {

void QGetProjectHistoryThread::work()
{
    if (m_record)
        client().getProjectHistory(*m_record);
}

}  // namespace kvt::sharing
