/*
 * Runs a modal box and returns the button that ended it.
 */
#include "plugins/sharing/ShareMessageBox.h"

namespace kvt::sharing {

QMessageBox::StandardButton showShareBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                         const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Under Qt's default, AutoText, a text that looks like HTML would be rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    if (buttons.testFlag(QMessageBox::No))
        box.setDefaultButton(static_cast<QPushButton *>(nullptr));
    box.exec();
    return box.standardButton(box.clickedButton());
}

}  // namespace kvt::sharing
