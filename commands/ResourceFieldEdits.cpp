/*
 * Edits a resource's calendar through editResourceColumn, giving it a reader, a writer and true as
 * last argument to request rescheduling.
 */
#include "commands/ResourceFieldEdits.h"

bool editResourceCalendarField(const EditContext &context, const DBOID &resource, const DBOID &calendar,
                               const QString &undoText) {
    return editResourceColumn<DBOID>(
        context, resource, "Calendar_ID", calendar, [](CResource &object) { return object.GetCalendarID(); },
        [](CResource &object, const DBOID &stored) { object.setCalendarID(stored); }, undoText, true);
}
