#pragma once
// The assignment reports: Who Does What (the tasks of each resource), Who Does What When (the
// tasks of each resource with their working segments) and ToDo List (the tasks of one resource,
// week by week).

#include <QVariant>

class CReportsModel;
class IDocument;
class QTextDocument;

namespace reports {

void generateWhoDoesWhatReport(CReportsModel *model, IDocument *document, QTextDocument *text);
void generateWhoDoesWhatWhenReport(CReportsModel *model, IDocument *document, QTextDocument *text);
// resource: the resource's identifier as int; nothing is written without a resource of that
// identifier. One table per calendar week (Monday to Sunday) from the week of the earliest start
// of the resource's tasks to the week of the latest finish; a task is listed under every week in
// which it works, from its start to its finish. Tasks without valid dates are left out.
void generateToDoListReport(CReportsModel *model, IDocument *document, QTextDocument *text,
                            const QVariant &resource);

}  // namespace reports
