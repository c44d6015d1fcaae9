/*
 * Lets the user restyle one task box and see the result at once in a small preview. The dialog
 * takes over the given item, gives it a clone of its style (m_copy) and shows it in a private
 * scene. Each control's handler compares the new value with m_copy, writes it there if it differs
 * and repaints, with a relayout first where the box has to be arranged again. Loading goes the
 * other way, from a style into the controls, and m_loading keeps the handlers idle meanwhile. The
 * form must be built before the controls are loaded, and they are loaded before they are
 * connected.
 */
#include "views/network/NetworkDiagramFormatDlg.h"

#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskItemModelTemplate.h"
#include "views/network/NetworkTaskScene.h"
#include "widgets/BrushPatternComboBox.h"
#include "widgets/ColorComboBox.h"
#include "widgets/NetworkDiagramShapeComboBox.h"
#include "widgets/PatternComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Puts the slider's alpha on the picked colour: opaque red with alpha 128 becomes half-transparent
// red. An invalid colour is returned as it is, so "no colour" stays recognisable to the caller.
QColor boxWithAlpha(QColor color, int alpha) {
    if (color.isValid())
        color.setAlpha(alpha);
    return color;
}

QLabel *boxLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// Sets the object name and hands the widget back with its own type, so a control can be created,
// named and stored in one expression.
template <class T>
T *named(T *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Builds a slider and a spin box that show the same alpha. Both use the range 0 to 255, so neither
// clamps a value coming from the other.
void boxAlphaPair(QWidget *parent, const char *slider, const char *box, QSlider *&outSlider, QSpinBox *&outBox) {
    outSlider = named(new QSlider(Qt::Horizontal, parent), slider);
    outSlider->setRange(0, 255);
    outSlider->setTickPosition(QSlider::NoTicks);
    outBox = named(new QSpinBox(parent), box);
    outBox->setRange(0, 255);
    outBox->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // The two connections form a loop that ends by itself, because setValue emits nothing for an
    // unchanged value: moving the slider to 100 sets the box to 100, which calls setValue(100) on
    // the slider, and there it stops.
    QObject::connect(outSlider, &QSlider::valueChanged, outBox, &QSpinBox::setValue);
    QObject::connect(outBox, &QSpinBox::valueChanged, outSlider, &QSlider::setValue);
}
}  // namespace

// The item must not be null and belongs to the dialog from here on. The container may be null; the
// template list is then empty, and choosing a template or restoring defaults does nothing.
CNetworkDiagramFormatDlg::CNetworkDiagramFormatDlg(CBaseNetworkGraphTaskItem *item, CNetWorkTaskSceneEx *container,
                                                   QWidget *parent)
    : CKvtModalDialog(parent), m_container(container), m_item(item) {
    setWindowModality(Qt::WindowModal);
    m_copy.reset(static_cast<CNetworkDiagramRenderInfo *>(item->style()->clone()));
    // From now on the item draws with m_copy, so an edit made there shows in the preview while the
    // style the item came with is not the one being edited.
    m_item->setStyleAndRelayout(m_copy.get());
    buildForm();
    // Drops the entry that buildForm put in, so that the list holds just the container's
    // templates.
    m_template->clear();
    if (m_container)
        for (const auto &cells : m_container->templates())
            m_template->addItem(cells->name(), QVariant());
    // Sorting is free to reorder the entries because loadControls and onTemplateChanged look
    // templates up by name, not by index.
    m_template->model()->sort(0, Qt::AscendingOrder);
    m_template->setEnabled(true);
    m_previewScene = std::make_unique<QGraphicsScene>();
    m_view->setScene(m_previewScene.get());
    // The scene now owns the item and would delete it along with itself; the destructor takes it
    // out first.
    m_previewScene->addItem(m_item);
    // The view is for display only: it takes neither keyboard focus nor mouse input.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setEnabled(false);
    m_item->setGridPosition(1, 1);
    // Runs before connectControls, so the first filling of the controls reaches no handler.
    loadControls(m_copy.get());
    m_item->relayout();
    connectControls();
    adjustSize();
    // Fixes the dialog at the size its finished layout asks for, which also replaces the size set
    // in buildForm.
    setFixedSize(sizeHint());
}

// removeItem passes ownership back from the scene, so the item is deleted exactly once. Doing this
// in the destructor body also means that the item goes while m_copy, the style it draws with,
// still exists, since members are destroyed after the body.
CNetworkDiagramFormatDlg::~CNetworkDiagramFormatDlg() {
    if (m_item) {
        m_previewScene->removeItem(m_item);
        delete m_item;
    }
}

// Creates the groups from top to bottom: preview, template, border, background, then the button
// row. It sets no style values and connects only the alpha pairs and OK and Cancel; the rest
// follows in connectControls.
void CNetworkDiagramFormatDlg::buildForm() {
    setObjectName(QStringLiteral("net_dgrm_formatDlg"));
    setWindowTitle(tr("Format Box"));
    resize(516, 517);
    auto *layout = new QVBoxLayout(this);
    auto *preview = named(new QGroupBox(tr("Preview"), this), "gbPreview");
    auto *previewLayout = new QVBoxLayout(preview);
    // Only the top margin changes, to 4; the other three are read back and set again because the
    // call takes all four.
    previewLayout->setContentsMargins(previewLayout->contentsMargins().left(), 4,
                                      previewLayout->contentsMargins().right(), previewLayout->contentsMargins().bottom());
    m_view = named(new QGraphicsView(preview), "gvItem");
    m_view->setMinimumHeight(140);
    m_view->setRenderHint(QPainter::Antialiasing);
    previewLayout->addWidget(m_view);
    layout->addWidget(preview);

    auto *templates = named(new QGroupBox(tr("&Data template"), this), "gbTemplate");
    auto *templateLayout = new QHBoxLayout(templates);
    templateLayout->setContentsMargins(templateLayout->contentsMargins().left(), 4,
                                       templateLayout->contentsMargins().right(), templateLayout->contentsMargins().bottom());
    m_template = named(new QComboBox(templates), "cbTemplate");
    m_template->addItem(tr("Standard"));
    m_moreTemplates = named(new QPushButton(tr("More &Templates..."), templates), "btnMoreTemplates");
    m_moreTemplates->setEnabled(false);
    m_moreTemplates->setMinimumWidth(211);
    templateLayout->addWidget(m_template, 1);
    templateLayout->addWidget(m_moreTemplates);
    layout->addWidget(templates);

    auto *border = named(new QGroupBox(tr("Border"), this), "gbBorder");
    auto *borderGrid = new QGridLayout(border);
    m_shape = named(new CNetworkDiagramShapeComboBox(border), "cbBorderShape");
    m_borderColor = named(new CColorComboBox(border), "cbBorderColor");
    m_borderPattern = named(new CPenPatternComboBox(border), "cbBorderPenPattern");
    m_borderPattern->setMinimumWidth(80);
    borderGrid->addWidget(boxLabel(border, "lbBorderShape", tr("Shape:"), m_shape), 0, 0);
    borderGrid->addWidget(m_shape, 0, 1);
    borderGrid->addWidget(boxLabel(border, "lbBorderColor", tr("Color:"), m_borderColor), 0, 2);
    borderGrid->addWidget(m_borderColor, 0, 3);
    borderGrid->addWidget(boxLabel(border, "lbBorderPenPattern", tr("Pattern:"), m_borderPattern), 0, 4);
    borderGrid->addWidget(m_borderPattern, 0, 5);
    borderGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 6);
    m_horzLines = named(new QCheckBox(tr("Show horizontal gridlines"), border), "chxShowHorzLines");
    m_vertLines = named(new QCheckBox(tr("Show vertical gridlines"), border), "chxShowVertLines");
    borderGrid->addWidget(m_horzLines, 1, 0, 1, 2);
    borderGrid->addWidget(m_vertLines, 1, 2, 1, 2);
    layout->addWidget(border);

    auto *background = named(new QGroupBox(tr("Background"), this), "gbBkgr");
    auto *grid = new QGridLayout(background);
    m_pattern = named(new CBrushPatternComboBox(background), "cbBkgrPattern");
    m_patternLabel = boxLabel(background, "lbBkgrBrushPattern", tr("Pattern:"), m_pattern);
    m_textColor = named(new CColorComboBox(background), "cbForegroundColor");
    grid->addWidget(m_patternLabel, 0, 0);
    grid->addWidget(m_pattern, 0, 1);
    grid->addWidget(boxLabel(background, "lbForegroundColor", tr("Text color:"), m_textColor), 0, 2);
    grid->addWidget(m_textColor, 0, 3, 1, 2);
    m_startColor = named(new CColorComboBox(background), "cbBkgrBrushStartColor");
    // Fills m_startAlpha and m_startAlphaBox through reference parameters, so the pair has to be
    // made before the label and grid lines below use it.
    boxAlphaPair(background, "slBkgrBrushColorAlpha", "sbBkgrBrushColorAlpha", m_startAlpha, m_startAlphaBox);
    grid->addWidget(boxLabel(background, "lbBkgrBrushStartColor", tr("Start color:"), m_startColor), 1, 0);
    grid->addWidget(m_startColor, 1, 1);
    grid->addWidget(boxLabel(background, "lbBkgrBrushStartColorAlpha", tr("Alpha:"), m_startAlpha), 1, 2);
    grid->addWidget(m_startAlpha, 1, 3);
    grid->addWidget(m_startAlphaBox, 1, 4);
    m_endColor = named(new CColorComboBox(background), "cbBkgrBrushEndColor");
    boxAlphaPair(background, "slBkgrBrushEndColorAlpha", "sbBkgrBrushEndColorAlpha", m_endAlpha, m_endAlphaBox);
    m_endLabel = boxLabel(background, "lbBkgrBrushEndColor", tr("End color:"), m_endColor);
    m_endAlphaLabel = boxLabel(background, "lbBkgrBrushEndColorAlpha", tr("Alpha:"), m_endAlpha);
    grid->addWidget(m_endLabel, 2, 0);
    grid->addWidget(m_endColor, 2, 1);
    grid->addWidget(m_endAlphaLabel, 2, 2);
    grid->addWidget(m_endAlpha, 2, 3);
    grid->addWidget(m_endAlphaBox, 2, 4);
    m_gradient = named(new QCheckBox(tr("Use color gradient"), background), "chxUseColorGradient");
    // Right-to-left layout puts the check mark to the right of its text.
    m_gradient->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(m_gradient, 3, 3, 1, 2);
    // Has to come after both colour rows and the pattern list exist, as it touches widgets from
    // each. The form starts in the plain-fill state until loadControls sets the real one.
    enableGradientControls(false);
    layout->addWidget(background);

    auto *line = named(new QFrame(this), "ln_Separator");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto *row = new QHBoxLayout;
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                               QDialogButtonBox::RestoreDefaults,
                                           Qt::Horizontal, this),
                      "bbDlg");
    m_buttons->setCenterButtons(true);
    m_buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    row->addWidget(m_buttons);
    layout->addLayout(row);
    // Restore Defaults has the reset role and triggers neither of these signals;
    // onDialogBoxClicked picks it up through clicked.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CNetworkDiagramFormatDlg::connectControls() {
    // The check boxes use clicked, which setChecked does not emit, so loading them calls no
    // handler. The lists and sliders below also signal changes made by code, which is why the
    // handlers test m_loading.
    connect(m_gradient, &QCheckBox::clicked, this, &CNetworkDiagramFormatDlg::onUseColorGradientChecked);
    connect(m_horzLines, &QCheckBox::clicked, this, &CNetworkDiagramFormatDlg::onShowHorizontalLines);
    connect(m_vertLines, &QCheckBox::clicked, this, &CNetworkDiagramFormatDlg::onShowVerticalLines);
    connect(m_borderColor, qOverload<const QColor &>(&CColorComboBox::activated), this,
            &CNetworkDiagramFormatDlg::onBorderColorChanged);
    connect(m_startColor, qOverload<const QColor &>(&CColorComboBox::activated), this,
            &CNetworkDiagramFormatDlg::onStartColorChanged);
    // Only the slider is connected here. A value typed in the spin box moves the slider and
    // arrives the same way, so one change does not run the handler twice.
    connect(m_startAlpha, &QSlider::valueChanged, this, &CNetworkDiagramFormatDlg::onStartColorChanged);
    connect(m_endColor, qOverload<const QColor &>(&CColorComboBox::activated), this,
            &CNetworkDiagramFormatDlg::onEndColorChanged);
    connect(m_endAlpha, &QSlider::valueChanged, this, &CNetworkDiagramFormatDlg::onEndColorChanged);
    connect(m_textColor, qOverload<const QColor &>(&CColorComboBox::activated), this,
            &CNetworkDiagramFormatDlg::onTextColorChanged);
    connect(m_pattern, &QComboBox::currentIndexChanged, this, &CNetworkDiagramFormatDlg::onBkgPatternChanged);
    connect(m_borderPattern, &QComboBox::currentIndexChanged, this, &CNetworkDiagramFormatDlg::onBorderPatternChanged);
    connect(m_shape, &QComboBox::currentIndexChanged, this, &CNetworkDiagramFormatDlg::onBorderShapeChanged);
    connect(m_template, &QComboBox::currentIndexChanged, this, &CNetworkDiagramFormatDlg::onTemplateChanged);
    connect(m_buttons, &QDialogButtonBox::clicked, this, &CNetworkDiagramFormatDlg::onDialogBoxClicked);
}

// A fill is either a gradient or a pattern: the end colour and its alpha are usable in the first
// case, the pattern list in the second. The start colour serves both and is left alone.
void CNetworkDiagramFormatDlg::enableGradientControls(bool gradient) {
    // The casts give the list elements one common type, without which the loop's initializer list
    // could not be deduced.
    for (QWidget *end : {static_cast<QWidget *>(m_endLabel), static_cast<QWidget *>(m_endColor),
                         static_cast<QWidget *>(m_endAlphaLabel), static_cast<QWidget *>(m_endAlpha),
                         static_cast<QWidget *>(m_endAlphaBox)})
        end->setEnabled(gradient);
    m_patternLabel->setEnabled(!gradient);
    m_pattern->setEnabled(!gradient);
}

// Copies a style into the controls without writing anything back. It runs once at opening and
// again after Restore Defaults, when the handlers are already connected and m_loading has to hold
// them off.
void CNetworkDiagramFormatDlg::loadControls(const CNetworkDiagramRenderInfo *style) {
    m_loading = true;
    // The match ignores case. A name that is not in the list gives index -1, which leaves no
    // template selected.
    m_template->setCurrentIndex(m_template->findText(style->templateName(), Qt::MatchFixedString));
    m_shape->setCurrentShape(style->borderShape());
    m_horzLines->setChecked(style->showHorizontalLines());
    m_vertLines->setChecked(style->showVerticalLines());
    m_borderColor->setCurrentColor(style->penColor());
    m_borderPattern->setCurrentPatternStyle(style->penStyle());
    m_textColor->setCurrentColor(style->textColor());
    m_startColor->setCurrentColor(style->color());
    m_endColor->setCurrentColor(style->secondColor());
    // An invalid colour sets the slider to 0. The spin box needs no call of its own, as it follows
    // the slider.
    m_startAlpha->setValue(style->color().isValid() ? style->color().alpha() : 0);
    m_endAlpha->setValue(style->secondColor().isValid() ? style->secondColor().alpha() : 0);
    const bool gradient = style->isGradient();
    m_gradient->setChecked(gradient);
    // For a gradient the disabled list shows 1, the solid pattern, which is also the style applied
    // when the gradient is switched off.
    m_pattern->setCurrentPatternStyle(gradient ? 1 : style->style());
    // Needed explicitly, because setChecked above does not reach onUseColorGradientChecked.
    enableGradientControls(gradient);
    m_loading = false;
}

QColor CNetworkDiagramFormatDlg::startColor() const {
    return boxWithAlpha(m_startColor->currentColor(), m_startAlpha->value());
}

QColor CNetworkDiagramFormatDlg::endColor() const { return boxWithAlpha(m_endColor->currentColor(), m_endAlpha->value()); }

// Redraws without arranging the box again; handlers that need a new arrangement call relayout
// before this.
void CNetworkDiagramFormatDlg::repaintPreview() {
    m_item->update();
    m_previewScene->update();
}

// Serves both the colour list and the alpha slider, so it reads the two controls together instead
// of taking the new value from the signal.
void CNetworkDiagramFormatDlg::onStartColorChanged() {
    if (m_loading)
        return;
    const QColor start = startColor();
    if (start == m_copy->color())
        return;
    // Gradient colours are set as a pair, so the end colour is passed again. Otherwise the chosen
    // pattern goes along with the new colour.
    if (m_copy->isGradient())
        m_copy->setGradientColors(start, endColor());
    else
        m_copy->setColorAndStyle(start, m_pattern->currentPatternStyle());
    repaintPreview();
}

// Does nothing for a plain fill. The controls keep their values, and switching the gradient on
// later takes the end colour from them.
void CNetworkDiagramFormatDlg::onEndColorChanged() {
    if (m_loading || !m_copy->isGradient())
        return;
    const QColor end = endColor();
    if (end == m_copy->secondColor())
        return;
    m_copy->setGradientColors(startColor(), end);
    repaintPreview();
}

void CNetworkDiagramFormatDlg::onUseColorGradientChecked(bool checked) {
    if (m_loading || checked == m_copy->isGradient())
        return;
    enableGradientControls(checked);
    {
        const QSignalBlocker block(m_pattern);
        // m_copy has not been switched yet, so when the gradient is being turned on, style() is
        // still the pattern in use and the list keeps showing it. When it is turned off, the list
        // goes to solid, matching the fill set below.
        m_pattern->setCurrentPatternStyle(checked ? m_copy->style() : 1);
    }
    if (checked)
        m_copy->setGradientColors(startColor(), endColor());
    else
        m_copy->setColorAndStyle(startColor(), 1);
    repaintPreview();
}

// Ignored for a gradient, since setColorAndStyle would replace it with a plain fill.
void CNetworkDiagramFormatDlg::onBkgPatternChanged() {
    if (m_loading || m_copy->isGradient())
        return;
    const int chosen = m_pattern->currentPatternStyle();
    if (chosen == m_copy->style())
        return;
    m_copy->setColorAndStyle(startColor(), chosen);
    repaintPreview();
}

void CNetworkDiagramFormatDlg::onBorderColorChanged(const QColor &color) {
    if (m_loading || color == m_copy->penColor())
        return;
    m_copy->setPenColor(color);
    repaintPreview();
}

void CNetworkDiagramFormatDlg::onBorderPatternChanged() {
    const int chosen = m_borderPattern->currentPatternStyle();
    if (m_loading || chosen == m_copy->penStyle())
        return;
    m_copy->setPenStyle(chosen);
    repaintPreview();
}

// Changing the shape arranges the box again before the repaint, unlike the border colour and
// pattern, which only need redrawing.
void CNetworkDiagramFormatDlg::onBorderShapeChanged() {
    const int shape = m_shape->currentShape();
    if (m_loading || shape == m_copy->borderShape())
        return;
    m_copy->setBorderShape(shape);
    m_item->relayout();
    repaintPreview();
}

void CNetworkDiagramFormatDlg::onTextColorChanged(const QColor &color) {
    if (m_loading || color == m_copy->textColor())
        return;
    m_copy->setTextColor(color);
    m_item->relayout();
    repaintPreview();
}

void CNetworkDiagramFormatDlg::onShowHorizontalLines(bool show) {
    if (m_loading || show == m_copy->showHorizontalLines())
        return;
    m_copy->setShowHorizontalLines(show);
    repaintPreview();
}

void CNetworkDiagramFormatDlg::onShowVerticalLines(bool show) {
    if (m_loading || show == m_copy->showVerticalLines())
        return;
    m_copy->setShowVerticalLines(show);
    repaintPreview();
}

// The choice is looked up by its text, and a name the container does not know leaves everything as
// it was. The comparison is with the template the item really has, so picking that one again costs
// no relayout.
void CNetworkDiagramFormatDlg::onTemplateChanged() {
    if (m_loading || !m_container)
        return;
    CNetworkTaskItemModelTemplate *cells = m_container->findTemplate(m_template->currentText());
    if (!cells)
        return;
    if (m_item->itemTemplate() && m_item->itemTemplate()->name() == cells->name())
        return;
    m_item->setTemplate(cells);
    m_item->relayout();
    // The item holds the template itself, while the style records only its name; both are updated
    // so that they agree.
    m_copy->setTemplateName(cells->name());
    repaintPreview();
}

// clicked fires for OK and Cancel too, so the role test lets only Restore Defaults through.
void CNetworkDiagramFormatDlg::onDialogBoxClicked(QAbstractButton *button) {
    if (m_buttons->buttonRole(button) != QDialogButtonBox::ResetRole || !m_container)
        return;
    // The defaults depend on the item's task. They are copied into m_copy below, so later edits in
    // the dialog do not touch the container's style.
    CNetworkDiagramRenderInfo *defaults = m_container->defaultStyleForTask(m_item->task());
    if (!defaults)
        return;
    m_copy->copyFrom(defaults);
    m_copy->setTemplateName(defaults->templateName());
    // If the default template cannot be found, the item keeps its present one although the style's
    // other defaults are still applied.
    if (CNetworkTaskItemModelTemplate *cells = m_container->findTemplate(defaults->templateName()))
        m_item->setTemplate(cells);
    // Brings the controls in line with the restored style; the relayout afterwards arranges the
    // box for the new template and shape.
    loadControls(m_copy.get());
    m_item->relayout();
    repaintPreview();
}
