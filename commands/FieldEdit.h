#pragma once
// The common shape of a single-field edit: look the object up (a lookup error passes to the
// caller and nothing changes), read the old value, end without a trace when the new value equals
// it, otherwise build the command, name it and push it (or run it once without an undo stack).
//
// Equality is the value type's own ==: QString character for character, case-sensitive, with null
// and empty equal; QDateTime as Qt compares date-times; double exactly; numbers, enumerations,
// DBOID and bool as numbers.

#include "commands/BaseEditCommand.h"
#include "commands/EditCommandPush.h"
#include "commands/EditContext.h"

// Edits a field of a model object that the project finds by identifier (tasks, resources,
// assignments, rate groups). read gives the field's current value from the object; setter is the
// object's binder method. An object that is not an Obj is left unchanged. True when an edit was
// made (the value changed).
template <class Obj, class T, class Iface, class Read, class Arg>
bool editObjectField(const EditContext &context, Iface *(IProject::*getter)(const DBOID &) const, const DBOID &id,
                     const char *table, const char *column, const T &value, Read read, void (Obj::*setter)(Arg),
                     const QString &undoText, bool recalc) {
    auto *object = dynamic_cast<Obj *>((context.project->*getter)(id));
    if (!object)
        return false;
    const T old = read(*object);
    if (old == value)
        return false;
    pushEditCommand(context.undoStack,
                    std::make_unique<CEditRawPtrObjCommand<T>>(context.engine, context.storage, context.project, id,
                                                               value, old, setter, getter,
                                                               EditTemplates::forColumn(table, column), recalc),
                    undoText);
    return true;
}
