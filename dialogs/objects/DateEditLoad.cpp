#include "dialogs/objects/DateEditLoad.h"

#include "fields/EditorData.h"
#include "views/sheet/editing/DateTimeEdit.h"

#include <QVariant>

namespace {
const char *const LoadedCalendarProperty = "kvtLoadedCalendar";
}

void loadDateEditor(CDateTimeEdit *editor, IDocument *document, const DBOID &calendar, const QDateTime &dateTime) {
    const QVariant loaded = editor->property(LoadedCalendarProperty);
    if (loaded.isValid() && loaded.toInt() == calendar.value() && dateTime.isValid()) {
        editor->setDateTime(QDateTime(dateTime.date(), dateTime.time(), Qt::UTC));
        return;
    }
    editor->setEditorData(QVariant::fromValue(CDateTimeEditData(calendar, dateTime, document)));
    editor->setProperty(LoadedCalendarProperty, calendar.value());
}
