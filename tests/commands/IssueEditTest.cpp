// Issue edits on a project that keeps issues: each column writes its row and the issue, makes one
// named step that never asks for rescheduling, and alternates with undo; a project without issues
// makes every edit a no-op.

#include "CommandsFixture.h"

#include "../model/NotBuiltInterfaces.h"
#include "commands/EditContext.h"
#include "commands/EditValueText.h"
#include "model/Issue.h"
#include "storage/ComObject.h"

#include <functional>
#include <map>

namespace kvt::test {
namespace {

// Answers GetIssue from a map that the tests fill and clear, so an issue can be made to disappear
// between two steps.
class IssueProject : public CNotBuiltIProject {
public:
    std::map<int, std::shared_ptr<CIssue>> issues;
    IIssuePtr GetIssue(const DBOID &id) const override {
        auto found = issues.find(id.value());
        return found == issues.end() ? nullptr : found->second;
    }
};

// An engine whose edit routines work on the issue project.
class IssueEngine : public CScheduleEngine {
public:
    using CScheduleEngine::CScheduleEngine;
    IssueProject issueProject;
    // Replaces the project alone; the rest of the context comes from the base engine, so edits
    // still use the same storage and undo stack. The pointer refers to a member and is valid as
    // long as this engine lives.
    EditContext editContext() override {
        EditContext context = CScheduleEngine::editContext();
        context.project = &issueProject;
        return context;
    }
};

const QDateTime kTime(QDate(2011, 2, 3), QTime(4, 5, 6), Qt::UTC);

// One edit with its expected results. The same expected text is compared with the stored column
// and with the issue's field.
struct IssueCase {
    const char *column;
    std::function<void(IIssueAccessor &, const DBOID &)> edit;
    std::function<QString(const CIssue &)> model;
    QString expected;
    QString undoText;
};

// Wraps a field of any type as a function that returns its text, so that ids, times, enums and
// strings fit in one table.
template <class T>
std::function<QString(const CIssue &)> member(T CIssue::*field) {
    return [field](const CIssue &issue) { return editValueText(issue.*field); };
}

// The title holds a quote and a %3 on purpose: it must come through unchanged, neither ending an
// SQL string nor being taken for a QString::arg placeholder. The times are expected without a zone
// suffix.
std::vector<IssueCase> issueCases() {
    using A = IIssueAccessor;
    return {
        {"Project_ID", [](A &a, const DBOID &i) { a.editIssueProjectId(i, DBOID(1)); }, member(&CIssue::m_projectId), "1", "Edit Issue Project ID"},
        {"Task_ID", [](A &a, const DBOID &i) { a.editIssueTaskId(i, DBOID(7)); }, member(&CIssue::m_taskId), "7", "Edit Issue Task ID"},
        {"Resource_ID", [](A &a, const DBOID &i) { a.editIssueResourceId(i, DBOID(3)); }, member(&CIssue::m_resourceId), "3", "Edit Issue Resource ID"},
        {"Title", [](A &a, const DBOID &i) { a.editIssueTitle(i, "It's %3 late"); }, member(&CIssue::m_title), "It's %3 late", "Edit Issue Title ID"},
        {"Creation_Time", [](A &a, const DBOID &i) { a.editIssueCreationTime(i, kTime); }, member(&CIssue::m_creationTime), "2011-02-03T04:05:06", "Edit Issue creation Time"},
        {"Updated_Time", [](A &a, const DBOID &i) { a.editIssueUpdatedTime(i, kTime); }, member(&CIssue::m_updatedTime), "2011-02-03T04:05:06", "Edit Issue Update Time"},
        {"Priority", [](A &a, const DBOID &i) { a.editIssuePriority(i, EIssuePriority(3)); }, member(&CIssue::m_priority), "3", "Edit Issue Priority"},
        {"Severity", [](A &a, const DBOID &i) { a.editIssueSeverity(i, EIssueSeverity(4)); }, member(&CIssue::m_severity), "4", "Edit Issue Severity"},
        {"Status", [](A &a, const DBOID &i) { a.editIssueStatus(i, EIssueStatus(2)); }, member(&CIssue::m_status), "2", "Edit Issue Status"},
        {"Type", [](A &a, const DBOID &i) { a.editIssueType(i, EIssueType(5)); }, member(&CIssue::m_type), "5", "Edit Issue Type"},
        {"Estimated_Time", [](A &a, const DBOID &i) { a.editIssueEstimatedTime(i, kTime); }, member(&CIssue::m_estimatedTime), "2011-02-03T04:05:06", "Edit Issue Estimate Time"},
        {"DeadLine", [](A &a, const DBOID &i) { a.editIssueDeadLine(i, kTime); }, member(&CIssue::m_deadLine), "2011-02-03T04:05:06", "Edit Issue DeadLine"},
        {"Created_BY", [](A &a, const DBOID &i) { a.editIssueCreatedBy(i, "Ann"); }, member(&CIssue::m_createdBy), "Ann", "Edit Issue Creator"},
        {"Updated_BY", [](A &a, const DBOID &i) { a.editIssueUpdatedBy(i, "Bo"); }, member(&CIssue::m_updatedBy), "Bo", "Edit Issue Updater"},
        {"Reported_BY", [](A &a, const DBOID &i) { a.editIssueReportedBy(i, "Cy"); }, member(&CIssue::m_reportedBy), "Cy", "Edit Issue Reporter"},
        {"Deleted_BY", [](A &a, const DBOID &i) { a.editIssueDeletedBy(i, "Di"); }, member(&CIssue::m_deletedBy), "Di", "Edit Issue Deleter"},
    };
}

class IssueEdits : public CommandsFixture {
protected:
    void SetUp() override {
        // The base comes first because the issue engine needs its storage and stack. The plain
        // engine stays available on the same storage, and one test uses it as the project without
        // issues.
        CommandsFixture::SetUp();
        m_issues = CHeapComObject<IssueEngine>::Create(nullptr, m_storage.get(), stack());
        // The starting text of each column must equal that of a new CIssue, since the undo checks
        // compare both with the same earlier value.
        m_storage->ExecuteScript(QStringLiteral(
            "INSERT INTO Issues (ID, Issue_Number, Title, Created_BY, Updated_BY, Reported_BY, Deleted_BY) "
            "VALUES (5, 1, '', '', '', '', '');"));
        auto issue = std::make_shared<CIssue>(DBOID(5));
        m_issues->issueProject.issues[5] = issue;
        // A plain pointer next to the map's shared one: do not use it after the map has been
        // cleared.
        m_issue = issue.get();
    }
    QString row(const char *column) {
        return scalar(*m_storage, QStringLiteral("SELECT %1 FROM Issues WHERE ID = 5").arg(QLatin1String(column)))
            .toString();
    }

    std::shared_ptr<IssueEngine> m_issues;
    CIssue *m_issue = nullptr;
};

TEST_P(IssueEdits, EachColumnWritesItsRowAndTheIssueAndUndoes) {
    for (const IssueCase &c : issueCases()) {
        SCOPED_TRACE(c.column);
        const QString before = c.model(*m_issue);
        // All cases run on one document, so steps pile up and each case counts from where the last
        // one ended.
        const int stepsBefore = steps();
        c.edit(*m_issues, DBOID(5));
        EXPECT_EQ(row(c.column), c.expected);
        EXPECT_EQ(c.model(*m_issue), c.expected);
        EXPECT_FALSE(m_issues->needsRecalculation());
        // Counted after the first edit, so the repeated edit must add nothing to the undo log.
        const qlonglong log = undoLogRows();
        c.edit(*m_issues, DBOID(5));  // the value it has: no trace
        EXPECT_EQ(undoLogRows(), log);
        if (!withStack())
            continue;
        ASSERT_EQ(steps(), stepsBefore + 1);
        // The newest step has the highest index: with two steps before, the count is 3 and the
        // text is at 2.
        EXPECT_EQ(m_undoStack->text(steps() - 1), c.undoText);
        // Several rounds show that an undone step can be redone and undone again. Each round ends
        // with redo, so the next case starts with the edit in place.
        for (int round = 0; round < 3; ++round) {
            m_undoStack->undo();
            EXPECT_EQ(c.model(*m_issue), before);
            EXPECT_EQ(row(c.column), before);
            m_undoStack->redo();
            EXPECT_EQ(row(c.column), c.expected);
            EXPECT_EQ(c.model(*m_issue), c.expected);
        }
    }
    settle();
}

TEST_P(IssueEdits, AVanishedIssueIsRefusedBeforeTheRowChanges) {
    if (!withStack())
        GTEST_SKIP() << "needs a step to redo";
    m_issues->editIssueTitle(DBOID(5), "first");
    m_undoStack->undo();
    // The undone step remains and can be redone, but its issue is gone.
    m_issues->issueProject.issues.clear();
    EXPECT_THROW(m_undoStack->redo(), std::logic_error);
    // The title is still the empty text that undo restored, so redo looked for the issue before it
    // wrote the row.
    EXPECT_EQ(row("Title"), "");
}

TEST_P(IssueEdits, AProjectWithoutIssuesMakesEveryEditANoOp) {
    EXPECT_EQ(m_engine->getIssue(DBOID(5)), nullptr);
    EXPECT_EQ(m_engine->findIssue(DBOID(5)), nullptr);
    // Only editContext is redirected to the issue project, so findIssue finds nothing here
    // although the map holds issue 5.
    EXPECT_EQ(m_issues->findIssue(DBOID(5)), nullptr);
    const QStringList before = dumpTables(*m_storage);
    // The row with ID 5 does exist in the Issues table, so the unchanged dump shows that the
    // project's missing issue stops the edit, not a missing row.
    for (const IssueCase &c : issueCases())
        c.edit(*m_engine, DBOID(5));
    EXPECT_EQ(dumpTables(*m_storage), before);
    EXPECT_EQ(steps(), 0);
}

INSTANTIATE_TEST_SUITE_P(UndoStack, IssueEdits, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "WithUndoStack" : "WithoutUndoStack"; });

}  // namespace
}  // namespace kvt::test
