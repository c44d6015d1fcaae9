/*
 * Builds reports that list tasks in tables, each report appended to the end of a text document. A
 * filter picks the tasks, each picked task becomes a row of HTML cell texts, and the rows go to
 * the shared column table writer. Critical, unstarted and milestone tasks fill one table;
 * completed and running tasks are sorted by finish and split by month. All writers share one
 * cursor per report, so the order of the calls is the order on the page.
 */
#include "print/reports/TaskListReports.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "print/reports/ReportBlocks.h"
#include "print/reports/ReportsModel.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <vector>

namespace reports {

namespace {

// This order sets both the headers and the cells, because the two functions below walk the same
// array. A field added here shows up in both.
const int kEightColumns[] = {FieldId,       FieldName,         FieldStart,         FieldFinish,
                             FieldDuration, FieldPredecessors, FieldResourceNames, FieldNotes};

QStringList eightColumnHeaders(const CReportsModel *model) {
    QStringList headers;
    for (int id : kEightColumns) headers << columnTitle(model, id);
    return headers;
}

// The table takes row texts as HTML without escaping them, so each branch has to deliver text that
// is ready to print.
QStringList eightColumnRow(ITask *task, const CReportsModel *model) {
    QStringList row;
    for (int id : kEightColumns) {
        if (id == FieldId)
            row << taskNumberText(task);
        else if (id == FieldNotes)
            row << taskNotesText(task);
        else
            row << taskCellText(id, task, model);
    }
    return row;
}

// The project's tasks in list order that pass the filter; the project summary task only while
// the document shows it.
std::vector<ITask *> listedTasks(IDocument *document, const std::function<bool(ITask *)> &listed) {
    std::vector<ITask *> tasks;
    IProject *project = document->GetProject();
    // Without a project the list is empty, and the one-table reports still write their opening and
    // pass no rows to the table writer.
    if (!project) return tasks;
    const bool summaryShown = isSummaryTaskShown(document);
    for (ITask *task : project->GetTasksList()) {
        // The filter runs after this check, so it never receives a null task and can dereference
        // its argument.
        if (!task || (!summaryShown && isProjectSummaryTask(task))) continue;
        if (listed(task)) tasks.push_back(task);
    }
    return tasks;
}

void writeOneTableReport(CReportsModel *model, IDocument *document, QTextDocument *text,
                         const QString &title, const std::function<bool(ITask *)> &listed) {
    if (!model || !document || !text) return;
    QTextCursor cursor(text);
    // A new cursor stands at the start of the document; moving it to the end keeps content that is
    // already there in front of the report.
    cursor.movePosition(QTextCursor::End);
    writeReportOpening(document, cursor);
    QList<QStringList> rows;
    for (ITask *task : listedTasks(document, listed)) rows << eightColumnRow(task, model);
    writeColumnTable(cursor, title, eightColumnHeaders(model), rows, 100, kCentred);
}

// One table per month of the listed tasks' finish dates, earliest first.
void writeByMonthReport(CReportsModel *model, IDocument *document, QTextDocument *text,
                        const QString &title, const std::function<bool(ITask *)> &listed) {
    if (!model || !document || !text) return;
    QTextCursor cursor(text);
    cursor.movePosition(QTextCursor::End);
    writeReportOpening(document, cursor);
    std::vector<ITask *> tasks = listedTasks(document, listed);
    // The loop below compares a task only with the month of the one before it, so the tasks must
    // be in finish order for a month to get a single group. The stable sort keeps list order among
    // equal finishes.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](ITask *a, ITask *b) { return a->GetFinish() < b->GetFinish(); });
    const QStringList headers = eightColumnHeaders(model);
    QList<QStringList> rows;
    // These zeros are never printed: a group is written only once rows exist, and by then both
    // values come from a task.
    int year = 0;
    int month = 0;
    // Reads month and year by reference, so it has to run before they are set for the next task.
    // Clearing the rows starts the next group.
    const auto writeGroup = [&] {
        insertBlocks(cursor, 1);
        writeMonthBanner(month, year, cursor);
        insertBlocks(cursor, 1);
        writeColumnTable(cursor, title, headers, rows, 90, kRight);
        rows.clear();
    };
    for (ITask *task : tasks) {
        const QDate finish = task->GetFinish().date();
        // Finishes of 30 January 2024, 2 February 2024 and 5 February 2025 give three groups: the
        // second task writes January, the third writes February 2024 because the year differs, and
        // the call after the loop writes February 2025.
        if (!rows.isEmpty() && (finish.year() != year || finish.month() != month)) writeGroup();
        year = finish.year();
        month = finish.month();
        rows << eightColumnRow(task, model);
    }
    // The loop writes a group only when the month changes, so the last one is still pending here.
    // If no task was listed, nothing follows the opening.
    if (!rows.isEmpty()) writeGroup();
}

}  // namespace

void generateCriticalTasksReport(CReportsModel *model, IDocument *document, QTextDocument *text) {
    writeOneTableReport(model, document, text,
                        QCoreApplication::translate("TaskListReports", "Critical Tasks"),
                        [](ITask *task) { return task->IsCritical(); });
}

void generateMilestonesReport(CReportsModel *model, IDocument *document, QTextDocument *text) {
    if (!model || !document || !text) return;
    QTextCursor cursor(text);
    cursor.movePosition(QTextCursor::End);
    writeReportOpening(document, cursor);
    const QStringList headers = {columnTitle(model, FieldId), columnTitle(model, FieldName),
                                 QCoreApplication::translate("TaskListReports", "Date"),
                                 columnTitle(model, FieldPredecessors),
                                 columnTitle(model, FieldNotes)};
    QList<QStringList> rows;
    // The cells must follow the header order above; the "Date" column shows the start.
    for (ITask *task : listedTasks(document, [](ITask *task) { return task->IsMilestone(); }))
        rows << QStringList{taskNumberText(task), taskCellText(FieldName, task, model),
                            taskCellText(FieldStart, task, model),
                            taskCellText(FieldPredecessors, task, model), taskNotesText(task)};
    writeColumnTable(cursor, QCoreApplication::translate("TaskListReports", "Milestones"), headers,
                     rows, 100, kCentred);
}

void generateUnstartedTasksReport(CReportsModel *model, IDocument *document, QTextDocument *text) {
    writeOneTableReport(
        model, document, text, QCoreApplication::translate("TaskListReports", "Unstarted Tasks"),
        [](ITask *task) {
            // Both percentages must be 0. A task at 0 percent complete with 10 percent of its work
            // done counts as in progress instead.
            return task->GetPercentComplete() == 0 && task->GetPercentWorkComplete() == 0;
        });
}

void generateCompletedTasksReport(CReportsModel *model, IDocument *document, QTextDocument *text) {
    writeByMonthReport(model, document, text,
                       QCoreApplication::translate("TaskListReports", "Completed Tasks"),
                       [](ITask *task) { return task->GetPercentComplete() == 100; });
}

void generateTasksInProgressReport(CReportsModel *model, IDocument *document, QTextDocument *text) {
    writeByMonthReport(model, document, text,
                       QCoreApplication::translate("TaskListReports", "Tasks In Progress"),
                       [](ITask *task) {
                           // Started (some time or work done) and not finished.
                           const bool started = task->GetPercentComplete() > 0 || task->GetPercentWorkComplete() > 0;
                           // Percent complete alone decides the end: at 100 the task belongs to
                           // the completed report, even with only 60 percent of its work done.
                           return started && task->GetPercentComplete() < 100;
                       });
}

}  // namespace reports
