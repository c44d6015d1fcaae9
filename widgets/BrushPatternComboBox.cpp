/*
 * Offers Qt's brush styles as combo box entries, each holding the number of its style. That number
 * leads to everything else: styleName uses it as an index into a table of names, and paintPattern
 * casts it back to a brush style to draw the sample.
 */
#include "widgets/BrushPatternComboBox.h"

#include <QPainter>

#include <array>

CBrushPatternComboBox::CBrushPatternComboBox(QWidget *parent) : CPatternComboBox(parent) {
    // Empties the list first, so that it holds just the styles appended below.
    clear();
    setToolTip(QString());
    for (int value = Qt::SolidPattern; value <= Qt::DiagCrossPattern; ++value)
        integerModel()->appendInteger(value);
}

QString CBrushPatternComboBox::styleName(int value) {
    // The position in the table is the Qt::BrushStyle value, so the order must not change. Value 0
    // has a name but no entry in the list: row 0 holds value 1, "Uniform color".
    static const std::array<const char *, 15> names = {
        QT_TR_NOOP("No brush pattern"),
        QT_TR_NOOP("Uniform color"),
        QT_TR_NOOP("Extremely dense brush pattern"),
        QT_TR_NOOP("Very dense brush pattern"),
        QT_TR_NOOP("Somewhat dense brush pattern"),
        QT_TR_NOOP("Half dense brush pattern"),
        QT_TR_NOOP("Somewhat sparse brush pattern"),
        QT_TR_NOOP("Very sparse brush pattern"),
        QT_TR_NOOP("Extremely sparse brush pattern"),
        QT_TR_NOOP("Horizontal lines"),
        QT_TR_NOOP("Vertical lines"),
        QT_TR_NOOP("Crossing horizontal and vertical lines"),
        QT_TR_NOOP("Backward diagonal lines"),
        QT_TR_NOOP("Forward diagonal lines"),
        QT_TR_NOOP("Crossing diagonal lines")};
    if (value < 0 || value >= static_cast<int>(names.size()))
        return {};
    return tr(names[static_cast<std::size_t>(value)]);
}

QString CBrushPatternComboBox::patternName(int row) const {
    return styleName(entryValue(model()->index(row, modelColumn(), rootModelIndex())));
}

void CBrushPatternComboBox::paintPattern(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const {
    if (!painter)
        return;
    const int value = entryValue(index);
    const QRect &r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->fillRect(r, option.palette.highlight());
    }
    // A disabled entry is drawn in the palette's dark colour instead of the pattern colour.
    const QColor color = (option.state & QStyle::State_Enabled) ? m_patternColor
                                                               : option.palette.color(QPalette::Dark);
    painter->setPen(color);
    painter->setBrush(QBrush(color, static_cast<Qt::BrushStyle>(value)));
    // Leaves a margin around the sample: in an item of 100 by 20 pixels at the origin the
    // rectangle runs from (2, 2) to (97, 16), and the outline reaches one pixel further right and
    // down.
    painter->drawRect(QRect(QPoint(r.left() + 2, r.top() + 2), QPoint(r.right() - 2, r.bottom() - 3)));
    if (selected)
        painter->restore();
}
