/*
 * Shows integer pattern values as drawn samples. The model holds the numbers and blanks the
 * display text; the list's delegate and the closed field's paintEvent both call the box's virtual
 * paintPattern. Names come from the virtual patternName, asked for by the model's tool tip role
 * and on each change of row. The base constructor installs delegate, model and connection, so a
 * derived constructor only has to append its values.
 */
#include "widgets/PatternComboBox.h"

#include "widgets/ComboEditField.h"

#include <QPainter>

CPatternModel::CPatternModel(CPatternComboBox *box) : CIntegersListModel(box), m_box(box) {}

QVariant CPatternModel::data(const QModelIndex &index, int role) const {
    // The model knows only numbers, so the box supplies the name. The pen box's patternName reads
    // the value back under the edit role, so the call does not return to this branch.
    if (role == Qt::ToolTipRole)
        return m_box ? m_box->patternName(index.row()) : QString();
    if (role == Qt::DisplayRole)
        return {};
    return CIntegersListModel::data(index, role);
}

CPatternDelegate::CPatternDelegate(CPatternComboBox *box) : QStyledItemDelegate(box), m_box(box) {}

// The base class's paint is not called, so paintPattern has to draw the selection background as
// well as the sample.
void CPatternDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    if (m_box)
        m_box->paintPattern(painter, option, index);
}

CPatternComboBox::CPatternComboBox(QWidget *parent) : QComboBox(parent) {
    setItemDelegate(new CPatternDelegate(this));
    setEditable(false);
    setModel(new CPatternModel(this));
    // Rows must be added by derived constructors, not here: a row change during this constructor
    // would reach patternName while it is still pure virtual.
    connect(this, &QComboBox::currentIndexChanged, this, &CPatternComboBox::onChangeIndex);
}

CIntegersListModel *CPatternComboBox::integerModel() const {
    return dynamic_cast<CIntegersListModel *>(model());
}

int CPatternComboBox::entryValue(const QModelIndex &index) {
    return index.data(Qt::EditRole).toInt();
}

void CPatternComboBox::setPatternColor(const QColor &color) {
    if (color == m_patternColor)
        return;
    m_patternColor = color;
    // A colour given with alpha 128 is stored with alpha 255 while transparency is off.
    if (!m_allowTransparency)
        m_patternColor.setAlpha(255);
    update();
}

void CPatternComboBox::onChangeIndex(int row) {
    setToolTip(row == -1 ? QString() : patternName(row));
}

int CPatternComboBox::currentPatternStyle() const {
    const CIntegersListModel *integers = integerModel();
    if (!integers || currentIndex() < 0)
        return 0;
    return integers->integerAt(currentIndex());
}

void CPatternComboBox::setCurrentPatternStyle(int value) {
    const CIntegersListModel *integers = integerModel();
    if (!integers)
        return;
    const int row = integers->indexOfInteger(value).row();  // -1 when no row holds it
    setCurrentIndex(row);
    // Blocked signals keep currentIndexChanged from reaching the slot, so it is called directly;
    // otherwise setCurrentIndex has already triggered it on a change.
    if (signalsBlocked())
        onChangeIndex(currentIndex());
}

void CPatternComboBox::paintEvent(QPaintEvent *event) {
    QComboBox::paintEvent(event);
    const QModelIndex current = comboCurrentModelIndex(*this);
    if (!current.isValid())
        return;
    // The base paintEvent must have finished with its own painter before another one is opened on
    // the widget.
    QPainter painter(this);
    paintPattern(&painter, comboEditFieldOption(*this), current);
}

// ---------------------------------------------------------------------------------------------

CPenPatternComboBox::CPenPatternComboBox(QWidget *parent) : CPatternComboBox(parent) {
    // Starts at 1 and so leaves out Qt::NoPen (0); the 0 that currentPatternStyle returns for "no
    // row" thus never matches a listed style.
    for (int value = Qt::SolidLine; value <= Qt::DashDotDotLine; ++value)
        integerModel()->appendInteger(value);
}

QString CPenPatternComboBox::styleName(int value) {
    switch (value) {
    case Qt::SolidLine:
        return tr("A plain line");
    case Qt::DashLine:
        return tr("Dashes separated by a few pixels");
    case Qt::DotLine:
        return tr("Dots separated by a few pixels");
    case Qt::DashDotLine:
        return tr("Alternate dots and dashes");
    case Qt::DashDotDotLine:
        return tr("One dash, two dots, one dash, two dots");
    default:
        return {};
    }
}

QString CPenPatternComboBox::patternName(int row) const {
    // An invalid index reads as 0, for which styleName returns an empty name.
    return styleName(entryValue(model()->index(row, modelColumn(), rootModelIndex())));
}

void CPenPatternComboBox::paintPattern(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const {
    if (!painter)
        return;
    painter->save();
    const int value = entryValue(index);
    const QRect &r = option.rect;
    if (option.state & QStyle::State_Selected) {
        painter->setPen(Qt::NoPen);
        painter->fillRect(r, option.palette.highlight());
    }
    // The sample keeps the pattern colour on a selected row too; only a disabled entry switches to
    // the palette's dark colour.
    const QColor color = (option.state & QStyle::State_Enabled) ? m_patternColor
                                                               : option.palette.color(QPalette::Dark);
    // The middle of the rectangle after taking 2 off the top and 3 off the bottom: top 0 and
    // bottom 19 give (2 + 16) / 2 = 9.
    const int y = ((r.top() + 2) + (r.bottom() - 3)) / 2;
    painter->setPen(QPen(color, 2, static_cast<Qt::PenStyle>(value)));
    painter->drawLine(r.left() + 2, y, r.right() - 2, y);
    painter->restore();
}
