#include "views/gantt/dialogs/GanttBarFormatDlg.h"

#include "views/gantt/GanttAbstractItem.h"
#include "views/gantt/GanttBarRenderInfo.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttScene.h"
#include "widgets/BrushPatternComboBox.h"
#include "widgets/ColorComboBox.h"
#include "widgets/ModelColumnSelectorComboBox.h"
#include "widgets/PatternComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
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
QString formTr(const char *text) { return QCoreApplication::translate("gantt_bar_formatDlg", text); }

const char *const kPageNames[] = {"Start", "Middle", "End", "Progress"};
const char *const kPageTitles[] = {QT_TRANSLATE_NOOP("gantt_bar_formatDlg", "Start"),
                                   QT_TRANSLATE_NOOP("gantt_bar_formatDlg", "Middle"),
                                   QT_TRANSLATE_NOOP("gantt_bar_formatDlg", "End"),
                                   QT_TRANSLATE_NOOP("gantt_bar_formatDlg", "Progress")};
// Page index of each bar part number (start cap 0, end cap 1, middle 2, progress 3).
constexpr int kPageOfPart[] = {0, 2, 1, 3};
// The label index of each side on the Text page: left, right, top, bottom, inside.
constexpr int kLabelOfSide[] = {CGanttBarRenderInfo_X1::LeftLabel, CGanttBarRenderInfo_X1::RightLabel,
                                CGanttBarRenderInfo_X1::TopLabel, CGanttBarRenderInfo_X1::BottomLabel,
                                CGanttBarRenderInfo_X1::InsideLabel};
const char *const kSideNames[] = {"Left", "Right", "Top", "Bottom", "Inside"};
const char *const kSideTexts[] = {QT_TRANSLATE_NOOP("gantt_bar_formatDlg", "Left side:"),
                                  QT_TRANSLATE_NOOP("gantt_bar_formatDlg", "Right side:"),
                                  QT_TRANSLATE_NOOP("gantt_bar_formatDlg", "Top side:"),
                                  QT_TRANSLATE_NOOP("gantt_bar_formatDlg", "Bottom side:"),
                                  QT_TRANSLATE_NOOP("gantt_bar_formatDlg", "Inside:")};

QColor opaque(QColor color) {
    if (color.isValid())
        color.setAlpha(255);
    return color;
}

QColor withAlpha(QColor color, int alpha) {
    if (color.isValid())
        color.setAlpha(alpha);
    return color;
}

void setPropertyRecursive(QObject *object, const char *name, const QVariant &value) {
    object->setProperty(name, value);
    for (QObject *child : object->children())
        setPropertyRecursive(child, name, value);
}

QLabel *label(QWidget *parent, const QString &name, const QString &text) {
    auto *result = new QLabel(text, parent);
    result->setObjectName(name);
    return result;
}

void makeAlphaPair(QWidget *parent, const QString &prefix, QSlider *&slider, QSpinBox *&box) {
    slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QStringLiteral("sl") + prefix);
    slider->setRange(0, 255);
    slider->setTickPosition(QSlider::NoTicks);
    box = new QSpinBox(parent);
    box->setObjectName(QStringLiteral("sb") + prefix);
    box->setRange(0, 255);
    QObject::connect(slider, &QSlider::valueChanged, box, &QSpinBox::setValue);
    QObject::connect(box, &QSpinBox::valueChanged, slider, &QSlider::setValue);
}

CColorComboBox *colorBox(QWidget *parent, const QString &name) {
    auto *box = new CColorComboBox(parent);
    box->setObjectName(name);
    box->enableMoreItem();
    box->setMinimumSize(128, 20);
    return box;
}

// A colour block from grid row `row`: the colour's label and "Alpha:" above its combo box, slider
// and spin box; names are "lb" / "cb" / "sl" / "sb" + key (+ "Alpha").
void addColorBlock(QGridLayout *grid, int row, const QString &key, const QString &text, CColorComboBox *&color,
                   QSlider *&alpha, QSpinBox *&alphaBox, QLabel **colorLabel = nullptr, QLabel **alphaLabel = nullptr) {
    QWidget *parent = grid->parentWidget();
    QLabel *first = label(parent, QStringLiteral("lb") + key, text);
    QLabel *second = label(parent, QStringLiteral("lb%1Alpha").arg(key), formTr("Alpha:"));
    grid->addWidget(first, row, 0);
    grid->addWidget(second, row, 1);
    color = colorBox(parent, QStringLiteral("cb") + key);
    makeAlphaPair(parent, key + QStringLiteral("Alpha"), alpha, alphaBox);
    grid->addWidget(color, row + 1, 0);
    grid->addWidget(alpha, row + 1, 1);
    grid->addWidget(alphaBox, row + 1, 2);
    if (colorLabel)
        *colorLabel = first;
    if (alphaLabel)
        *alphaLabel = second;
}
}  // namespace

CGanttBarFormatDlg::CGanttBarFormatDlg(CGanttBarRenderInfo_X1 *target, IBaseGanttScene *scene,
                                       CBaseGanttAbstractItem *item, QWidget *parent)
    : CKvtModalDialog(parent), m_target(target), m_scene(scene), m_item(item) {
    buildForm();
    m_preview->setEnabled(m_scene && m_item);
    for (int index = 0; index < 4; ++index)
        setPropertyRecursive(m_pages[index].page, "pageNum", index + 1);
    if (m_target)
        m_copy.reset(dynamic_cast<CGanttBarRenderInfo_X1 *>(m_target->clone()));
    if (m_copy && m_preview->isEnabled())
        m_backup.reset(static_cast<CGanttBarRenderInfo_X1 *>(m_copy->clone()));
    loadAllPages();
    setWindowTitle(tr("Format Bar"));
    connectControls(true);
    connect(this, &QDialog::accepted, this, &CGanttBarFormatDlg::updateRenderInfo);
    connect(m_buttons, &QDialogButtonBox::clicked, this, &CGanttBarFormatDlg::OnDialogBoxClick);
    connect(m_preview, &QCheckBox::clicked, this, &CGanttBarFormatDlg::OnPreviewClicked);
    adjustSize();
    setFixedSize(sizeHint());
}

CGanttBarFormatDlg::~CGanttBarFormatDlg() = default;

// --- form -------------------------------------------------------------------------------------

QWidget *CGanttBarFormatDlg::buildPartPage(PartPage &page, const QString &name, int pageNumber) {
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("tbw") + name);
    page.page = widget;
    auto *layout = new QVBoxLayout(widget);
    auto *brush = new QGroupBox(formTr("Brush"), widget);
    brush->setObjectName(QStringLiteral("gb%1Brush").arg(name));
    auto *brushGrid = new QGridLayout(brush);
    addColorBlock(brushGrid, 0, QStringLiteral("%1BrushColor1").arg(name), formTr("Start color:"), page.color1,
                  page.alpha1, page.alpha1Box);
    addColorBlock(brushGrid, 2, QStringLiteral("%1BrushColor2").arg(name), formTr("End color:"), page.color2,
                  page.alpha2, page.alpha2Box, &page.color2Label, &page.alpha2Label);
    page.patternLabel = label(brush, QStringLiteral("lb%1BrushPattern").arg(name), formTr("Pattern:"));
    page.pattern = new CBrushPatternComboBox(brush);
    page.pattern->setObjectName(QStringLiteral("cb%1BrushPattern").arg(name));
    brushGrid->addWidget(page.patternLabel, 4, 0);
    brushGrid->addWidget(page.pattern, 5, 0);
    page.gradient = new QCheckBox(formTr("Use color gradient"), brush);
    page.gradient->setObjectName(QStringLiteral("chxUseCG_%1Brush").arg(name));
    brushGrid->addWidget(page.gradient, 5, 1, 1, 2);
    layout->addWidget(brush);

    auto *pen = new QGroupBox(formTr("Pen"), widget);
    pen->setObjectName(QStringLiteral("gb%1Pen").arg(name));
    auto *penGrid = new QGridLayout(pen);
    addColorBlock(penGrid, 0, QStringLiteral("%1PenColor").arg(name), formTr("Color:"), page.penColor, page.penAlpha,
                  page.penAlphaBox);
    penGrid->addWidget(label(pen, QStringLiteral("lb%1PenPattern").arg(name), formTr("Pattern:")), 2, 0);
    page.penPattern = new CPenPatternComboBox(pen);
    page.penPattern->setObjectName(QStringLiteral("cb%1PenPattern").arg(name));
    penGrid->addWidget(page.penPattern, 3, 0);
    layout->addWidget(pen);
    layout->addStretch();
    Q_UNUSED(pageNumber);
    return widget;
}

QWidget *CGanttBarFormatDlg::buildTextPage() {
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("tbwText"));
    auto *grid = new QGridLayout(widget);
    for (int side = 0; side < kSides; ++side) {
        const QString name = QString::fromLatin1(kSideNames[side]);
        const bool editable = side < 2;
        QLabel *fieldLabel = label(widget, QStringLiteral("lbFieldType") + name, formTr(kSideTexts[side]));
        QLabel *formatLabel = label(widget, QStringLiteral("lbFieldType%1Fmt").arg(name), formTr("Format:"));
        m_fields[side] = new CTaskFieldComboBox(widget);
        m_fields[side]->setObjectName(QStringLiteral("cbFieldType") + name);
        auto *format = new QComboBox(widget);
        format->setObjectName(QStringLiteral("cbFieldType%1Fmt").arg(name));
        fieldLabel->setEnabled(editable);
        m_fields[side]->setEnabled(editable);
        formatLabel->setEnabled(false);
        format->setEnabled(false);
        grid->addWidget(fieldLabel, 2 * side, 0);
        grid->addWidget(formatLabel, 2 * side, 1);
        grid->addWidget(m_fields[side], 2 * side + 1, 0);
        grid->addWidget(format, 2 * side + 1, 1);
    }
    grid->setRowStretch(2 * kSides, 1);
    return widget;
}

void CGanttBarFormatDlg::buildForm() {
    setObjectName(QStringLiteral("gantt_bar_formatDlg"));
    setWindowModality(Qt::WindowModal);
    resize(425, 389);
    auto *layout = new QHBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tbActions"));
    m_tabs->setTabPosition(QTabWidget::North);
    m_tabs->setTabShape(QTabWidget::Rounded);
    m_tabs->setUsesScrollButtons(false);
    for (int index = 0; index < 4; ++index)
        m_tabs->addTab(buildPartPage(m_pages[index], QString::fromLatin1(kPageNames[index]), index + 1),
                       formTr(kPageTitles[index]));
    m_tabs->addTab(buildTextPage(), formTr("Text"));
    layout->addWidget(m_tabs);
    auto *column = new QVBoxLayout;
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help |
                                         QDialogButtonBox::RestoreDefaults,
                                     Qt::Vertical, this);
    m_buttons->setObjectName(QStringLiteral("bbMain"));
    m_buttons->setCenterButtons(false);
    m_buttons->setMaximumHeight(121);
    m_buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(m_buttons);
    column->addStretch();
    m_preview = new QCheckBox(formTr("Preview"), this);
    m_preview->setObjectName(QStringLiteral("chxPreview"));
    m_preview->setChecked(true);
    column->addWidget(m_preview);
    layout->addLayout(column);
}

void CGanttBarFormatDlg::connectControls(bool on) {
    auto link = [&](QObject *sender, const char *signal, const char *slot) {
        if (on)
            connect(sender, signal, this, slot);
        else
            disconnect(sender, signal, this, slot);
    };
    for (PartPage &page : m_pages) {
        link(page.color1, SIGNAL(currentIndexChanged(int)), SLOT(OnBrushColor1IndexChanged(int)));
        link(page.color2, SIGNAL(currentIndexChanged(int)), SLOT(OnBrushColor2IndexChanged(int)));
        link(page.gradient, SIGNAL(clicked(bool)), SLOT(OnBrushGradientColorClicked(bool)));
        for (QObject *alpha : std::initializer_list<QObject *>{page.alpha1, page.alpha1Box, page.alpha2, page.alpha2Box,
                                                               page.penAlpha, page.penAlphaBox})
            link(alpha, SIGNAL(valueChanged(int)), SLOT(updateRenderInfo()));
        link(page.pattern, SIGNAL(currentIndexChanged(int)), SLOT(OnBrushPatternIndexChanged(int)));
        link(page.penColor, SIGNAL(currentIndexChanged(int)), SLOT(OnPenColorIndexChanged(int)));
    }
    for (CTaskFieldComboBox *field : m_fields)
        link(field, SIGNAL(currentIndexChanged(int)), SLOT(OnTextFieldTypeChanged(int)));
}

// --- loading and reading ----------------------------------------------------------------------

QList<std::pair<CGanttBarFormatDlg::PartPage *, CGanttBarRenderInfo *>> CGanttBarFormatDlg::parts() {
    QList<std::pair<PartPage *, CGanttBarRenderInfo *>> result;
    if (!m_copy)
        return result;
    auto add = [&](CGanttBarRenderInfo *part) {
        if (part)
            result.append({&m_pages[kPageOfPart[part->barPart()]], part});
    };
    const int count = m_copy->partCount();
    add(m_copy.get());
    if (count >= 3) {
        auto *x3 = static_cast<CGanttBarRenderInfo_X3 *>(m_copy.get());
        add(x3->startPart());
        add(x3->endPart());
    }
    if (count >= 4)
        add(static_cast<CGanttBarRenderInfo_X4 *>(m_copy.get())->progressPart());
    return result;
}

void CGanttBarFormatDlg::loadAllPages() {
    if (!m_copy)
        return;
    const int count = m_copy->partCount();
    if (count == 1) {
        QWidget *keep = m_pages[kPageOfPart[m_copy->barPart()]].page;
        for (PartPage &page : m_pages)
            if (page.page != keep && m_tabs->indexOf(page.page) >= 0)
                m_tabs->removeTab(m_tabs->indexOf(page.page));
        m_tabs->setCurrentWidget(keep);
    } else {
        if (count == 3 && m_tabs->indexOf(m_pages[3].page) >= 0)
            m_tabs->removeTab(m_tabs->indexOf(m_pages[3].page));
        m_tabs->setCurrentWidget(m_pages[0].page);
    }
    for (const auto &[page, part] : parts())
        loadPart(*page, part);
    loadTextFields();
}

void CGanttBarFormatDlg::setGradientEnables(PartPage &page, bool gradient) {
    for (QWidget *widget : std::initializer_list<QWidget *>{page.color2Label, page.color2, page.alpha2Label, page.alpha2,
                                                            page.alpha2Box})
        widget->setEnabled(gradient);
    page.patternLabel->setEnabled(!gradient);
    page.pattern->setEnabled(!gradient);
}

void CGanttBarFormatDlg::loadPart(PartPage &page, CGanttBarRenderInfo *part) {
    const bool gradient = part->isGradient();
    page.gradient->setChecked(gradient);
    setGradientEnables(page, gradient);
    auto alphaOf = [](const QColor &color) { return color.isValid() ? color.alpha() : 255; };
    page.color1->setCurrentColor(opaque(part->color()));
    page.alpha1->setValue(alphaOf(part->color()));
    page.color2->setCurrentColor(opaque(part->secondColor()));
    page.alpha2->setValue(alphaOf(part->secondColor()));
    page.pattern->setCurrentPatternStyle(gradient ? 1 : part->style());
    page.pattern->setPatternColor(opaque(part->color()));
    page.penColor->setCurrentColor(opaque(part->penColor()));
    page.penAlpha->setValue(alphaOf(part->penColor()));
    page.penPattern->setCurrentPatternStyle(part->penStyle());
    page.penPattern->setPatternColor(opaque(part->penColor()));
}

void CGanttBarFormatDlg::readPart(PartPage &page, CGanttBarRenderInfo *part) {
    const QColor color1 = withAlpha(page.color1->currentColor(), std::max(page.alpha1->value(), page.alpha1Box->value()));
    const QColor color2 = withAlpha(page.color2->currentColor(), std::max(page.alpha2->value(), page.alpha2Box->value()));
    const QColor pen = withAlpha(page.penColor->currentColor(), std::max(page.penAlpha->value(), page.penAlphaBox->value()));
    if (page.gradient->isChecked())
        part->setGradientColors(color1, color2);
    else
        part->setColorAndStyle(color1, page.pattern->currentPatternStyle());
    part->setPenStyle(page.penPattern->currentPatternStyle());
    part->setPenColor(pen);
}

void CGanttBarFormatDlg::loadTextFields() {
    for (int side = 0; side < kSides; ++side) {
        const int field = m_copy ? m_copy->labelField(kLabelOfSide[side]) : 0;
        m_fields[side]->setCurrentColumnType(field);
    }
}

// --- handlers ---------------------------------------------------------------------------------

CGanttBarFormatDlg::PartPage *CGanttBarFormatDlg::pageOfSender() {
    const int number = sender() ? sender()->property("pageNum").toInt() : 0;
    return number >= 1 && number <= 4 ? &m_pages[number - 1] : nullptr;
}

bool CGanttBarFormatDlg::previewOn() const { return m_scene && m_item && m_preview->isChecked(); }

void CGanttBarFormatDlg::updateRenderInfo() {
    if (!m_copy)
        return;
    for (const auto &[page, part] : parts())
        readPart(*page, part);
    if (previewOn()) {
        m_target->copyFrom(m_copy.get());
        m_item->updateGeometry();
        m_scene->updateAll();
    }
}

void CGanttBarFormatDlg::OnBrushColor1IndexChanged(int index) {
    PartPage *page = pageOfSender();
    if (!page)
        return;
    const QColor color = page->color1->colorAt(index);
    if (!color.isValid())
        return;
    page->pattern->setPatternColor(color);
    page->alpha1->setValue(255);
    updateRenderInfo();
}

void CGanttBarFormatDlg::OnBrushColor2IndexChanged(int) {
    if (PartPage *page = pageOfSender())
        page->alpha2->setValue(255);
    updateRenderInfo();
}

void CGanttBarFormatDlg::OnBrushPatternIndexChanged(int) { updateRenderInfo(); }

void CGanttBarFormatDlg::OnPenPatternIndexChanged(int) { updateRenderInfo(); }

void CGanttBarFormatDlg::OnBrushGradientColorClicked(bool checked) {
    if (PartPage *page = pageOfSender())
        setGradientEnables(*page, checked);
    updateRenderInfo();
}

void CGanttBarFormatDlg::OnPenColorIndexChanged(int index) {
    if (PartPage *page = pageOfSender()) {
        page->penPattern->setPatternColor(page->penColor->colorAt(index));
        page->penAlpha->setValue(255);
    }
    updateRenderInfo();
}

void CGanttBarFormatDlg::OnTextFieldTypeChanged(int index) {
    auto *box = dynamic_cast<CTaskFieldComboBox *>(sender());
    int side = 0;
    while (side < kSides && m_fields[side] != box)
        ++side;
    if (!box || side == kSides || !m_copy)
        return;
    const int field = box->columnTypeAt(index);
    const int label = kLabelOfSide[side];
    if (field == m_copy->labelField(label))
        return;
    if (label == CGanttBarRenderInfo_X1::TopLabel)
        m_copy->setTopLabelField(field);
    else if (label == CGanttBarRenderInfo_X1::BottomLabel)
        m_copy->setBottomLabelField(field);
    else
        m_copy->setLabelField(label, field);
    applyPreview(true);
}

void CGanttBarFormatDlg::applyPreview(bool textOnly) {
    if (!previewOn())
        return;
    m_target->copyFrom(m_copy.get());
    refreshPreviewItem(textOnly);
}

void CGanttBarFormatDlg::refreshPreviewItem(bool textOnly) {
    if (!m_scene || !m_item)
        return;
    if (!textOnly) {
        m_item->updateGeometry();
    } else if (m_item->type() != GanttItemType::TaskBar) {
        auto *bar = dynamic_cast<CBaseGanttTaskItemEx *>(m_item->parentComponent());
        if (!bar)
            return;
        bar->updateGeometry();
    } else {
        // The bar lays out its labels again with the new fields.
        m_item->updateGeometry();
    }
    m_scene->updateAll();
}

void CGanttBarFormatDlg::OnPreviewClicked(bool checked) {
    if (checked) {
        if (m_scene && m_item && m_copy) {
            m_target->copyFrom(m_copy.get());
            m_item->updateGeometry();
            m_scene->updateAll();
        }
        return;
    }
    if (m_backup)
        m_target->copyFrom(m_backup.get());
    if (m_scene && m_item) {
        m_item->updateGeometry();
        m_scene->updateAll();
    }
}

void CGanttBarFormatDlg::OnDialogBoxClick(QAbstractButton *button) {
    if (!button || !m_copy)
        return;
    const QDialogButtonBox::ButtonRole role = m_buttons->buttonRole(button);
    if (role == QDialogButtonBox::ResetRole) {
        connectControls(false);
        m_copy->setDefaults();
        for (const auto &[page, part] : parts())
            loadPart(*page, part);
        loadTextFields();
        applyPreview(false);
        connectControls(true);
    } else if (role == QDialogButtonBox::RejectRole) {
        if (m_backup)
            m_target->copyFrom(m_backup.get());
        if (m_scene && m_item) {
            m_item->updateGeometry();
            m_scene->updateAll();
        }
    }
}
