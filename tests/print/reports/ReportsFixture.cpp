/*
 * Builds a document from project XML, lays a report model over it and reads generated reports back
 * as plain strings that tests can compare. Both imports go through newDocument(), which replaces
 * the document and the model; generate() then fills m_text, and tables() and banners() read from
 * it. So an import has to come before generate(), and generate() before the readers. pdfText()
 * takes a path of its own: it fills a local printable document, renders it to a file and reads
 * that back with external tools, leaving m_text alone.
 */
#include "ReportsFixture.h"

#include "PrintFakes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"
#include "print/PrintableObjRender.h"
#include "print/PrintableTextDocument.h"
#include "print/reports/ReportBlocks.h"
#include "print/reports/ReportCatalogue.h"
#include "storage/Currency.h"
#include "storage/IConfig.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QUndoStack>

namespace kvt::test {

// Releases the model before the document it points to. The document is null when a test was
// skipped for a missing file, hence the check.
void ReportsTest::TearDown() {
    m_text.reset();
    m_model.reset();
    if (m_document) m_document->GetUndoStack()->clear();
    m_document.reset();
}

bool ReportsTest::importPlan(const QString &file) {
    const QString path = testDataDir() + QLatin1Char('/') + file;
    // Checked before anything is created, so a skipped test leaves the fixture without a document.
    if (!QFileInfo::exists(path)) {
        skipReason = testDataSkipReason(path);
        return false;
    }
    // Capturing the path by reference is fine because newDocument() calls the function before it
    // returns.
    newDocument([&path](IETool::ProjectXmlTool &tool) { tool.importFromFile(path); });
    return true;
}

void ReportsTest::importPlanText(const QString &xml) {
    newDocument([&xml](IETool::ProjectXmlTool &tool) { tool.importFromText(xml); });
}

void ReportsTest::newDocument(const std::function<void(IETool::ProjectXmlTool &)> &import) {
    // The old model points to the document that the next line replaces, so it has to go first.
    m_model.reset();
    m_document = CHeapComObject<CBaseDocument>::Create();
    m_document->Initialize();
    m_document->Open(QString());
    IETool::ProjectXmlTool tool(m_document->GetScheduleEngine(), nullptr);
    import(tool);
    // Lets work queued by the import run, including events posted by earlier ones, before the undo
    // stack is cleared and the model is built.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // Tests start with an empty undo stack, without steps left by the import or the events after
    // it.
    m_document->GetUndoStack()->clear();
    m_model = std::make_unique<CStackComObject<CReportsModel>>(nullptr, m_document.get());
    m_model->initCustomColumns();
}

IProject &ReportsTest::project() const {
    return *m_document->GetProject();
}

QList<ITask *> ReportsTest::tasks() const {
    QList<ITask *> list;
    for (ITask *task : project().GetTasksList())
        if (task && !reports::isProjectSummaryTask(task)) list << task;
    return list;
}

// Takes the model's text and changes it in one case: a blank cost becomes the formatted zero
// amount. A blank fixed cost gives money(0.0), while a blank baseline cost stays blank if the
// task's baseline cost is negative.
QString ReportsTest::field(int id, ITask *task) const {
    const QString shown = m_model->getTaskFieldText(id, task, QVariant());
    // A report prints a cost of 0 that the sheet leaves blank; a baseline cost and its variance stay
    // blank on a task without a baseline.
    const bool cost = id == reports::FieldCost || id == reports::FieldActualCost || id == reports::FieldFixedCost ||
                      id == reports::FieldBaselineCost || id == reports::FieldVarianceCost;
    // A negative baseline cost marks a missing baseline; exactly 0 counts as a baseline and is
    // shown as an amount.
    const bool noBaseline = (id == reports::FieldBaselineCost || id == reports::FieldVarianceCost) &&
                            task->GetBaselineCost() < 0.0;
    if (cost && shown.isEmpty() && !noBaseline)
        return money(0.0);
    return shown;
}

QString ReportsTest::money(double amount) const {
    return FormatCurrencyValue(m_document->GetConfig(), amount);
}

// Each call replaces the text document, so a pointer from an earlier call is no longer valid. The
// results of tables() and banners() are copies and stay usable.
QTextDocument *ReportsTest::generate(const QUuid &id, const QVariant &parameter) {
    m_text = std::make_unique<QTextDocument>();
    reports::generateReport(id, m_model.get(), m_document.get(), parameter, m_text.get());
    return m_text.get();
}

namespace {
// Selects from the first to the last position of the cell. selectedText() separates paragraphs and
// lines with Unicode separators, which become newlines here: paragraphs A and B read as "A\nB".
QString cellText(QTextTable *table, int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText()
        .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
        .replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// One non-blank fragment lighter than bold makes the cell not bold. A cell without text counts as
// bold, so callers check for text themselves.
bool cellBold(QTextTable *table, int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (!fragment.fragment().text().trimmed().isEmpty() &&
                fragment.fragment().charFormat().fontWeight() < QFont::Bold)
                return false;
    }
    return true;
}

// Looks at direct children of the root frame; a table nested in a cell is not listed.
QList<QTextTable *> allTables(QTextDocument *document) {
    QList<QTextTable *> list;
    QTextFrame *root = document->rootFrame();
    for (QTextFrame *frame : root->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame)) list << table;
    return list;
}
}  // namespace

QList<ReportTable> ReportsTest::tables() const {
    QList<ReportTable> list;
    for (QTextTable *table : allTables(m_text.get())) {
        if (table->rows() == 1 && table->columns() == 1) continue;  // a banner
        ReportTable read;
        for (int row = 0; row < table->rows(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columns(); ++column)
                cells << cellText(table, row, column);
            read.rows << cells;
        }
        // A table with just one row keeps lastRowBold false. Otherwise column 0 is not looked at
        // and blank cells are passed over: for a last row of "Total", "", "5" the cell with "5"
        // alone decides.
        if (table->rows() > 1) {
            read.lastRowBold = true;
            for (int column = 1; column < table->columns(); ++column)
                if (!cellText(table, table->rows() - 1, column).isEmpty() &&
                    !cellBold(table, table->rows() - 1, column))
                    read.lastRowBold = false;
        }
        list << read;
    }
    return list;
}

QStringList ReportsTest::banners() const {
    QStringList list;
    // Uses the same one-cell test as tables() does for skipping, so a table lands in exactly one
    // of the two lists.
    for (QTextTable *table : allTables(m_text.get()))
        if (table->rows() == 1 && table->columns() == 1) list << cellText(table, 0, 0);
    return list;
}

QString runReportTool(const QString &tool, const QStringList &arguments, const QByteArray &input) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) return QString();
    QProcess process;
    process.start(tool, arguments);
    if (!input.isEmpty()) process.write(input);
    // Closing the input lets a tool that reads it see the end; otherwise the wait below, which has
    // no time limit, might not return.
    process.closeWriteChannel();
    if (!process.waitForFinished(-1)) return QString();
    // Error output follows the standard output in the same text, and the exit code plays no part.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

bool havePopplerTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString ReportsTest::pdfText(const QUuid &id, const QVariant &parameter, const QString &file,
                             int *pages) {
    *pages = 0;
    // The page count is already 0 here, so both early returns leave a defined value.
    if (!havePopplerTools()) return QString();
    // The report goes into a printable text document, as the Reports dialog holds it.
    CPrintableTextDocument printable;
    reports::generateReport(id, m_model.get(), m_document.get(), parameter, printable.document());
    // Laid out after the report is in, as the pages depend on its content.
    printable.updatePageLayout();
    // Declared before the renderer that keeps using it, so it outlives the renderer.
    FakePrintUi ui;
    CPrintableObjRender render(&printable, QStringLiteral("report"));
    render.setUi(&ui);
    // The format and file name are set on the renderer's printer, so the printer has to be chosen
    // before them, and the layout is updated once it is set up.
    render.setPrinter(QPrinterInfo());
    render.printer()->setOutputFormat(QPrinter::PdfFormat);
    render.printer()->setOutputFileName(file);
    render.updateLayout();
    if (!render.isPrintable()) return QString();
    render.exportToPdf();
    EXPECT_TRUE(ui.warnings.isEmpty()) << ui.warnings.join('\n').toStdString();
    const QString info = runReportTool(QStringLiteral("pdfinfo"), {file});
    // From "Pages:   3" the group captures "3", giving 3; output without such a line gives 0.
    const QRegularExpressionMatch count =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    *pages = count.hasMatch() ? count.captured(1).toInt() : 0;
    // The final "-" sends the text to standard output, where runReportTool() collects it.
    return runReportTool(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

}  // namespace kvt::test
