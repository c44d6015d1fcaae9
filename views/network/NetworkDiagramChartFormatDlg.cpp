/*
 * Edits a network chart style in place: the background brush, and the brush and pen of the link
 * lines. A control's signal reaches a slot, which passes its section to a shared method; that
 * writes the new value into the style, redraws the scene when preview is on and looks again at
 * whether OK may be pressed. Cancel copies back a clone taken at construction. While the controls
 * are loaded from the style, m_loading keeps the signals this fires from writing back into it.
 */
#include "views/network/NetworkDiagramChartFormatDlg.h"

#include "views/framework/BaseRenderInfo.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkTaskScene.h"
#include "widgets/BrushPatternComboBox.h"
#include "widgets/ColorComboBox.h"
#include "widgets/PatternComboBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// One value for all dialogs of the running program, so the next dialog opens with the last choice.
// It is returned by reference because the setter and onPreviewChecked assign through it.
bool &networkPreviewSetting() {
    static bool preview = true;
    return preview;
}

QColor networkWithAlpha(QColor color, int alpha) {
    // An invalid colour passes through untouched, so no alpha is put on a colour that has not been
    // chosen yet.
    if (color.isValid())
        color.setAlpha(alpha);
    return color;
}

QLabel *networkLabel(QWidget *parent, const QString &name, const QString &text, QWidget *buddy = nullptr) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

void networkAlphaPair(QWidget *parent, const QString &slider, const QString &box, QSlider *&outSlider,
                      QSpinBox *&outBox) {
    outSlider = new QSlider(Qt::Horizontal, parent);
    outSlider->setObjectName(slider);
    outSlider->setRange(0, 255);
    outSlider->setTickPosition(QSlider::NoTicks);
    outBox = new QSpinBox(parent);
    outBox->setObjectName(box);
    outBox->setRange(0, 255);
    outBox->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    outBox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Each control sets the other. The circle ends by itself because setValue emits nothing for an
    // unchanged value: slider to 128 sets the box to 128, which sets the slider to 128 again and
    // stops. The ranges must stay equal, or one side would clamp the value and send it back
    // changed. Only the slider is connected to the style slots, so a number typed in the box
    // reaches the style through it.
    QObject::connect(outSlider, &QSlider::valueChanged, outBox, &QSpinBox::setValue);
    QObject::connect(outBox, &QSpinBox::valueChanged, outSlider, &QSlider::setValue);
}
}  // namespace

// The style must not be null, since it is cloned at once; the scene may be null, and then there is
// no preview. The clone has to be taken before any control can write to the style, as it is what
// Cancel restores.
CNetworkDiagramChartFormatDlg::CNetworkDiagramChartFormatDlg(CNetworkDiagramChartRenderInfo *style, QWidget *parent,
                                                             CNetWorkTaskSceneEx *scene)
    : CKvtModalDialog(parent),
      m_style(style),
      m_backup(static_cast<CNetworkDiagramChartRenderInfo *>(style->clone())),
      m_scene(scene) {
    buildForm();
    // Hidden before the size is computed, so that the fixed size leaves no gap for it.
    // updateOkButton asks for this hidden state too and then skips the section.
    m_sections[Child].group->hide();
    connectControls();
    adjustSize();
    setFixedSize(minimumSizeHint());
}

CNetworkDiagramChartFormatDlg::~CNetworkDiagramChartFormatDlg() = default;

bool CNetworkDiagramChartFormatDlg::previewEnabled() { return networkPreviewSetting(); }

void CNetworkDiagramChartFormatDlg::setPreviewEnabled(bool enabled) { networkPreviewSetting() = enabled; }

// --- form -------------------------------------------------------------------------------------

QGroupBox *CNetworkDiagramChartFormatDlg::buildSection(Section &s, const QString &name, const QString &title,
                                                        const QString &layoutName, const QString &prefix, bool links) {
    // Builds one section and stores its controls in s, by which the other methods find them. With
    // links true it adds the pen row; the prefix goes into the object names.
    auto *group = new QGroupBox(title, this);
    group->setObjectName(name);
    s.group = group;
    auto *grid = new QGridLayout(group);
    grid->setObjectName(layoutName);
    // The background's grid keeps an empty first row; the link sections span wider cells.
    const int top = links ? 0 : 1;
    const int wide = links ? 3 : 1;
    s.pattern = new CBrushPatternComboBox(group);
    s.pattern->setObjectName(QStringLiteral("cb%1Pattern").arg(prefix));
    s.patternLabel = networkLabel(group, QStringLiteral("lb%1BrushPattern").arg(prefix), tr("Pattern:"), s.pattern);
    s.gradient = new QCheckBox(tr("Use color gradient"), group);
    s.gradient->setObjectName(QStringLiteral("chx%1UseColorGradient").arg(prefix));
    s.gradient->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(s.patternLabel, top, 0);
    grid->addWidget(s.pattern, top, 1, 1, wide);
    grid->addWidget(s.gradient, top, links ? 5 : 3, 1, links ? 3 : 2);
    const QString start = prefix == QLatin1String("Bk") ? QStringLiteral("Bk") : prefix;
    s.startColor = new CColorComboBox(group);
    s.startColor->setObjectName(QStringLiteral("cb%1BrushStartColor").arg(start));
    s.startLabel = networkLabel(group, QStringLiteral("lb%1BrushStartColor").arg(start), tr("Start color:"), s.startColor);
    networkAlphaPair(group, QStringLiteral("sl%1BrushColorAlpha").arg(start), QStringLiteral("sb%1BrushColorAlpha").arg(start),
                     s.startAlpha, s.startAlphaBox);
    s.startAlphaLabel =
        networkLabel(group, QStringLiteral("lb%1BrushStartColorAlpha").arg(start), tr("Alpha:"), s.startAlpha);
    s.endColor = new CColorComboBox(group);
    s.endColor->setObjectName(QStringLiteral("cb%1BrushEndColor").arg(start));
    s.endLabel = networkLabel(group, QStringLiteral("lb%1BrushEndColor").arg(start), tr("End color:"), s.endColor);
    networkAlphaPair(group, QStringLiteral("sl%1BrushEndColorAlpha").arg(start),
                     QStringLiteral("sb%1BrushEndColorAlpha").arg(start), s.endAlpha, s.endAlphaBox);
    s.endAlphaLabel = networkLabel(group, QStringLiteral("lb%1BrushEndColorAlpha").arg(start), tr("Alpha:"), s.endAlpha);
    // A link section has eight columns: label 0, colour 1 to 3, alpha label 4, slider 5 and 6, box
    // 7. The background has five, one for each of these. The pen row further down uses the same
    // eight columns.
    const int alphaColumn = links ? 4 : 2;
    const int sliderColumn = links ? 5 : 3;
    const int boxColumn = links ? 7 : 4;
    for (int row = 0; row < 2; ++row) {
        const bool first = row == 0;
        grid->addWidget(first ? s.startLabel : s.endLabel, top + 1 + row, 0);
        grid->addWidget(first ? s.startColor : s.endColor, top + 1 + row, 1, 1, wide);
        grid->addWidget(first ? s.startAlphaLabel : s.endAlphaLabel, top + 1 + row, alphaColumn);
        grid->addWidget(first ? s.startAlpha : s.endAlpha, top + 1 + row, sliderColumn, 1, links ? 2 : 1);
        grid->addWidget(first ? s.startAlphaBox : s.endAlphaBox, top + 1 + row, boxColumn);
    }
    // The end colour belongs to gradients alone, so its controls start disabled; showFill turns
    // them on. The casts are needed because a braced list of different pointer types has no common
    // type to deduce.
    for (QWidget *end : {static_cast<QWidget *>(s.endLabel), static_cast<QWidget *>(s.endColor),
                         static_cast<QWidget *>(s.endAlphaLabel), static_cast<QWidget *>(s.endAlpha),
                         static_cast<QWidget *>(s.endAlphaBox)})
        end->setEnabled(false);
    // The background has no pen controls. loadControls touches them only where linkOf gives a link
    // style, and penPatternChanged and penColorChanged read them before testing the link, so those
    // two must not be called with Bkg.
    if (!links)
        return group;
    auto *line = new QFrame(group);
    line->setObjectName(prefix == QLatin1String("Childs") ? QStringLiteral("line") : QStringLiteral("line_2"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 3, 0, 1, 8);
    const bool child = prefix == QLatin1String("Childs");
    s.penColor = new CColorComboBox(group);
    s.penColor->setObjectName(child ? QStringLiteral("cbChildsLinksColor") : QStringLiteral("cbSuccLinksColor"));
    s.penPattern = new CPenPatternComboBox(group);
    s.penPattern->setObjectName(child ? QStringLiteral("cbChildsLinksPenPattern") : QStringLiteral("cbSuccLinksPenPattern"));
    grid->addWidget(networkLabel(group, child ? QStringLiteral("lbLinksColor") : QStringLiteral("lbSuccLinksColor"),
                                 tr("Pen color:"), s.penColor),
                    4, 0);
    grid->addWidget(s.penColor, 4, 1, 1, 3);
    grid->addWidget(networkLabel(group, child ? QStringLiteral("lbLinksPenPattern") : QStringLiteral("lbSuccLinksPenPattern"),
                                 tr("Pattern:"), s.penPattern),
                    4, 4);
    grid->addWidget(s.penPattern, 4, 5, 1, 3);
    return group;
}

void CNetworkDiagramChartFormatDlg::buildForm() {
    setObjectName(QStringLiteral("dlgNetworkDChartOptions"));
    setWindowTitle(tr("Network Diagram Options"));
    // Not the final size: the constructor fixes the dialog to its minimum size hint after the form
    // is built.
    resize(404, 466);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->addWidget(buildSection(m_sections[Bkg], QStringLiteral("gbBackground"), tr("Background"),
                                   QStringLiteral("gridLayout"), QStringLiteral("Bk"), false));
    layout->addWidget(buildSection(m_sections[Child], QStringLiteral("gbChilds"), tr("Chidlren link lines"),
                                   QStringLiteral("gridLayout_2"), QStringLiteral("Childs"), true));
    layout->addWidget(buildSection(m_sections[Succ], QStringLiteral("gbSuccessors"), tr("Successors link lines"),
                                   QStringLiteral("gridLayout_3"), QStringLiteral("Succ"), true));
    m_transparent = new QCheckBox(tr("Transparent background"), this);
    m_transparent->setObjectName(QStringLiteral("chxTranspanentBkg"));
    layout->addWidget(m_transparent);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_preview = new QCheckBox(tr("Preview"), this);
    m_preview->setObjectName(QStringLiteral("chxPreview"));
    row->addWidget(m_preview);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, Qt::Horizontal, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    row->addWidget(m_buttons);
    layout->addLayout(row);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The check boxes are connected through clicked, which setChecked does not emit, so loading them
// calls no slot. Slider valueChanged and currentIndexChanged do fire on changes made by the
// program; there m_loading or a signal blocker has to hold the slots back.
void CNetworkDiagramChartFormatDlg::connectControls() {
    const Section &bk = m_sections[Bkg];
    const Section &child = m_sections[Child];
    const Section &succ = m_sections[Succ];
    connect(bk.gradient, &QCheckBox::clicked, this, &CNetworkDiagramChartFormatDlg::onUseColorGradientBkg);
    connect(child.gradient, &QCheckBox::clicked, this, &CNetworkDiagramChartFormatDlg::onUseColorGradientChild);
    connect(succ.gradient, &QCheckBox::clicked, this, &CNetworkDiagramChartFormatDlg::onUseColorGradientSucc);
    connect(bk.startColor, qOverload<const QColor &>(&CColorComboBox::activated), this,
            &CNetworkDiagramChartFormatDlg::onStartBkgColorChanged);
    connect(bk.startAlpha, &QSlider::valueChanged, this, &CNetworkDiagramChartFormatDlg::onStartBkgColorChanged);
    connect(succ.startColor, qOverload<const QColor &>(&CColorComboBox::activated), this,
            &CNetworkDiagramChartFormatDlg::onStartSuccColorChanged);
    connect(succ.startAlpha, &QSlider::valueChanged, this, &CNetworkDiagramChartFormatDlg::onStartSuccColorChanged);
    connect(bk.endColor, qOverload<const QColor &>(&CColorComboBox::activated), this,
            &CNetworkDiagramChartFormatDlg::onEndBkgColorChanged);
    connect(bk.endAlpha, &QSlider::valueChanged, this, &CNetworkDiagramChartFormatDlg::onEndBkgColorChanged);
    connect(succ.endColor, qOverload<const QColor &>(&CColorComboBox::activated), this,
            &CNetworkDiagramChartFormatDlg::onEndSuccColorChanged);
    connect(succ.endAlpha, &QSlider::valueChanged, this, &CNetworkDiagramChartFormatDlg::onEndSuccColorChanged);
    connect(bk.pattern, &QComboBox::currentIndexChanged, this, &CNetworkDiagramChartFormatDlg::onBkgPatternChanged);
    connect(child.pattern, &QComboBox::currentIndexChanged, this, &CNetworkDiagramChartFormatDlg::onChildPatternChanged);
    connect(child.penPattern, &QComboBox::currentIndexChanged, this,
            &CNetworkDiagramChartFormatDlg::onChildPenPatternChanged);
    connect(succ.pattern, &QComboBox::currentIndexChanged, this, &CNetworkDiagramChartFormatDlg::onSuccPatternChanged);
    connect(succ.penPattern, &QComboBox::currentIndexChanged, this,
            &CNetworkDiagramChartFormatDlg::onSuccPenPatternChanged);
    connect(succ.penColor, qOverload<const QColor &>(&CColorComboBox::activated), this,
            &CNetworkDiagramChartFormatDlg::onSuccPenColorChanged);
    connect(m_buttons, &QDialogButtonBox::clicked, this, &CNetworkDiagramChartFormatDlg::onDialogBoxClicked);
    connect(m_preview, &QCheckBox::clicked, this, &CNetworkDiagramChartFormatDlg::onPreviewChecked);
    connect(m_transparent, &QCheckBox::clicked, this, &CNetworkDiagramChartFormatDlg::onTransparentBkgChecked);
}

QPushButton *CNetworkDiagramChartFormatDlg::okButton() const { return m_buttons->button(QDialogButtonBox::Ok); }

// --- values -----------------------------------------------------------------------------------

CBaseBrushRenderInfo *CNetworkDiagramChartFormatDlg::brushOf(SectionId id) const {
    // The chart style is itself the background's brush, while the link styles are separate objects
    // inside it.
    if (id == Bkg)
        return m_style;
    return linkOf(id);
}

// Null for the background, which has no pen to edit; callers use this to tell a link section from
// it.
CBaseRenderInfo *CNetworkDiagramChartFormatDlg::linkOf(SectionId id) const {
    if (id == Child)
        return m_style->childLinkStyle();
    if (id == Succ)
        return m_style->successorLinkStyle();
    return nullptr;
}

QColor CNetworkDiagramChartFormatDlg::startColor(SectionId id) const {
    // The colour is split over two controls: the combo gives the hue and the slider the alpha.
    // Comparisons with the style must use this joined value, not the combo's own.
    const Section &s = m_sections[id];
    return networkWithAlpha(s.startColor->currentColor(), s.startAlpha->value());
}

QColor CNetworkDiagramChartFormatDlg::endColor(SectionId id) const {
    const Section &s = m_sections[id];
    return networkWithAlpha(s.endColor->currentColor(), s.endAlpha->value());
}

int CNetworkDiagramChartFormatDlg::pattern(SectionId id) const { return m_sections[id].pattern->currentPatternStyle(); }

// --- showing and closing ----------------------------------------------------------------------

void CNetworkDiagramChartFormatDlg::setVisible(bool visible) {
    // The controls are filled on each showing, not in the constructor, so they follow the style as
    // it is then. The dialog is shown first because loadControls can open a combo's popup.
    CKvtModalDialog::setVisible(visible);
    if (visible)
        loadControls();
}

void CNetworkDiagramChartFormatDlg::done(int result) {
    // The slots have already written to the style, so accepting needs no further step. Rejecting
    // copies the clone back into the same object, and this must come before the scene is redrawn
    // below, or it would keep showing the discarded values.
    if (result == QDialog::Rejected)
        m_style->copyFrom(m_backup.get());
    CKvtModalDialog::done(result);
    if (m_preview->isChecked() && m_scene) {
        m_scene->updateBackground();
        m_scene->updateLinkStyles();
        m_scene->update();
    }
}

void CNetworkDiagramChartFormatDlg::loadControls() {
    // Setting the sliders below emits valueChanged. Without the flag startColorChanged would run
    // with the new alpha beside controls not loaded yet and write that mixture into the style.
    m_loading = true;
    for (SectionId id : {Bkg, Child, Succ}) {
        Section &s = m_sections[id];
        CBaseBrushRenderInfo *brush = brushOf(id);
        s.gradient->setChecked(brush->isGradient());
        s.startColor->setCurrentColor(brush->color());
        s.endColor->setCurrentColor(brush->secondColor());
        // An unset colour shows alpha 0. startColorChanged counts on this to recognise a first
        // colour and make it opaque.
        s.startAlpha->setValue(brush->color().isValid() ? brush->color().alpha() : 0);
        s.endAlpha->setValue(brush->secondColor().isValid() ? brush->secondColor().alpha() : 0);
        if (CBaseRenderInfo *link = linkOf(id)) {
            s.penColor->setCurrentColor(link->penColor());
            s.penPattern->setCurrentPatternStyle(link->penStyle());
        }
    }
    // Transparency has no flag of its own in the style: a brush style of 0 is what stands for it.
    m_transparent->setChecked(m_style->style() == 0);
    m_preview->setChecked(networkPreviewSetting());
    m_loading = false;
    updateBackgroundControls();
    updateSuccessorControls();
    // setChecked has not emitted clicked, so the slot is called by hand to enable or disable the
    // background controls. It comes last because it overrides part of what
    // updateBackgroundControls has just enabled, and it ends with a check of the OK button.
    onTransparentBkgChecked(m_transparent->isChecked());
}

void CNetworkDiagramChartFormatDlg::showFill(Section &s, bool gradient, int style) {
    {
        const QSignalBlocker block(s.gradient);
        s.gradient->setChecked(gradient);
    }
    // Pattern and gradient exclude each other: a gradient enables the end colour's controls and
    // disables the pattern, a plain fill does the reverse.
    s.patternLabel->setEnabled(!gradient);
    s.pattern->setEnabled(!gradient);
    for (QWidget *end : {static_cast<QWidget *>(s.endLabel), static_cast<QWidget *>(s.endColor),
                         static_cast<QWidget *>(s.endAlphaLabel), static_cast<QWidget *>(s.endAlpha),
                         static_cast<QWidget *>(s.endAlphaBox)})
        end->setEnabled(gradient);
    // This runs after m_loading is cleared, so only the blocker keeps the new index from reaching
    // patternChanged. It lasts to the end of the method. A gradient shows style 1 here, which also
    // keeps the callers' test for pattern 0 from opening the popup.
    const QSignalBlocker block(s.pattern);
    s.pattern->setCurrentPatternStyle(gradient ? 1 : style);
}

void CNetworkDiagramChartFormatDlg::updateBackgroundControls() {
    Section &s = m_sections[Bkg];
    showFill(s, m_style->isGradient(), m_style->style());
    const bool transparent = m_transparent->isChecked();
    // Example: when "Transparent background" is unticked the style is still 0, so showFill puts
    // the combo on pattern 0. The popup then opens at once and OK goes off; choosing a pattern
    // runs patternChanged, whose updateOkButton can turn OK on again.
    if (s.pattern->currentPatternStyle() == 0 && !transparent) {
        s.pattern->showPopup();
        okButton()->setEnabled(false);
    }
    // One colour popup at most is opened: the end colour is asked for only once the start colour
    // is valid.
    if (!transparent && !s.startColor->currentColor().isValid()) {
        s.startColor->showPopup();
        okButton()->setEnabled(false);
    } else if (s.gradient->isChecked() && !transparent && !s.endColor->currentColor().isValid()) {
        s.endColor->showPopup();
        okButton()->setEnabled(false);
    }
}

void CNetworkDiagramChartFormatDlg::updateSuccessorControls() {
    Section &s = m_sections[Succ];
    CBaseBrushRenderInfo *brush = brushOf(Succ);
    showFill(s, brush->isGradient(), brush->style());
    if (s.pattern->currentPatternStyle() == 0) {
        s.pattern->showPopup();
        okButton()->setEnabled(false);
    }
    // The enabled state stands in for a gradient test: showFill enables the end colour for a
    // gradient only, so a plain fill is not asked for one.
    if (!s.startColor->currentColor().isValid() && s.startColor->isEnabled()) {
        s.startColor->showPopup();
        okButton()->setEnabled(false);
    } else if (!s.endColor->currentColor().isValid() && s.endColor->isEnabled()) {
        s.endColor->showPopup();
        okButton()->setEnabled(false);
    }
}

// A gradient needs both colours and ignores the pattern; a plain fill needs the start colour and a
// pattern other than 0. transparentAllowed is passed for the background alone, where a ticked
// transparency makes the rest irrelevant.
bool CNetworkDiagramChartFormatDlg::sectionValid(SectionId id, bool transparentAllowed) const {
    if (transparentAllowed && m_transparent->isChecked())
        return true;
    const Section &s = m_sections[id];
    if (s.gradient->isChecked())
        return s.startColor->currentColor().isValid() && s.endColor->currentColor().isValid();
    return s.startColor->currentColor().isValid() && pattern(id) != 0;
}

void CNetworkDiagramChartFormatDlg::updateOkButton() {
    // This method only turns OK on. Turning it off is left to updateBackgroundControls and
    // updateSuccessorControls, so slots that call one of them must do so before calling this.
    if (okButton()->isEnabled())
        return;
    // isHidden() tells whether the group itself was hidden; isVisible() would also be false while
    // the whole dialog is not on screen. A hidden section must not hold OK back, as the user could
    // not correct it.
    const bool valid = sectionValid(Bkg, true) && (m_sections[Child].group->isHidden() || sectionValid(Child, false)) &&
                       sectionValid(Succ, false);
    okButton()->setEnabled(valid);
}

void CNetworkDiagramChartFormatDlg::refreshPreview(bool background) {
    if (!m_preview->isChecked() || !m_scene)
        return;
    // Redraws one side at a time: the background, or the link lines. Callers that change both call
    // this twice.
    if (background)
        m_scene->updateBackground();
    else
        m_scene->updateLinkStyles();
    m_scene->update();
}

// --- slots ------------------------------------------------------------------------------------

void CNetworkDiagramChartFormatDlg::useGradient(SectionId id, bool checked) {
    // Switches a section between gradient and plain fill, taking the colours from the controls
    // rather than from the brush, so an end colour picked earlier is used again when the gradient
    // returns.
    if (m_loading)
        return;
    CBaseBrushRenderInfo *brush = brushOf(id);
    if (checked == brush->isGradient())
        return;
    if (checked) {
        brush->setGradientColors(startColor(id), endColor(id));
    } else {
        // Leaving a gradient gives a plain fill of style 1 in the start colour, the same pattern
        // the disabled combo was showing.
        const QColor start = startColor(id);
        if (start != brush->color() || brush->style() != 1)
            brush->setColorAndStyle(start, 1);
    }
    // Must follow the change of the brush: these methods read isGradient() back from it to set the
    // check box and the enabled controls, and they may turn OK off.
    if (id == Bkg)
        updateBackgroundControls();
    else if (id == Succ)
        updateSuccessorControls();
    refreshPreview(id == Bkg);
    updateOkButton();
}

void CNetworkDiagramChartFormatDlg::startColorChanged(SectionId id) {
    if (m_loading)
        return;
    CBaseBrushRenderInfo *brush = brushOf(id);
    QColor start = startColor(id);
    // Ends the call when the style already has this colour, as when the same one is picked again.
    if (start == brush->color())
        return;
    Section &s = m_sections[id];
    // A first colour chosen while the alpha stands at 0 would stay invisible: it comes opaque.
    if (s.startColor->currentColor().isValid() && !brush->color().isValid() && s.startAlpha->value() == 0) {
        // Where the slider is connected, this re-enters the method before setValue returns; the
        // nested call finds 255, skips this branch and stores the colour. The colour read above
        // still has alpha 0, so it is read again before it is stored below.
        s.startAlpha->setValue(255);
        start = startColor(id);
    }
    // setGradientColors takes both ends together, so the unchanged end colour is passed along. A
    // plain fill keeps the pattern now chosen in the combo.
    if (brush->isGradient())
        brush->setGradientColors(start, endColor(id));
    else
        brush->setColorAndStyle(start, pattern(id));
    refreshPreview(id == Bkg);
    updateOkButton();
}

void CNetworkDiagramChartFormatDlg::endColorChanged(SectionId id) {
    if (m_loading)
        return;
    CBaseBrushRenderInfo *brush = brushOf(id);
    // On a plain fill the end colour is not stored; it stays in the controls until useGradient
    // reads it.
    if (!brush->isGradient())
        return;
    const QColor end = endColor(id);
    if (end != brush->secondColor())
        brush->setGradientColors(startColor(id), end);
    refreshPreview(id == Bkg);
    updateOkButton();
}

void CNetworkDiagramChartFormatDlg::patternChanged(SectionId id) {
    if (m_loading)
        return;
    CBaseBrushRenderInfo *brush = brushOf(id);
    const int chosen = pattern(id);
    if (brush->isGradient() || chosen == brush->style())
        return;
    Section &s = m_sections[id];
    // Going from style 0 to a visible pattern with alpha 0 would still show nothing, so the fill
    // is made opaque. The slider's signal may already store the colour through startColorChanged,
    // but not when no valid colour is set, so the call below is needed in either case.
    if (brush->style() == 0 && chosen != 0 && s.startAlpha->value() == 0)
        s.startAlpha->setValue(255);
    brush->setColorAndStyle(startColor(id), chosen);
    refreshPreview(id == Bkg);
    updateOkButton();
}

void CNetworkDiagramChartFormatDlg::penPatternChanged(SectionId id) {
    if (m_loading)
        return;
    CBaseRenderInfo *link = linkOf(id);
    // Compared with the stored pen style first, so that choosing the current one again redraws
    // nothing.
    const int chosen = m_sections[id].penPattern->currentPatternStyle();
    if (!link || chosen == link->penStyle())
        return;
    // A custom dash has no stored form of its own: it is kept as a dash line.
    link->setPenStyle(chosen == Qt::CustomDashLine ? int(Qt::DashLine) : chosen);
    refreshPreview(false);
    updateOkButton();
}

void CNetworkDiagramChartFormatDlg::penColorChanged(SectionId id) {
    if (m_loading)
        return;
    CBaseRenderInfo *link = linkOf(id);
    const QColor chosen = m_sections[id].penColor->currentColor();
    if (!link || chosen == link->penColor())
        return;
    // The pen colour is stored as the combo gives it; unlike the fill colours it has no alpha
    // slider.
    link->setPenColor(chosen);
    refreshPreview(false);
    updateOkButton();
}

// The slots only name the section. Those for colours take no argument because one slot serves both
// the combo's QColor signal and the slider's int signal; the methods read both controls
// themselves.
void CNetworkDiagramChartFormatDlg::onUseColorGradientBkg(bool checked) { useGradient(Bkg, checked); }
void CNetworkDiagramChartFormatDlg::onUseColorGradientChild(bool checked) { useGradient(Child, checked); }
void CNetworkDiagramChartFormatDlg::onUseColorGradientSucc(bool checked) { useGradient(Succ, checked); }
void CNetworkDiagramChartFormatDlg::onStartBkgColorChanged() { startColorChanged(Bkg); }
void CNetworkDiagramChartFormatDlg::onStartChildColorChanged() { startColorChanged(Child); }
void CNetworkDiagramChartFormatDlg::onStartSuccColorChanged() { startColorChanged(Succ); }
void CNetworkDiagramChartFormatDlg::onEndBkgColorChanged() { endColorChanged(Bkg); }
void CNetworkDiagramChartFormatDlg::onEndChildColorChanged() { endColorChanged(Child); }
void CNetworkDiagramChartFormatDlg::onEndSuccColorChanged() { endColorChanged(Succ); }
void CNetworkDiagramChartFormatDlg::onBkgPatternChanged() { patternChanged(Bkg); }
void CNetworkDiagramChartFormatDlg::onChildPatternChanged() { patternChanged(Child); }
void CNetworkDiagramChartFormatDlg::onChildPenPatternChanged() { penPatternChanged(Child); }
void CNetworkDiagramChartFormatDlg::onSuccPatternChanged() { patternChanged(Succ); }
void CNetworkDiagramChartFormatDlg::onSuccPenPatternChanged() { penPatternChanged(Succ); }
void CNetworkDiagramChartFormatDlg::onChildPenColorChanged() { penColorChanged(Child); }
void CNetworkDiagramChartFormatDlg::onSuccPenColorChanged() { penColorChanged(Succ); }

void CNetworkDiagramChartFormatDlg::onTransparentBkgChecked(bool checked) {
    Section &s = m_sections[Bkg];
    if (checked) {
        // The colour is stored together with style 0 instead of being cleared, so it is still
        // there when the background becomes opaque again.
        const QColor start = startColor(Bkg);
        if (start != m_style->color() || m_style->style() != 0)
            m_style->setColorAndStyle(start, 0);
    }
    // Has to run before the controls are disabled below: showFill enables the pattern or the end
    // colour by the brush alone and knows nothing of transparency.
    updateBackgroundControls();
    s.group->setEnabled(!checked);
    for (QWidget *widget : {static_cast<QWidget *>(s.gradient), static_cast<QWidget *>(s.startLabel),
                            static_cast<QWidget *>(s.startColor), static_cast<QWidget *>(s.startAlphaLabel),
                            static_cast<QWidget *>(s.startAlpha), static_cast<QWidget *>(s.startAlphaBox)})
        widget->setEnabled(!checked);
    // When transparency is off these are left alone, since showFill has just chosen between
    // pattern and end colour. Enabling the group does not undo that, as Qt keeps a child disabled
    // that was disabled on its own.
    if (checked)
        for (QWidget *widget : {static_cast<QWidget *>(s.patternLabel), static_cast<QWidget *>(s.pattern),
                                static_cast<QWidget *>(s.endLabel), static_cast<QWidget *>(s.endColor),
                                static_cast<QWidget *>(s.endAlphaLabel), static_cast<QWidget *>(s.endAlpha),
                                static_cast<QWidget *>(s.endAlphaBox)})
            widget->setEnabled(false);
    updateOkButton();
    refreshPreview(true);
}

void CNetworkDiagramChartFormatDlg::onPreviewChecked(bool checked) {
    if (checked == networkPreviewSetting())
        return;
    // Stored at once, so Cancel does not bring back the former choice. Ticking the box draws the
    // changes made so far in both parts; unticking leaves the scene as it was last drawn.
    networkPreviewSetting() = checked;
    if (checked) {
        refreshPreview(true);
        refreshPreview(false);
    }
}

void CNetworkDiagramChartFormatDlg::onDialogBoxClicked(QAbstractButton *button) {
    // clicked comes for OK and Cancel as well; of the three buttons only Restore Defaults has the
    // reset role.
    if (m_buttons->buttonRole(button) != QDialogButtonBox::ResetRole)
        return;
    // The defaults go straight into the edited style, while the clone stays as it was, so Cancel
    // still returns to the values from before the dialog. The controls are loaded afterwards
    // because they read the style.
    m_style->setDefaults();
    loadControls();
    refreshPreview(true);
    refreshPreview(false);
    updateOkButton();
}
