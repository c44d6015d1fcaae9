/*
 * Supplies the pieces that the reports are put together from: texts for single task cells, the
 * opening, banners and tables. The writing functions insert at the caller's cursor, which moves on
 * with the text, so the order of the calls is the order on the page. Banners and tables are built
 * as HTML by CHtmlTableGenerator and then inserted, which is why task texts are HTML-escaped
 * before they get there. The task cell functions return an empty text for a null task, so a report
 * can be written without one.
 */
#include "print/reports/ReportBlocks.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "print/HtmlTableGenerator.h"
#include "print/reports/ReportsModel.h"
#include "storage/IConfig.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskFieldText.h"
#include "storage/Currency.h"

#include <QCoreApplication>
#include <QFont>
#include <QLocale>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace reports {

QString columnTitle(const CReportsModel *model, int id) {
    return model ? model->getColumnName(id, true) : QString();
}

namespace {
// Cost fields: a report prints their amount whatever it is, 0 included; a baseline cost and its
// variance stay empty on a task without a baseline.
bool isCostField(int id) {
    // The ranges compare identifiers as numbers, so giving a field another value can move it into
    // or out of the cost formatting.
    return (id >= FieldCost && id <= 0x0006) || (id >= 0x0009 && id <= 0x000B) || id == FieldFixedCost ||
           id == FieldBaselineCost || id == FieldVarianceCost;
}
}  // namespace

QString costCellText(int id, ITask *task, const CReportsModel *model) {
    IDocument *document = model ? model->document() : nullptr;
    if (!task || !document)
        return {};
    // A negative baseline cost is the mark for no baseline; a baseline of 0 passes this test and
    // is formatted like other amounts.
    if ((id == FieldBaselineCost || id == FieldVarianceCost) && task->GetBaselineCost() < 0.0)
        return {};
    CFieldDocumentAdapter fields(document);
    // The common costs of a summary sum its subtree, as the sheets show them.
    const QVariant summed(id != FieldFixedCost && id != FieldBaselineCost && id != FieldVarianceCost);
    return taskFieldText(id, task, &fields, false, &summed, false).toHtmlEscaped();
}

QString costAmountText(const CReportsModel *model, double amount) {
    IDocument *document = model ? model->document() : nullptr;
    IConfig *config = document ? document->GetConfig() : nullptr;
    // Without a configuration there is no currency format to follow, and the amount is written
    // with two decimals: 12.5 gives "12.50".
    return config ? FormatCurrencyValue(config, amount).toHtmlEscaped() : QString::number(amount, 'f', 2);
}

QString taskCellText(int id, ITask *task, const CReportsModel *model) {
    if (!task) return {};
    // Cost fields leave here, before the switch, whose default branch would format them through
    // the model instead.
    if (isCostField(id))
        return costCellText(id, task, model);
    switch (id) {
        case FieldPredecessors: {
            IDocument *document = model ? model->document() : nullptr;
            IProject *project = document ? document->GetProject() : nullptr;
            QString names;
            for (const TaskLink *link : task->GetPredecessors()) {
                ITask *predecessor =
                    project && link ? project->GetTask(link->PredecessorID) : nullptr;
                // The separator follows each entry, the last one too: predecessors Dig and Pour
                // give "Dig; Pour; ". A link for which no task is found adds the separator alone.
                names += (predecessor ? predecessor->GetName().toHtmlEscaped() : QString()) +
                         QStringLiteral("; ");
            }
            return names;
        }
        default:
            // Dates in the document's date format, other values as the sheets show them.
            return model ? model->getTaskFieldText(id, task, QVariant()).toHtmlEscaped()
                         : QString();
    }
}

QString taskNumberText(ITask *task) {
    return task ? QString::number(task->GetNumber()) : QString();
}

QString taskNotesText(ITask *task) {
    return task ? task->GetNotes().toHtmlEscaped() : QString();
}

void writeDocumentHeading(IDocument *document, QTextCursor &cursor) {
    const QString name = document ? document->GetName() : QString();
    if (name.isEmpty()) return;
    QFont font = cursor.document() ? cursor.document()->defaultFont() : QFont();
    font.setBold(true);
    // pointSizeF() is -1 for a font whose size is set in pixels; the heading then takes 9 + 3 = 12
    // points.
    font.setPointSizeF((font.pointSizeF() > 0 ? font.pointSizeF() : 9.0) + 3.0);
    QTextCharFormat format;
    format.setFont(font);
    // Inserted as plain text, so the name needs no HTML escaping here, unlike the texts of the
    // banners.
    cursor.insertText(name, format);
}

namespace {
// A one-cell banner table.
QString bannerHtml(const QString &text, int width, const char *background, const char *border,
                   int borderWidth, const char *letters) {
    CHtmlTableGenerator table(1, 1);
    table.setWidth(width);
    table.setBackgroundColor(QColor(QLatin1String(background)));
    table.setBorderColor(QColor(QLatin1String(border)));
    table.setBorder(borderWidth);
    table.setCellSpacing(0);
    table.setCellPadding(2);
    table.setCellAlignment(0, 0, Qt::AlignRight);
    // Both texts go into one arg() call, so a "%1" inside the banner text is printed as it stands
    // and not replaced. The text becomes part of the markup, so callers pass it already escaped.
    table.setCellText(0, 0,
                      QStringLiteral("<font color=\"%1\" size=\"+2\"><b>%2</b></font>")
                          .arg(QLatin1String(letters), text));
    return table.html();
}
}  // namespace

QString dateOnlyFormat(const QString &format) {
    // The time of day follows the date in every format Options offers: the date is what comes
    // before its first hour, without the blanks and separators left at its end.
    QString date;
    bool quoted = false;
    for (const QChar c : format) {
        // Letters between apostrophes are literal text in a Qt date format, so an "h" in there
        // does not end the date.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('h') || c == QLatin1Char('H')))
            break;
        date.append(c);
    }
    // A closing apostrophe is kept, since removing it would leave the quoted text before it open.
    while (!date.isEmpty() && !date.back().isLetterOrNumber() && date.back() != QLatin1Char('\''))
        date.chop(1);
    return date.isEmpty() ? QStringLiteral("dd.MM.yyyy") : date;
}

void writeDateBanner(IDocument *document, const QDate &date, QTextCursor &cursor) {
    // An invalid date stands for today; writeReportOpening() relies on this.
    const QDate shown = date.isValid() ? date : QDate::currentDate();
    IConfig *config = document ? document->GetConfig() : nullptr;
    // The document's date format, as the sheets show dates; an empty setting is the default.
    const QString format = config ? config->GetProperty(QStringLiteral("date_time_format"), QString()).toString()
                                  : QString();
    const QString text = shown.toString(dateOnlyFormat(format.isEmpty() ? QStringLiteral("dd.MM.yyyy") : format));
    cursor.insertHtml(bannerHtml(text.toHtmlEscaped(), 100, "blue", "yellow", 2, "white") + QStringLiteral("<br>"));
}

void writeTextBanner(const QString &text, QTextCursor &cursor) {
    cursor.insertHtml(bannerHtml(text.toHtmlEscaped(), 50, "yellow", "black", 1, "black"));
    cursor.insertText(QStringLiteral("\n"));
}

// Months count from 1; for a number outside 1 to 12 QLocale gives an empty name, and only the
// blank and the year are shown.
void writeMonthBanner(int month, int year, QTextCursor &cursor) {
    writeTextBanner(
        QLocale().monthName(month, QLocale::LongFormat) + QLatin1Char(' ') + QString::number(year),
        cursor);
}

void insertBlocks(QTextCursor &cursor, int count) {
    for (int i = 0; i < count; ++i) cursor.insertBlock();
}

void writeReportOpening(IDocument *document, QTextCursor &cursor) {
    writeDocumentHeading(document, cursor);
    insertBlocks(cursor, 2);
    writeDateBanner(document, QDate(), cursor);
    insertBlocks(cursor, 2);
}

// Splits the rows into tables of at most kMaxTableRows rows, each with the title and the header
// row again. Two rows more than the limit give one full table and a second one with two rows.
// Texts are handed on without escaping, so callers can pass markup such as the bold totals.
QStringList columnTableHtml(const QString &title, const QStringList &headers,
                            const QList<QStringList> &rows, int widthPercent, int alignment) {
    QStringList tables;
    const int columns = int(headers.size());
    qsizetype first = 0;
    // The body runs once even for no rows: count is then 0, and the result is one table with its
    // header row only.
    do {
        const qsizetype count = std::min<qsizetype>(rows.size() - first, kMaxTableRows);
        // Row 0 is the header, hence the extra row here and the shift by one when the cells are
        // filled.
        CHtmlTableGenerator table(unsigned(count + 1), unsigned(columns));
        table.setBorder(1);
        table.setBorderColor(QColor(Qt::blue));
        table.setBackgroundColor(QColor(QStringLiteral("lightblue")));
        table.setAlignment(alignment);
        table.setWidth(std::min(widthPercent, 100));
        table.setCellPadding(2);
        table.setCellSpacing(0);
        if (!title.isEmpty()) {
            table.setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            table.setCaptionTitleStyle();
            table.setCaption(title);
        }
        for (int column = 0; column < columns; ++column) {
            table.setHeaderCell(unsigned(column));
            table.setHeaderCellBackground(unsigned(column), QColor(QStringLiteral("aliceblue")));
            table.setCellText(0, unsigned(column), headers[column]);
        }
        for (qsizetype row = 0; row < count; ++row) {
            const QStringList &texts = rows[first + row];
            // A row shorter than the headers leaves its last cells unset, and texts beyond the
            // last header are dropped.
            const int cells = std::min(columns, int(texts.size()));
            for (int column = 0; column < cells; ++column)
                table.setCellText(unsigned(row + 1), unsigned(column), texts[column]);
        }
        tables << table.html();
        first += count;
    } while (first < rows.size());
    return tables;
}

void writeColumnTable(QTextCursor &cursor, const QString &title, const QStringList &headers,
                      const QList<QStringList> &rows, int widthPercent, int alignment) {
    for (const QString &html : columnTableHtml(title, headers, rows, widthPercent, alignment))
        cursor.insertHtml(html);
}

bool isSummaryTaskShown(IDocument *document) {
    IConfig *config = document ? document->GetConfig() : nullptr;
    // Without a document, a configuration or a stored setting the answer is false, so the summary
    // task stays hidden by default.
    return config && config->GetProperty(QStringLiteral("show_summary_task"), false).toBool();
}

// The project summary task is known by its identifier 1 alone. A null task gives false, so callers
// that go on to use the task test for null themselves.
bool isProjectSummaryTask(const ITask *task) {
    return task && task->GetID() == DBOID(1);
}

}  // namespace reports
