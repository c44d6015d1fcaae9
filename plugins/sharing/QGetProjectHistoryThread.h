#pragma once

// QGetProjectHistoryThread: fetches the revisions of a project into its own copy of the record.

#include "plugins/sharing/ShareWorker.h"

#include <optional>

namespace kvt::sharing {

class QGetProjectHistoryThread : public ShareWorker {
public:
    void setProject(const ProjectRecord &record) { m_record = record; }
    std::optional<ProjectRecord> project() const { return m_record; }

protected:
    void work() override;

private:
    std::optional<ProjectRecord> m_record;
};

}  // namespace kvt::sharing
