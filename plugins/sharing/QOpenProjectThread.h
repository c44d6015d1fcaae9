#pragma once

// QOpenProjectThread: downloads the latest version of a project, or one of its revisions, into
// its own copy of the record.

#include "plugins/sharing/ShareWorker.h"

#include <optional>

namespace kvt::sharing {

class QOpenProjectThread : public ShareWorker {
public:
    void setProject(const ProjectRecord &record) { m_record = record; }
    // Empty: the latest version.
    void setRevision(const QString &revisionId) { m_revision = revisionId; }
    std::optional<ProjectRecord> project() const { return m_record; }

protected:
    void work() override;

private:
    std::optional<ProjectRecord> m_record;
    QString m_revision;
};

}  // namespace kvt::sharing
