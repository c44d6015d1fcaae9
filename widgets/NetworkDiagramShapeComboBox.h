#pragma once
// CNetworkDiagramShapeComboBox: the eight box shapes of the network diagram (1 to 8), shown as
// yellow outlines instead of text in the list and in the closed field.

#include "widgets/IntegersListModel.h"

#include <QComboBox>
#include <QStyledItemDelegate>

// The shape numbers; the display role is empty, so no text is drawn.
class CND_Model : public CIntegersListModel {
public:
    using CIntegersListModel::CIntegersListModel;
    QVariant data(const QModelIndex &index, int role) const override;
};

// Draws an item's shape: 4.5 times as wide as high, centred in the item.
class CND_ItemDelegate : public QStyledItemDelegate {
public:
    explicit CND_ItemDelegate(QComboBox *box);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // The rectangle the shape is fitted into for an item rectangle.
    static QRectF shapeRect(const QRect &itemRect);

private:
    QComboBox *m_box;  // not owned; the box owns the delegate
};

class CNetworkDiagramShapeComboBox : public QComboBox {
public:
    explicit CNetworkDiagramShapeComboBox(QWidget *parent = nullptr);

    // The shape of the current row; 0 when no row is current.
    int currentShape() const;
    // Makes the row of a shape that differs from the current one current; no row when it is not
    // listed.
    void setCurrentShape(int shape);

protected:
    void paintEvent(QPaintEvent *event) override;
};
