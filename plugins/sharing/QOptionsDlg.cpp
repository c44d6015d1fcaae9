/*
 * Sets only the name, starting size and title of a window that has no controls.
 */
#include "plugins/sharing/QOptionsDlg.h"

#include <QCoreApplication>

namespace kvt::sharing {

QOptionsDlg::QOptionsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QOptionsDlgClass"));
    resize(400, 300);
    setWindowTitle(QCoreApplication::translate("QOptionsDlgClass", "QOptionsDlg"));
}

}  // namespace kvt::sharing
