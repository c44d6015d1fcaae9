/*
 * Shows a print preview in which the renderer paints into a Qt preview widget, either one page or
 * an overview of all pages. Showing the dialog first builds the printable's cache if it is empty;
 * a new orientation or page setup builds it again and then refreshes page count, buttons and view.
 * Both modes share the current page and the page count, and entering one deletes the widget of the
 * other. Paint requests arrive in onPaintRequested(), which picks the pages by mode. A canceled,
 * empty or failed build closes the preview.
 */
#include "print/PrintPreviewDlgEx.h"

#include "print/IPrintUi.h"
#include "print/IPrintable.h"
#include "print/PageSetupDialogEx.h"
#include "print/PageSetupStore.h"
#include "print/PreviewProgressDialog.h"
#include "print/PrintDialog.h"
#include "print/PrintableObjRender.h"
#include "print/QtPrintIcons.h"
#include "print/ZoomEdit.h"
#include "print/ZoomFactorValidator.h"
#include "storage/MessageError.h"
#include "ui/ExceptionReport.h"
#include "ui/HelpBrowser.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursorGuard.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Shows a printing failure: a message as a warning, anything else as the application does.
void showFailure(std::exception_ptr failure) {
    try {
        // Rethrowing lets the catch clauses sort the stored failure by type, so callers can hand
        // over whatever they caught.
        std::rethrow_exception(failure);
    } catch (const CMessageError &error) {
        showWarningMessage(error.message());
    } catch (...) {
        reportException(std::current_exception());
    }
}

const QString kHelpPage = QStringLiteral("Additional_Features/Printing.htm");
}  // namespace

CPrintPreviewDlgEx::CPrintPreviewDlgEx(QWidget *parent, IDocument *document, const QUuid &viewId,
                                       CPrintableObjRender *renderer, bool printAllowed)
    : CKvtModalDialog(parent), m_renderer(renderer), m_document(document), m_viewId(viewId) {
    // The fixed-size hint has to go and the maximize button has to be added, or the user could not
    // resize and restore the preview window.
    setWindowFlags((windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint) | Qt::WindowMaximizeButtonHint);
    m_ui.setupUi(this);
    m_ui.btnPrint->setEnabled(printAllowed);
    // A page is read best large: the preview opens over the screen's free area.
    if (QScreen *shownOn = parent ? parent->screen() : QGuiApplication::primaryScreen())
        resize(shownOn->availableGeometry().size().expandedTo(minimumSizeHint()));
    setWindowState(windowState() | Qt::WindowMaximized);

    QString title = tr("Print Preview");
    if (m_renderer && m_renderer->printer() && !m_renderer->printer()->docName().isEmpty())
        title += QStringLiteral(": ") + m_renderer->printer()->docName();
    setWindowTitle(title);

    m_modes = new QButtonGroup(this);
    m_modes->setExclusive(true);
    m_modes->addButton(m_ui.btnOnePageMode);
    m_modes->addButton(m_ui.btnMultiplePagesMode);
    m_ui.btnOnePageMode->setChecked(true);
    m_orientations = new QButtonGroup(this);
    m_orientations->setExclusive(true);
    m_orientations->addButton(m_ui.btnPortrait, 0);
    m_orientations->addButton(m_ui.btnLandscape, 1);
    // The button ids equal the Orientation values, 0 for portrait and 1 for landscape, so
    // onOrientationClicked() can store an id as it is. Without a renderer the preview starts as
    // portrait.
    const int orientation = m_renderer ? m_renderer->pageSetup().Orientation : 0;
    (orientation == 1 ? m_ui.btnLandscape : m_ui.btnPortrait)->setChecked(true);
    connect(m_orientations, &QButtonGroup::idClicked, this, &CPrintPreviewDlgEx::onOrientationClicked);
    m_navigation = new QButtonGroup(this);
    // This group only maps buttons to direction ids. It is not exclusive because the arrows are
    // push actions, not a choice that stays selected.
    m_navigation->setExclusive(false);
    m_navigation->addButton(m_ui.btnPageUp, Up);
    m_navigation->addButton(m_ui.btnPageDown, Down);
    m_navigation->addButton(m_ui.btnPageLeft, Left);
    m_navigation->addButton(m_ui.btnPageRight, Right);
    for (QAbstractButton *button : m_navigation->buttons()) {
        // Holding an arrow down keeps paging: the click repeats every 200 ms after a first delay
        // of 200 ms, and onNavigationClicked() checks the limits on each repeat.
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(200);
        button->setAutoRepeatInterval(200);
    }
    connect(m_navigation, &QButtonGroup::idClicked, this, &CPrintPreviewDlgEx::onNavigationClicked);

    m_ui.btnFitByWidth->setToolTip(qtPreviewText("Fit width"));
    m_ui.btnFitAll->setToolTip(qtPreviewText("Fit page"));
    m_ui.btnOnePageMode->setToolTip(qtPreviewText("Show single page"));
    m_ui.btnMultiplePagesMode->setToolTip(qtPreviewText("Show overview of all pages"));
    m_ui.btnZoomIn->setToolTip(qtPreviewText("Zoom in"));
    m_ui.btnZoomOut->setToolTip(qtPreviewText("Zoom out"));
    m_ui.btnPortrait->setToolTip(qtPreviewText("Portrait"));
    m_ui.btnLandscape->setToolTip(qtPreviewText("Landscape"));
    m_ui.btnPageSetup->setText(qtPreviewText("Page setup"));
    m_ui.btnPrint->setText(qtPreviewText("Print"));
    // One slot serves all four buttons and tells them apart by sender(), so it has to be reached
    // through a signal.
    for (QPushButton *button : {m_ui.btnZoomIn, m_ui.btnZoomOut, m_ui.btnFitAll, m_ui.btnFitByWidth})
        connect(button, &QPushButton::clicked, this, &CPrintPreviewDlgEx::onZoomClicked);
    connect(m_ui.edPagesCount, &QSpinBox::valueChanged, this, &CPrintPreviewDlgEx::onCurrentPageChanged);
    // Return in the page box goes to the page typed; it must not reach the dialog's buttons.
    m_ui.edPagesCount->installEventFilter(this);
    connect(m_ui.btnPrint, &QPushButton::clicked, this, &CPrintPreviewDlgEx::onPrintDlg);
    connect(m_ui.btnPageSetup, &QPushButton::clicked, this, &CPrintPreviewDlgEx::onPageSetupDlg);
    connect(m_ui.btnbClose_n_Help, &QDialogButtonBox::helpRequested, this, &CPrintPreviewDlgEx::onHelpRequired);
    connect(m_ui.btnbClose_n_Help, &QDialogButtonBox::rejected, this, &CPrintPreviewDlgEx::reject);
    connect(m_ui.btnOnePageMode, &QPushButton::clicked, this, &CPrintPreviewDlgEx::onOnePageMode);
    connect(m_ui.btnMultiplePagesMode, &QPushButton::clicked, this, &CPrintPreviewDlgEx::onOverviewMode);

    // Installs the layout that createPageView() fetches from frPreview, so it must exist before
    // onOnePageMode() runs below.
    new QVBoxLayout(m_ui.frPreview);
    m_ui.cbZoom->setEditable(true);
    m_ui.cbZoom->setMinimumContentsLength(7);
    // A factor typed by the user is applied but not added to the list of presets.
    m_ui.cbZoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoomEdit = new CZoomEdit(m_ui.cbZoom);
    m_ui.cbZoom->setLineEdit(m_zoomEdit);
    m_zoomEdit->setValidator(new CZoomFactorValidator(m_zoomEdit));
    // The numbers are twice the percentages offered: 25 gives "12.5%" and 1600 gives "800%". The
    // list is filled before the signals are connected, so adding items does not trigger a zoom.
    for (double factor : {25, 50, 100, 200, 250, 300, 400, 800, 1600})
        m_ui.cbZoom->addItem(QStringLiteral("%1%").arg(factor / 2));
    connect(m_zoomEdit, &QLineEdit::editingFinished, this, &CPrintPreviewDlgEx::onZoomFactorChanged);
    connect(m_ui.cbZoom, &QComboBox::currentIndexChanged, this, &CPrintPreviewDlgEx::onZoomFactorChanged);

    // Needs the button groups, the frame's layout and m_zoomEdit from above. It also applies the
    // factor found in the zoom box, which is why the opening factor of 100% is set after it.
    onOnePageMode();
    m_single->setZoomFactor(1);
    showZoomFactor();

    setMinimumWidth(layout()->sizeHint().width() + 20);
    setWindowState(Qt::WindowMaximized | Qt::WindowActive);
}

CPrintPreviewDlgEx::~CPrintPreviewDlgEx() = default;

bool CPrintPreviewDlgEx::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_ui.edPagesCount && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Commits the typed text. If the number differs, the spin box emits valueChanged and
            // onCurrentPageChanged() turns the page.
            m_ui.edPagesCount->interpretText();
            m_ui.edPagesCount->selectAll();
            // Reports the key as handled, so the dialog does not go on to press its default
            // button.
            return true;
        }
    }
    return CKvtModalDialog::eventFilter(watched, event);
}

// At most one of the two views exists, since each mode deletes the other's view before creating
// its own. The result is null between those two steps.
QPrintPreviewWidget *CPrintPreviewDlgEx::pageView() const { return m_overview ? m_overview : m_single; }

// Builds a missing print cache before the window appears, so that the first paint finds its pages.
// Hiding the dialog, or showing it with a filled cache, skips the build.
void CPrintPreviewDlgEx::setVisible(bool visible) {
    IPrintable *printable = m_renderer ? m_renderer->printable() : nullptr;
    if (visible && printable && printable->isPrintCacheEmpty()) {
        // Starting from Canceled sends an exception down the same closing path as a canceled
        // build.
        CacheBuild result = CacheBuild::Canceled;
        try {
            CWaitCursorGuard wait(parentWidget());
            result = buildPrintCache();
        } catch (...) {
            showFailure(std::current_exception());
        }
        if (result != CacheBuild::Built) {
            // Ends the preview once its event loop runs, without showing it.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
    }
    // The constructor counted the pages before the cache was built, so the count is taken again
    // here.
    if (visible)
        refreshPageCount();
    QDialog::setVisible(visible);
}

// Returns Built only if the build ran to its end and the printable reports something to print.
// Exceptions pass through to the caller, and the caller decides how the preview is closed.
CPrintPreviewDlgEx::CacheBuild CPrintPreviewDlgEx::buildPrintCache() {
    IPrintable *printable = m_renderer ? m_renderer->printable() : nullptr;
    if (!printable)
        return CacheBuild::Empty;
    CPreviewProgressDialog progress(this);
    printable->createPrintCache(&progress);
    // Checked before the content, so that a canceled build is not reported to the user as having
    // no data.
    if (progress.wasCanceled())
        return CacheBuild::Canceled;
    if (printable->checkPrintable())
        return CacheBuild::Built;
    showWarningMessage(tr("There is no data for you to print"));
    return CacheBuild::Empty;
}

// Call this after the renderer has taken a new page setup. On success the page count is refreshed
// before the repaint, because the current page may lie beyond the new end; any other outcome
// rejects the dialog.
void CPrintPreviewDlgEx::rebuildAfterChange() {
    CacheBuild result = CacheBuild::Canceled;
    try {
        // The guard lives inside the try block, so it is gone before the catch clause shows a
        // message.
        CWaitCursorGuard wait(this);
        result = buildPrintCache();
    } catch (...) {
        reject();
        showFailure(std::current_exception());
        return;
    }
    if (result != CacheBuild::Built) {
        reject();
        return;
    }
    refreshPageCount();
    repaintPageView();
}

void CPrintPreviewDlgEx::repaintPageView() {
    // A hidden view paints itself when it is first shown.
    if (QPrintPreviewWidget *view = pageView(); view && view->isVisible())
        view->updatePreview();
}

void CPrintPreviewDlgEx::refreshPageCount() {
    IPrintable *printable = m_renderer ? m_renderer->printable() : nullptr;
    m_pageCount = printable ? printable->pageCount() : 0;
    auto *view = dynamic_cast<IPrintableView *>(printable);
    // A printable that is not a view counts as one page across, which makes Up and Down move by
    // one page like Left and Right.
    m_pagesAcross = view ? view->horizontalPageCount() : 1;
    // m_currentPage counts from 0 and is pulled back when the document shrinks: on index 9 with 4
    // pages left it becomes 3, and the box shows 4.
    if (m_currentPage >= m_pageCount)
        m_currentPage = m_pageCount - 1;
    // In the overview these controls stay as they are, because setSinglePageControlsEnabled() has
    // switched the page box off there.
    if (!isOverview()) {
        const bool several = m_pageCount > 1;
        m_ui.btnMultiplePagesMode->setEnabled(several);
        m_ui.edPagesCount->setEnabled(several);
        m_ui.lbPagesCount->setEnabled(several);
    }
    {
        // Blocked so that setting the range and value is not taken for a page typed by the user.
        const QSignalBlocker block(m_ui.edPagesCount);
        m_ui.edPagesCount->setRange(1, m_pageCount);
        m_ui.edPagesCount->setValue(m_currentPage + 1);
    }
    m_ui.lbPagesCount->setText(QStringLiteral("/%1").arg(m_pageCount));
    updateNavigationButtons();
}

// Pages are numbered row by row, m_pagesAcross to a row. With 6 pages, 3 across, index 2 can go
// Down because 2 < 6 - 3, index 3 cannot, and index 3 can go Up because 3 >= 3.
bool CPrintPreviewDlgEx::canMove(int id) const {
    switch (id) {
    case Left:
        return m_currentPage > 0;
    case Right:
        return m_currentPage < m_pageCount - 1;
    case Up:
        return m_pagesAcross > 0 && m_currentPage >= m_pagesAcross;
    case Down:
        return m_pagesAcross > 0 && m_currentPage < m_pageCount - m_pagesAcross;
    default:
        return false;
    }
}

void CPrintPreviewDlgEx::updateNavigationButtons() {
    for (QAbstractButton *button : m_navigation->buttons())
        button->setEnabled(!isOverview() && canMove(m_navigation->id(button)));
}

void CPrintPreviewDlgEx::onNavigationClicked(int id) {
    // The same test that enables the buttons guards the step, so the index stays within the pages
    // even if a click arrives late.
    if (isOverview() || !canMove(id))
        return;
    switch (id) {
    case Left:
        --m_currentPage;
        break;
    case Right:
        ++m_currentPage;
        break;
    case Up:
        // Up and Down jump a whole row: with 3 pages across, Down takes index 1 to 4, and the box
        // then shows 5.
        m_currentPage -= m_pagesAcross;
        break;
    case Down:
        m_currentPage += m_pagesAcross;
        break;
    }
    repaintPageView();
    updateNavigationButtons();
    const QSignalBlocker block(m_ui.edPagesCount);
    m_ui.edPagesCount->setValue(m_currentPage + 1);
}

// Takes the number from the page box, which counts from 1. The page already shown and numbers
// outside the document are ignored, as is any change during the overview.
void CPrintPreviewDlgEx::onCurrentPageChanged(int value) {
    if (isOverview() || value == m_currentPage + 1 || value - 1 >= m_pageCount || value < 1)
        return;
    m_currentPage = value - 1;
    updateNavigationButtons();
    repaintPageView();
}

void CPrintPreviewDlgEx::showZoomFactor() {
    if (!m_single)
        return;
    // Reads the factor back from the view, so the box also shows what a fit mode or a zoom step
    // arrived at; 1.25 appears as "125.0%".
    m_ui.cbZoom->setEditText(QString::asprintf("%.1f%%", m_single->zoomFactor() * 100));
    m_zoomEdit->handleReturnPressed();  // the factor shown is the text to go back to
}

void CPrintPreviewDlgEx::onZoomClicked() {
    if (!m_single)
        return;
    QObject *button = sender();
    // A zoom step multiplies or divides the factor by 1.1, so from 100% zooming in gives 110%. The
    // fit modes leave the factor to the view.
    if (button == m_ui.btnZoomIn)
        m_single->zoomIn(1.1);
    else if (button == m_ui.btnZoomOut)
        m_single->zoomOut(1.1);
    else if (button == m_ui.btnFitByWidth)
        m_single->setZoomMode(QPrintPreviewWidget::FitToWidth);
    else if (button == m_ui.btnFitAll)
        m_single->setZoomMode(QPrintPreviewWidget::FitInView);
    showZoomFactor();
}

// Serves both typed text and a chosen preset. The percent sign is dropped first, and text that is
// not a number leaves the zoom alone.
void CPrintPreviewDlgEx::onZoomFactorChanged() {
    if (!m_single)
        return;
    QString text = m_ui.cbZoom->currentText();
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const double factor = text.toDouble(&ok);
    if (!ok)
        return;
    // Limits the zoom to 1% through 1000% and turns it into a factor: 150 becomes 1.5, 5000
    // becomes 10. The box is then rewritten with the value in effect.
    m_single->setZoomFactor(std::clamp(factor, 1.0, 1000.0) / 100);
    showZoomFactor();
}

void CPrintPreviewDlgEx::setSinglePageControlsEnabled(bool enabled) {
    for (QWidget *widget : {static_cast<QWidget *>(m_ui.btnFitByWidth), static_cast<QWidget *>(m_ui.btnFitAll),
                            static_cast<QWidget *>(m_ui.cbZoom), static_cast<QWidget *>(m_ui.btnZoomIn),
                            static_cast<QWidget *>(m_ui.btnZoomOut), static_cast<QWidget *>(m_ui.edPagesCount),
                            static_cast<QWidget *>(m_ui.lbPagesCount)})
        widget->setEnabled(enabled);
    // Switching on is decided arrow by arrow from the current page, while switching off disables
    // them all.
    if (enabled)
        updateNavigationButtons();
    else
        for (QAbstractButton *button : m_navigation->buttons())
            button->setEnabled(false);
}

// Expects the other mode's view to be deleted already. The new view belongs to frPreview and draws
// on the renderer's printer, or on one Qt creates itself if there is none.
void CPrintPreviewDlgEx::createPageView(bool overview) {
    QPrinter *printer = m_renderer ? m_renderer->printer() : nullptr;
    auto *view = printer ? new QPrintPreviewWidget(printer, m_ui.frPreview) : new QPrintPreviewWidget(m_ui.frPreview);
    view->setObjectName(overview ? QStringLiteral("overview") : QStringLiteral("singlePage"));
    // Connected before the view can be shown, since its first paint already asks for pages through
    // this signal.
    connect(view, &QPrintPreviewWidget::paintRequested, this, &CPrintPreviewDlgEx::onPaintRequested);
    if (overview)
        view->setViewMode(QPrintPreviewWidget::AllPagesView);
    m_ui.frPreview->layout()->addWidget(view);
    (overview ? m_overview : m_single) = view;  // the mode its first paint sees
    // Shown at once in a visible preview, which paints it; a hidden preview shows it later.
    if (isVisible())
        view->show();
}

void CPrintPreviewDlgEx::onOnePageMode() {
    const bool created = !m_single;
    if (created) {
        delete m_overview;
        m_overview = nullptr;
        refreshPageCount();  // the page to paint, before the new view paints
        createPageView(false);
        // The new view starts with Qt's own zoom, so the factor in the zoom box is applied to it.
        // The zoom thus survives a visit to the overview.
        onZoomFactorChanged();
    }
    setSinglePageControlsEnabled(true);
    // Must follow the line above, which enables the page box unconditionally; this call disables
    // it again for a document of one page.
    refreshPageCount();
    if (!created)
        repaintPageView();
}

// Deletes the single page view, so the zoom functions, which test m_single, do nothing until
// one-page mode returns. m_currentPage is kept, and that mode reopens on the same page.
void CPrintPreviewDlgEx::onOverviewMode() {
    const bool created = !m_overview;
    if (created) {
        delete m_single;
        m_single = nullptr;
        createPageView(true);
    }
    setSinglePageControlsEnabled(false);
    if (!created)
        repaintPageView();
}

void CPrintPreviewDlgEx::onPaintRequested(QPrinter *printer) {
    if (!printer || !m_renderer)
        return;
    CWaitCursorGuard wait(this);
    if (!isOverview()) {
        // Both ends of the range are the current page, so the renderer is asked for one page and
        // not the whole document.
        CPrintableObjRender::setPageRange(printer, m_currentPage, m_currentPage);
        m_renderer->onPreviewPaint(nullptr, printer);
        return;
    }
    // Resets the range, because the same printer may still carry the one-page range set in
    // one-page mode.
    printer->setPrintRange(QPrinter::AllPages);
    CPreviewProgressDialog progress(this);
    m_renderer->onPreviewPaint(&progress, printer);
    // Canceling the overview falls back to one page, and the mode button is checked here to match.
    if (progress.wasCanceled()) {
        {
            const QSignalBlocker block(m_ui.btnOnePageMode);
            m_ui.btnOnePageMode->setChecked(true);
        }
        // After the current paint: the overview is still painting into its scene.
        QMetaObject::invokeMethod(this, &CPrintPreviewDlgEx::onOnePageMode, Qt::QueuedConnection);
    }
}

// Brings the buttons in line with the printer after a page setup change. setChecked() does not
// emit idClicked, so this does not start another orientation change.
void CPrintPreviewDlgEx::checkOrientationOfPrinter() {
    QPrinter *printer = m_renderer ? m_renderer->printer() : nullptr;
    if (!printer)
        return;
    const bool landscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
    (landscape ? m_ui.btnLandscape : m_ui.btnPortrait)->setChecked(true);
}

// A click on the orientation already in force is ignored, which spares a rebuild of the cache.
void CPrintPreviewDlgEx::onOrientationClicked(int id) {
    if (!m_renderer || id == m_renderer->pageSetup().Orientation)
        return;
    runReportingExceptions([&] {
        {
            CWaitCursorGuard wait(this);
            CPageSetupOptions options = m_renderer->pageSetup();
            options.Orientation = id;
            m_renderer->setPageSetup(options);
            // Stores the setup as read back from the renderer, and does so before the rebuild, so
            // the choice is kept even if the rebuild is canceled.
            CPageSetupOptions::_settings::instance().store(m_renderer->pageSetup(), m_document, m_viewId, nullptr);
        }
        rebuildAfterChange();
    });
}

void CPrintPreviewDlgEx::onPageSetupDlg() {
    if (!m_renderer)
        return;
    runReportingExceptions([&] {
        const auto options = askChangedPageSetup(*m_renderer, m_document, m_viewId);
        // No value means there is no change to apply, so the cache and the view stay as they are.
        if (!options)
            return;
        {
            CWaitCursorGuard wait(this);
            m_renderer->setPageSetup(*options);
            checkOrientationOfPrinter();
        }
        rebuildAfterChange();
    });
}

void CPrintPreviewDlgEx::onPrintDlg() {
    runReportingExceptions([&] {
        // The first true keeps the printer, which the preview widget is drawing on; the second
        // disables Preview, so no second preview opens from inside this one.
        CPrintDialog dialog(this, m_renderer, m_viewId, true, true, m_document);
        // Page setup can also be changed from inside the Print dialog; this connection updates the
        // preview behind it at that moment.
        connect(&dialog, &CPrintDialog::pageOptionsWasChanged, this, &CPrintPreviewDlgEx::onPageOptionsWasChanged);
        // An accepted Print dialog closes the preview too, while a canceled one returns to it.
        if (execPrintingDialog(dialog) == QDialog::Accepted)
            accept();
    });
}

// The renderer already has the new setup when the signal arrives, so what remains is to match the
// orientation buttons and rebuild the pages.
void CPrintPreviewDlgEx::onPageOptionsWasChanged() {
    checkOrientationOfPrinter();
    rebuildAfterChange();
}

void CPrintPreviewDlgEx::onHelpRequired() { HelpBrowser::openHelpPage(kHelpPage); }
