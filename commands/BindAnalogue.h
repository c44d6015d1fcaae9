#pragma once
// Binders: the part of a single-field edit command that brings the in-memory model object in step
// with the row the command has just written. A binder lives exactly as long as its command and may
// point into it (current value, identifier); the project it looks objects up in is not owned.
//
// Each apply of a command first calls resolve() (which finds the object and throws when the lookup
// fails, before anything is written), then runs its SQL, then calls invoke().

#include "model/DBOID.h"
#include "model/IIssue.h"
#include "model/IProject.h"

#include <functional>
#include <memory>

class _bindAnalogue {
public:
    _bindAnalogue() = default;
    _bindAnalogue(const _bindAnalogue &) = delete;
    _bindAnalogue &operator=(const _bindAnalogue &) = delete;
    virtual ~_bindAnalogue() = default;

    // Finds the object the next invoke() writes. Throws what the project's lookup throws.
    virtual void resolve() {}
    // Writes the value into the object found by the last resolve().
    virtual void invoke() = 0;
};

// Writes the command's current value into a model object found by identifier through an IProject
// getter (GetTask, GetResource, GetAssignment, GetRateGroup). The object's binder method is used,
// never its public setter (which would call the engine's edit again). An object that is not an Obj
// is left alone.
template <class T, class Obj, class Iface>
class _editBindAnalogueRawPtr final : public _bindAnalogue {
public:
    using Getter = Iface *(IProject::*)(const DBOID &) const;
    using Setter = std::function<void(Obj &, const T &)>;

    _editBindAnalogueRawPtr(const T *value, Getter getter, Setter setter, IProject *project, const DBOID *id)
        : m_value(value), m_getter(getter), m_setter(std::move(setter)), m_project(project), m_id(id) {}

    void resolve() override {
        m_target = nullptr;
        if (m_getter && m_setter && m_project)
            m_target = dynamic_cast<Obj *>((m_project->*m_getter)(*m_id));
    }
    void invoke() override {
        if (m_target)
            m_setter(*m_target, *m_value);
    }

private:
    const T *m_value;        // the command's current value
    Getter m_getter;         // IProject lookup by identifier
    Setter m_setter;         // writes the field of the model object
    IProject *m_project;     // not owned
    const DBOID *m_id;       // the command's object identifier
    Obj *m_target = nullptr; // found by the last resolve()
};

// Exchanges a data member of an object held by shared pointer (an issue) with the binder's own copy
// of the value: the first redo leaves the new value in the object and the old one in the copy; each
// later undo or redo exchanges them again. A missing object is refused before anything is written.
template <class T, class Obj, class Iface>
class _editBindAnalogueSharedPtr final : public _bindAnalogue {
public:
    using Getter = std::shared_ptr<Iface> (IProject::*)(const DBOID &) const;
    using Member = T Obj::*;

    _editBindAnalogueSharedPtr(const T &newValue, Getter getter, Member member, IProject *project, const DBOID &id,
                               std::function<void()> missing)
        : m_value(newValue), m_getter(getter), m_member(member), m_project(project), m_id(id),
          m_missing(std::move(missing)) {}

    void resolve() override {
        m_target = m_project ? std::dynamic_pointer_cast<Obj>((m_project->*m_getter)(m_id)) : nullptr;
        if (!m_target && m_missing)
            m_missing();
    }
    void invoke() override {
        if (m_target)
            std::swap((*m_target).*m_member, m_value);
        m_target.reset();
    }

private:
    T m_value;                       // the value the next apply leaves in the object
    Getter m_getter;                 // IProject lookup by identifier
    Member m_member;                 // the field of the object
    IProject *m_project;             // not owned
    DBOID m_id;                      // copy of the object identifier
    std::function<void()> m_missing; // throws the refusal for a missing object
    std::shared_ptr<Obj> m_target;   // found by the last resolve(), released by invoke()
};

// Writes the command's current value into a field of the project object.
template <class T, class Proj>
class _editBindProjectUpdatePtr final : public _bindAnalogue {
public:
    using Setter = std::function<void(Proj &, const T &)>;

    _editBindProjectUpdatePtr(Proj *project, const T *value, Setter setter)
        : m_project(project), m_value(value), m_setter(std::move(setter)) {}

    void invoke() override {
        if (m_project && m_setter)
            m_setter(*m_project, *m_value);
    }

private:
    Proj *m_project;   // not owned
    const T *m_value;  // the command's current value
    Setter m_setter;   // writes the project's field
};
