#pragma once
// Pictures of widgets as test artefacts: saved beside the test program under "shots/" to be
// looked at, never compared.

#include <QComboBox>
#include <QString>
#include <QWidget>

// Saves widget.grab() as shots/<name>.png; the widget is shown (offscreen) first.
void saveWidgetShot(QWidget &widget, const char *name);
// Opens the combo box's list, saves the list window as shots/<name>.png and closes it again.
void saveOpenedComboShot(QComboBox &box, const char *name);
