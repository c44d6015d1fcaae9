#pragma once
// Pieces every custom field dialog's form has.

#include <QString>

class QDialog;
class QDialogButtonBox;
class QFrame;
class QWidget;

// A sunken horizontal line.
QFrame *makeSunkenLine(QWidget *parent, const QString &objectName);

// The button box "buttonBox" with OK, Cancel and Help: accepted to the dialog's accept, rejected
// to its reject; Help has no action.
QDialogButtonBox *makeButtonBox(QDialog *dialog);
