/*
 * Fills the Page Setup form from a stored setup, keeps a working copy beside it and writes the
 * result back on OK. The methods share m_options: loadControls copies it into the widgets, and
 * readControls copies the widgets back when accept runs. The band texts are also copied at each
 * change, because renderBand draws from m_options. The constructor builds the form, fills the
 * paper list, loads the setup and only then connects the signals, so it starts the band previews
 * itself. The page picture follows when the dialog is shown.
 */
#include "print/PageSetupDialogEx.h"

#include "print/GapRender.h"
#include "print/IPrintUi.h"
#include "print/IPrintable.h"
#include "print/PageSetupStore.h"
#include "print/PrintableObjRender.h"
#include "print/QtPrintIcons.h"
#include "print/ResizedGraphicsView.h"
#include "ui/MessageBox.h"
#include "widgets/PageSizeComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>

namespace {
// Must use the same context and source text as the form, because readControls recognises the
// automatic first page number by comparing the edit's text with this one.
QString autoText() { return QCoreApplication::translate("PageSetupDialog", "Auto"); }

QWidget *parentOrMainWindow(QWidget *parent) { return parent ? parent : QApplication::activeWindow(); }

// The three edits of a band, left to right.
std::array<QTextEdit *, 3> bandEdits(const Ui_PageSetupDialog &ui, bool header) {
    // The order is that of the inner tabs built by buildBand, so insertCode can use a tab index
    // here, and loadControls pairs the same positions with its texts and alignments.
    if (header)
        return {ui.LeftHeader, ui.CenterHeader, ui.RightHeader};
    return {ui.LeftFooter, ui.CenterFooter, ui.RightFooter};
}
}  // namespace

// viewId is kept as a reference and read again in accept, so the caller's object must outlive the
// dialog.
CPageSetupDialogEx::CPageSetupDialogEx(const QString &fileName, QWidget *parent, const QPrinterInfo &printer,
                                       IDocument *document, const QUuid &viewId, bool canFitToPages, bool canScale,
                                       bool hasLegend, bool hasNotes)
    : CKvtModalDialog(parentOrMainWindow(parent)), m_document(document), m_viewId(viewId),
      m_header(std::make_unique<CGapRender>(fileName, true)), m_footer(std::make_unique<CGapRender>(fileName, false)),
      m_canFitToPages(canFitToPages), m_canScale(canScale), m_hasLegend(hasLegend), m_hasNotes(hasNotes) {
    m_ui.setupUi(this);
    // Without a printer everything goes to PDF, which takes every paper size.
    if (printer.isNull())
        m_ui.PaperSize->fillFromSizes(CPageSizeComboBox::defaultPageSizes());
    else
        m_ui.PaperSize->fillFromPrinter(printer);
    m_ui.Portrait->setIcon(qtPreviewIcon("layout-portrait-24.png"));
    m_ui.Lanscape->setIcon(qtPreviewIcon("layout-landscape-24.png"));

    // The word Auto or a run of digits; the translation is taken literally.
    const QRegularExpression pattern(
        QStringLiteral("(\\b%1\\b)|(\\d+)").arg(QRegularExpression::escape(autoText())));
    // The validator matches the pattern against the whole text, so Auto mixed with digits is not
    // acceptable. The edit is its parent and deletes it.
    m_ui.FirstPageNumber->setValidator(new QRegularExpressionValidator(pattern, m_ui.FirstPageNumber));

    // A view whose page setup was never stored prints with the defaults: the dialog shows those.
    m_options = CPageSetupOptions::printDefaults();
    CPageSetupOptions::_settings::instance().find(m_document, m_viewId, m_options);
    // Must be taken before m_options changes: the band slots write to it, and readControls later
    // overwrites it with values the controls may have rounded or limited.
    m_openedBlob = m_options.toByteArray();
    // No slot is connected yet, so loading draws nothing; the calls of onHeaderChanged and
    // onFooterChanged below make up for it.
    loadControls();

    connect(m_ui.buttonBox, &QDialogButtonBox::clicked, this, &CPageSetupDialogEx::onRestroreDefaultClicked);
    connect(m_ui.insertPageNumberH, &QToolButton::clicked, this, &CPageSetupDialogEx::onInsertPageNumH_clicked);
    connect(m_ui.insertPageNumberF, &QToolButton::clicked, this, &CPageSetupDialogEx::onInsertPageNumF_clicked);
    connect(m_ui.insertPageCountH, &QToolButton::clicked, this, &CPageSetupDialogEx::onInsertPageCountH_clicked);
    connect(m_ui.insertPageCountF, &QToolButton::clicked, this, &CPageSetupDialogEx::onInsertPageCountF_clicked);
    connect(m_ui.insertDateH, &QToolButton::clicked, this, &CPageSetupDialogEx::onInsertDateH_clicked);
    connect(m_ui.insertDateF, &QToolButton::clicked, this, &CPageSetupDialogEx::onInsertDateF_clicked);
    connect(m_ui.insertTimeH, &QToolButton::clicked, this, &CPageSetupDialogEx::onInsertTimeH_clicked);
    connect(m_ui.insertTimeF, &QToolButton::clicked, this, &CPageSetupDialogEx::onInsertTimeF_clicked);
    connect(m_ui.insertFileNameH, &QToolButton::clicked, this, &CPageSetupDialogEx::onInsertFileNameH_clicked);
    connect(m_ui.insertFileNameF, &QToolButton::clicked, this, &CPageSetupDialogEx::onInsertFileNameF_clicked);
    connect(m_ui.Portrait, &QRadioButton::clicked, this, &CPageSetupDialogEx::onPageParamsChanged);
    connect(m_ui.Lanscape, &QRadioButton::clicked, this, &CPageSetupDialogEx::onPageParamsChanged);
    connect(m_ui.PaperSize, &QComboBox::currentIndexChanged, this, &CPageSetupDialogEx::onPageParamsChanged);
    for (QDoubleSpinBox *box : {m_ui.LeftMargin, m_ui.TopMargin, m_ui.RightMargin, m_ui.BottomMargin})
        connect(box, &QDoubleSpinBox::valueChanged, this, &CPageSetupDialogEx::onPageParamsChanged);
    // After the connections above: the picture is redrawn before the margin limits change.
    connect(m_ui.PaperSize, &QComboBox::currentIndexChanged, this, &CPageSetupDialogEx::onPageSizeChanged);
    connect(m_ui.Portrait, &QRadioButton::clicked, this, &CPageSetupDialogEx::onPageSizeChanged);
    connect(m_ui.Lanscape, &QRadioButton::clicked, this, &CPageSetupDialogEx::onPageSizeChanged);
    connect(m_ui.HeaderView, &CResizedGraphicsView::resized, this, &CPageSetupDialogEx::onHeaderSizeChanged);
    connect(m_ui.footView, &CResizedGraphicsView::resized, this, &CPageSetupDialogEx::onFooterSizeChanged);
    for (QTextEdit *edit : bandEdits(m_ui, true))
        connect(edit, &QTextEdit::textChanged, this, &CPageSetupDialogEx::onHeaderChanged);
    onHeaderChanged();
    for (QTextEdit *edit : bandEdits(m_ui, false))
        connect(edit, &QTextEdit::textChanged, this, &CPageSetupDialogEx::onFooterChanged);
    onFooterChanged();

    adjustSize();
    setFixedSize(minimumSizeHint());
}

// Defined here because the header only declares CGapRender, and the unique_ptr members need the
// complete type to delete it.
CPageSetupDialogEx::~CPageSetupDialogEx() = default;

// Must run after the scaling radio buttons are loaded: checking one enables its fields through the
// form's toggled connections, which would undo the disabling here. The scaling fields are never
// enabled in this method, so those of the unselected choice stay grey.
void CPageSetupDialogEx::applyCapabilities() {
    if (!m_canScale)
        for (QWidget *widget : {static_cast<QWidget *>(m_ui.rbScaling), static_cast<QWidget *>(m_ui.spbScaling),
                                static_cast<QWidget *>(m_ui.lbScaling)})
            widget->setEnabled(false);
    if (!m_canFitToPages)
        for (QWidget *widget : {static_cast<QWidget *>(m_ui.rbFit), static_cast<QWidget *>(m_ui.spbFitByWide),
                                static_cast<QWidget *>(m_ui.lbFit1), static_cast<QWidget *>(m_ui.spbFitByTall),
                                static_cast<QWidget *>(m_ui.lbFit2)})
            widget->setEnabled(false);
    // A disabled box keeps its tick, so readControls writes the loaded value back unchanged.
    m_ui.PrintLegend->setEnabled(m_hasLegend);
    m_ui.PrintNotes->setEnabled(m_hasNotes);
}

// Serves the constructor and Restore Defaults. In the second case the signals are connected, so
// slots can run while the widgets are still half filled.
void CPageSetupDialogEx::loadControls() {
    (m_options.Orientation == 1 ? m_ui.Lanscape : m_ui.Portrait)->setChecked(true);
    m_ui.PaperSize->setCurrentPageSize(m_options.PaperSize);
    m_ui.FirstPageNumber->setText(m_options.FirstPageNumber == -1 ? autoText()
                                                                  : QString::number(m_options.FirstPageNumber));
    if (m_options.Scaling.mode == 0) {
        m_ui.rbScaling->setChecked(true);
        m_ui.spbScaling->setValue(int(m_options.Scaling.percent));
    } else {
        m_ui.rbFit->setChecked(true);
        // In fit mode the box shows the percentage the fit amounts to, rounded up: if the width
        // decides, 1 page out of 3 natural ones gives 33.3 and shows 34. The box holds at least
        // 10, so 1 out of 20 gives 5 and shows 10.
        m_ui.spbScaling->setValue(int(std::ceil(m_options.Scaling.scaleFactor() * 100)));
    }
    m_ui.spbFitByWide->setValue(int(m_options.Scaling.pagesWide));
    m_ui.spbFitByTall->setValue(int(m_options.Scaling.pagesTall));
    m_ui.LeftMargin->setValue(m_options.LeftMargin);
    m_ui.TopMargin->setValue(m_options.TopMargin);
    m_ui.RightMargin->setValue(m_options.RightMargin);
    m_ui.BottomMargin->setValue(m_options.BottomMargin);
    // Copied first because filling an edit can run onHeaderChanged or onFooterChanged, which read
    // all three edits of the band into m_options. Once LeftHeader is set, m_options.CenterHeader
    // holds the old text of its edit again; this copy still has the new one.
    const QString texts[6] = {m_options.LeftHeader, m_options.CenterHeader, m_options.RightHeader,
                              m_options.LeftFooter, m_options.CenterFooter, m_options.RightFooter};
    const Qt::Alignment alignments[3] = {Qt::AlignLeft, Qt::AlignCenter, Qt::AlignRight};
    for (int band = 0; band < 2; ++band) {
        const auto edits = bandEdits(m_ui, band == 0);
        for (int i = 0; i < 3; ++i) {
            edits[i]->setPlainText(texts[band * 3 + i]);
            // setAlignment works on the selected paragraphs, so without selectAll only the first
            // paragraph of a longer text would be aligned.
            edits[i]->selectAll();
            edits[i]->setAlignment(alignments[i]);
            // Drops the selection; otherwise the next inserted code would replace the whole text
            // instead of being added at its end.
            edits[i]->moveCursor(QTextCursor::End);
        }
    }
    m_ui.ShowBorders->setChecked(m_options.ShowBorders);
    m_ui.PrintNotes->setChecked(m_options.PrintNotes);
    m_ui.PrintLegend->setChecked(m_options.PrintLegend);
    applyCapabilities();
    // Comes last so that the limits fit the orientation and paper just loaded; a margin above its
    // limit is lowered to it.
    onPageSizeChanged();
}

void CPageSetupDialogEx::readControls() {
    m_options.Orientation = m_ui.Portrait->isChecked() ? 0 : 1;
    m_options.PaperSize = m_ui.PaperSize->currentPageSize();
    const QString first = m_ui.FirstPageNumber->text();
    // Auto is stored as -1. Text that toInt cannot convert, such as an empty edit or a number too
    // large for an int, becomes 0.
    m_options.FirstPageNumber = first == autoText() ? -1 : first.toInt();
    if (m_ui.rbScaling->isChecked())
        m_options.Scaling.mode = 0;
    else if (m_ui.rbFit->isChecked())
        m_options.Scaling.mode = 1;
    // These limits repeat the ranges of the spin boxes and keep the casts to unsigned from meeting
    // a negative value.
    m_options.Scaling.percent = quint32(std::clamp(m_ui.spbScaling->value(), 10, 500));
    m_options.Scaling.pagesWide = quint32(std::max(m_ui.spbFitByWide->value(), 1));
    m_options.Scaling.pagesTall = quint32(std::max(m_ui.spbFitByTall->value(), 1));
    m_options.LeftMargin = m_ui.LeftMargin->value();
    m_options.TopMargin = m_ui.TopMargin->value();
    m_options.RightMargin = m_ui.RightMargin->value();
    m_options.BottomMargin = m_ui.BottomMargin->value();
    m_options.LeftHeader = m_ui.LeftHeader->toPlainText();
    m_options.CenterHeader = m_ui.CenterHeader->toPlainText();
    m_options.RightHeader = m_ui.RightHeader->toPlainText();
    m_options.LeftFooter = m_ui.LeftFooter->toPlainText();
    m_options.CenterFooter = m_ui.CenterFooter->toPlainText();
    m_options.RightFooter = m_ui.RightFooter->toPlainText();
    m_options.ShowBorders = m_ui.ShowBorders->isChecked();
    m_options.PrintLegend = m_ui.PrintLegend->isChecked();
    m_options.PrintNotes = m_ui.PrintNotes->isChecked();
}

// Reads the form first, so options() is up to date even when nothing is stored. The base accept,
// which closes the dialog, is reached only after a successful store or when there is nowhere to
// store.
void CPageSetupDialogEx::accept() {
    readControls();
    if (m_document && !m_viewId.isNull()) {
        bool stored = false;
        try {
            stored = CPageSetupOptions::_settings::instance().store(m_options, m_document, m_viewId, &m_openedBlob);
        } catch (...) {
            // An exception must not pass from a slot into Qt's event handling, so a throwing store
            // counts as a failed one.
            stored = false;
        }
        if (!stored) {
            showWarningMessage(tr("Can't save settings."));
            return;
        }
    }
    QDialog::accept();
}

// The constructor does not draw the page picture, so showing does. The same call sets the state of
// OK and of the Margins tab.
void CPageSetupDialogEx::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (visible)
        onPageParamsChanged();
}

// Without a current entry the result is QSize(), whose sides are -1, so the callers' test for
// sides of 0 or less covers it.
QSize CPageSetupDialogEx::paperMillimetres() const {
    if (m_ui.PaperSize->currentIndex() < 0)
        return QSize();
    return CPageSizeComboBox::paperSizeMillimetres(m_ui.PaperSize->currentPageSize(), m_ui.Portrait->isChecked());
}

// For A4 portrait, 210 by 297 mm, the limits are 2.10 cm for left and right and 2.97 cm for top
// and bottom. A limit below the box's value lowers the value too, and the resulting valueChanged
// redraws the picture. A later, larger paper does not bring the old value back.
void CPageSetupDialogEx::onPageSizeChanged() {
    const QSize paper = paperMillimetres();
    if (paper.width() <= 0 || paper.height() <= 0)
        return;
    // Margins are in centimetres: a tenth of the paper's width and height at most.
    m_ui.LeftMargin->setMaximum(paper.width() / 100.0);
    m_ui.RightMargin->setMaximum(paper.width() / 100.0);
    m_ui.TopMargin->setMaximum(paper.height() / 100.0);
    m_ui.BottomMargin->setMaximum(paper.height() / 100.0);
}

// Without a selected paper OK is disabled, because readControls would have no size to take, and
// the margins have nothing to refer to.
void CPageSetupDialogEx::onPageParamsChanged() {
    const bool current = m_ui.PaperSize->currentIndex() >= 0;
    if (QPushButton *ok = m_ui.buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(current);
    m_ui.tabWidget->setTabEnabled(m_ui.tabWidget->indexOf(m_ui.tabMargins), current);
    if (!current)
        return;
    const QSize paper = paperMillimetres();
    if (paper.width() <= 0 || paper.height() <= 0) {
        m_ui.lbPageImage->setPixmap(QPixmap());
        return;
    }
    const QSize size = m_ui.lbPageImage->size();
    // 10 pixels each way are kept free around the page, so a label no larger than that would give
    // a scale of 0 or less.
    if (size.width() <= 10 || size.height() <= 10)
        return;
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The whole page fits, centred: scaled by the tighter of the two directions.
    const double scale = std::min(double(size.width() - 10) / paper.width(), double(size.height() - 10) / paper.height());
    // From here the painter works in millimetres of paper. A4 portrait in a label of 180 by 166
    // gives min(170/210, 156/297) = 0.525, a page of about 110 by 156 pixels moved to (35, 5).
    painter.translate((size.width() - paper.width() * scale) / 2, (size.height() - paper.height() * scale) / 2);
    painter.scale(scale, scale);
    // A pen of width 0 stays one pixel wide whatever the scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(0, 0, paper.width(), paper.height()));
    painter.setPen(QPen(Qt::gray, 0, Qt::DashLine));
    // Centimetres to millimetres, the unit of the scaled painter.
    const double left = m_ui.LeftMargin->value() * 10;
    const double right = m_ui.RightMargin->value() * 10;
    const double top = m_ui.TopMargin->value() * 10;
    const double bottom = m_ui.BottomMargin->value() * 10;
    if (left != 0)
        painter.drawLine(QLineF(left, 0, left, paper.height()));
    if (right != 0)
        painter.drawLine(QLineF(paper.width() - right, 0, paper.width() - right, paper.height()));
    if (top != 0)
        painter.drawLine(QLineF(0, top, paper.width(), top));
    if (bottom != 0)
        painter.drawLine(QLineF(0, paper.height() - bottom, paper.width(), paper.height() - bottom));
    painter.end();
    m_ui.lbPageImage->setPixmap(picture);
}

// Draws one band from m_options into a picture and shows it as the view's background. A size
// without positive sides, such as QSize(), stands for the view's present area.
void CPageSetupDialogEx::renderBand(bool header, const QSize &size) {
    QGraphicsView *view = header ? static_cast<QGraphicsView *>(m_ui.HeaderView) : m_ui.footView;
    QRect rect = view->rect();
    if (size.width() >= 1 && size.height() >= 1)
        rect = QRect(QPoint(0, 0), size);
    if (rect.width() < 1 || rect.height() < 1)
        return;
    QPixmap picture(rect.size());
    picture.fill(Qt::white);
    CGapRender &band = header ? *m_header : *m_footer;
    band.prepare(Qt::AlignTop, m_options, 1);
    QPainter painter(&picture);
    band.paint(&painter, rect, 0);
    painter.end();
    view->setBackgroundBrush(picture);
    // A graphics view can cache its background, so the cache is dropped before the repaint.
    view->resetCachedContent();
    view->viewport()->update();
}

// The texts go into m_options first, because renderBand takes them from there and not from the
// edits. All three are copied, since the edits share this slot.
void CPageSetupDialogEx::onHeaderChanged() {
    m_options.LeftHeader = m_ui.LeftHeader->toPlainText();
    m_options.CenterHeader = m_ui.CenterHeader->toPlainText();
    m_options.RightHeader = m_ui.RightHeader->toPlainText();
    renderBand(true, QSize());
}

void CPageSetupDialogEx::onFooterChanged() {
    m_options.LeftFooter = m_ui.LeftFooter->toPlainText();
    m_options.CenterFooter = m_ui.CenterFooter->toPlainText();
    m_options.RightFooter = m_ui.RightFooter->toPlainText();
    renderBand(false, QSize());
}

void CPageSetupDialogEx::onHeaderSizeChanged(QSize size) { renderBand(true, size); }

void CPageSetupDialogEx::onFooterSizeChanged(QSize size) { renderBand(false, size); }

// The code replaces a selection or goes in at the cursor of the current tab's edit; the resulting
// textChanged refreshes the preview.
void CPageSetupDialogEx::insertCode(bool header, const QString &code) {
    const QTabWidget *tabs = header ? m_ui.headerTabs : m_ui.footerTabs;
    const int index = tabs->currentIndex();
    if (index < 0 || index > 2)
        return;
    bandEdits(m_ui, header)[size_t(index)]->insertPlainText(code);
}

// The codes are literal, untranslated text, so a stored setup holds the same codes whatever the
// interface language.
void CPageSetupDialogEx::onInsertPageNumH_clicked() { insertCode(true, QStringLiteral("&[Page]")); }
void CPageSetupDialogEx::onInsertPageNumF_clicked() { insertCode(false, QStringLiteral("&[Page]")); }
void CPageSetupDialogEx::onInsertPageCountH_clicked() { insertCode(true, QStringLiteral("&[Pages]")); }
void CPageSetupDialogEx::onInsertPageCountF_clicked() { insertCode(false, QStringLiteral("&[Pages]")); }
void CPageSetupDialogEx::onInsertDateH_clicked() { insertCode(true, QStringLiteral("&[Date]")); }
void CPageSetupDialogEx::onInsertDateF_clicked() { insertCode(false, QStringLiteral("&[Date]")); }
void CPageSetupDialogEx::onInsertTimeH_clicked() { insertCode(true, QStringLiteral("&[Time]")); }
void CPageSetupDialogEx::onInsertTimeF_clicked() { insertCode(false, QStringLiteral("&[Time]")); }
void CPageSetupDialogEx::onInsertFileNameH_clicked() { insertCode(true, QStringLiteral("&[File]")); }
void CPageSetupDialogEx::onInsertFileNameF_clicked() { insertCode(false, QStringLiteral("&[File]")); }

// Only the working copy changes: the stored setup stays as it is until OK, and m_openedBlob keeps
// the state from opening.
void CPageSetupDialogEx::onRestroreDefaultClicked(QAbstractButton *button) {
    if (button != m_ui.buttonBox->button(QDialogButtonBox::RestoreDefaults))
        return;
    m_options = CPageSetupOptions::printDefaults();
    loadControls();
    // setChecked sends no clicked, so if only the orientation differs from the defaults, the
    // picture might not be redrawn without this call.
    onPageParamsChanged();
}

std::unique_ptr<CPageSetupDialogEx> makePageSetupDialog(const QString &fileName, const QPrinterInfo &printer,
                                                        IDocument *document, const QUuid &viewId,
                                                        IPrintable *printable) {
    // printable must not be null, since it is dereferenced below; askChangedPageSetup checks it
    // before calling.
    auto *view = dynamic_cast<IPrintableView *>(printable);
    return std::make_unique<CPageSetupDialogEx>(fileName, nullptr, printer, document, viewId,
                                                printable->canFitToPages(), printable->canScale(),
                                                view && view->hasLegend(), view && view->hasNotes());
}

std::optional<CPageSetupOptions> askChangedPageSetup(CPrintableObjRender &renderer, IDocument *document,
                                                     const QUuid &viewId) {
    IPrintable *printable = renderer.printable();
    if (!printable)
        return std::nullopt;
    const auto dialog = makePageSetupDialog(renderer.title(), renderer.printerInfo(), document, viewId, printable);
    // accept has already stored the setup by now if there is a document and a view, so an
    // unchanged setup is stored as well although nothing is returned for it.
    if (execPrintingDialog(*dialog) != QDialog::Accepted || dialog->options() == renderer.pageSetup())
        return std::nullopt;
    return dialog->options();
}
