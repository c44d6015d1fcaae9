/*
 * Runs the printing of reports from a dialog that also holds the text being printed. print() and
 * preview() share run(), which prepares a renderer, has regenerate() fill the text document, and
 * opens the matching dialog if there is something to print. regenerate() calls the derived class
 * for the parameter and then for the report itself. pageSetup() takes a separate path and
 * generates nothing. A null report identifier ends all three without a dialog.
 */
#include "print/reports/BaseReportsDialog.h"

#include "print/IPrintUi.h"
#include "print/PageSetupDialogEx.h"
#include "print/PrintDialog.h"
#include "print/PrintPreviewDlgEx.h"
#include "print/PrintableObjRender.h"
#include "print/reports/ReportsModel.h"
#include "ui/ExceptionReport.h"
#include "ui/WaitCursorGuard.h"

#include <QTextDocument>

CBaseReportsDialog::CBaseReportsDialog(QWidget *parent, IDocument *document)
    : CKvtModalDialog(parent),
      m_document(document),
      m_model(std::make_shared<CStackComObject<CReportsModel>>(this, document)) {
    m_model->initCustomColumns();
}

CBaseReportsDialog::~CBaseReportsDialog() = default;

// Defined here because turning the CStackComObject pointer into a CReportsModel pointer needs the
// complete class, which the header only declares.
CReportsModel *CBaseReportsDialog::reportsModel() const {
    return m_model.get();
}

void CBaseReportsDialog::setVisible(bool visible) {
    CKvtModalDialog::setVisible(visible);
    // Fixed after the base class has shown the dialog, so that the size kept is the one it was
    // shown with.
    if (visible) setFixedSize(size());
}

void CBaseReportsDialog::regenerate(const QUuid &id) {
    QTextDocument *text = CPrintableTextDocument::document();
    // Emptied before the parameter is asked for, so a report that then writes nothing leaves an
    // empty document and not the previous report.
    text->clear();
    text->setPlainText(QString());
    updatePageLayout();
    const QVariant parameter = reportParameter(id, m_model.get(), m_document);
    generateReport(id, m_model.get(), m_document, parameter, text);
    // Repeated because the first layout was made for an empty document and the report's text has
    // come in since.
    updatePageLayout();
}

QString CBaseReportsDialog::printTitle(const QUuid &id) const {
    const QString name = reportName(id);
    return name.isEmpty() ? QString() : name + QLatin1Char(' ') + tr("[Reports]");
}

void CBaseReportsDialog::run(Run what) {
    const QUuid id = currentReportId();
    if (id.isNull()) return;
    QWidget *owner = parentWidget() ? parentWidget() : this;
    runReportingExceptions([&] {
        CWaitCursorGuard wait(this);
        // Declared before the dialogs below, which keep a pointer to it: they are destroyed first,
        // also when an exception leaves the block.
        CPrintableObjRender renderer(this, printTitle(id));
        renderer.setPrinter(currentPrinter());
        renderer.updateLayout();
        // The printer and the page setup stored for this report are in place before regenerate()
        // lays out the text.
        renderer.loadViewPageSetup(m_document, id);
        regenerate(id);
        // Restored before a dialog opens, or the wait cursor would stay on while the user works in
        // it.
        wait.restore();
        // An empty report (a cancelled parameter) is refused here with the document's message.
        if (!renderer.printer() || !renderer.isPrintable()) return;
        if (what == Run::Print) {
            CPrintDialog dialog(owner, &renderer, id, false, false, m_document);
            execPrintingDialog(dialog);
        } else {
            CPrintPreviewDlgEx dialog(owner, m_document, id, &renderer, true);
            execPrintingDialog(dialog);
        }
    });
}

void CBaseReportsDialog::print() {
    run(Run::Print);
}

void CBaseReportsDialog::preview() {
    run(Run::Preview);
}

void CBaseReportsDialog::pageSetup() {
    const QUuid id = currentReportId();
    if (id.isNull()) return;
    runReportingExceptions([&] {
        const auto dialog =
            makePageSetupDialog(reportName(id), currentPrinter(), m_document, id, this);
        execPrintingDialog(*dialog);
    });
}
