#pragma once
// The Project Info report: the project's dates and costs, and its resources and work, taken from
// the project summary task and the resources. Only work resources count as overallocated.

class CReportsModel;
class IDocument;
class QTextDocument;

namespace reports {

void generateProjectInfoReport(CReportsModel *model, IDocument *document, QTextDocument *text);

}  // namespace reports
