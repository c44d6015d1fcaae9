#pragma once
// What every report generator shares: column titles and cell texts from the report model, the
// opening of a report (document heading, date banner), the text and month banners, the column
// table and the rule for the project summary task. Writers insert at the cursor's position.
//
// Cell texts are HTML: user texts (names, notes, field texts) come escaped, so a task named
// "<b>x</b>" prints as typed; newlines become line breaks in the tables.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class CReportsModel;
class IDocument;
class ITask;
class QTextCursor;

namespace reports {

// Field identifiers the reports use.
enum ReportField : int {
    FieldId = 0x0001,
    FieldName = 0x0003,
    FieldCost = 0x0004,
    FieldActualCost = 0x0006,
    FieldActualWork = 0x0007,
    FieldRemainingWork = 0x0008,
    FieldRegularWork = 0x000C,
    FieldNotes = 0x0010,
    FieldFixedCostAccrual = 0x0013,
    FieldStart = 0x0016,
    FieldFinish = 0x0017,
    FieldDuration = 0x0018,
    FieldFixedCost = 0x100A,
    FieldBaselineCost = 0x1011,
    FieldVarianceCost = 0x1012,
    FieldPercentComplete = 0x1015,
    FieldPredecessors = 0x1028,
    FieldResourceNames = 0x102A,
};

// Table alignments: full-width centred tables and right-aligned tables below a banner.
constexpr int kCentred = 0x84;  // Qt::AlignHCenter | Qt::AlignVCenter
constexpr int kRight = 0x02;    // Qt::AlignRight

// The most data rows one column table holds (the table generator addresses 65,536 rows, the
// header row included); longer lists go on in further tables with the header repeated.
constexpr int kMaxTableRows = 65535;

// The model's long column title of the field.
QString columnTitle(const CReportsModel *model, int id);
// The cell text of a task field, escaped: Predecessors as the predecessors' names each followed by
// "; ", costs as costCellText, any other field (dates in the document's format) as the sheets show it.
QString taskCellText(int id, ITask *task, const CReportsModel *model);
// A cost field's text as a report prints it: the amount, 0 included (empty without a baseline for
// the baseline cost and its variance).
QString costCellText(int id, ITask *task, const CReportsModel *model);
// An amount in the document's currency format.
QString costAmountText(const CReportsModel *model, double amount);
// The task's number.
QString taskNumberText(ITask *task);
// The task's notes, escaped.
QString taskNotesText(ITask *task);

// The document's name in bold, 3 points above the default font; nothing for an empty name.
void writeDocumentHeading(IDocument *document, QTextCursor &cursor);
// The date part of a date and time format ("dd.MM.yyyy" of "dd.MM.yyyy h:mm:ss").
QString dateOnlyFormat(const QString &format);
// The blue banner with the date (today for an invalid date) in the document's date format, a line
// break after it.
void writeDateBanner(IDocument *document, const QDate &date, QTextCursor &cursor);
// The yellow banner with the text (escaped here), a newline after it.
void writeTextBanner(const QString &text, QTextCursor &cursor);
// The text banner of the month's long name and the year.
void writeMonthBanner(int month, int year, QTextCursor &cursor);
// The opening of a report: heading, two empty blocks, the date banner, two empty blocks.
void writeReportOpening(IDocument *document, QTextCursor &cursor);
// Empty blocks.
void insertBlocks(QTextCursor &cursor, int count);

// The HTML of a column table (more than one when the rows exceed kMaxTableRows, each with the
// title and the header row). Title and headers are program texts (markup kept); row texts are
// taken as they are; texts beyond the header count are dropped.
QStringList columnTableHtml(const QString &title, const QStringList &headers,
                            const QList<QStringList> &rows, int widthPercent, int alignment);
void writeColumnTable(QTextCursor &cursor, const QString &title, const QStringList &headers,
                      const QList<QStringList> &rows, int widthPercent, int alignment);

// The document property "show_summary_task" (false by default).
bool isSummaryTaskShown(IDocument *document);
// True for the project summary task (database identifier 1).
bool isProjectSummaryTask(const ITask *task);

}  // namespace reports
