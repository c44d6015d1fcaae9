#pragma once
// Loads a date-time editor of a form or dialog that is loaded again and again: the editor data is
// written only when the calendar changes; with the calendar it already follows only the date-time
// changes (a task's date is shown as it is, not moved off a day off).

#include "model/DBOID.h"

#include <QDateTime>

class CDateTimeEdit;
class IDocument;

void loadDateEditor(CDateTimeEdit *editor, IDocument *document, const DBOID &calendar, const QDateTime &dateTime);
