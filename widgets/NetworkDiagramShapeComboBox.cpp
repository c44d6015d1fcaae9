/*
 * Keeps the numbers 1 to 8 as model rows and draws each one as a filled outline. The delegate
 * paints the list entries, and paintEvent calls the same delegate to paint the closed field, so
 * both look alike. Painting reads the number under the edit role, because the model blanks the
 * display role.
 */
#include "widgets/NetworkDiagramShapeComboBox.h"

#include "widgets/ComboEditField.h"
#include "widgets/NetworkBoxOutline.h"

#include <QPainter>

#include <cmath>

namespace {
const QBrush &shapeBrush() {
    static const QBrush brush(Qt::yellow, Qt::SolidPattern);
    return brush;
}
}  // namespace

QVariant CND_Model::data(const QModelIndex &index, int role) const {
    if (role == Qt::DisplayRole)
        return {};
    return CIntegersListModel::data(index, role);
}

CND_ItemDelegate::CND_ItemDelegate(QComboBox *box) : QStyledItemDelegate(box), m_box(box) {}

QRectF CND_ItemDelegate::shapeRect(const QRect &itemRect) {
    const QRect inner = itemRect.adjusted(2, 2, -2, -2);
    const double height = inner.height();
    // An item 120 wide and 24 high leaves 116 x 20 inside; the shape becomes 90 wide and starts 13
    // from the inner left edge. In an item too narrow for it, the offset turns negative and the
    // shape overhangs both sides equally.
    const double width = std::ceil(height * 4.5);
    return {inner.left() + (inner.width() - width) / 2.0, double(inner.top()), width, height};
}

void CND_ItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    // The base class draws the item's background and selection first; the outline goes on top.
    QStyledItemDelegate::paint(painter, option, index);
    if (!painter)
        return;
    // The view uses one painter for many items, so the brush and render hint set here must not
    // carry over to the next one.
    painter->save();
    const QRectF rect = shapeRect(option.rect);
    QPolygonF outline;
    boxShapeOutline(index.data(Qt::EditRole).toInt(), rect.x(), rect.y(), rect.width(),
                    rect.height(), 1.0, &outline);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(shapeBrush());
    painter->drawPolygon(outline, Qt::OddEvenFill);
    painter->restore();
}

CNetworkDiagramShapeComboBox::CNetworkDiagramShapeComboBox(QWidget *parent) : QComboBox(parent) {
    setEditable(false);
    setItemDelegate(new CND_ItemDelegate(this));
    auto *shapes = new CND_Model(this);
    for (int shape = 1; shape <= 8; ++shape)
        shapes->appendInteger(shape);
    setModel(shapes);
}

int CNetworkDiagramShapeComboBox::currentShape() const {
    const auto *shapes = dynamic_cast<const CIntegersListModel *>(model());
    if (!shapes || currentIndex() < 0)
        return 0;
    return shapes->integerAt(currentIndex());
}

void CNetworkDiagramShapeComboBox::setCurrentShape(int shape) {
    const auto *shapes = dynamic_cast<const CIntegersListModel *>(model());
    if (!shapes || shape == currentShape())
        return;
    setCurrentIndex(shapes->indexOfInteger(shape).row());
}

void CNetworkDiagramShapeComboBox::paintEvent(QPaintEvent *event) {
    QComboBox::paintEvent(event);
    const QModelIndex current = comboCurrentModelIndex(*this);
    if (!current.isValid())
        return;
    // Opened only after the base paintEvent has returned, because a widget can have just one
    // active painter at a time.
    QPainter painter(this);
    itemDelegate()->paint(&painter, comboEditFieldOption(*this), current);
}
