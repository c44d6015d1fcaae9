#pragma once
// The closed field of a combo box as an item style option: for boxes that draw their current
// entry themselves instead of as text.

#include <QStyleOptionViewItem>

class QComboBox;

// A view-item option initialised from the box, whose rectangle is the style's edit field.
QStyleOptionViewItem comboEditFieldOption(const QComboBox &box);
// The model index of the box's current row; invalid when no row is current or there is no model.
QModelIndex comboCurrentModelIndex(const QComboBox &box);
