#pragma once

// What every entity of the foreign model shares: a non-owning pointer to the application object
// and one to its parent (the collection that holds it, or the entity that owns it). Entities are
// not copyable: a copy would share the items that both would delete.

namespace FPM {

class CApplication;

template <class Parent>
class TModelObject {
public:
    TModelObject() = default;
    TModelObject(const TModelObject &) = delete;
    TModelObject &operator=(const TModelObject &) = delete;
    virtual ~TModelObject() = default;

    CApplication *GetApplication() const { return m_application; }
    // Stores only; entities that hold collections pass the pointer on in their own SetApplication.
    void SetApplication(CApplication *application) { m_application = application; }
    Parent *GetParent() const { return m_parent; }
    void SetParent(Parent *parent) { m_parent = parent; }

protected:
    CApplication *m_application = nullptr;
    Parent *m_parent = nullptr;
};

}  // namespace FPM
