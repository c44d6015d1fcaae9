#pragma once
// Helpers of the sessions that watch the progress dialog of a long step on the real main window.

#include "ui/LongStepProgress.h"

#include <QApplication>
#include <QLatin1String>
#include <QWidget>

namespace kvt::test {

// Whether a long step's progress dialog is still up.
inline bool progressDialogLeft() {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(CLongStepProgress::kDialogName) && widget->isVisible())
            return true;
    return false;
}

}  // namespace kvt::test
