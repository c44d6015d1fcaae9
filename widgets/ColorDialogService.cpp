/*
 * Sends each colour request to the installed function, or to Qt's own dialog while none is
 * installed; one static variable holds that function.
 */
#include "widgets/ColorDialogService.h"

#include <QColorDialog>

namespace {
ColorDialogFunction &installedFunction() {
    static ColorDialogFunction function;
    return function;
}
}  // namespace

void setColorDialogFunction(ColorDialogFunction function) {
    installedFunction() = std::move(function);
}

QColor chooseColorInDialog(const QColor &initial, QWidget *parent) {
    if (const ColorDialogFunction &function = installedFunction())
        return function(initial, parent);
    return QColorDialog::getColor(initial, parent);
}
