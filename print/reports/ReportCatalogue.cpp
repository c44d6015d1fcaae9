#include "print/reports/ReportCatalogue.h"

#include "print/reports/AssignmentReports.h"
#include "print/reports/CostReports.h"
#include "print/reports/ProjectInfoReport.h"
#include "print/reports/TaskListReports.h"
#include "print/reports/WorkingWeeksReport.h"

#include <QCoreApplication>

namespace reports {

// The list is built on the first call and stays unchanged, so the references and the pointers from
// entryOf() remain valid once handed out. The Reports dialog adds its tree items in this order and
// uses the group number as an array index, so it must lie between 0 and kReportGroupCount - 1. For
// example, "Budget" with group 3 appears under "Costs".
const std::vector<ReportEntry> &reportCatalogue() {
    static const std::vector<ReportEntry> entries = {
        {0, QT_TRANSLATE_NOOP("CReportIdToName", "Project Info"), kProjectInfo,
         "report_project_info.png"},
        {0, QT_TRANSLATE_NOOP("CReportIdToName", "Critical Tasks"), kCriticalTasks,
         "report_critical_tasks.png"},
        {0, QT_TRANSLATE_NOOP("CReportIdToName", "Working Weeks"), kWorkingWeeks,
         "report_working_weeks.png"},
        {0, QT_TRANSLATE_NOOP("CReportIdToName", "Milestones"), kMilestones,
         "report_milestones.png"},
        {1, QT_TRANSLATE_NOOP("CReportIdToName", "Unstarted Tasks"), kUnstartedTasks,
         "report_unstarted_tasks.png"},
        {1, QT_TRANSLATE_NOOP("CReportIdToName", "Tasks in Progress"), kTasksInProgress,
         "report_tasks_in_progress.png"},
        {1, QT_TRANSLATE_NOOP("CReportIdToName", "Completed Tasks"), kCompletedTasks,
         "report_completed_tasks.png"},
        {2, QT_TRANSLATE_NOOP("CReportIdToName", "Who Does What"), kWhoDoesWhat,
         "report_who_does_what.png"},
        {2, QT_TRANSLATE_NOOP("CReportIdToName", "Who Does What When"), kWhoDoesWhatWhen,
         "report_who_does_what_when.png"},
        {2, QT_TRANSLATE_NOOP("CReportIdToName", "ToDo List"), kToDoList, "report_todo_list.png"},
        {3, QT_TRANSLATE_NOOP("CReportIdToName", "Earned Value"), kEarnedValue,
         "report_earned_value.png"},
        {3, QT_TRANSLATE_NOOP("CReportIdToName", "Budget"), kBudget, "report_budget.png"},
    };
    return entries;
}

// The position in this array is the group number of ReportEntry, so reordering the names moves
// reports under another heading. The names are only marked for translation here; the context must
// stay "CReportsDialog" because that dialog translates them with its own tr().
const char *const *reportGroupNames() {
    static const char *const names[kReportGroupCount] = {
        QT_TRANSLATE_NOOP("CReportsDialog", "General"),
        QT_TRANSLATE_NOOP("CReportsDialog", "Present Activities"),
        QT_TRANSLATE_NOOP("CReportsDialog", "Assignments"),
        QT_TRANSLATE_NOOP("CReportsDialog", "Costs")};
    return names;
}

namespace {
const ReportEntry *entryOf(const QUuid &id) {
    // A null identifier stands for no report, so the search is skipped.
    if (id.isNull()) return nullptr;
    for (const ReportEntry &entry : reportCatalogue())
        if (entry.id == id) return &entry;
    return nullptr;
}
}  // namespace

void generateReport(const QUuid &id, CReportsModel *model, IDocument *document,
                    const QVariant &parameter, QTextDocument *text) {
    using Generator = void (*)(CReportsModel *, IDocument *, QTextDocument *);
    // The table holds the addresses of the identifier constants, which are inline variables and so
    // one object throughout the program. It covers the reports whose generators share one
    // signature.
    static const std::pair<const QUuid *, Generator> generators[] = {
        {&kProjectInfo, generateProjectInfoReport},
        {&kCriticalTasks, generateCriticalTasksReport},
        {&kWorkingWeeks, generateWorkingWeeksReport},
        {&kMilestones, generateMilestonesReport},
        {&kUnstartedTasks, generateUnstartedTasksReport},
        {&kTasksInProgress, generateTasksInProgressReport},
        {&kCompletedTasks, generateCompletedTasksReport},
        {&kWhoDoesWhat, generateWhoDoesWhatReport},
        {&kWhoDoesWhatWhen, generateWhoDoesWhatWhenReport},
        {&kEarnedValue, generateEarnedValueReport},
        {&kBudget, generateBudgetReport},
    };
    if (id == kToDoList) {
        generateToDoListReport(model, document, text, parameter);
        return;
    }
    // The identifiers differ from one another, so at most one generator runs; when none matches,
    // the text document is left untouched.
    for (const auto &[reportId, generator] : generators)
        if (*reportId == id) generator(model, document, text);
}

}  // namespace reports

// Titles are translated here once and then served from the hash, so a translator installed later
// does not change them.
CReportIdToName::CReportIdToName() {
    for (const reports::ReportEntry &entry : reports::reportCatalogue())
        m_names.insert(entry.id, QCoreApplication::translate("CReportIdToName", entry.name));
}

QString CReportIdToName::name(const QUuid &id) {
    if (id.isNull()) return {};
    const auto found = m_names.constFind(id);
    if (found != m_names.constEnd()) return *found;
    const reports::ReportEntry *entry = reports::entryOf(id);
    const QString name =
        entry ? QCoreApplication::translate("CReportIdToName", entry->name) : QString();
    // Only identifiers found in the catalogue are stored, so queries for unknown ones do not make
    // the hash grow.
    if (entry) m_names.insert(id, name);
    return name;
}

const QPixmap &CReportsImages::image(const QUuid &id) {
    if (id.isNull()) return m_empty;
    auto found = m_images.find(id);
    if (found == m_images.end()) {
        const reports::ReportEntry *entry = reports::entryOf(id);
        const QString path = QStringLiteral(":/GUI/Reports/") +
                             (entry ? QString::fromLatin1(entry->imageFile) : QString());
        // The pixmap is stored even when loading gave a null one, so a failed load is not tried
        // again. The returned reference points into the hash, and a later insertion can invalidate
        // it; copy the pixmap instead of keeping the reference.
        found = m_images.insert(id, QPixmap(path));
    }
    return *found;
}
