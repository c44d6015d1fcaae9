#pragma once
// The standard colour dialog as the colour choosers open it. Tests install a function that
// answers at once; without one the choosers open QColorDialog::getColor.

#include <QColor>

#include <functional>

class QWidget;

// Answers the chosen colour, or an invalid colour when the user cancelled.
using ColorDialogFunction = std::function<QColor(const QColor &initial, QWidget *parent)>;

// Installs the function; an empty function restores the standard dialog.
void setColorDialogFunction(ColorDialogFunction function);
QColor chooseColorInDialog(const QColor &initial, QWidget *parent);
