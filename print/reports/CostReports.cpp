/*
 * Writes the two cost reports through one shared routine, writeCostReport(). Each public function
 * supplies the title, the column headers and a callback that turns a task into a row of texts. The
 * routine writes the report opening, collects a row for each task except the project summary task,
 * and runs the same callback on that summary task for the total. The total is therefore read from
 * the summary task and not added up from the rows above it. Without a project the table has
 * headers only.
 */
#include "print/reports/CostReports.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "print/HtmlTableGenerator.h"
#include "print/reports/ReportBlocks.h"
#include "print/reports/ReportsModel.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

namespace reports {

namespace {

// Calls row once for each listed task and once more for the total. The callback must return at
// least one cell, with the task number first, because the first cell of the total is cleared.
void writeCostReport(CReportsModel *model, IDocument *document, QTextDocument *text,
                     const QString &title, const QStringList &headers,
                     const std::function<QStringList(ITask *)> &row) {
    if (!model || !document || !text) return;
    QTextCursor cursor(text);
    cursor.movePosition(QTextCursor::End);
    writeReportOpening(document, cursor);
    IProject *project = document->GetProject();
    QList<QStringList> rows;
    if (project) {
        for (ITask *task : project->GetTasksList())
            if (task && !isProjectSummaryTask(task)) rows << row(task);
        if (ITask *summary = project->GetTask(DBOID(1))) {
            QStringList total = row(summary);
            total[0].clear();
            // Starts at 1 because cell 0, the number just cleared, stays empty.
            for (qsizetype i = 1; i < total.size(); ++i)
                total[i] = CHtmlTableGenerator::bold(total[i]);
            rows << total;
        }
    }
    writeColumnTable(cursor, title, headers, rows, 100, kCentred);
}

}  // namespace

void generateBudgetReport(CReportsModel *model, IDocument *document, QTextDocument *text) {
    // One array drives both the headers and the cells, so the columns stay aligned when it is
    // changed. Being static, it can be used in the callback without a capture. FieldId has to stay
    // first, as the total row blanks that cell.
    static const int columns[] = {
        FieldId,   FieldName,         FieldFixedCost,   FieldFixedCostAccrual,
        FieldCost, FieldBaselineCost, FieldVarianceCost};
    QStringList headers;
    for (int id : columns) headers << columnTitle(model, id);
    writeCostReport(
        model, document, text, QCoreApplication::translate("CostReports", "Budget"), headers,
        [model](ITask *task) {
            QStringList row;
            for (int id : columns)
                row << (id == FieldId ? taskNumberText(task) : taskCellText(id, task, model));
            return row;
        });
}

void generateEarnedValueReport(CReportsModel *model, IDocument *document, QTextDocument *text) {
    const QStringList headers = {columnTitle(model, FieldId),
                                 columnTitle(model, FieldName),
                                 columnTitle(model, FieldBaselineCost),
                                 QCoreApplication::translate("CostReports", "BCWP"),
                                 columnTitle(model, FieldActualCost),
                                 columnTitle(model, FieldVarianceCost),
                                 QCoreApplication::translate("CostReports", "CW")};
    // The callback lists its cells by hand, in the same order as the headers above; a column added
    // to one must be added to the other.
    writeCostReport(model, document, text,
                    QCoreApplication::translate("CostReports", "Earned Value"), headers,
                    [model](ITask *task) {
                        QString bcwp;
                        QString cw;
                        const double baseline = task->GetBaselineCost();
                        // A negative baseline cost means that the task has no baseline, and both
                        // cells then stay empty. With a baseline of 1000, 40 percent complete and
                        // an actual cost of 450, BCWP is 1000 * 40 / 100 = 400 and CW is 400 - 450
                        // = -50.
                        if (baseline >= 0) {
                            const double earned = baseline * task->GetPercentComplete() / 100.0;
                            bcwp = costAmountText(model, earned);
                            cw = costAmountText(model, earned - task->GetActualRegularCost());
                        }
                        return QStringList{taskNumberText(task),
                                           taskCellText(FieldName, task, model),
                                           taskCellText(FieldBaselineCost, task, model),
                                           bcwp,
                                           taskCellText(FieldActualCost, task, model),
                                           taskCellText(FieldVarianceCost, task, model),
                                           cw};
                    });
}

}  // namespace reports
