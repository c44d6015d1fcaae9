#pragma once

// QSelectProjectsThread: refills the client's cached project list and keeps a copy of it.

#include "plugins/sharing/ShareWorker.h"

namespace kvt::sharing {

class QSelectProjectsThread : public ShareWorker {
public:
    QString accountName() const { return m_account; }
    QList<ProjectRecord> projects() const { return m_projects; }

protected:
    void work() override;

private:
    QString m_account;
    QList<ProjectRecord> m_projects;
};

}  // namespace kvt::sharing
