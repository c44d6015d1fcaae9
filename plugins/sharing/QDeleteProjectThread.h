#pragma once

// QDeleteProjectThread: deletes a project on the sharing service.

#include "plugins/sharing/ShareWorker.h"

namespace kvt::sharing {

class QDeleteProjectThread : public ShareWorker {
public:
    void setProjectId(const QString &id) { m_id = id; }
    // Whether the service deleted the project (false also after a failure).
    bool deleted() const { return m_deleted; }

protected:
    void work() override { m_deleted = client().deleteProject(m_id); }

private:
    QString m_id;
    bool m_deleted = false;
};

}  // namespace kvt::sharing
