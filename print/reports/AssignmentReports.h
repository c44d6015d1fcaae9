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
// identifier. A task is listed under every week [p, p + 7 days) it overlaps, the weeks starting at
// the earliest start of the resource's tasks; tasks without valid dates are left out.
void generateToDoListReport(CReportsModel *model, IDocument *document, QTextDocument *text,
                            const QVariant &resource);

}  // namespace reports
