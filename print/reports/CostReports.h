#pragma once
// The cost reports: Budget and Earned Value, one row per task (never the project summary task)
// and a bold total row from the project summary task.

class CReportsModel;
class IDocument;
class QTextDocument;

namespace reports {

void generateBudgetReport(CReportsModel *model, IDocument *document, QTextDocument *text);
void generateEarnedValueReport(CReportsModel *model, IDocument *document, QTextDocument *text);

}  // namespace reports
