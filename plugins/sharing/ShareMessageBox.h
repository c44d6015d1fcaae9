#pragma once

// The sharing plug-in's message boxes: modal, their text always shown as plain text (service
// answers and project names are outside input).

#include <QMessageBox>

namespace kvt::sharing {

QMessageBox::StandardButton showShareBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                         const QString &text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok);

}  // namespace kvt::sharing
