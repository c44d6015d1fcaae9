/*
 * Writes a report of two tables with one row each, after the usual report opening. The first holds
 * the project's dates and costs, the second the counts of its resources and its work. Dates, costs
 * and work are cells of the project summary task, while the resource counts come from a pass over
 * the resource list. Without a project both tables are still written, with blank values and counts
 * of 0.
 */
#include "print/reports/ProjectInfoReport.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/ModelEnums.h"
#include "print/reports/ReportBlocks.h"
#include "print/reports/ReportsModel.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>

namespace reports {

void generateProjectInfoReport(CReportsModel *model, IDocument *document, QTextDocument *text) {
    if (!model || !document || !text) return;
    IProject *project = document->GetProject();
    QTextCursor cursor(text);
    cursor.movePosition(QTextCursor::End);
    writeReportOpening(document, cursor);
    ITask *summary = project ? project->GetTask(DBOID(1)) : nullptr;
    // taskCellText() gives an empty text for a null task, so without a summary task the labels are
    // printed with nothing after them.
    const auto cell = [&](int id) { return taskCellText(id, summary, model); };

    // arg() with several texts fills the place markers in ascending order of their numbers, so the
    // cost text, which starts at %2, takes the total cost for %2 and the actual cost for %3.
    writeColumnTable(
        cursor, QString(),
        {QCoreApplication::translate("ProjectInfoReport", "Project Dates"),
         QCoreApplication::translate("ProjectInfoReport", "Cost")},
        {{QCoreApplication::translate("ProjectInfoReport",
                                      "Start Date: %1\nFinish Date: %2\nDuration: %3")
              .arg(cell(FieldStart), cell(FieldFinish), cell(FieldDuration)),
          QCoreApplication::translate("ProjectInfoReport", "Total Cost: %2\nActual Cost: %3")
              .arg(cell(FieldCost), cell(FieldActualCost))}},
        100, kCentred);

    int resources = 0;
    int work = 0;
    int material = 0;
    int overallocated = 0;
    if (project) {
        for (IResource *resource : project->GetResourcesList()) {
            // The resource with identifier 1 is left out here as in the assignment reports. It is
            // skipped before the first counter, so the total stays the sum of work and material:
            // three other resources, one of them material, give 3, 2 and 1.
            if (!resource || resource->GetID() == DBOID(1)) continue;
            ++resources;
            if (resource->GetType() == EResourceType::Material) {
                ++material;
                continue;
            }
            // Every type other than Material counts as work.
            ++work;
            // A material resource's maximum units are 0: only work resources can be overallocated.
            if (resource->GetMaxUnits() < resource->GetPeakUnits()) ++overallocated;
        }
    }
    insertBlocks(cursor, 2);
    // The sign in "% Complete" is not followed by a digit, so arg() leaves it as it is; only %4 is
    // replaced.
    writeColumnTable(cursor, QString(),
                     {QCoreApplication::translate("ProjectInfoReport", "Resources"),
                      QCoreApplication::translate("ProjectInfoReport", "Work")},
                     {{QCoreApplication::translate(
                           "ProjectInfoReport",
                           "Number of Resources: %1\nWork Resources: %2\nMaterial Resources: %3\n"
                           "Overallocated Resources: %4")
                           .arg(resources)
                           .arg(work)
                           .arg(material)
                           .arg(overallocated),
                       QCoreApplication::translate(
                           "ProjectInfoReport",
                           "Regular Work: %1\nActual Work: %2\nRemaining Work: %3\n% Complete: %4")
                           .arg(cell(FieldRegularWork), cell(FieldActualWork),
                                cell(FieldRemainingWork), cell(FieldPercentComplete))}},
                     100, kCentred);
}

}  // namespace reports
