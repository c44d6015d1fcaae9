#pragma once
// The single-field edit commands. Each knows one row (table, column and identifier), the values
// before and after the edit, and a binder that writes the applying value into the model object.
// redo() applies the new value, undo() the old one; each apply is one complete storage
// transaction followed by the binder and the change report (FieldUpdate.h). Commands never merge:
// two edits of one field are two undo steps.
//
//   auto command = std::make_unique<CEditRawPtrObjCommand<QString>>(engine, storage, project, id,
//       newName, oldName, &CTask::setName, &IProject::GetTask,
//       EditTemplates::forColumn(EditTemplates::Tasks, "Task_Name"), false);
//   pushEditCommand(undoStack, std::move(command), tr("Edit Task Name"));   // EditCommandPush.h
//
// The engine and the storage are not owned and may be null (no storage: apply does nothing; no
// engine: no change report). The binder is owned.

#include "commands/BindAnalogue.h"
#include "commands/EditValueText.h"
#include "commands/FieldUpdate.h"

#include <QUndoCommand>

#include <memory>

template <class T>
class CBaseEditCommand : public QUndoCommand {
public:
    CBaseEditCommand(QObject *engine, ISqlStorage *storage, const DBOID &id, const T &newValue, const T &oldValue,
                     const QString &sqlTemplate, bool recalc)
        : m_update{engine, storage, sqlTemplate, recalc}, m_id(id), m_current(newValue), m_new(newValue),
          m_old(oldValue) {}

    void redo() override {
        m_current = m_new;
        apply();
    }
    void undo() override {
        m_current = m_old;
        apply();
    }

    const DBOID &objectId() const { return m_id; }
    const T &newValue() const { return m_new; }
    const T &oldValue() const { return m_old; }
    bool recalc() const { return m_update.recalc; }

protected:
    void apply() { applyFieldUpdate(m_update, m_id, editValueText(m_current), m_binder.get()); }

    FieldUpdate m_update;                    // engine, storage, statement, recalc flag
    DBOID m_id;                              // the row identifier
    T m_current;                             // the value the next apply writes
    T m_new;                                 // the value after the edit
    T m_old;                                 // the value before the edit
    std::unique_ptr<_bindAnalogue> m_binder; // none in a bare command
};

// An edit of a model object found by identifier through an IProject getter; the setter is the
// object's binder method (CTask::setName, ...), deduced with the object's class.
template <class T>
class CEditRawPtrObjCommand : public CBaseEditCommand<T> {
public:
    template <class Obj, class Arg, class Iface>
    CEditRawPtrObjCommand(QObject *engine, ISqlStorage *storage, IProject *project, const DBOID &id, const T &newValue,
                          const T &oldValue, void (Obj::*setter)(Arg), Iface *(IProject::*getter)(const DBOID &) const,
                          const QString &sqlTemplate, bool recalc)
        : CBaseEditCommand<T>(engine, storage, id, newValue, oldValue, sqlTemplate, recalc) {
        this->m_binder = std::make_unique<_editBindAnalogueRawPtr<T, Obj, Iface>>(
            &this->m_current, getter, [setter](Obj &object, const T &value) { (object.*setter)(value); }, project,
            &this->m_id);
    }
};

// An edit of an object held by shared pointer (an issue): the binder exchanges the object's data
// member with its own copy of the value at every apply. A missing object makes apply throw the
// refusal given, before anything is written.
template <class T>
class CEditSharedPtrObjCommand : public CBaseEditCommand<T> {
public:
    template <class Obj, class Iface>
    CEditSharedPtrObjCommand(QObject *engine, ISqlStorage *storage, IProject *project, const DBOID &id,
                             const T &newValue, const T &oldValue, T Obj::*member,
                             std::shared_ptr<Iface> (IProject::*getter)(const DBOID &) const,
                             const QString &sqlTemplate, bool recalc, std::function<void()> missing)
        : CBaseEditCommand<T>(engine, storage, id, newValue, oldValue, sqlTemplate, recalc) {
        this->m_binder = std::make_unique<_editBindAnalogueSharedPtr<T, Obj, Iface>>(newValue, getter, member, project,
                                                                                     id, std::move(missing));
    }
};

// An edit of the project's own row; the identifier is the project's.
template <class T>
class CUpdateProjectCommand : public CBaseEditCommand<T> {
public:
    template <class Proj, class Arg>
    CUpdateProjectCommand(QObject *engine, ISqlStorage *storage, Proj *project, const T &newValue, const T &oldValue,
                          void (Proj::*setter)(Arg), const QString &sqlTemplate, bool recalc)
        : CBaseEditCommand<T>(engine, storage, project->GetID(), newValue, oldValue, sqlTemplate, recalc) {
        this->m_binder = std::make_unique<_editBindProjectUpdatePtr<T, Proj>>(
            project, &this->m_current, [setter](Proj &object, const T &value) { (object.*setter)(value); });
    }
};

// The edit of one flag of a task's Tasks_Attributes row. It never asks for rescheduling. Note the
// order of the values: old before new.
class CBaseEditTaskAttributeCommand : public CBaseEditCommand<bool> {
public:
    CBaseEditTaskAttributeCommand(QObject *engine, ISqlStorage *storage, const DBOID &task, bool oldValue,
                                  bool newValue, const QString &sqlTemplate)
        : CBaseEditCommand<bool>(engine, storage, task, newValue, oldValue, sqlTemplate, false) {}
};

// A task-attribute edit whose binder calls a CTask flag setter that also tells the engine's
// listeners (CTask::SetExpandedFlag, CTask::SetRollupFlag).
template <class Task>
class CEditTaskAttributeCommandRawPtr : public CBaseEditTaskAttributeCommand {
public:
    template <class Iface>
    CEditTaskAttributeCommandRawPtr(QObject *engine, ISqlStorage *storage, IProject *project, const DBOID &task,
                                    bool oldValue, bool newValue, void (Task::*setter)(bool),
                                    Iface *(IProject::*getter)(const DBOID &) const, const QString &sqlTemplate)
        : CBaseEditTaskAttributeCommand(engine, storage, task, oldValue, newValue, sqlTemplate) {
        m_binder = std::make_unique<_editBindAnalogueRawPtr<bool, Task, Iface>>(
            &m_current, getter, [setter](Task &object, const bool &value) { (object.*setter)(value); }, project,
            &m_id);
    }
};
