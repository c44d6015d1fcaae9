/*
 * Gives a combo box that paints its own entry what a delegate needs for the closed field: where to
 * draw and which model cell to draw.
 */
#include "widgets/ComboEditField.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {
// initStyleOption is protected: reach it through a derived class.
struct ComboAccess : QComboBox {
    // The member pointer has QComboBox's own type, so it can be called on a box that is no
    // ComboAccess.
    static void init(const QComboBox &box, QStyleOptionComboBox *option) {
        (box.*(&ComboAccess::initStyleOption))(option);
    }
};
}  // namespace

QStyleOptionViewItem comboEditFieldOption(const QComboBox &box) {
    QStyleOptionComboBox comboOption;
    ComboAccess::init(box, &comboOption);
    QStyleOptionViewItem option;
    option.initFrom(&box);
    option.rect = box.style()->subControlRect(QStyle::CC_ComboBox, &comboOption,
                                              QStyle::SC_ComboBoxEditField, &box);
    return option;
}

QModelIndex comboCurrentModelIndex(const QComboBox &box) {
    if (box.currentIndex() < 0 || !box.model())
        return {};
    // Current row 2 with model column 1 gives cell (2, 1) under the box's root index.
    return box.model()->index(box.currentIndex(), box.modelColumn(), box.rootModelIndex());
}
