#include "print/PrintCommands.h"

#include "engine/IDocument.h"
#include "print/IPrintUi.h"
#include "print/IPrintable.h"
#include "print/PageSetupDialogEx.h"
#include "print/PrintDialog.h"
#include "print/PrintPreviewDlgEx.h"
#include "print/PrintableObjRender.h"
#include "ui/ExceptionReport.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>

#include <functional>

namespace {
QString documentName(IDocument *document) { return document ? document->GetName() : QString(); }

// A renderer ready for the view. A printable with nothing to print raises its own message, or
// the general one: a print command never ends without a word.
std::unique_ptr<CPrintableObjRender> preparedRenderer(IPrintable *printable, IDocument *document,
                                                      const QUuid &viewId) {
    if (auto *view = dynamic_cast<IPrintableView *>(printable); view && view->usesDateRange())
        view->setDateRange(view->defaultDateFrom(), view->defaultDateTo());
    auto renderer = std::make_unique<CPrintableObjRender>(printable, documentName(document));
    renderer->setPrinter(currentPrinter());
    renderer->updateLayout();
    renderer->loadViewPageSetup(document, viewId);
    if (!renderer->isPrintable())
        throw QCoreApplication::translate("", "There is no data for you to print");
    return renderer;
}

// Runs the dialog that show makes for a renderer ready for the view; nothing when there is
// nothing to print.
void runWithRenderer(IPrintable *printable, IDocument *document, const QUuid &viewId,
                     const std::function<void(CPrintableObjRender &)> &show) {
    if (!printable)
        return;
    runReportingExceptions([&] {
        std::unique_ptr<CPrintableObjRender> renderer;
        try {
            renderer = preparedRenderer(printable, document, viewId);
        } catch (const QString &message) {
            // A printable with nothing to print says so in words of its own: the text is the
            // whole message, not an error report.
            showWarningMessage(message);
            return;
        }
        if (renderer)
            show(*renderer);
    });
}
}  // namespace

void runPrintCommand(QWidget *parent, IPrintable *printable, IDocument *document, const QUuid &viewId) {
    runWithRenderer(printable, document, viewId, [&](CPrintableObjRender &renderer) {
        CPrintDialog dialog(parent, &renderer, viewId, false, false, document);
        execPrintingDialog(dialog);
    });
}

void runPrintPreviewCommand(QWidget *parent, IPrintable *printable, IDocument *document, const QUuid &viewId) {
    runWithRenderer(printable, document, viewId, [&](CPrintableObjRender &renderer) {
        CPrintPreviewDlgEx dialog(parent, document, viewId, &renderer, true);
        execPrintingDialog(dialog);
    });
}

bool runPageSetupCommand(IPrintable *printable, IDocument *document, const QUuid &viewId) {
    if (!printable)
        return false;
    bool accepted = false;
    runReportingExceptions([&] {
        const auto dialog = makePageSetupDialog(documentName(document), currentPrinter(), document, viewId, printable);
        accepted = execPrintingDialog(*dialog) == QDialog::Accepted;
    });
    return accepted;
}
