#pragma once
// The task list reports: Critical Tasks, Milestones and Unstarted Tasks (one table each), and
// Completed Tasks and Tasks in Progress (one table per month of the tasks' finish dates). Each
// writes nothing when the model, the document or the text document is missing.

class CReportsModel;
class IDocument;
class QTextDocument;

namespace reports {

void generateCriticalTasksReport(CReportsModel *model, IDocument *document, QTextDocument *text);
void generateMilestonesReport(CReportsModel *model, IDocument *document, QTextDocument *text);
void generateUnstartedTasksReport(CReportsModel *model, IDocument *document, QTextDocument *text);
void generateCompletedTasksReport(CReportsModel *model, IDocument *document, QTextDocument *text);
void generateTasksInProgressReport(CReportsModel *model, IDocument *document, QTextDocument *text);

}  // namespace reports
