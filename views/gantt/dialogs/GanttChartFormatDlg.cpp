/*
 * Lets the user edit the look of a Gantt chart on four tabs and writes each change straight into
 * the caller's style object, with no separate OK step. The constructor clones the style, builds
 * the form, fills it from the style and only then connects the slots. A slot compares the control
 * with the style, returns when nothing differs, and otherwise writes the value and asks for a
 * repaint. The three brush tabs share index-based helpers that work on a page and its matching
 * brush. Rejecting the dialog copies the clone back over the style. The preview choice is held
 * outside the dialog and decides only whether edits trigger a repaint.
 */
#include "views/gantt/dialogs/GanttChartFormatDlg.h"

#include "views/gantt/GanttChartRenderInfo.h"
#include "views/gantt/GanttStyleCommands.h"
#include "widgets/BrushPatternComboBox.h"
#include "widgets/ColorComboBox.h"
#include "widgets/PatternComboBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Hands out a reference to a function-local static, so the choice is shared by every instance of
// the dialog and lasts until the process ends. It starts as on, and onPreviewChecked writes
// through the reference.
bool &previewSetting() {
    static bool preview = true;
    return preview;
}

// An invalid colour means that nothing has been picked, and it passes through unchanged so that
// later comparisons and isValid() checks still see it that way. A valid colour takes the slider's
// value: opaque red with alpha 128 becomes half-transparent red.
QColor chartWithAlpha(QColor color, int alpha) {
    if (color.isValid())
        color.setAlpha(alpha);
    return color;
}

// A horizontal 0-255 slider and spin box that follow each other.
void makeAlphaPair(QWidget *parent, const QString &slider, const QString &box, QSlider *&outSlider, QSpinBox *&outBox) {
    outSlider = new QSlider(Qt::Horizontal, parent);
    outSlider->setObjectName(slider);
    outSlider->setRange(0, 255);
    outBox = new QSpinBox(parent);
    outBox->setObjectName(box);
    outBox->setRange(0, 255);
    // The two connections form a loop that ends by itself, because setValue emits valueChanged
    // only when the value really changes. Moving the slider to 128 sets the box to 128, which
    // calls the slider with 128 again, and there it stops. Both ranges must stay equal, or one
    // side would clamp the value and push it back to the other.
    QObject::connect(outSlider, &QSlider::valueChanged, outBox, &QSpinBox::setValue);
    QObject::connect(outBox, &QSpinBox::valueChanged, outSlider, &QSlider::setValue);
}

QLabel *chartLabel(QWidget *parent, const QString &name, const QString &text) {
    auto *result = new QLabel(text, parent);
    result->setObjectName(name);
    return result;
}

QFrame *separator(QWidget *parent, const QString &name) {
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
}  // namespace

// The style must not be null, since it is cloned in the initialiser list, and it must outlive the
// dialog, which keeps the bare pointer and edits through it. The scene may be null for repainting,
// as redraw() checks it.
CGanttChartFormatDlg::CGanttChartFormatDlg(CGanttChartRenderInfo *style, QWidget *parent, int page, QGraphicsScene *scene)
    : CKvtModalDialog(parent),
      m_style(style),
      m_backup(static_cast<CGanttChartRenderInfo *>(style->clone())),
      m_scene(scene) {
    buildForm();
    // Loading comes before connecting, so the first fill cannot reach the change slots. The slider
    // and spin box pairs are already linked at this point, because buildForm connects them.
    loadControls();
    connectControls();
    adjustSize();
    setFixedSize(minimumSizeHint().expandedTo(sizeHint()));
    // The page argument counts from 1, so 3 opens the tab with index 2, the timescale. Any value
    // outside 1 to 4 leaves the first tab selected, as buildForm set it.
    if (page >= 1 && page <= 4)
        m_tabs->setCurrentIndex(page - 1);
}

CGanttChartFormatDlg::~CGanttChartFormatDlg() = default;

bool CGanttChartFormatDlg::previewFlag() { return previewSetting(); }

// QDialog's accept() and reject() both end here, so this one place covers the Cancel button and
// the Escape key. Accepting needs no extra work because the style already holds the edits. On
// rejection the style is restored before the base class finishes the dialog, so code that runs
// after closing reads the old values.
void CGanttChartFormatDlg::done(int result) {
    if (result == QDialog::Rejected)
        m_style->copyFrom(m_backup.get());
    CKvtModalDialog::done(result);
}

// --- form -------------------------------------------------------------------------------------

QWidget *CGanttChartFormatDlg::buildBrushPage(BrushPage &page, const QString &prefix, const QString &showText,
                                              const QString &layoutName) {
    // The page is created without a parent; QTabWidget takes ownership when buildForm adds it as a
    // tab.
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("tb") + prefix);
    auto *grid = new QGridLayout(widget);
    grid->setObjectName(layoutName);
    int row = 0;
    // An empty showText means the page has no visibility switch, and page.show is then not
    // assigned here. That is the timescale case, and loadBrushPage tests the pointer for it. The
    // running row counter closes the gap: the pattern lands in row 1 with a switch and in row 0
    // without one.
    if (!showText.isEmpty()) {
        page.show = new QCheckBox(showText, widget);
        page.show->setObjectName(QStringLiteral("chxDisplay") + prefix);
        grid->addWidget(page.show, row++, 0, 1, 3);
    }
    page.patternLabel = chartLabel(widget, QStringLiteral("lb%1BrushPattern").arg(prefix), tr("Pattern:"));
    page.pattern = new CBrushPatternComboBox(widget);
    page.pattern->setObjectName(QStringLiteral("cb%1Pattern").arg(prefix));
    grid->addWidget(page.patternLabel, row, 0);
    grid->addWidget(page.pattern, row++, 1, 1, 2);
    page.gradient = new QCheckBox(tr("Use color gradient"), widget);
    page.gradient->setObjectName(QStringLiteral("chx%1UseColorGradient").arg(prefix));
    grid->addWidget(page.gradient, row++, 0, 1, 3);
    page.startLabel = chartLabel(widget, QStringLiteral("lb%1BrushStartColor").arg(prefix), tr("Start color:"));
    page.startColor = new CColorComboBox(widget);
    page.startColor->setObjectName(QStringLiteral("cb%1BrushStartColor").arg(prefix));
    page.startAlphaLabel = chartLabel(widget, QStringLiteral("lb%1BrushStartColorAlpha").arg(prefix), tr("Alpha:"));
    makeAlphaPair(widget, QStringLiteral("sl%1BrushColorAlpha").arg(prefix), QStringLiteral("sb%1BrushColorAlpha").arg(prefix),
                  page.startAlpha, page.startAlphaBox);
    grid->addWidget(page.startLabel, row, 0);
    grid->addWidget(page.startColor, row, 1);
    grid->addWidget(page.startAlphaLabel, row, 2);
    grid->addWidget(page.startAlpha, row, 3);
    grid->addWidget(page.startAlphaBox, row++, 4);
    page.endLabel = chartLabel(widget, QStringLiteral("lb%1BrushEndColor").arg(prefix), tr("End color:"));
    page.endColor = new CColorComboBox(widget);
    page.endColor->setObjectName(QStringLiteral("cb%1BrushEndColor").arg(prefix));
    page.endAlphaLabel = chartLabel(widget, QStringLiteral("lb%1BrushEndColorAlpha").arg(prefix), tr("Alpha:"));
    makeAlphaPair(widget, QStringLiteral("sl%1BrushEndColorAlpha").arg(prefix),
                  QStringLiteral("sb%1BrushEndColorAlpha").arg(prefix), page.endAlpha, page.endAlphaBox);
    grid->addWidget(page.endLabel, row, 0);
    grid->addWidget(page.endColor, row, 1);
    grid->addWidget(page.endAlphaLabel, row, 2);
    grid->addWidget(page.endAlpha, row, 3);
    grid->addWidget(page.endAlphaBox, row++, 4);
    return widget;
}

QWidget *CGanttChartFormatDlg::buildGridPage() {
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("tbGL"));
    auto *grid = new QGridLayout(widget);
    grid->setObjectName(QStringLiteral("gridLayout_9"));
    // The colour and pattern parameters are references to member pointers, so each call creates a
    // group box and also fills in the two members that loadControls and the slots use later. The
    // prefix only shapes the object names of the controls.
    auto penGroup = [&](const QString &name, const QString &title, const QString &layoutName, const QString &prefix,
                        CColorComboBox *&color, CPenPatternComboBox *&pattern) {
        auto *group = new QGroupBox(title, widget);
        group->setObjectName(name);
        auto *inner = new QGridLayout(group);
        inner->setObjectName(layoutName);
        color = new CColorComboBox(group);
        color->setObjectName(QStringLiteral("cb%1Color").arg(prefix));
        pattern = new CPenPatternComboBox(group);
        pattern->setObjectName(QStringLiteral("cb%1PenPattern").arg(prefix));
        inner->addWidget(chartLabel(group, QStringLiteral("lb%1Color").arg(prefix), tr("Color:")), 0, 0);
        inner->addWidget(color, 0, 1);
        inner->addWidget(chartLabel(group, QStringLiteral("lb%1PenPattern").arg(prefix), tr("Pattern:")), 1, 0);
        inner->addWidget(pattern, 1, 1);
        return group;
    };
    grid->addWidget(penGroup(QStringLiteral("gbGrid"), tr("Grid"), QStringLiteral("gridLayout_4"), QStringLiteral("Grid"),
                             m_gridColor, m_gridPattern),
                    0, 0, 1, 2);
    grid->addWidget(penGroup(QStringLiteral("gbLinks"), tr("Links"), QStringLiteral("gridLayout_5"),
                             QStringLiteral("Links"), m_linksColor, m_linksPattern),
                    1, 0, 1, 2);
    grid->addWidget(separator(widget, QStringLiteral("line")), 2, 0, 1, 2);
    m_vertLines = new QCheckBox(tr("Show vertical lines"), widget);
    m_vertLines->setObjectName(QStringLiteral("chxShowVertLines"));
    m_horzLines = new QCheckBox(tr("Show horizontal lines"), widget);
    m_horzLines->setObjectName(QStringLiteral("chxShowHorzLines"));
    grid->addWidget(m_vertLines, 3, 0);
    grid->addWidget(m_horzLines, 3, 1);
    return widget;
}

void CGanttChartFormatDlg::buildForm() {
    setObjectName(QStringLiteral("dlgGanttOptions"));
    setWindowTitle(tr("Gantt Chart Options"));
    resize(390, 226);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("twMainTabWidget"));
    m_tabs->addTab(buildBrushPage(m_pages[WorkingTime], QStringLiteral("WT"), tr("Show working time"),
                                  QStringLiteral("gridLayout_6")),
                   tr("Working time"));
    m_tabs->addTab(buildBrushPage(m_pages[NonWorkingTime], QStringLiteral("NWT"), tr("Show non-working time"),
                                  QStringLiteral("gridLayout_7")),
                   tr("Non-working time"));
    QWidget *timeScale = buildBrushPage(m_pages[TimeScale], QStringLiteral("TS"), QString(), QStringLiteral("gridLayout_8"));
    // The cast relies on buildBrushPage having installed a QGridLayout. The timescale extras are
    // appended below whatever rows that method made: without a switch it fills rows 0 to 3, so
    // rowCount() gives 4, the separators go to rows 4 and 6, the check boxes to row 5 and the text
    // colour to row 7.
    auto *tsGrid = static_cast<QGridLayout *>(timeScale->layout());
    const int row = tsGrid->rowCount();
    tsGrid->addWidget(separator(timeScale, QStringLiteral("ln3")), row, 0, 1, 5);
    m_scaleSeparator = new QCheckBox(tr("Scale separator"), timeScale);
    m_scaleSeparator->setObjectName(QStringLiteral("chxTSScaleSeparator"));
    m_tickLines = new QCheckBox(tr("Tick lines"), timeScale);
    m_tickLines->setObjectName(QStringLiteral("chxTSTickLines"));
    tsGrid->addWidget(m_scaleSeparator, row + 1, 0, 1, 2);
    tsGrid->addWidget(m_tickLines, row + 1, 2, 1, 3);
    tsGrid->addWidget(separator(timeScale, QStringLiteral("ln3_2")), row + 2, 0, 1, 5);
    m_textColor = new CColorComboBox(timeScale);
    m_textColor->setObjectName(QStringLiteral("cbTSTextColor"));
    tsGrid->addWidget(chartLabel(timeScale, QStringLiteral("lbTSTextColor"), tr("Text color:")), row + 3, 0);
    tsGrid->addWidget(m_textColor, row + 3, 1);
    m_tabs->addTab(timeScale, tr("Timescale"));
    // The doubled ampersand shows as a single one; a lone ampersand would be taken as a keyboard
    // shortcut marker.
    m_tabs->addTab(buildGridPage(), tr("Grid && Links"));
    m_tabs->setCurrentIndex(0);
    layout->addWidget(m_tabs);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    m_preview = new QCheckBox(tr("Preview"), this);
    m_preview->setObjectName(QStringLiteral("chxPreview"));
    bottom->addWidget(m_preview);
    bottom->addStretch();
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults,
                                     Qt::Horizontal, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    bottom->addWidget(m_buttons);
    layout->addLayout(bottom);
}

// Must run once, after buildForm has created the controls. The check boxes use clicked, which
// fires for user actions but not for setChecked(). valueChanged and currentIndexChanged also fire
// when code changes a control, which is why the loading code blocks signals. The SIGNAL and SLOT
// strings are matched at run time, so renaming a slot without changing its string still compiles
// but leaves the control dead.
void CGanttChartFormatDlg::connectControls() {
    connect(m_pages[WorkingTime].gradient, SIGNAL(clicked(bool)), this, SLOT(onUseColorGradientWT(bool)));
    connect(m_pages[NonWorkingTime].gradient, SIGNAL(clicked(bool)), this, SLOT(onUseColorGradientNWT(bool)));
    connect(m_pages[TimeScale].gradient, SIGNAL(clicked(bool)), this, SLOT(onUseColorGradientTS(bool)));
    connect(m_pages[WorkingTime].show, SIGNAL(clicked(bool)), this, SLOT(onDisplayWT(bool)));
    connect(m_pages[NonWorkingTime].show, SIGNAL(clicked(bool)), this, SLOT(onDisplayNWT(bool)));
    connect(m_vertLines, SIGNAL(clicked(bool)), this, SLOT(onShowVertLines(bool)));
    connect(m_horzLines, SIGNAL(clicked(bool)), this, SLOT(onShowHorzLines(bool)));
    connect(m_scaleSeparator, SIGNAL(clicked(bool)), this, SLOT(onShowScaleSep(bool)));
    connect(m_tickLines, SIGNAL(clicked(bool)), this, SLOT(onShowTickLines(bool)));
    connect(m_preview, SIGNAL(clicked(bool)), this, SLOT(onPreviewChecked(bool)));
    // These three arrays are indexed in step with m_pages, so their entries must stay in the order
    // working time, non-working time, timescale. A swapped entry would make one tab edit another
    // tab's brush.
    const char *startSlots[] = {SLOT(onStartWTColorChanged()), SLOT(onStartNWTColorChanged()), SLOT(onStartTSColorChanged())};
    const char *endSlots[] = {SLOT(onEndWTColorChanged()), SLOT(onEndNWTColorChanged()), SLOT(onEndTSColorChanged())};
    const char *patternSlots[] = {SLOT(onWTPatternChanged()), SLOT(onNWTPatternChanged()), SLOT(onTSPatternChanged())};
    for (int index = 0; index < 3; ++index) {
        BrushPage &page = m_pages[index];
        connect(page.startColor, SIGNAL(activated(QColor)), this, startSlots[index]);
        // Only the slider is connected, not the spin box. A number typed into the box reaches the
        // slot through the slider, so one edit is not handled twice.
        connect(page.startAlpha, SIGNAL(valueChanged(int)), this, startSlots[index]);
        connect(page.endColor, SIGNAL(activated(QColor)), this, endSlots[index]);
        connect(page.endAlpha, SIGNAL(valueChanged(int)), this, endSlots[index]);
        connect(page.pattern, SIGNAL(currentIndexChanged(int)), this, patternSlots[index]);
    }
    connect(m_gridColor, SIGNAL(activated(QColor)), this, SLOT(onGridColorChanged()));
    connect(m_textColor, SIGNAL(activated(QColor)), this, SLOT(onTSTextColorChanged()));
    connect(m_linksColor, SIGNAL(activated(QColor)), this, SLOT(onLinksColorChanged()));
    connect(m_gridPattern, SIGNAL(currentIndexChanged(int)), this, SLOT(onGridPatternChanged()));
    connect(m_linksPattern, SIGNAL(currentIndexChanged(int)), this, SLOT(onLinksPatternChanged()));
    // The clicked signal arrives for all buttons and serves only the reset role here; OK and
    // Cancel act through accepted and rejected below.
    connect(m_buttons, &QDialogButtonBox::clicked, this, &CGanttChartFormatDlg::onDialogBoxClicked);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// --- loading ----------------------------------------------------------------------------------

CBaseBrushRenderInfo *CGanttChartFormatDlg::brushOf(int index) const {
    switch (index) {
    case WorkingTime:
        return m_style;
    case NonWorkingTime:
        return m_style->nonWorkingTime();
    default:
        return m_style->timeScale();
    }
}

// The timescale has no visibility switch, so it counts as shown at all times and its controls are
// not greyed out by updateEnableStates.
bool CGanttChartFormatDlg::shownFlag(int index) const {
    switch (index) {
    case WorkingTime:
        return m_style->showWorkingTime();
    case NonWorkingTime:
        return m_style->showNonWorkingTime();
    default:
        return true;
    }
}

void CGanttChartFormatDlg::loadBrushPage(BrushPage &page, CBaseBrushRenderInfo *brush, bool shown) {
    // The blockers last until the method returns. They matter when Restore Defaults reloads
    // connected controls: without them a change slot could run while the page holds a mix of old
    // and new values, and write that mix into the style. They also cut the link between slider and
    // spin box, so both must be set separately below.
    const QSignalBlocker blockers[] = {QSignalBlocker(page.gradient), QSignalBlocker(page.startColor),
                                       QSignalBlocker(page.startAlpha), QSignalBlocker(page.startAlphaBox),
                                       QSignalBlocker(page.endColor), QSignalBlocker(page.endAlpha),
                                       QSignalBlocker(page.endAlphaBox), QSignalBlocker(page.pattern)};
    if (page.show) {
        const QSignalBlocker block(page.show);
        page.show->setChecked(shown);
    }
    page.gradient->setChecked(brush->isGradient());
    page.startColor->setCurrentColor(brush->color());
    page.endColor->setCurrentColor(brush->secondColor());
    // An invalid colour carries no useful alpha, so the slider starts at 255 and a colour picked
    // later begins fully opaque.
    const int startAlpha = brush->color().isValid() ? brush->color().alpha() : 255;
    const int endAlpha = brush->secondColor().isValid() ? brush->secondColor().alpha() : 255;
    page.startAlpha->setValue(startAlpha);
    page.startAlphaBox->setValue(startAlpha);
    page.endAlpha->setValue(endAlpha);
    page.endAlphaBox->setValue(endAlpha);
    // For a gradient brush the pattern box gets the fixed value 1 instead of the brush's style.
    // The box is disabled while the gradient is on, but useGradient reads it when the gradient is
    // switched off.
    page.pattern->setCurrentPatternStyle(brush->isGradient() ? 1 : brush->style());
}

// Refreshes all controls from the style, both at opening and after Restore Defaults. The preview
// box is filled from the shared setting instead, so restoring defaults does not change it.
void CGanttChartFormatDlg::loadControls() {
    for (int index = 0; index < 3; ++index)
        loadBrushPage(m_pages[index], brushOf(index), shownFlag(index));
    CGanttChartTimeScaleRenderInfo *timeScale = m_style->timeScale();
    const QSignalBlocker blockers[] = {QSignalBlocker(m_scaleSeparator), QSignalBlocker(m_tickLines),
                                       QSignalBlocker(m_textColor),      QSignalBlocker(m_gridColor),
                                       QSignalBlocker(m_gridPattern),    QSignalBlocker(m_linksColor),
                                       QSignalBlocker(m_linksPattern),   QSignalBlocker(m_vertLines),
                                       QSignalBlocker(m_horzLines),      QSignalBlocker(m_preview)};
    m_scaleSeparator->setChecked(timeScale->showScaleSeparator());
    m_tickLines->setChecked(timeScale->showTickLines());
    m_textColor->setCurrentColor(timeScale->textColor());
    m_gridColor->setCurrentColor(m_style->penColor());
    m_gridPattern->setCurrentPatternStyle(m_style->penStyle());
    m_vertLines->setChecked(m_style->showVerticalLines());
    m_horzLines->setChecked(m_style->showHorizontalLines());
    m_linksColor->setCurrentColor(m_style->linkPen().color());
    m_linksPattern->setCurrentPatternStyle(int(m_style->linkPen().style()));
    m_preview->setChecked(previewSetting());
    // Enabling comes last because updateEnableStates looks at the colours now held by the controls
    // to decide whether to open a colour list.
    for (int index = 0; index < 3; ++index)
        updateEnableStates(index);
}

// Brings one page in line with its brush. A hidden area disables everything except its own
// visibility switch, which stays usable so that the area can be turned on again. For a shown area
// the pattern and the end colour exclude each other: a gradient enables the end colour controls,
// and a plain brush enables the pattern.
void CGanttChartFormatDlg::updateEnableStates(int index) {
    BrushPage &page = m_pages[index];
    CBaseBrushRenderInfo *brush = brushOf(index);
    const bool shown = shownFlag(index);
    for (QWidget *widget : std::initializer_list<QWidget *>{page.gradient, page.startLabel, page.startColor,
                                                            page.startAlphaLabel, page.startAlpha, page.startAlphaBox})
        widget->setEnabled(shown);
    const std::initializer_list<QWidget *> endControls{page.endLabel, page.endColor, page.endAlphaLabel, page.endAlpha,
                                                       page.endAlphaBox};
    if (!shown) {
        page.patternLabel->setEnabled(false);
        page.pattern->setEnabled(false);
        for (QWidget *widget : endControls)
            widget->setEnabled(false);
        return;
    }
    const bool gradient = brush->isGradient();
    {
        const QSignalBlocker block(page.gradient);
        page.gradient->setChecked(gradient);
    }
    page.patternLabel->setEnabled(!gradient);
    page.pattern->setEnabled(!gradient);
    for (QWidget *widget : endControls)
        widget->setEnabled(gradient);
    // The box is synchronised only for a plain brush. While a gradient is on it keeps its earlier
    // entry, so ticking and then unticking the gradient brings back the pattern chosen before.
    if (!gradient) {
        const QSignalBlocker block(page.pattern);
        page.pattern->setCurrentPatternStyle(brush->style());
    }
    // A control that needs a colour but has none opens its list at once, for example the end
    // colour when a gradient is first turned on. The start colour goes first, and the else keeps a
    // page from opening two lists in one call.
    if (page.startColor->isEnabled() && !page.startColor->currentColor().isValid())
        page.startColor->showPopup();
    else if (page.endColor->isEnabled() && !page.endColor->currentColor().isValid())
        page.endColor->showPopup();
}

// --- changes ----------------------------------------------------------------------------------

void CGanttChartFormatDlg::redraw() {
    if (m_preview->isChecked() && m_scene)
        m_scene->update(QRectF());
}

// Does not look at the preview box itself, so a caller that wants the links left alone while
// preview is off must check first, as the two link slots do.
void CGanttChartFormatDlg::rebuildLinks() { refreshGanttLinkItems(m_scene); }

QColor CGanttChartFormatDlg::startColorOf(const BrushPage &page) {
    return chartWithAlpha(page.startColor->currentColor(), page.startAlpha->value());
}

QColor CGanttChartFormatDlg::endColorOf(const BrushPage &page) {
    return chartWithAlpha(page.endColor->currentColor(), page.endAlpha->value());
}

void CGanttChartFormatDlg::onDisplayWT(bool checked) {
    if (checked == m_style->showWorkingTime())
        return;
    m_style->setShowWorkingTime(checked);
    updateEnableStates(WorkingTime);
    redraw();
}

void CGanttChartFormatDlg::onDisplayNWT(bool checked) {
    if (checked == m_style->showNonWorkingTime())
        return;
    m_style->setShowNonWorkingTime(checked);
    updateEnableStates(NonWorkingTime);
    redraw();
}

void CGanttChartFormatDlg::onShowVertLines(bool checked) {
    if (checked == m_style->showVerticalLines())
        return;
    m_style->setShowVerticalLines(checked);
    redraw();
}

void CGanttChartFormatDlg::onShowHorzLines(bool checked) {
    if (checked == m_style->showHorizontalLines())
        return;
    m_style->setShowHorizontalLines(checked);
    redraw();
}

void CGanttChartFormatDlg::onShowScaleSep(bool checked) {
    if (checked == m_style->timeScale()->showScaleSeparator())
        return;
    m_style->timeScale()->setShowScaleSeparator(checked);
    redraw();
}

void CGanttChartFormatDlg::onShowTickLines(bool checked) {
    if (checked == m_style->timeScale()->showTickLines())
        return;
    m_style->timeScale()->setShowTickLines(checked);
    redraw();
}

// Switches a brush between gradient and plain, using what the page shows at that moment. Turning
// the gradient on takes both colours with their alphas; turning it off keeps the start colour and
// adds the entry of the pattern box. The brush must be written before updateEnableStates, which
// reads isGradient() back from it.
void CGanttChartFormatDlg::useGradient(int index, bool checked) {
    CBaseBrushRenderInfo *brush = brushOf(index);
    if (checked == brush->isGradient())
        return;
    const BrushPage &page = m_pages[index];
    if (checked)
        brush->setGradientColors(startColorOf(page), endColorOf(page));
    else
        brush->setColorAndStyle(startColorOf(page), page.pattern->currentPatternStyle());
    updateEnableStates(index);
    redraw();
}

void CGanttChartFormatDlg::onUseColorGradientWT(bool checked) { useGradient(WorkingTime, checked); }
void CGanttChartFormatDlg::onUseColorGradientNWT(bool checked) { useGradient(NonWorkingTime, checked); }
void CGanttChartFormatDlg::onUseColorGradientTS(bool checked) { useGradient(TimeScale, checked); }

// Serves both the colour box and the alpha slider, so it always rebuilds the full colour from the
// two. If the brush is opaque blue and the slider moves to 128, the result differs in alpha alone
// and is still written. The brush keeps its kind: a gradient is set again with its current end
// colour, a plain brush with its current pattern.
void CGanttChartFormatDlg::startColorChanged(int index) {
    CBaseBrushRenderInfo *brush = brushOf(index);
    const BrushPage &page = m_pages[index];
    const QColor color = startColorOf(page);
    if (color == brush->color())
        return;
    if (brush->isGradient())
        brush->setGradientColors(color, endColorOf(page));
    else
        brush->setColorAndStyle(color, page.pattern->currentPatternStyle());
    redraw();
}

void CGanttChartFormatDlg::onStartWTColorChanged() { startColorChanged(WorkingTime); }
void CGanttChartFormatDlg::onStartNWTColorChanged() { startColorChanged(NonWorkingTime); }
void CGanttChartFormatDlg::onStartTSColorChanged() { startColorChanged(TimeScale); }

void CGanttChartFormatDlg::endColorChanged(int index) {
    CBaseBrushRenderInfo *brush = brushOf(index);
    // A plain brush ignores the end colour. Going on would call setGradientColors and turn the
    // brush into a gradient without the user ticking the box.
    if (!brush->isGradient())
        return;
    const BrushPage &page = m_pages[index];
    const QColor color = endColorOf(page);
    if (color == brush->secondColor())
        return;
    brush->setGradientColors(startColorOf(page), color);
    redraw();
}

void CGanttChartFormatDlg::onEndWTColorChanged() { endColorChanged(WorkingTime); }
void CGanttChartFormatDlg::onEndNWTColorChanged() { endColorChanged(NonWorkingTime); }
void CGanttChartFormatDlg::onEndTSColorChanged() { endColorChanged(TimeScale); }

void CGanttChartFormatDlg::patternChanged(int index) {
    CBaseBrushRenderInfo *brush = brushOf(index);
    const BrushPage &page = m_pages[index];
    const int style = page.pattern->currentPatternStyle();
    // The gradient test comes first for a reason: setColorAndStyle is also the call useGradient
    // makes to leave a gradient, so a pattern change must not reach it while one is active.
    if (brush->isGradient() || style == brush->style())
        return;
    brush->setColorAndStyle(startColorOf(page), style);
    redraw();
}

void CGanttChartFormatDlg::onWTPatternChanged() { patternChanged(WorkingTime); }
void CGanttChartFormatDlg::onNWTPatternChanged() { patternChanged(NonWorkingTime); }
void CGanttChartFormatDlg::onTSPatternChanged() { patternChanged(TimeScale); }

void CGanttChartFormatDlg::onTSTextColorChanged() {
    const QColor color = m_textColor->currentColor();
    if (color == m_style->timeScale()->textColor())
        return;
    m_style->timeScale()->setTextColor(color);
    redraw();
}

// The grid lines use the style's own pen colour and pen style, while the links have a separate
// QPen. Neither has an alpha slider, so the colour is taken from the box as it is.
void CGanttChartFormatDlg::onGridColorChanged() {
    const QColor color = m_gridColor->currentColor();
    if (color == m_style->penColor())
        return;
    m_style->setPenColor(color);
    redraw();
}

void CGanttChartFormatDlg::onGridPatternChanged() {
    const int style = m_gridPattern->currentPatternStyle();
    if (style == m_style->penStyle())
        return;
    m_style->setPenStyle(style);
    redraw();
}

void CGanttChartFormatDlg::onLinksColorChanged() {
    // Works on a copy of the pen and stores it back whole, so that changing the colour keeps the
    // line style, width and other pen settings.
    QPen pen = m_style->linkPen();
    if (m_linksColor->currentColor() == pen.color())
        return;
    pen.setColor(m_linksColor->currentColor());
    m_style->setLinkPen(pen);
    // Link items are refreshed as well as repainted, and in that order, so that the repaint
    // follows the refresh. With preview off both are put off until onPreviewChecked turns it on.
    if (m_preview->isChecked()) {
        rebuildLinks();
        redraw();
    }
}

void CGanttChartFormatDlg::onLinksPatternChanged() {
    QPen pen = m_style->linkPen();
    const int style = m_linksPattern->currentPatternStyle();
    if (style == int(pen.style()))
        return;
    // The pattern box uses the numbers of Qt::PenStyle, which loadControls also relies on when it
    // passes the pen's style to the box as an int.
    pen.setStyle(Qt::PenStyle(style));
    m_style->setLinkPen(pen);
    if (m_preview->isChecked()) {
        rebuildLinks();
        redraw();
    }
}

// Turning preview on catches up with edits made while it was off: they are already in the style,
// so refreshing the links and repainting is enough. Turning it off only stores the choice and
// takes nothing back. redraw() can test the check box here because clicked is emitted after the
// box has changed.
void CGanttChartFormatDlg::onPreviewChecked(bool checked) {
    if (checked == previewSetting())
        return;
    previewSetting() = checked;
    if (checked) {
        rebuildLinks();
        redraw();
    }
}

void CGanttChartFormatDlg::onDialogBoxClicked(QAbstractButton *button) {
    // RestoreDefaults is the button with the reset role; OK and Cancel have other roles and leave
    // here.
    if (!button || m_buttons->buttonRole(button) != QDialogButtonBox::ResetRole)
        return;
    // The defaults go into the live style, but the backup is not touched, so Cancel still returns
    // to the state at opening. The controls are reloaded afterwards because they would otherwise
    // show the old values, and the next edit would combine those with the new ones.
    m_style->setDefaults();
    rebuildLinks();
    loadControls();
    redraw();
}
