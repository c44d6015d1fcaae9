#pragma once
// The Working Weeks report: every calendar of the project with its standard week day by day, its
// exceptions and its work weeks with their working times. A week day that takes its times from
// elsewhere (useBase) shows the times it takes: a standard-week day those of the base calendar's
// week, a work-week day those of the calendar's standard week.

#include <QString>

class CReportsModel;
class IDocument;
class ICalendar;
class IProject;
class QTextDocument;
struct DayCalendar;

namespace reports {

void generateWorkingWeeksReport(CReportsModel *model, IDocument *document, QTextDocument *text);

// The cell text of a day's working times: each shift as bold start " to " bold end (or a bold
// "24h" for a whole day), one a line; a bold "Nonworking day" without shifts; empty for no day.
QString dayText(const DayCalendar *day);

}  // namespace reports
