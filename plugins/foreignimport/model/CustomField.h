#pragma once

// The definition of a custom field of a foreign project: its field identifier and the name the
// user gave it.

#include <string>

#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CCustomFields;

class CCustomField : public TModelObject<CCustomFields> {
public:
    CCustomField() = default;
    CCustomField(unsigned uid, const std::wstring &name) : m_UID(uid), m_name(name) {}

    // The field identifier.
    unsigned GetUID() const { return m_UID; }
    void SetUID(unsigned uid) { m_UID = uid; }
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }

private:
    unsigned m_UID = 0;
    std::wstring m_name;
};

}  // namespace FPM
