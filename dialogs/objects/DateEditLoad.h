#pragma once
// Loads a date-time editor of a form or dialog that is loaded again and again: the calendar popup
// is built only when the calendar changes (building a new one deletes the old popup, which must
// not happen while the application polishes its widgets); otherwise only the date-time changes.

#include "model/DBOID.h"

#include <QDateTime>

class CDateTimeEdit;
class IDocument;

void loadDateEditor(CDateTimeEdit *editor, IDocument *document, const DBOID &calendar, const QDateTime &dateTime);
