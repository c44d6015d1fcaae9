#pragma once
// The field helpers the quick-edit dialogs of one task share: the texts they show (durations,
// work, dates, money) and the checked readers their OK handlers run before the first write, so
// that a refused field writes nothing at all.

#include "model/Duration.h"

#include <QString>

class IDocument;
class ITask;
class QDateTime;
class QDateTimeEdit;
class QDialog;
class QDialogButtonBox;
class QLabel;

namespace quickedit {

// The task's duration in its own display unit, with the estimate mark.
QString taskDurationText(const ITask *task);
// A work value as text in the unit (None picks one from the magnitude).
QString workText(Duration work, EDurationType unit);
// A date-time in Qt's text date form without a time zone ("Mon Dec 14 08:00:00 2026"); empty for
// an invalid one.
QString dateText(const QDateTime &time);

// Refuses a duration or work text the duration parser cannot read ("Incorrect duration format").
void checkDurationText(const QString &text);
// The work a text gives (a bare number counts days); refuses an unreadable text.
Duration readWork(const QString &text);
// Whether a percentage text asks for a change of current, and the value it asks for: a whole
// number from 0 to 100 (blanks around it allowed); anything else is refused with a message.
bool readPercent(const QString &text, int current, int *value);

// Runs the document's scheduling pass now, so that the next write sees current values.
void recalculate(IDocument *document);

// A date-time edit that shows and returns wall-clock model dates (no time zone).
void makeWallClock(QDateTimeEdit *edit);
// A label that shows its text as it is, never as rich text.
QLabel *plainLabel(QWidget *parent, const char *objectName);
// The OK and Cancel box of a quick-edit form, connected to the dialog's accept() and reject().
QDialogButtonBox *okCancelBox(QDialog *dialog, const char *context, Qt::Orientation orientation = Qt::Horizontal);

}  // namespace quickedit
