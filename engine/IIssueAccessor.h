/*
 * Declares the calls that read and change issues by identifier. IScheduleEngine inherits them
 * beside the task, resource, assignment, rate-group and calendar parts, so one engine pointer
 * serves them all. An edit sets a single field and returns nothing. Rows of the table Issues count
 * as harmless in noteScheduleSeeds, so a change report that holds only them seeds no task for
 * rescheduling.
 */
#pragma once
// IIssueAccessor: the engine's issue edits, one per column of Issues. Every edit takes the issue's
// identifier first. The operations stand in the order of the interface's virtual table.

#include "model/DBOID.h"
#include "model/IIssue.h"
#include "model/ModelEnums.h"
#include "storage/IBase.h"

#include <QDateTime>
#include <QString>

class IIssueAccessor : public virtual IBase {
public:
    // The lookup to use, since findIssue gives an empty pointer even for an issue that exists.
    virtual IIssuePtr getIssue(const DBOID &issue) = 0;
    // Always an empty pointer.
    virtual IIssuePtr findIssue(const DBOID &issue) = 0;
    // Both arguments are DBOIDs, so swapping issue and project still compiles; the same holds for
    // the task and resource edits below.
    virtual void editIssueProjectId(const DBOID &issue, const DBOID &project) = 0;
    virtual void editIssueTaskId(const DBOID &issue, const DBOID &task) = 0;
    virtual void editIssueResourceId(const DBOID &issue, const DBOID &resource) = 0;
    virtual void editIssueTitle(const DBOID &issue, const QString &title) = 0;
    virtual void editIssueCreationTime(const DBOID &issue, const QDateTime &time) = 0;
    virtual void editIssueUpdatedTime(const DBOID &issue, const QDateTime &time) = 0;
    virtual void editIssuePriority(const DBOID &issue, EIssuePriority priority) = 0;
    virtual void editIssueSeverity(const DBOID &issue, EIssueSeverity severity) = 0;
    virtual void editIssueStatus(const DBOID &issue, EIssueStatus status) = 0;
    virtual void editIssueType(const DBOID &issue, EIssueType type) = 0;
    virtual void editIssueEstimatedTime(const DBOID &issue, const QDateTime &time) = 0;
    virtual void editIssueDeadLine(const DBOID &issue, const QDateTime &time) = 0;
    virtual void editIssueCreatedBy(const DBOID &issue, const QString &name) = 0;
    virtual void editIssueUpdatedBy(const DBOID &issue, const QString &name) = 0;
    virtual void editIssueReportedBy(const DBOID &issue, const QString &name) = 0;
    virtual void editIssueDeletedBy(const DBOID &issue, const QString &name) = 0;
};

Q_DECLARE_INTERFACE(IIssueAccessor, "KVT.IIssueAccessor/1.0")
