#pragma once
// CIssue: the in-memory object of one row of Issues. The project of this system keeps no issues
// (CProject::GetIssue answers with an empty pointer); a project that does hands them out as
// IIssuePtr, and the engine's issue edits write these fields through the issue-edit commands,
// which reach them by a dynamic cast. Plain data: one member per edited column.

#include "model/IIssue.h"
#include "model/ModelEnums.h"

#include <QDateTime>
#include <QString>

class CIssue : public IIssue {
public:
    explicit CIssue(const DBOID &id) : m_id(id) {}
    const DBOID &GetID() const override { return m_id; }

    DBOID m_id;                                   // ID
    DBOID m_projectId;                            // Project_ID
    DBOID m_taskId;                               // Task_ID; invalid: none
    DBOID m_resourceId;                           // Resource_ID; invalid: none
    QString m_title;                              // Title
    QDateTime m_creationTime;                     // Creation_Time
    QDateTime m_updatedTime;                      // Updated_Time
    EIssuePriority m_priority{1};                 // Priority
    EIssueSeverity m_severity{1};                 // Severity
    EIssueStatus m_status{1};                     // Status
    EIssueType m_type{1};                         // Type
    QDateTime m_estimatedTime;                    // Estimated_Time
    QDateTime m_deadLine;                         // DeadLine
    QString m_createdBy;                          // Created_BY
    QString m_updatedBy;                          // Updated_BY
    QString m_reportedBy;                         // Reported_BY
    QString m_deletedBy;                          // Deleted_BY
};
