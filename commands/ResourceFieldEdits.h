#pragma once
// The single-column edits of a resource's Resources row, each one undo step that asks for
// rescheduling only when the column moves dates (the calendar). The command finds the resource again by identifier whenever it applies and
// writes the CResource member through a binder, never through the public setter (which would
// call the engine's edit again). An identifier that names no resource throws
// "Invalid resource ID!" before anything changes; an equal value (exact comparison) makes no
// command; a refused value (CHECK range, unknown calendar) throws CSqlException and leaves
// database, resource and undo stack as they were.

#include "commands/FieldEdit.h"
#include "model/Resource.h"

#include <functional>

// The command of one Resources column; its binder writes the member through write.
template <class T>
class CEditResourceFieldCommand : public CBaseEditCommand<T> {
public:
    using Write = std::function<void(CResource &, const T &)>;

    CEditResourceFieldCommand(const EditContext &context, const DBOID &resource, const T &newValue,
                              const T &oldValue, Write write, const QString &sqlTemplate, bool recalc)
        : CBaseEditCommand<T>(context.engine, context.storage, resource, newValue, oldValue, sqlTemplate, recalc) {
        this->m_binder = std::make_unique<_editBindAnalogueRawPtr<T, CResource, IResource>>(
            &this->m_current, &IProject::GetResource, std::move(write), context.project, &this->m_id);
    }
};

// A Resources column read and written through the given functions; with recalc the change
// reschedules. True when the value changed.
template <class T>
bool editResourceColumn(const EditContext &context, const DBOID &resource, const char *column, const T &value,
                        const std::function<T(CResource &)> &read,
                        typename CEditResourceFieldCommand<T>::Write write, const QString &undoText,
                        bool recalc = false) {
    auto *object = dynamic_cast<CResource *>(context.project->GetResource(resource));
    if (!object)
        return false;
    const T old = read(*object);
    if (old == value)
        return false;
    pushEditCommand(context.undoStack,
                    std::make_unique<CEditResourceFieldCommand<T>>(
                        context, resource, value, old, std::move(write),
                        EditTemplates::forColumn(EditTemplates::Resources, column), recalc),
                    undoText);
    return true;
}

// A Resources column held in CResource::Fields.
template <class T>
bool editResourceField(const EditContext &context, const DBOID &resource, const char *column, const T &value,
                       T CResource::Fields::*member, const QString &undoText) {
    return editResourceColumn<T>(
        context, resource, column, value, [member](CResource &object) { return object.fields().*member; },
        [member](CResource &object, const T &stored) { object.fields().*member = stored; }, undoText);
}

// The resource's calendar (Calendar_ID): its assignments' work moves, so the change reschedules.
bool editResourceCalendarField(const EditContext &context, const DBOID &resource, const DBOID &calendar,
                               const QString &undoText);
