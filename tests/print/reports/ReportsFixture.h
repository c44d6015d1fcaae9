#pragma once
// Reports over real plans: a fresh document with a project XML file of the shared test files
// imported, the report model over it, and the report read back from the text document as tables
// of cell texts, banners and formats.

#include "engine/Document.h"
#include "print/reports/ReportsModel.h"
#include "storage/ComObject.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

class IProject;
class ITask;
namespace IETool {
class ProjectXmlTool;
}

namespace kvt::test {

// One table of a report: its cells as plain text, row by row (row 0 the header), and whether
// every text of the last row is bold.
struct ReportTable {
    QList<QStringList> rows;
    bool lastRowBold = false;
};

class ReportsTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Imports the file (relative to the test-data folder) into a new document; false (after
    // GTEST_SKIP in the caller's scope through skipReason) when the file is missing.
    bool importPlan(const QString &file);
    std::string skipReason;
    // Imports a project XML text into a new document.
    void importPlanText(const QString &xml);

    IProject &project() const;
    CBaseDocument *document() const { return m_document.get(); }
    CReportsModel *model() const { return m_model.get(); }
    // The tasks in list order without the project summary task.
    QList<ITask *> tasks() const;
    // The field text as the sheets show it (the report model's).
    QString field(int id, ITask *task) const;
    // An amount in the document's currency format.
    QString money(double amount) const;

    // Generates the report into a new text document, kept as text().
    QTextDocument *generate(const QUuid &id, const QVariant &parameter = QVariant());
    QTextDocument *text() const { return m_text.get(); }
    // The tables of the text document in order.
    QList<ReportTable> tables() const;
    // The banner texts (one-cell tables) in order.
    QStringList banners() const;

    // The report written as a PDF file by the renderer into a printable text document; the
    // file's text as pdftotext -layout gives it and the page count from pdfinfo. Empty text when
    // poppler is missing.
    QString pdfText(const QUuid &id, const QVariant &parameter, const QString &file, int *pages);

private:
    // A new document with the plan the import gives it, and the report model over it.
    void newDocument(const std::function<void(IETool::ProjectXmlTool &)> &import);

    std::shared_ptr<CBaseDocument> m_document;
    std::unique_ptr<CStackComObject<CReportsModel>> m_model;
    std::unique_ptr<QTextDocument> m_text;
};

// Runs a tool and answers its standard output; empty when it is missing or fails.
QString runReportTool(const QString &tool, const QStringList &arguments,
                      const QByteArray &input = QByteArray());
bool havePopplerTools();

}  // namespace kvt::test

#define KVT_IMPORT_OR_SKIP(file)                                           \
    do {                                                                   \
        if (!importPlan(QStringLiteral(file))) GTEST_SKIP() << skipReason; \
    } while (0)
