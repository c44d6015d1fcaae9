/*
 * Runs the Print dialog on a renderer supplied by the caller, which must outlive it. Changes of
 * printer, date range and page setup go to the renderer or its printable at once and refresh the
 * page count, so closing the dialog does not take them back. Copies, collation and colour reach
 * the printer in accept, which then prints or exports. Signals drive most of the work, so code
 * that fills widgets blocks them where a handler would act too early. Page numbers are 1-based in
 * the widgets and 0-based in the renderer's page range.
 */
#include "print/PrintDialog.h"

#include "print/IPrintUi.h"
#include "print/IPrintable.h"
#include "print/PageSetupDialogEx.h"
#include "print/PrintPreviewDlgEx.h"
#include "print/PrintableObjRender.h"
#include "print/QtPrintIcons.h"
#include "storage/MessageError.h"
#include "ui/ExceptionReport.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursorGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {
// Choices carried from one Print dialog to the next (GUI thread only).
int g_copies = 1;
// Saved by the destructor, so the choice is kept however the dialog is closed; the number of
// copies is saved on each change.
bool g_toPdf = false;
bool g_collate = false;

const QString kPrinterIcon = QStringLiteral(":/GUI/Icons/Print.PNG");

// Null both without a renderer and for a printable that is not a dated-view type, so callers need
// a single test.
IPrintableView *printableView(CPrintableObjRender *renderer) {
    return renderer ? dynamic_cast<IPrintableView *>(renderer->printable()) : nullptr;
}
}  // namespace

CPrintDialog::CPrintDialog(QWidget *parent, CPrintableObjRender *renderer, const QUuid &viewId, bool printerLocked,
                           bool previewDisabled, IDocument *document)
    : CKvtModalDialog(parent), m_renderer(renderer), m_document(document), m_viewId(viewId), m_printerLocked(printerLocked),
      m_printers(installedPrinters()) {
    CWaitCursorGuard wait(this);
    m_ui.setupUi(this);
    m_ui.btnPageSetup->setText(qtPreviewText("Page setup"));
    m_ui.btnPageSetup->setIcon(qtPreviewIcon("page-setup-24.png"));
    // The system's printer properties dialog exists on no platform this program is built for.
    m_ui.btnPrefs->setVisible(false);

    m_ui.chxCollate->setChecked(g_collate);
    m_ui.chxToPdf->setChecked(g_toPdf);
    m_ui.btnPreview->setEnabled(!previewDisabled);
    connect(m_ui.btnPrefs, &QPushButton::clicked, this, &CPrintDialog::onPrinterSetupClick);
    connect(m_ui.btnPageSetup, &QPushButton::clicked, this, &CPrintDialog::onPageSetupClick);
    connect(m_ui.btnPreview, &QPushButton::clicked, this, &CPrintDialog::onPreviewClick);
    connect(m_ui.rbAllPages, &QRadioButton::toggled, this, &CPrintDialog::onPageRangeChanged);
    connect(m_ui.rbPageFrom, &QRadioButton::toggled, this, &CPrintDialog::onPageRangeChanged);
    connect(m_ui.spbNumCopies, &QSpinBox::valueChanged, this, &CPrintDialog::onNumCopiesChanged);
    connect(m_ui.rbEntireRange, &QRadioButton::toggled, this, &CPrintDialog::onSelectDateRange);
    connect(m_ui.rbDatesRange, &QRadioButton::toggled, this, &CPrintDialog::onSelectDateRange);
    connect(m_ui.spbPageFrom, &QSpinBox::valueChanged, this, &CPrintDialog::onFromPageChanged);
    connect(m_ui.spbPageTo, &QSpinBox::valueChanged, this, &CPrintDialog::onToPageChanged);
    connect(m_ui.dateFrom, &QDateEdit::dateChanged, this, &CPrintDialog::onDateFromChanged);
    connect(m_ui.dateTo, &QDateEdit::dateChanged, this, &CPrintDialog::onDateToChanged);
    if (!m_printerLocked)
        connect(m_ui.cbPrinters, &QComboBox::currentIndexChanged, this, &CPrintDialog::onChangePrinter);
    connect(m_ui.buttonBox, &QDialogButtonBox::accepted, this, &CPrintDialog::accept);
    connect(m_ui.buttonBox, &QDialogButtonBox::rejected, this, &CPrintDialog::reject);
    // The spin box signals only a real change, so the handler is also called directly; otherwise
    // Collate would keep its initial state when the value already matches.
    m_ui.spbNumCopies->setValue(g_copies);
    onNumCopiesChanged(m_ui.spbNumCopies->value());

    adjustSize();
    setFixedSize(size());
    // Dates come before printers, because the layout and page count made in setUpPrinters depend
    // on the date range.
    setUpDateScale();
    setUpPrinters();
}

CPrintDialog::~CPrintDialog() {
    g_toPdf = m_ui.chxToPdf->isChecked();
    g_collate = m_ui.chxCollate->isChecked();
}

void CPrintDialog::setUpDateScale() {
    bool dated = false;
    if (IPrintableView *view = printableView(m_renderer)) {
        QDate from = view->defaultDateFrom();
        QDate to = view->defaultDateTo();
        if (from > to)
            std::swap(from, to);
        if (view->usesDateRange()) {
            view->setDateRange(from, to);
            // A range of a single day cannot be narrowed, so the date controls are then disabled
            // below.
            dated = from != to;
        }
        // Without the blockers, setting the limits and dates would call the date handlers while
        // just one of the two edits is filled.
        const QSignalBlocker blockFrom(m_ui.dateFrom);
        const QSignalBlocker blockTo(m_ui.dateTo);
        if (dated) {
            m_ui.dateFrom->setDateRange(from, to);
            m_ui.dateTo->setDateRange(from, to);
        }
        m_ui.dateFrom->setDate(from);
        m_ui.dateTo->setDate(to);
    }
    // The blockers have ended here, but they covered the date edits only: if this button was not
    // checked yet, onSelectDateRange runs now.
    m_ui.rbEntireRange->setChecked(true);
    if (!dated) {
        m_ui.rbEntireRange->setEnabled(false);
        m_ui.rbDatesRange->setEnabled(false);
        m_ui.lbDateTo->setEnabled(false);
        m_ui.gbDateScale->setEnabled(false);
    }
}

void CPrintDialog::setUpPrinters() {
    m_ui.cbPrinters->setEnabled(!m_printerLocked);
    m_ui.btnPrefs->setEnabled(!m_printerLocked);
    if (!m_renderer)
        return;
    // With no printer installed, PDF is the one way out: the box is checked and locked, and a
    // renderer without a printer gets a null printer description to lay out with.
    if (m_printers.isEmpty()) {
        m_ui.cbPrinters->setEnabled(false);
        m_ui.btnPrefs->setEnabled(false);
        m_ui.chxToPdf->setEnabled(false);
        m_ui.chxToPdf->setChecked(true);
        if (!m_renderer->printer()) {
            m_renderer->setPrinter(QPrinterInfo());
            m_renderer->updateLayout();
        }
        const QSignalBlocker block(m_ui.cbPrinters);
        m_ui.cbPrinters->addItem(QIcon(kPrinterIcon), tr("PDF writer"));
        m_renderer->updateLayout();
        refreshPagesCount();
        return;
    }
    const QString wanted = m_renderer->printer() ? m_renderer->printerInfo().printerName()
                                                 : systemDefaultPrinter().printerName();
    int selected = -1;
    QList<QPrinterInfo> listed;
    {
        // Adding the first item to an empty combo box selects it, which would switch the renderer
        // to that printer before the wanted one is found.
        const QSignalBlocker block(m_ui.cbPrinters);
        for (const QPrinterInfo &info : std::as_const(m_printers)) {
            if (info.isNull())
                continue;
            m_ui.cbPrinters->addItem(QIcon(kPrinterIcon), info.printerName());
            listed << info;
            if (info.printerName() == wanted)
                selected = int(listed.size()) - 1;  // the last match wins
        }
        // Null entries were skipped above, so the list is replaced by what the combo box shows;
        // onChangePrinter uses the combo index directly as an index into it.
        m_printers = listed;
        m_ui.cbPrinters->setCurrentIndex(selected);
    }
    // The wanted printer is not in the list: the combo box shows no selection, and the layout and
    // page count wait until the user picks one.
    if (selected < 0)
        return;
    // A printer the renderer already has is kept and only laid out again. Otherwise the selection
    // goes through onChangePrinter, which also makes it the application's current printer.
    if (m_renderer->printer()) {
        m_renderer->updateLayout();
        refreshPagesCount();
    } else {
        onChangePrinter(selected);
    }
}

void CPrintDialog::refreshPagesCount() {
    IPrintable *printable = m_renderer ? m_renderer->printable() : nullptr;
    const int count = printable ? printable->pageCount() : 0;
    m_ui.lbPagesCount->setText(tr("Pages count: %1").arg(count));
    m_ui.lbPagesCount->setEnabled(count > 0);
}

void CPrintDialog::onChangePrinter(int index) {
    // Index -1 arrives when the combo box loses its selection.
    if (index < 0 || index >= m_printers.size() || m_printers.at(index).isNull() || !m_renderer)
        return;
    const QPrinterInfo &info = m_printers.at(index);
    QPushButton *ok = m_ui.buttonBox->button(QDialogButtonBox::Ok);
    try {
        CWaitCursorGuard wait(this);
        m_renderer->setPrinter(info);
        m_renderer->updateLayout();
        m_ui.chxColorPrint->setChecked(m_renderer->printer()->colorMode() == QPrinter::Color);
        // If a page range was chosen, this fires onPageRangeChanged, which puts the new printer
        // back to all pages.
        m_ui.rbAllPages->setChecked(true);
        refreshPagesCount();
        // Reached only when the layout above did not throw, so a printer that fails does not
        // become the current one.
        setCurrentPrinter(info);
        m_ui.buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Close);
        // setStandardButtons deletes the old standard buttons and makes new ones, so Ok is looked
        // up again instead of using the earlier pointer.
        m_ui.buttonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
    } catch (const CMessageError &error) {
        // Ok stays disabled until a later choice of printer succeeds; the dialog itself remains
        // open.
        if (ok)
            ok->setEnabled(false);
        showCriticalMessage(error.message());
    } catch (...) {
        if (ok)
            ok->setEnabled(false);
        reportException(std::current_exception());
    }
}

void CPrintDialog::onPrinterSetupClick() {
    // The button is hidden: no platform offers its printer properties dialog here.
}

void CPrintDialog::onPageRangeChanged(bool checked) {
    // Switching between the two radio buttons sends a toggled signal from each; only the one being
    // checked is handled.
    if (!checked)
        return;
    const bool pageMode = sender() == m_ui.rbPageFrom;
    m_ui.spbPageFrom->setEnabled(pageMode);
    m_ui.spbPageTo->setEnabled(pageMode);
    QPrinter *printer = m_renderer ? m_renderer->printer() : nullptr;
    if (!printer)
        return;
    // Pages 3 to 5 in the boxes become 2 to 4 here.
    if (pageMode)
        CPrintableObjRender::setPageRange(printer, m_ui.spbPageFrom->value() - 1, m_ui.spbPageTo->value() - 1);
    else
        printer->setPrintRange(QPrinter::AllPages);
}

void CPrintDialog::onFromPageChanged(int value) {
    QPrinter *printer = m_renderer ? m_renderer->printer() : nullptr;
    // In all-pages mode the numbers matter only once the range is switched on, and
    // onPageRangeChanged reads them then.
    if (!printer || printer->printRange() != QPrinter::PageRange)
        return;
    if (value - 1 == CPrintableObjRender::pageRange(*printer).first)
        return;
    // Keeps the range ordered by moving the other end: From 7 with To 4 sets To to 7, and the
    // printer gets 6 to 6. The blocker keeps onToPageChanged from writing a range of its own in
    // between.
    if (m_ui.spbPageTo->value() < value) {
        const QSignalBlocker block(m_ui.spbPageTo);
        m_ui.spbPageTo->setValue(value);
    }
    CPrintableObjRender::setPageRange(printer, value - 1, m_ui.spbPageTo->value() - 1);
}

void CPrintDialog::onToPageChanged(int value) {
    QPrinter *printer = m_renderer ? m_renderer->printer() : nullptr;
    if (!printer || printer->printRange() != QPrinter::PageRange)
        return;
    if (value - 1 == CPrintableObjRender::pageRange(*printer).second)
        return;
    // The mirror case: To 2 with From 5 pulls From down to 2, and the printer gets 1 to 1.
    if (value < m_ui.spbPageFrom->value()) {
        const QSignalBlocker block(m_ui.spbPageFrom);
        m_ui.spbPageFrom->setValue(value);
    }
    CPrintableObjRender::setPageRange(printer, m_ui.spbPageFrom->value() - 1, value - 1);
}

void CPrintDialog::onNumCopiesChanged(int copies) {
    // Collating means nothing for one copy. The check mark is kept while disabled, and accept
    // ignores it then.
    m_ui.chxCollate->setEnabled(copies > 1);
    g_copies = copies;
}

void CPrintDialog::onSelectDateRange(bool checked) {
    if (!checked)
        return;
    IPrintableView *view = printableView(m_renderer);
    // Both radio buttons share this slot, so the sender tells which mode was chosen.
    const bool dated = sender() == m_ui.rbDatesRange && view && view->usesDateRange();
    m_ui.dateFrom->setEnabled(dated);
    m_ui.dateTo->setEnabled(dated);
    if (!view)
        return;
    runReportingExceptions([&] {
        CWaitCursorGuard wait(this);
        if (dated) {
            // The range is set only if it differs from the view's, in either mode; the layout
            // below is redone regardless.
            if (m_ui.dateFrom->date() != view->dateFrom() || m_ui.dateTo->date() != view->dateTo())
                view->setDateRange(m_ui.dateFrom->date(), m_ui.dateTo->date());
        } else if (view->dateFrom() != view->defaultDateFrom() || view->dateTo() != view->defaultDateTo()) {
            view->setDateRange(view->defaultDateFrom(), view->defaultDateTo());
        }
        m_renderer->updateLayout();
        refreshPagesCount();
    });
}

void CPrintDialog::onDateFromChanged(const QDate &date) {
    IPrintableView *view = printableView(m_renderer);
    // The edit is enabled only while a date range is chosen, so changes outside that mode are
    // ignored, as are dates before the view's first day.
    if (!m_ui.dateFrom->isEnabled() || !date.isValid() || !view || !view->usesDateRange() ||
        date < view->defaultDateFrom())
        return;
    // With To at 10 March, setting From to 15 March moves To along, giving a one-day range. Since
    // the range has changed, the equality test below is skipped.
    if (m_ui.dateTo->date() < date) {
        const QSignalBlocker block(m_ui.dateTo);
        m_ui.dateTo->setDate(date);
    } else if (date == view->dateFrom()) {
        return;
    }
    runReportingExceptions([&] {
        view->setDateRange(date, m_ui.dateTo->date());
        m_renderer->updateLayout();
        refreshPagesCount();
    });
}

void CPrintDialog::onDateToChanged(const QDate &date) {
    IPrintableView *view = printableView(m_renderer);
    // Mirrors onDateFromChanged, with the view's last day as the limit.
    if (!m_ui.dateTo->isEnabled() || !date.isValid() || !view || !view->usesDateRange() ||
        date > view->defaultDateTo())
        return;
    // A To date before From pulls From back to the same day, so the view never receives a reversed
    // range from here.
    if (m_ui.dateFrom->date() > date) {
        const QSignalBlocker block(m_ui.dateFrom);
        m_ui.dateFrom->setDate(date);
    } else if (date == view->dateTo()) {
        return;
    }
    runReportingExceptions([&] {
        view->setDateRange(m_ui.dateFrom->date(), date);
        m_renderer->updateLayout();
        refreshPagesCount();
    });
}

void CPrintDialog::onPageSetupClick() {
    if (!m_renderer)
        return;
    runReportingExceptions([&] {
        const auto options = askChangedPageSetup(*m_renderer, m_document, m_viewId);
        // No options means there is nothing to apply, so the renderer stays as it is and no signal
        // is sent.
        if (!options)
            return;
        m_renderer->setPageSetup(*options);
        refreshPagesCount();
        // Sent last, so receivers find the renderer with its new setup.
        emit pageOptionsWasChanged();
    });
}

void CPrintDialog::onPreviewClick() {
    if (!m_renderer)
        return;
    runReportingExceptions([&] {
        CWaitCursorGuard wait(this);
        // A second renderer on the same printable gives the preview its own printer object, laid
        // out for the application's current printer. The page setup is copied over because changes
        // made in this dialog live in m_renderer.
        CPrintableObjRender preview(m_renderer->printable(), m_renderer->title());
        preview.setPrinter(currentPrinter());
        preview.updateLayout();
        if (m_renderer->pageSetup() != preview.pageSetup())
            preview.setPageSetup(m_renderer->pageSetup());
        if (!preview.isPrintable())
            return;
        // The guard lives until the lambda returns, so the cursor is restored by hand before the
        // preview runs its own event loop.
        wait.restore();
        CPrintPreviewDlgEx dialog(this, m_document, m_viewId, &preview, false);
        execPrintingDialog(dialog);
    });
}

void CPrintDialog::accept() {
    QPrinter *printer = m_renderer ? m_renderer->printer() : nullptr;
    // Without a printer the dialog closes as accepted and nothing is printed.
    if (!printer) {
        QDialog::accept();
        return;
    }
    printer->setCollateCopies(m_ui.chxCollate->isEnabled() && m_ui.chxCollate->isChecked());
    // The printer makes the copies when it can; otherwise the renderer repeats the pages.
    printer->setCopyCount(m_ui.spbNumCopies->value());
    printer->setColorMode(m_ui.chxColorPrint->isChecked() ? QPrinter::Color : QPrinter::GrayScale);
    if (m_ui.rbPageFrom->isChecked()) {
        const int from = m_ui.spbPageFrom->value() - 1;
        int to = m_ui.spbPageTo->value() - 1;
        // A reversed range is reported and then runs from the chosen page to the last one: with 12
        // pages, to becomes 11.
        if (to < from) {
            showWarningMessage(tr("pageTo is less then pageFrom."));
            IPrintable *printable = m_renderer->printable();
            to = printable ? printable->pageCount() - 1 : -1;
        }
        CPrintableObjRender::setPageRange(printer, from, to);
    } else {
        printer->setPrintRange(QPrinter::AllPages);
    }
    try {
        acceptPrinting();
    } catch (...) {
        // The dialog is closed as rejected before the error is shown, so the report does not
        // appear on top of a dialog still waiting for input.
        reject();
        reportException(std::current_exception());
    }
}

void CPrintDialog::acceptPrinting() {
    // With nothing to print, the dialog is still accepted, but printIsStarted is not sent.
    if (m_renderer->isPrintable()) {
        emit printIsStarted();
        if (m_ui.chxToPdf->isChecked()) {
            // A save given up at the file prompt prints nothing: the dialog stays for another try.
            if (!m_renderer->exportToPdf())
                return;
        } else {
            m_renderer->print();
        }
    }
    // Calls the base class by name, as the dialog's own accept would start printing again.
    QDialog::accept();
}
